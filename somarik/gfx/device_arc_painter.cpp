// Arcs of any sweep: the walk of the first quadrant (gfx/device_arc_walk_internal.h)
// mirrored into the other three, each mirrored point drawn when its angle
// lies within the sweep. Along the walk the angle only falls (from 90 to 0),
// and the sweep's ends are whole degrees, so each quadrant's share of the
// sweep is at most two closed ranges of that angle, found once per arc; a
// walk point is tested against their ends by comparing slopes, never by
// finding its angle.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include <somarik/gfx/device_arc_walk_internal.h>
#include <somarik/gfx/device_internal.h>

namespace somarik {

namespace {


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
// that quadrant off the axes, scaled to (X, Y) = (x * ry, y * rx) so that
// its angle is atan2(Y, X). The end at 45 degrees is an exact integer test;
// no lattice point lies exactly on any other whole degree between 0 and 90,
// so a comparison of slopes in floating point decides those.
class AngleEnd {
public:
    void set(int degrees, bool lower) {
        lower_ = lower;
        if (lower ? degrees <= 0 : degrees >= QUADRANT_DEGREES) {
            kind_ = Kind::Always;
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
        case Kind::Diagonal: return lower_ ? Y >= X : Y <= X;
        case Kind::Slope: {
            const double along = static_cast<double>(Y) * cos_, across = static_cast<double>(X) * sin_;
            return lower_ ? along >= across : along <= across;
        }
        }
        return false;
    }

private:
    enum class Kind : uint8_t { Always, Diagonal, Slope };
    Kind kind_;
    bool lower_;
    double cos_, sin_;
};

// The points of one quadrant off the axes that lie in the sweep: up to two
// closed ranges of the first quadrant's angle.
struct QuadrantShare {
    int ranges;
    bool whole;
    AngleEnd lower[2], upper[2];

    bool holds(int64_t X, int64_t Y) const {
        for (int i = 0; i < ranges; ++i)
            if (lower[i].holds(X, Y) && upper[i].holds(X, Y)) return true;
        return false;
    }
};

// Quadrant q (0 upper right, 1 upper left, 2 lower left, 3 lower right, as
// the angle runs) shows the first quadrant's point of angle a at the angle
// a, 180 - a, 180 + a and 360 - a.
void find_quadrant_share(const Sweep& s, int q, QuadrantShare& share) {
    share.ranges = 0;
    share.whole = s.full;
    if (s.full) {
        share.ranges = 1;
        return;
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
        if (lo == hi && (lo == 0 || lo == QUADRANT_DEGREES)) continue;  // an axis alone: see ArcPainter
        share.lower[share.ranges].set(lo, true);
        share.upper[share.ranges].set(hi, false);
        share.whole = share.whole || (lo == 0 && hi == QUADRANT_DEGREES);
        ++share.ranges;
    }
}

// One quadrant's pixels on their way to the frame: the pixels a chain puts
// into the same byte one after the other are gathered and the byte written
// once, so that no write has to wait for the one before it to land.
class ByteGather {
public:
    explicit ByteGather(uint8_t colour_mask) : colour_mask_(colour_mask) {}
    ~ByteGather() { flush(); }
    ByteGather(const ByteGather&) = delete;
    ByteGather& operator=(const ByteGather&) = delete;

    [[gnu::always_inline]] void add(uint8_t* p, uint8_t m) {
        if (p != p_) {
            flush();
            p_ = p;
            m_ = 0;
        }
        m_ = static_cast<uint8_t>(m_ | m);
    }

private:
    void flush() {
        if (p_ != nullptr) *p_ = static_cast<uint8_t>((*p_ & ~m_) | (m_ & colour_mask_));
    }

    uint8_t* p_ = nullptr;
    uint8_t m_ = 0;
    uint8_t colour_mask_;
};

// Draws the walk's points. A point off both axes lies in one quadrant of
// each mirror image, and only those quadrants whose share of the sweep holds
// its angle show it. A point on an axis (x = 0 or y = 0) is the same pixel
// in the two quadrants beside that axis, with the same angle there (90 or
// 270, 0 or 180): it is drawn once, when the sweep holds that angle. So a
// share that is only an axis angle adds nothing, and is left out.
class ArcPainter {
public:
    ArcPainter(int cx, int cy, int64_t rx, int64_t ry, const Sweep& sweep, int colour)
        : cx_(cx), cy_(cy), rx_(rx), ry_(ry), colour_mask_(colour ? 0xFF : 0x00) {
        for (int q = 0; q < 4; ++q) {
            Quadrant& out = quadrants_[count_];
            find_quadrant_share(sweep, q, out.share);
            if (out.share.ranges == 0) continue;
            out.sx = QUADRANT_SX[static_cast<size_t>(q)];
            out.sy = QUADRANT_SY[static_cast<size_t>(q)];
            ++count_;
        }
        right_ = sweep_holds(sweep, 0);
        top_ = sweep_holds(sweep, 90);
        left_ = sweep_holds(sweep, 180);
        bottom_ = sweep_holds(sweep, 270);
        scale_x_ = std::max<int64_t>(ry, 1);
        scale_y_ = std::max<int64_t>(rx, 1);
    }

