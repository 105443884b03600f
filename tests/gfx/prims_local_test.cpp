// Local forms: the origin is added and every coordinate is clamped onto the
// clip rectangle, so shapes leaving the clip bend onto its edges; and every
// absolute form takes the viewport's corner off before it draws.
#include <gtest/gtest.h>

#include <algorithm>

#include <somarik/gfx/context.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/screen.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::count_set;
using testing::pixel;
using testing::region_art;
using testing::SystemTest;

// The port used below: origin (100, 50), clip (100, 50) to (199, 99).
constexpr Rect CLIP = {100, 50, 199, 99};

class LocalFormTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        open_screen();
        setfillstyle(EMPTY_FILL, 0);
        bar(0, 0, gfx_max_x, gfx_max_y);
        setfillstyle(SOLID_FILL, gfx_colour);
    }
    static void set_port() { gfx_set_port(CLIP.left, CLIP.top, CLIP.right, CLIP.bottom); }
    static int outside_clip() { return count_set(0, 0, 639, 199) - count_set(CLIP); }
};

TEST_F(LocalFormTest, LinesAreClampedAtEveryEdgeOfTheClip) {
    struct Case {
        const char* edge;
        int16_t x1, y1, x2, y2;
        Rect expected;  // the absolute line that results, inside the clip
    } cases[] = {
        {"left", -50, 10, 40, 10, {100, 60, 140, 60}},
        {"right", 40, 20, 500, 20, {140, 70, 199, 70}},
        {"top", 30, -80, 30, 30, {130, 50, 130, 80}},
        {"bottom", 60, 10, 60, 300, {160, 60, 160, 99}},
        {"across", -1000, 5, 1000, 5, {100, 55, 199, 55}},
    };
    for (const Case& c : cases) {
        set_port();
        setfillstyle(EMPTY_FILL, 0);
        bar(0, 0, gfx_max_x, gfx_max_y);
        setfillstyle(SOLID_FILL, gfx_colour);
        gfx_line(c.x1, c.y1, c.x2, c.y2, 0);
        const Rect& e = c.expected;
        int length = (e.right - e.left) + (e.bottom - e.top) + 1;
        EXPECT_EQ(count_set(e), length) << c.edge;
        EXPECT_EQ(count_set(0, 0, 639, 199), length) << c.edge;
    }
}

TEST_F(LocalFormTest, DiagonalLeavingTheClipIsBentOntoItsEdge) {
    set_port();
    gfx_line(0, 0, 80, 200, 0);  // ends at (180, 250), which is clamped to (180, 99)
    EXPECT_EQ(pixel(100, 50), 1);
    EXPECT_EQ(pixel(180, 99), 1);
    EXPECT_EQ(pixel(120, 99), 0) << "the line is not cut where it crosses the bottom edge";
    EXPECT_EQ(outside_clip(), 0);
}

TEST_F(LocalFormTest, BoxesWhollyOutsideCollapseOntoTheNearestEdge) {
    set_port();
    gfx_frame(150, 10, 200, 20, 1);  // right of the clip: a line on its right edge
    EXPECT_EQ(count_set(199, 60, 199, 70), 11) << region_art(195, 55, 199, 75);
    EXPECT_EQ(count_set(0, 0, 639, 199), 11);
    gfx_frame(150, 150, 300, 300, 1);  // beyond the bottom-right corner: one pixel
    EXPECT_EQ(count_set(0, 0, 639, 199), 12);
    EXPECT_EQ(pixel(199, 99), 1);
    gfx_clear_box(-40, -40, -10, -10, 4);  // beyond the top-left corner
    EXPECT_EQ(pixel(100, 50), 1);
    EXPECT_EQ(count_set(0, 0, 639, 199), 13);
    EXPECT_EQ(outside_clip(), 0);
}

TEST_F(LocalFormTest, BoxesPartlyOutsideAreCutToTheClip) {
    set_port();
    gfx_frame(-20, -20, 49, 29, 1);
    EXPECT_EQ(count_set(100, 50, 149, 50), 50);
    EXPECT_EQ(count_set(100, 50, 100, 79), 30);
    EXPECT_EQ(count_set(0, 0, 639, 199), 2 * 50 + 2 * 28);
    gfx_round_box(60, 20, 400, 400, 4, 0);
    EXPECT_EQ(outside_clip(), 0);
    EXPECT_GT(count_set(199, 70, 199, 99), 0);
    gfx_invert(-5, -5, 200, 200);
    EXPECT_EQ(outside_clip(), 0);
    EXPECT_GT(count_set(CLIP), 100 * 50 / 2);
}

TEST_F(LocalFormTest, BeforeAnyPortEverythingLandsOnThePixelAtTheOrigin) {
    gfx_line(10, 10, 50, 50, 0);
    EXPECT_EQ(pixel(0, 0), 1);
    EXPECT_EQ(count_set(0, 0, 639, 199), 1);
    gfx_frame(5, 5, 20, 20, 1);
    gfx_clear_box(3, 3, 60, 40, 4);
    EXPECT_EQ(count_set(0, 0, 639, 199), 1);
    gfx_invert(0, 0, 100, 100);
    EXPECT_EQ(count_set(0, 0, 639, 199), 0);
}

