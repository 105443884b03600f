// Inside the library: a double-byte character's glyph (16 x 16 pixels, two
// bytes a row) put straight into the frame, for the double-byte writer.
#pragma once

#include <cstdint>

namespace somarik {

constexpr int WIDE_GLYPH_SIZE = 16;  // pixels across and rows

// Puts the 16 x 16 glyph of two-byte rows (32 bytes, row 0 first, leftmost
// pixel in bit 7 of a row's first byte) with its top-left pixel at (left,
// top), viewport-relative, with op (COPY_PUT ... NOT_PUT; any other is
// ignored): the pixels device_put_glyph draws for it with no crop and no
// look. A glyph wholly inside the clip rectangle goes to the frame a row at
// a time; one the clip cuts takes device_put_glyph's path. Nothing is drawn
// outside graphics mode.
void device_put_wide_glyph(int left, int top, const uint8_t* rows, int16_t op);

}  // namespace somarik
