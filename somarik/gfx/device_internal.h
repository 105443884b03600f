// Inside the graphics kernel: its state, and the byte-level writers that the
// drawing files share. Not for use outside gfx/device_*.cpp, except through
// device_glyph_internal.h, whose inline glyph writer the text writers include.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include <somarik/gfx/device_calls_internal.h>

namespace somarik {

constexpr int DEVICE_MAX_WIDTH = 640;
constexpr int DEVICE_MAX_HEIGHT = 400;
constexpr int DEVICE_STRIDE = DEVICE_MAX_WIDTH / 8;  // bytes per row

// The frame buffer, apart from the settings so that it lies in zeroed memory
// (a board keeps it out of its flash image).
using DeviceFrame = std::array<uint8_t, DEVICE_STRIDE * DEVICE_MAX_HEIGHT>;
extern DeviceFrame device_frame_buffer;

// The whole process-wide state of the device but its frame buffer.
struct DeviceState {
    int16_t width;
    int16_t height;
    bool graphics;
    uint32_t generation;
    uint8_t palette[2];
    bool cga_registered;
    bool att_registered;
    int16_t result;  // what graphresult reports next

    ViewportSettings viewport;
    // Absolute rectangle that output may touch: the viewport when clipping
    // is on, always cut to the screen. Empty when clip_left > clip_right or
    // clip_top > clip_bottom.
    int clip_left, clip_top, clip_right, clip_bottom;

    int16_t colour;
    int16_t line_style;
    uint16_t line_pattern;  // pattern in use, bit 15 = first pixel
    int16_t thickness;
    int16_t write_mode;
    int16_t fill_style;
    int16_t fill_colour;
    uint8_t user_fill[8];
    int16_t aspect_x, aspect_y;
};

extern DeviceState device_state;

// One step of the counter that tells hosts the screen changed.
inline void device_touched() { ++device_state.generation; }

inline uint8_t* device_row(int y) { return device_frame_buffer.data() + y * DEVICE_STRIDE; }

// ---- pixel operations of lines and rectangles: what a 1-bit of a mask does
enum class PixelOp : uint8_t { Set, Clear, Flip, Keep };

// The operation that the current colour and write mode give.
inline PixelOp device_line_op() {
    const DeviceState& d = device_state;
    if (d.write_mode == XOR_PUT) return d.colour ? PixelOp::Flip : PixelOp::Keep;
    return d.colour ? PixelOp::Set : PixelOp::Clear;
}

template <PixelOp op>
inline void apply_mask(uint8_t* p, uint8_t m) {
    if constexpr (op == PixelOp::Set) *p = static_cast<uint8_t>(*p | m);
    if constexpr (op == PixelOp::Clear) *p = static_cast<uint8_t>(*p & ~m);
    if constexpr (op == PixelOp::Flip) *p = static_cast<uint8_t>(*p ^ m);
}

// Floor division and remainder for a positive divisor.
inline int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
inline int floor_mod(int a, int b) { return a - floor_div(a, b) * b; }

// Mask of the bits of pixels first..last (0..7, first <= last) of one byte.
inline uint8_t byte_mask(int first, int last) {
    return static_cast<uint8_t>((0xFFu >> first) & (0xFFu << (7 - last)));
}

// A 16-pixel line pattern laid onto absolute coordinates: bit 15 - (c % 16)
// says whether the pixel at coordinate c (x or y, along the line) is drawn,
// for a line whose first pixel is at `origin` and that runs in direction
// `dir` (+1 or -1) from there.
uint16_t absolute_pattern(uint16_t pattern, int origin, int dir);

// ---- span and run writers (absolute coordinates, already clipped)
// Row y, pixels x0..x1: the op where the absolute pattern has 1-bits.
void span_apply(PixelOp op, int y, int x0, int x1, uint16_t pattern);
// Column x, pixels y0..y1: the op where the absolute pattern (by y) has 1-bits.
void run_apply(PixelOp op, int x, int y0, int y1, uint16_t pattern);

// A horizontal or vertical line cut to the clip rectangle, absolute.
void clipped_hline(PixelOp op, int y, int x0, int x1, uint16_t pattern);
void clipped_vline(PixelOp op, int x, int y0, int y1, uint16_t pattern);
// Two such rows, ya < yb, or columns, xa < xb, with the same pixels and
// pattern, in one pass.
void clipped_hline_pair(PixelOp op, int ya, int yb, int x0, int x1, uint16_t pattern);
void clipped_vline_pair(PixelOp op, int xa, int xb, int y0, int y1, uint16_t pattern);
// The four sides of a thin rectangle outline l < r, t + 1 < b that lies inside
// the clip rectangle, in one pass: rows t and b with the rows' pattern (by
// x), columns l and r between them with the columns' (by y).
void thin_outline_inside(PixelOp op, int l, int t, int r, int b, uint16_t rows_pattern, uint16_t columns_pattern);

// An absolute rectangle, edges inclusive.
struct ClipBox {
    int left, top, right, bottom;
};
inline ClipBox device_clip_box() {
    const DeviceState& d = device_state;
    return {d.clip_left, d.clip_top, d.clip_right, d.clip_bottom};
}

// Image rows (ceil(w / 8) bytes each, the format's padding bits 0) of w x h
// pixels put with their top-left pixel at absolute (x, y), only where they
// fall inside `box` (which lies on the screen); op is COPY_PUT ... NOT_PUT.
// The byte before `rows` and, for shifted puts, the bytes after each row
// but the last may be read (their bits never reach the screen).
void put_image_rows(const uint8_t* rows, int w, int h, int x, int y, const ClipBox& box, int16_t op);

// One pixel, absolute, if inside the clip rectangle.
inline void plot_clipped(int x, int y, int colour) {
    const DeviceState& d = device_state;
    if (x < d.clip_left || x > d.clip_right || y < d.clip_top || y > d.clip_bottom) return;
    uint8_t* p = device_row(y) + (x >> 3);
    uint8_t m = static_cast<uint8_t>(0x80u >> (x & 7));
    *p = colour ? static_cast<uint8_t>(*p | m) : static_cast<uint8_t>(*p & ~m);
}

}  // namespace somarik
