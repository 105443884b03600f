// Arcs made of whole quadrants (the screen's rounded corners, round boxes,
// whole circles) that lie inside the clip rectangle: every point of each
// quadrant's walk is drawn, so no angle is looked at. A quarter of a circle
// of radius up to 15 is drawn from a bitmap of its rows, made at compile
// time by the walk itself; larger ones follow the walk with the pixel's byte
// and bit stepped along, never found anew.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <somarik/gfx/device_arc_walk.h>
#include <somarik/gfx/device_internal.h>

namespace somarik {

namespace {

constexpr int QUADRANT_DEGREES = 90;

// The quadrants a sweep from `start` to `end` covers whole when that is all
// it covers: from quadrant `first` on (0 upper right, then counter-clockwise),
// `count` of them. Found from the angles as given, so that the common arcs
// need no reduction to 0..359.
bool whole_quadrants(int start, int end, int* first, int* count) {
    const int span = end - start;
    if (start % QUADRANT_DEGREES != 0) return false;
    if (span >= 360) {
        *first = 0;
        *count = 4;
        return true;
    }
    if (span % QUADRANT_DEGREES != 0) return false;
    *first = (start / QUADRANT_DEGREES) & 3;  // two's complement: right for negative angles too
    *count = (span / QUADRANT_DEGREES) & 3;  // a span of -90 is three quadrants on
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
            q.right[r][y] = static_cast<uint16_t>(q.right[r][y] | 0x8000u >> x);
            q.left[r][y] = static_cast<uint16_t>(q.left[r][y] | 0x8000u >> (r - x));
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
// row into the next, unchanged; `fits` says they stay inside the frame.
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

// Whether the 32-bit writes of a small quarter stay inside the frame: its
// lowest row is the last it could pass the end with.
bool small_quarter_fits(int sx, int sy, int cx, int cy, int r) {
    const int x0 = sx > 0 ? cx : cx - r;
    const int lowest = sy > 0 ? cy : cy + r;
    const uint8_t* end = device_state.frame.data() + device_state.frame.size();
    return end - (device_row(lowest) + (x0 >> 3)) >= static_cast<ptrdiff_t>(sizeof(uint32_t));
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

// Signs of each quadrant's x and y offsets from the centre (y up).
constexpr std::array<int, 4> QUADRANT_SX = {1, -1, -1, 1}, QUADRANT_SY = {1, 1, -1, -1};

template <bool set>
void draw_whole_quadrant(int q, int cx, int cy, int64_t rx, int64_t ry) {
    const int sx = QUADRANT_SX[static_cast<size_t>(q)], sy = QUADRANT_SY[static_cast<size_t>(q)];
    if (rx == ry && rx <= SMALL_RADIUS && small_quarter_fits(sx, sy, cx, cy, static_cast<int>(rx))) {
        put_small_quarter<set>(sx, sy, cx, cy, static_cast<int>(rx));
        return;
    }
    switch (q) {
    case 0: walk_whole_quadrant<1, 1, set>(cx, cy, rx, ry); break;
    case 1: walk_whole_quadrant<-1, 1, set>(cx, cy, rx, ry); break;
    case 2: walk_whole_quadrant<-1, -1, set>(cx, cy, rx, ry); break;
    default: walk_whole_quadrant<1, -1, set>(cx, cy, rx, ry); break;
    }
}

}  // namespace

// A flattened ellipse (ry = 0) is left to the general painter: its one point
// on both axes, the centre, is drawn by the sweep's angle 0 alone.
bool draw_whole_quadrants(int cx, int cy, int64_t rx, int64_t ry, int start, int end, int colour) {
    int first = 0, count = 0;
    if (ry < 1 || !whole_quadrants(start, end, &first, &count)) return false;
    const DeviceState& d = device_state;
    if (cx - rx < d.clip_left || cx + rx > d.clip_right || cy - ry < d.clip_top || cy + ry > d.clip_bottom) return false;
    for (int q = first; q < first + count; ++q)
        colour ? draw_whole_quadrant<true>(q & 3, cx, cy, rx, ry) : draw_whole_quadrant<false>(q & 3, cx, cy, rx, ry);
    return true;
}

}  // namespace somarik
