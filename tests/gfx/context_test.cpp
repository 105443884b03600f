// Rectangles, ports, the clip ring, the text cursors and the viewport.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <somarik/gfx/context.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/screen.h>
#include <somarik/reset_parts_internal.h>
#include <somarik/text/style.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::SystemTest;

// Taking both sides as Rect lets a check pass a bare braced list such as {10, 20, 30, 40}, which
// cannot stand as an operand of == itself.
bool same(const Rect& a, const Rect& b) { return a == b; }

// Right and bottom are the last pixels inside, not one past them: x 30 is in and x 31 is out. The
// last four cases each step over one edge while the other coordinate stays well inside.
TEST(RectTest, ContainsIncludesBothEdges) {
    Rect r = {10, 20, 30, 40};
    struct Case {
        int16_t x, y;
        int16_t inside;
    } cases[] = {{10, 20, 1}, {30, 40, 1}, {20, 30, 1}, {31, 30, 0}, {9, 30, 0}, {20, 19, 0}, {20, 41, 0}};
    for (const Case& c : cases) EXPECT_EQ(rect_contains(&r, c.x, c.y), c.inside) << c.x << "," << c.y;
}

// Each axis is put in order on its own. In only_x just left and right are reversed (30 and 10), so
// top 20 and bottom 40 must stay as they are.
TEST(RectTest, NormalizeSwapsReversedEdges) {
    Rect r = {30, 40, 10, 20};
    rect_normalize(&r);
    EXPECT_TRUE(same(r, {10, 20, 30, 40})) << r;
    Rect only_x = {30, 20, 10, 40};
    rect_normalize(&only_x);
    EXPECT_TRUE(same(only_x, {10, 20, 30, 40})) << only_x;
}

// The result takes the larger left and top and the smaller right and bottom. For the negative pair
// that gives left -15, top -20, right -10, bottom -12. In the last case the larger top, 7, lies
// below the smaller bottom, 6, so nothing meets.
TEST(RectTest, IntersectMeetsOnTouchingEdges) {
    struct Case {
        Rect a, b;
        int16_t meets;
        Rect out;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, 1, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, 1, {10, 0, 10, 10}},  // a shared column
        {{0, 0, 10, 10}, {11, 0, 20, 10}, 0, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, 1, {2, 2, 3, 3}},
        {{-20, -20, -10, -10}, {-15, -30, 0, -12}, 1, {-15, -20, -10, -12}},
        {{5, 5, 6, 6}, {0, 7, 10, 9}, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Filled with 99 so that a miss has to write the zero rectangle; an untouched result would
        // fail the comparison.
        Rect out = {99, 99, 99, 99};
        EXPECT_EQ(rect_intersect(&c.a, &c.b, &out), c.meets) << c.a << " " << c.b;
        EXPECT_TRUE(same(out, c.out)) << c.a << " " << c.b << " gave " << out;
    }
}

// A rectangle encloses its equal, since shared edges count. The last rectangle fails by its left
// edge alone: -11 lies one pixel outside -10.
TEST(RectTest, EnclosesUsesSignedComparisons) {
    Rect outer = {-10, -10, 10, 10};
    Rect inner = {-5, -5, 5, 5};
    Rect edge = {-10, -10, 10, 10};
    Rect out = {-11, 0, 0, 0};
    EXPECT_EQ(rect_encloses(&outer, &inner), 1);
    EXPECT_EQ(rect_encloses(&outer, &edge), 1);
    EXPECT_EQ(rect_encloses(&outer, &out), 0);
    EXPECT_EQ(rect_encloses(&inner, &outer), 0);
}

