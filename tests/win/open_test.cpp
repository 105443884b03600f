// Opening windows: the previous active window drawn inactive, the table and
// the menu entries, a full table refused with two BELs, reopening.
#include <gtest/gtest.h>

#include <vector>

#include "tests/win/win_fixture.h"

namespace somarik::wintest {
namespace {

class WinOpenTest : public WinTest {
protected:
    // Records 0..n-1, each with its own test procedure and place.
    void make(int n) {
        for (int i = 0; i < n; ++i) {
            const auto x = static_cast<int16_t>(10 + 30 * i);
            Window* w = win_new_at(name_of(i).c_str(), {x, 60, static_cast<int16_t>(x + 100), 150}, 0);
            ASSERT_NE(w, nullptr);
            w->proc = procs[static_cast<size_t>(i)];
            windows[static_cast<size_t>(i)] = w;
        }
    }
    static Window* w(int i) { return windows[static_cast<size_t>(i)]; }
};

TEST_F(WinOpenTest, OpenEntersTableAndMenuAndDeactivatesTheActiveWindow) {
    make(2);
    ASSERT_EQ(win_open(w(0)), 1);
    win_set_active(w(0));
    ASSERT_EQ(win_open(w(1)), 1);
    EXPECT_EQ(w(0)->state, WIN_INACTIVE);
    EXPECT_EQ(w(1)->state, WIN_ACTIVE);
    EXPECT_EQ(win_active, w(0));  // opening does not make a window the active one
    EXPECT_EQ(stack_ids(), (std::vector<int>{0, 1}));
    EXPECT_EQ(win_menu_items[0].label, w(0)->title);
    EXPECT_EQ(win_menu_items[1].handler, procs[1]);
    // The inactive title bar has no stripes: row T - 15 is empty beside the title.
    EXPECT_EQ(testing::count_set(11, 45, 38, 45), 0);
}

TEST_F(WinOpenTest, SeventeenthWindowIsRefusedWithTwoBells) {
    make(17);
    for (int i = 0; i < 16; ++i) ASSERT_EQ(win_open(w(i)), 1);
    win_set_active(w(15));
    const std::vector<Window*> stack_before(std::begin(win_stack), std::end(win_stack));
    std::vector<const char*> menu_before;
    for (const MenuItem& item : win_menu_items) menu_before.push_back(item.label);
    machine().stdout_bytes.clear();

    EXPECT_EQ(win_open(w(16)), 0);
    EXPECT_EQ(machine().stdout_bytes, "\a\a");
    EXPECT_EQ(std::vector<Window*>(std::begin(win_stack), std::end(win_stack)), stack_before);
    std::vector<const char*> menu_after;
    for (const MenuItem& item : win_menu_items) menu_after.push_back(item.label);
    EXPECT_EQ(menu_after, menu_before);
    EXPECT_EQ(win_top, 15);
    EXPECT_EQ(w(16)->state, WIN_HIDDEN);
    // The window that was active is drawn inactive all the same.
    EXPECT_EQ(w(15)->state, WIN_INACTIVE);
}

TEST_F(WinOpenTest, ReopeningRaisesWithoutASecondEntry) {
    make(3);
    for (int i = 0; i < 3; ++i) win_open(w(i));
    ASSERT_EQ(win_open(w(0)), 1);
    EXPECT_EQ(stack_ids(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(win_stack[3], nullptr);
    EXPECT_EQ(win_menu_items[3].label, nullptr);
    EXPECT_EQ(win_menu_items[0].label, w(0)->title);  // its entry stays where it was
}

TEST_F(WinOpenTest, ClosedWindowReopensOnTopAndAtTheMenuEnd) {
    make(3);
    for (int i = 0; i < 3; ++i) win_open(w(i));
    win_close(w(0));  // the windows it uncovered redraw themselves by their procedures
    take_queued();
    EXPECT_EQ(stack_ids(), (std::vector<int>{1, 2}));
    EXPECT_EQ(w(0)->state, WIN_HIDDEN);
    ASSERT_EQ(win_open(w(0)), 1);
    EXPECT_EQ(stack_ids(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(win_menu_items[2].label, w(0)->title);
}

}  // namespace
}  // namespace somarik::wintest
