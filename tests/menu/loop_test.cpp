// The bar set-up and the main loop: titles, the appended Window menu, the
// rounded corners, the walk across titles with its wrap-arounds, and the
// commands the loop answers (help, menu run, enter, quit).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <somarik/gfx/pointer.h>
#include <somarik/input/event_internal.h>
#include <somarik/menu/menu.h>
#include <somarik/text/style.h>
#include <somarik/win/loop.h>
#include <somarik/win/window.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::count_set;
using testing::pixel;
using testing::SystemTest;
using testing::waits_for_more_input;

// The commands log here in the order they run. SetUp empties it, and within a test it keeps
// growing, so later checks list the earlier commands too.
std::vector<std::string> ran;

// Posts the quit rather than ending anything itself: menu_loop returns 1 once its quit test finds
// the event in the queue.
int16_t quit_command(Event) {
    ran.push_back("quit");
    ev_post_cmd(CMD_QUIT);
    return 0;
}
int16_t log_a(Event e) {
    ran.push_back("a:" + std::to_string(e.kind) + "/" + std::to_string(e.code));
    return 0;
}
int16_t log_b(Event) {
    ran.push_back("b");
    return 0;
}
int16_t help(Event e) {
    ran.push_back("help:" + std::to_string(e.code));
    return 0;
}

// Each test starts with two fresh menus on an open screen, calls start, queues events or scripted
// input and runs menu_loop. The loop either returns 1 on a quit or runs out of input, which
// waits_for_more_input reports.
class LoopTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        ran.clear();
        open_screen();
        txt_set_style(0);
        bar[0] = &first;
        bar[1] = &second;
        bar[2] = nullptr;
        bar[3] = nullptr;
    }
    void start(int16_t append = 1) {
        menu_bar_init(bar, append);
        ptr_init();
    }

    // Quit is the first entry here but the second in second_items, so the number of Downs a test
    // needs tells which menu was open.
    MenuItem first_items[3] = {{" Quit ", quit_command}, {" A    ", log_a}, {nullptr, nullptr}};
    MenuItem second_items[3] = {{" B    ", log_b}, {" Quit ", quit_command}, {nullptr, nullptr}};
    Menu first = {" First ", first_items, 0, 0, 0};
    Menu second = {" Second ", second_items, 0, 0, 0};
    // Two menus, a slot for the appended Window menu and the null that ends the list.
    Menu* bar[4];
};

TEST_F(LoopTest, SetUpDrawsTheBarAndAppendsTheWindowMenu) {
    start();
    EXPECT_EQ(bar[2], &win_menu);
    EXPECT_EQ(bar[3], nullptr);
    EXPECT_EQ(first.x, 16);
    // A title takes 8 pixels a character: the 7 of " First " lead from 16 to 72, the 8 of " Second
    // " from 72 to 136.
    EXPECT_EQ(second.x, 72);
    EXPECT_EQ(win_menu.x, 136);
    EXPECT_EQ(menu_bar_bottom, 18);
    EXPECT_EQ(count_set(0, 16, 639, 16), 640);  // the bar's line
    EXPECT_EQ(count_set(300, 0, 600, 15), 0);  // cleared beside the titles
    EXPECT_EQ(pixel(320, 17), 0);  // the desktop below: odd row, even column
    EXPECT_EQ(pixel(321, 17), 1);
}

TEST_F(LoopTest, WithoutAppendTheListKeepsItsOwnMenus) {
    start(0);
    EXPECT_EQ(bar[2], nullptr);
    EXPECT_EQ(win_menu.x, 0);
}

TEST_F(LoopTest, TheCornersAreRoundedUnlessTurnedOff) {
    start();
    EXPECT_EQ(pixel(0, 0), 1);
    EXPECT_EQ(pixel(639, 0), 1);
    EXPECT_EQ(pixel(0, 199), 1);  // the desktop leaves this pixel clear
    EXPECT_EQ(pixel(639, 199), 1);
    EXPECT_EQ(pixel(7, 7), 0);  // inside the rounding, in the bar
    // Run by hand to get a fresh system for the second half. The switch has to be set before
    // menu_bar_init, which draws the corners.
    TearDown();
    SetUp();
    menu_round_off = 1;
    menu_bar_init(bar, 1);
    EXPECT_EQ(pixel(0, 0), 0);
    EXPECT_EQ(pixel(0, 199), 0);
}

