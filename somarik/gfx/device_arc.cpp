// Arcs and single pixels.
//
// An arc runs counter-clockwise from its start angle to its end angle
// (degrees, 0 = 3 o'clock, 90 = straight up; an end below the start goes on
// through 360; an end 360 or more past the start is the whole circle). Its
// vertical radius is the radius scaled by the aspect ratio (x / y), so with
// 10000 / 10000 it is a circle in pixels. Arcs are drawn in the current
// colour as it stands: they ignore the write mode, the line style and the
// thickness. Radius 0 is the centre pixel alone.
//
// The curve is an 8-connected chain of pixels, each quadrant walked from the
// vertical axis to the horizontal one, both ends included, picking at each
// step the neighbour nearest the true curve. A pixel belongs to the arc when
// its angle lies within the sweep, ends included, so a quarter arc from 0 to
// 90 has both its axis points and no gap. The angle of a pixel (dx, dy) is
// the ellipse's own parameter, atan2(dy * rx, dx * ry).
//
// All of it is integer work (gfx/device_arc_walk_internal.h). Arcs made of whole
// quadrants (the screen's rounded corners, round boxes, whole circles) that
// lie inside the clip rectangle are drawn here: every point of each
// quadrant's walk is drawn, so no angle is looked at. A quarter of a circle
// of radius up to 15 is drawn from a bitmap of its rows, made at compile
// time by the walk itself; larger ones follow the walk with the pixel's byte
// and bit stepped along, never found anew. Any other arc is left to the
// painter, gfx/device_arc_painter.cpp.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <somarik/gfx/device_arc_walk_internal.h>
#include <somarik/gfx/device_internal.h>

