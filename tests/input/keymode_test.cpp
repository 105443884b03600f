// The window-key mode: fresh Alt presses cycle it, its mark on the menu bar,
// and the command events that announce cursor keys in each mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <somarik/gfx/context.h>
#include <somarik/host/machine/feed.h>
#include <somarik/input/event.h>
#include <somarik/input/event_internal.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::SystemTest;

// Turns Alt transitions into mode steps and checks what each mode does to the screen and to cursor
// keys. A poll that sees Alt newly down moves kbd_mode on by one, modulo 4, sets the kbd_flag_
// values and redraws the mark in the current text style. The mode then decides whether a cursor
// key enters the event queue alone or behind a command. Mode, queue slots and text cursor are
// shared state, so the order of presses, key reads and drawing matters.
constexpr int MARK_X = 617;  // gfx_max_x - 22 on the 640-pixel screen

class KeyModeTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        open_screen();
        // The mark uses the current style, and a blank in style 0 leaves its cell empty, which the
        // pixel counts rely on.
        txt_set_style(0);
    }

    void alt_presses(int n) {
        for (int i = 0; i < n; ++i) {
            // One script line supplies both the press and the release, and each poll consumes one
            // of them. Without the second poll Alt would still be down and the next press would
            // not be fresh.
            script("alt");
            kbd_poll_shift();  // Alt down
            kbd_poll_shift();  // Alt up
        }
    }

    // Every event one key press turns into.
    std::vector<Event> events_of_key(const std::string& line) {
        script(line);
        std::vector<Event> out;
        Event e;
        // Waits for the first event, then drains without waiting: a command and its key are queued
        // together, and only a call that does not wait can return the EV_NONE that ends the loop.
        ev_get(&e, 1);
        while (e.kind != EV_NONE) {
            out.push_back(e);
            ev_get(&e, 0);
        }
        return out;
    }

    void push_shift(host::InputKind kind) {
        host::InputTransition t;
        t.kind = kind;
        machine().feed.push(t);
    }
};

std::string describe(const std::vector<Event>& events) {
    std::string s;
    for (const Event& e : events) s += "{" + std::to_string(e.kind) + "," + std::to_string(e.code) + "}";
    return s;
}

