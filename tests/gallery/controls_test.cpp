// The controls window of the gallery, driven as a user drives it: every
// control answers the mouse, the list box also takes Up and Down, and the
// window follows the window protocol (leave, close, reopen, move, resize).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <somarik/gfx/screen.h>
#include <somarik/host/machine/machine_core.h>

#include "gallery/controls_window.h"
#include "gallery/greeting_dialog.h"
#include "tests/gallery/gallery_run.h"
#include "tests/support/system_test.h"

namespace somarik::gallerytest {
namespace {

const GalleryControls& c = gallery_controls;

enum Field { DECIMAL, HEX, LONG, REAL, CHOICE, POWER };

struct FieldCase {
    const char* name;
    Field field;
    bool up;
    int samples;  // held samples after the press; each steps once more
    std::function<bool()> holds;
};

TEST(GalleryControls, ValueFieldsStepWithTheirArrows) {
    const FieldCase cases[] = {
        {"decimal up", DECIMAL, true, 0, [] { return c.decimal->value.i == 43; }},
        {"decimal held down", DECIMAL, false, 3, [] { return c.decimal->value.i == 38; }},
        {"hex down", HEX, false, 0, [] { return c.hex->value.u == 0x1F7F; }},
        {"long up", LONG, true, 1, [] { return c.longint.value.l == 70002; }},
        {"real up by the gallery's step", REAL, true, 0, [] { return c.real->value.r == 2.75f; }},
        {"choice down", CHOICE, false, 0, [] { return c.choice.value.i == 0; }},
        {"choice stops at its last text", CHOICE, true, 5, [] { return c.choice.value.i == 3; }},
        {"switch toggles", POWER, true, 0, [] { return c.power.value.i == 0; }},
    };
    for (const FieldCase& fc : cases) {
        SCOPED_TRACE(fc.name);
        const Rect& arrow = fc.up ? layout().value_up[fc.field] : layout().value_down[fc.field];
        GalleryRun run = run_gallery(held(centre(arrow), fc.samples));
        EXPECT_TRUE(fc.holds());
    }
}

TEST(GalleryControls, SlidersStepWhileAnArrowIsHeldAndFollowADrag) {
    {
        // The press starts the arrow loop; each held sample then steps once.
        GalleryRun run = run_gallery(held(centre(layout().volume_up), 3) + held(centre(layout().balance_down), 2));
        EXPECT_EQ(c.volume->value, 73);
        EXPECT_EQ(c.balance->value, -12);
    }
    {
        // The knob dragged 36 pixels up the 180-pixel track: a fifth of the range more.
        const Point from = centre(layout().volume_knob);
        const Point to = {from.x, static_cast<int16_t>(from.y - 36)};
        const std::string drag = press(from) + "move " + std::to_string(to.x) + " " + std::to_string(to.y) + "\n";
        GalleryRun run = run_gallery(drag + release(to));
        EXPECT_NEAR(c.volume->value, 70 + 20, 1);
    }
}

// The item rows of the list box, as the screen shows them: the selected one inverse.
int inverse_row(const ListBox& l) {
    int found = -1;
    for (int r = 0; r < l.rows; ++r) {
        const int x = layout().content.x + l.x + 2;
        const int y = layout().content.y + l.y + 22 + r * 16;
        const int width = l.width * 8;
        if (testing::count_set(x, y, x + width - 1, y + 15) > width * 16 / 2) {
            if (found >= 0) return -2;  // more than one
            found = r;
        }
    }
    return found;
}

std::string repeat(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line;
    return out;
}

struct ListCase {
    const char* name;
    std::string script;
    int selected;
    int top;
};

TEST(GalleryControls, ListBoxAnswersItsArrowsItsRowsAndTheUpAndDownKeys) {
    const Layout& l = layout();
    const ListCase cases[] = {
        {"down arrow", click(centre(l.list_down)) + click(centre(l.list_down)), 2, 0},
        {"up arrow at the top", click(centre(l.list_up)), 0, 0},
        {"a press on the third row", click(l.list_row[2]), 2, 0},
        {"Down three times", "key Down\nkey Down\nkey Down\n", 3, 0},
        {"Up at the top", "key Up\n", 0, 0},
        {"Down past the last row scrolls", repeat("key Down\n", 6), 6, 1},
        {"Down stops at the last item", repeat("key Down\n", 25), 19, 14},
        {"Down then Up", "key Down\nkey Down\nkey Up\n", 1, 0},
    };
    for (const ListCase& lc : cases) {
        SCOPED_TRACE(lc.name);
        GalleryRun run = run_gallery(lc.script);
        EXPECT_EQ(c.elements.selected, lc.selected);
        EXPECT_EQ(c.elements.top, lc.top);
        EXPECT_EQ(inverse_row(c.elements), lc.selected - lc.top) << "the highlighted row";
    }
}

TEST(GalleryControls, EnterShowsTheSelectedItemInANotice) {
    GalleryRun run = run_gallery("key Down\nkey Down\nkey Enter\n");
    EXPECT_TRUE(notice_shows(run, "Chosen: Lithium (Li)"));
}

TEST(GalleryControls, TextFieldKeepsAnEditEndedWithEnterAndDropsOneEndedWithEscape) {
    const Point field = centre(layout().text);
    {
        GalleryRun run = run_gallery(click(field) + "type Howdy\nkey Enter\n");
        EXPECT_STREQ(c.name.text, "Howdy, SOMARIK    ");
    }
    {
        GalleryRun run = run_gallery(click(field) + "type Howdy\nkey Esc\n");
        EXPECT_STREQ(c.name.text, "Hello, SOMARIK    ");
        EXPECT_EQ(c.window->state, WIN_ACTIVE) << "the Escape belonged to the edit, not to the window";
    }
}

// Kanji and kana typed into the text field arrive as their Shift-JIS lead
// and trail keys and are stored as whole characters.
TEST(GalleryControls, TheTextFieldTakesTypedJapaneseText) {
    const Point field = centre(layout().text);
    {
        // kan ji ka na, then Left over na and half-width katakana a over it
        GalleryRun run = run_gallery(click(field) +
                                     "type \xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\x8B\xE3\x81\xAA\n"
                                     "key Left\ntype \xEF\xBD\xB1\nkey Enter\n");
        EXPECT_STREQ(c.name.text, "\x8A\xBF\x8E\x9A\x82\xA9\xB1 OMARIK    ");
    }
    {
        // Delete takes the whole kanji; the end fills with blanks.
        GalleryRun run = run_gallery(click(field) + "type \xE6\xBC\xA2\nkey Left\nkey Del\nkey Enter\n");
        EXPECT_STREQ(c.name.text, "llo, SOMARIK      ");
    }
}

TEST(GalleryControls, CheckBoxTogglesItsMarkAndTheKeyHints) {
    const Rect box = layout().hints;
    // The mark fills the box's inside (the box is drawn two pixels above its hit area).
    auto marked = [&] { return testing::count_set(box.left + 3, box.top + 1, box.left + 9, box.top + 7) > 0; };

    // The reference has the focus where the clicks put it: on the check box
    // (three Tabs on from the list).
    GalleryRun shown = run_gallery("key Tab\nkey Tab\nkey Tab\n");
    ASSERT_TRUE(marked());
    ASSERT_EQ(ctl_focus_is(&c.focus, c.hints), 1);
    const std::vector<uint8_t> with_hints = testing::frame_copy();

    GalleryRun once = run_gallery(click(centre(box)));
    EXPECT_EQ(c.hints->spare, 0);
    EXPECT_FALSE(marked());
    const std::vector<uint8_t> without = testing::frame_copy();

    GalleryRun twice = run_gallery(click(centre(box)) + click(centre(box)));
    EXPECT_EQ(c.hints->spare, 1);
    EXPECT_TRUE(marked());
    // Only the press positions on the bar's right end may differ.
    auto below_bar = [](std::vector<uint8_t> frame) {
        frame.erase(frame.begin(), frame.begin() + 80 * 18);
        return frame;
    };
    EXPECT_EQ(below_bar(testing::frame_copy()), below_bar(with_hints)) << "two toggles give the first screen back";
    // One toggle took the hint line away: more changed than the box's mark.
    int changed = 0;
    for (size_t i = 80 * 18; i < with_hints.size(); ++i)
        changed += __builtin_popcount(static_cast<unsigned>(with_hints[i] ^ without[i]));
    EXPECT_GT(changed, testing::count_set(box.left + 2, box.top, box.left + 10, box.top + 8) + 200);
}

TEST(GalleryControls, PictureButtonShowsANoticeWhenClickedOnIt) {
    const Point picture = centre(layout().picture);
    {
        GalleryRun run = run_gallery(click(picture));
        EXPECT_TRUE(notice_shows(run, "Hello from the palmtop!"));
    }
    {
        // Pressed on it, released elsewhere: a push button does nothing then.
        GalleryRun run = run_gallery(press(picture) + release(centre(layout().text)));
        EXPECT_TRUE(no_notice());
    }
    {
        // Pressed elsewhere, released on it: nothing either.
        GalleryRun run = run_gallery(press(centre(layout().text)) + release(picture));
        EXPECT_TRUE(no_notice());
    }
}

// ---- every control from the keyboard alone

// The controls in Tab order; the list has the focus when the window opens.
enum Stop { S_DECIMAL, S_HEX, S_LONG, S_REAL, S_CHOICE, S_POWER, S_VOLUME, S_BALANCE, S_LIST, S_NUMBERS, S_NAME,
            S_HINTS, S_PICTURE, STOPS };

// Tabs from the list to a control.
std::string tabs_to(Stop stop) { return repeat("key Tab\n", (stop - S_LIST + STOPS) % STOPS); }

struct KeyCase {
    const char* name;
    std::string script;
    std::function<bool()> holds;
};

TEST(GalleryKeys, EveryControlWorksFromTheKeyboardAlone) {
    const KeyCase cases[] = {
        {"decimal up", tabs_to(S_DECIMAL) + "key Up\n", [] { return c.decimal->value.i == 43; }},
        {"decimal page down", tabs_to(S_DECIMAL) + "key PgDn\n", [] { return c.decimal->value.i == 32; }},
        {"decimal end", tabs_to(S_DECIMAL) + "key End\n", [] { return c.decimal->value.i == 999; }},
        {"hex home", tabs_to(S_HEX) + "key Home\n", [] { return c.hex->value.u == 0; }},
        {"long down", tabs_to(S_LONG) + "key Down\n", [] { return c.longint.value.l == 69999; }},
        {"real up", tabs_to(S_REAL) + "key Up\n", [] { return c.real->value.r == 2.75f; }},
        {"choice end", tabs_to(S_CHOICE) + "key End\n", [] { return c.choice.value.i == 3; }},
        {"switch", tabs_to(S_POWER) + "key Down\n", [] { return c.power.value.i == 0; }},
        {"volume up three", tabs_to(S_VOLUME) + "key Up\nkey Up\nkey Up\n", [] { return c.volume->value == 73; }},
        {"balance page up", tabs_to(S_BALANCE) + "key PgUp\n", [] { return c.balance->value == 0; }},
        {"list end", "key End\n", [] { return c.elements.selected == 19 && c.elements.top == 14; }},
        {"list page down", "key PgDn\n", [] { return c.elements.selected == 6 && c.elements.top == 1; }},
        {"numbers end", tabs_to(S_NUMBERS) + "key End\n",
         [] { return c.numbers.selected == 999999 && c.numbers.top == 999990; }},
        {"numbers page down", tabs_to(S_NUMBERS) + "key PgDn\nkey Down\n", [] { return c.numbers.selected == 11; }},
        {"text typed", tabs_to(S_NAME) + "type Howdy\nkey Enter\n",
         [] { return std::string(c.name.text) == "Howdy, SOMARIK    " && c.name.end_key == KEY_ENTER; }},
        {"text thrown away", tabs_to(S_NAME) + "key Enter\ntype Howdy\nkey Esc\n",
         [] { return std::string(c.name.text) == "Hello, SOMARIK    " && c.window->state == WIN_ACTIVE; }},
        {"an edit ended with Tab moves on", tabs_to(S_NAME) + "type Hi\nkey Tab\n",
         [] { return std::string(c.name.text) == "Hillo, SOMARIK    " && ctl_focus_is(&c.focus, c.hints) == 1; }},
        {"check box with Space", tabs_to(S_HINTS) + "key Space\n", [] { return c.hints->spare == 0; }},
        {"check box twice", tabs_to(S_HINTS) + "key Space\nkey Enter\n", [] { return c.hints->spare == 1; }},
        {"Shift+Tab walks back", "key ShiftTab\nkey Up\n", [] { return c.balance->value == -9; }},
        {"Tab goes round", repeat("key Tab\n", STOPS) + "key Down\n", [] { return c.elements.selected == 1; }},
    };
    for (const KeyCase& kc : cases) {
        SCOPED_TRACE(kc.name);
        GalleryRun run = run_gallery(kc.script);
        EXPECT_TRUE(kc.holds());
    }
}

TEST(GalleryKeys, EnterOnThePictureButtonAndOnTheListShowTheirNotices) {
    {
        GalleryRun run = run_gallery(tabs_to(S_PICTURE) + "key Enter\n");
        EXPECT_TRUE(notice_shows(run, "Hello from the palmtop!"));
    }
    {
        GalleryRun run = run_gallery("key Down\nkey Down\nkey Enter\n");
        EXPECT_TRUE(notice_shows(run, "Chosen: Lithium (Li)"));
    }
    {
        GalleryRun run = run_gallery(tabs_to(S_NUMBERS) + "key End\nkey Enter\n");
        EXPECT_TRUE(notice_shows(run, "Chosen: 999999 (F423Fh)"));
    }
    {
        // Enter on another control shows no element.
        GalleryRun run = run_gallery(tabs_to(S_VOLUME) + "key Enter\n");
        EXPECT_TRUE(no_notice());
    }
}

// The mark's top edge, two pixels above the list box: every other pixel.
int mark_dots_above_list() {
    const int x = layout().content.x + c.elements.x;
    const int y = layout().content.y + c.elements.y - 2;
    return testing::count_set(x, y, x + 99, y);
}

TEST(GalleryKeys, TheMarkFollowsTheFocusAndLeavesNoTrace) {
    GalleryRun first = run_gallery("wait 10\n");
    EXPECT_EQ(mark_dots_above_list(), 50) << "the list has the mark when the window opens";
    const std::vector<uint8_t> start = testing::frame_copy();
    {
        GalleryRun run = run_gallery("key Tab\n");
        EXPECT_EQ(mark_dots_above_list(), 0) << "the mark went on to the numbers list";
    }
    {
        // Round the whole ring and back: the first screen again.
        GalleryRun run = run_gallery(repeat("key Tab\n", STOPS) + repeat("key ShiftTab\n", STOPS));
        EXPECT_EQ(testing::frame_difference(start, testing::frame_copy()), "");
    }
    {
        // A click on a control gives it the focus.
        GalleryRun run = run_gallery(click(centre(layout().value_up[DECIMAL])));
        EXPECT_EQ(ctl_focus_is(&c.focus, c.decimal), 1);
        EXPECT_EQ(mark_dots_above_list(), 0);
    }
    {
        // The window left: no mark in the inactive window.
        GalleryRun run = run_gallery(LEAVE_WINDOW);
        EXPECT_EQ(mark_dots_above_list(), 0);
    }
}

TEST(GalleryWindow, LeavesClosesReopensAndMovesByTheProtocol) {
    {
        GalleryRun run = run_gallery(LEAVE_WINDOW);
        EXPECT_EQ(c.window->state, WIN_INACTIVE);
    }
    {
        // Backspace closes; " Controls " then reopens the same record with what it held.
        const std::string reopen = "key Right\nkey Right\nkey Down\nkey Down\nkey Enter\n";
        GalleryRun run = run_gallery(click(centre(layout().value_up[DECIMAL])) + "key Backspace\n" + reopen);
        EXPECT_EQ(c.window->state, WIN_ACTIVE);
        EXPECT_EQ(c.decimal->value.i, 43);
    }
    {
        GalleryRun run = run_gallery("key Backspace\n");
        EXPECT_EQ(c.window->state, WIN_HIDDEN);
        for (Window* w : win_stack) EXPECT_NE(w, c.window);
    }
    {
        // Alt once: move mode; each Right moves the outline 3 pixels; Enter moves the window.
        const int left = layout().body.left;
        GalleryRun run = run_gallery("alt\nkey Right\nkey Right\nkey Enter\nkey Down\n");
        EXPECT_EQ(c.window->rect.left, left + 6);
        EXPECT_EQ(c.window->state, WIN_ACTIVE);
        EXPECT_EQ(c.elements.selected, 1) << "after the move the window's loop runs on";
    }
    {
        // Alt twice: resize mode; Right widens the window.
        const int right = layout().body.right;
        GalleryRun run = run_gallery("alt\nalt\nkey Right\nkey Enter\nkey Down\n");
        EXPECT_EQ(c.window->rect.right, right + 3);
        EXPECT_EQ(c.elements.selected, 1);
    }
    {
        // A click on the close box (left + 6 to + 18, top - 16 to - 4) closes it as Backspace does.
        const Point close_box = {static_cast<int16_t>(layout().body.left + 12),
                                 static_cast<int16_t>(layout().body.top - 10)};
        GalleryRun run = run_gallery(click(close_box));
        EXPECT_EQ(c.window->state, WIN_HIDDEN);
    }
}

// ---- the greeting dialog, run by the dialog runner

// " Controls ", " Greeting... " from the controls window.
const std::string GREETING = std::string(LEAVE_WINDOW) + "key Right\nkey Right\nkey Down\nkey Down\nkey Down\nkey Enter\n";

TEST(GalleryGreeting, OkGreetsWithTheNameAndCancelKeepsTheOldOne) {
    {
        GalleryRun run = run_gallery(GREETING + "type Taro\nkey Enter\n");
        EXPECT_TRUE(notice_shows(run, "Hello, Tarod!"));  // typed over "World"
        EXPECT_STREQ(gallery_greeting_name(), "Tarod               ");
    }
    {
        GalleryRun run = run_gallery(GREETING + "type Taro\nkey Esc\n");
        EXPECT_TRUE(no_notice());
        EXPECT_STREQ(gallery_greeting_name(), "World               ");
    }
    {
        // Shout ticked with Space, then Enter on the check box answers OK.
        GalleryRun run = run_gallery(GREETING + "key Tab\nkey Space\nkey Enter\n");
        EXPECT_TRUE(notice_shows(run, "HELLO, WORLD!"));
    }
    {
        // Shouted, a double-byte character stays whole although its second
        // byte is a small letter's ("\x83\x61" is katakana di).
        GalleryRun run = run_gallery(GREETING + "type \xE3\x83\x82" "a\nkey Tab\nkey Space\nkey Enter\n");
        EXPECT_TRUE(notice_shows(run, "HELLO, \x83\x61" "ALD!"));  // over "Wor"
    }
}

TEST(GalleryWindow, RunsOnThe640x400ScreenAndGivesItBack) {
    GalleryRun run = run_gallery(std::string(MENU_QUIT) + "key Enter\n");
    EXPECT_TRUE(run.quit());
    EXPECT_EQ(gfx_max_x, 639);
    EXPECT_EQ(gfx_max_y, 399);
    // The 640x400 path: its BIOS byte and mode around the graphics mode, and
    // after the text mode its own display mode again.
    using V = host::VideoEvent;
    const std::vector<V>& v = run.machine->video_events;
    ASSERT_EQ(v.size(), 5u);
    EXPECT_TRUE(v[0].kind == V::BiosByte && v[0].value == 0x00);
    EXPECT_TRUE(v[1].kind == V::SetMode && v[1].value == 0x02);
    EXPECT_EQ(v[2].kind, V::TextModeRestored);
    EXPECT_TRUE(v[3].kind == V::BiosByte && v[3].value == 0x41);
    EXPECT_TRUE(v[4].kind == V::SetMode && v[4].value == 0x74);
}

TEST(GalleryWindow, QuitAsksFirst) {
    {
        GalleryRun run = run_gallery(std::string(MENU_QUIT) + "key Esc\n");
        EXPECT_FALSE(run.quit());
        EXPECT_TRUE(no_notice()) << "the question is gone";
    }
    {
        // Cancelled, the keyboard is back in the window: left again, the
        // same menu asks again.
        GalleryRun run = run_gallery(std::string(MENU_QUIT) + "key Esc\n" + LEAVE_WINDOW +
                                     "key Down\nkey Up\nkey Enter\nkey Enter\n");
        EXPECT_TRUE(run.quit()) << "asked again from the same menu, and confirmed";
    }
}

// A box shown by a command chosen from the bar (the window left for it with
// Escape, or by a press on the bar) gives the keyboard back to the window:
// the focused control takes the next keys. A box shown inside the window
// leaves the keyboard there, and leaving the window still leaves it.
TEST(GalleryWindow, AfterABoxFromTheBarTheKeyboardIsBackInTheWindow) {
    const std::string close_notice = "key Space\n";
    const std::string about = std::string(LEAVE_WINDOW) + "key Down\nkey Down\nkey Enter\n" + close_notice;
    // " File " pressed on the bar, held down to its first entry and released there.
    const std::string open_by_mouse = "press 76 8\nmove 76 26\nrelease 76 26\nwait 400\n";
    struct Case {
        const char* what;
        std::string script;
        bool in_window;
        int selected;  // the list's selection: Down moved it when the keys were back
    } cases[] = {
        {"Open..., then its notice", std::string(MENU_OPEN) + "key Esc\n" + close_notice + "key Down\n", true, 1},
        {"Save As..., then its notice", std::string(MENU_SAVE_AS) + "key Esc\n" + close_notice + "key Down\n", true,
         1},
        {"Open... chosen with the mouse from the window", open_by_mouse + "key Esc\n" + close_notice + "key Down\n",
         true, 1},
        {"About", about + "key Down\n", true, 1},
        {"Quit, cancelled", std::string(MENU_QUIT) + "key Esc\nkey Down\n", true, 1},
        {"Tab walks on from the focused control", std::string(MENU_OPEN) + "key Esc\n" + close_notice + "key Tab\n",
         true, 0},
        {"then Escape leaves as ever", std::string(MENU_OPEN) + "key Esc\n" + close_notice + "key Esc\nkey Down\n",
         false, 0},
        {"a menu closed without a command", std::string(LEAVE_WINDOW) + "key Down\nkey Esc\nkey Down\n", false, 0},
        {"a notice inside the window", "key Enter\n" + close_notice + "key Down\n", true, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GalleryRun run = run_gallery(k.script);
        EXPECT_EQ(c.window->state, k.in_window ? WIN_ACTIVE : WIN_INACTIVE);
        EXPECT_EQ(c.elements.selected, k.selected);
        EXPECT_TRUE(no_notice());
    }
    // Tab moved the focus on from the list, which had it.
    GalleryRun run = run_gallery(std::string(MENU_OPEN) + "key Esc\n" + close_notice + "key Tab\n");
    EXPECT_EQ(ctl_focus_is(&c.focus, &c.numbers), 1);
}

TEST(GalleryWindow, WithoutMemoryForTheControlsSaysSoAndRunsOn) {
    // Enough for the screen's glyph buffers and little more.
    RunOptions small;
    small.heap = 3048 + 2 * 1024 + 256;
    {
        GalleryRun run = run_gallery("wait 10\n", small);
        EXPECT_EQ(c.window, nullptr);
        EXPECT_TRUE(notice_shows(run, "No memory for the controls"));
    }
    {
        GalleryRun run = run_gallery(std::string("key Space\n") + "key Right\nkey Down\nkey Up\nkey Enter\nkey Enter\n", small);
        EXPECT_TRUE(run.quit());
    }
}

}  // namespace
}  // namespace somarik::gallerytest
