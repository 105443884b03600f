// SDL events into the input feed: Alt presses for the window-key mode (and
// the Alt transitions around focus changes that must not count), keys and
// text, mouse samples in order, and the host's own keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>
#include <string>
#include <vector>

#include <somarik/host/machine/feed.h>
#include <somarik/host/machine/mouse_driver.h>
#include <somarik/host/sdl/sdl_input.h>

#include "tests/support/host_fixtures.h"

namespace somarik::host {
namespace {

SDL_Event key_event(Uint32 type, SDL_Keycode sym, uint16_t mod, uint32_t ms, bool repeat) {
    SDL_Event e{};
    e.type = type;
    e.key.timestamp = ms;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}
SDL_Event down(SDL_Keycode sym, uint16_t mod = 0, uint32_t ms = 5000, bool repeat = false) {
    return key_event(SDL_KEYDOWN, sym, mod, ms, repeat);
}
SDL_Event up(SDL_Keycode sym, uint16_t mod = 0, uint32_t ms = 5000) { return key_event(SDL_KEYUP, sym, mod, ms, false); }
SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
}
SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event button(int x, int y, bool pressed, uint8_t which = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event window(uint8_t event, uint32_t ms = 5000) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.timestamp = ms;
    return e;
}
SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() {
        driver.resets = 1;  // the program has started the mouse driver
        // The input asks SDL about the keyboard, as the window would have opened it.
        std::string error;
        if (!sdl_library_open(&error)) ADD_FAILURE() << error;
    }

    // Hands the events to the input as one batch.
    void events(std::initializer_list<SDL_Event> list) {
        for (const SDL_Event& e : list) input.handle(e);
        input.end_batch();
    }

    // What the feed holds, in order (take_fed).
    std::string fed() { return somarik::testing::take_fed(feed); }

    InputFeed feed;
    MouseDriver driver;
    View view = make_view(640, 400, 640, 400, 640, 200);  // scale 1: each screen row is two window rows
    SdlInput input{feed, driver, view};
};

// ---- Alt

TEST_F(SdlInputTest, EachWholeAltPressIsOneDownAndUpHoweverFast) {
    events({down(SDLK_LALT), up(SDLK_LALT)});
    EXPECT_EQ(fed(), "alt+ alt-");
    // Two presses inside one batch stay two presses.
    events({down(SDLK_LALT), up(SDLK_LALT), down(SDLK_LALT), up(SDLK_LALT)});
    EXPECT_EQ(fed(), "alt+ alt- alt+ alt-");
    // Holding Alt (with the system's repeats) is one press; so are both Alts together.
    events({down(SDLK_LALT), down(SDLK_LALT, 0, 5000, true), down(SDLK_LALT, 0, 5000, true), up(SDLK_LALT)});
    EXPECT_EQ(fed(), "alt+ alt-");
    events({down(SDLK_LALT), down(SDLK_RALT), up(SDLK_LALT), up(SDLK_RALT)});
    EXPECT_EQ(fed(), "alt+ alt-");
}

TEST_F(SdlInputTest, AnAltPressComesBeforeTheKeysTypedAfterIt) {
    events({down(SDLK_LALT), up(SDLK_LALT), down(SDLK_RIGHT), up(SDLK_RIGHT)});
    EXPECT_EQ(fed(), "alt+ alt- key 4D00");
    // ... and between the mouse samples around it.
    events({motion(10, 10), down(SDLK_LALT), up(SDLK_LALT), motion(20, 20), motion(30, 30)});
    EXPECT_EQ(fed(), "mouse 10,5 0 alt+ alt- mouse 30,15 0");
}

TEST_F(SdlInputTest, AltUsedWithAKeyOrAButtonDoesNotCount) {
    events({down(SDLK_LALT), down(SDLK_x, KMOD_LALT), text("x"), up(SDLK_x, KMOD_LALT), up(SDLK_LALT)});
    EXPECT_EQ(fed(), "key 2D00");  // the Alt word, without the typed x
    events({down(SDLK_LALT), button(10, 10, true), button(10, 10, false), up(SDLK_LALT)});
    EXPECT_EQ(fed(), "mouse 10,5 1 mouse 10,5 0");
    events({down(SDLK_LCTRL), down(SDLK_LALT), up(SDLK_LALT), up(SDLK_LCTRL)});
    EXPECT_EQ(fed(), "alt+ alt-") << "Ctrl pressed before Alt does not make it a combination";
    events({down(SDLK_LALT), down(SDLK_LSHIFT, KMOD_LALT), up(SDLK_LSHIFT), up(SDLK_LALT)});
    EXPECT_EQ(fed(), "");
}

