// Redrawing a window in place: its procedure draws it again only where no
// window above covers it, and the stacking order, the Window menu, the active
// window, the queued events and the caller's drawing port stay as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <somarik/gfx/device_calls_internal.h>
#include <somarik/reset_parts_internal.h>

#include "tests/win/win_fixture.h"

namespace somarik::wintest {
namespace {

constexpr int A = 0, B = 1, C = 2;

class WinRedrawTest : public WinTest {
protected:
    static Window* w(int id) { return windows[static_cast<size_t>(id)]; }

    // A, B and C opened through their procedures, bottom to top, C left
    // active as the main loop leaves the window it runs.
    void open_three(Rect a, Rect b, Rect c, uint16_t c_flags = 0) {
        plan(A, "A", a);
        plan(B, "B", b);
        plan(C, "C", c, c_flags);
        for (int id : {A, B, C}) open_and_leave(id);
        // As C's procedure leaves it while its loop runs: opened and drawn.
        win_set_active(w(C));
        ASSERT_TRUE(open_and_draw(w(C)));
        calls.clear();
        log.clear();
    }

    // Clears what a window draws (its outer frame with the title bar, and the
    // drop shadow's column and row), so that what the redraw puts back shows.
    static void wipe(const Window* x) {
        const Rect& r = x->rect;
        const auto at = [](int v) { return static_cast<int16_t>(v); };
        gfx_clear_box_abs(r.left, at(r.top - 20), at(r.right - 1), at(r.bottom - 1), 0);
        gfx_clear_box_abs(r.right, at(r.top - 19), r.right, r.bottom, 0);
        gfx_clear_box_abs(at(r.left + 1), r.bottom, r.right, r.bottom, 0);
    }

    // Pixels inside area that differ between two frame copies.
    static int differences_inside(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                                  const Rect& area) {
        constexpr int STRIDE = 80;
        int n = 0;
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x) {
                const size_t i = static_cast<size_t>(y) * STRIDE + static_cast<size_t>(x >> 3);
                const int bit = 0x80 >> (x & 7);
                if ((before[i] & bit) != (after[i] & bit)) ++n;
            }
        return n;
    }
};

TEST_F(WinRedrawTest, PartlyCoveredWindowComesBackWhereItShowsAndNowhereElse) {
    // B lies inside A's frame, C beside both: A's visible part is a frame
    // round B, drawn in four pieces.
    open_three({40, 60, 340, 180}, {120, 100, 220, 140}, {400, 60, 560, 140});
    const auto before = testing::frame_copy();
    const std::vector<int> order = stack_ids();
    wipe(w(A));
    const auto wiped = testing::frame_copy();

    EXPECT_EQ(win_redraw(w(A)), 1);

    const Rect b_frame = {120, 80, 220, 140};
    EXPECT_EQ(differences_outside(before, testing::frame_copy(), b_frame), 0) << "A is whole again around B";
    EXPECT_EQ(differences_inside(wiped, testing::frame_copy(), b_frame), 0) << "nothing was drawn over B";
    EXPECT_EQ(call_ids(), (std::vector<int>{A, A, A, A}));
    for (const ProcCall& call : calls) {
        Rect part;
        EXPECT_EQ(rect_intersect(&call.viewport, &b_frame, &part), 0) << rect_text(call.viewport);
    }
    EXPECT_EQ(stack_ids(), order);
    EXPECT_EQ(win_active, w(C));
    EXPECT_EQ(w(C)->state, WIN_ACTIVE);
    EXPECT_EQ(w(A)->state, WIN_INACTIVE);
    EXPECT_TRUE(same_rect(gfx_viewport, {0, 0, 639, 199}));
}

TEST_F(WinRedrawTest, ActiveWindowKeepsItsActiveLook) {
    for (uint16_t flags : {uint16_t{0}, uint16_t{WIN_VSCROLL | WIN_HSCROLL}}) {
        SCOPED_TRACE(flags);
        win_state_reset_state();
        windows.fill(nullptr);
        blank_screen();
        open_three({40, 60, 240, 160}, {150, 80, 350, 180}, {300, 40, 500, 140}, flags);
        const auto before = testing::frame_copy();
        wipe(w(C));
        EXPECT_EQ(win_redraw(w(C)), 1);
        EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "");
        EXPECT_EQ(w(C)->state, WIN_ACTIVE);
        EXPECT_EQ(win_active, w(C));
        EXPECT_EQ(call_ids(), (std::vector<int>{C}));
    }
}

