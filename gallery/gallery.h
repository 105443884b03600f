// somarik-gallery: every control of the library in one window on the 640x400
// screen, and the file selector behind " File ". Its entry, menu tables and
// the commands of the program itself (About, Quit).
#pragma once

#include <cstdint>

#include <somarik/input/event.h>
#include <somarik/menu/menu.h>

namespace somarik {

// The bar: three menus, the end marker, and room for the window manager's menu.
constexpr int GALLERY_MENUS = 3;
extern Menu* gallery_menu_bar[GALLERY_MENUS + 2];
extern Menu gallery_menu_icon;
extern Menu gallery_menu_file;
extern Menu gallery_menu_controls;

// The program entry: no arguments, returns the exit code. It starts from the
// gallery's start values, so it can run again in the same process.
int gallery_main();

int16_t gallery_about(Event e);
int16_t gallery_quit(Event e);

// Puts the gallery's own state (window, controls, save name) back to its
// start values. The records it held belong to the heap of the machine that
// ran the program and are forgotten, not freed.
void gallery_reset_state();

}  // namespace somarik