// To absolute adds the origin in place and to local subtracts it: top 2 with origin -7 becomes -5,
// and the way back restores 2.
TEST(RectTest, ToAbsAndToLocalFollowTheOrigin) {
    gfx_context_reset_state();
    gfx_set_origin(100, -7);
    Rect r = {1, 2, 3, 4};
    rect_to_abs(&r);
    EXPECT_TRUE(same(r, {101, -5, 103, -3})) << r;
    rect_to_local(&r);
    EXPECT_TRUE(same(r, {1, 2, 3, 4})) << r;
    int16_t x = 5, y = 6;
    gfx_to_abs(&x, &y);
    EXPECT_EQ(x, 105);
    EXPECT_EQ(y, -1);
    gfx_to_local(&x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
}

// The tests start from a fresh clip ring; PopWithoutPushTakesTheZeroEntryBelow depends on index 0
// and on a zero entry in the last slot.
class ContextTest : public SystemTest {};

TEST_F(ContextTest, PortsResetTheLocalCursorOnly) {
    txt_goto_abs(33, 44);
    txt_goto(0, 0);
    gfx_set_origin(0, 0);
    // Values other than zero, so that the reset by the port below can be seen.
    txt_local_x = 7;
    txt_local_y = 8;
    // Set again because txt_goto moves the absolute cursor too, and the checks below expect 33,
    // 44.
    txt_goto_abs(33, 44);
    gfx_set_port(100, 50, 300, 150);
    EXPECT_EQ(txt_x(), 0);
    EXPECT_EQ(txt_y(), 0);
    EXPECT_EQ(txt_abs_x(), 33);
    EXPECT_EQ(txt_abs_y(), 44);
    EXPECT_EQ(gfx_origin_x, 100);
    EXPECT_EQ(gfx_origin_y, 50);
    EXPECT_TRUE(same(gfx_clip, {100, 50, 300, 150})) << gfx_clip;

    // The clip alone leaves the origin where it is; the origin alone the clip.
    gfx_set_clip(1, 2, 3, 4);
    EXPECT_EQ(gfx_origin_x, 100);
    gfx_set_origin(9, 9);
    EXPECT_TRUE(same(gfx_clip, {1, 2, 3, 4})) << gfx_clip;
}

TEST_F(ContextTest, TextCursorMoves) {
    gfx_set_origin(100, 50);
    txt_goto(5, 6);
    EXPECT_EQ(txt_x(), 5);
    EXPECT_EQ(txt_y(), 6);
    EXPECT_EQ(txt_abs_x(), 105);
    EXPECT_EQ(txt_abs_y(), 56);
    txt_goto_abs(1, 2);
    EXPECT_EQ(txt_x(), 5);  // the local cursor is not touched
    txt_set_style(1);
    // The cell lands at 27, 32 on the screen: the origin of 100, 50 is not added.
    txt_goto_cell(3, 2);
    EXPECT_EQ(txt_abs_x(), 27);
    EXPECT_EQ(txt_abs_y(), 32);
}

// The ring brings back the rectangle but not the origin, which is taken from the rectangle's left
// and top. Code that had its origin elsewhere, as 55, 66 here, must set it again after the pop.
TEST_F(ContextTest, PopRestoresClipWithOriginAtItsCorner) {
    gfx_set_port(20, 30, 200, 100);
    gfx_set_origin(55, 66);  // not the clip's corner
    gfx_push_clip();
    gfx_set_port(10, 10, 90, 90);
    gfx_pop_clip();
    EXPECT_TRUE(same(gfx_clip, {20, 30, 200, 100})) << gfx_clip;
    EXPECT_EQ(gfx_origin_x, 20);
    EXPECT_EQ(gfx_origin_y, 30);
    EXPECT_EQ(gfx_clip_top, 0);
}

// Rectangles 0 to 32 go into 32 slots, so number 32 replaces number 0 without any error. The pops
// give 32 down to 1, and the 33rd comes round to the slot of number 32 again, as a pop leaves its
// entry in place. Clips nested deeper than 32 therefore lose the outermost ones.
TEST_F(ContextTest, ClipRingOverwritesTheOldestAfter32) {
    for (int16_t i = 0; i < 33; ++i) {
        gfx_set_clip(i, i, static_cast<int16_t>(i + 100), static_cast<int16_t>(i + 100));
        gfx_push_clip();
    }
    std::vector<int16_t> popped;
    for (int i = 0; i < 33; ++i) {
        gfx_pop_clip();
        popped.push_back(gfx_clip.left);
    }
    EXPECT_EQ(popped.front(), 32);  // the 33rd rectangle
    EXPECT_EQ(popped.back(), 32);  // ... and again: the first one was overwritten
    EXPECT_EQ(popped[1], 31);
    EXPECT_EQ(popped[31], 1);
    EXPECT_EQ(std::count(popped.begin(), popped.end(), 0), 0);
}

// An unmatched pop wraps the index from 0 to the last slot and takes what lies there, leaving a
// clip of the single pixel 0, 0.
TEST_F(ContextTest, PopWithoutPushTakesTheZeroEntryBelow) {
    gfx_set_port(5, 5, 50, 50);
    gfx_pop_clip();
    EXPECT_EQ(gfx_clip_top, GFX_CLIP_RING - 1);
    EXPECT_TRUE(same(gfx_clip, {0, 0, 0, 0})) << gfx_clip;
}

TEST_F(ContextTest, ViewportIsLimitedToTheScreen) {
    open_screen();
    gfx_set_viewport(-5, 10, 700, 300);
    EXPECT_TRUE(same(gfx_viewport, {0, 10, 639, 199})) << gfx_viewport;
    // Asks the device itself, so that the record in gfx_viewport and the device's own viewport are
    // both checked.
    ViewportSettings v;
    getviewsettings(&v);
    EXPECT_EQ(v.left, 0);
    EXPECT_EQ(v.top, 10);
    EXPECT_EQ(v.right, 639);
    EXPECT_EQ(v.bottom, 199);
    EXPECT_EQ(v.clip, 1);
    gfx_full_viewport();
    EXPECT_TRUE(same(gfx_viewport, {0, 0, 639, 199})) << gfx_viewport;
}

// The record is what the device holds: a viewport the device turns down
// (inside out once it is cut to the screen) leaves the one set before.
TEST_F(ContextTest, ViewportRecordFollowsWhatTheDeviceHolds) {
    // In the first case the cut brings the bottom to 199, above the top at 250; in the second the
    // right edge becomes 639, left of 700. The third needs no cut, as its top 120 is already below
    // its bottom 110.
    open_screen();
    struct Case {
        const char* name;
        Rect before;  // set first
        Rect asked;
        Rect held;
    } cases[] = {
        {"wholly below the screen", {0, 0, 639, 199}, {100, 250, 200, 300}, {0, 0, 639, 199}},
        {"wholly right of the screen", {10, 20, 300, 150}, {700, 10, 800, 100}, {10, 20, 300, 150}},
        {"turned inside out", {10, 20, 300, 150}, {100, 120, 200, 110}, {10, 20, 300, 150}},
        {"a fair one", {10, 20, 300, 150}, {50, 60, 70, 80}, {50, 60, 70, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A known viewport goes in first, so that a refused request has a definite rectangle to
        // fall back on.
        gfx_set_viewport(c.before.left, c.before.top, c.before.right, c.before.bottom);
        gfx_set_viewport(c.asked.left, c.asked.top, c.asked.right, c.asked.bottom);
        EXPECT_TRUE(same(gfx_viewport, c.held)) << gfx_viewport;
        ViewportSettings v;
        getviewsettings(&v);
        EXPECT_TRUE(same(gfx_viewport, {v.left, v.top, v.right, v.bottom})) << gfx_viewport;
    }
    gfx_full_viewport();
}

// Drawing below the screen after a refused viewport stays off the screen.
TEST_F(ContextTest, FrameBelowTheScreenStaysOffItAfterARefusedViewport) {
    open_screen();
    // The empty fill clears the screen, so any pixel counted at the end comes from the frame.
    setfillstyle(EMPTY_FILL, 0);
    bar(0, 0, gfx_max_x, gfx_max_y);
    setfillstyle(SOLID_FILL, gfx_colour);
    // This is the viewport that stays in force when the next one is refused; the frame's rows, 260
    // to 280, lie below its last row, 199.
    gfx_full_viewport();
    gfx_set_viewport(100, 250, 200, 300);
    gfx_frame_abs(110, 260, 150, 280, 1);
    gfx_full_viewport();
    EXPECT_EQ(testing::count_set(0, 0, 639, 199), 0);
}

TEST_F(ContextTest, FullPortIsTheWholeScreen) {
    open_screen();
    // Not zero, so that the check below proves that the full port resets the local cursor.
    txt_local_x = 3;
    gfx_full_port();
    EXPECT_TRUE(same(gfx_clip, {0, 0, 639, 199})) << gfx_clip;
    EXPECT_EQ(gfx_origin_x, 0);
    EXPECT_EQ(txt_x(), 0);
}

}  // namespace
}  // namespace somarik
