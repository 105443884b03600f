// The page's events into the input feed: Alt presses for the window-key mode
// (and those that must not count), keys, pasted characters, and the mouse as
// one sample per button change with the motions between merged.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include <somarik/host/machine/feed.h>
#include <somarik/host/machine/mouse_driver.h>
#include <somarik/host/web/web_input.h>
#include <somarik/host/web/web_keys.h>

#include "tests/support/host_fixtures.h"

namespace somarik::host {
namespace {

WebEvent key(WebEventKind kind, const char* k, const char* code, uint8_t mods, uint32_t ms) {
    WebEvent e;
    e.kind = kind;
    e.key = k;
    e.code = code;
    e.mods = mods;
    e.ms = ms;
    return e;
}
WebEvent down(const char* k, const char* code, uint8_t mods = 0, uint32_t ms = 5000) {
    return key(WebEventKind::KeyDown, k, code, mods, ms);
}
WebEvent up(const char* k, const char* code, uint8_t mods = 0, uint32_t ms = 5000) {
    return key(WebEventKind::KeyUp, k, code, mods, ms);
}
WebEvent alt_down(uint32_t ms = 5000) { return down("Alt", "AltLeft", dom_mod::ALT, ms); }
WebEvent alt_up(uint32_t ms = 5000) { return up("Alt", "AltLeft", 0, ms); }
WebEvent mouse(WebEventKind kind, int16_t x, int16_t y, uint8_t button = WebInput::DOM_LEFT) {
    WebEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.inside = true;
    e.button = button;
    return e;
}
WebEvent move(int16_t x, int16_t y) { return mouse(WebEventKind::MouseMove, x, y); }
WebEvent press(int16_t x, int16_t y, uint8_t button = WebInput::DOM_LEFT) {
    return mouse(WebEventKind::MouseDown, x, y, button);
}
WebEvent release(int16_t x, int16_t y, uint8_t button = WebInput::DOM_LEFT) {
    return mouse(WebEventKind::MouseUp, x, y, button);
}
WebEvent simple(WebEventKind kind, uint32_t ms = 5000) {
    WebEvent e;
    e.kind = kind;
    e.ms = ms;
    return e;
}
WebEvent pasted(uint32_t code_point) {
    WebEvent e;
    e.kind = WebEventKind::Char;
    e.code_point = code_point;
    return e;
}

class WebInputTest : public ::testing::Test {
protected:
    WebInputTest() { driver.resets = 1; }  // the program has started the mouse driver

    // Hands the events to the input as one batch.
    void events(std::initializer_list<WebEvent> list) {
        for (const WebEvent& e : list) input.handle(e);
        input.end_batch();
    }

    // What the feed holds, in order (take_fed).
    std::string fed() { return somarik::testing::take_fed(feed); }

