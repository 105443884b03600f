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

#include <somarik/gfx/device_internal.h>
#include <somarik/gfx/device_rows_internal.h>

namespace somarik {

namespace {

constexpr int WHOLE_ROWS = 16;  // the built-in font's height: the straight path's glyphs
constexpr int UNDERLINE_ROW = 15;  // the row an underline fills, counted in the record

// A row's change by a look: row i of the record holding the bits r.
inline uint8_t look_row(GlyphLook look, uint8_t r, int i) {
    switch (look) {
    case GlyphLook::Bold: return static_cast<uint8_t>(r | r >> 1);
    case GlyphLook::Underlined: return i == UNDERLINE_ROW ? uint8_t{0xFF} : r;
    case GlyphLook::Grey: return static_cast<uint8_t>(r & ((i & 1) != 0 ? 0xAA : 0x55));
    default: return r;
    }
}

// The same for all 16 rows at once.
template <GlyphLook look>
[[gnu::always_inline]] inline Bytes16 look_rows(Bytes16 g) {
    if constexpr (look == GlyphLook::Bold) return g | (g >> 1);
    if constexpr (look == GlyphLook::Underlined) {
        Bytes16 under{};
        under[UNDERLINE_ROW] = 0xFF;
        return g | under;
    }
    if constexpr (look == GlyphLook::Grey) {
        const Bytes16 grey = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA,
                              0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        return g & grey;
    }
    return g;
}

// Two screen bytes as a 16-bit word in memory order, from the pair's bits
// with the first byte's leftmost pixel most significant.
inline uint16_t pair_in_memory_order(unsigned pair) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(pair >> 8), static_cast<uint8_t>(pair)};
    return load_bytes<uint16_t>(bytes);
}

// A whole 16-row glyph whose rows lie inside one screen byte each (from bit
// s on): the rows shifted right by s, then one byte per row.
template <RowOp op, GlyphLook look>
void put_whole_in_bytes(const uint8_t* rows, uint8_t* dst, int s, uint8_t width_mask) {
    const Bytes16 g = look_rows<look>(load_bytes<Bytes16>(rows)) & splat<Bytes16>(width_mask);
    const Bytes16 bits = g >> s;
    const uint8_t mask = static_cast<uint8_t>(width_mask >> s);
    for (int i = 0; i < WHOLE_ROWS; ++i, dst += DEVICE_STRIDE) {
        if constexpr (op == RowOp::Copy || op == RowOp::Not) {
            if (mask == 0xFF) {
                *dst = op == RowOp::Copy ? bits[i] : static_cast<uint8_t>(~bits[i]);
                continue;
            }
        }
        *dst = combine_masked<op, uint8_t>(*dst, bits[i], mask);
    }
}

// A whole 16-row glyph across two screen bytes a row: each row becomes a
// 16-bit word in the two bytes' memory order, all 16 at once.
template <RowOp op, GlyphLook look>
void put_whole_in_pairs(const uint8_t* rows, uint8_t* dst, int s, uint8_t width_mask) {
    const Bytes16 g = look_rows<look>(load_bytes<Bytes16>(rows)) & splat<Bytes16>(width_mask);
    // Each row in the high byte of a 16-bit lane (the first screen byte's
    // pixels on the left), shifted into place, then its two bytes swapped
    // into memory order.
    const Bytes16 zero{};
    const Words16 high_lo = same_bits<Words16>(
        __builtin_shufflevector(zero, g, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
    const Words16 high_hi = same_bits<Words16>(
        __builtin_shufflevector(zero, g, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
    const Words16 lo = high_lo >> s, hi = high_hi >> s;
    const Words16 words_lo = (lo << 8) | (lo >> 8), words_hi = (hi << 8) | (hi >> 8);
    const uint16_t mask = pair_in_memory_order(static_cast<unsigned>(width_mask << 8) >> s);
    for (int i = 0; i < WHOLE_ROWS / 2; ++i)
        store_bytes(dst + i * DEVICE_STRIDE, combine_masked<op, uint16_t>(load_bytes<uint16_t>(dst + i * DEVICE_STRIDE), words_lo[i], mask));
    dst += WHOLE_ROWS / 2 * DEVICE_STRIDE;
    for (int i = 0; i < WHOLE_ROWS / 2; ++i)
        store_bytes(dst + i * DEVICE_STRIDE, combine_masked<op, uint16_t>(load_bytes<uint16_t>(dst + i * DEVICE_STRIDE), words_hi[i], mask));
}

using WholePut = void (*)(const uint8_t*, uint8_t*, int, uint8_t);

constexpr int LOOKS = 4;
constexpr int OPS = NOT_PUT + 1;

// The whole glyph's writers by put operation (COPY_PUT ... NOT_PUT), look,
// and whether the rows take two screen bytes.
template <RowOp op>
constexpr std::array<std::array<WholePut, 2>, LOOKS> whole_puts_of() {
    return {{{put_whole_in_bytes<op, GlyphLook::Plain>, put_whole_in_pairs<op, GlyphLook::Plain>},
             {put_whole_in_bytes<op, GlyphLook::Bold>, put_whole_in_pairs<op, GlyphLook::Bold>},
             {put_whole_in_bytes<op, GlyphLook::Underlined>, put_whole_in_pairs<op, GlyphLook::Underlined>},
             {put_whole_in_bytes<op, GlyphLook::Grey>, put_whole_in_pairs<op, GlyphLook::Grey>}}};
}
constexpr std::array<std::array<std::array<WholePut, 2>, LOOKS>, OPS> WHOLE_PUTS = {
    whole_puts_of<RowOp::Copy>(), whole_puts_of<RowOp::Xor>(), whole_puts_of<RowOp::Or>(),
    whole_puts_of<RowOp::And>(), whole_puts_of<RowOp::Not>()};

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

// Any glyph but a whole one of one-byte rows inside the clip rectangle.
[[gnu::noinline]] void put_glyph_in_box(int x, int y, const GlyphRows& glyph, int16_t op, GlyphLook look, const GlyphCrop* crop) {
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

void device_put_glyph(int left, int top, GlyphRows glyph, int16_t op, GlyphLook look, const GlyphCrop* crop) {
    const DeviceState& d = device_state;
    if (!d.graphics || op < COPY_PUT || op > NOT_PUT) return;
    const int x = left + d.viewport.left, y = top + d.viewport.top;
    const bool whole = crop == nullptr && glyph.h == WHOLE_ROWS && glyph.w <= 8 && x >= d.clip_left &&
                       x + glyph.w - 1 <= d.clip_right && y >= d.clip_top && y + WHOLE_ROWS - 1 <= d.clip_bottom;
    if (!whole) {
        put_glyph_in_box(x, y, glyph, op, look, crop);
        return;
    }
    // A whole glyph lies on the screen: both bytes of a pair are in its rows.
    const int s = x & 7;
    WHOLE_PUTS[op][static_cast<int>(look)][s + glyph.w > 8 ? 1 : 0](glyph.rows, device_row(y) + (x >> 3), s,
                                                                  static_cast<uint8_t>(0xFF00u >> glyph.w));
    device_touched();
}

}  // namespace somarik
