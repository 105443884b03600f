// A scene of overlapping windows written as a screenshot for people to look
// at: an inactive window with a vertical bar, an inactive one with a
// horizontal bar, and an active one on top with both bars and a cut title.
#include <gtest/gtest.h>

#include <string>

#include <somarik/host/picture/screenshot.h>

#include "tests/win/win_fixture.h"

namespace somarik::wintest {
namespace {

using WinSceneTest = WinTest;

constexpr int A = 0, B = 1, C = 2;

TEST_F(WinSceneTest, OverlappingWindowsScreenshot) {
    Menu file{" File ", nullptr, 0, 0, 0};
    menu_place(16, 0, &file);
    menu_place(64, 0, &win_menu);
    gfx_line_abs(0, 16, gfx_max_x, 16);

    plan(A, "Notes", {30, 50, 250, 170}, WIN_VSCROLL);
    plan(B, "Horizontal", {180, 80, 420, 190}, WIN_HSCROLL);
    plan(C, "Drawing with a long title here", {360, 40, 620, 160}, WIN_VSCROLL | WIN_HSCROLL);
    open_and_leave(A);
    open_and_leave(B);
    open_and_leave(C);
    windows[A]->vbar.value = 30;
    windows[B]->hbar.value = 80;
    windows[C]->vbar.value = 60;
    windows[C]->hbar.value = 25;
    // A and B were drawn before their values changed: let them redraw, then
    // bring C up active with some text in it.
    win_hide(windows[C], 1);
    take_queued();
    ASSERT_EQ(win_open(windows[C]), 1);
    draw_content(windows[C]);
    txt_goto(16, 16);
    txt_draw("Active window\nboth bars");

    EXPECT_EQ(windows[C]->state, WIN_ACTIVE);
    EXPECT_EQ(windows[A]->state, WIN_INACTIVE);
    EXPECT_EQ(windows[B]->state, WIN_INACTIVE);
    EXPECT_EQ(stack_ids(), (std::vector<int>{A, B, C}));

    const std::string path = std::string(SOMARIK_BINARY_DIR) + "/windows.png";
    std::string error;
    ASSERT_TRUE(host::write_screenshot(path, &error)) << error;
    host::Screen shot;
    ASSERT_TRUE(host::read_image(path, &shot, &error)) << error;
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 200);
}

}  // namespace
}  // namespace somarik::wintest