    InputFeed feed;
    MouseDriver driver;
    WebInput input{feed, driver};
};

TEST_F(WebInputTest, AnAltPressAloneStepsTheModeOnce) {
    events({alt_down(), alt_up()});
    EXPECT_EQ(fed(), "alt+ alt-");
    events({alt_down(), alt_down(), alt_down(), alt_up()});  // held: the key repeats
    EXPECT_EQ(fed(), "alt+ alt-") << "holding Alt counts as one press";
    events({down("Alt", "AltRight", dom_mod::ALT), up("Alt", "AltRight")});
    EXPECT_EQ(fed(), "alt+ alt-") << "the right Alt key too";
}

TEST_F(WebInputTest, AltUsedWithAnotherKeyGivesItsAltWordAndNoStep) {
    events({alt_down(), down("x", "KeyX", dom_mod::ALT), up("x", "KeyX", dom_mod::ALT), alt_up()});
    EXPECT_EQ(fed(), "key 2D00");
    events({alt_down(), press(10, 10), release(10, 10), alt_up()});
    EXPECT_EQ(fed(), "mouse 10,10 1 mouse 10,10 0") << "Alt with a click";
    events({alt_down(), down("F12", "F12", dom_mod::ALT), alt_up()});
    EXPECT_EQ(fed(), "") << "Alt with a key the page kept for itself";
}

TEST_F(WebInputTest, AltAroundAFocusChangeNeverSteps) {
    events({alt_down(), simple(WebEventKind::FocusOut)});  // Alt+Tab to another window
    events({simple(WebEventKind::FocusIn, 9000), alt_up(9050)});  // its release comes back with the focus
    EXPECT_EQ(fed(), "");
    events({alt_down(10000), alt_up(10100), simple(WebEventKind::FocusOut)});
    EXPECT_EQ(fed(), "") << "a release just before a focus loss";
    events({simple(WebEventKind::FocusIn, 20000), alt_down(20040), alt_up(20060)});
    EXPECT_EQ(fed(), "") << "an Alt press that came with the focus";
    events({alt_down(21000), alt_up(21010)});
    EXPECT_EQ(fed(), "alt+ alt-") << "and a press well after it counts";
}

TEST_F(WebInputTest, AnAltReleaseThatWentAstrayIsForgotten) {
    events({alt_down()});  // its release went to another window (no focus loss seen)
    events({down("a", "KeyA")});  // the page says no Alt is down
    EXPECT_EQ(fed(), "key 1E61") << "a plain a, not Alt+A";
}

TEST_F(WebInputTest, KeysArriveInOrderAndPastedCharactersAsKeys) {
    events({down("h", "KeyH"), down("ArrowUp", "ArrowUp"), down("I", "KeyI", dom_mod::SHIFT)});
    EXPECT_EQ(fed(), "key 2368 key 4800 key 1749");
    events({pasted('O'), pasted('\n'), pasted(0x1F600), pasted('k'), pasted(0xFF71)});
    EXPECT_EQ(fed(), "key 184F key 256B key 00B1") << "characters the machine cannot type are skipped";
    EXPECT_EQ(input.take_dropped(), 2u) << "and counted";
    EXPECT_EQ(input.take_dropped(), 0u);
    events({down("v", "KeyV", dom_mod::CTRL), up("v", "KeyV", dom_mod::CTRL)});
    EXPECT_EQ(fed(), "") << "the paste key itself types nothing";
}

// What an input method commits (or the page pastes) arrives a character at a
// time; a double-byte character becomes its Shift-JIS lead and trail bytes.
// So does one a key press types by itself (a kana layout without an input
// method).
TEST_F(WebInputTest, DoubleByteCharactersBecomeTheirLeadAndTrailKeys) {
    events({pasted(0x6F22), pasted(0x5B57), pasted(0x3042)});  // kan ji a
    EXPECT_EQ(fed(), "key 008A key 00BF key 008E key 009A key 0082 key 00A0");
    events({down("\xE3\x81\xA1", "KeyA"), down("\xC3\xA9", "KeyE")});  // chi, e-acute
    EXPECT_EQ(fed(), "key 0082 key 00BF");
    EXPECT_EQ(input.take_dropped(), 1u) << "e-acute cannot be shown";
    events({down("\xE3\x81\xA1", "KeyA", dom_mod::CTRL), down("Process", "KeyA")});
    EXPECT_EQ(fed(), "") << "a command, and a key the input method is taking";
    EXPECT_EQ(input.take_dropped(), 0u);
}

TEST_F(WebInputTest, MotionsMergeAndEveryButtonChangeIsASample) {
    events({move(1, 1), move(2, 2), move(3, 4)});
    EXPECT_EQ(fed(), "mouse 3,4 0") << "the motions of one batch merge into the last";
    events({move(5, 5), press(6, 6), release(6, 6), press(6, 6), release(7, 6)});
    EXPECT_EQ(fed(), "mouse 5,5 0 mouse 6,6 1 mouse 6,6 0 mouse 6,6 1 mouse 7,6 0") << "no click is lost";
    events({press(8, 8, WebInput::DOM_RIGHT), press(8, 8), release(8, 8, WebInput::DOM_RIGHT), release(8, 8)});
    EXPECT_EQ(fed(), "mouse 8,8 2 mouse 8,8 3 mouse 8,8 1 mouse 8,8 0");
    events({press(9, 9, 1), move(8, 8)});
    EXPECT_EQ(fed(), "") << "the middle button, and no move off the pixel";
}

TEST_F(WebInputTest, AFocusLossLetsGoOfAHeldButton) {
    events({press(20, 30), move(25, 30), simple(WebEventKind::FocusOut)});
    EXPECT_EQ(fed(), "mouse 20,30 1 mouse 25,30 1 mouse 25,30 0");
}

TEST_F(WebInputTest, BeforeTheProgramStartsTheDriverTheMouseOnlyMovesTheState) {
    driver.resets = 0;
    events({move(100, 50), press(100, 50)});
    EXPECT_EQ(fed(), "");
    EXPECT_EQ(feed.mouse_x(), 100);
    EXPECT_EQ(feed.mouse_buttons(), 1);
}

TEST_F(WebInputTest, WithoutAMouseDriverTheMouseFeedsNothing) {
    driver.installed = false;
    events({move(100, 50), press(100, 50), release(100, 50)});
    EXPECT_EQ(fed(), "");
    EXPECT_TRUE(input.pointer_over_screen()) << "the page still knows where the pointer is";
    events({simple(WebEventKind::Leave)});
    EXPECT_FALSE(input.pointer_over_screen());
}

// The page's close button is a close request at once, whatever waits in the feed.
TEST_F(WebInputTest, TheCloseButtonIsACloseRequest) {
    events({down("a", "KeyA"), simple(WebEventKind::Close)});
    EXPECT_TRUE(feed.take_close_request());
    EXPECT_FALSE(feed.take_close_request()) << "taken once";
    EXPECT_EQ(fed(), "key 1E61");
}

}  // namespace
}  // namespace somarik::host
