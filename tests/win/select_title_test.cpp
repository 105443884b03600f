// A window's new title, shown where the window is, and a window brought to
// the front and made active from a program's own code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/win/win_fixture.h"

namespace somarik::wintest {
namespace {

constexpr int A = 0, B = 1, C = 2;

class WinTitleSelectTest : public WinTest {
protected:
    static Window* w(int id) { return windows[static_cast<size_t>(id)]; }

    // A, B and C on the screen, bottom to top, C covering part of A and B;
    // every window left as the main loop leaves them.
    void open_three() {
        plan(A, "A", Rect{40, 60, 300, 180});
        plan(B, "B", Rect{100, 100, 400, 190});
        plan(C, "C", Rect{260, 50, 600, 150});
        for (int id : {A, B, C}) open_and_leave(id);
        calls.clear();
        log.clear();
    }

    // C running: drawn active as its procedure's loop has it.
    void run_c() {
        win_set_active(w(C));
        ASSERT_TRUE(open_and_draw(w(C)));
        calls.clear();
        log.clear();
    }

    static const char* menu_label_of(const Window* x) {
        for (const MenuItem& item : win_menu_items)
            if (item.label != nullptr && item.handler == x->proc) return item.label;
        return nullptr;
    }
};

TEST_F(WinTitleSelectTest, AnActiveWindowShowsItsNewTitleAtOnce) {
    open_three();
    run_c();
    const auto before = testing::frame_copy();
    ASSERT_EQ(win_set_title(w(C), " Phone book "), 1);
    EXPECT_STREQ(w(C)->title, " Phone book ");
    EXPECT_STREQ(menu_label_of(w(C)), " Phone book ") << "the Window menu lists the new title";
    const Rect& r = w(C)->rect;
    const auto bar_art = [&r] {
        return testing::region_art(r.left, r.top - WIN_TITLE_BAR_H, r.right - 1, r.top);
    };
    const std::string titled = bar_art();
    EXPECT_NE(before, testing::frame_copy()) << "the title bar was drawn again";
    EXPECT_TRUE(calls.empty()) << "the running window's procedure is not called";
    // What the whole active look draws from the new title: the same bar.
    win_redraw_active(w(C));
    EXPECT_EQ(titled, bar_art());
}

TEST_F(WinTitleSelectTest, TitlesAreCutAndNullIsEmpty) {
    open_three();
    const std::string long_title(60, 'x');
    win_set_title(w(A), long_title.c_str());
    EXPECT_EQ(std::string(w(A)->title), long_title.substr(0, WIN_TITLE_MAX));
    win_set_title(w(A), nullptr);
    EXPECT_STREQ(w(A)->title, "");
    EXPECT_EQ(win_set_title(nullptr, "x"), 0);
}

TEST_F(WinTitleSelectTest, AnInactiveWindowIsRedrawnWhereItShowsAndAHiddenOneNotAtAll) {
    open_three();
    const Rect c_frame = {w(C)->rect.left, static_cast<int16_t>(w(C)->rect.top - WIN_TITLE_BAR_H), w(C)->rect.right,
                          w(C)->rect.bottom};
    const auto before = testing::frame_copy();
    win_set_title(w(B), " Bee ");
    ASSERT_FALSE(calls.empty());
    for (int id : call_ids()) EXPECT_EQ(id, B) << "B's procedure drew it again, part by part";
    const auto after = testing::frame_copy();
    EXPECT_NE(before, after);
    // Nothing was drawn over C, which lies above B.
    int changed_on_c = 0;
    for (int y = c_frame.top; y <= c_frame.bottom; ++y)
        for (int x = c_frame.left; x <= c_frame.right; ++x) {
            const size_t i = static_cast<size_t>(y) * 80 + static_cast<size_t>(x >> 3);
            if (((before[i] ^ after[i]) & (0x80 >> (x & 7))) != 0) ++changed_on_c;
        }
    EXPECT_EQ(changed_on_c, 0);
    EXPECT_EQ(w(B)->state, WIN_INACTIVE);

    win_close(w(A));
    calls.clear();
    const auto closed = testing::frame_copy();
    win_set_title(w(A), " Later ");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(testing::frame_difference(closed, testing::frame_copy()), "");
    EXPECT_STREQ(w(A)->title, " Later ");
}

TEST_F(WinTitleSelectTest, SelectingFromTheMainLoopQueuesTheEnterThatRunsTheWindow) {
    open_three();
    ASSERT_EQ(win_select(w(A)), 1);
    EXPECT_EQ(win_active, w(A));
    EXPECT_EQ(w(A)->state, WIN_ACTIVE);
    EXPECT_EQ(kinds_codes(take_queued()), (std::vector<std::pair<int, int>>{{EV_COMMAND, CMD_ENTER}}))
        << "no window was running: nothing to leave";
    // The main loop's answer to CMD_ENTER: A raised to the top and drawn active.
    ev_post_cmd(CMD_LEAVE);
    ASSERT_EQ(win_run_active(), 1);
    EXPECT_EQ(stack_ids(), (std::vector<int>{B, C, A}));
    EXPECT_EQ(call_ids(), std::vector<int>{A});
}

TEST_F(WinTitleSelectTest, SelectingFromARunningWindowLeavesItFirst) {
    open_three();
    run_c();
    ASSERT_EQ(win_select(w(B)), 1);
    EXPECT_EQ(kinds_codes(take_queued()),
              (std::vector<std::pair<int, int>>{{EV_COMMAND, CMD_LEAVE}, {EV_COMMAND, CMD_ENTER}}));
    EXPECT_EQ(win_active, w(B));
    EXPECT_EQ(w(C)->state, WIN_ACTIVE) << "C is drawn inactive when it takes its CMD_LEAVE";

    // The running window itself: nothing to do.
    win_set_active(w(C));
    ASSERT_EQ(win_select(w(C)), 1);
    EXPECT_TRUE(take_queued().empty());
}

TEST_F(WinTitleSelectTest, RefusesWhatCannotBeBroughtToTheFront) {
    open_three();
    run_c();
    EXPECT_EQ(win_select(nullptr), 0);
    win_close(w(A));
    take_queued();
    EXPECT_EQ(win_select(w(A)), 0) << "closed";
    Window* loose = win_new_at("loose", Rect{10, 40, 100, 100}, 0);
    ASSERT_NE(loose, nullptr);
    loose->proc = procs[5];
    EXPECT_EQ(win_select(loose), 0) << "never opened";
    const WindowProc kept = w(B)->proc;
    w(B)->proc = nullptr;
    EXPECT_EQ(win_select(w(B)), 0) << "no procedure";
    w(B)->proc = kept;
    // Room for one event, and a running window needs two.
    take_queued();
    win_set_active(w(C));
    while (ev_queued() < EV_QUEUE_SLOTS - 2) ev_post_key('x');
    EXPECT_EQ(win_select(w(B)), 0);
    EXPECT_EQ(win_active, w(C));
    EXPECT_EQ(w(B)->state, WIN_INACTIVE);
    EXPECT_EQ(ev_queued(), EV_QUEUE_SLOTS - 2) << "nothing was posted";
    take_queued();
    host::heap_free(loose);
}

}  // namespace
}  // namespace somarik::wintest
