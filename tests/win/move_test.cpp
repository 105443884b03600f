// Moving and resizing: the outline driven by the cursor keys (also in the
// Alt window-key modes) and by the mouse, the clamps that keep the title bar
// reachable and a resized window at least 80 x 80, and Escape cancelling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <somarik/gfx/device_calls_internal.h>
#include <somarik/reset_parts_internal.h>
#include <somarik/win/window_internal.h>

#include "tests/win/win_fixture.h"

namespace somarik::wintest {
namespace {

std::string repeat(const std::string& line, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line + "\n";
    return s;
}

class WinMoveTest : public WinTest {
protected:
    Window* open_at(Rect r) {
        Window* w = win_new_at("Move", r, 0);
        EXPECT_NE(w, nullptr);
        if (w != nullptr) {
            EXPECT_EQ(win_open(w), 1);
        }
        return w;
    }
};

struct KeyCase {
    const char* name;
    bool resize;
    Rect start;
    std::string keys;
    Rect end;
};

TEST_F(WinMoveTest, KeysMoveAndResizeInStepsOfThreeWithinTheClamps) {
    const KeyCase cases[] = {
        {"move right, right, down", false, {100, 60, 300, 180}, "key Right\nkey Right\nkey Down\n", {106, 63, 306, 183}},
        {"move left and up", false, {100, 60, 300, 180}, "key Left\nkey Up\n", {97, 57, 297, 177}},
        // r.top - 16 - 4 < 18: the title bar's top ends on the menu bar's bottom.
        {"move up past the menu bar", false, {100, 45, 300, 165}, repeat("key Up", 5), {100, 38, 300, 158}},
        // r.left > 639 - 4: five columns stay on the screen.
        {"move far right", false, {630, 60, 830, 180}, repeat("key Right", 3), {635, 60, 835, 180}},
        // r.top - 20 > 199: back to r.top = 199 + 16 - 4.
        {"move past the bottom", false, {100, 200, 300, 320}, repeat("key Down", 7), {100, 211, 300, 331}},
        {"bottom rule not reached", false, {100, 200, 300, 320}, repeat("key Down", 5), {100, 215, 300, 335}},
        // Nothing bounds the left edge.
        {"move off the left edge", false, {10, 60, 210, 180}, repeat("key Left", 10), {-20, 60, 180, 180}},
        {"resize", true, {100, 60, 300, 180}, "key Left\nkey Left\nkey Left\nkey Up\nkey Down\nkey Down\n",
         {100, 60, 291, 183}},
        {"resize to the minimum", true, {100, 60, 300, 180}, repeat("key Left", 50) + repeat("key Up", 50),
         {100, 60, 180, 140}},
        // A resize sets only the top edge.
        {"resize keeps the title bar below the menu bar", true, {100, 30, 300, 150}, "key Right\n",
         {100, 38, 303, 150}},
        {"resize far right", true, {636, 60, 800, 180}, "key Right\n", {635, 60, 803, 180}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        win_state_reset_state();
        Window* w = open_at(c.start);
        ASSERT_NE(w, nullptr);
        script(c.keys + "key Enter\n");
        EXPECT_EQ(c.resize ? win_resize(w) : win_move(w), 1);
        EXPECT_TRUE(same_rect(w->rect, c.end)) << rect_text(w->rect);
        // Hidden at the old place, still in the table, out of the menu, and
        // told to open again at the new place.
        EXPECT_EQ(w->state, WIN_HIDDEN);
        EXPECT_EQ(win_stack[0], w);
        EXPECT_EQ(win_menu_items[0].label, nullptr);
        EXPECT_EQ(kinds_codes(take_queued()), (std::vector<std::pair<int, int>>{{EV_COMMAND, CMD_OPEN}}));
        LineSettings ls;
        getlinesettings(&ls);
        EXPECT_EQ(ls.style, SOLID_LINE);
        EXPECT_EQ(getwritemode(), COPY_PUT);
    }
}

TEST_F(WinMoveTest, TitleBarOfAMoveUpEndsAtTheMenuBarBottom) {
    Window* w = open_at({100, 60, 300, 180});
    ASSERT_NE(w, nullptr);
    script(repeat("key Up", 30) + "key Enter\n");
    ASSERT_EQ(win_move(w), 1);
    EXPECT_EQ(w->rect.top - WIN_TITLE_BAR_H, menu_bar_bottom);
    EXPECT_EQ(w->rect.bottom - w->rect.top, 120);
}

TEST_F(WinMoveTest, EscapeCancelsAndChangesNothing) {
    for (bool resize : {false, true}) {
        win_state_reset_state();
        Window* w = open_at({100, 60, 300, 180});
        ASSERT_NE(w, nullptr);
        const auto before = testing::frame_copy();
        script("alt\nkey Right\nkey Down\nkey Esc\n");
        EXPECT_EQ(resize ? win_resize(w) : win_move(w), 0);
        EXPECT_TRUE(same_rect(w->rect, {100, 60, 300, 180}));
        EXPECT_EQ(w->state, WIN_ACTIVE);
        EXPECT_TRUE(take_queued().empty());
        // The outline is gone; the mode stays as the Alt key set it.
        EXPECT_EQ(differences_outside(before, testing::frame_copy(), {0, 0, 0, 0}), 0);
        EXPECT_EQ(kbd_mode, 1);
        kbd_mode_reset();
    }
}

TEST_F(WinMoveTest, WindowKeyModeCommandsArePassedOver) {
    Window* w = open_at({100, 60, 300, 180});
    ASSERT_NE(w, nullptr);
    // Alt once: mode A, each cursor key comes after a CMD_KEY_MOVE.
    script("alt\nkey Right\nkey Right\nkey Enter\n");
    ASSERT_EQ(win_move(w), 1);
    EXPECT_TRUE(same_rect(w->rect, {106, 60, 306, 180}));
    EXPECT_EQ(kbd_mode, 0);  // the hide ended the mode
    take_queued();
    // Alt twice: mode S, CMD_KEY_RESIZE ahead of each key.
    ASSERT_EQ(win_open(w), 1);
    script("alt\nalt\nkey Left\nkey Enter\n");
    ASSERT_EQ(win_resize(w), 1);
    EXPECT_TRUE(same_rect(w->rect, {106, 60, 303, 180}));
}

TEST_F(WinMoveTest, OutlineIsADashedExclusiveOrFrame) {
    blank_screen();
    const auto before = testing::frame_copy();
    setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
    setwritemode(XOR_PUT);
    win_outline({100, 60, 300, 180});
    // Frame (100, 40, 299, 179): dashes, not a solid line.
    const int top = testing::count_set(100, 40, 299, 40);
    EXPECT_GT(top, 50);
    EXPECT_LT(top, 200);
    EXPECT_GT(testing::count_set(100, 41, 100, 178), 0);
    EXPECT_EQ(testing::count_set(101, 41, 298, 178), 0);
    win_outline({100, 60, 300, 180});
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setwritemode(COPY_PUT);
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "");
}

struct MouseCase {
    const char* name;
    bool resize;
    std::string drag;  // the press that started it, then held samples and the release
    Rect end;
};

TEST_F(WinMoveTest, MouseMovesAndResizesWhileTheButtonIsHeld) {
    const MouseCase cases[] = {
        {"move", false, "press 200 50\nmove 250 70\nmove 260 80\nrelease\n", {160, 90, 360, 210}},
        // The release position is not added: only held samples move.
        {"move, release elsewhere", false, "press 200 50\nmove 210 55\nrelease 300 100\n", {110, 65, 310, 185}},
        {"move up into the menu bar", false, "press 200 50\nmove 200 20\nmove 200 0\nrelease\n", {100, 38, 300, 158}},
        {"resize", true, "press 292 172\nmove 320 190\nrelease\n", {100, 60, 328, 198}},
        {"resize to the minimum", true, "press 292 172\nmove 100 100\nrelease\n", {100, 60, 180, 140}},
    };
    ASSERT_EQ(ptr_init(), 1);
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        win_state_reset_state();
        Window* w = open_at({100, 60, 300, 180});
        ASSERT_NE(w, nullptr);
        script(c.drag);
        wait_for(EV_MOUSE, MOUSE_PRESS);
        EXPECT_EQ(c.resize ? win_resize(w) : win_move(w), 1);
        EXPECT_TRUE(same_rect(w->rect, c.end)) << rect_text(w->rect);
        take_queued();
        script("wait 1000\n");
    }
}

TEST_F(WinMoveTest, ProcedureMovesFromAltKeysAndFromItsTitleBar) {
    plan(0, "Mover", {100, 60, 300, 180});
    ASSERT_EQ(ptr_init(), 1);
    script("alt\nkey Right\nkey Enter\n"                                 // a keyboard move of 3
           "press 200 50\nmove 200 60\nrelease\nwait 1000\n"             // a mouse move of 10 down
           "press 292 182\nmove 282 172\nrelease\nwait 1000\n"           // a resize from the grow box
           "key Esc\n");
    procs[0](Event{EV_COMMAND, CMD_OPEN, 0, 0});
    Window* w = windows[0];
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(same_rect(w->rect, {103, 70, 293, 180})) << rect_text(w->rect);
    std::vector<std::string> moves;
    for (const std::string& entry : log)
        if (entry.find("move") != std::string::npos || entry.find("resize") != std::string::npos) moves.push_back(entry);
    EXPECT_EQ(moves, (std::vector<std::string>{"A:move=1", "A:move=1", "A:resize=1"}));
    EXPECT_EQ(log.back(), "A:leave");
    EXPECT_EQ(w->state, WIN_INACTIVE);
    // Reopened after each change: the table holds it once, the menu lists it.
    EXPECT_EQ(stack_ids(), (std::vector<int>{0}));
    EXPECT_EQ(win_menu_items[0].label, w->title);
}

}  // namespace
}  // namespace somarik::wintest
