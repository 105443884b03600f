// Events for the running window: clicks on its parts turned into commands,
// presses on a menu title or on another window making it leave, and the
// activation of windows by clicks and by the main loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/win/win_fixture.h"

namespace somarik::wintest {
namespace {

using testing::region_is;

constexpr Rect BODY = {100, 60, 300, 180};  // with both bars

class WinDispatchTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        ASSERT_EQ(ptr_init(), 1);
    }

    static Window* open_body() {
        Window* w = win_new_at("Run", BODY, WIN_VSCROLL | WIN_HSCROLL);
        EXPECT_NE(w, nullptr);
        if (w != nullptr) {
            EXPECT_EQ(win_open(w), 1);
        }
        return w;
    }

    // A press and a release at (x, y), each translated for w.
    std::pair<Event, Event> click(Window* w, int x, int y) {
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        script("wait 1000\npress " + at + "\nrelease " + at + "\n");
        Event press;
        Event release;
        win_next_event(&press, w, 1);
        win_next_event(&release, w, 1);
        return {press, release};
    }
};

constexpr Event MOUSE_IN = {EV_MOUSE, 0, 0, 0};

struct ClickCase {
    const char* part;
    int x, y;
    Event press;  // kind and code expected; MOUSE_IN means "the press itself"
    Event release;
};

TEST_F(WinDispatchTest, PressesOnTheWindowsPartsBecomeCommands) {
    Window* w = open_body();
    ASSERT_NE(w, nullptr);
    const Event as_is = MOUSE_IN;
    const ClickCase cases[] = {
        {"content", 150, 100, as_is, as_is},
        {"title bar", 200, 50, {EV_COMMAND, CMD_KEY_MOVE, 0, 0}, as_is},
        {"title bar top-left corner", 100, 40, {EV_COMMAND, CMD_KEY_MOVE, 0, 0}, as_is},
        {"title bar bottom edge", 250, 60, {EV_COMMAND, CMD_KEY_MOVE, 0, 0}, as_is},
        {"close box", 110, 50, as_is, {EV_COMMAND, CMD_CLOSE, 0, 0}},
        {"grow box", 292, 172, {EV_COMMAND, CMD_KEY_RESIZE, 0, 0}, as_is},
        {"vertical thumb", 292, 80, {EV_COMMAND, CMD_KEY_VSCROLL, 0, 0}, as_is},
        {"vertical track", 292, 120, {EV_COMMAND, CMD_KEY_VSCROLL, 0, 0}, as_is},
        {"up arrow", 292, 65, {EV_COMMAND, CMD_KEY_VSCROLL, 0, 0}, as_is},
        {"horizontal bar", 200, 170, {EV_COMMAND, CMD_KEY_HSCROLL, 0, 0}, as_is},
        {"shadow row", 200, 180, as_is, as_is},
        {"desktop", 500, 150, as_is, as_is},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.part);
        auto [press, release] = click(w, c.x, c.y);
        if (c.press.kind == EV_MOUSE) {
            EXPECT_EQ(press.kind, EV_MOUSE);
            EXPECT_EQ(press.code, MOUSE_PRESS);
            EXPECT_EQ(press.x, c.x);
            EXPECT_EQ(press.y, c.y);
        } else {
            EXPECT_EQ(press.kind, c.press.kind);
            EXPECT_EQ(press.code, c.press.code);
        }
        if (c.release.kind == EV_MOUSE) {
            EXPECT_EQ(release.kind, EV_MOUSE);
            EXPECT_EQ(release.code, MOUSE_RELEASE);
        } else {
            EXPECT_EQ(release.kind, c.release.kind);
            EXPECT_EQ(release.code, c.release.code);
        }
        // Nothing else was posted and nothing activated.
        EXPECT_TRUE(take_queued().empty());
        EXPECT_EQ(win_active, nullptr);
    }
}

constexpr const char* PRESS_MARK = R"(
    ..........
    ..........
    ...#...#..
    ....#.#...
    ..........
    ..##...##.
    ..........
    ....#.#...
    ...#...#..
    ..........
)";