// The mark cell shows exactly this text: drawing it again changes nothing.
::testing::AssertionResult mark_shows(const char* text) {
    std::vector<uint8_t> before = testing::frame_copy();
    // The cursor is put back so that a test can still check where the mode change left it. The
    // current style must be the one the mark was drawn in, or the frames differ.
    int16_t x = txt_abs_x(), y = txt_abs_y();
    txt_goto_abs(MARK_X, 0);
    txt_draw_abs(text);
    txt_goto_abs(x, y);
    std::string diff = testing::frame_difference(before, testing::frame_copy());
    if (diff.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the mark is not \"" << text << "\": " << diff;
}

TEST_F(KeyModeTest, EachModeAnnouncesItsCursorKeys) {
    struct Key {
        const char* line;
        int16_t code;
    } keys[] = {{"key Up", KEY_UP},     {"key Down", KEY_DOWN}, {"key Left", KEY_LEFT}, {"key Right", KEY_RIGHT},
                {"key a", 'a'},         {"key PgUp", KEY_PGUP}, {"key Home", KEY_HOME}, {"key Enter", KEY_ENTER}};
    auto command_for = [](int mode, int16_t key) -> int16_t {
        bool vertical = key == KEY_UP || key == KEY_DOWN;
        bool horizontal = key == KEY_LEFT || key == KEY_RIGHT;
        if (!vertical && !horizontal) return 0;
        switch (mode) {
            case 1: return CMD_KEY_MOVE;
            case 2: return CMD_KEY_RESIZE;
            case 3: return vertical ? CMD_KEY_VSCROLL : CMD_KEY_HSCROLL;
            default: return 0;
        }
    };
    for (int mode = 0; mode < 4; ++mode) {
        kbd_mode_reset();
        alt_presses(mode);
        ASSERT_EQ(kbd_mode, mode);
        for (const Key& k : keys) {
            std::vector<Event> got = events_of_key(k.line);
            int16_t command = command_for(mode, k.code);
            std::vector<Event> expected;
            // The command comes before its key: in mode 3 Up gives CMD_KEY_VSCROLL, then KEY_UP,
            // while PgUp and Home stay single keys.
            if (command != 0) expected.push_back({EV_COMMAND, command, 0, 0});
            expected.push_back({EV_KEY, k.code, 0, 0});
            EXPECT_EQ(describe(got), describe(expected)) << "mode " << mode << ", " << k.line;
        }
    }
}

TEST_F(KeyModeTest, FlagsFollowTheMode) {
    struct Flags {
        // Entry i belongs to mode (i + 1) % 4, as the first press leaves mode 0. Mode 2 sets move
        // as well as resize, so the move flag alone does not identify mode 1.
        uint16_t move, resize, scroll;
    } expected[] = {{1, 0, 0}, {1, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        alt_presses(1);
        EXPECT_EQ(kbd_mode, (i + 1) % 4);
        EXPECT_EQ(kbd_flag_move, expected[i].move) << "after " << i + 1 << " presses";
        EXPECT_EQ(kbd_flag_resize, expected[i].resize) << "after " << i + 1 << " presses";
        EXPECT_EQ(kbd_flag_scroll, expected[i].scroll) << "after " << i + 1 << " presses";
    }
}

TEST_F(KeyModeTest, TheMarkCyclesAndFourPressesEraseIt) {
    txt_goto_abs(100, 50);
    const char* marks[] = {"A", "S", "C"};
    for (const char* mark : marks) {
        alt_presses(1);
        EXPECT_TRUE(mark_shows(mark));
        // mark_shows would also pass if drawing had no effect at all; lit pixels rule that out.
        EXPECT_GT(testing::count_set(MARK_X, 0, MARK_X + 7, 15), 0) << mark;
        EXPECT_EQ(txt_abs_x(), MARK_X + 8);  // the cursor is left after the mark
        EXPECT_EQ(txt_abs_y(), 0);
    }
    alt_presses(1);
    EXPECT_EQ(kbd_mode, 0);
    EXPECT_EQ(testing::count_set(MARK_X, 0, MARK_X + 7, 15), 0);  // a blank in style 0 clears the cell
}

TEST_F(KeyModeTest, TheMarkIsDrawnInTheCurrentStyle) {
    txt_set_style(4);  // inverse: a blank is a filled cell
    alt_presses(4);
    // Four presses end in mode 0, whose mark is a blank; in inverse it lights the whole cell, 8 by
    // 16 or 128 pixels.
    EXPECT_EQ(testing::count_set(MARK_X, 0, MARK_X + 7, 15), 8 * 16);
}

TEST_F(KeyModeTest, HoldingAltCountsAsOnePress) {
    push_shift(host::InputKind::AltDown);
    // Only the change from up to down counts: six polls with Alt held stop at mode 1, and the
    // release adds nothing.
    for (int i = 0; i < 6; ++i) kbd_poll_shift();
    EXPECT_EQ(kbd_mode, 1);
    push_shift(host::InputKind::AltUp);
    for (int i = 0; i < 3; ++i) kbd_poll_shift();
    EXPECT_EQ(kbd_mode, 1);
    alt_presses(1);
    EXPECT_EQ(kbd_mode, 2);
}

TEST_F(KeyModeTest, AltIsSeenThroughEveryKeyboardRead) {
    script("alt\nkey Right");
    Event e;
    // The wait reads past both Alt transitions before it meets the key, so mode 1 is already set
    // when Right is queued.
    ev_get(&e, 1);
    EXPECT_EQ(e.kind, EV_COMMAND);
    EXPECT_EQ(e.code, CMD_KEY_MOVE);
    ev_get(&e, 0);
    EXPECT_EQ(e.kind, EV_KEY);
    EXPECT_EQ(e.code, KEY_RIGHT);
}

TEST_F(KeyModeTest, ResetGoesBackToModeZeroAndErasesTheMark) {
    alt_presses(2);
    ASSERT_TRUE(mark_shows("S"));
    kbd_mode_reset();
    EXPECT_EQ(kbd_mode, 0);
    EXPECT_EQ(kbd_flag_move + kbd_flag_resize + kbd_flag_scroll, 0);
    EXPECT_EQ(kbd_alt_prev + kbd_alt_now, 0);
    EXPECT_EQ(testing::count_set(MARK_X, 0, MARK_X + 7, 15), 0);
    std::vector<Event> got = events_of_key("key Right");
    EXPECT_EQ(describe(got), describe({{EV_KEY, KEY_RIGHT, 0, 0}}));
}

// The command of a pair has its position cleared; the key slot after it
// keeps what an earlier event left there.
TEST_F(KeyModeTest, OnlyTheFirstSlotOfAPairIsCleared) {
    ev_post(EV_MOUSE, MOUSE_PRESS, 11, 12);
    ev_post(EV_MOUSE, MOUSE_PRESS, 21, 22);
    ev_post(EV_MOUSE, MOUSE_PRESS, 31, 32);
    // The slots keep their positions through the flush. Up then takes slot 0, cleared to 0, 0, and
    // slot 1, which still holds 21, 22; the single key a takes slot 2 and clears its 31, 32.
    ev_flush();
    alt_presses(1);
    std::vector<Event> got = events_of_key("key Up");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].x, 0);
    EXPECT_EQ(got[0].y, 0);
    EXPECT_EQ(got[1].x, 21);
    EXPECT_EQ(got[1].y, 22);
    got = events_of_key("key a");  // a single key's slot is cleared
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].x, 0);
    EXPECT_EQ(got[0].y, 0);
}

}  // namespace
}  // namespace somarik
