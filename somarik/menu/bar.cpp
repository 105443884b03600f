/*
 * Draws menu titles on the bar and finds the one under a mouse press. menu_place stores the
 * position that later highlighting and hit tests read. Each drawing call ends in the normal text
 * style.
 */
#include <cstring>

#include <somarik/gfx/context.h>
#include <somarik/menu/menu.h>
#include <somarik/reset_parts_internal.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

namespace somarik {

Menu** menu_bar = nullptr;
int16_t menu_bar_bottom = 0;

namespace {


void draw_title(const Menu* m, uint16_t style) {
    txt_goto_abs(m->x, m->y);
    txt_set_style(style);
    txt_draw_abs(m->title);
    txt_set_style(TXT_STYLE_NORMAL);
}

}  // namespace

void menu_place(int16_t x, int16_t y, Menu* m) {
    m->x = x;
    m->y = y;
    txt_goto_abs(x, y);
    txt_set_style(TXT_STYLE_NORMAL);
    txt_draw_abs(m->title);
    menu_count(m);
    txt_set_style(TXT_STYLE_NORMAL);
}

void menu_title_hilite(Menu* m) { draw_title(m, TXT_STYLE_INVERSE); }
void menu_title_normal(Menu* m) { draw_title(m, TXT_STYLE_NORMAL); }

int16_t menu_count(Menu* m) {
    int16_t n = 0;
    // A null items pointer counts as 0. Filling empty handlers here lets menu_pull call the chosen
    // entry without a null test.
    for (MenuItem* item = m->items; item != nullptr && item->label != nullptr; ++item, ++n)
        if (item->handler == nullptr) item->handler = menu_nop;
    m->count = n;
    return n;
}

int16_t menu_title_at(Event e, Menu** list) {
    if (e.y > txt_char_height(TXT_STYLE_NORMAL)) return 0;
    if (e.kind != EV_MOUSE || e.code != MOUSE_PRESS) return 0;
    // menu_bar is null at start and after menu_bar_reset_state.
    if (list == nullptr) return 0;
    int16_t w = txt_char_width(TXT_STYLE_NORMAL);
    for (int16_t i = 0; list[i] != nullptr; ++i) {
        int32_t left = list[i]->x;
        // Both edges are exclusive: six characters of 8 pixels at x 10 give right 58, hit from 11
        // to 57.
        int32_t right = left + static_cast<int32_t>(std::strlen(list[i]->title)) * w;
        if (left < e.x && e.x < right) return static_cast<int16_t>(i + 1);
    }
    return 0;
}

int16_t menu_bar_hit(Event e) { return menu_title_at(e, menu_bar); }

int16_t menu_nop(Event e) {
    (void)e;
    return 0;
}

void menu_bar_reset_state() {
    menu_bar = nullptr;
    menu_bar_bottom = 0;
}

}  // namespace somarik