    void draw() const {
        const DeviceState& d = device_state;
        const bool inside = cx_ - rx_ >= d.clip_left && cx_ + rx_ <= d.clip_right && cy_ - ry_ >= d.clip_top &&
                            cy_ + ry_ <= d.clip_bottom;
        inside ? draw_clipped<false>() : draw_clipped<true>();
    }

private:
    struct Quadrant {
        QuadrantShare share;
        int sx, sy;
    };

    template <bool clipped>
    [[gnu::always_inline]] static bool on_screen(int64_t x, int64_t y) {
        const DeviceState& d = device_state;
        return !clipped || (x >= d.clip_left && x <= d.clip_right && y >= d.clip_top && y <= d.clip_bottom);
    }
    [[gnu::always_inline]] static uint8_t* byte_at(int64_t x, int64_t y) {
        return device_row(static_cast<int>(y)) + (x >> 3);
    }
    [[gnu::always_inline]] static uint8_t bit_at(int64_t x) { return static_cast<uint8_t>(0x80u >> (x & 7)); }

    template <bool clipped>
    void plot(int64_t x, int64_t y) const {
        if (!on_screen<clipped>(x, y)) return;
        uint8_t* p = byte_at(x, y);
        const uint8_t m = bit_at(x);
        *p = static_cast<uint8_t>((*p & ~m) | (m & colour_mask_));
    }

    template <bool clipped>
    [[gnu::always_inline]] void gather(ByteGather& g, int64_t x, int64_t y) const {
        if (on_screen<clipped>(x, y)) g.add(byte_at(x, y), bit_at(x));
    }

    template <bool clipped>
    void plot_axis(int64_t x, int64_t y) const {
        if (x == 0 && y == 0) {
            // The centre of a flattened ellipse: its angle is 0 in every quadrant.
            if (right_) plot<clipped>(cx_, cy_);
        } else if (x == 0) {
            if (top_) plot<clipped>(cx_, cy_ - y);
            if (bottom_) plot<clipped>(cx_, cy_ + y);
        } else {
            if (right_) plot<clipped>(cx_ + x, cy_);
            if (left_) plot<clipped>(cx_ - x, cy_);
        }
    }

    template <bool clipped>
    void draw_clipped() const {
        ByteGather b0(colour_mask_), b1(colour_mask_), b2(colour_mask_), b3(colour_mask_);
        ByteGather* bytes[4] = {&b0, &b1, &b2, &b3};
        walk([&](int64_t x, int64_t y) __attribute__((always_inline)) {
            if (x == 0 || y == 0) {
                plot_axis<clipped>(x, y);
                return;
            }
            const int64_t X = x * scale_x_, Y = y * scale_y_;
            for (int i = 0; i < count_; ++i) {
                const Quadrant& q = quadrants_[i];
                if (q.share.whole || q.share.holds(X, Y)) gather<clipped>(*bytes[i], cx_ + q.sx * x, cy_ - q.sy * y);
            }
        });
    }

    template <class Point>
    [[gnu::always_inline]] void walk(Point point) const {
        walk_quadrant(rx_, ry_, point);
    }

    int cx_, cy_;
    int64_t rx_, ry_;
    int64_t scale_x_ = 1, scale_y_ = 1;
    uint8_t colour_mask_;
    bool right_ = false, top_ = false, left_ = false, bottom_ = false;
    Quadrant quadrants_[4];  // the first count_ of them: the quadrants with a share
    int count_ = 0;
};


}  // namespace

void paint_arc(int cx, int cy, int64_t rx, int64_t ry, int start, int end, int colour) {
    ArcPainter(cx, cy, rx, ry, make_sweep(start, end), colour).draw();
}

}  // namespace somarik