TEST_F(WinRedrawTest, StackMenuQueueAndPortStayAsTheyWere) {
    open_three({40, 60, 140, 100}, {150, 80, 350, 180}, {300, 40, 500, 140});
    const std::vector<int> order = stack_ids();
    MenuItem menu[WIN_MENU_ENTRIES + 1];
    for (int i = 0; i <= WIN_MENU_ENTRIES; ++i) menu[i] = win_menu_items[i];
    ev_post_key(KEY_DOWN);
    ev_post(EV_MOUSE, MOUSE_PRESS, 7, 9);
    gfx_set_clip(10, 20, 30, 40);
    gfx_set_origin(11, 21);
    txt_goto(3, 4);
    txt_set_style(4);

    EXPECT_EQ(win_redraw(w(A)), 1);

    EXPECT_EQ(stack_ids(), order);
    for (int i = 0; i <= WIN_MENU_ENTRIES; ++i) {
        EXPECT_EQ(win_menu_items[i].label, menu[i].label) << i;
        EXPECT_EQ(win_menu_items[i].handler, menu[i].handler) << i;
    }
    // The procedure took its own CMD_LEAVE, not the events that were waiting.
    EXPECT_EQ(log, (std::vector<std::string>{"A", "A:leave"}));
    const std::vector<Event> queued = take_queued();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_TRUE(queued[0].kind == EV_KEY && queued[0].code == KEY_DOWN);
    EXPECT_TRUE(queued[1].kind == EV_MOUSE && queued[1].x == 7 && queued[1].y == 9);
    EXPECT_TRUE(same_rect(gfx_clip, {10, 20, 30, 40}));
    EXPECT_EQ(gfx_origin_x, 11);
    EXPECT_EQ(gfx_origin_y, 21);
    EXPECT_EQ(txt_x(), 3);
    EXPECT_EQ(txt_y(), 4);
    EXPECT_EQ(txt_style, 4);
}

TEST_F(WinRedrawTest, WhollyCoveredWindowCallsNothing) {
    open_three({160, 70, 260, 120}, {150, 60, 350, 180}, {400, 60, 560, 140});
    const auto before = testing::frame_copy();
    EXPECT_EQ(win_redraw(w(A)), 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "");
}

TEST_F(WinRedrawTest, RefusesWhatCannotRedrawItself) {
    open_three({40, 60, 240, 160}, {150, 80, 350, 180}, {300, 40, 500, 140});
    EXPECT_EQ(win_redraw(nullptr), 0);
    win_close(w(B));
    take_queued();
    calls.clear();
    EXPECT_EQ(win_redraw(w(B)), 0) << "closed";
    w(A)->proc = nullptr;
    EXPECT_EQ(win_redraw(w(A)), 0) << "no procedure";
    Window* loose = win_new(0);
    loose->state = WIN_INACTIVE;
    loose->proc = procs[C];
    EXPECT_EQ(win_redraw(loose), 0) << "not in the window table";
    host::heap_free(loose);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(take_queued().empty());
}

TEST_F(WinRedrawTest, ContentAndTextRectangles) {
    struct Case {
        uint16_t flags;
        Rect content;
        Rect text;
    };
    const Case cases[] = {
        {0, {80, 80, 379, 279}, {82, 82, 378, 278}},
        {WIN_VSCROLL, {80, 80, 363, 279}, {82, 82, 362, 278}},
        {WIN_HSCROLL, {80, 80, 379, 263}, {82, 82, 378, 262}},
        {WIN_VSCROLL | WIN_HSCROLL, {80, 80, 363, 263}, {82, 82, 362, 262}},
    };
    for (const Case& c : cases) {
        Window* x = win_new(c.flags);
        EXPECT_TRUE(same_rect(win_content_rect(x), c.content)) << c.flags << rect_text(win_content_rect(x));
        EXPECT_TRUE(same_rect(win_text_rect(x), c.text)) << c.flags << rect_text(win_text_rect(x));
        // The text area is the port win_content_clip sets.
        win_content_clip(x);
        EXPECT_TRUE(same_rect(gfx_clip, c.text));
        EXPECT_EQ(gfx_origin_x, c.text.left);
        EXPECT_EQ(gfx_origin_y, c.text.top);
        host::heap_free(x);
    }
    EXPECT_TRUE(same_rect(win_content_rect(nullptr), {0, 0, 0, 0}));
    EXPECT_TRUE(same_rect(win_text_rect(nullptr), {0, 0, 0, 0}));
}

}  // namespace
}  // namespace somarik::wintest
