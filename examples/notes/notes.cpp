#include "notes/notes.h"

#include <initializer_list>

#include <somarik/gfx/pointer.h>
#include <somarik/gfx/screen.h>
#include <somarik/host/machine/machine.h>
#include <somarik/input/event.h>
#include <somarik/text/style.h>
#include <somarik/win/loop.h>
#include <somarik/win/window.h>

#include "notes/clip_commands.h"
#include "notes/document.h"
#include "notes/file_commands.h"
#include "notes/recent.h"
#include "notes/recovery.h"
#include "notes/text_window.h"
#include "notes/tools_window.h"

namespace notes {

somarik::Menu* notes_menu_bar[NOTES_MENUS + 2] = {};

namespace {

using namespace somarik;

MenuItem file_items[] = {
    {" Open...    ", notes_open},
    {" Save       ", notes_save},
    {" Save As... ", notes_save_as},
    {"------------", nullptr},
    {" Quit       ", notes_quit},
    {nullptr, nullptr},
};
MenuItem edit_items[] = {
    {" Clear    ", notes_clear},
    {" Add line ", notes_add_line},
    {" Copy     ", notes_copy_line},
    {" Paste    ", notes_paste_lines},
    {nullptr, nullptr},
};

constexpr int FILE_SEPARATOR_ITEM = 3;

int16_t fail_quietly(int16_t error) {
    (void)error;
    return host::CRITICAL_FAIL;  // a drive that is not ready fails the call; never a prompt
}

// Both windows on the screen, each drawn and left as a redraw leaves it,
// then the text window brought to the front and run.
void show_windows() {
    Event open;
    ev_set(&open, EV_COMMAND, CMD_OPEN);
    ev_post_cmd(CMD_LEAVE);
    tools_window_proc(open);
    ev_post_cmd(CMD_LEAVE);
    text_window_proc(open);
    win_select(notes_view.window);
}

}  // namespace

somarik::Menu notes_menu_file = {" File ", file_items, 0, 0, 0};
somarik::Menu notes_menu_edit = {" Edit ", edit_items, 0, 0, 0};

int notes_main() {
    notes_reset_state();
    gfx_platform = 1;  // the palmtop's 640x200 screen
    menu_round_off = 0;
    host::dos_set_critical_error_handler(fail_quietly);
    mouse_set_press_echo(0);  // the bar shows no press positions

    gfx_open();
    txt_set_style(TXT_STYLE_NORMAL);
    notes_menu_bar[0] = &notes_menu_file;
    notes_menu_bar[1] = &notes_menu_edit;
    notes_menu_bar[2] = nullptr;
    menu_bar_init(notes_menu_bar, 1);
    menu_set_quit(notes_quit);  // closing the window asks, as Quit does
    ev_set_rescue(recovery_write);  // nobody to ask: what is not saved goes to a recovery file
    ptr_init();
    recovery_offer("");  // an untitled note's, from a run that had to end
    show_windows();
    menu_loop(notes_menu_bar);
    ptr_guard(0);
    gfx_close();
    return 0;
}

void notes_reset_state() {
    for (Menu*& m : notes_menu_bar) m = nullptr;
    for (Menu* m : {&notes_menu_file, &notes_menu_edit}) m->x = m->y = m->count = 0;
    // The separator's empty command, filled in when the menu is counted.
    file_items[FILE_SEPARATOR_ITEM].handler = nullptr;
    document_reset_state();
    recent_reset_state();
    recovery_reset_state();
    text_window_reset_state();
    tools_window_reset_state();
}

}  // namespace notes
