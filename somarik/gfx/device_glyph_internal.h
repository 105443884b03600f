// Inside the library: a glyph's rows put straight into the frame, for the
// text writers. A glyph's bits go from its record to the screen bytes in one
// pass, with a style's change of each row made on the way; no image is built.
#pragma once

#include <cstdint>

namespace somarik {

// How a style of the built-in font changes each row of a glyph of one-byte
// rows on its way to the screen.
enum class GlyphLook : uint8_t {
    Plain,
    Bold,  // each row ORed with itself one pixel to the right
    Underlined,  // row 15 of the record all ink
    Grey,  // even rows keep their odd columns, odd rows their even ones
};

// The rows of a glyph: w x h pixels, ceil(w / 8) bytes a row, padding bits 0.
// The byte before `rows` may be read (the record's header).
struct GlyphRows {
    const uint8_t* rows;
    int w, h;
};

// A rectangle in the device's own coordinates (relative to the viewport's
// corner, as putimage takes them), edges inclusive.
struct GlyphCrop {
    int left, top, right, bottom;
};

// Puts the glyph's top-left pixel at (left, top), viewport-relative, with op
// (COPY_PUT ... NOT_PUT; any other is ignored), clipped as putimage clips and,
// when `crop` is given, to it as well. The pixels are those putimage would
// draw for an image of the changed rows. Any look but Plain needs one-byte
// rows. Nothing is drawn outside graphics mode.
void device_put_glyph(int left, int top, GlyphRows glyph, int16_t op, GlyphLook look, const GlyphCrop* crop);

}  // namespace somarik
