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
    int16_t n = menu_count(m);
    int16_t sel = -1;
    for (;;) {
        bool has_key = false;
        int16_t key = 0;
        int16_t next = sel;
        bool changed = false;
        Event e;
        ev_get(&e, 1);
        if (e.kind == EV_KEY) {
            key = ev_key_code_of(static_cast<uint16_t>(e.code));
            has_key = true;
            changed = true;
        } else if (e.kind == EV_MOUSE && e.code == MOUSE_RELEASE) {
            int16_t r = menu_item_at(e, menu_box);
            if (r != 0 && r - 1 == sel) key = KEY_ENTER, has_key = true;
        } else if (e.kind == EV_MOUSE && e.code == MOUSE_HELD) {
            int16_t r = menu_item_at(e, menu_box);
            if (r != 0 && r - 1 != sel) next = static_cast<int16_t>(r - 1), changed = true;
        } else if (e.kind == EV_MOUSE && e.code == MOUSE_PRESS) {
            if (menu_item_at(e, menu_box) == 0) key = KEY_ESC, has_key = true;
        }
        if (changed && sel >= 0 && sel < n) draw_label(x, y, m, sel, txt_style);
        sel = next;
        if (has_key) {
            if (key == KEY_ESC || key == KEY_BACKSPACE || key == stop) return 0;
            if (key == KEY_ENTER) return static_cast<int16_t>(sel + 1);
            if (key == KEY_UP && --sel < 0) sel = static_cast<int16_t>(n - 1);
            if (key == KEY_DOWN && ++sel >= n) sel = 0;
            if (key == KEY_LEFT || key == KEY_RIGHT) return key;
        }
        if (changed && sel >= 0 && sel < n) draw_label(x, y, m, sel, TXT_STYLE_INVERSE);
    }
}

void menu_pull_reset_state() { menu_box = {0, 0, 0, 0}; }

}  // namespace somarik
