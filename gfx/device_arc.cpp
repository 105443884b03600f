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
// All of it is integer work: one walk of the first quadrant, mirrored into
// the other three. Along the walk the angle only falls (from 90 to 0), and
// the sweep's ends are whole degrees, so each quadrant's share of the sweep
// is at most two closed ranges of that angle, found once per arc; a walk
// point is tested against their ends by comparing slopes, never by finding
// its angle.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include <somarik/gfx/device_internal.h>

namespace somarik {

namespace {

constexpr int64_t MAX_RADIUS = 32767;
constexpr int QUADRANT_DEGREES = 90;

// The sweep in whole degrees: from `start` (0..359) on for `span` (0..359)
// degrees, ends included, unless it is the whole circle.
struct Sweep {
    bool full;
    int start;
    int span;
};

Sweep make_sweep(int start, int end) {
    const int span = end - start;
    if (span >= 360) return {true, 0, 0};
    return {false, floor_mod(start, 360), floor_mod(span, 360)};
}

bool sweep_holds(const Sweep& s, int degrees) { return s.full || floor_mod(degrees - s.start, 360) <= s.span; }

// One end of a range of the first quadrant's angle, tested on a point of
// that quadrant scaled to (X, Y) = (x * ry, y * rx), so that its angle is
// atan2(Y, X). The ends at 0, 45 and 90 degrees are exact integer tests;
// no lattice point lies exactly on any other whole degree, so a comparison
// of slopes in floating point decides those.
class AngleEnd {
public:
    AngleEnd() = default;
    AngleEnd(int degrees, bool lower) : lower_(lower) {
        if (lower ? degrees == 0 : degrees == QUADRANT_DEGREES) {
            kind_ = Kind::Always;
        } else if (degrees == 0 || degrees == QUADRANT_DEGREES) {
            kind_ = degrees == 0 ? Kind::OnXAxis : Kind::OnYAxis;
        } else if (degrees == QUADRANT_DEGREES / 2) {
            kind_ = Kind::Diagonal;
        } else {
            kind_ = Kind::Slope;
            const double radians = degrees * (std::numbers::pi / 180.0);
            cos_ = std::cos(radians);
            sin_ = std::sin(radians);
        }
    }

    // Whether the angle is at least (lower end) or at most (upper end) this end's.
    bool holds(int64_t X, int64_t Y) const {
        switch (kind_) {
        case Kind::Always: return true;
        case Kind::OnXAxis: return Y == 0;  // at most 0 degrees
        case Kind::OnYAxis: return X == 0;  // at least 90 degrees
        case Kind::Diagonal: return lower_ ? Y >= X : Y <= X;
        case Kind::Slope: {
            const double along = static_cast<double>(Y) * cos_, across = static_cast<double>(X) * sin_;
            return lower_ ? along >= across : along <= across;
        }
        }
        return false;
    }
    bool always() const { return kind_ == Kind::Always; }

private:
    enum class Kind : uint8_t { Always, OnXAxis, OnYAxis, Diagonal, Slope };
    Kind kind_ = Kind::Always;
    bool lower_ = true;
    double cos_ = 1, sin_ = 0;
};

// The points of one quadrant that lie in the sweep: up to two closed ranges
// of the first quadrant's angle.
struct QuadrantShare {
    int ranges = 0;
    bool whole = false;
    std::array<AngleEnd, 2> lower, upper;

    bool holds(int64_t X, int64_t Y) const {
        for (int i = 0; i < ranges; ++i)
            if (lower[i].holds(X, Y) && upper[i].holds(X, Y)) return true;
        return false;
    }
};

// Quadrant q (0 upper right, 1 upper left, 2 lower left, 3 lower right, as
// the angle runs) shows the first quadrant's point of angle a at the angle
// a, 180 - a, 180 + a and 360 - a.
QuadrantShare quadrant_share(const Sweep& s, int q) {
    QuadrantShare share;
    if (s.full) {
        share.ranges = 1;
        share.whole = true;
        return share;
    }
    const int q_lo = QUADRANT_DEGREES * q, q_hi = q_lo + QUADRANT_DEGREES;
    for (int turn = -1; turn <= 1 && share.ranges < 2; ++turn) {
        const int a = std::max(q_lo, s.start + 360 * turn), b = std::min(q_hi, s.start + s.span + 360 * turn);
        if (a > b) continue;
        // Back to the first quadrant's angle; the mirrored quadrants turn the range round.
        const bool mirrored = q == 1 || q == 3;
        const int offset = q == 0 ? 0 : q == 3 ? 360 : 180;
        const int lo = mirrored ? offset - b : a - offset;
        const int hi = mirrored ? offset - a : b - offset;
        share.lower[static_cast<size_t>(share.ranges)] = AngleEnd(lo, true);
        share.upper[static_cast<size_t>(share.ranges)] = AngleEnd(hi, false);
        share.whole = share.whole || (lo == 0 && hi == QUADRANT_DEGREES);
        ++share.ranges;
    }
    return share;
}

// Signs of a quadrant's x and y offsets from the centre (y up).
constexpr std::array<int, 4> QUADRANT_SX = {1, -1, -1, 1};
constexpr std::array<int, 4> QUADRANT_SY = {1, 1, -1, -1};

class ArcPainter {
public:
    ArcPainter(int cx, int cy, int64_t rx, int64_t ry, const Sweep& sweep, int colour)
        : cx_(cx), cy_(cy), rx_(rx), ry_(ry), sweep_(sweep), colour_mask_(colour ? 0xFF : 0x00) {
        for (int q = 0; q < 4; ++q) {
            const QuadrantShare share = quadrant_share(sweep, q);
            if (share.ranges == 0) continue;
            Quadrant& out = quadrants_[static_cast<size_t>(count_++)];
            out.share = share;
            out.sx = QUADRANT_SX[static_cast<size_t>(q)];
            out.sy = QUADRANT_SY[static_cast<size_t>(q)];
        }
        scale_x_ = std::max<int64_t>(ry, 1);
        scale_y_ = std::max<int64_t>(rx, 1);
    }