TEST_F(WinDispatchTest, CloseBoxPressDrawsTheMarkAndStays) {
    Window* w = open_body();
    ASSERT_NE(w, nullptr);
    // The box's inside before: empty. The mark goes at (108, 46).
    EXPECT_EQ(testing::count_set(107, 45, 117, 55), 0);
    script("press 110 50\nrelease 200 120\n");
    Event e;
    win_next_event(&e, w, 1);
    EXPECT_EQ(e.code, MOUSE_PRESS);
    EXPECT_TRUE(region_is(107, 45, PRESS_MARK));
    // A release outside the box is passed on and leaves the mark.
    win_next_event(&e, w, 1);
    EXPECT_EQ(e.kind, EV_MOUSE);
    EXPECT_EQ(e.code, MOUSE_RELEASE);
    EXPECT_TRUE(region_is(107, 45, PRESS_MARK));
    // Drawing the window again takes it away.
    win_open(w);
    EXPECT_EQ(testing::count_set(107, 45, 117, 55), 0);
}

TEST_F(WinDispatchTest, PressOnAMenuTitleLeavesAndIsPostedAgain) {
    Menu file{" File ", nullptr, 16, 0, 0};
    Menu edit{" Edit ", nullptr, 64, 0, 0};
    Menu* bar[] = {&file, &edit, nullptr};
    menu_bar = bar;
    Window* w = open_body();
    ASSERT_NE(w, nullptr);
    script("press 70 5\nrelease 70 5\n");
    Event e;
    win_next_event(&e, w, 1);
    EXPECT_EQ(e.kind, EV_COMMAND);
    EXPECT_EQ(e.code, CMD_LEAVE);
    const std::vector<Event> queued = take_queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].kind, EV_MOUSE);
    EXPECT_EQ(queued[0].code, MOUSE_PRESS);
    EXPECT_EQ(queued[0].x, 70);
    EXPECT_EQ(queued[0].y, 5);
    // The release on the bar is no title press: it is passed on.
    win_next_event(&e, w, 1);
    EXPECT_EQ(e.code, MOUSE_RELEASE);
    // A press on the bar between titles hits nothing and activates nothing.
    script("wait 1000\npress 64 5\nrelease 64 5\n");
    win_next_event(&e, w, 1);
    EXPECT_EQ(e.kind, EV_MOUSE);
    EXPECT_EQ(e.code, MOUSE_PRESS);
    win_next_event(&e, w, 1);
    EXPECT_TRUE(take_queued().empty());
}

TEST_F(WinDispatchTest, PressOnAnotherWindowActivatesItAndLeaves) {
    Window* other = win_new_at("Other", {40, 60, 240, 160}, 0);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(win_open(other), 1);
    Window* w = win_new_at("Run", {150, 80, 350, 180}, 0);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(win_open(w), 1);
    ASSERT_EQ(win_deactivate(other), 1);  // as its procedure does when it leaves
    script("press 60 100\nrelease 60 100\n");
    Event e;
    win_next_event(&e, w, 1);
    EXPECT_EQ(e.kind, EV_MOUSE);
    EXPECT_EQ(e.code, MOUSE_PRESS);
    EXPECT_EQ(other->state, WIN_ACTIVE);
    EXPECT_EQ(win_active, other);
    EXPECT_EQ(kinds_codes(take_queued()),
              (std::vector<std::pair<int, int>>{{EV_COMMAND, CMD_LEAVE}, {EV_COMMAND, CMD_ENTER}}));
    // A press where both lie goes to the running window itself.
    script("wait 1000\npress 200 100\nrelease 200 100\n");
    win_next_event(&e, w, 1);
    win_next_event(&e, w, 1);
    EXPECT_TRUE(take_queued().empty());
    // A hidden window is not activated.
    win_set_active(nullptr);
    other->state = WIN_HIDDEN;
    script("wait 1000\npress 60 100\nrelease 60 100\n");
    win_next_event(&e, w, 1);
    win_next_event(&e, w, 1);
    EXPECT_TRUE(take_queued().empty());
    EXPECT_EQ(win_active, nullptr);
}

