// Inside the library: a double-byte character's glyph (16 x 16 pixels, two
// bytes a row) put straight into the frame, for device_put_glyph and the
// double-byte writer.
#pragma once

#include <cstdint>

namespace somarik {

constexpr int WIDE_GLYPH_SIZE = 16;  // pixels across and rows

// Puts the 16 x 16 glyph of two-byte rows (32 bytes, row 0 first, leftmost
// pixel in bit 7 of a row's first byte) with its top-left pixel at (left,
// top), viewport-relative, with op (COPY_PUT ... NOT_PUT), when it lies
// wholly inside the clip rectangle: a row at a time, the pixels the image
// rows' path draws for it. Returns true when it did; false, with nothing drawn,
// outside graphics mode, for any other op, or where the clip cuts the glyph
// (device_put_glyph then puts it as any other).
bool device_put_whole_wide_glyph(int left, int top, const uint8_t* rows, int16_t op);

}  // namespace somarik
