// Arcs, and single pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "tests/gfx/device_art.h"

namespace somarik {
namespace {

using device_test::art_is;
using device_test::bit_in;
using device_test::clear_screen;
using device_test::count_set;
using device_test::DeviceTest;
using device_test::frame_copy;
using device_test::i16;
using device_test::px;

// Checks the pixels that arc() sets, and how putpixel() and getpixel() treat the viewport. Two
// tests compare whole frames with a floating-point model in namespace reference, over one shared
// table of angle pairs; the others check properties such as symmetry, closed outlines and end
// points. px() takes absolute screen coordinates, while drawing calls take viewport-relative ones.
// clear_screen() resets the viewport and fill but not the drawing colour, line style, write mode
// or aspect ratio, so those carry over within a test.
class DeviceArc : public DeviceTest {};

struct Point {
    int x, y;
};

std::vector<Point> set_pixels(int left, int top, int right, int bottom) {
    std::vector<Point> out;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (px(x, y)) out.push_back({x, y});
    return out;
}

// The arc as it was first drawn, kept as the reference that the integer walk
// must match pixel for pixel: the same walk of the first quadrant, each
// candidate's angle found with atan2 and tested against the sweep with fmod.
namespace reference {

// start and span are whole degrees in 0..359, and neither is read when full is set. The radii are
// 64-bit because off_curve() multiplies their squares: 200 and 400 give 6,400,000,000.
struct Arc {
    int cx, cy;
    int64_t rx, ry;
    double start, span;
    bool full;
};

// Measures how far the angle lies past the start, counterclockwise, and accepts it up to the span.
// With start 270 and span 180, angle 30 gives -240, then 120, and is in; angle 200 gives -70, then
// 290, and is out.
bool in_sweep(const Arc& a, double degrees) {
    constexpr double slack = 1e-7;
    if (a.full) return true;
    double rel = std::fmod(degrees - a.start, 360.0);
    if (rel < 0) rel += 360.0;
    // Rounding can put an angle just below the start, which would wrap to almost 360 and lose the
    // end pixel. With start 90, an angle of 89.99999999 arrives here as 359.99999999 and counts as
    // 0.
    if (rel > 360.0 - slack) rel = 0;
    return rel <= a.span + slack;
}

// Each axis is scaled by the other radius, so the ellipse is measured as if it were a circle. With
// radii 10 and 20, the offset (5, 10) becomes (100, 100) and has angle 45, not about 63.
double angle_of(const Arc& a, int64_t dx, int64_t dy) {
    // With ry 0 an unguarded product would vanish, and both ends of the flat arc would come out at
    // angle 0.
    const double sx = static_cast<double>(std::max<int64_t>(a.ry, 1));
    const double sy = static_cast<double>(std::max<int64_t>(a.rx, 1));
    const double deg = std::atan2(static_cast<double>(dy) * sy, static_cast<double>(dx) * sx) * (180.0 / std::numbers::pi);
    return deg < 0 ? deg + 360.0 : deg;
}

// Zero on the ellipse, and larger the more a point misses its equation. Multiplying out both
// squared radii keeps the comparison in exact integers.
int64_t off_curve(const Arc& a, int64_t x, int64_t y) {
    const int64_t rx2 = a.rx * a.rx, ry2 = a.ry * a.ry;
    return std::abs(ry2 * x * x + rx2 * y * y - rx2 * ry2);
}

// Every pixel the arc sets, absolute, before clipping.
std::vector<Point> pixels(int cx, int cy, int start, int end, int radius, int aspect_x, int aspect_y) {
    if (radius == 0) return {{cx, cy}};
    // Adding half of aspect_y rounds the vertical radius to nearest: radius 8 at 6000/10000 gives
    // 53000 / 10000 = 5. It can be 0, as for 1/10000 with radii up to 200, and the arc is then a
    // flat line.
    Arc a{cx, cy, radius, std::min<int64_t>(32767, (radius * int64_t{aspect_x} + aspect_y / 2) / aspect_y), 0, 0, false};
    const int span = end - start;
    // Must come before the modulo, which would turn 0 to 360 into an empty sweep.
    if (span >= 360) {
        a.full = true;
    } else {
        // A C++ remainder keeps the sign of its dividend, hence the second modulo: -90 becomes
        // 270.
        a.start = static_cast<double>(((start % 360) + 360) % 360);
        // An end below the start goes on through 0: 270 to 90 has span -180, which becomes 180.
        // Equal angles give 0, which keeps just the pixels at the start angle.
        a.span = static_cast<double>(((span % 360) + 360) % 360);
    }
    std::vector<Point> out;
    // Tests the four mirror images of a first-quadrant offset, each by its own angle with y up,
    // and flips y for the screen. Images on an axis coincide, so a point can be listed twice; the
    // callers OR points into a bitmap, where that does no harm.
    auto mirrored = [&](int64_t px, int64_t py) {
        const int64_t sx[4] = {px, -px, -px, px};
        const int64_t sy[4] = {py, py, -py, -py};
        for (int q = 0; q < 4; ++q)
            if (in_sweep(a, angle_of(a, sx[q], sy[q])))
                out.push_back({static_cast<int>(a.cx + sx[q]), static_cast<int>(a.cy - sy[q])});
    };
    int64_t x = 0, y = a.ry;
    for (;;) {
        mirrored(x, y);
        // The walk goes from the top of the ellipse to its right end. Once one coordinate is at
        // its limit the other steps alone, so x never passes rx and y never drops below 0.
        if (x == a.rx && y == 0) return out;
        if (x == a.rx) {
            --y;
        } else if (y == 0) {
            ++x;
        } else {
            // From (0, 10) on a circle of radius 10, the diagonal step misses by 1800, right by
            // 100 and down by 1900, so the walk goes right. Ties prefer the diagonal, then right.
            const int64_t diagonal = off_curve(a, x + 1, y - 1), right = off_curve(a, x + 1, y), down = off_curve(a, x, y - 1);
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

}  // namespace reference

// Number of set pixels 8-connected to (x, y).
int connected_from(int x0, int y0, int left, int top, int right, int bottom) {
    // Flood fill with an explicit stack, kept inside the inclusive box. The start pixel counts
    // too, and the result is 0 if it is not set.
    std::vector<Point> stack = {{x0, y0}};
    const size_t w = static_cast<size_t>(right - left + 1), h = static_cast<size_t>(bottom - top + 1);
    std::vector<std::vector<bool>> seen(h, std::vector<bool>(w));
    int n = 0;
    while (!stack.empty()) {
        Point p = stack.back();
        stack.pop_back();
        // The box test also keeps the indexes into seen in range, so it has to come before them.
        if (p.x < left || p.x > right || p.y < top || p.y > bottom || !px(p.x, p.y)) continue;
        std::vector<bool>::reference cell = seen[static_cast<size_t>(p.y - top)][static_cast<size_t>(p.x - left)];
        if (cell) continue;
        cell = true;
        ++n;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) stack.push_back({p.x + dx, p.y + dy});
    }
    return n;
}

struct AnglePair {
    int16_t start, end;
};

// Quarters, halves and the whole circle; ends on and off the axes and the
// diagonals; empty and one-degree sweeps; ends below the start, negative and
// far past 360.
const AnglePair ANGLE_PAIRS[] = {
    {0, 360}, {0, 90}, {90, 180}, {180, 270}, {270, 360}, {-90, 0}, {0, 180}, {180, 360},
    {45, 135}, {135, 225}, {225, 315}, {315, 405}, {30, 60}, {1, 89}, {91, 179}, {181, 269},
    {271, 359}, {359, 361}, {-30, 30}, {100, 50}, {270, 90}, {0, 359}, {10, 370}, {720, 810},
    {-450, -360}, {0, 0}, {90, 90}, {180, 180}, {270, 270}, {45, 45}, {44, 46}, {17, 343},
    {300, 200}, {89, 91}, {179, 181}, {0, 720},
};

struct Aspect {
    int16_t x, y;
};

// Covers 4 aspects, 201 radii and 36 angle pairs, 28944 arcs. Whole frames are compared, so a
// stray pixel fails as well as a missing one.
TEST_F(DeviceArc, DrawsExactlyTheReferencePixelsForEveryRadiusAndSweep) {
    start(ATT400);  // 640x400: room for every radius up to 200
    const Aspect aspects[] = {{10000, 10000}, {10000, 5000}, {6000, 10000}, {1, 10000}};
    for (const Aspect& aspect : aspects) {
        setaspectratio(aspect.x, aspect.y);
        for (int r = 0; r <= 200; ++r) {
            for (const AnglePair& pair : ANGLE_PAIRS) {
                clear_screen();
                arc(320, 200, pair.start, pair.end, i16(r));
                std::vector<uint8_t> want(80 * 400, 0);
                // The reference is unclipped: radius 200 at 10000/5000 has a vertical radius of
                // 400 and covers rows -200 to 600. Points off the screen are dropped here before
                // the compare.
                for (const Point& p : reference::pixels(320, 200, pair.start, pair.end, r, aspect.x, aspect.y))
                    if (p.x >= 0 && p.x < 640 && p.y >= 0 && p.y < 400)
                        want[static_cast<size_t>(p.y * 80 + p.x / 8)] |= static_cast<uint8_t>(0x80 >> (p.x % 8));
                ASSERT_EQ(frame_copy(), want) << "radius " << r << ", " << pair.start << " to " << pair.end
                                              << ", aspect " << aspect.x << "/" << aspect.y;
            }
        }
    }
}

TEST_F(DeviceArc, ClippedArcsKeepTheReferencePixelsInsideTheViewport) {
    // Goes to the reference alone; the device keeps the ratio it started with, which must give
    // equal radii for the frames to match.
    const Aspect aspect = {10000, 10000};
    for (const AnglePair& pair : ANGLE_PAIRS) {
        // Radius 3 fits inside the viewport, 40 crosses its left and top edges, and 150 the bottom
        // edge as well.
        for (int r : {3, 40, 150}) {
            clear_screen();
            setviewport(100, 50, 300, 150, 1);
            arc(20, 10, pair.start, pair.end, i16(r));  // centre (120, 60): cut on every side
            setviewport(0, 0, 639, 199, 1);
            std::vector<uint8_t> want(80 * 200, 0);
            for (const Point& p : reference::pixels(120, 60, pair.start, pair.end, r, aspect.x, aspect.y))
                if (p.x >= 100 && p.x <= 300 && p.y >= 50 && p.y <= 150)
                    want[static_cast<size_t>(p.y * 80 + p.x / 8)] |= static_cast<uint8_t>(0x80 >> (p.x % 8));
            ASSERT_EQ(frame_copy(), want) << "radius " << r << ", " << pair.start << " to " << pair.end;
        }
    }
}

TEST_F(DeviceArc, RadiusZeroIsTheCentrePixel) {
    setviewport(10, 10, 100, 100, 1);
    arc(5, 6, 0, 360, 0);
    // The centres are (15, 16) and (17, 16) on the screen. This one-degree sweep still sets its
    // pixel, as radius 0 ignores the angles.
    arc(7, 6, 45, 46, 0);
    setviewport(0, 0, 639, 199, 1);
    EXPECT_TRUE(art_is(14, 15, R"(
        .....
        .#.#.
        .....)"));
    EXPECT_EQ(count_set(0, 0, 639, 199), 2);
}

struct QuarterCase {
    int16_t start, end;
    Point ends[2];  // relative to the centre, both on the arc
    Point not_on[2];  // the other two axis points
    int sx, sy;  // the quadrant: signs of dx and dy (screen y down)
};

const QuarterCase QUARTERS[] = {
    {0, 90, {{10, 0}, {0, -10}}, {{-10, 0}, {0, 10}}, 1, -1},
    {90, 180, {{0, -10}, {-10, 0}}, {{10, 0}, {0, 10}}, -1, -1},
    {180, 270, {{-10, 0}, {0, 10}}, {{10, 0}, {0, -10}}, -1, 1},
    {270, 360, {{0, 10}, {10, 0}}, {{-10, 0}, {0, -10}}, 1, 1},
    {-90, 0, {{0, 10}, {10, 0}}, {{-10, 0}, {0, -10}}, 1, 1},
};

TEST_F(DeviceArc, AQuarterArcHasBothEndsAndNoGap) {
    for (const QuarterCase& q : QUARTERS) {
        clear_screen();
        arc(50, 50, q.start, q.end, 10);
        for (const Point& e : q.ends) EXPECT_EQ(px(50 + e.x, 50 + e.y), 1) << q.start << " end " << e.x << "," << e.y;
        for (const Point& e : q.not_on) EXPECT_EQ(px(50 + e.x, 50 + e.y), 0) << q.start << " axis " << e.x << "," << e.y;
        // The box reaches 10 pixels beyond the circle on each side, so nearby strays are collected
        // too.
        const std::vector<Point> all = set_pixels(30, 30, 70, 70);
        for (const Point& p : all) {
            EXPECT_GE((p.x - 50) * q.sx, 0) << q.start;
            EXPECT_GE((p.y - 50) * q.sy, 0) << q.start;
        }
        // If one end reaches as many pixels as were set in the box, the arc has no gap.
        EXPECT_EQ(connected_from(50 + q.ends[0].x, 50 + q.ends[0].y, 30, 30, 70, 70), static_cast<int>(all.size())) << q.start;
    }
}

TEST_F(DeviceArc, AnEndBelowTheStartGoesOnThrough360) {
    arc(50, 50, 270, 90, 10);  // the right half
    EXPECT_EQ(px(60, 50), 1);
    EXPECT_EQ(px(50, 40), 1);
    EXPECT_EQ(px(50, 60), 1);
    // Stops at column 49 because the ends at 90 and 270 degrees lie in column 50.
    EXPECT_EQ(count_set(30, 30, 49, 70), 0);
    clear_screen();
    arc(50, 50, 10, 370, 10);  // 360 degrees on: the whole circle
    std::vector<uint8_t> whole = frame_copy();
    clear_screen();
    arc(50, 50, 0, 360, 10);
    EXPECT_EQ(frame_copy(), whole);
}

TEST_F(DeviceArc, CirclesAreSymmetricRoundAndClosed) {
    for (int r = 1; r <= 30; ++r) {
        clear_screen();
        arc(100, 100, 0, 360, i16(r));
        const std::vector<Point> all = set_pixels(100 - r - 1, 100 - r - 1, 100 + r + 1, 100 + r + 1);
        ASSERT_FALSE(all.empty());
        for (const Point& p : all) {
            const int dx = p.x - 100, dy = p.y - 100;
            ASSERT_EQ(px(100 - dx, 100 + dy), 1) << "mirror x, r " << r;
            ASSERT_EQ(px(100 + dx, 100 - dy), 1) << "mirror y, r " << r;
            ASSERT_EQ(px(100 + dy, 100 + dx), 1) << "diagonal, r " << r;
            ASSERT_LT(std::abs(std::hypot(dx, dy) - r), 0.75) << "r " << r << " at " << dx << "," << dy;
            // The pixel itself is not counted; in a closed ring it has a neighbour on either side,
            // hence at least 2.
            int neighbours = 0;
            for (int ny = -1; ny <= 1; ++ny)
                for (int nx = -1; nx <= 1; ++nx) neighbours += (nx || ny) && px(p.x + nx, p.y + ny);
            ASSERT_GE(neighbours, 2) << "r " << r << ": the ring is broken at " << dx << "," << dy;
        }
        EXPECT_EQ(connected_from(100 + r, 100, 60, 60, 140, 140), static_cast<int>(all.size())) << r;
    }
}

TEST_F(DeviceArc, ArcsIgnoreWriteModeAndLineStyleButUseTheColour) {
    arc(50, 50, 0, 360, 12);
    const std::vector<uint8_t> plain = frame_copy();
    clear_screen();
    setwritemode(XOR_PUT);
    setlinestyle(DOTTED_LINE, 0, THICK_WIDTH);
    arc(50, 50, 0, 360, 12);
    // Under XOR this second arc would erase the first, so an unchanged frame shows that the mode
    // is ignored.
    arc(50, 50, 0, 360, 12);
    EXPECT_EQ(frame_copy(), plain);
    bar(30, 30, 70, 70);
    setcolor(0);
    arc(50, 50, 0, 360, 12);
    for (int y = 30; y <= 70; ++y)
        for (int x = 30; x <= 70; ++x) {
            const int on_arc = bit_in(plain, x, y);
            ASSERT_EQ(px(x, y), on_arc ? 0 : 1) << x << "," << y;
        }
}

TEST_F(DeviceArc, AspectRatioStretchesTheVerticalRadius) {
    // The vertical radius is (10 * 10000 + 2500) / 5000 = 20, so the arc covers rows 80 to 120 and
    // columns 90 to 110.
    setaspectratio(10000, 5000);  // vertical radius twice the horizontal
    arc(100, 100, 0, 360, 10);
    EXPECT_EQ(px(110, 100), 1);
    EXPECT_EQ(px(90, 100), 1);
    EXPECT_EQ(px(100, 80), 1);
    EXPECT_EQ(px(100, 120), 1);
    EXPECT_EQ(count_set(0, 0, 639, 79) + count_set(0, 121, 639, 199), 0);
    EXPECT_EQ(count_set(0, 0, 89, 199) + count_set(111, 0, 639, 199), 0);
    EXPECT_EQ(connected_from(110, 100, 80, 70, 120, 130), count_set(0, 0, 639, 199));
    setaspectratio(0, 5);  // refused: the ratio stays
    clear_screen();
    arc(100, 100, 0, 360, 10);
    EXPECT_EQ(px(100, 80), 1);
}

// The screen corners as the menu bar rounds them: for r = 0..7 a quarter arc
// of radius r in each corner. Every corner must be filled outside a rounding
// of radius 7, without holes.
void round_corners() {
    // The centre moves inwards with the radius, so each arc touches both edges of its corner: at
    // the top left, radius 7 runs from (7, 0) to (0, 7), and radius 0 is the corner pixel.
    const int16_t mx = getmaxx(), my = getmaxy();
    for (int16_t r = 0; r <= 7; ++r) {
        arc(r, r, 90, 180, r);
        arc(i16(mx - r), r, 0, 90, r);
        arc(r, i16(my - r), 180, 270, r);
        arc(i16(mx - r), i16(my - r), 270, 360, r);
    }
}

class DeviceCorners : public DeviceTest, public ::testing::WithParamInterface<int16_t> {};

TEST_P(DeviceCorners, RoundingArcsFillEachCornerWithoutHoles) {
    start(GetParam());
    round_corners();
    const int mx = getmaxx(), my = getmaxy();
    struct Corner {
        const char* name;
        bool left, top;
    };
    const Corner corners[] = {
        {"top left", true, true}, {"top right", false, true}, {"bottom left", true, false}, {"bottom right", false, false}};
    std::vector<int> first_runs;
    for (const Corner& c : corners) {
        // (i, j): i pixels in from the side edge, j rows in from the top or bottom edge.
        auto at = [&](int i, int j) { return px(c.left ? i : mx - i, c.top ? j : my - j); };
        std::vector<int> runs;
        // Each row must be one run of set pixels from the side edge, no longer than the row nearer
        // the top or bottom edge; a pixel set beyond the run means a hole.
        for (int j = 0; j < 8; ++j) {
            int run = 0;
            while (run < 16 && at(run, j)) ++run;
            runs.push_back(run);
            for (int i = run; i < 16; ++i) EXPECT_EQ(at(i, j), 0) << c.name << ": row " << j << " has a hole before pixel " << i;
            if (j > 0) {
                EXPECT_LE(run, runs[j - 1]) << c.name << " row " << j;
            }
        }
        // Row 0 holds the end points of radii 0 to 7, at pixels 0 to 7. Row 7 is reached by radius
        // 7 alone, at pixel 0.
        EXPECT_EQ(runs.front(), 8) << c.name;
        EXPECT_EQ(runs.back(), 1) << c.name;
        for (int j = 8; j < 16; ++j) EXPECT_EQ(at(0, j) + at(1, j), 0) << c.name << " row " << j;
        // Inside the rounding stays clear.
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i)
                {
                // Covers points less than 6 from the centre (7, 7): (3, 3) gives 32 and must be
                // clear, while (2, 2) gives 50 and is not checked here.
                const bool inside = i < 7 && j < 7 && (7 - i) * (7 - i) + (7 - j) * (7 - j) < 36;
                EXPECT_TRUE(!inside || at(i, j) == 0) << c.name << " " << i << "," << j;
            }
        if (first_runs.empty()) {
            first_runs = runs;
        } else {
            EXPECT_EQ(runs, first_runs) << c.name << " differs from the top left corner";
        }
    }
    EXPECT_EQ(px(0, 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, DeviceCorners, ::testing::Values(CGA, ATT400),
                         [](const ::testing::TestParamInfo<int16_t>& i) { return std::string(i.param == CGA ? "cga" : "att"); });

TEST_F(DeviceArc, PixelsAreClippedAndReadRelativeToTheViewport) {
    setviewport(10, 20, 30, 40, 1);
    struct Case {
        int x, y;
        bool drawn;
    };
    // Both viewport bounds are inclusive, so it is 21 pixels each way: 20 is the last coordinate
    // inside and 21 the first outside.
    const Case cases[] = {{0, 0, true},   {20, 20, true},  {-1, 5, false}, {21, 5, false},
                          {5, -1, false}, {5, 21, false},  {20, 0, true},  {0, 20, true}};
    for (const Case& c : cases) {
        clear_screen();
        // Needed on each pass, since clear_screen() puts the viewport back to the whole screen.
        setviewport(10, 20, 30, 40, 1);
        putpixel(i16(c.x), i16(c.y), 1);
        EXPECT_EQ(count_set(0, 0, 639, 199), c.drawn ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(px(10 + c.x, 20 + c.y), c.drawn ? 1 : 0);
    }
    setviewport(0, 0, 639, 199, 1);
    bar(0, 0, 639, 199);
    setviewport(10, 20, 30, 40, 1);
    EXPECT_EQ(getpixel(-10, -20), 1);  // reading is not cut to the viewport
    EXPECT_EQ(getpixel(-11, 0), 0);  // off the screen
    EXPECT_EQ(getpixel(0, 180), 0);
    // This is (639, 199), the last pixel of the screen; x 630 in the next call is already column
    // 640.
    EXPECT_EQ(getpixel(629, 179), 1);
    EXPECT_EQ(getpixel(630, 0), 0);
    putpixel(0, 0, 0);
    EXPECT_EQ(getpixel(0, 0), 0);
    EXPECT_EQ(px(10, 20), 0);
}

}  // namespace
}  // namespace somarik
