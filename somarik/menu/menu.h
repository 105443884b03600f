/// @file
/// The menu table format and the menu bar: a row of titles on the top line of
/// the screen, one of them current, and the test that finds the title under a
/// mouse press.
#pragma once

#include <cstdint>

#include <somarik/input/event.h>

namespace somarik {

/// A menu command, and every window procedure: an event by value in, a result
/// nobody uses out.
using MenuCommand = int16_t (*)(Event e);

/// One entry of a pull-down menu.
struct MenuItem {
    const char* label;  ///< null ends the array
    MenuCommand handler;  ///< null: no command (replaced by menu_nop when counted)
};

/// A pull-down menu: its title on the bar and its entries. The table must
/// be writable: drawing the bar and counting the menu write into it.
struct Menu {
    const char* title;  ///< the title as shown on the bar, blanks included
    MenuItem* items;  ///< the entries, ended by an entry whose label is null
    int16_t x;  ///< left pixel of the title on the bar, set when the bar is drawn
    int16_t y;  ///< top pixel of the title (0)
    int16_t count;  ///< number of entries, set when the menu is counted
};

extern Menu** menu_bar;  ///< the list the main loop runs, ending with a null pointer
extern int16_t menu_bar_bottom;  ///< first pixel row below the bar

/// Puts the title at (x, y) on the bar, draws it normally and counts the menu.
void menu_place(int16_t x, int16_t y, Menu* m);
/// Draws the title at its place in the inverse style (text style 0 after).
void menu_title_hilite(Menu* m);
/// Draws the title at its place normally (text style 0 after).
void menu_title_normal(Menu* m);
/// Counts the entries, gives those without a command menu_nop, stores the
/// count in the menu and returns it.
int16_t menu_count(Menu* m);
/// 1-based index of the title under a mouse press on the bar, else 0.
int16_t menu_title_at(Event e, Menu** list);
/// menu_title_at against the bar the main loop runs (menu_bar).
int16_t menu_bar_hit(Event e);
/// The command of entries without one: does nothing, returns 0.
int16_t menu_nop(Event e);

}  // namespace somarik
