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

void current_title_normal(Menu** list) { menu_title_normal(list[menu_current]); }

// The key the bar answers for an event: a typed key, or Down for a press on
// a title, which becomes the current one so that it opens; either way the
// current title is drawn normally first. 0 for every other event.
int16_t bar_key(const Event& e, Menu** list) {
    if (e.kind == EV_KEY) {
        current_title_normal(list);
        return e.code;
    }
    const int16_t title = menu_title_at(e, list);  // 1-based, 0 for none
    if (title == 0) return 0;
    ptr_guard(0);
    current_title_normal(list);
    menu_current = static_cast<int16_t>(title - 1);
    return KEY_DOWN;
}

// Opens the current menu and returns its answer (menu_pull). When it was
// closed with Left or Right, a Down key is posted so that the neighbouring
// menu, current by the next pass, opens by itself.
int16_t pull_current(Menu** list) {
    const int16_t answer = menu_pull(list[menu_current], 0);
    if (answer == KEY_LEFT || answer == KEY_RIGHT) ev_post_key(KEY_DOWN);
    return answer;
}

// Left and Right make the neighbouring title current; the current index
// wraps at both ends of the bar's titles 0 .. last.
void move_current(int16_t key, int16_t last) {
    if (key == KEY_LEFT) --menu_current;
    if (key == KEY_RIGHT) ++menu_current;
    if (menu_current < 0) menu_current = last;
    if (menu_current > last) menu_current = 0;
}

// The commands the bar answers itself: the help function, a menu entry run
// by an event, and a request to close the program's window.
void answer_bar_command(const Event& e, Menu** list) {
    if (e.kind != EV_COMMAND) return;
    switch (e.code) {
    case CMD_HELP:
        current_title_normal(list);
        menu_help(e);
        break;
    case CMD_MENU_RUN:
        current_title_normal(list);
        menu_run(e.x, e.y);
        break;
    case CMD_CLOSE_REQUEST:
        current_title_normal(list);
        answer_close_request();
        break;
    default: break;
    }
}

// The active window takes the keys; its loop runs inside this call.
void run_active_window(Menu** list) {
    current_title_normal(list);
    win_run_active();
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
    const int16_t last = static_cast<int16_t>(menus_in_bar(list) - 1);
    if (menu_current > last) menu_current = 0;
    for (;;) {
        menu_title_hilite(list[menu_current]);
        Event e;
        ev_get(&e, 1);
        const int16_t key = bar_key(e, list);
        // Left or Right, typed at the bar or closing the open menu, moves on.
        const int16_t move = key == KEY_ENTER || key == KEY_DOWN ? pull_current(list) : key;
        move_current(move, last);
        answer_bar_command(e, list);
        win_click_activate(e);
        if (e.kind == EV_COMMAND && e.code == CMD_ENTER) run_active_window(list);
        if (ev_quit_pending()) return 1;
        if (win_take_keys_back() != 0) {
            run_active_window(list);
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
