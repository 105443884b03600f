#include <somarik/win/loop.h>

#include <cstring>

#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/input/event.h>
#include <somarik/menu/pull.h>
#include <somarik/reset_parts_internal.h>
#include <somarik/text/style.h>
#include <somarik/win/window.h>

namespace somarik {

uint8_t menu_round_off = 0;
int16_t menu_current = 0;
MenuCommand menu_help = menu_nop;
MenuCommand menu_quit = nullptr;

namespace {

constexpr int16_t MAX_MENUS = 999;  // the end marker is looked for over this many entries
constexpr int16_t CORNER_RADIUS = 7;

// The menus of a bar list before its end marker (menu_count, by contrast,
// counts one menu's entries and writes to the menu).
int16_t menus_in_bar(Menu** list) {
    int16_t n = 0;
    while (n < MAX_MENUS && list[n] != nullptr) ++n;
    return n;
}

// Fills the four screen corners outside a rounding of radius 7 with arcs of
// every radius up to it.
void round_corners(int16_t max_x, int16_t max_y) {
    for (int16_t r = 0; r <= CORNER_RADIUS; ++r) {
        arc(r, r, 90, 180, r);
        arc(static_cast<int16_t>(max_x - r), r, 0, 90, r);
        arc(r, static_cast<int16_t>(max_y - r), 180, 270, r);
        arc(static_cast<int16_t>(max_x - r), static_cast<int16_t>(max_y - r), 270, 360, r);
    }
}

// The program's own Quit answers a close request; without one the loop ends.
void answer_close_request() {
    if (menu_quit == nullptr) {
        ev_post_cmd(CMD_QUIT);
        return;
    }
    Event open = {0, 0, 0, 0};
    ev_set(&open, EV_COMMAND, CMD_OPEN);
    menu_quit(open);
}

}  // namespace

int16_t menu_bar_init(Menu** list, int16_t append) {
    int16_t max_x = getmaxx();
    int16_t max_y = getmaxy();
    int16_t h = txt_char_height(0);
    int16_t w = txt_char_width(0);
    gfx_clear_box_abs(0, 0, max_x, h, GFX_FRAME_NONE);
    gfx_line_abs(0, h, max_x, h);
    menu_bar_bottom = static_cast<int16_t>(h + 2);
    int16_t end = menus_in_bar(list);
    // A second set-up of the same list must not append the menu twice: the
    // list only has room for one more entry.
    if (end > 0 && list[end - 1] == &win_menu) --end;
    list[end] = &win_menu;
    list[end + 1] = nullptr;
    if (append == 0) list[end] = nullptr;
    int16_t x = static_cast<int16_t>(2 * w);
    for (Menu** m = list; *m != nullptr; ++m) {
        menu_place(x, 0, *m);
        x = static_cast<int16_t>(x + static_cast<int16_t>(std::strlen((*m)->title)) * w);
    }
    if (menu_round_off == 0) round_corners(max_x, max_y);
    ev_flush();
    return 1;
}

int16_t menu_loop(Menu** list) {
    menu_bar = list;
    int16_t last = static_cast<int16_t>(menus_in_bar(list) - 1);
    if (menu_current > last) menu_current = 0;
    for (;;) {
        menu_title_hilite(list[menu_current]);
        Event e;
        ev_get(&e, 1);
        int16_t key = 0;
        if (e.kind == EV_KEY) {
            key = e.code;
            menu_title_normal(list[menu_current]);
        } else {
            key = menu_title_at(e, list);
            if (key != 0) {
                ptr_guard(0);
                menu_title_normal(list[menu_current]);
                menu_current = static_cast<int16_t>(key - 1);
                key = KEY_DOWN;
            }
        }
        if (key == KEY_ENTER || key == KEY_DOWN) {
            key = menu_pull(list[menu_current], 0);
            if (key == KEY_LEFT || key == KEY_RIGHT) ev_post_key(KEY_DOWN);
        }
        if (key == KEY_LEFT) --menu_current;
        if (key == KEY_RIGHT) ++menu_current;
        if (menu_current < 0) menu_current = last;
        if (menu_current > last) menu_current = 0;
        if (e.kind == EV_COMMAND && e.code == CMD_HELP) {
            menu_title_normal(list[menu_current]);
            menu_help(e);
        }
        if (e.kind == EV_COMMAND && e.code == CMD_MENU_RUN) {
            menu_title_normal(list[menu_current]);
            menu_run(e.x, e.y);
        }
        if (e.kind == EV_COMMAND && e.code == CMD_CLOSE_REQUEST) {
            menu_title_normal(list[menu_current]);
            answer_close_request();
        }
        win_click_activate(e);
        if (e.kind == EV_COMMAND && e.code == CMD_ENTER) {
            menu_title_normal(list[menu_current]);
            win_run_active();
        }
        if (ev_quit_pending()) return 1;
        if (win_take_keys_back() != 0) {
            menu_title_normal(list[menu_current]);
            win_run_active();
            if (ev_quit_pending()) return 1;
        }
    }
}

int16_t menu_set_help(MenuCommand f) {
    menu_help = f;
    return 1;
}

int16_t menu_set_quit(MenuCommand f) {
    menu_quit = f;
    return 1;
}

int16_t menu_run(int16_t m, int16_t i) {
    // The indices come from a posted event: an entry that does not exist runs nothing.
    if (menu_bar == nullptr || m < 0 || m >= menus_in_bar(menu_bar)) return 0;
    Menu* menu = menu_bar[m];
    if (i < 0 || i >= menu_count(menu)) return 0;
    Event e = {0, 0, 0, 0};
    ev_set(&e, EV_COMMAND, CMD_OPEN);
    return menu->items[i].handler(e);
}

void win_loop_reset_state() {
    menu_round_off = 0;
    menu_current = 0;
    menu_help = menu_nop;
    menu_quit = nullptr;
}

}  // namespace somarik