TEST_F(LoopTest, ASecondSetUpDoesNotAppendTheWindowMenuAgain) {
    start();
    menu_bar_init(bar, 1);
    // Appending twice would fill the last slot and leave the list without its closing null.
    EXPECT_EQ(bar[2], &win_menu);
    EXPECT_EQ(bar[3], nullptr);
    menu_bar_init(bar, 0);
    EXPECT_EQ(bar[2], nullptr);
}

TEST_F(LoopTest, SetUpEmptiesTheQueueAndTheKeyboard) {
    ev_post_cmd(CMD_HELP);
    script("key a\n");
    start();
    // Equal read and write positions mean an empty queue, so the help command posted before start
    // is gone.
    EXPECT_EQ(ev_queue_read, ev_queue_write);
    EXPECT_TRUE(machine().feed.empty());
}

TEST_F(LoopTest, TheFirstTitleIsHighlightedWhileTheLoopWaits) {
    start();
    EXPECT_TRUE(waits_for_more_input([&] { menu_loop(bar); }));
    // The blank cell is 8 by 16 pixels, so inverse it has all 128 set.
    EXPECT_EQ(count_set(16, 0, 23, 15), 128);  // the leading blank of " First ", inverse
    EXPECT_EQ(count_set(72, 0, 79, 15), 0);
}

TEST_F(LoopTest, LeftFromTheFirstTitleWrapsToTheLastAndBack) {
    start();
    script("key Left\n");
    EXPECT_TRUE(waits_for_more_input([&] { menu_loop(bar); }));
    EXPECT_EQ(menu_current, 2);  // the Window menu
    // menu_current is still 2 when the loop is entered again, so Right wraps to 0. The first Down
    // opens First, the second highlights Quit and Enter runs it.
    script("key Right\nkey Down\nkey Down\nkey Enter\n");
    EXPECT_EQ(menu_loop(bar), 1);
    EXPECT_EQ(menu_current, 0);
    EXPECT_EQ(ran, std::vector<std::string>{"quit"});
}

TEST_F(LoopTest, LeftOrRightInAnOpenMenuOpensTheNeighbour) {
    start();
    // First opens, Right closes it and opens Second; Down Down highlights its Quit.
    script("key Down\nkey Right\nkey Down\nkey Down\nkey Enter\n");
    EXPECT_EQ(menu_loop(bar), 1);
    EXPECT_EQ(menu_current, 1);
    EXPECT_EQ(ran, std::vector<std::string>{"quit"});
}

TEST_F(LoopTest, EnterOpensTheCurrentMenuAndCommandsGetAnOpenEvent) {
    start();
    // Enter opens First, two Downs reach A and Enter runs it. The loop goes on, so the same menu
    // is opened again and one Down reaches Quit.
    script("key Enter\nkey Down\nkey Down\nkey Enter\nkey Enter\nkey Down\nkey Enter\n");
    EXPECT_EQ(menu_loop(bar), 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a:1/5", "quit"}));
}

TEST_F(LoopTest, APressOnATitleMakesItCurrentAndOpensIt) {
    start();
    // x 80 lies in Second, which spans 72 to 136. The release below the title runs nothing, as the
    // log shows, and the keys then walk the open menu.
    script("press 80 5\nrelease 80 30\nhold 1\nkey Down\nkey Down\nkey Enter\n");
    EXPECT_EQ(menu_loop(bar), 1);
    EXPECT_EQ(menu_current, 1);
    EXPECT_EQ(ran, std::vector<std::string>{"quit"});
}

TEST_F(LoopTest, HelpAndMenuRunAreAnsweredAndAPendingQuitEndsThePass) {
    start();
    menu_set_help(help);
    ev_post_cmd(CMD_HELP);
    // The last two arguments are the menu and the entry, both counted from 0.
    ev_post(EV_COMMAND, CMD_MENU_RUN, 1, 0);  // Second's B
    EXPECT_TRUE(waits_for_more_input([&] { menu_loop(bar); }));
    EXPECT_EQ(ran, (std::vector<std::string>{"help:7", "b"}));
    ev_post(EV_COMMAND, CMD_MENU_RUN, 1, 1);  // Second's Quit: the loop ends after it
    EXPECT_EQ(menu_loop(bar), 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"help:7", "b", "quit"}));
}

