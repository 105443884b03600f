// The line editor: a fixed-length text edited in place on one line, redrawn
// whole after every key, with an exclusive-or caret under the current character.
#include <somarik/text/edit.h>

#include <somarik/gfx/context.h>
#include <somarik/input/event.h>
#include <somarik/input/pointer.h>
#include <somarik/text/glyph.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

namespace somarik {

namespace {

constexpr uint16_t CARET_CHAR = 0x80;  // the two bottom rows of the cell
constexpr uint16_t CARET_STYLE = 5;  // exclusive-or: drawn twice it is gone
constexpr char BLANK = ' ';

struct EditLine {
    int16_t x;
    int16_t y;
    char* text;
    int16_t len;  // characters edited: bytes 0 .. len - 1
    bool owns_end;  // byte len is the buffer's own NUL (len was not cut)
    int16_t p;  // caret position
    bool first_key;
};

// The text up to its NUL (at most len characters) with one blank appended.
void draw_text(const EditLine& e) {
    char copy[TXT_EDIT_MAX + 2];
    int16_t n = 0;
    while (n < e.len && e.text[n] != '\0') {
        copy[n] = e.text[n];
        ++n;
    }
    copy[n] = BLANK;
    copy[n + 1] = '\0';
    txt_goto_abs(e.x, e.y);
    txt_draw_abs(copy);
}

void toggle_caret(const EditLine& e) {
    txt_goto_abs(static_cast<int16_t>(e.x + e.p * txt_char_w), e.y);
    ptr_guard(0);
    txt_draw_char_abs(txt_abs_x(), txt_abs_y(), CARET_CHAR, CARET_STYLE);
    ptr_guard(1);
}

bool ends_edit(int16_t key) { return key == KEY_ENTER || key == KEY_UP || key == KEY_DOWN || key == KEY_TAB; }

// Bytes p .. len - 1 each take the byte after them; the last becomes a blank.
void close_up(EditLine* e) {
    for (int16_t i = e->p; i < e->len - 1; ++i) e->text[i] = e->text[i + 1];
    e->text[e->len - 1] = BLANK;
}

// Bytes len - 1 down to p + 1 each take the byte before them and byte p
// becomes a blank: the last character falls off.
void open_gap(EditLine* e) {
    for (int16_t i = static_cast<int16_t>(e->len - 1); i > e->p; --i) e->text[i] = e->text[i - 1];
    if (e->owns_end) e->text[e->len] = '\0';
    e->text[e->p] = BLANK;
}

void apply_key(EditLine* e, int16_t key) {
    if (key == KEY_BACKSPACE && e->p > 0) {
        --e->p;
        key = KEY_DEL;
    }
    if (key == KEY_LEFT) --e->p;
    if (key == KEY_RIGHT && e->text[e->p] != '\0') ++e->p;
    if (key == KEY_DEL) close_up(e);
    if (key == KEY_INS) open_gap(e);
    if (key >= 0x20 && key <= 0xFF) {
        e->text[e->p] = static_cast<char>(key);
        ++e->p;
    }
    if (key == KEY_SPACE && e->first_key) {
        for (int16_t i = 0; i < e->len; ++i) e->text[i] = BLANK;
        e->p = 0;
    }
    if (e->p < 0) e->p = 0;
    if (e->p > e->len - 1) e->p = static_cast<int16_t>(e->len - 1);
    e->first_key = false;
}

}  // namespace

int16_t txt_edit_at(int16_t x, int16_t y, char* buffer, int16_t len) {
    if (buffer == nullptr || len < 1) return 0;
    EditLine e = {x, y, buffer, len > TXT_EDIT_MAX ? TXT_EDIT_MAX : len, len <= TXT_EDIT_MAX, 0, true};
    for (;;) {
        draw_text(e);
        toggle_caret(e);
        int16_t key = ev_read_key(1);
        toggle_caret(e);
        if (key == KEY_ESC) return 0;
        if (ends_edit(key)) return key;
        apply_key(&e, key);
    }
}

int16_t txt_edit(char* buffer, int16_t len) { return txt_edit_at(txt_abs_x(), txt_abs_y(), buffer, len); }

}  // namespace somarik
