// Inside the library: a glyph's rows put straight into the frame, for the
// text writers. A glyph's bits go from its record to the screen bytes in one
// pass, with a style's change of each row made on the way; no image is built.
// The checks of the built-in font's glyphs are inline here, so that a writer
// of characters goes from its text to the rows' writer with no call between.
#pragma once

#include <array>
#include <cstdint>

#include <somarik/gfx/device_internal.h>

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

// ---- whole glyphs of the built-in font's shape: 16 one-byte rows

constexpr int WHOLE_ROWS = 16;

// How a whole glyph's rows land: 8 pixels wide, on the bits of one screen
// byte each (Full) or across two neighbouring ones (Shifted); narrower,
// inside one byte or across two (Narrow).
enum class WholeShape : uint8_t { Full, Shifted, Narrow };

inline WholeShape whole_shape(int s, int w) {
    if (w != 8) return WholeShape::Narrow;
    return s == 0 ? WholeShape::Full : WholeShape::Shifted;
}

// A writer of a whole glyph's 16 rows, w pixels wide, its top-left pixel at
// bit s of *dst; its shape is the one whole_shape(s, w) gives.
using WholeGlyphPut = void (*)(const uint8_t* rows, uint8_t* dst, int s, int w);
constexpr int GLYPH_LOOKS = 4;
constexpr int GLYPH_SHAPES = 3;
// By put operation (COPY_PUT ... NOT_PUT), look and shape.
using WholeGlyphPuts = std::array<std::array<std::array<WholeGlyphPut, GLYPH_SHAPES>, GLYPH_LOOKS>, NOT_PUT + 1>;
extern const WholeGlyphPuts device_whole_glyph_puts;

// A glyph at absolute (x, y), cut to the clip rectangle and, when `crop` is
// given (viewport-relative), to it as well: every glyph but a whole one of
// one-byte rows inside the clip rectangle. op is COPY_PUT ... NOT_PUT.
void device_put_glyph_in_box(int x, int y, const GlyphRows& glyph, int16_t op, GlyphLook look, const GlyphCrop* crop);

// device_put_glyph for a glyph of 16 one-byte rows, w (1 to 8) pixels wide,
// with no crop: the built-in font's characters.
[[gnu::always_inline]] inline void device_put_font_glyph(int left, int top, const uint8_t* rows, int w, int16_t op,
                                                         GlyphLook look) {
    const DeviceState& d = device_state;
    if (!d.graphics || op < COPY_PUT || op > NOT_PUT) return;
    const int x = left + d.viewport.left, y = top + d.viewport.top;
    if (x < d.clip_left || x + w - 1 > d.clip_right || y < d.clip_top || y + WHOLE_ROWS - 1 > d.clip_bottom) {
        device_put_glyph_in_box(x, y, GlyphRows{rows, w, WHOLE_ROWS}, op, look, nullptr);
        return;
    }
    // A whole glyph lies on the screen: both bytes of a pair are in its rows.
    const int s = x & 7;
    device_touched();
    device_whole_glyph_puts[op][static_cast<int>(look)][static_cast<int>(whole_shape(s, w))](
        rows, device_row(y) + (x >> 3), s, w);
}

}  // namespace somarik
