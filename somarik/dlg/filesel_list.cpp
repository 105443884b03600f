// The file selector's list loop: a window of up to eight rows (five on the
// 640x200 screen) over the listing, moved by the cursor keys, the paging keys
// and the mouse, with the drive letters, the drive button and the name box
// answered from here.
#include <cstring>

#include <somarik/dlg/filesel.h>
#include <somarik/dlg/filesel_internal.h>
#include <somarik/gfx/int16_internal.h>
#include <somarik/gfx/prims.h>
#include <somarik/input/event_internal.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

namespace somarik {

namespace {

constexpr int16_t LIST_MARGIN = 8;  // from the list's top edge to its first row
constexpr int16_t HEADER_CHARS = 24;
constexpr char HEADER_BLANKS[] = "                        ";  // 24 blanks
constexpr char HEADER_ELLIPSIS[] = "...";
constexpr int16_t HEADER_HEAD_CHARS = 3;  // "C:\" before the ellipsis

struct ListView {
    const FsRowSource* source;
    int16_t n;
    int16_t shown;  // rows on the screen: the layout's, or fewer when the listing has fewer
    int16_t x;  // of the rows
    int16_t y;
    int16_t top;  // entry shown in the first row
    int16_t cur;  // selected row
    int16_t prev;  // selected row before the last mouse press
    int16_t save;
    Rect frame;  // the list's rectangle, where presses count
};

void draw_text_abs(int16_t x, int16_t y, const char* text, uint16_t style) {
    txt_set_style(style);
    txt_goto_abs(x, y);
    txt_draw_abs(text);
    txt_set_style(TXT_STYLE_NORMAL);
}

void draw_row(const ListView& v, int16_t row, uint16_t style) {
    char text[FS_TEXT_SIZE];
    v.source->text(v.source->data, wrap16(v.top + row), text);
    draw_text_abs(v.x, wrap16(v.y + row * txt_line_h), text, style);
}

void draw_rows(const ListView& v) {
    for (int16_t k = 0; k < v.shown; ++k) draw_row(v, k, TXT_STYLE_NORMAL);
}

// The directory over the list, in the 24 columns blanked for it: a longer
// one keeps its drive and its deepest part around an ellipsis.
void draw_header(int16_t x, int16_t y, const char* header) {
    draw_text_abs(x, y, HEADER_BLANKS, TXT_STYLE_NORMAL);
    char shown[HEADER_CHARS + 1];
    const size_t len = std::strlen(header);
    if (len <= static_cast<size_t>(HEADER_CHARS)) {
        fs_copy(shown, sizeof shown, header);
    } else {
        const size_t tail = HEADER_CHARS - HEADER_HEAD_CHARS - (sizeof HEADER_ELLIPSIS - 1);
        fs_copy(shown, HEADER_HEAD_CHARS + 1, header);
        std::strcat(shown, HEADER_ELLIPSIS);
        std::strcat(shown, header + len - tail);
    }
    draw_text_abs(x, y, shown, TXT_STYLE_NORMAL);
}

void offer_to_buttons(const Event& e, int16_t save) {
    for (int i = 0; i < FS_BUTTONS; ++i)
        if (i != FS_BUTTON_NAME || save != 0) ctl_button_event(e, &fs_buttons[i]);
}

// A press on a row selects it and becomes a key: 0, or Enter when the row
// was selected already. False for a press below the last row.
bool press_to_key(ListView* v, Event* e) {
    const int16_t row = wrap16((e->y - v->frame.top - LIST_MARGIN) / txt_line_h);
    if (row >= v->shown) return false;
    draw_row(*v, v->cur, TXT_STYLE_NORMAL);
    v->prev = v->cur;
    v->cur = row;
    e->kind = EV_KEY;
    e->code = row == v->prev ? KEY_ENTER : 0;
    return true;
}

// The next readable drive after the dialog's, from the last one round to A.
void next_drive(int16_t drive_count) {
    int16_t d = fs_drive;
    for (int tries = 0; tries <= drive_count; ++tries) {
        d = wrap16(d + 1 > drive_count ? 0 : d + 1);
        if (host::dos_getcurdir(wrap16(d + 1), nullptr, 0) == 0) {
            dlg_file_set_drive(d);
            return;
        }
    }
}

// A drive letter typed in either case: true when its drive can be read and
// has become the dialog's.
bool drive_letter(int16_t code, int16_t drive_count) {
    int16_t c = code;
    if (c >= 'a' && c <= 'z') c = wrap16(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return false;
    const int16_t d = wrap16(c - 'A');
    if (d > drive_count || host::dos_getcurdir(wrap16(d + 1), nullptr, 0) != 0) return false;
    dlg_file_set_drive(d);
    return true;
}

bool is_cursor_key(int16_t code) {
    return code == KEY_UP || code == KEY_DOWN || code == KEY_LEFT || code == KEY_RIGHT;
}

// Moves the selection by the key; true when the rows scrolled.
bool move_selection(ListView* v, int16_t code) {
    int16_t steps = 1;
    // In the window-key mode "S" (input/keyboard.cpp sets kbd_flag_resize)
    // a cursor key moves the selection a page at a time.
    if (code == KEY_PGUP || code == KEY_PGDN || (kbd_flag_resize != 0 && is_cursor_key(code)))
        steps = wrap16(v->shown - 1);
    bool scrolled = false;
    if (code == KEY_UP || code == KEY_PGUP)
        for (int16_t i = 0; i < steps; ++i) {
            if (--v->cur < 0) {
                v->cur = 0;
                --v->top;
                scrolled = true;
            }
            if (v->top < 0) v->top = 0;
        }
    if (code == KEY_DOWN || code == KEY_PGDN)
        for (int16_t i = 0; i < steps; ++i) {
            if (++v->cur >= v->shown) {
                v->cur = wrap16(v->shown - 1);
                ++v->top;
                scrolled = true;
            }
            if (v->top + v->cur >= v->n) --v->top;
        }
    return scrolled;
}

// The selected row inverse; when saving, a selected file also fills the name
// box (not on Tab, the key that has just been to the name box).
void show_selection(const ListView& v, int16_t code) {
    draw_row(v, v.cur, TXT_STYLE_INVERSE);
    const int16_t i = wrap16(v.top + v.cur);
    const uint8_t type = v.source->type(v.source->data, i);
    if (v.save == 0 || type == FS_TYPE_DIRECTORY || type == FS_TYPE_PLACEHOLDER || code == KEY_TAB) return;
    char text[FS_TEXT_SIZE];
    v.source->text(v.source->data, i, text);
    fs_copy(fs_name_edit, sizeof fs_name_edit, text);
    const FsLayout& layout = *dlg_file_layout();
    draw_text_abs(layout.name_x, layout.name_y, fs_name_edit, TXT_STYLE_INVERSE);
}

ListView open_list(int16_t x, int16_t y, const FsRowSource& source, const char* header, int16_t save) {
    txt_set_style(TXT_STYLE_NORMAL);
    draw_header(x, y, header);
    const int16_t cw = txt_char_w;
    const int16_t ch = txt_line_h;
    y = wrap16(y + ch + ch / 2);
    char first[FS_TEXT_SIZE];
    source.text(source.data, 0, first);
    const int16_t width = wrap16((static_cast<int>(std::strlen(first)) + 2) * cw);
    const int16_t n = source.n;
    const int16_t rows = dlg_file_layout()->rows;
    ListView v = {&source, n, rows, wrap16(x + cw), wrap16(y + ch / 2), 0, 0, -1, save,
                  Rect{x, y, wrap16(x + width), wrap16(y + (rows + 1) * ch)}};
    gfx_clear_rect_abs(v.frame, GFX_FRAME_DOUBLE);
    if (n < v.shown) v.shown = n;
    draw_rows(v);
    draw_row(v, 0, TXT_STYLE_INVERSE);
    return v;
}

// The rows of dlg_file_list's caller: an array of texts and one of types.
struct ArraySource {
    char* const* entries;
    const uint8_t* types;
};

void array_text(const void* data, int16_t i, char* out) {
    fs_copy(out, FS_TEXT_SIZE, static_cast<const ArraySource*>(data)->entries[i]);
}
uint8_t array_type(const void* data, int16_t i) { return static_cast<const ArraySource*>(data)->types[i]; }

}  // namespace

int16_t dlg_file_list(int16_t x, int16_t y, char* const* entries, const uint8_t* types, int16_t n,
                      const char* header, int16_t drive_count, int16_t save) {
    if (entries == nullptr || types == nullptr) return 0;
    const ArraySource arrays{entries, types};
    return fs_run_list(x, y, FsRowSource{&arrays, n, array_text, array_type}, header, drive_count, save);
}

int16_t fs_run_list(int16_t x, int16_t y, const FsRowSource& source, const char* header, int16_t drive_count,
                    int16_t save) {
    if (source.n < 1) return 0;
    ListView v = open_list(x, y, source, header != nullptr ? header : "", save);
    for (;;) {
        Event e;
        ev_get(&e, 1);
        offer_to_buttons(e, save);
        if (ev_is(&e, EV_MOUSE, MOUSE_PRESS) && rect_contains(&v.frame, e.x, e.y) && !press_to_key(&v, &e))
            continue;
        if (ev_is(&e, EV_COMMAND, CMD_NEXT_DRIVE)) {
            next_drive(drive_count);
            return FS_LIST_AGAIN;
        }
        if (ev_is(&e, EV_COMMAND, CMD_NAME_DONE)) return FS_NAME_ENTERED;
        if (e.kind != EV_KEY) continue;
        draw_row(v, v.cur, TXT_STYLE_NORMAL);
        const int16_t code = ev_key_code_of(static_cast<uint16_t>(e.code));
        if (code == KEY_ESC) return 0;
        if (code == KEY_ENTER) return wrap16(v.top + v.cur + 1);
        if (move_selection(&v, code)) {
            draw_rows(v);
            ev_flush();  // keys typed ahead during a scroll are dropped
        }
        if (drive_letter(code, drive_count)) return FS_LIST_AGAIN;
        show_selection(v, code);
        txt_set_style(TXT_STYLE_NORMAL);
    }
}

}  // namespace somarik
