// The menu table format and the menu bar: a row of titles on the top line of
// the screen, one of them current, and the test that finds the title under a
// mouse press.
#pragma once

#include <cstdint>

#include <somarik/input/event.h>

namespace somarik {

// A menu command, and every window procedure: an event by value in, a result
// nobody uses out.
using MenuCommand = int16_t (*)(Event e);

struct MenuItem {
    const char* label;  // null ends the array
    MenuCommand handler;  // null: no command (replaced by menu_nop when counted)
};

struct Menu {
    const char* title;
    MenuItem* items;
    int16_t x;  // left pixel of the title on the bar, set when the bar is drawn
    int16_t y;  // top pixel of the title (0)
    int16_t count;  // number of entries, set when the menu is counted
};

extern Menu** menu_bar;  // the list the main loop runs, ending with a null pointer
extern int16_t menu_bar_bottom;  // first pixel row below the bar

void menu_place(int16_t x, int16_t y, Menu* m);
void menu_title_hilite(Menu* m);
void menu_title_normal(Menu* m);
int16_t menu_count(Menu* m);
// 1-based index of the title under a mouse press on the bar, else 0.
int16_t menu_title_at(Event e, Menu** list);
int16_t menu_bar_hit(Event e);
int16_t menu_nop(Event e);

}  // namespace somarik
