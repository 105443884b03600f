// Byte-level writers for horizontal spans and vertical runs: the inner loops
// of rectangles, bars and straight lines. They take absolute coordinates that
// are already on the screen.
#include <cstring>

#include <somarik/gfx/device_internal.h>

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

// Bytes b0..b1 of the row; the first and last get edge masks. Even bytes
// use the high byte of the pattern, odd bytes the low one.
template <PixelOp op>
void span_bytes(uint8_t* row, int x0, int x1, uint16_t pattern) {
    const uint8_t even = static_cast<uint8_t>(pattern >> 8);
    const uint8_t odd = static_cast<uint8_t>(pattern);
    auto pat = [&](int b) { return (b & 1) ? odd : even; };
    const int b0 = x0 >> 3, b1 = x1 >> 3;
    if (b0 == b1) {
        apply_mask<op>(row + b0, static_cast<uint8_t>(byte_mask(x0 & 7, x1 & 7) & pat(b0)));
        return;
    }
    apply_mask<op>(row + b0, static_cast<uint8_t>(byte_mask(x0 & 7, 7) & pat(b0)));
    if (pattern == 0xFFFF && op != PixelOp::Flip) {
        std::memset(row + b0 + 1, op == PixelOp::Set ? 0xFF : 0x00, static_cast<size_t>(b1 - b0 - 1));
    } else {
        for (int b = b0 + 1; b < b1; ++b) apply_mask<op>(row + b, pat(b));
    }
    apply_mask<op>(row + b1, static_cast<uint8_t>(byte_mask(0, x1 & 7) & pat(b1)));
}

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

}  // namespace

void span_apply(PixelOp op, int y, int x0, int x1, uint16_t pattern) {
    uint8_t* row = device_row(y);
    switch (op) {
        case PixelOp::Set: span_bytes<PixelOp::Set>(row, x0, x1, pattern); break;
        case PixelOp::Clear: span_bytes<PixelOp::Clear>(row, x0, x1, pattern); break;
        case PixelOp::Flip: span_bytes<PixelOp::Flip>(row, x0, x1, pattern); break;
        case PixelOp::Keep: break;
    }
}

void span_replace(int y, int x0, int x1, uint8_t value) {
    uint8_t* row = device_row(y);
    auto put = [&](int b, uint8_t m) { row[b] = static_cast<uint8_t>((row[b] & ~m) | (value & m)); };
    const int b0 = x0 >> 3, b1 = x1 >> 3;
    if (b0 == b1) {
        put(b0, byte_mask(x0 & 7, x1 & 7));
        return;
    }
    put(b0, byte_mask(x0 & 7, 7));
    std::memset(row + b0 + 1, value, static_cast<size_t>(b1 - b0 - 1));
    put(b1, byte_mask(0, x1 & 7));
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
