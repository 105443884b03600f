// Byte-level writers for horizontal spans and vertical runs: the inner loops
// of rectangles, bars and straight lines. They take absolute coordinates that
// are already on the screen.
#include <bit>

#include <somarik/gfx/device_internal.h>
#include <somarik/gfx/device_rows_internal.h>

namespace somarik {

uint16_t absolute_pattern(uint16_t pattern, int origin, int dir) {
    if (pattern == 0xFFFF || pattern == 0) return pattern;
    uint16_t out = 0;
    for (int c = 0; c < 16; ++c) {
        int step = floor_mod(dir * (c - origin), 16);  // pixels from the line's first one
        if (pattern & (0x8000u >> step)) out = static_cast<uint16_t>(out | 0x8000u >> c);
    }
    return out;
}

namespace {

template <PixelOp op>
void run_pixels(int x, int y0, int y1, uint16_t pattern) {
    uint8_t* p = device_row(y0) + (x >> 3);
    const uint8_t m = static_cast<uint8_t>(0x80u >> (x & 7));
    if (pattern == 0xFFFF) {
        for (int y = y0; y <= y1; ++y, p += DEVICE_STRIDE) apply_mask<op>(p, m);
        return;
    }
    uint16_t bits = std::rotl(pattern, y0 & 15);  // bit 15 = the pixel at y
    for (int y = y0; y <= y1; ++y, p += DEVICE_STRIDE) {
        if (bits & 0x8000u) apply_mask<op>(p, m);
        bits = std::rotl(bits, 1);
    }
}

// Columns xa < xb at once, rows y0..y1, each with the same pattern bit per
// row. Two columns in one byte are one column of both their bits (the bits
// differ, so every operation gives the same).
template <PixelOp op, bool patterned>
void run_pair_pixels(int xa, int xb, int y0, int y1, uint16_t pattern) {
    uint8_t* a = device_row(y0) + (xa >> 3);
    const ptrdiff_t to_b = (xb >> 3) - (xa >> 3);  // from a column-a byte to the column-b byte of its row
    uint8_t ma = static_cast<uint8_t>(0x80u >> (xa & 7)), mb = static_cast<uint8_t>(0x80u >> (xb & 7));
    if (to_b == 0) {
        ma = static_cast<uint8_t>(ma | mb);
        mb = 0;
    }
    int rows = y1 - y0 + 1;
    if constexpr (!patterned) {
        // Four rows a turn: every byte one read-modify-write.
        for (; rows >= 4; rows -= 4, a += 4 * DEVICE_STRIDE) {
            for (int k = 0; k < 4; ++k) {
                apply_mask<op>(a + k * DEVICE_STRIDE, ma);
                apply_mask<op>(a + k * DEVICE_STRIDE + to_b, mb);
            }
        }
    }
    uint16_t bits = std::rotl(pattern, y0 & 15);  // bit 15 = the pixel at y
    for (; rows > 0; --rows, a += DEVICE_STRIDE) {
        const uint8_t drawn = patterned ? static_cast<uint8_t>(-(bits >> 15)) : uint8_t{0xFF};
        apply_mask<op>(a, static_cast<uint8_t>(ma & drawn));
        apply_mask<op>(a + to_b, static_cast<uint8_t>(mb & drawn));
        if constexpr (patterned) bits = std::rotl(bits, 1);
    }
}

template <PixelOp op>
void run_pair(int xa, int xb, int y0, int y1, uint16_t pattern) {
    if (pattern == 0xFFFF) {
        run_pair_pixels<op, false>(xa, xb, y0, y1, pattern);
    } else {
        run_pair_pixels<op, true>(xa, xb, y0, y1, pattern);
    }
}

}  // namespace

namespace {

// Rows y, y + gap, ... (`rows` of them), pixels x0..x1 each.
void spans_apply(PixelOp op, int y, int gap, int rows, int x0, int x1, uint16_t pattern) {
    uint8_t* dst = device_row(y) + (x0 >> 3);
    const ptrdiff_t stride = static_cast<ptrdiff_t>(gap) * DEVICE_STRIDE;
    const int n = (x1 >> 3) - (x0 >> 3) + 1;
    const uint8_t first = byte_mask(x0 & 7, 7), last = byte_mask(0, x1 & 7);
    const AlternatingBytes bits{static_cast<uint8_t>(pattern >> 8), static_cast<uint8_t>(pattern), ((x0 >> 3) & 1) != 0};
    switch (op) {
        case PixelOp::Set: combine_rows<RowOp::Or>(dst, stride, rows, n, first, last, bits); break;
        case PixelOp::Clear: combine_rows<RowOp::Clear>(dst, stride, rows, n, first, last, bits); break;
        case PixelOp::Flip: combine_rows<RowOp::Xor>(dst, stride, rows, n, first, last, bits); break;
        case PixelOp::Keep: break;
    }
}

}  // namespace

void span_apply(PixelOp op, int y, int x0, int x1, uint16_t pattern) { spans_apply(op, y, 0, 1, x0, x1, pattern); }

void run_apply(PixelOp op, int x, int y0, int y1, uint16_t pattern) {
    switch (op) {
        case PixelOp::Set: run_pixels<PixelOp::Set>(x, y0, y1, pattern); break;
        case PixelOp::Clear: run_pixels<PixelOp::Clear>(x, y0, y1, pattern); break;
        case PixelOp::Flip: run_pixels<PixelOp::Flip>(x, y0, y1, pattern); break;
        case PixelOp::Keep: break;
    }
}

void clipped_hline_pair(PixelOp op, int ya, int yb, int x0, int x1, uint16_t pattern) {
    const DeviceState& d = device_state;
    const bool a_in = ya >= d.clip_top && ya <= d.clip_bottom, b_in = yb >= d.clip_top && yb <= d.clip_bottom;
    if (!a_in || !b_in) {
        if (a_in) clipped_hline(op, ya, x0, x1, pattern);
        if (b_in) clipped_hline(op, yb, x0, x1, pattern);
        return;
    }
    if (x0 < d.clip_left) x0 = d.clip_left;
    if (x1 > d.clip_right) x1 = d.clip_right;
    if (x0 <= x1) spans_apply(op, ya, yb - ya, 2, x0, x1, pattern);
}

void clipped_vline_pair(PixelOp op, int xa, int xb, int y0, int y1, uint16_t pattern) {
    const DeviceState& d = device_state;
    const bool a_in = xa >= d.clip_left && xa <= d.clip_right, b_in = xb >= d.clip_left && xb <= d.clip_right;
    if (!a_in || !b_in) {
        if (a_in) clipped_vline(op, xa, y0, y1, pattern);
        if (b_in) clipped_vline(op, xb, y0, y1, pattern);
        return;
    }
    if (y0 < d.clip_top) y0 = d.clip_top;
    if (y1 > d.clip_bottom) y1 = d.clip_bottom;
    if (y0 > y1) return;
    switch (op) {
        case PixelOp::Set: run_pair<PixelOp::Set>(xa, xb, y0, y1, pattern); break;
        case PixelOp::Clear: run_pair<PixelOp::Clear>(xa, xb, y0, y1, pattern); break;
        case PixelOp::Flip: run_pair<PixelOp::Flip>(xa, xb, y0, y1, pattern); break;
        case PixelOp::Keep: break;
    }
}

void clipped_hline(PixelOp op, int y, int x0, int x1, uint16_t pattern) {
    const DeviceState& d = device_state;
    if (y < d.clip_top || y > d.clip_bottom) return;
    if (x0 < d.clip_left) x0 = d.clip_left;
    if (x1 > d.clip_right) x1 = d.clip_right;
    if (x0 <= x1) span_apply(op, y, x0, x1, pattern);
}

void clipped_vline(PixelOp op, int x, int y0, int y1, uint16_t pattern) {
    const DeviceState& d = device_state;
    if (x < d.clip_left || x > d.clip_right) return;
    if (y0 < d.clip_top) y0 = d.clip_top;
    if (y1 > d.clip_bottom) y1 = d.clip_bottom;
    if (y0 <= y1) run_apply(op, x, y0, y1, pattern);
}

}  // namespace somarik
