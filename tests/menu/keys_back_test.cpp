// The main loop after a modal box: a box shown by a command chosen at the
// bar gives the keyboard back to the window the bar was reached from; a
// command without a box, a box shown inside a window, a command that enters
// a window itself and a pending quit leave the keys where they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <somarik/dlg/dialog.h>
#include <somarik/gfx/pointer.h>
#include <somarik/host/machine/machine.h>
#include <somarik/text/style.h>
#include <somarik/win/loop.h>
#include <somarik/win/window.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::SystemTest;
using testing::waits_for_more_input;

std::vector<std::string> ran;
Window* window = nullptr;

void show_box() {
    dlg_open(200, 60, 400, 120);
    dlg_close();
}

// The window: logs each entry, each key it gets and its leaving; B shows a
// box inside it.
int16_t window_proc(Event) {
    ran.push_back("open");
    win_open(window);
    for (;;) {
        Event e;
        win_next_event(&e, window, 1);
        if ((e.kind == EV_COMMAND && e.code == CMD_LEAVE) || (e.kind == EV_KEY && e.code == KEY_ESC)) {
            ran.push_back("left");
            win_deactivate(window);
            return 1;
        }
        if (e.kind != EV_KEY) continue;
        ran.push_back(std::string("key ") + static_cast<char>(e.code));
        if (e.code == 'B') show_box();
    }
}

int16_t plain(Event) {
    ran.push_back("plain");
    return 1;
}
int16_t box(Event) {
    ran.push_back("box");
    show_box();
    return 1;
}
int16_t box_then_window(Event e) {
    ran.push_back("box");
    show_box();
    return window_proc(e);
}
int16_t box_then_redraw(Event) {
    ran.push_back("box");
    show_box();
    win_redraw(window);
    return 1;
}
int16_t box_then_quit(Event) {
    ran.push_back("box");
    show_box();
    ev_post_cmd(CMD_QUIT);
    return 1;
}

class KeysBackTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        ran.clear();
        open_screen(0);
        txt_set_style(0);
        bar[0] = &commands;
        bar[1] = nullptr;
        bar[2] = nullptr;
        menu_bar_init(bar, 1);
        ptr_init();
        window = win_new_at(" W ", Rect{40, 60, 600, 300}, 0);
        ASSERT_NE(window, nullptr);
        window->proc = window_proc;
        // The window entered as the main loop enters it.
        window->state = WIN_ACTIVE;
        win_set_active(window);
        ev_post_cmd(CMD_ENTER);
    }
    void TearDown() override {
        host::heap_free(window);
        SystemTest::TearDown();
    }
    MenuItem items[6] = {{" plain ", plain},   {" box   ", box},           {" box+w ", box_then_window},
                         {" box+r ", box_then_redraw}, {" box+q ", box_then_quit}, {nullptr, nullptr}};
    Menu commands = {" Cmds ", items, 0, 0, 0};
    Menu* bar[3];
};

struct KeysCase {
    const char* name;
    std::string keys;
    std::vector<std::string> log;
};

const std::string esc_then = "key Esc\nkey Enter\n";
const KeysCase KEYS_CASES[] = {
    {"CommandWithoutABox", esc_then + "key Down\nkey Enter\nkey X\n", {"open", "left", "plain"}},
    {"ABox", esc_then + "key Down\nkey Down\nkey Enter\nkey X\n", {"open", "left", "box", "open", "key X"}},
    {"ABoxEachTime", esc_then + "key Down\nkey Down\nkey Enter\n" + esc_then + "key Down\nkey Down\nkey Enter\nkey X\n",
     {"open", "left", "box", "open", "left", "box", "open", "key X"}},
    {"ABoxThenTheWindowEnteredByTheCommandAndLeft",
     esc_then + "key Down\nkey Down\nkey Down\nkey Enter\nkey Esc\nkey X\n", {"open", "left", "box", "open", "left"}},
    {"ABoxThenTheWindowRedrawn", esc_then + "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey X\n",
     {"open", "left", "box", "open", "left", "open", "key X"}},
    {"ABoxInsideTheWindowThenTheWindowLeft", "key B\nkey Esc\nkey X\n", {"open", "key B", "left"}},
};

class KeysBackCase : public KeysBackTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(KeysBackCase, TheKeysGoWhereTheyShould) {
    script(GetParam().keys);
    EXPECT_TRUE(waits_for_more_input([&] { menu_loop(bar); }));
    EXPECT_EQ(ran, GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(AfterACommand, KeysBackCase, ::testing::ValuesIn(KEYS_CASES),
                         [](const ::testing::TestParamInfo<KeysCase>& p) { return std::string(p.param.name); });

TEST_F(KeysBackTest, APendingQuitEndsTheLoopInstead) {
    script("key Esc\nkey Enter\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n");
    EXPECT_EQ(menu_loop(bar), 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"open", "left", "box"}));
}

TEST_F(KeysBackTest, OnlyTheWindowStillOnTopAndLeftIsMarkedAndEntered) {
    ev_flush();
    win_open(window);
    win_modal_closed();  // a box inside the running window
    EXPECT_EQ(win_take_keys_back(), 0);

    win_deactivate(window);
    win_modal_closed();  // a box from the bar: marked, then the user enters the window
    win_open(window);
    win_deactivate(window);
    EXPECT_EQ(win_take_keys_back(), 0);

    Window* other = win_new_at(" Other ", Rect{100, 100, 300, 200}, 0);
    ASSERT_NE(other, nullptr);
    win_modal_closed();  // marked, then another window opened over it
    win_open(other);
    win_deactivate(other);
    EXPECT_EQ(win_take_keys_back(), 0);
    win_close(other);
    host::heap_free(other);
    ev_flush();  // the close posts CMD_ENTER for the window below

    win_deactivate(window);
    win_modal_closed();  // marked, then closed
    win_close(window);
    ev_flush();
    EXPECT_EQ(win_take_keys_back(), 0);

    win_open(window);
    win_deactivate(window);
    win_modal_closed();  // marked and still on top: taken once
    EXPECT_EQ(win_take_keys_back(), 1);
    EXPECT_EQ(window->state, WIN_ACTIVE);
    EXPECT_EQ(win_active, window);
    EXPECT_EQ(win_take_keys_back(), 0);
}

}  // namespace
}  // namespace somarik
