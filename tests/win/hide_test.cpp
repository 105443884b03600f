// Hiding and closing: the desktop pattern over the old place, the windows
// below redrawing themselves bottom first (all of them, or only those the new
// top window does not cover, clipped to the uncovered area), the stacking
// order afterwards, and the activity handed on by a close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <somarik/gfx/device_calls_internal.h>
#include <somarik/reset_parts_internal.h>

#include "tests/win/win_fixture.h"

namespace somarik::wintest {
namespace {

constexpr int A = 0, B = 1, C = 2;

class WinHideTest : public WinTest {
protected:
    // Opens A, B and C through their procedures, bottom to top, each left
    // at once, and forgets those calls.
    void open_three(Rect a, Rect b, Rect c) {
        plan(A, "A", a);
        plan(B, "B", b);
        plan(C, "C", c);
        for (int id : {A, B, C}) open_and_leave(id);
        ASSERT_EQ(stack_ids(), (std::vector<int>{A, B, C}));
        calls.clear();
        log.clear();
    }
    static Window* w(int id) { return windows[static_cast<size_t>(id)]; }
};

struct HideCase {
    const char* name;
    Rect a, b, c;
    int hidden;
    uint8_t selective;
    std::vector<int> called;
    std::vector<int> order;  // stacking order afterwards, from the bottom
};

const Rect SCREEN = {0, 0, 639, 199};

TEST_F(WinHideTest, RedrawOrderAndStackingTable) {
    const HideCase cases[] = {
        // B overlaps A and C: both redraw, bottom first; B ends at the bottom.
        {"overlapping", {40, 60, 240, 160}, {150, 80, 350, 180}, {300, 40, 500, 140}, B, 1, {A, C}, {B, A, C}},
        // A's uncovered part lies inside C's frame: A is only raised.
        {"covered by the new top", {160, 70, 260, 120}, {150, 60, 350, 180}, {140, 40, 400, 190}, B, 1, {C}, {B, A, C}},
        // Nothing overlaps B: no procedure runs, the others are raised in order.
        {"overlaps nothing", {40, 60, 140, 100}, {200, 60, 300, 100}, {400, 60, 500, 100}, B, 1, {}, {B, A, C}},
        // The bottom window hidden: B meets it, C does not.
        {"bottom hidden", {40, 60, 240, 160}, {150, 80, 350, 180}, {300, 40, 500, 140}, A, 1, {B}, {A, B, C}},
        // Without the selective redraw every visible window redraws, bottom first.
        {"all, overlapping nothing", {40, 60, 140, 100}, {200, 60, 300, 100}, {400, 60, 500, 100}, B, 0, {A, C}, {B, A, C}},
        {"all, covered", {160, 70, 260, 120}, {150, 60, 350, 180}, {140, 40, 400, 190}, B, 0, {A, C}, {B, A, C}},
    };
    for (const HideCase& c : cases) {
        SCOPED_TRACE(c.name);
        win_state_reset_state();
        windows.fill(nullptr);
        open_three(c.a, c.b, c.c);
        win_set_redraw_mode(c.selective);
        EXPECT_EQ(win_hide(w(c.hidden), 1), 1);
        EXPECT_EQ(call_ids(), c.called);
        EXPECT_EQ(stack_ids(), c.order);
        EXPECT_EQ(w(c.hidden)->state, WIN_HIDDEN);
        // Each redrawn window took its own CMD_LEAVE and drew itself inactive.
        for (int id : c.called) EXPECT_EQ(w(id)->state, WIN_INACTIVE) << name_of(id);
        EXPECT_TRUE(take_queued().empty());
        EXPECT_TRUE(same_rect(win_exposed, {0, 0, 0, 0}));
        EXPECT_TRUE(same_rect(gfx_viewport, SCREEN));
        EXPECT_EQ(gfx_glyph_nocrop, 0);
    }
}

TEST_F(WinHideTest, SelectiveRedrawIsClippedToTheUncoveredArea) {
    open_three({40, 60, 240, 160}, {150, 80, 350, 180}, {300, 40, 500, 140});
    const Rect frame = {150, 60, 350, 180};
    const auto before = testing::frame_copy();
    win_hide(w(B), 1);
    ASSERT_EQ(calls.size(), 2u);
    for (const ProcCall& call : calls) {
        EXPECT_TRUE(same_rect(call.viewport, frame)) << name_of(call.id) << rect_text(call.viewport);
        EXPECT_TRUE(same_rect(call.exposed, frame)) << name_of(call.id);
    }
    // The glyph switch is on for the new top window only.
    EXPECT_EQ(calls[0].nocrop, 0);
    EXPECT_EQ(calls[1].nocrop, 1);
    EXPECT_EQ(differences_outside(before, testing::frame_copy(), frame), 0);
    // Where no window is left, B's place shows the desktop: (330..349, 166..167)
    // lies in B only; the pattern's even rows are full, its odd rows dotted.
    EXPECT_EQ(testing::region_art(330, 166, 349, 166), std::string(20, '#') + "\n");
    EXPECT_EQ(testing::count_set(330, 167, 349, 167), 10);
    // C lay on B: its left edge, under B's place, is whole again.
    EXPECT_EQ(testing::count_set(300, 60, 300, 139), 80);
}

// The selective redraw leaves the screen as redrawing every window does. The
// new top window never paints two corners of its frame, (R, T - 20) above
// its shadow and (L, B) left of it, so a window that shows there is redrawn
// even when the rest of its uncovered part lies in the top window's frame.
TEST_F(WinHideTest, SelectiveRedrawLeavesTheScreenAsAFullRedraw) {
    struct Case {
        const char* name;
        Rect a, b, c;  // B, in the middle, is hidden; C is the new top
        int16_t x, y;  // a pixel of A's cleared content that must show again
    } cases[] = {
        {"A under C's top right corner", {250, 30, 400, 190}, {200, 60, 300, 150}, {100, 60, 300, 160}, 300, 40},
        {"A under C's bottom left corner", {50, 90, 250, 195}, {100, 100, 200, 160}, {100, 60, 300, 160}, 100, 160},
        {"A wholly under C", {160, 70, 260, 120}, {150, 60, 350, 180}, {140, 40, 400, 190}, 200, 100},
        {"overlapping", {40, 60, 240, 160}, {150, 80, 350, 180}, {300, 40, 500, 140}, 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> screens[2];
        for (int selective : {0, 1}) {
            win_state_reset_state();
            windows.fill(nullptr);
            blank_screen();
            gfx_pattern_box_abs(0, 18, gfx_max_x, gfx_max_y, GFX_FILL_DESKTOP);
            open_three(c.a, c.b, c.c);
            win_set_redraw_mode(static_cast<uint8_t>(selective));
            win_hide(w(B), 1);
            screens[selective] = testing::frame_copy();
        }
        EXPECT_EQ(testing::frame_difference(screens[0], screens[1]), "");
        EXPECT_EQ(testing::pixel(c.x, c.y), 0);
    }
}

TEST_F(WinHideTest, RedrawWithoutClippingUsesTheWholeScreen) {
    open_three({40, 60, 240, 160}, {150, 80, 350, 180}, {300, 40, 500, 140});
    win_set_redraw_mode(0);
    win_hide(w(B), 1);
    ASSERT_EQ(call_ids(), (std::vector<int>{A, C}));
    for (const ProcCall& call : calls) {
        EXPECT_TRUE(same_rect(call.viewport, SCREEN)) << name_of(call.id);
        EXPECT_TRUE(same_rect(call.exposed, {150, 60, 350, 180}));
    }
    // Each redraw drew the whole window: A's left frame edge is whole.
    EXPECT_EQ(testing::count_set(40, 40, 40, 159), 120);
}

TEST_F(WinHideTest, HideResetsWindowKeyModeAndLeavesTheMenu) {
    open_three({40, 60, 240, 160}, {150, 80, 350, 180}, {300, 40, 500, 140});
    kbd_mode = 1;
    kbd_flag_move = 1;
    win_hide(w(B), 1);
    EXPECT_EQ(kbd_mode, 0);
    EXPECT_EQ(kbd_flag_move, 0);
    for (const MenuItem& item : win_menu_items) EXPECT_NE(item.handler, procs[B]);
    // A move or resize keeps it in the table, at the bottom.
    EXPECT_EQ(stack_ids().front(), B);
}

TEST_F(WinHideTest, ClosingTheTopOfThreeHandsTheActivityOn) {
    open_three({40, 60, 240, 160}, {150, 80, 350, 180}, {300, 40, 500, 140});
    win_close(w(C));
    EXPECT_EQ(call_ids(), (std::vector<int>{B}));  // only B met C's place
    EXPECT_EQ(stack_ids(), (std::vector<int>{A, B}));
    EXPECT_EQ(w(B)->state, WIN_ACTIVE);
    EXPECT_EQ(win_active, w(B));
    EXPECT_EQ(w(A)->state, WIN_INACTIVE);
    EXPECT_EQ(w(C)->state, WIN_HIDDEN);
    const auto queued = kinds_codes(take_queued());
    EXPECT_EQ(queued, (std::vector<std::pair<int, int>>{{EV_COMMAND, CMD_ENTER}}));
    for (const MenuItem& item : win_menu_items) EXPECT_NE(item.handler, procs[C]);
}

TEST_F(WinHideTest, ClosingTheLastWindowActivatesNothing) {
    plan(A, "A", {40, 60, 240, 160});
    open_and_leave(A);
    win_close(w(A));
    EXPECT_TRUE(take_queued().empty());
    EXPECT_EQ(stack_ids(), std::vector<int>{});
    EXPECT_EQ(w(A)->state, WIN_HIDDEN);
}

TEST_F(WinHideTest, WindowWithoutProcedureIsOnlyRaised) {
    open_three({40, 60, 240, 160}, {150, 80, 350, 180}, {300, 40, 500, 140});
    w(A)->proc = nullptr;
    win_hide(w(B), 1);
    EXPECT_EQ(call_ids(), (std::vector<int>{C}));
    EXPECT_EQ(stack_ids(), (std::vector<int>{B, A, C}));
    EXPECT_TRUE(take_queued().empty());  // no CMD_LEAVE left behind for it
}

TEST_F(WinHideTest, WindowWhollyOffTheScreenRedrawsNothing) {
    // B reaches onto the screen, A lies wholly left of it and on top; the
    // viewport cannot be narrowed to A's place, so B is only raised.
    plan(B, "B", {-250, 80, 100, 170});
    plan(A, "A", {-300, 60, -100, 150});
    open_and_leave(B);
    open_and_leave(A);
    calls.clear();
    const auto before = testing::frame_copy();
    win_hide(w(A), 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(stack_ids(), (std::vector<int>{A, B}));
    EXPECT_EQ(differences_outside(before, testing::frame_copy(), {0, 0, 0, 0}), 0);
    EXPECT_TRUE(same_rect(gfx_viewport, SCREEN));
    EXPECT_TRUE(take_queued().empty());
}

TEST_F(WinHideTest, RedrawModeSwitch) {
    EXPECT_EQ(win_clip_redraw, 1);
    win_set_redraw_mode(0);
    EXPECT_EQ(win_clip_redraw, 0);
    win_set_redraw_mode(5);
    EXPECT_EQ(win_clip_redraw, 1);
}

}  // namespace
}  // namespace somarik::wintest
