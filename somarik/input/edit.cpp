// The line editor: a fixed-length text edited in place on one line, redrawn
// whole after every key, with an exclusive-or caret under the current
// character. It edits characters: a Shift-JIS double-byte character takes two
// cells and is stepped over, typed over and deleted as one, and it arrives as
// two keys, its lead byte and then its trail byte. A text typed at once (what
// an input method commits, a paste) keeps its leading characters that fit:
// once one of them has reached the field's end the rest is left out, with
// one beep, instead of each overwriting the last character.
#include <somarik/input/edit.h>

#include <somarik/gfx/context.h>
#include <somarik/gfx/pointer.h>
#include <somarik/host/machine/devices.h>
#include <somarik/input/event.h>
#include <somarik/input/event_internal.h>
#include <somarik/text/dbcs.h>
#include <somarik/text/glyph.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

namespace somarik {

namespace {

constexpr uint16_t CARET_CHAR = 0x80;  // the two bottom rows of the cell
constexpr int16_t CARET_CELL_W = 8;  // the caret glyph's width in the exclusive-or style
constexpr char BLANK = ' ';
constexpr char BEL = '\a';
constexpr uint16_t SELECTED_STYLE = 4;  // inverse: a text the first key replaces

struct EditLine {
    int16_t x;
    int16_t y;
    char* text;
    int16_t len;  // cells edited: bytes 0 .. len - 1
    bool owns_end;  // byte len is the buffer's own NUL (len was not cut)
    int16_t p;  // caret position, always the first cell of a character
    bool first_key;
    bool replace_first;  // the first typed character replaces the whole text
    uint8_t lead;  // a lead byte typed, waiting for its trail byte; 0 when none
    uint32_t run;  // the text run of the last typed key (0: a key by itself)
    bool run_full;  // a character of that run reached the field's end
    bool run_beeped;  // ... and the beep for what it left out has sounded
};

uint8_t byte_at(const EditLine& e, int16_t i) { return static_cast<uint8_t>(e.text[i]); }

// Cells the character at i takes: 2 for a lead byte with its trail byte in
// the field, as the text writer pairs them; 1 otherwise (a lead byte without
// one is a half character, shown as a blank).
int16_t width_at(const EditLine& e, int16_t i) {
    return txt_is_lead_byte(byte_at(e, i)) && i + 1 < e.len && e.text[i + 1] != '\0' ? 2 : 1;
}

// The first cell of the character that covers cell i.
int16_t start_of(const EditLine& e, int16_t i) {
    int16_t s = 0;
    while (s + width_at(e, s) <= i) s = static_cast<int16_t>(s + width_at(e, s));
    return s;
}

int16_t previous_start(const EditLine& e, int16_t p) { return p > 0 ? start_of(e, static_cast<int16_t>(p - 1)) : p; }

// Pixels from the line's start to cell p, as the absolute writer advances.
int16_t cell_x(const EditLine& e, int16_t p) {
    int x = 0;
    for (int16_t i = 0; i < p; i = static_cast<int16_t>(i + width_at(e, i)))
        x += width_at(e, i) == 2 ? DBCS_ADVANCE : txt_char_w;
    return static_cast<int16_t>(x);
}

// The text up to its NUL (at most len characters) with one blank appended;
// a half character shows as a blank, so that it never pairs with what follows.
void draw_text(const EditLine& e) {
    char copy[TXT_EDIT_MAX + 2];
    int16_t n = 0;
    while (n < e.len && e.text[n] != '\0') {
        const int16_t w = width_at(e, n);
        copy[n] = w == 1 && txt_is_lead_byte(byte_at(e, n)) ? BLANK : e.text[n];
        if (w == 2) copy[n + 1] = e.text[n + 1];
        n = static_cast<int16_t>(n + w);
    }
    copy[n] = BLANK;
    copy[n + 1] = '\0';
    txt_goto_abs(e.x, e.y);
    const uint16_t style = txt_style;
    if (e.replace_first && e.first_key) txt_set_style(SELECTED_STYLE);
    txt_draw_abs(copy);
    txt_set_style(style);
}

// The caret under every cell of the current character; the host's input
// method is told where it is.
void toggle_caret(const EditLine& e) {
    const auto x = static_cast<int16_t>(e.x + cell_x(e, e.p));
    const int16_t cells = width_at(e, e.p);
    ptr_guard(0);
    for (int16_t c = 0; c < cells; ++c)
        txt_draw_char_abs(static_cast<int16_t>(x + c * CARET_CELL_W), e.y, CARET_CHAR, TXT_STYLE_XOR);
    ptr_guard(1);
    txt_goto_abs(x, e.y);
    host::kbd_caret(x, e.y, static_cast<int16_t>(cells * CARET_CELL_W), txt_line_h);
}

bool ends_edit(int16_t key) { return key == KEY_ENTER || key == KEY_UP || key == KEY_DOWN || key == KEY_TAB; }

// Removes the character at p: the cells after it move left by its width and
// blanks fill the end.
void close_up(EditLine* e) {
    const int16_t w = width_at(*e, e->p);
    for (int16_t i = e->p; i < e->len - w; ++i) e->text[i] = e->text[i + w];
    for (int16_t i = static_cast<int16_t>(e->len - w); i < e->len; ++i) e->text[i] = BLANK;
}

// Cells len - 1 down to p + 1 each take the cell before them and cell p
// becomes a blank: the last character falls off, a double-byte one whole.
void open_gap(EditLine* e) {
    const int16_t last = start_of(*e, static_cast<int16_t>(e->len - 1));
    const bool last_is_cut = last == e->len - 2 && width_at(*e, last) == 2;
    for (int16_t i = static_cast<int16_t>(e->len - 1); i > e->p; --i) e->text[i] = e->text[i - 1];
    if (e->owns_end) e->text[e->len] = '\0';
    e->text[e->p] = BLANK;
    if (last_is_cut) e->text[e->len - 1] = BLANK;
}

// Writes a character of one or two bytes over the cells at p and moves past
// it. A double-byte character partly written over loses its other cell to a
// blank. One that does not fit before the field's end is not entered.
void type_over(EditLine* e, const char* bytes, int16_t n) {
    if (e->p + n > e->len) {
        host::stdout_write(&BEL, 1);
        e->run_full = e->run_beeped = true;
        return;
    }
    if (e->p + n == e->len) e->run_full = true;
    const int16_t last = start_of(*e, static_cast<int16_t>(e->p + n - 1));
    if (last + width_at(*e, last) > e->p + n) e->text[e->p + n] = BLANK;
    for (int16_t i = 0; i < n; ++i) e->text[e->p + i] = bytes[i];
    e->p = static_cast<int16_t>(e->p + n);
}

// A typed character key (20h-FFh). A lead byte waits for its trail byte; a
// lead byte followed by anything else is dropped, never half entered.
// False when the key was only held as a lead byte.
bool type_key(EditLine* e, int16_t key) {
    if (e->lead != 0) {
        const char pair[2] = {static_cast<char>(e->lead), static_cast<char>(key)};
        e->lead = 0;
        if (txt_is_trail_byte(static_cast<uint8_t>(key))) {
            type_over(e, pair, 2);
            return true;
        }
    }
    if (txt_is_lead_byte(static_cast<uint8_t>(key))) {
        e->lead = static_cast<uint8_t>(key);
        return false;
    }
    const char single = static_cast<char>(key);
    type_over(e, &single, 1);
    return true;
}

// The cell after the text's last character that is not a blank (the text's
// end, not the field's); 0 for a blank text.
int16_t end_of_text(const EditLine& e) {
    int16_t end = 0;
    for (int16_t i = 0; i < e.len && e.text[i] != '\0'; i = static_cast<int16_t>(i + width_at(e, i)))
        if (e.text[i] != BLANK) end = static_cast<int16_t>(i + width_at(e, i));
    return end;
}

// A typed key of the text run that has filled the field: left out, the
// first one with a beep. A key of another run, or one by itself, starts afresh.
bool left_out(EditLine* e, uint32_t run) {
    if (run == 0 || run != e->run) {
        e->run = run;
        e->run_full = e->run_beeped = false;
        return false;
    }
    if (!e->run_full) return false;
    if (!e->run_beeped) host::stdout_write(&BEL, 1);
    e->run_beeped = true;
    return true;
}

void blank_field(EditLine* e) {
    for (int16_t i = 0; i < e->len; ++i) e->text[i] = BLANK;
    e->p = 0;
}

void apply_key(EditLine* e, int16_t key, uint32_t run) {
    const bool typed = key >= 0x20 && key <= 0xFF;
    if (!typed) e->lead = 0;  // a lead byte with no trail byte after it
    if (left_out(e, typed ? run : 0)) return;
    if (typed && e->first_key && e->replace_first && e->lead == 0) blank_field(e);
    if (key == KEY_BACKSPACE && e->p > 0) {
        e->p = previous_start(*e, e->p);
        key = KEY_DEL;
    }
    if (key == KEY_LEFT) e->p = previous_start(*e, e->p);
    if (key == KEY_RIGHT && e->text[e->p] != '\0') e->p = static_cast<int16_t>(e->p + width_at(*e, e->p));
    if (key == KEY_HOME) e->p = 0;
    if (key == KEY_END) e->p = end_of_text(*e);
    if (key == KEY_DEL) close_up(e);
    if (key == KEY_INS) open_gap(e);
    if (typed && !type_key(e, key)) return;
    if (key == KEY_SPACE && e->first_key) blank_field(e);
    const int16_t last = start_of(*e, static_cast<int16_t>(e->len - 1));
    if (e->p > last) e->p = last;
    e->first_key = false;
}

EditLine edit_line(int16_t x, int16_t y, char* buffer, int16_t len, bool replace_first = false) {
    return {x, y, buffer, len > TXT_EDIT_MAX ? TXT_EDIT_MAX : len, len <= TXT_EDIT_MAX, 0, true, replace_first, 0, 0,
            false, false};
}

// The modal edit: keys only, until an ending key.
int16_t edit_modal(EditLine e) {
    for (;;) {
        draw_text(e);
        toggle_caret(e);
        int16_t key = ev_read_key(1);
        toggle_caret(e);
        if (key == KEY_ESC || ends_edit(key)) {
            host::kbd_caret_off();
            return key == KEY_ESC ? 0 : key;
        }
        apply_key(&e, key, host::kbd_key_run());
    }
}

// The line's cells on the screen, from its start to the end of its last cell.
Rect line_rect(const EditLine& e) {
    const auto right = static_cast<int16_t>(e.x + cell_x(e, e.len) - 1);
    return {e.x, e.y, right, static_cast<int16_t>(e.y + txt_line_h - 1)};
}

// The caret to the character under screen x, or to the nearer end of the line.
void caret_to(EditLine* e, int16_t x) {
    int16_t p = 0;
    while (p + width_at(*e, p) < e->len && e->text[p] != '\0' &&
           e->x + cell_x(*e, static_cast<int16_t>(p + width_at(*e, p))) <= x)
        p = static_cast<int16_t>(p + width_at(*e, p));
    e->p = p;
    e->first_key = false;
}

// The next key for the modeless edit, or 0 when none came: then *ended says
// whether something else ended the edit (a press outside keep or a quit, put
// back for the caller), or a press on the line moved the caret there. Other
// mouse events and commands are passed over.
int16_t next_modeless_key(EditLine* e, const Rect& keep, bool* ended) {
    for (;;) {
        Event ev;
        ev_get(&ev, 1);
        if (ev.kind == EV_KEY) return ev.code;
        const bool press = ev.kind == EV_MOUSE && ev.code == MOUSE_PRESS;
        const bool quit = ev.kind == EV_COMMAND && ev.code == CMD_QUIT;
        if (quit || (press && rect_contains(&keep, ev.x, ev.y) == 0)) {
            ev_put_back(ev);
            *ended = true;
            return 0;
        }
        const Rect line = line_rect(*e);
        if (press && rect_contains(&line, ev.x, ev.y) != 0) {
            caret_to(e, ev.x);
            return 0;
        }
    }
}

}  // namespace

int16_t txt_edit_at(int16_t x, int16_t y, char* buffer, int16_t len) {
    if (buffer == nullptr || len < 1) return 0;
    return edit_modal(edit_line(x, y, buffer, len));
}

int16_t txt_edit_replace_at(int16_t x, int16_t y, char* buffer, int16_t len) {
    if (buffer == nullptr || len < 1) return 0;
    return edit_modal(edit_line(x, y, buffer, len, true));
}

int16_t txt_edit_modeless(int16_t x, int16_t y, char* buffer, int16_t len, const Rect* keep) {
    if (buffer == nullptr || len < 1) return 0;
    EditLine e = edit_line(x, y, buffer, len);
    const Rect inside = keep != nullptr ? *keep : line_rect(e);
    for (;;) {
        draw_text(e);
        toggle_caret(e);
        bool ended = false;
        const int16_t key = next_modeless_key(&e, inside, &ended);
        toggle_caret(e);
        if (ended || key == KEY_ESC || key == KEY_SHIFT_TAB || ends_edit(key)) {
            host::kbd_caret_off();
            return ended ? TXT_EDIT_ENDED : key == KEY_ESC ? 0 : key;
        }
        if (key != 0) apply_key(&e, key, host::kbd_key_run());
    }
}

int16_t txt_edit(char* buffer, int16_t len) { return txt_edit_at(txt_abs_x(), txt_abs_y(), buffer, len); }

}  // namespace somarik
