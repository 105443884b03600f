// Glyphs straight into the frame: the text writers' path from a glyph's rows
// to the screen bytes, the style's change of each row made on the way.
//
// A glyph of the built-in font is 8 pixels wide at most, one byte a row, so
// each of its rows lands on one screen byte, or on two neighbouring ones when
// it does not start on a byte. A whole 16-row glyph (the usual case) has its
// 16 rows changed and shifted at once, as one 16-byte value, then combined
// with the screen, row by row, one byte or one 16-bit word each. Glyphs that
// the clip cuts take a row-by-row path; wider ones the image rows' path.
#include <somarik/gfx/device_glyph_internal.h>

#include <algorithm>
#include <array>
#include <bit>

#include <somarik/gfx/device_internal.h>
#include <somarik/gfx/device_rows_internal.h>

namespace somarik {

namespace {

constexpr int UNDERLINE_ROW = 15;  // the row an underline fills, counted in the record

// A row's change by a look: row i of the record holding the bits r.
[[gnu::always_inline]] inline uint8_t look_row(GlyphLook look, uint8_t r, int i) {
    switch (look) {
    case GlyphLook::Bold: return static_cast<uint8_t>(r | r >> 1);
    case GlyphLook::Underlined: return i == UNDERLINE_ROW ? uint8_t{0xFF} : r;
    case GlyphLook::Grey: return static_cast<uint8_t>(r & ((i & 1) != 0 ? 0xAA : 0x55));
    default: return r;
    }
}

// One row (bits r, its leftmost pixel in bit 7) shifted right by s and laid
// across two screen bytes, as a 16-bit word in memory order: the first byte
// takes r >> s, the second the bits shifted out of it.
inline uint16_t row_across_pair(uint8_t r, int s) { return std::rotr(static_cast<uint16_t>(r), s); }

// The op on one screen byte or pair, the source bits already cut to the
// glyph's pixels (mask m).
template <RowOp op, class V>
[[gnu::always_inline]] inline V combine_cut(V d, V bits, V m) {
    if constexpr (op == RowOp::Xor || op == RowOp::Or) return combine_whole<op, V>(d, bits);
    if constexpr (op == RowOp::Copy) return static_cast<V>((d & ~m) | bits);
    if constexpr (op == RowOp::Not) return static_cast<V>((d & ~m) | (bits ^ m));
    return combine_masked<op, V>(d, bits, m);
}

// Each row of a whole glyph, changed by the look and cut to the width mask,
// combined with its screen byte (pair = false: the rows lie inside one byte
// from bit s on) or its two screen bytes.
template <RowOp op, GlyphLook look, bool pair>
[[gnu::always_inline]] inline void put_rows_cut(const uint8_t* __restrict rows, uint8_t* __restrict dst, int s,
                                                uint8_t width_mask) {
    for (int i = 0; i < WHOLE_ROWS; ++i, dst += DEVICE_STRIDE) {
        const auto r = static_cast<uint8_t>(look_row(look, rows[i], i) & width_mask);
        if constexpr (pair) {
            store_bytes(dst, combine_cut<op, uint16_t>(load_bytes<uint16_t>(dst), row_across_pair(r, s),
                                                      row_across_pair(width_mask, s)));
        } else {
            *dst = combine_cut<op, uint8_t>(*dst, static_cast<uint8_t>(r >> s), static_cast<uint8_t>(width_mask >> s));
        }
    }
}

// A whole 16-row glyph of one-byte rows, w pixels wide, with its top-left
// pixel at bit s of *dst, each row changed by the look: one byte a row
// (Full), two a row (Shifted), or either, each row cut to the width
// (Narrow).
template <RowOp op, GlyphLook look, WholeShape shape>
[[gnu::optimize("no-tree-vectorize")]] void put_whole(const uint8_t* __restrict rows, uint8_t* __restrict dst, int s, int w) {
    if constexpr (shape == WholeShape::Full) {
        for (int i = 0; i < WHOLE_ROWS; ++i, dst += DEVICE_STRIDE)
            *dst = combine_whole<op, uint8_t>(*dst, look_row(look, rows[i], i));
    } else if constexpr (shape == WholeShape::Shifted) {
        put_rows_cut<op, look, true>(rows, dst, s, 0xFF);
    } else if (s + w > 8) {
        put_rows_cut<op, look, true>(rows, dst, s, static_cast<uint8_t>(0xFF00u >> w));
    } else {
        put_rows_cut<op, look, false>(rows, dst, s, static_cast<uint8_t>(0xFF00u >> w));
    }
}

// The whole glyph's writers by put operation (COPY_PUT ... NOT_PUT), look
// and shape.
template <RowOp op, GlyphLook look>
constexpr std::array<WholeGlyphPut, GLYPH_SHAPES> whole_shapes_of() {
    return {put_whole<op, look, WholeShape::Full>, put_whole<op, look, WholeShape::Shifted>,
            put_whole<op, look, WholeShape::Narrow>};
}
template <RowOp op>
constexpr std::array<std::array<WholeGlyphPut, GLYPH_SHAPES>, GLYPH_LOOKS> whole_puts_of() {
    return {whole_shapes_of<op, GlyphLook::Plain>(), whole_shapes_of<op, GlyphLook::Bold>(),
            whole_shapes_of<op, GlyphLook::Underlined>(), whole_shapes_of<op, GlyphLook::Grey>()};
}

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

}  // namespace

const WholeGlyphPuts device_whole_glyph_puts = {whole_puts_of<RowOp::Copy>(), whole_puts_of<RowOp::Xor>(),
                                                whole_puts_of<RowOp::Or>(), whole_puts_of<RowOp::And>(),
                                                whole_puts_of<RowOp::Not>()};

void device_put_glyph_in_box(int x, int y, const GlyphRows& glyph, int16_t op, GlyphLook look, const GlyphCrop* crop) {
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

void device_put_glyph(int left, int top, GlyphRows glyph, int16_t op, GlyphLook look, const GlyphCrop* crop) {
    if (crop == nullptr && glyph.h == WHOLE_ROWS && glyph.w <= 8) {
        device_put_font_glyph(left, top, glyph.rows, glyph.w, op, look);
        return;
    }
    const DeviceState& d = device_state;
    if (!d.graphics || op < COPY_PUT || op > NOT_PUT) return;
    device_put_glyph_in_box(left + d.viewport.left, top + d.viewport.top, glyph, op, look, crop);
}

}  // namespace somarik