namespace somarik {

namespace {

constexpr int64_t MAX_RADIUS = 32767;

// The quadrants a sweep from `start` to `end` covers whole when that is all
// it covers: from quadrant `first` on (0 upper right, then counter-clockwise),
// `count` of them. Found from the angles as given, so that the common arcs
// need no reduction to 0..359.
bool whole_quadrants(int start, int end, int* first, int* count) {
    const int span = end - start;
    const int quadrant = start / QUADRANT_DEGREES, quadrants = span / QUADRANT_DEGREES;
    if (quadrant * QUADRANT_DEGREES != start) return false;
    if (span >= 360) {
        *first = 0;
        *count = 4;
        return true;
    }
    if (quadrants * QUADRANT_DEGREES != span) return false;
    *first = quadrant & 3;  // two's complement: right for negative angles too
    *count = quadrants & 3;  // a span of -90 is three quadrants on
    return *count != 0;
}

// ---- small circles: a bitmap per radius

constexpr int SMALL_RADIUS = 15;  // a quarter fits a 16-pixel row
using QuarterRows = std::array<uint16_t, SMALL_RADIUS + 1>;

// For each radius r, row y (0 on the horizontal axis, r at the top) of the
// walk's points: facing right, bit 15 - x for the point (x, y); facing left,
// the same row turned round so that bit 15 is x = r, the cell's left edge.
struct SmallQuarters {
    std::array<QuarterRows, SMALL_RADIUS + 1> right{}, left{};
};

constexpr SmallQuarters make_small_quarters() {
    SmallQuarters q;
    for (int r = 1; r <= SMALL_RADIUS; ++r) {
        walk_quadrant(r, r, [&](int64_t x, int64_t y) {
            const auto row = static_cast<size_t>(y);
            q.right[r][row] = static_cast<uint16_t>(q.right[r][row] | 0x8000u >> x);
            q.left[r][row] = static_cast<uint16_t>(q.left[r][row] | 0x8000u >> (r - x));
        });
    }
    return q;
}

constexpr SmallQuarters SMALL_QUARTERS = make_small_quarters();

// Row y of a small quarter, 16 pixels from absolute x0, as four frame bytes
// from x0's byte in the frame's memory order.
inline uint32_t quarter_word(uint16_t row, int x0) {
    const uint32_t msb_first = (uint32_t{row} << 16) >> (x0 & 7);
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap32(msb_first);
    return msb_first;
}

// One quarter of the circle of radius r <= 15, signs sx (right) and sy (up):
// a 32-bit read and write per row. The four bytes may run past the cell's
// row into the next, unchanged (small_circle_fits keeps them in the frame).
template <bool set>
void put_small_quarter(int sx, int sy, int cx, int cy, int r) {
    const QuarterRows& rows = sx > 0 ? SMALL_QUARTERS.right[r] : SMALL_QUARTERS.left[r];
    const int x0 = sx > 0 ? cx : cx - r;
    uint8_t* p = device_row(cy) + (x0 >> 3);
    const ptrdiff_t up = -sy * DEVICE_STRIDE;
    for (int y = 0; y <= r; ++y, p += up) {
        const uint32_t m = quarter_word(rows[y], x0);
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        v = set ? v | m : v & ~m;
        std::memcpy(p, &v, sizeof v);
    }
}

// Whether the 32-bit writes of a small circle's quarters stay inside the
// frame: the last one it could pass the end with is on its lowest row.
bool small_circle_fits(int cx, int cy, int r) {
    const uint8_t* end = device_frame_buffer.data() + device_frame_buffer.size();
    return end - (device_row(cy + r) + (cx >> 3)) >= static_cast<ptrdiff_t>(sizeof(uint32_t));
}

// ---- any quadrant: the walk, with the pixel's byte and bit stepped along

template <int sx, int sy, bool set>
[[gnu::noinline]] void walk_whole_quadrant(int cx, int cy, int64_t rx, int64_t ry) {
    uint8_t* p = device_row(static_cast<int>(cy - sy * ry)) + (cx >> 3);
    auto m = static_cast<uint8_t>(0x80u >> (cx & 7));
    int64_t last_x = 0, last_y = ry;
    walk_quadrant(rx, ry, [&](int64_t x, int64_t y) __attribute__((always_inline)) {
        if (x != last_x) {
            if constexpr (sx > 0) {
                m = std::rotr(m, 1);
                p += m >> 7;
            } else {
                m = std::rotl(m, 1);
                p -= m & 1;
            }
        }
        if (y != last_y) p += sy * DEVICE_STRIDE;  // a step towards the horizontal axis
        last_x = x;
        last_y = y;
        *p = set ? static_cast<uint8_t>(*p | m) : static_cast<uint8_t>(*p & ~m);
    });
}

template <bool set>
void put_small_quarters(int first, int count, int cx, int cy, int r) {
    for (int q = first; q < first + count; ++q)
        put_small_quarter<set>(QUADRANT_SX[static_cast<size_t>(q & 3)], QUADRANT_SY[static_cast<size_t>(q & 3)], cx, cy, r);
}

template <bool set>
void walk_whole_quadrants(int first, int count, int cx, int cy, int64_t rx, int64_t ry) {
    for (int q = first; q < first + count; ++q) {
        switch (q & 3) {
        case 0: walk_whole_quadrant<1, 1, set>(cx, cy, rx, ry); break;
        case 1: walk_whole_quadrant<-1, 1, set>(cx, cy, rx, ry); break;
        case 2: walk_whole_quadrant<-1, -1, set>(cx, cy, rx, ry); break;
        default: walk_whole_quadrant<1, -1, set>(cx, cy, rx, ry); break;
        }
    }
}

// The arc, when it is made of whole quadrants and lies inside the clip
// rectangle: drawn, true. Otherwise nothing is drawn: false. (A flattened
// ellipse, ry = 0, is left to the painter: its one point on both axes, the
// centre, is drawn by the sweep's angle 0 alone.)
bool draw_whole_quadrants(int cx, int cy, int64_t rx, int64_t ry, int start, int end, int colour) {
    int first = 0, count = 0;
    if (ry < 1 || !whole_quadrants(start, end, &first, &count)) return false;
    const DeviceState& d = device_state;
    if (cx - rx < d.clip_left || cx + rx > d.clip_right || cy - ry < d.clip_top || cy + ry > d.clip_bottom) return false;
    if (rx == ry && rx <= SMALL_RADIUS && small_circle_fits(cx, cy, static_cast<int>(rx))) {
        const int r = static_cast<int>(rx);
        colour ? put_small_quarters<true>(first, count, cx, cy, r) : put_small_quarters<false>(first, count, cx, cy, r);
    } else {
        colour ? walk_whole_quadrants<true>(first, count, cx, cy, rx, ry)
               : walk_whole_quadrants<false>(first, count, cx, cy, rx, ry);
    }
    return true;
}

}  // namespace

void device::arc(int16_t x, int16_t y, int16_t start_angle, int16_t end_angle, int16_t radius) {
    const DeviceState& d = device_state;
    if (!d.graphics || radius < 0) return;
    const int cx = x + d.viewport.left, cy = y + d.viewport.top;
    if (radius == 0) {
        plot_clipped(cx, cy, d.colour);
        device_touched();
        return;
    }
    const int64_t ry = d.aspect_x == d.aspect_y
                           ? radius
                           : std::min<int64_t>(MAX_RADIUS, (radius * int64_t{d.aspect_x} + d.aspect_y / 2) / d.aspect_y);
    if (!draw_whole_quadrants(cx, cy, radius, ry, start_angle, end_angle, d.colour))
        paint_arc(cx, cy, radius, ry, start_angle, end_angle, d.colour);
    device_touched();
}

void device::putpixel(int16_t x, int16_t y, int16_t colour) {
    const DeviceState& d = device_state;
    if (!d.graphics) return;
    plot_clipped(x + d.viewport.left, y + d.viewport.top, colour != 0);
    device_touched();
}

int16_t device::getpixel(int16_t x, int16_t y) {
    const DeviceState& d = device_state;
    const int ax = x + d.viewport.left, ay = y + d.viewport.top;
    if (ax < 0 || ay < 0 || ax >= d.width || ay >= d.height) return 0;
    return static_cast<int16_t>((device_row(ay)[ax >> 3] >> (7 - (ax & 7))) & 1);
}

}  // namespace somarik
