// Glyphs straight into the frame: the text writers' path from a glyph's rows
// to the screen bytes, the style's change of each row made on the way.
//
// A glyph of the built-in font is 8 pixels wide at most, one byte a row, so
// each of its rows lands on one screen byte, or on two neighbouring ones when
// it does not start on a byte. A whole 16-row glyph (the usual case) is put by
// the inline writers of device_glyph_internal.h, one byte or one 16-bit word
// a row; here are the same writers for callers that give the put operation
// and look at run time, and the glyphs that the clip cuts (row by row) or
// that are wider (the image rows' path).
#include <somarik/gfx/device_glyph_internal.h>

#include <algorithm>
#include <array>

#include <somarik/gfx/device_internal.h>
#include <somarik/gfx/device_rows_internal.h>
#include <somarik/gfx/device_wide_glyph_internal.h>

namespace somarik {

namespace {

// A whole glyph of one-byte rows by put operation and look, for the callers
// that give them at run time.
using FontGlyphPut = void (*)(int left, int top, const uint8_t* rows, int w);
template <int16_t op, GlyphLook look>
void put_font_glyph(int left, int top, const uint8_t* rows, int w) {
    device_put_font_glyph<op, look>(device_state, left, top, rows, w);
}
template <int16_t op>
constexpr std::array<FontGlyphPut, 4> font_glyph_puts_of() {
    return {put_font_glyph<op, GlyphLook::Plain>, put_font_glyph<op, GlyphLook::Bold>,
            put_font_glyph<op, GlyphLook::Underlined>, put_font_glyph<op, GlyphLook::Grey>};
}
constexpr std::array<std::array<FontGlyphPut, 4>, NOT_PUT + 1> FONT_GLYPH_PUTS = {
    font_glyph_puts_of<COPY_PUT>(), font_glyph_puts_of<XOR_PUT>(), font_glyph_puts_of<OR_PUT>(),
    font_glyph_puts_of<AND_PUT>(), font_glyph_puts_of<NOT_PUT>()};

// What the visible part of a glyph of one-byte rows covers: rows vy0..vy1,
// pixels vx0..vx1, the glyph's pixel 0 at absolute x, its top row at y.
struct Visible {
    int x, y;
    int vx0, vx1, vy0, vy1;
};

template <RowOp op>
void put_cut_rows(const uint8_t* rows, uint8_t width_mask, GlyphLook look, const Visible& v) {
    const int b0 = floor_div(v.x, 8), s = v.x - 8 * b0;
    // The visible pixels of the two bytes b0 and b0 + 1, as bits of the pair.
    const int first = v.vx0 - 8 * b0, last = v.vx1 - 8 * b0;  // 0..15, first <= last
    const unsigned seen = (0xFFFFu >> first) & (0xFFFFu << (15 - last)) & 0xFFFFu;
    const auto m0 = static_cast<uint8_t>(seen >> 8), m1 = static_cast<uint8_t>(seen);
    for (int yy = v.vy0; yy <= v.vy1; ++yy) {
        const int i = yy - v.y;
        const unsigned pair = static_cast<unsigned>(look_row(look, rows[i], i) & width_mask) << 8 >> s;
        // Byte b0 is off the screen (-1) or byte b0 + 1 past the row's end
        // only where their masks are empty.
        uint8_t* row = device_row(yy);
        if (m0 != 0) row[b0] = combine_masked<op, uint8_t>(row[b0], static_cast<uint8_t>(pair >> 8), m0);
        if (m1 != 0) row[b0 + 1] = combine_masked<op, uint8_t>(row[b0 + 1], static_cast<uint8_t>(pair), m1);
    }
}

void put_cut(int16_t op, const uint8_t* rows, uint8_t width_mask, GlyphLook look, const Visible& v) {
    switch (op) {
    case XOR_PUT: put_cut_rows<RowOp::Xor>(rows, width_mask, look, v); break;
    case OR_PUT: put_cut_rows<RowOp::Or>(rows, width_mask, look, v); break;
    case AND_PUT: put_cut_rows<RowOp::And>(rows, width_mask, look, v); break;
    case NOT_PUT: put_cut_rows<RowOp::Not>(rows, width_mask, look, v); break;
    default: put_cut_rows<RowOp::Copy>(rows, width_mask, look, v); break;
    }
}

// Any glyph but a whole one of one-byte rows inside the clip rectangle, at
// absolute (x, y), cut to the clip rectangle and, when `crop` is given
// (viewport-relative), to it as well.
void put_glyph_in_box(int x, int y, const GlyphRows& glyph, int16_t op, GlyphLook look, const GlyphCrop* crop) {
    const DeviceState& d = device_state;
    ClipBox box = device_clip_box();
    if (crop != nullptr) {
        box.left = std::max(box.left, crop->left + d.viewport.left);
        box.top = std::max(box.top, crop->top + d.viewport.top);
        box.right = std::min(box.right, crop->right + d.viewport.left);
        box.bottom = std::min(box.bottom, crop->bottom + d.viewport.top);
    }
    if (glyph.w > 8) {
        put_image_rows(glyph.rows, glyph.w, glyph.h, x, y, box, op);
        return;
    }
    const Visible v{x, y, std::max(x, box.left), std::min(x + glyph.w - 1, box.right), std::max(y, box.top),
                    std::min(y + glyph.h - 1, box.bottom)};
    if (v.vx0 > v.vx1 || v.vy0 > v.vy1) return;
    put_cut(op, glyph.rows, static_cast<uint8_t>(0xFF00u >> glyph.w), look, v);
    device_touched();
}

}  // namespace

void device_put_font_glyph_cut(int x, int y, const uint8_t* rows, int w, int16_t op, GlyphLook look) {
    put_glyph_in_box(x, y, GlyphRows{rows, w, WHOLE_ROWS}, op, look, nullptr);
}

void device_put_glyph(int left, int top, GlyphRows glyph, int16_t op, GlyphLook look, const GlyphCrop* crop) {
    const DeviceState& d = device_state;
    if (!d.graphics || op < COPY_PUT || op > NOT_PUT) return;
    if (crop == nullptr && glyph.h == WHOLE_ROWS && glyph.w <= 8) {
        FONT_GLYPH_PUTS[op][static_cast<int>(look)](left, top, glyph.rows, glyph.w);
        return;
    }
    // A double-byte character's glyph has a writer of its own.
    if (crop == nullptr && glyph.w == WIDE_GLYPH_SIZE && glyph.h == WIDE_GLYPH_SIZE && look == GlyphLook::Plain &&
        device_put_whole_wide_glyph(left, top, glyph.rows, op))
        return;
    put_glyph_in_box(left + d.viewport.left, top + d.viewport.top, glyph, op, look, crop);
}

}  // namespace somarik