TEST_F(LoopTest, TheQuitTestLooksAtTheNextEventAndPutsItBack) {
    start();
    // After the help pass the quit test takes the first run and requeues it
    // behind the second, so the quit command runs before B.
    menu_set_help(help);
    ev_post_cmd(CMD_HELP);
    ev_post(EV_COMMAND, CMD_MENU_RUN, 1, 0);
    ev_post(EV_COMMAND, CMD_MENU_RUN, 0, 0);
    // The quit command's own CMD_QUIT lands behind B, so the quit test after that pass meets B
    // instead, and the loop ends up waiting for input rather than returning.
    EXPECT_TRUE(waits_for_more_input([&] { menu_loop(bar); }));
    EXPECT_EQ(ran, (std::vector<std::string>{"help:7", "quit", "b"}));
}

TEST_F(LoopTest, MenuRunRefusesEntriesThatDoNotExist) {
    start();
    menu_bar = bar;
    // The bar holds three menus and First two entries, so 5 and 7 are past the end; negative
    // numbers are refused as well.
    EXPECT_EQ(menu_run(5, 0), 0);
    EXPECT_EQ(menu_run(0, 7), 0);
    EXPECT_EQ(menu_run(-1, 0), 0);
    EXPECT_EQ(menu_run(0, -1), 0);
    EXPECT_TRUE(ran.empty());
    menu_run(0, 1);
    EXPECT_EQ(ran, std::vector<std::string>{"a:1/5"});
}

TEST_F(LoopTest, EnterRunsTheActiveWindow) {
    start();
    // Static so that the window procedure can count without a capture; zeroed because it outlives
    // the test body.
    static int calls = 0;
    calls = 0;
    Window* w = win_new(0);
    ASSERT_NE(w, nullptr);
    w->proc = [](Event e) -> int16_t {
        ++calls;
        // The loop was sent CMD_ENTER, but the window is handed an open event.
        EXPECT_EQ(e.code, CMD_OPEN);
        ev_post_cmd(CMD_QUIT);
        return 1;
    };
    w->state = WIN_ACTIVE;
    win_set_active(w);
    ev_post_cmd(CMD_ENTER);
    EXPECT_EQ(menu_loop(bar), 1);
    EXPECT_EQ(calls, 1);
}

// A close request (the host's close box) runs the program's quit command,
// which may ask and go on; with none registered the loop ends.
TEST_F(LoopTest, ACloseRequestRunsTheProgramsQuit) {
    start();
    EXPECT_EQ(menu_set_quit(log_a), 1);  // a quit that was cancelled
    script("close\n");
    EXPECT_TRUE(waits_for_more_input([&] { menu_loop(bar); }));
    EXPECT_EQ(ran, std::vector<std::string>{"a:1/5"});
    menu_set_quit(quit_command);
    script("close\n");
    EXPECT_EQ(menu_loop(bar), 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a:1/5", "quit"}));
}

TEST_F(LoopTest, WithNoQuitRegisteredACloseRequestEndsTheLoop) {
    start();
    script("close\n");
    EXPECT_EQ(menu_loop(bar), 1);
    EXPECT_TRUE(ran.empty());
}

// A running window leaves for a close request, which then reaches the loop.
TEST_F(LoopTest, ARunningWindowLeavesForACloseRequest) {
    start();
    menu_set_quit(quit_command);
    static Window* w = nullptr;
    w = win_new(0);
    ASSERT_NE(w, nullptr);
    w->proc = [](Event) -> int16_t {
        Event e;
        for (;;) {
            win_next_event(&e, w, 1);
            if (e.kind == EV_COMMAND && e.code == CMD_LEAVE) break;
        }
        ran.push_back("left");
        return 1;
    };
    w->state = WIN_ACTIVE;
    win_set_active(w);
    ev_post_cmd(CMD_ENTER);
    script("close\n");
    EXPECT_EQ(menu_loop(bar), 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"left", "quit"}));
}

TEST_F(LoopTest, SetHelpAnswersOne) {
    EXPECT_EQ(menu_set_help(help), 1);
    EXPECT_EQ(menu_help, &help);
}

}  // namespace
}  // namespace somarik
