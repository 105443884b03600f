// Screen start-up and shut-down: graphics mode, the process-wide screen
// variables, the glyph buffers, and the lookup of the double-byte font driver.
#pragma once

#include <cstddef>
#include <cstdint>

namespace somarik {

// 1 = 640x200 two-colour CGA graphics; 0 = 640x400 through the ATT driver.
extern uint8_t gfx_platform;
extern int16_t gfx_max_x;
extern int16_t gfx_max_y;
extern int16_t gfx_colour;  // the drawing colour every primitive uses and restores
// The desktop grey: even rows full, odd rows alternate pixels (odd columns).
extern const uint8_t gfx_desktop_pattern[8];

constexpr size_t GFX_GLYPH_IMAGE_BYTES = 3048;
constexpr size_t GFX_GLYPH_WORK_BYTES = 1024;
// Allocated once by gfx_open, never freed: glyph drawing never allocates.
extern uint8_t* gfx_glyph_image;
extern uint8_t* gfx_glyph_work_a;
extern uint8_t* gfx_glyph_work_b;

// The double-byte font driver, as found by dbcs_open_driver.
extern uint8_t dbcs_driver_ok;
extern uint32_t dbcs_entry;  // far address, segment << 16 | offset
extern uint32_t dbcs_read;

void gfx_open();
void gfx_close();
void gfx_init_device();
void dbcs_open_driver();

}  // namespace somarik