    void draw() {
        if (count_ == 0) return;
        const DeviceState& d = device_state;
        const bool inside = cx_ - rx_ >= d.clip_left && cx_ + rx_ <= d.clip_right && cy_ - ry_ >= d.clip_top &&
                            cy_ + ry_ <= d.clip_bottom;
        inside ? walk<false>() : walk<true>();
    }

private:
    struct Quadrant {
        QuadrantShare share;
        int sx = 1, sy = 1;
    };

    template <bool clipped>
    void plot(int64_t x, int64_t y) const {
        const DeviceState& d = device_state;
        if constexpr (clipped) {
            if (x < d.clip_left || x > d.clip_right || y < d.clip_top || y > d.clip_bottom) return;
        }
        uint8_t* p = device_row(static_cast<int>(y)) + (x >> 3);
        const auto m = static_cast<uint8_t>(0x80u >> (x & 7));
        *p = static_cast<uint8_t>((*p & ~m) | (m & colour_mask_));
    }

    // The walk's point (x, y) of the first quadrant, in every quadrant whose
    // share of the sweep holds it.
    template <bool clipped>
    void plot_mirrored(int64_t x, int64_t y) const {
        if (x == 0 && y == 0) {
            // The centre of a flattened ellipse: its angle is 0 in every quadrant.
            if (sweep_holds(sweep_, 0)) plot<clipped>(cx_, cy_);
            return;
        }
        const int64_t X = x * scale_x_, Y = y * scale_y_;
        for (int i = 0; i < count_; ++i) {
            const Quadrant& q = quadrants_[static_cast<size_t>(i)];
            if (q.share.whole || q.share.holds(X, Y)) plot<clipped>(cx_ + q.sx * x, cy_ - q.sy * y);
        }
    }

    // From (0, ry) to (rx, 0): each step goes right, down or diagonally to
    // the neighbour nearest the curve by the ellipse's own measure
    // |ry^2 x^2 + rx^2 y^2 - rx^2 ry^2|, the diagonal first and then right
    // on a tie. The measure is kept up to date by differences, and the
    // choice is made without branching on it.
    template <bool clipped>
    void walk() const {
        const int64_t rx2 = rx_ * rx_, ry2 = ry_ * ry_;
        int64_t x = 0, y = ry_, f = 0;  // f: the measure at (x, y), signed
        while (x < rx_ && y > 0) {
            plot_mirrored<clipped>(x, y);
            const int64_t right = f + ry2 * (2 * x + 1);
            const int64_t down = f - rx2 * (2 * y - 1);
            const int64_t diagonal = right - rx2 * (2 * y - 1);
            const int64_t ad = std::abs(diagonal), ar = std::abs(right), aw = std::abs(down);
            const bool diag = ad <= ar && ad <= aw;
            const bool right_first = ar <= aw;
            const bool step_x = diag || right_first, step_y = diag || !right_first;
            f = step_x ? (step_y ? diagonal : right) : down;
            x += step_x;
            y -= step_y;
        }
        for (; y > 0; --y) plot_mirrored<clipped>(x, y);
        for (; x < rx_; ++x) plot_mirrored<clipped>(x, y);
        plot_mirrored<clipped>(x, y);
    }

    int cx_, cy_;
    int64_t rx_, ry_;
    int64_t scale_x_ = 1, scale_y_ = 1;
    Sweep sweep_;
    uint8_t colour_mask_;
    std::array<Quadrant, 4> quadrants_{};
    int count_ = 0;
};

}  // namespace

void arc(int16_t x, int16_t y, int16_t start_angle, int16_t end_angle, int16_t radius) {
    const DeviceState& d = device_state;
    if (!d.graphics || radius < 0) return;
    const int cx = x + d.viewport.left, cy = y + d.viewport.top;
    if (radius == 0) {
        plot_clipped(cx, cy, d.colour);
        device_touched();
        return;
    }
    const int64_t ry = std::min<int64_t>(MAX_RADIUS, (radius * int64_t{d.aspect_x} + d.aspect_y / 2) / d.aspect_y);
    ArcPainter(cx, cy, radius, ry, make_sweep(start_angle, end_angle), d.colour).draw();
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
