// Byte-level writers for horizontal spans and vertical runs: the inner loops
// of rectangles, bars and straight lines. They take absolute coordinates that
// are already on the screen.
#include <somarik/gfx/device_internal.h>
#include <somarik/gfx/device_rows.h>

namespace somarik {

// Turns a pattern counted from a line's first pixel into one indexed by absolute coordinate modulo
// 16, so that clipping the line cannot shift its dashes. With pattern 0x8000, origin 3 and dir 1,
// only c = 3 gives step 0, and the result is 0x1000.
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
    // Brings the bit for row y0 to the top: y0 = 18 rotates left by 2, so bit 13 becomes bit 15.
    // One more rotation per row repeats the pattern every 16 rows.
    uint16_t bits = std::rotl(pattern, y0 & 15);  // bit 15 = the pixel at y
    for (int y = y0; y <= y1; ++y, p += DEVICE_STRIDE) {
        if (bits & 0x8000u) apply_mask<op>(p, m);
        bits = std::rotl(bits, 1);
    }
}

}  // namespace

void span_apply(PixelOp op, int y, int x0, int x1, uint16_t pattern) {
    uint8_t* dst = device_row(y) + (x0 >> 3);
    // Both end bytes count: x0 = 5 and x1 = 17 touch bytes 0 to 2, so n is 3. The caller must keep
    // x0 <= x1.
    const int n = (x1 >> 3) - (x0 >> 3) + 1;
    const uint8_t first = byte_mask(x0 & 7, 7), last = byte_mask(0, x1 & 7);
    const AlternatingBytes bits{static_cast<uint8_t>(pattern >> 8), static_cast<uint8_t>(pattern), ((x0 >> 3) & 1) != 0};
    switch (op) {
        // A 0-bit of the pattern leaves its pixel alone under each of the three operations, so the
        // gaps are transparent.
        case PixelOp::Set: combine_run<RowOp::Or>(dst, n, first, last, bits); break;
        case PixelOp::Clear: combine_run<RowOp::Clear>(dst, n, first, last, bits); break;
        case PixelOp::Flip: combine_run<RowOp::Xor>(dst, n, first, last, bits); break;
        case PixelOp::Keep: break;
    }
}

void run_apply(PixelOp op, int x, int y0, int y1, uint16_t pattern) {
    switch (op) {
        case PixelOp::Set: run_pixels<PixelOp::Set>(x, y0, y1, pattern); break;
        case PixelOp::Clear: run_pixels<PixelOp::Clear>(x, y0, y1, pattern); break;
        case PixelOp::Flip: run_pixels<PixelOp::Flip>(x, y0, y1, pattern); break;
        case PixelOp::Keep: break;
    }
}

void clipped_hline(PixelOp op, int y, int x0, int x1, uint16_t pattern) {
    const DeviceState& d = device_state;
    if (y < d.clip_top || y > d.clip_bottom) return;
    // Moving x0 needs no change to the pattern, which goes by absolute column.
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
