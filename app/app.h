// The demonstration program: its entry, start-up and shut-down, menu tables
// and the commands of the shell itself (About, Memory, Inverse, Quit).
#pragma once

#include <cstdint>

#include <somarik/input/event.h>
#include <somarik/menu/menu.h>

namespace somarik {

// 1: the palette is swapped (how the screen starts); 0: the identity palette.
extern int16_t app_inverted;
// The bar: three menus, the end marker, and room for the window manager's menu.
constexpr int APP_MENUS = 3;
extern Menu* app_menu_bar[APP_MENUS + 2];
extern Menu menu_icon;
extern Menu menu_what;
extern Menu menu_howto;

// The program entry: no arguments, returns the exit code.
int app_main();
void app_run();
// The DOS critical-error handler: every critical error fails the DOS call.
int16_t app_crit_error(int16_t error);
// Writes text centred over width (8 pixels a byte) at y, local coordinates.
void app_text_centered(int16_t width, int16_t y, const char* text);

int16_t cmd_about(Event e);
int16_t cmd_memory(Event e);
int16_t cmd_inverse(Event e);
int16_t cmd_quit(Event e);

void app_reset_state();

}  // namespace somarik
