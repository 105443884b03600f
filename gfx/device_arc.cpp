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
// 90 has both its axis points and no gap.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include <somarik/gfx/device_internal.h>

namespace somarik {

namespace {

constexpr int64_t MAX_RADIUS = 32767;
constexpr double ANGLE_SLACK = 1e-7;  // degrees; far below the step between pixels

struct Sweep {
    double start;  // 0 <= start < 360
    double span;  // 0 <= span < 360, unless full
    bool full;
};

Sweep make_sweep(int start, int end) {
    const int span = end - start;
    if (span >= 360) return {0, 0, true};
    return {static_cast<double>(floor_mod(start, 360)), static_cast<double>(floor_mod(span, 360)), false};
}

bool in_sweep(const Sweep& s, double degrees) {
    if (s.full) return true;
    double rel = std::fmod(degrees - s.start, 360.0);
    if (rel < 0) rel += 360.0;
    if (rel > 360.0 - ANGLE_SLACK) rel = 0;  // just below the start is the start
    return rel <= s.span + ANGLE_SLACK;
}

struct ArcPen {
    int cx, cy;  // absolute centre
    int64_t rx, ry;
    Sweep sweep;
    int colour;
};

// Parametric angle of the point (dx, dy up) of the ellipse, in degrees.
double angle_of(const ArcPen& a, int64_t dx, int64_t dy) {
    const double sx = static_cast<double>(std::max<int64_t>(a.ry, 1));
    const double sy = static_cast<double>(std::max<int64_t>(a.rx, 1));
    double deg = std::atan2(static_cast<double>(dy) * sy, static_cast<double>(dx) * sx) * (180.0 / std::numbers::pi);
    return deg < 0 ? deg + 360.0 : deg;
}

// The point (px, py) of the first quadrant and its mirrors in the others.
void plot_mirrored(const ArcPen& a, int64_t px, int64_t py) {
    const int64_t sx[4] = {px, -px, -px, px};
    const int64_t sy[4] = {py, py, -py, -py};
    for (int q = 0; q < 4; ++q) {
        if (!a.sweep.full && !in_sweep(a.sweep, angle_of(a, sx[q], sy[q]))) continue;
        const int64_t x = a.cx + sx[q], y = a.cy - sy[q];
        if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) continue;
        plot_clipped(static_cast<int>(x), static_cast<int>(y), a.colour);
    }
}

// How far (x, y) is off the ellipse, in the ellipse's own algebraic measure.
int64_t off_curve(const ArcPen& a, int64_t x, int64_t y) {
    const int64_t rx2 = a.rx * a.rx, ry2 = a.ry * a.ry;
    return std::abs(ry2 * x * x + rx2 * y * y - rx2 * ry2);
}

// Walks the first quadrant from (0, ry) to (rx, 0): each step moves right,
// down or diagonally to whichever neighbour lies nearest the curve (for a
// circle the choice is symmetric about the diagonal, so its eight octants
// are alike).
void draw_quadrants(const ArcPen& a) {
    int64_t x = 0, y = a.ry;
    for (;;) {
        plot_mirrored(a, x, y);
        if (x == a.rx && y == 0) return;
        if (x == a.rx) {
            --y;
        } else if (y == 0) {
            ++x;
        } else {
            const int64_t diagonal = off_curve(a, x + 1, y - 1);
            const int64_t right = off_curve(a, x + 1, y);
            const int64_t down = off_curve(a, x, y - 1);
            if (diagonal <= right && diagonal <= down) {
                ++x;
                --y;
            } else if (right <= down) {
                ++x;
            } else {
                --y;
            }
        }
    }
}

}  // namespace

void arc(int16_t x, int16_t y, int16_t start_angle, int16_t end_angle, int16_t radius) {
    const DeviceState& d = device_state;
    if (!d.graphics || radius < 0) return;
    ArcPen a{};
    a.cx = x + d.viewport.left;
    a.cy = y + d.viewport.top;
    a.colour = d.colour;
    if (radius == 0) {
        plot_clipped(a.cx, a.cy, a.colour);
        device_touched();
        return;
    }
    a.rx = radius;
    a.ry = std::min<int64_t>(MAX_RADIUS, (radius * int64_t{d.aspect_x} + d.aspect_y / 2) / d.aspect_y);
    a.sweep = make_sweep(start_angle, end_angle);
    draw_quadrants(a);
    device_touched();
}

void putpixel(int16_t x, int16_t y, int16_t colour) {
    const DeviceState& d = device_state;
    if (!d.graphics) return;
    plot_clipped(x + d.viewport.left, y + d.viewport.top, colour != 0);
    device_touched();
}

int16_t getpixel(int16_t x, int16_t y) {
    const DeviceState& d = device_state;
    const int ax = x + d.viewport.left, ay = y + d.viewport.top;
    if (ax < 0 || ay < 0 || ax >= d.width || ay >= d.height) return 0;
    return static_cast<int16_t>((device_row(ay)[ax >> 3] >> (7 - (ax & 7))) & 1);
}

}  // namespace somarik