TEST_F(SdlInputTest, SwitchingAwayWithAltDoesNotStepTheMode) {
    // Alt+Tab to another window: SDL sends Alt's release just before the focus loss.
    events({down(SDLK_LALT, KMOD_LALT, 1000), up(SDLK_LALT, 0, 1200), window(SDL_WINDOWEVENT_FOCUS_LOST, 1200)});
    EXPECT_EQ(fed(), "");
    // Coming back: SDL reports Alt held (from the other window) as the focus
    // arrives, then the user lets it go.
    input.focus_gained(true, false, 3000);
    events({down(SDLK_LALT, KMOD_LALT, 3000), up(SDLK_LALT, 0, 3300)});
    EXPECT_EQ(fed(), "");
    // A later press is a press, and typing is not taken for Alt combinations.
    events({down(SDLK_LALT, KMOD_LALT, 4000), up(SDLK_LALT, 0, 4100), down(SDLK_b, 0, 4200), text("b")});
    EXPECT_EQ(fed(), "alt+ alt- key 3062");
}

TEST_F(SdlInputTest, AnAltReportedWithTheFocusDoesNotCount) {
    events({window(SDL_WINDOWEVENT_FOCUS_GAINED, 1000), down(SDLK_LALT, KMOD_LALT, 1000 + AltFilter::FOCUS_SETTLE_MS / 2),
            up(SDLK_LALT, 0, 1500)});
    EXPECT_EQ(fed(), "");
    events({down(SDLK_LALT, KMOD_LALT, 2000), up(SDLK_LALT, 0, 2100)});
    EXPECT_EQ(fed(), "alt+ alt-");
}

TEST_F(SdlInputTest, AnAltHeldWhileTheFocusWentAwayIsNotStuck) {
    events({down(SDLK_LALT, KMOD_LALT), window(SDL_WINDOWEVENT_FOCUS_LOST)});
    // The release went to another window; typing here is plain typing.
    events({down(SDLK_a), text("a")});
    EXPECT_EQ(fed(), "key 1E61");
    // Alt thought held at the focus gain, while SDL's key reports show it up.
    input.focus_gained(false, true, 7000);
    events({down(SDLK_c, 0, 8000), text("c")});
    EXPECT_EQ(fed(), "key 2E63");
}

// ---- keys and text

TEST_F(SdlInputTest, KeysAndTextArriveInOrder) {
    events({down(SDLK_h), text("h"), down(SDLK_i), text("i"), down(SDLK_RETURN), down(SDLK_F1), down(SDLK_ESCAPE)});
    EXPECT_EQ(fed(), "key 2368 key 1769 key 1C0D key 3B00 key 011B");
    // The system's key repeat delivers repeated presses.
    events({down(SDLK_DOWN), down(SDLK_DOWN, 0, 5000, true), down(SDLK_DOWN, 0, 5000, true)});
    EXPECT_EQ(fed(), "key 5000 key 5000 key 5000");
}

TEST_F(SdlInputTest, HostKeysAreActionsNotKeys) {
    EXPECT_EQ(input.handle(down(SDLK_F12)), HostAction::Screenshot);
    EXPECT_EQ(input.handle(down(SDLK_F12, 0, 5000, true)), HostAction::None);
    EXPECT_EQ(input.handle(down(SDLK_INSERT, KMOD_LSHIFT)), HostAction::Paste);
    EXPECT_EQ(input.handle(down(SDLK_v, KMOD_LCTRL | KMOD_RSHIFT)), HostAction::Paste);
    EXPECT_EQ(fed(), "");
    EXPECT_EQ(input.handle(down(SDLK_INSERT)), HostAction::None);
    EXPECT_EQ(input.handle(down(SDLK_v, KMOD_LCTRL)), HostAction::None);
    EXPECT_EQ(fed(), "key 5200 key 2F16");
    EXPECT_EQ(input.handle(quit()), HostAction::Close);
    EXPECT_EQ(input.handle(window(SDL_WINDOWEVENT_CLOSE)), HostAction::Close);
    EXPECT_EQ(input.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED)), HostAction::Redraw);
    EXPECT_EQ(input.handle(window(SDL_WINDOWEVENT_EXPOSED)), HostAction::Redraw);
}

TEST_F(SdlInputTest, PastedKeysQueueBehindWhatCameBefore) {
    events({down(SDLK_a), text("a")});
    EXPECT_EQ(input.paste("A\xEF\xBD\xB1", 10), 2u);
    EXPECT_EQ(fed(), "key 1E61 key 1E41 key 00B1");
    EXPECT_EQ(input.paste("xyz", 2), 3u) << "the whole text's characters, of which two are typed";
    EXPECT_EQ(fed(), "key 2D78 key 1579");
}

// An input method commits its text as text input: each double-byte character
// becomes its Shift-JIS lead and trail bytes; what the system cannot show is
// left out and counted, never half a character.
TEST_F(SdlInputTest, CommittedTextBecomesDoubleByteKeys) {
    events({text("\xE6\xBC\xA2\xE5\xAD\x97"), down(SDLK_RETURN)});  // kan ji
    EXPECT_EQ(fed(), "key 008A key 00BF key 008E key 009A key 1C0D");
    EXPECT_EQ(input.take_dropped(), 0u);
    events({text("a\xF0\x9F\x98\x80\xE3\x81\x82\xE2\x82\xAC")});  // a, an emoji, hiragana a, euro
    EXPECT_EQ(fed(), "key 1E61 key 0082 key 00A0");
    EXPECT_EQ(input.take_dropped(), 2u);
    EXPECT_EQ(input.take_dropped(), 0u) << "counted once";
}

