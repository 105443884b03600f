// somarik-notes: a notes editor on the palmtop's 640x200 screen. One window
// shows the note, a text file of any length, edited at a caret; a second,
// over its lower rows when chosen, holds the list of recent files and a line
// to add. " File " opens and saves notes through the file
// selector, " Edit " clears the note or adds a line. The entry and the menu
// tables.
#pragma once

#include <somarik/menu/menu.h>

namespace notes {

// The bar: two menus, the end marker, and room for the window manager's menu.
constexpr int NOTES_MENUS = 2;
extern somarik::Menu* notes_menu_bar[NOTES_MENUS + 2];
extern somarik::Menu notes_menu_file;
extern somarik::Menu notes_menu_edit;

// The program entry: no arguments, returns the exit code. It starts from the
// program's start values, so it can run again in the same process.
int notes_main();

// Puts the program's own state (the note, the windows, the recent files)
// back to its start values. The records it held belong to the heap of the
// machine that ran the program and are forgotten, not freed.
void notes_reset_state();

}  // namespace notes
