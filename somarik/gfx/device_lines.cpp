// Lines and rectangle outlines: line styles, thickness and write modes.
//
// Line patterns are 16 bits, bit 15 for the first pixel along the line; a
// 0-bit leaves its pixel alone. The built-in styles:
//   SOLID_LINE  0xFFFF  ################
//   DOTTED_LINE 0xCCCC  ##..##..##..##..
//   CENTER_LINE 0xFF18  ########...##...   (long dash, short dash)
//   DASHED_LINE 0xF8F8  #####...#####...
// Thick lines (3) add the pixels above and below each pixel of a line that
// is closer to horizontal (including 45 degrees), left and right of one
// closer to vertical, with the pattern bit of the centre pixel.
//
// Every pixel of a line or of a rectangle outline is written once, so that
// drawing it twice with XOR_PUT leaves the screen as it was.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <somarik/gfx/device_internal.h>

namespace somarik {

namespace {

constexpr std::array<uint16_t, 4> STYLE_PATTERNS = {0xFFFF, 0xCCCC, 0xFF18, 0xF8F8};

int64_t ceil_div(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

// A line walked along its major axis from the end with the smaller major
// coordinate (so that a line and its reverse get the same pixels). Step i
// (0..n) is at major0 + i, minor0 + minor_dir * q(i), with
// q(i) = floor((2 i num + n) / (2 n)): Bresenham's rounding in closed form,
// which lets clipping jump straight to the first visible step.
struct Walk {
    int major0, minor0;
    int n;  // major length (> 0)
    int num;  // minor length (0..n)
    int minor_dir;
};

// The steps [first, last] of the walk for which major and minor coordinate
// both lie in the given ranges; false when there are none.
bool visible_steps(const Walk& w, int major_lo, int major_hi, int minor_lo, int minor_hi, int* first, int* last) {
    int64_t lo = std::max<int64_t>(0, major_lo - w.major0);
    int64_t hi = std::min<int64_t>(w.n, major_hi - w.major0);
    // The minor coordinate is minor0 + dir * q; turn its range into one of q.
    int64_t qmin = w.minor_dir > 0 ? minor_lo - w.minor0 : w.minor0 - minor_hi;
    int64_t qmax = w.minor_dir > 0 ? minor_hi - w.minor0 : w.minor0 - minor_lo;
    if (qmax < 0) return false;
    const int64_t n = w.n, num = w.num;
    if (num == 0) {
        if (qmin > 0) return false;
    } else {
        if (qmin > 0) lo = std::max(lo, ceil_div(2 * n * qmin - n, 2 * num));  // first i with q(i) >= qmin
        // The last i with q(i) <= qmax; q(n) = num, so with qmax >= num every step qualifies.
        if (qmax < num) hi = std::min(hi, ceil_div(2 * n * (qmax + 1) - n, 2 * num) - 1);
    }
    if (lo > hi) return false;
    *first = static_cast<int>(lo);
    *last = static_cast<int>(hi);
    return true;
}

// Where the walk starts: the first visible step of the line.
struct Cursor {
    int x, y;  // the pixel
    int count;  // pixels to visit
    int error;  // Bresenham remainder, 0 .. two_n - 1
    int two_num, two_n;
    int minor_dir;  // +1 or -1
    uint16_t pattern;  // absolute along the major axis: bit 15 - (c % 16) for coordinate c
};

// A mask of 64 pixels, the most significant bit leftmost, in the byte order
// of the frame in memory.
inline uint64_t to_memory_order(uint64_t msb_first) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(msb_first);
    return msb_first;
}

// The op on the pixels of a 64-pixel mask from byte p on (the mask's
// pixels never lie past the frame; its 8 bytes may, at the very end).
template <PixelOp op>
inline void apply_word(uint8_t* p, uint64_t msb_first_mask, const uint8_t* frame_end) {
    if (frame_end - p < static_cast<std::ptrdiff_t>(sizeof(uint64_t))) {
        for (int i = 0; i < frame_end - p; ++i) apply_mask<op>(p + i, static_cast<uint8_t>(msb_first_mask >> (56 - 8 * i)));
        return;
    }
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    const uint64_t m = to_memory_order(msb_first_mask);
    if constexpr (op == PixelOp::Set) v |= m;
    if constexpr (op == PixelOp::Clear) v &= ~m;
    if constexpr (op == PixelOp::Flip) v ^= m;
    std::memcpy(p, &v, sizeof v);
}

// Where an x-major line's next pixel is: the byte, the pixel's bit in it
// counted from the left, and the pattern as a 64-bit word whose most
// significant byte is the pattern byte of the even screen bytes.
struct RunPen {
    uint8_t* p;
    int bit;
    uint64_t pattern_word;
    const uint8_t* frame;
    const uint8_t* frame_end;
};

// k pixels from the pen rightwards, at most 64 - bit of them per masked
// word (one word for all but the longest runs); the pen moves past them.
template <PixelOp op, bool patterned>
inline void put_run(RunPen& pen, int k) {
    for (;;) {
        const int n = std::min(k, 64 - pen.bit);
        uint64_t m = (~0ull >> pen.bit) & (~0ull << (64 - pen.bit - n));
        if constexpr (patterned) {
            const bool odd_byte = ((pen.p - pen.frame) & 1) != 0;  // rows have an even number of bytes
            m &= odd_byte ? std::rotl(pen.pattern_word, 8) : pen.pattern_word;
        }
        apply_word<op>(pen.p, m, pen.frame_end);
        pen.bit += n;
        pen.p += pen.bit >> 3;
        pen.bit &= 7;
        k -= n;
        if (k == 0) return;
    }
}

// An x-major line is a series of horizontal runs, one for each row it
// crosses, walked rightwards. The first run ends where the remainder first
// wraps; after it the remainder stays below two_num, and each run is `base`
// or `base + 1` pixels long as the remainder lies at or above `extra` or
// below it. These are exactly the pixels of the step-by-step walk, with one
// decision per run instead of one per pixel. The pattern runs along x, so it
// is laid onto each run as onto a span.
template <PixelOp op, bool patterned>
void walk_x_runs(Cursor c) {
    RunPen pen{device_row(c.y) + (c.x >> 3), c.x & 7, c.pattern * 0x0001000100010001ull, device_frame_buffer.data(),
               device_frame_buffer.data() + device_frame_buffer.size()};
    const int row_step = c.minor_dir * DEVICE_STRIDE;
    const int base = c.two_n / c.two_num;
    const int extra = c.two_n - base * c.two_num;
    // The first run: the steps until error + k * two_num reaches two_n.
    int k = (c.two_n - c.error + c.two_num - 1) / c.two_num;
    int error = c.error + k * c.two_num - c.two_n;
    for (int left = c.count;;) {
        if (k >= left) {
            put_run<op, patterned>(pen, left);
            return;
        }
        put_run<op, patterned>(pen, k);
        left -= k;
        pen.p += row_step;
        k = base + (error < extra ? 1 : 0);
        error += k * c.two_num - c.two_n;
    }
}

// A y-major line has one pixel a row. The walk takes its sideways steps
// without branching on them (the remainder decides them at random, which a
// branch predictor cannot follow), and the pattern bit of each row turns
// its pixel's mask on or off.
template <PixelOp op, bool patterned, bool rightwards>
void walk_y_major(Cursor c) {
    uint8_t* p = device_row(c.y) + (c.x >> 3);
    uint8_t mask = static_cast<uint8_t>(0x80u >> (c.x & 7));
    uint16_t bits = std::rotl(c.pattern, c.y & 15);  // bit 15 = the current row
    for (;;) {
        const uint8_t drawn = patterned ? static_cast<uint8_t>(-(bits >> 15)) : uint8_t{0xFF};
        apply_mask<op>(p, static_cast<uint8_t>(mask & drawn));
        if (--c.count == 0) return;
        if constexpr (patterned) bits = std::rotl(bits, 1);
        p += DEVICE_STRIDE;
        c.error += c.two_num;
        const int side = c.error >= c.two_n ? 1 : 0;
        c.error -= c.two_n & -side;
        if constexpr (rightwards) {
            mask = std::rotr(mask, side);
            p += (mask >> 7) & side;
        } else {
            mask = std::rotl(mask, side);
            p -= mask & side;
        }
    }
}

template <PixelOp op>
void walk(bool x_major, const Cursor& c) {
    const bool patterned = c.pattern != 0xFFFF;
    if (x_major) {
        patterned ? walk_x_runs<op, true>(c) : walk_x_runs<op, false>(c);
    } else if (c.minor_dir > 0) {
        patterned ? walk_y_major<op, true, true>(c) : walk_y_major<op, false, true>(c);
    } else {
        patterned ? walk_y_major<op, true, false>(c) : walk_y_major<op, false, false>(c);
    }
}

void walk_line(PixelOp op, bool x_major, const Cursor& c) {
    switch (op) {
        case PixelOp::Set: walk<PixelOp::Set>(x_major, c); break;
        case PixelOp::Clear: walk<PixelOp::Clear>(x_major, c); break;
        case PixelOp::Flip: walk<PixelOp::Flip>(x_major, c); break;
        case PixelOp::Keep: break;
    }
}

int direction(int from, int to) { return to >= from ? 1 : -1; }

// A sloped line (neither horizontal nor vertical), absolute coordinates.
void sloped_line(PixelOp op, int x1, int y1, int x2, int y2, uint16_t pattern) {
    const DeviceState& d = device_state;
    const bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
    // Pattern bits are laid along the major axis from the caller's first point.
    const uint16_t along = x_major ? absolute_pattern(pattern, x1, direction(x1, x2))
                                   : absolute_pattern(pattern, y1, direction(y1, y2));
    int a_major = x_major ? x1 : y1, a_minor = x_major ? y1 : x1;
    int b_major = x_major ? x2 : y2, b_minor = x_major ? y2 : x2;
    if (b_major < a_major) {
        std::swap(a_major, b_major);
        std::swap(a_minor, b_minor);
    }
    const Walk w{a_major, a_minor, b_major - a_major, std::abs(b_minor - a_minor), direction(a_minor, b_minor)};
    int first = 0, last = 0;
    const bool visible = x_major
        ? visible_steps(w, d.clip_left, d.clip_right, d.clip_top, d.clip_bottom, &first, &last)
        : visible_steps(w, d.clip_top, d.clip_bottom, d.clip_left, d.clip_right, &first, &last);
    if (!visible) return;

    // Step `first` of the walk; a line drawn from its start needs no division.
    const int64_t t = 2 * static_cast<int64_t>(first) * w.num + w.n;
    const int q = first == 0 ? 0 : static_cast<int>(t / (2 * w.n));
    const int major = w.major0 + first;
    const int minor = w.minor0 + w.minor_dir * q;
    const int x = x_major ? major : minor, y = x_major ? minor : major;
    Cursor c{};
    c.x = x;
    c.y = y;
    c.count = last - first + 1;
    c.error = first == 0 ? w.n : static_cast<int>(t % (2 * w.n));
    c.two_num = 2 * w.num;
    c.two_n = 2 * w.n;
    c.minor_dir = w.minor_dir;
    c.pattern = along;
    walk_line(op, x_major, c);
}

void thin_line(PixelOp op, int x1, int y1, int x2, int y2, uint16_t pattern) {
    if (y1 == y2) {
        clipped_hline(op, y1, std::min(x1, x2), std::max(x1, x2), absolute_pattern(pattern, x1, direction(x1, x2)));
    } else if (x1 == x2) {
        clipped_vline(op, x1, std::min(y1, y2), std::max(y1, y2), absolute_pattern(pattern, y1, direction(y1, y2)));
    } else {
        sloped_line(op, x1, y1, x2, y2, pattern);
    }
}

// A line of the current thickness, absolute coordinates.
void styled_line(PixelOp op, int x1, int y1, int x2, int y2) {
    const DeviceState& d = device_state;
    thin_line(op, x1, y1, x2, y2, d.line_pattern);
    if (d.thickness != THICK_WIDTH) return;
    // The side lines are the same line moved by one pixel across its major
    // axis, so the three never share a pixel.
    const bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const int dx = x_major ? 0 : 1, dy = x_major ? 1 : 0;
    thin_line(op, x1 - dx, y1 - dy, x2 - dx, y2 - dy, d.line_pattern);
    thin_line(op, x1 + dx, y1 + dy, x2 + dx, y2 + dy, d.line_pattern);
}

// Whether the outline is thin, has rows between its top and bottom and
// columns apart, and lies inside the clip rectangle.
bool thin_outline_fits(int l, int t, int r, int b, int h) {
    const DeviceState& d = device_state;
    return h == 0 && l < r && t + 1 < b && l >= d.clip_left && r <= d.clip_right && t >= d.clip_top && b <= d.clip_bottom;
}

// A rectangle outline of half-width h (0 thin, 1 thick) around the absolute,
// normalized rectangle: the band between (l-h, t-h, r+h, b+h) and
// (l+h+1, t+h+1, r-h-1, b-h-1), each pixel once. The top and bottom bands
// are drawn as rows running rightwards, then the left and right bands as
// columns running downwards without the rows already drawn. Each side starts
// the pattern afresh at its outer corner (rows at x = l-h, columns at
// y = t-h, so a column's pattern lines up as if it ran from the corner).
[[gnu::noinline]] void outline(PixelOp op, int l, int t, int r, int b, int h, uint16_t pattern) {
    const int ol = l - h, ot = t - h, orr = r + h, ob = b + h;
    const uint16_t rows_pattern = absolute_pattern(pattern, ol, 1);
    const uint16_t columns_pattern = absolute_pattern(pattern, ot, 1);
    if (thin_outline_fits(l, t, r, b, h)) return thin_outline_inside(op, l, t, r, b, rows_pattern, columns_pattern);
    const int top_end = t + h;
    const int bottom_begin = std::max(b - h, top_end + 1);
    // The top and bottom bands' rows in pairs, as are the columns below.
    const int top_rows = std::min(top_end, ob) - ot + 1, bottom_rows = ob - bottom_begin + 1;
    for (int i = 0; i < std::max(top_rows, bottom_rows); ++i) {
        const bool top = i < top_rows, bottom = i < bottom_rows;
        if (top && bottom) {
            clipped_hline_pair(op, ot + i, bottom_begin + i, ol, orr, rows_pattern);
        } else {
            clipped_hline(op, top ? ot + i : bottom_begin + i, ol, orr, rows_pattern);
        }
    }
    const int inner_top = top_end + 1, inner_bottom = bottom_begin - 1;
    if (inner_top > inner_bottom) return;
    const int left_end = l + h;
    const int right_begin = std::max(r - h, left_end + 1);
    // The left and right bands' columns in pairs: one pass over the rows for both.
    const int left_columns = std::min(left_end, orr) - ol + 1, right_columns = orr - right_begin + 1;
    for (int i = 0; i < std::max(left_columns, right_columns); ++i) {
        const bool left = i < left_columns, right = i < right_columns;
        if (left && right) {
            clipped_vline_pair(op, ol + i, right_begin + i, inner_top, inner_bottom, columns_pattern);
        } else {
            clipped_vline(op, left ? ol + i : right_begin + i, inner_top, inner_bottom, columns_pattern);
        }
    }
}

}  // namespace

void device::setlinestyle(int16_t style, uint16_t pattern, int16_t thickness) {
    DeviceState& d = device_state;
    if (style < SOLID_LINE || style > USERBIT_LINE || (thickness != NORM_WIDTH && thickness != THICK_WIDTH)) {
        d.result = grError;
        return;
    }
    d.line_style = style;
    d.line_pattern = style == USERBIT_LINE ? pattern : STYLE_PATTERNS[static_cast<size_t>(style)];
    d.thickness = thickness;
}

void device::getlinesettings(LineSettings* out) {
    if (out == nullptr) return;
    const DeviceState& d = device_state;
    *out = {d.line_style, d.line_pattern, d.thickness};
}

void device::setwritemode(int16_t mode) {
    if (mode == COPY_PUT || mode == XOR_PUT) device_state.write_mode = mode;
}

int16_t device::getwritemode() { return device_state.write_mode; }

void device::line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const DeviceState& d = device_state;
    if (!d.graphics) return;
    const int ox = d.viewport.left, oy = d.viewport.top;
    styled_line(device_line_op(), x1 + ox, y1 + oy, x2 + ox, y2 + oy);
    device_touched();
}

void device::rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    const DeviceState& d = device_state;
    if (!d.graphics) return;
    const int ox = d.viewport.left, oy = d.viewport.top;
    const int l = std::min(left, right) + ox, r = std::max(left, right) + ox;
    const int t = std::min(top, bottom) + oy, b = std::max(top, bottom) + oy;
    const int h = d.thickness == THICK_WIDTH ? 1 : 0;
    device_touched();
    // The usual outline, solid, thin and inside the clip rectangle, straight to its own path.
    if (d.line_pattern == 0xFFFF && thin_outline_fits(l, t, r, b, h))
        return thin_outline_inside(device_line_op(), l, t, r, b, 0xFFFF, 0xFFFF);
    outline(device_line_op(), l, t, r, b, h, d.line_pattern);
}

}  // namespace somarik
