// hello: the smallest SOMARIK program with a window. A menu bar with one
// menu: " Say hello " opens a window with a line of text in it, " Quit "
// asks before the program ends.
#include <cstdint>

#include <somarik/dlg/dialog.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/screen.h>
#include <somarik/host/main.h>
#include <somarik/input/event.h>
#include <somarik/menu/menu.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>
#include <somarik/win/loop.h>
#include <somarik/win/window.h>

namespace {

using namespace somarik;

// The window's record: made on the procedure's first call, kept for the run.
Window* hello_window = nullptr;

void draw_content(Window* w) {
    win_content_clip(w);  // from here on, coordinates are the content's, clipped to it
    win_clear_content(w);
    txt_goto(24, 24);
    txt_draw("Hello from SOMARIK!");
}

// The window procedure: the menu command that opens the window, and the
// window's own event loop until it is left or closed.
int16_t hello_proc(Event e) {
    if (hello_window == nullptr) {
        hello_window = win_new_at(" Hello ", Rect{160, 70, 480, 170}, 0);
        if (hello_window == nullptr) return 1;  // no memory: nothing to show
        hello_window->proc = hello_proc;
    }
    Window* w = hello_window;
    for (;;) {
        if (ev_is_command(&e, CMD_OPEN)) {  // draw the whole window
            if (win_open(w) == 0) return 1;  // the window table is full
            draw_content(w);
        } else if (ev_is_command(&e, CMD_KEY_MOVE)) {
            win_move(w);  // leaves a CMD_OPEN queued: the window redraws at its new place
        } else if (ev_is_command(&e, CMD_KEY_RESIZE)) {
            win_resize(w);
        } else if (ev_is_command(&e, CMD_LEAVE) || ev_is_key(&e, KEY_ESC)) {
            win_deactivate(w);
            return 1;
        } else if (ev_is_command(&e, CMD_CLOSE) || ev_is_key(&e, KEY_BACKSPACE)) {
            win_close(w);
            return 1;
        }
        win_next_event(&e, w, 0);  // clicks on the window's parts arrive as commands
    }
}

int16_t quit(Event) {
    if (dlg_confirm("Quit OK ?")) ev_post_cmd(CMD_QUIT);
    return 1;
}

// The menu: labels padded to one length, the list ended by an empty entry.
MenuItem hello_items[] = {
    {" Say hello ", hello_proc},
    {" Quit      ", quit},
    {nullptr, nullptr},
};
Menu hello_menu = {" Hello ", hello_items, 0, 0, 0};
// The bar, ended by a null, with room for the window manager's " Window " menu.
Menu* menu_bar_list[] = {&hello_menu, nullptr, nullptr};

int hello_main() {
    gfx_platform = 1;  // the 640x200 screen
    gfx_open();
    txt_set_style(TXT_STYLE_NORMAL);
    menu_bar_init(menu_bar_list, 1);  // 1: append the " Window " menu
    menu_set_quit(quit);  // closing the window asks, as Quit does
    ptr_init();
    menu_loop(menu_bar_list);  // returns once Quit has been confirmed
    ptr_guard(0);
    gfx_close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return somarik::host::somarik_main(argc, argv, hello_main); }
