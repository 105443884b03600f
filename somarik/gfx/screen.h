/// @file
/// Screen start-up and shut-down: graphics mode, the process-wide screen
/// variables, and what the lookup of the double-byte font driver found.
#pragma once

#include <cstddef>
#include <cstdint>

namespace somarik {

/// 1 = 640x200 two-colour CGA graphics; 0 = 640x400 through the ATT driver.
extern uint8_t gfx_platform;
extern int16_t gfx_max_x;  ///< the screen's largest x (639), set by gfx_open
extern int16_t gfx_max_y;  ///< the screen's largest y (199 or 399), set by gfx_open
extern int16_t gfx_colour;  ///< the drawing colour every primitive uses and restores
/// The desktop grey: even rows full, odd rows alternate pixels (odd columns).
extern const uint8_t gfx_desktop_pattern[8];

/// The double-byte font driver, as found by dbcs_open_driver.
extern uint8_t dbcs_driver_ok;

/// Starts the screen: the glyph buffers (the program ends when the heap
/// cannot supply them), the double-byte font driver lookup, graphics mode
/// for gfx_platform, the swapped palette and the desktop over the screen.
void gfx_open();
/// Shuts graphics mode down and gives the display back in its text mode.
void gfx_close();

}  // namespace somarik
