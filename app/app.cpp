/*
 * Starts the demonstration's shell, keeps it in the menu loop and carries out the shell's own
 * commands. app_main restores the start state and settings, then app_run opens the screen, builds
 * the bar and stays in menu_loop until it returns, and closes the screen. The menu tables tie each
 * label to a handler, which takes the event by value. Quitting goes through a posted command, so
 * the closing calls in app_run still run.
 */
#include "app/app.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include <somarik/dlg/dialog.h>
#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/screen.h>
#include <somarik/host/machine/machine.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>
#include <somarik/win/loop.h>

#include "app/demo_windows.h"

namespace somarik {

int16_t app_inverted = 1;
Menu* app_menu_bar[APP_MENUS + 2] = {};

namespace {

MenuItem icon_items[] = {
    {" About   ", cmd_about},
    {" Memory  ", cmd_memory},
    {" Inverse ", cmd_inverse},
    {nullptr, nullptr},
};
// app_reset_state reaches the separator by its index, 3, so an item added or removed above it
// changes that index too.
MenuItem what_items[] = {
    {" Message - 1 ", demo_message1},
    {" Message - 2 ", demo_message2},
    {" Message - 3 ", demo_message3},
    {"-------------", nullptr},
    {" Quit        ", cmd_quit},
    {nullptr, nullptr},
};
MenuItem howto_items[] = {
    {" Window Move   ", demo_window_move},
    {" Window Resize ", demo_window_resize},
    {nullptr, nullptr},
};

constexpr int16_t APP_CHAR_W = 8;  // every character counts 8 pixels for centring

// The event is not looked at, so one of any kind ends the wait.
void wait_for_any_event() {
    Event e;
    ev_get(&e, 1);
}

}  // namespace

// A blank, the two emblem glyphs, a blank.
Menu menu_icon = {" \xF8\xF9 ", icon_items, 0, 0, 0};
Menu menu_what = {" What? ", what_items, 0, 0, 0};
Menu menu_howto = {" HowTo ", howto_items, 0, 0, 0};

int app_main() {
    app_reset_state();  // a second run in the same process starts as the first did
    gfx_platform = 1;
    menu_round_off = 0;
    host::dos_set_critical_error_handler(app_crit_error);
    app_run();
    return 0;
}

void app_run() {
    gfx_open();
    txt_set_style(TXT_STYLE_NORMAL);
    app_menu_bar[0] = &menu_icon;
    app_menu_bar[1] = &menu_what;
    app_menu_bar[2] = &menu_howto;
    app_menu_bar[3] = nullptr;
    menu_bar_init(app_menu_bar, 1);
    menu_set_help(cmd_about);
    menu_set_quit(cmd_quit);  // closing the window asks, as Quit does
    // Posted before the loop starts: menu_loop finds it waiting, and with cmd_about set as the
    // help command the About box is the first thing shown.
    ev_post_cmd(CMD_HELP);
    ptr_init();
    menu_loop(app_menu_bar);
    ptr_guard(0);
    gfx_close();
}

int16_t app_crit_error(int16_t error) {
    (void)error;
    return host::CRITICAL_FAIL;  // fail the DOS call; never prompt
}

void app_text_centered(int16_t width, int16_t y, const char* text) {
    int16_t length = static_cast<int16_t>(std::strlen(text));
    // For the 29-byte About line in a width of 330, x is 165 - 116 = 49. Text wider than the width
    // gives a negative x.
    txt_goto(static_cast<int16_t>(width / 2 - (length * APP_CHAR_W) / 2), y);
    txt_draw(text);
}

int16_t cmd_about(Event e) {
    (void)e;
    // The width given to the centring calls is the box's right less its left: 485 - 155 = 330.
    dlg_open(155, 40, 485, 150);
    app_text_centered(330, 20, "This is SOMARIK Window System");
    app_text_centered(330, 40, "\xF8\xF9 by the SOMARIK developers \xF8\xF9");
    app_text_centered(330, 80, " hit any key...");
    wait_for_any_event();
    dlg_close();
    return 1;
}

int16_t cmd_memory(Event e) {
    (void)e;
    dlg_open(100, 68, 300, 120);
    char text[32];
    // The fixed text takes 12 characters and the terminator one, which leaves 19 digits; snprintf
    // cuts off anything longer.
    std::snprintf(text, sizeof text, "Left %lu Bytes ", static_cast<unsigned long>(host::heap_free_bytes()));
    app_text_centered(200, 16, text);
    wait_for_any_event();
    dlg_close();
    return 1;
}

int16_t cmd_inverse(Event e) {
    (void)e;
    // Swaps or restores palette entries 0 and gfx_colour. The flag starts at 1, so the first call
    // sets the identity palette and returns 0.
    if (app_inverted == 1) {
        setpalette(0, 0);
        setpalette(gfx_colour, gfx_colour);
        app_inverted = 0;
    } else {
        setpalette(0, gfx_colour);
        setpalette(gfx_colour, 0);
        app_inverted = 1;
    }
    return app_inverted;
}

int16_t cmd_quit(Event e) {
    (void)e;
    if (dlg_confirm("Quit OK ?")) ev_post_cmd(CMD_QUIT);
    return 1;
}

void app_reset_state() {
    app_inverted = 1;
    for (Menu*& m : app_menu_bar) m = nullptr;
    for (Menu* m : {&menu_icon, &menu_what, &menu_howto}) m->x = m->y = m->count = 0;
    // The separator's empty command, filled in by counting, starts empty again.
    what_items[3].handler = nullptr;
    demo_reset_state();
}

}  // namespace somarik