TEST_F(WinDispatchTest, ClickSelectTakesTheTopmostFrameUnderThePoint) {
    Window* low = win_new_at("Low", {40, 60, 240, 160}, 0);
    Window* high = win_new_at("High", {100, 80, 300, 180}, 0);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    win_open(low);
    win_open(high);
    const Event press = {EV_MOUSE, MOUSE_PRESS, 150, 100};
    EXPECT_EQ(win_click_select(press, nullptr), 1);
    EXPECT_EQ(win_active, high);
    EXPECT_EQ(win_click_select(press, high), 1);
    EXPECT_EQ(win_active, low);
    // The frame counts its title bar: (40, 40) is in low's frame.
    EXPECT_EQ(win_click_select({EV_MOUSE, MOUSE_PRESS, 40, 40}, nullptr), 1);
    // Only presses select; nothing is drawn and nothing is posted.
    EXPECT_EQ(win_click_select({EV_MOUSE, MOUSE_RELEASE, 150, 100}, nullptr), 0);
    EXPECT_EQ(win_click_select({EV_MOUSE, MOUSE_PRESS, 600, 100}, nullptr), 0);
    EXPECT_TRUE(take_queued().empty());
    // win_click_activate posts CMD_ENTER when it selected.
    EXPECT_EQ(win_click_activate({EV_MOUSE, MOUSE_PRESS, 600, 100}), 0);
    EXPECT_TRUE(take_queued().empty());
    EXPECT_EQ(win_click_activate(press), 1);
    EXPECT_EQ(kinds_codes(take_queued()), (std::vector<std::pair<int, int>>{{EV_COMMAND, CMD_ENTER}}));
}

TEST_F(WinDispatchTest, RunActiveCallsOnlyAnActiveWindowsProcedure) {
    EXPECT_EQ(win_run_active(), 0);
    plan(0, "Act", {40, 60, 240, 160});
    open_and_leave(0);
    calls.clear();
    Window* w = windows[0];
    win_set_active(w);
    ASSERT_EQ(w->state, WIN_INACTIVE);
    EXPECT_EQ(win_run_active(), 0);
    EXPECT_TRUE(calls.empty());
    w->state = WIN_ACTIVE;
    ev_post_cmd(CMD_LEAVE);
    EXPECT_EQ(win_run_active(), 1);
    EXPECT_EQ(call_ids(), std::vector<int>{0});
    w->state = WIN_ACTIVE;
    w->proc = nullptr;
    EXPECT_EQ(win_run_active(), 0);
}

// A main loop as the menu bar runs it, without menus: CMD_ENTER runs the
// active window, every other event may activate one by a click. 'q' ends it.
void main_loop() {
    for (;;) {
        Event e;
        ev_get(&e, 1);
        if (ev_is(&e, EV_KEY, 'q') != 0) return;
        if (ev_is(&e, EV_COMMAND, CMD_ENTER) != 0)
            win_run_active();
        else
            win_click_activate(e);
    }
}

TEST_F(WinDispatchTest, ClicksMoveTheActivityBetweenRunningWindows) {
    plan(0, "A", {40, 60, 240, 160});
    plan(1, "B", {150, 80, 350, 180});
    open_and_leave(0);
    open_and_leave(1);
    log.clear();
    script("press 60 100\nrelease 60 100\nwait 1000\n"  // main loop: A activated, then run
           "press 330 170\nrelease 330 170\nwait 1000\n"  // A running: B clicked
           "press 160 70\nrelease 160 70\nwait 1000\n"  // B running: its close box
           "key Esc\n"  // A, active again after the close, leaves
           "key q\n");
    main_loop();
    const std::vector<std::string> expected = {
        "A",  // run by CMD_ENTER after the click from the main loop
        "A:ev3.2",  // the release inside A
        "A:ev3.1",  // the press on B, passed on
        "A:leave",
        "B",  // run by CMD_ENTER
        "B:ev3.2",  // its release
        "B:ev3.1",  // the press in its close box (the mark drawn)
        "A",  // redraw of A during B's close
        "A:leave",
        "B:close",
        "A",  // the close handed the activity to A: run by CMD_ENTER
        "A:leave",
    };
    EXPECT_EQ(log, expected);
    Window* a = windows[0];
    Window* b = windows[1];
    EXPECT_EQ(b->state, WIN_HIDDEN);
    EXPECT_EQ(a->state, WIN_INACTIVE);
    EXPECT_EQ(win_active, a);
    EXPECT_EQ(stack_ids(), std::vector<int>{0});
}

}  // namespace
}  // namespace somarik::wintest
