// The stacking table and the Window menu: adding, raising and removing
// windows, the full table, and menu entries keyed by window procedure.
#include <gtest/gtest.h>

#include <vector>

#include "tests/win/win_fixture.h"

#include <somarik/win/window_internal.h>

namespace somarik::wintest {
namespace {

class WinTableTest : public WinTest {
protected:
    // Records 0..n-1 with the test procedures of the same numbers, known to
    // stack_ids() by those numbers.
    void make(int n) {
        for (int i = 0; i < n; ++i) {
            windows[static_cast<size_t>(i)] = win_new_at(name_of(i).c_str(), {10, 40, 100, 130}, 0);
            ASSERT_NE(windows[static_cast<size_t>(i)], nullptr);
            windows[static_cast<size_t>(i)]->proc = procs[static_cast<size_t>(i)];
        }
    }
    static Window* w(int i) { return windows[static_cast<size_t>(i)]; }

    static std::vector<std::string> menu_labels() {
        std::vector<std::string> out;
        for (const MenuItem& item : win_menu_items)
            if (item.label != nullptr) out.emplace_back(item.label);
        return out;
    }
};

TEST_F(WinTableTest, AddFillsSlotsFromTheBottom) {
    make(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(win_stack_add(w(i)), 1);
        EXPECT_EQ(win_top, i);
    }
    EXPECT_EQ(stack_ids(), (std::vector<int>{0, 1, 2}));
}

TEST_F(WinTableTest, AddingAWindowAlreadyThereRaisesIt) {
    make(3);
    for (int i = 0; i < 3; ++i) win_stack_add(w(i));
    EXPECT_EQ(win_stack_add(w(0)), 1);
    EXPECT_EQ(stack_ids(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(win_top, 2);
    EXPECT_EQ(win_stack[3], nullptr);
}

TEST_F(WinTableTest, FullTableRefusesAndChangesNothing) {
    make(17);
    for (int i = 0; i < 16; ++i) ASSERT_EQ(win_stack_add(w(i)), 1);
    std::vector<Window*> before(std::begin(win_stack), std::end(win_stack));
    EXPECT_EQ(win_stack_add(w(16)), 0);
    EXPECT_EQ(std::vector<Window*>(std::begin(win_stack), std::end(win_stack)), before);
    EXPECT_EQ(win_top, 15);
    // A window that is there is still raised in a full table.
    EXPECT_EQ(win_stack_add(w(3)), 1);
    EXPECT_EQ(win_stack[15], w(3));
}

TEST_F(WinTableTest, RemoveClosesUpAndLeavesTheTopIndex) {
    make(4);
    for (int i = 0; i < 4; ++i) win_stack_add(w(i));
    win_stack_remove(w(1));
    EXPECT_EQ(stack_ids(), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(win_stack[3], nullptr);
    EXPECT_EQ(win_top, 3);  // names the emptied slot; walks pass over it
    // The next add takes the first free slot and makes it the top.
    EXPECT_EQ(win_stack_add(w(1)), 1);
    EXPECT_EQ(stack_ids(), (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(win_top, 3);
}

TEST_F(WinTableTest, RaisingAWindowNotInTheTableChangesNothing) {
    make(17);
    for (int i = 0; i < 16; ++i) win_stack_add(w(i));
    std::vector<Window*> before(std::begin(win_stack), std::end(win_stack));
    win_stack_raise(w(16));
    EXPECT_EQ(std::vector<Window*>(std::begin(win_stack), std::end(win_stack)), before);
}

TEST_F(WinTableTest, MenuIsKeyedByProcedure) {
    make(3);
    w(2)->proc = w(0)->proc;  // two windows of one procedure
    EXPECT_EQ(win_menu_add(w(0)), 1);
    EXPECT_EQ(win_menu_add(w(1)), 1);
    EXPECT_EQ(win_menu_add(w(2)), 1);
    EXPECT_EQ(menu_labels(), (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(win_menu_items[0].handler, procs[0]);
    // The entry points at the title field: a changed title shows.
    w(1)->title[0] = 'Z';
    EXPECT_EQ(menu_labels(), (std::vector<std::string>{"C", "Z"}));
    // Removing either window of the shared procedure removes that entry.
    win_menu_remove(w(0));
    EXPECT_EQ(menu_labels(), (std::vector<std::string>{"Z"}));
    EXPECT_EQ(win_menu_items[1].label, nullptr);
}

TEST_F(WinTableTest, FullMenuRefusesAnotherProcedure) {
    make(18);
    for (int i = 0; i < 16; ++i) ASSERT_EQ(win_menu_add(w(i)), 1);
    EXPECT_EQ(win_menu_add(w(16)), 0);
    EXPECT_EQ(win_menu_items[16].label, nullptr);  // the 17th entry ends the list
    EXPECT_EQ(menu_labels().size(), 16u);
    // A procedure already listed still takes its own entry.
    w(17)->proc = w(5)->proc;
    EXPECT_EQ(win_menu_add(w(17)), 1);
    EXPECT_EQ(win_menu_items[5].label, w(17)->title);
    // After a removal the list closes up and has room again.
    win_menu_remove(w(3));
    EXPECT_EQ(menu_labels().size(), 15u);
    EXPECT_EQ(win_menu_items[3].handler, procs[4]);
    EXPECT_EQ(win_menu_add(w(16)), 1);
    EXPECT_EQ(win_menu_items[15].label, w(16)->title);
}

TEST_F(WinTableTest, WindowsWithoutProcedureShareTheNullEntry) {
    make(2);
    w(0)->proc = nullptr;
    w(1)->proc = nullptr;
    win_menu_add(w(0));
    win_menu_add(w(1));
    EXPECT_EQ(menu_labels(), (std::vector<std::string>{"B"}));
    // Counting the menu (as the menu bar does) gives the entry menu_nop; it is
    // still the entry of the windows without a procedure.
    EXPECT_EQ(menu_count(&win_menu), 1);
    EXPECT_EQ(win_menu_items[0].handler, menu_nop);
    win_menu_add(w(0));
    EXPECT_EQ(menu_labels(), (std::vector<std::string>{"A"}));
    win_menu_remove(w(1));
    EXPECT_EQ(menu_labels(), std::vector<std::string>{});
}

}  // namespace
}  // namespace somarik::wintest