TEST_F(LocalFormTest, PixelsAreDrawnOnlyInsideTheClip) {
    set_port();
    struct Case {
        int16_t x, y;
        int drawn;
    } cases[] = {
        {0, 0, 1},  {99, 49, 1}, {99, 0, 1},  {0, 49, 1},  // corners, edges included
        {-1, 0, 0}, {0, -1, 0},  {100, 0, 0}, {0, 50, 0}, {100, 50, 0},
    };
    for (const Case& c : cases) {
        setfillstyle(EMPTY_FILL, 0);
        bar(0, 0, gfx_max_x, gfx_max_y);
        gfx_pixel(c.x, c.y, 1);
        EXPECT_EQ(count_set(0, 0, 639, 199), c.drawn) << c.x << "," << c.y;
        if (c.drawn) {
            EXPECT_EQ(pixel(100 + c.x, 50 + c.y), 1) << c.x << "," << c.y;
        }
    }
    gfx_pixel(10, 10, 1);
    gfx_pixel(10, 10, 0);
    EXPECT_EQ(pixel(110, 60), 0) << "colour 0 clears";
}

// While the viewport is narrowed (as during a redraw after a hide) a pixel
// still goes to its absolute place, and only inside the viewport.
TEST_F(LocalFormTest, PixelKeepsItsPlaceWhileTheViewportIsNarrowed) {
    struct Case {
        const char* name;
        Rect port;
        int16_t x, y;  // local
        int drawn;  // at origin + (x, y)
    } cases[] = {
        {"inside the viewport", {0, 0, 639, 199}, 250, 150, 1},
        {"at its corner", {0, 0, 639, 199}, 200, 100, 1},
        {"above it", {0, 0, 639, 199}, 10, 20, 0},
        {"left of it", {0, 0, 639, 199}, 199, 150, 0},
        {"in a window's port", {220, 110, 400, 190}, 30, 5, 1},
        {"in a port, outside the viewport", {150, 60, 400, 190}, 10, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setfillstyle(EMPTY_FILL, 0);
        bar(0, 0, gfx_max_x, gfx_max_y);
        gfx_set_port(c.port.left, c.port.top, c.port.right, c.port.bottom);
        gfx_set_viewport(200, 100, 639, 199);
        gfx_pixel(c.x, c.y, 1);
        gfx_full_viewport();
        EXPECT_EQ(count_set(0, 0, 639, 199), c.drawn);
        EXPECT_EQ(pixel(c.port.left + c.x, c.port.top + c.y), c.drawn);
    }
}

// Each coordinate becomes min(max(c, low edge), high edge), also when the
// clip rectangle is empty (an edge past the other).
TEST_F(LocalFormTest, ClampingFollowsMinOfMaxEvenForAnEmptyClip) {
    const Rect clips[] = {CLIP, {100, 50, 90, 99}, {100, 50, 199, 40}, {100, 50, 90, 40}, {5, 5, 5, 5}};
    for (const Rect& clip : clips) {
        gfx_set_clip(clip.left, clip.top, clip.right, clip.bottom);
        for (int c = -10; c <= 210; ++c) {
            const auto v = static_cast<int16_t>(c);
            EXPECT_EQ(gfx_clamp_x(v), std::min(std::max(v, clip.left), clip.right)) << clip << " x " << c;
            EXPECT_EQ(gfx_clamp_y(v), std::min(std::max(v, clip.top), clip.bottom)) << clip << " y " << c;
        }
    }
}

// A line across an empty clip rectangle collapses onto its right, bottom
// corner: one pixel, not a run between the two edges.
TEST_F(LocalFormTest, LineInAnEmptyClipIsOnePixelAtItsHighEdges) {
    gfx_set_clip(100, 50, 90, 40);
    gfx_line(-50, 10, 500, 10, 0);
    EXPECT_EQ(count_set(0, 0, 639, 199), 1) << region_art(85, 35, 105, 55);
    EXPECT_EQ(pixel(90, 40), 1);
}

TEST_F(LocalFormTest, AbsoluteFormsTakeTheViewportCornerOff) {
    gfx_full_port();
    gfx_set_viewport(200, 100, 639, 199);
    gfx_line_abs(210, 110, 220, 110);
    gfx_frame_abs(230, 110, 240, 120, 1);
    gfx_pattern_box_abs(250, 110, 255, 115, SOLID_FILL);
    gfx_round_box_abs(260, 110, 290, 130, 4, 0);
    gfx_shadow_abs(300, 110, 310, 120);
    gfx_invert_abs(320, 110, 329, 119);
    gfx_full_viewport();
    EXPECT_EQ(count_set(210, 110, 220, 110), 11);
    EXPECT_EQ(count_set(230, 110, 240, 120), 40);
    EXPECT_EQ(count_set(250, 110, 255, 115), 36);
    EXPECT_EQ(count_set(264, 110, 286, 110), 23);
    EXPECT_EQ(count_set(311, 111, 311, 121), 11);
    EXPECT_EQ(count_set(320, 110, 329, 119), 100);
    EXPECT_EQ(count_set(0, 0, 639, 99), 0) << "nothing drawn above the viewport";
    EXPECT_EQ(count_set(0, 100, 199, 199), 0) << "nothing drawn left of the viewport";
}

}  // namespace
}  // namespace somarik
