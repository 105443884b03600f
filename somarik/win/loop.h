/// @file
/// The menu bar set-up and the main loop: the outermost event loop, which
/// walks the titles with the keys, opens menus, runs the help function and
/// menu commands, and hands every event to the window manager.
#pragma once

#include <cstdint>

#include <somarik/menu/menu.h>

namespace somarik {

extern uint8_t menu_round_off;  ///< 0: the bar set-up rounds the screen corners
extern int16_t menu_current;  ///< index of the current menu, kept between loops
extern MenuCommand menu_help;  ///< run on CMD_HELP
extern MenuCommand menu_quit;  ///< run on CMD_CLOSE_REQUEST; null: the request ends the loop

/// Draws the empty bar, appends the window manager's menu to the list (which
/// must have room for one more entry and the end marker; append 0 takes it out
/// again), places the titles, rounds the corners, empties the input.
int16_t menu_bar_init(Menu** list, int16_t append);
/// Runs until a quit is pending; returns 1. A close request
/// (CMD_CLOSE_REQUEST) runs the program's quit command (menu_set_quit). After
/// a pass whose command showed a modal box (a menu entry, the help function,
/// CMD_MENU_RUN), the keyboard goes back to the window the bar was reached
/// from, when that window is still on top (win_take_keys_back): the window is
/// entered again at once, its focused control kept, instead of the bar taking
/// the keys.
int16_t menu_loop(Menu** list);
/// Makes f the help function the main loop runs on CMD_HELP; returns 1.
int16_t menu_set_help(MenuCommand f);
/// Makes f the program's quit command, which the main loop runs (with a
/// CMD_OPEN event) when the user asks the host to close the window
/// (CMD_CLOSE_REQUEST): the command that Quit in the program's menu runs, so
/// that it asks first if it asks then, and posts CMD_QUIT to end. Null (the
/// start value): a close request ends the main loop at once. Returns 1.
int16_t menu_set_quit(MenuCommand f);
/// Runs entry i of menu m of the bar (both from 0) with a CMD_OPEN event.
int16_t menu_run(int16_t m, int16_t i);

}  // namespace somarik
