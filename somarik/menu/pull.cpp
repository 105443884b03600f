#include <somarik/menu/pull.h>

#include <algorithm>
#include <cstring>

#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/save.h>
#include <somarik/host/machine/machine.h>
#include <somarik/input/event_internal.h>
#include <somarik/reset_parts_internal.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

namespace somarik {

Rect menu_box = {0, 0, 0, 0};

namespace {

constexpr int16_t MIN_LABEL_CHARS = 4;

int16_t line_h() { return txt_char_height(TXT_STYLE_NORMAL); }
int16_t char_w() { return txt_char_width(TXT_STYLE_NORMAL); }

void draw_at(int16_t x, int16_t y, const char* text, uint16_t style) {
    txt_goto_abs(x, y);
    txt_set_style(style);
    txt_draw_abs(text);
    txt_set_style(TXT_STYLE_NORMAL);
}

void draw_label(int16_t x, int16_t y, const Menu* m, int16_t i, uint16_t style) {
    draw_at(x, static_cast<int16_t>(y + i * line_h()), m->items[i].label, style);
}

// Draws entry row (from 0) of an open menu of n entries in the style, when
// there is such an entry.
void draw_row(int16_t x, int16_t y, const Menu* m, int16_t n, int16_t row, uint16_t style) {
    if (row >= 0 && row < n) draw_label(x, y, m, row, style);
}

constexpr int16_t NO_ROW = -1;  // no entry highlighted

// What one event asks of an open menu: a key to answer (typed, or made from a
// press or a release), the row highlighted after it, and whether the
// highlight is drawn again (off the old row, onto the new one).
struct TrackStep {
    bool has_key;
    int16_t key;
    int16_t sel;
    bool redraw;
};

// A key event is a key, and redraws the highlight. A release on the
// highlighted row is Enter, a press outside the box Escape; the button held
// over another row moves the highlight there. Anything else asks nothing.
TrackStep judge_event(const Event& e, int16_t sel) {
    TrackStep step = {false, 0, sel, false};
    if (e.kind == EV_KEY) return {true, ev_key_code_of(static_cast<uint16_t>(e.code)), sel, true};
    if (e.kind != EV_MOUSE) return step;
    const int16_t row = static_cast<int16_t>(menu_item_at(e, menu_box) - 1);  // NO_ROW outside the box
    if (e.code == MOUSE_RELEASE && row != NO_ROW && row == sel) step = {true, KEY_ENTER, sel, false};
    if (e.code == MOUSE_HELD && row != NO_ROW && row != sel) step = {false, 0, row, true};
    if (e.code == MOUSE_PRESS && row == NO_ROW) step = {true, KEY_ESC, sel, false};
    return step;
}

// Whether a key closes the menu, and then with which result.
struct KeyAnswer {
    bool closes;
    int16_t result;
};

// Escape, Backspace and the stop key close the menu without a choice, Enter
// with the highlighted row (1-based; 0 when none is), Left and Right with
// themselves. Up and Down move the highlight across the n rows, wrapping at
// both ends; other keys change nothing.
KeyAnswer answer_key(int16_t key, int16_t stop, int16_t n, int16_t* sel) {
    if (key == KEY_ESC || key == KEY_BACKSPACE || key == stop) return {true, 0};
    if (key == KEY_ENTER) return {true, static_cast<int16_t>(*sel + 1)};
    if (key == KEY_UP) *sel = *sel > 0 ? static_cast<int16_t>(*sel - 1) : static_cast<int16_t>(n - 1);
    if (key == KEY_DOWN) *sel = *sel + 1 < n ? static_cast<int16_t>(*sel + 1) : int16_t{0};
    if (key == KEY_LEFT || key == KEY_RIGHT) return {true, key};
    return {false, 0};
}

}  // namespace

int16_t menu_pull(Menu* m, int16_t stop) {
    if (stop == 0) stop = KEY_ESC;
    draw_at(m->x, m->y, m->title, TXT_STYLE_INVERSE);
    int16_t left = static_cast<int16_t>(m->x - 1);
    int16_t top = static_cast<int16_t>(m->y + line_h() + 2);
    void* saved = menu_box_open(left, top, m);
    int16_t n = menu_count(m);
    for (int16_t i = 0; i < n; ++i) draw_label(m->x, top, m, i, TXT_STYLE_NORMAL);
    int16_t result = n > 0 ? menu_track(m->x, top, m, stop) : int16_t{0};
    draw_at(m->x, m->y, m->title, TXT_STYLE_NORMAL);
    if (saved != nullptr) gfx_restore_under(left, top, saved);
    Event e = {0, 0, 0, 0};
    ev_set(&e, EV_COMMAND, CMD_OPEN);
    if (result >= 1 && result <= n) {
        m->items[result - 1].handler(e);
        return 1;
    }
    return result;
}

void* menu_box_open(int16_t left, int16_t top, Menu* m) {
    ptr_guard(0);
    int16_t n = menu_count(m);
    size_t w = MIN_LABEL_CHARS;
    for (int16_t i = 0; i < n; ++i) w = std::max(w, std::strlen(m->items[i].label));
    int16_t width = static_cast<int16_t>(w * static_cast<size_t>(char_w()) + 1);
    int16_t height = static_cast<int16_t>(n * line_h() + 2);
    int16_t right = static_cast<int16_t>(left + width);
    int16_t bottom = static_cast<int16_t>(top + height);
    menu_box = {left, top, static_cast<int16_t>(right + 1), static_cast<int16_t>(bottom + 1)};
    void* saved = host::heap_alloc(imagesize(menu_box.left, menu_box.top, menu_box.right, menu_box.bottom));
    if (saved == nullptr) return nullptr;
    getimage(menu_box.left, menu_box.top, menu_box.right, menu_box.bottom, saved);
    gfx_clear_box_abs(left, top, right, bottom, GFX_FRAME_SINGLE);
    gfx_shadow_abs(left, top, right, bottom);
    return saved;
}

int16_t menu_item_at(Event e, Rect r) {
    if (e.kind != EV_MOUSE) return 0;
    if (!rect_contains(&r, e.x, e.y)) return 0;
    return static_cast<int16_t>((e.y - r.top) / line_h() + 1);
}

int16_t menu_track(int16_t x, int16_t y, Menu* m, int16_t stop) {
    const int16_t n = menu_count(m);
    int16_t sel = NO_ROW;
    for (;;) {
        Event e;
        ev_get(&e, 1);
        const TrackStep step = judge_event(e, sel);
        if (step.redraw) draw_row(x, y, m, n, sel, txt_style);
        sel = step.sel;
        if (step.has_key) {
            const KeyAnswer answer = answer_key(step.key, stop, n, &sel);
            if (answer.closes) return answer.result;
        }
        if (step.redraw) draw_row(x, y, m, n, sel, TXT_STYLE_INVERSE);
    }
}

void menu_pull_reset_state() { menu_box = {0, 0, 0, 0}; }

}  // namespace somarik
