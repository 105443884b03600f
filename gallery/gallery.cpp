#include "gallery/gallery.h"

#include <cstring>
#include <initializer_list>

#include <somarik/dlg/dialog.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/screen.h>
#include <somarik/host/machine/machine.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>
#include <somarik/win/loop.h>

#include "gallery/clock_window.h"
#include "gallery/controls_window.h"
#include "gallery/file_commands.h"
#include "gallery/greeting_dialog.h"

namespace somarik {

Menu* gallery_menu_bar[GALLERY_MENUS + 2] = {};

namespace {

MenuItem icon_items[] = {
    {" About the gallery ", gallery_about},
    {nullptr, nullptr},
};
MenuItem file_items[] = {
    {" Open...    ", gallery_open_file},
    {" Save As... ", gallery_save_file},
    {"------------", nullptr},
    {" Quit       ", gallery_quit},
    {nullptr, nullptr},
};
MenuItem controls_items[] = {
    {" Controls window ", gallery_controls_window},
    {" Greeting...     ", gallery_greeting},
    {" Clock window    ", gallery_clock_window},
    {nullptr, nullptr},
};

constexpr int16_t CONTROLS_MENU = 2;  // index of " Controls " on the bar
constexpr int16_t CONTROLS_WINDOW_ITEM = 0;
constexpr int16_t FILE_SEPARATOR_ITEM = 2;

// The About box, in the middle of the screen.
constexpr Rect ABOUT_BOX = {170, 120, 470, 250};
constexpr int16_t ABOUT_W = ABOUT_BOX.right - ABOUT_BOX.left;

void centred(int16_t y, const char* text) {
    const auto length = static_cast<int16_t>(std::strlen(text));
    txt_goto(static_cast<int16_t>((ABOUT_W - length * txt_char_w) / 2), y);
    txt_draw(text);
}

int16_t fail_quietly(int16_t error) {
    (void)error;
    return host::CRITICAL_FAIL;  // a drive that is not ready fails the call; never a prompt
}

}  // namespace

// A blank, the two emblem glyphs, a blank.
Menu gallery_menu_icon = {" \xF8\xF9 ", icon_items, 0, 0, 0};
Menu gallery_menu_file = {" File ", file_items, 0, 0, 0};
Menu gallery_menu_controls = {" Controls ", controls_items, 0, 0, 0};

int gallery_main() {
    gallery_reset_state();
    gfx_platform = 0;  // the 640x400 screen
    menu_round_off = 0;
    host::dos_set_critical_error_handler(fail_quietly);

    gfx_open();
    txt_set_style(TXT_STYLE_NORMAL);
    gallery_menu_bar[0] = &gallery_menu_icon;
    gallery_menu_bar[1] = &gallery_menu_file;
    gallery_menu_bar[2] = &gallery_menu_controls;
    gallery_menu_bar[3] = nullptr;
    menu_bar_init(gallery_menu_bar, 1);
    menu_set_help(gallery_about);
    menu_set_quit(gallery_quit);  // closing the window asks, as Quit does
    // The first thing shown is the controls window, opened as if chosen from
    // its menu.
    ev_post(EV_COMMAND, CMD_MENU_RUN, CONTROLS_MENU, CONTROLS_WINDOW_ITEM);
    ptr_init();
    menu_loop(gallery_menu_bar);
    ptr_guard(0);
    gfx_close();
    return 0;
}

int16_t gallery_about(Event e) {
    (void)e;
    dlg_open(ABOUT_BOX.left, ABOUT_BOX.top, ABOUT_BOX.right, ABOUT_BOX.bottom);
    txt_set_style(TXT_STYLE_BOLD);
    centred(18, "SOMARIK gallery");
    txt_set_style(TXT_STYLE_NORMAL);
    centred(46, "Every control of the library");
    centred(64, "on the 640 x 400 screen");
    centred(82, "\xF8\xF9 by the SOMARIK developers \xF8\xF9");
    centred(106, " hit any key...");
    Event any;
    ev_get(&any, 1);
    dlg_close();
    return 1;
}

int16_t gallery_quit(Event e) {
    (void)e;
    if (dlg_confirm("Quit OK ?")) ev_post_cmd(CMD_QUIT);
    return 1;
}

void gallery_reset_state() {
    for (Menu*& m : gallery_menu_bar) m = nullptr;
    for (Menu* m : {&gallery_menu_icon, &gallery_menu_file, &gallery_menu_controls}) m->x = m->y = m->count = 0;
    // The separator's empty command, filled in when the menu is counted.
    file_items[FILE_SEPARATOR_ITEM].handler = nullptr;
    gallery_controls_reset_state();
    gallery_clock_reset_state();
    gallery_files_reset_state();
    gallery_greeting_reset_state();
}

}  // namespace somarik
