// Inside the library: the glyph buffers that screen start-up allocates, and
// the two steps of gfx_open.
#pragma once

#include <cstddef>
#include <cstdint>

#include <somarik/gfx/screen.h>

namespace somarik {

// The double-byte font driver's far addresses, as dbcs_open_driver found them.
extern uint32_t dbcs_entry;  // far address, segment << 16 | offset
extern uint32_t dbcs_read;  // the driver's font-read routine (far address), valid while dbcs_driver_ok is 1

constexpr size_t GFX_GLYPH_IMAGE_BYTES = 3048;
constexpr size_t GFX_GLYPH_WORK_BYTES = 1024;
// Allocated once by gfx_open, never freed: glyph drawing never allocates.
extern uint8_t* gfx_glyph_image;
extern uint8_t* gfx_glyph_work_a;
extern uint8_t* gfx_glyph_work_b;

// The device start: driver, graphics mode, palette, the desktop over the screen.
void gfx_init_device();
// The double-byte font driver lookup: sets dbcs_driver_ok, dbcs_entry, dbcs_read.
void dbcs_open_driver();

}  // namespace somarik