// The parts SDL cuts a long commit into (text events one after the other)
// are one text run; text after a key press, or in the next batch, another.
TEST_F(SdlInputTest, TheTextEventsOfOneRunShareATextRun) {
    events({text("ab"), text("\xE6\xBC\xA2"), down(SDLK_RETURN), text("c")});
    events({text("d")});
    std::vector<uint32_t> runs;
    while (!feed.empty()) runs.push_back(feed.pop().text_run);
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_NE(runs[0], 0u);
    EXPECT_EQ(runs[1], runs[0]);
    EXPECT_EQ(runs[3], runs[0]) << "the kanji's trail byte";
    EXPECT_EQ(runs[4], 0u) << "Enter, pressed by itself";
    EXPECT_NE(runs[5], 0u);
    EXPECT_NE(runs[5], runs[0]);
    EXPECT_NE(runs[6], runs[5]);
}

// What the input method composes: the text with its cursor or segment,
// however long (SDL's extended event, whose text the input frees), gone once
// it commits, ends or the window loses the focus; it types nothing.
TEST_F(SdlInputTest, EditingEventsAreTheCompositionNotKeys) {
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    SDL_strlcpy(edit.edit.text, "\xE3\x81\x8B\xE3\x81\xAA", sizeof edit.edit.text);
    edit.edit.start = 1;
    edit.edit.length = 1;
    EXPECT_EQ(input.handle(edit), HostAction::Compose);
    EXPECT_EQ(input.composition(), (Composition{"\xE3\x81\x8B\xE3\x81\xAA", 1, 1}));
    std::string long_text;
    for (int i = 0; i < 20; ++i) long_text += "\xE6\xBC\xA2";
    SDL_Event ext{};
    ext.type = SDL_TEXTEDITING_EXT;
    ext.editExt.text = SDL_strdup(long_text.c_str());
    ext.editExt.start = 20;
    ext.editExt.length = 0;
    EXPECT_EQ(input.handle(ext), HostAction::Compose);
    EXPECT_EQ(input.composition(), (Composition{long_text, 20, 0}));
    input.end_batch();
    EXPECT_EQ(fed(), "");
    EXPECT_EQ(input.handle(text("\xE6\xBC\xA2")), HostAction::Compose);
    EXPECT_EQ(input.composition(), Composition{});
    input.handle(edit);
    input.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(input.composition(), Composition{});
}

// ---- mouse

TEST_F(SdlInputTest, NoClickIsLostAndMotionsMergeBetweenThem) {
    events({motion(10, 20), motion(20, 40), motion(30, 60), button(30, 60, true), button(30, 60, false),
            motion(40, 80)});
    EXPECT_EQ(fed(), "mouse 30,30 0 mouse 30,30 1 mouse 30,30 0 mouse 40,40 0");
    // Right button is bit 1; a drag carries the buttons.
    events({button(2, 2, true, SDL_BUTTON_RIGHT), motion(4, 4), button(4, 4, false, SDL_BUTTON_RIGHT)});
    EXPECT_EQ(fed(), "mouse 2,1 2 mouse 4,2 2 mouse 4,2 0");
    // Other buttons and motion inside one screen pixel give nothing.
    events({button(4, 4, true, SDL_BUTTON_MIDDLE), motion(4, 5)});
    EXPECT_EQ(fed(), "");
}

TEST_F(SdlInputTest, AButtonHeldWhenTheFocusGoesIsReleased) {
    events({button(100, 100, true), window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_EQ(fed(), "mouse 100,50 1 mouse 100,50 0");
    events({button(100, 100, false)});  // its late release changes nothing
    EXPECT_EQ(fed(), "");
}

TEST_F(SdlInputTest, BeforeTheDriverStartsTheMouseOnlyMovesItsState) {
    driver.resets = 0;
    events({motion(50, 60), button(50, 60, true)});
    EXPECT_EQ(fed(), "");
    EXPECT_EQ(feed.mouse_x(), 50);
    EXPECT_EQ(feed.mouse_y(), 30);
    EXPECT_EQ(feed.mouse_buttons(), 1);
}

TEST_F(SdlInputTest, WithoutADriverTheMouseDoesNothing) {
    driver.installed = false;
    events({motion(50, 60), button(50, 60, true), button(50, 60, false)});
    EXPECT_EQ(fed(), "");
    EXPECT_EQ(feed.mouse_x(), 0);
    EXPECT_FALSE(input.pointer_over_screen());
}

TEST_F(SdlInputTest, ThePointerIsMappedThroughTheLetterbox) {
    view = make_view(1000, 900, 1000, 900, 640, 200);  // scale 1 box at (180, 250), bars around
    events({motion(180 + 320, 250 + 200)});
    EXPECT_EQ(fed(), "mouse 320,100 0");
    EXPECT_TRUE(input.pointer_over_screen());
    events({motion(10, 10)});  // over the bar: the pointer stays at the screen's corner
    EXPECT_EQ(fed(), "mouse 0,0 0");
    EXPECT_FALSE(input.pointer_over_screen());
}

}  // namespace
}  // namespace somarik::host
