// The keyboard focus: the ring walked with Tab and Shift+Tab, the dotted
// mark that comes and goes without a trace, and what each kind of focused
// control does with its keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <somarik/ctl/focus.h>
#include <somarik/host/machine/machine.h>
#include <somarik/host/machine/machine_core.h>
#include <somarik/text/style.h>

#include "tests/ctl/ctl_fixture.h"

namespace somarik::ctltest {
namespace {

// The handler is a plain function without a context argument, so it reports through these two
// globals. They outlive a single test, which is why SetUp resets them.
int clicks = 0;
std::vector<int16_t> handled;  // the mouse codes the handler saw

// Notes the code of each event it gets but counts only a mouse release, so a press and release
// pair is one click and not two.
int16_t count_clicks(Event e, Button*) {
    handled.push_back(e.code);
    if (e.kind == EV_MOUSE && e.code == MOUSE_RELEASE) ++clicks;
    return 1;
}

// The point (0, 0) lies outside the port, whose origin is (40, 30), so a key event built here is
// not also inside one of the tests' controls.
Event key(int16_t code) { return Event{EV_KEY, code, 0, 0}; }

// Gives each test an empty ring. Tests that loop over cases must call ctl_focus_init again
// themselves, since SetUp runs once per test and not once per case.
class FocusTest : public CtlTest {
protected:
    // The base class comes first because it opens the screen, the port and the mouse that the
    // controls are drawn with.
    void SetUp() override {
        CtlTest::SetUp();
        clicks = 0;
        handled.clear();
        ctl_focus_init(&ring);
    }

    // A text field at (10, 10) as wide as its text, drawn.
    static TextField drawn_field(char* text) {
        // The field points at the caller's array and an edit writes into it, so the array must be
        // writable and outlive the field. The maximum length is the text's own length: typing can
        // replace characters but not make the text longer. The field is returned by value, so the
        // ring must be given the address of the caller's copy.
        TextField f{};
        f.text = text;
        f.x = 10;
        f.y = 10;
        f.max_len = static_cast<int16_t>(std::string(text).size());
        ctl_text_draw(&f);
        return f;
    }

    // A framed button at (x, y): "OK" makes it 25 x 25 pixels.
    Button button(int16_t x, int16_t y, int16_t style = BTN_FRAME) {
        // Two characters of 8 pixels plus 9 give the width of 25, and 16 plus 9 the height. The
        // key stays 0, which is no key, so a key event reaches the handler only by way of the
        // focus.
        Button b{};
        b.style = style;
        b.label = "OK";
        b.x = x;
        b.y = y;
        b.handler = count_clicks;
        return b;
    }

    FocusRing ring{};
};

TEST_F(FocusTest, TheMarkIsADottedFrameTwoPixelsOutAndGoesWithoutATrace) {
    Button b = button(10, 10);
    ctl_button_show(&b);  // rect (10, 10, 35, 35): at (50, 40) on the screen
    ctl_focus_add_button(&ring, &b);
    ctl_focus_set(&ring, 0);
    const std::vector<uint8_t> before = testing::frame_copy();
    ctl_focus_draw(&ring);
    EXPECT_EQ(ring.drawn, 1);
    // The mark is kept in screen coordinates: the button's (50, 40) to (75, 65) grown by two
    // pixels on each side.
    EXPECT_EQ(ring.mark, (Rect{48, 38, 77, 67}));
    // The dots lie where x + y is even; the button's frame starts at (50, 40).
    EXPECT_TRUE(testing::region_is(47, 37, R"(
        ......
        .#.#.#
        ......
        .#.###
        ...#..
    )"));
    // The edge runs from x = 48 to 77, which is 30 pixels. At y = 38 the dots fall on the even x,
    // 48 to 76, which makes 15.
    EXPECT_EQ(testing::count_set(48, 38, 77, 38), 15) << "every other pixel of the top edge";
    ctl_focus_hide(&ring);
    EXPECT_EQ(ring.drawn, 0);
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "");
    ctl_focus_hide(&ring);
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "") << "a second hide does nothing";
}

TEST_F(FocusTest, TheMarkIsClippedAndTakenAwayWhereItWasDrawn) {
    Button b = button(10, 10);
    ctl_button_show(&b);
    ctl_focus_add_button(&ring, &b);
    ctl_focus_set(&ring, 0);
    const std::vector<uint8_t> before = testing::frame_copy();
    const std::string left_part = testing::region_art(40, 30, 59, 70);
    // The mark spans x = 48 to 77, so this clip drops its columns 48 to 59 and keeps the rest.
    gfx_set_clip(60, 30, 639, 199);  // cuts the mark's left part off
    ctl_focus_draw(&ring);
    // The wider clip is put back before the hide. A hide that went by the current clip would then
    // also touch the dots at 48 to 59, which were never drawn, and leave marks there.
    gfx_set_clip(ORIGIN_X, ORIGIN_Y, 639, 199);
    EXPECT_EQ(testing::region_art(40, 30, 59, 70), left_part) << "nothing drawn left of the clip rectangle";
    EXPECT_GT(testing::count_set(77, 39, 77, 67), 0) << "the right edge is drawn";
    ctl_focus_hide(&ring);  // under another clip rectangle: it still takes away what it drew
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "");
}

TEST_F(FocusTest, TabAndShiftTabWalkTheRingAndGoRound) {
    // The buttons are 25 pixels apart, so marks reaching two pixels out never overlap. All
    // coordinates are even, which puts a dot exactly on each mark's top-left corner, the pixel
    // probed in the loop below.
    Button a = button(10, 10), b = button(60, 10), c = button(110, 10);
    for (Button* x : {&a, &b, &c}) {
        ctl_button_show(x);
        ASSERT_EQ(ctl_focus_add_button(&ring, x), 1);
    }
    EXPECT_EQ(ring.current, CTL_FOCUS_NONE);
    EXPECT_EQ(ctl_focus_key(&ring, key(KEY_SPACE)), 0) << "no control has the focus";
    const std::vector<uint8_t> before = testing::frame_copy();
    ctl_focus_draw(&ring);
    EXPECT_EQ(ring.drawn, 0) << "nothing to mark yet";
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "");

    struct Step {
        int16_t key;
        int16_t current;
    };
    // Without a focus the first Tab goes to control 0. Tab then wraps from 2 to 0, and Shift+Tab
    // wraps from 0 to 2.
    const Step steps[] = {{KEY_TAB, 0}, {KEY_TAB, 1}, {KEY_TAB, 2}, {KEY_TAB, 0},
                          {KEY_SHIFT_TAB, 2}, {KEY_SHIFT_TAB, 1}, {KEY_SHIFT_TAB, 0}, {KEY_SHIFT_TAB, 2}};
    for (const Step& s : steps) {
        EXPECT_EQ(ctl_focus_key(&ring, key(s.key)), 1);
        EXPECT_EQ(ring.current, s.current);
        EXPECT_EQ(ring.drawn, 1) << "the mark moves along";
        Button* focused = s.current == 0 ? &a : s.current == 1 ? &b : &c;
        EXPECT_EQ(ctl_focus_is(&ring, focused), 1);
        EXPECT_EQ(testing::pixel(ax(focused->x - 2), ay(focused->y - 2)), 1) << "marked at " << s.current;
    }
    ctl_focus_hide(&ring);
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "") << "each move took the old mark away";

    // Escape, Backspace and everything that is not a key stay the owner's.
    ctl_focus_set(&ring, 0);
    // The mouse press at (60, 50) is inside the focused button, which covers (50, 40) to (75, 65),
    // so it is refused for its kind and not for its place.
    for (Event e : {key(KEY_ESC), key(KEY_BACKSPACE), Event{EV_MOUSE, MOUSE_PRESS, 60, 50},
                    Event{EV_COMMAND, CMD_OPEN, 0, 0}})
        EXPECT_EQ(ctl_focus_key(&ring, e), 0) << e.kind << " " << e.code;
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ring.current, 0);
}

TEST_F(FocusTest, RegisteringAndSettingRefuseWhatDoesNotFit) {
    Button b = button(10, 10);
    EXPECT_EQ(ctl_focus_add_button(&ring, nullptr), 0);
    EXPECT_EQ(ctl_focus_add_button(nullptr, &b), 0);
    // The ring does not refuse duplicates, so one button is enough to fill it.
    for (int i = 0; i < CTL_FOCUS_MAX; ++i) ASSERT_EQ(ctl_focus_add_button(&ring, &b), 1);
    EXPECT_EQ(ctl_focus_add_button(&ring, &b), 0) << "the ring is full";
    EXPECT_EQ(ring.count, CTL_FOCUS_MAX);
    // A refused index leaves the focus as it was. CTL_FOCUS_NONE is a valid argument, used further
    // down to take the focus away.
    EXPECT_EQ(ctl_focus_set(&ring, CTL_FOCUS_MAX), 0);
    EXPECT_EQ(ctl_focus_set(&ring, -2), 0);
    EXPECT_EQ(ring.current, CTL_FOCUS_NONE);
    Button other = button(60, 10);
    EXPECT_EQ(ctl_focus_set_control(&ring, &other), 0);
    EXPECT_EQ(ctl_focus_set_control(&ring, &b), 1);
    EXPECT_EQ(ctl_focus_is(&ring, &b), 1);
    EXPECT_EQ(ctl_focus_is(&ring, &other), 0);
    EXPECT_EQ(ctl_focus_set(&ring, CTL_FOCUS_NONE), 1);
    EXPECT_EQ(ctl_focus_is(&ring, &b), 0);

    // This ring is declared without an initializer, so ctl_focus_init must run before anything
    // else uses it.
    FocusRing empty;
    ctl_focus_init(&empty);
    EXPECT_EQ(ctl_focus_key(&empty, key(KEY_TAB)), 0) << "an empty ring takes not even Tab";
    EXPECT_EQ(ctl_focus_next(&empty), 0);
    EXPECT_EQ(ctl_focus_prev(&empty), 0);
}

TEST_F(FocusTest, SpaceOrEnterClicksTheFocusedButton) {
    for (int16_t style : {BTN_FRAME, BTN_CHECK}) {
        SCOPED_TRACE(style);
        // The log and the ring still hold the previous style's clicks and button, so both start
        // afresh for each style.
        clicks = 0;
        handled.clear();
        ctl_focus_init(&ring);
        Button b = button(10, 10, style);
        ctl_button_show(&b);
        ctl_focus_add_button(&ring, &b);
        ctl_focus_set(&ring, 0);
        EXPECT_EQ(ctl_focus_key(&ring, key(KEY_SPACE)), 1);
        EXPECT_EQ(ctl_focus_key(&ring, key(KEY_ENTER)), 1);
        // Down is not a button's key: it is handed back, and the handler log checked below gains
        // no entry from it.
        EXPECT_EQ(ctl_focus_key(&ring, key(KEY_DOWN)), 0);
        EXPECT_EQ(clicks, 2);
        // Each click is a press and a release, as the mouse gives them.
        EXPECT_EQ(handled, (std::vector<int16_t>{MOUSE_PRESS, MOUSE_RELEASE, MOUSE_PRESS, MOUSE_RELEASE}));
    }
}

// The number of keys taken is checked apart from the value, because a key can be taken without
// changing anything.
struct ValueCase {
    const char* name;
    std::vector<int16_t> keys;
    int16_t value;
    int taken;  // keys taken
};

TEST_F(FocusTest, ValueFieldStepsWithUpDownPageKeysHomeAndEnd) {
    // Each case starts at 50 in the range 0 to 99. An arrow steps by 1 and a page key by 10, so
    // five Page Downs reach 0; the sixth stays there and is still taken, which gives 6.
    const ValueCase cases[] = {
        {"up", {KEY_UP}, 51, 1},
        {"down twice", {KEY_DOWN, KEY_DOWN}, 48, 2},
        {"page up", {KEY_PGUP}, 60, 1},
        {"page down held at min", {KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN}, 0, 6},
        {"home", {KEY_HOME}, 0, 1},
        {"end", {KEY_END}, 99, 1},
        {"left is not a value key", {KEY_LEFT}, 50, 0},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        gfx_clear_box_abs(0, 0, 639, 199, 0);
        ValueField* f = ctl_int_new("Level ", 10, 10, 3, 0, 99, 50, 1);
        ASSERT_NE(f, nullptr);
        ctl_value_show(f);
        ctl_focus_init(&ring);
        ctl_focus_add_value(&ring, f);
        ctl_focus_set(&ring, 0);
        int taken = 0;
        for (int16_t k : c.keys) taken += ctl_focus_key(&ring, key(k));
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(f->value.i, c.value);
        // The value is shown as a fresh, normal draw shows it.
        const std::string shown = testing::region_art(ax(0), ay(10), ax(120), ay(27));
        // Clearing first means the second copy holds only the fresh draw, so anything the key
        // steps left behind makes the two copies differ.
        gfx_clear_box_abs(0, 0, 639, 199, 0);
        ctl_value_show(f);
        EXPECT_EQ(testing::region_art(ax(0), ay(10), ax(120), ay(27)), shown);
        // The ring still refers to the freed field until ctl_focus_init runs in the next pass, so
        // no focus call may come in between.
        host::heap_free(f);
    }
}

TEST_F(FocusTest, HomeAndEndFitOnlyFieldsWithLimits) {
    // The fields are registered in the order hex, long, switch, and each ctl_focus_next below
    // moves on by one. The maximum 0xFF00 does not fit a signed 16-bit value, so the result is
    // read through the unsigned member.
    ValueField* hex = ctl_hex_new("Hex ", 10, 10, 4, 0x10, 0xFF00, 0x1234, 1);
    ValueField longint{};
    longint.kind = VF_LONG;
    longint.x = 10;
    longint.y = 40;
    longint.width = 7;
    longint.arrows = 1;
    // 70000 needs more than 16 bits, so a Page Up computed in 16 bits could not give 70010.
    longint.value.l = 70000;
    ValueField power{};
    power.kind = VF_SWITCH;
    power.x = 10;
    power.y = 70;
    power.width = 3;
    power.arrows = 1;
    for (ValueField* f : {hex, &longint, &power}) {
        ctl_value_show(f);
        ctl_focus_add_value(&ring, f);
    }
    ctl_focus_set(&ring, 0);
    EXPECT_EQ(ctl_focus_key(&ring, key(KEY_END)), 1);
    EXPECT_EQ(hex->value.u, 0xFF00);
    EXPECT_EQ(ctl_focus_key(&ring, key(KEY_HOME)), 1);
    EXPECT_EQ(hex->value.u, 0x10);
    ctl_focus_next(&ring);
    EXPECT_EQ(ctl_focus_key(&ring, key(KEY_HOME)), 0);
    EXPECT_EQ(ctl_focus_key(&ring, key(KEY_PGUP)), 1);
    EXPECT_EQ(longint.value.l, 70010);
    ctl_focus_next(&ring);
    EXPECT_EQ(ctl_focus_key(&ring, key(KEY_END)), 0);
    EXPECT_EQ(ctl_focus_key(&ring, key(KEY_UP)), 1);
    EXPECT_EQ(power.value.i, 1) << "a switch toggles";
    // Only the hex field came from the heap; the other two are locals.
    host::heap_free(hex);
}

TEST_F(FocusTest, SliderStepsAndItsKnobEndsWhereAFreshDrawPutsIt) {
    struct Case {
        const char* name;
        std::vector<int16_t> keys;
        int16_t value;
    };
    // Each case starts at 50 in the range 0 to 100. Up at the maximum keeps the value at 100 but
    // is still taken.
    const Case cases[] = {
        {"up three", {KEY_UP, KEY_UP, KEY_UP}, 53},
        {"page down", {KEY_PGDN}, 40},
        {"end", {KEY_END}, 100},
        {"home", {KEY_HOME}, 0},
        {"up at max", {KEY_END, KEY_UP}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx_clear_box_abs(0, 0, 639, 199, 0);
        Slider* s = ctl_slider_new("Vol", 60, 30, 100, 0, 100, 50);
        ASSERT_NE(s, nullptr);
        ctl_slider_draw(s);
        ctl_focus_init(&ring);
        ctl_focus_add_slider(&ring, s);
        ctl_focus_set(&ring, 0);
        for (int16_t k : c.keys) EXPECT_EQ(ctl_focus_key(&ring, key(k)), 1);
        EXPECT_EQ(s->value, c.value);
        const std::string shown = testing::region_art(ax(30), ay(0), ax(90), ay(165));
        gfx_clear_box_abs(0, 0, 639, 199, 0);
        ctl_slider_draw(s);
        EXPECT_EQ(testing::region_art(ax(30), ay(0), ax(90), ay(165)), shown);
        EXPECT_EQ(ctl_focus_key(&ring, key(KEY_LEFT)), 0);
        ctl_slider_free(s);
    }
}

// The list box is given no item count; the closing null pointer ends the list.
const char* const ITEMS[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
                             "eleven", "twelve", nullptr};

// A box of five rows over the twelve items at (10, 10), drawn.
ListBox twelve_items() {
    ListBox l{};
    l.x = 10;
    l.y = 10;
    l.items = ITEMS;
    l.rows = 5;
    l.width = 10;
    ctl_list_draw(&l);
    return l;
}

TEST_F(FocusTest, ListBoxStepsItsSelectionAndScrolls) {
    struct Case {
        const char* name;
        std::vector<int16_t> keys;
        int selected;
        int top;
    };
    // With 5 rows, a selection below the view sets the top to selected - 5 + 1: item 5 gives 1 and
    // item 11 gives 7. Page Up from 11 selects 6, which is above top 7, so 6 becomes the top row.
    const Case cases[] = {
        {"down", {KEY_DOWN}, 1, 0},
        {"down past the rows scrolls", {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN}, 5, 1},
        {"up at the top", {KEY_UP}, 0, 0},
        {"page down", {KEY_PGDN}, 5, 1},
        {"end", {KEY_END}, 11, 7},
        {"end then home", {KEY_END, KEY_HOME}, 0, 0},
        {"end then page up", {KEY_END, KEY_PGUP}, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx_clear_box_abs(0, 0, 639, 199, 0);
        ListBox l = twelve_items();
        ctl_focus_init(&ring);
        ctl_focus_add_list(&ring, &l);
        ctl_focus_set(&ring, 0);
        for (int16_t k : c.keys) EXPECT_EQ(ctl_focus_key(&ring, key(k)), 1);
        EXPECT_EQ(l.selected, c.selected);
        EXPECT_EQ(l.top, c.top);
        // The rows show what a fresh draw shows.
        const std::string shown = testing::region_art(ax(10), ay(10), ax(100), ay(120));
        ctl_list_draw(&l);
        EXPECT_EQ(testing::region_art(ax(10), ay(10), ax(100), ay(120)), shown);
    }
}

TEST_F(FocusTest, ListSelectKeepsTheSelectionInTheItemsAndInView) {
    ListBox l = twelve_items();
    // A return of 1 means the selection changed. Item 8 in 5 rows needs top 8 - 5 + 1 = 4, which
    // shows items 4 to 8, so selecting 5 afterwards does not scroll. Indexes out of range are held
    // at 11 and 0.
    EXPECT_EQ(ctl_list_select(&l, 8), 1);
    EXPECT_EQ(l.top, 4);
    EXPECT_EQ(ctl_list_select(&l, 8), 0) << "already selected";
    EXPECT_EQ(ctl_list_select(&l, 5), 1);
    EXPECT_EQ(l.top, 4) << "in view: no scroll";
    EXPECT_EQ(ctl_list_select(&l, 100), 1);
    EXPECT_EQ(l.selected, 11);
    EXPECT_EQ(ctl_list_select(&l, -5), 1);
    EXPECT_EQ(l.selected, 0);
    EXPECT_EQ(l.top, 0);
    ListBox empty{};
    // A list that starts with the null pointer has no items, so there is nothing to select.
    const char* const none[] = {nullptr};
    empty.items = none;
    empty.rows = 3;
    empty.width = 5;
    ctl_list_draw(&empty);
    EXPECT_EQ(ctl_list_select(&empty, 0), 0);
    EXPECT_EQ(ctl_list_select(nullptr, 0), 0);
}

TEST_F(FocusTest, TypingEditsTheFocusedTextField) {
    struct Case {
        const char* name;
        int16_t first;  // the key offered to the ring
        const char* rest;  // what follows it in the input
        const char* text;
        int16_t current;  // where the focus is afterwards
    };
    // Typing overwrites from the first cell: J, u, m, p replace "Hell" and leave "Jumpo world".
    // Enter only opens the edit, so "Ha" replaces "He"; Right steps past the H, so i replaces the
    // e.
    const Case cases[] = {
        {"a character is the first of the edit", 'J', "type ump\nkey Enter\n", "Jumpo world", 0},
        {"Enter starts an edit", KEY_ENTER, "type Ha\nkey Enter\n", "Hallo world", 0},
        {"Right moves the caret first", KEY_RIGHT, "type i\nkey Enter\n", "Hillo world", 0},
        {"Escape throws it away", 'Z', "key Esc\n", "Hello world", 0},
        {"an edit ended with Tab moves the focus on", 'Y', "key Tab\n", "Yello world", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char text[] = "Hello world";
        TextField f = drawn_field(text);
        Button next = button(10, 60);
        ctl_button_show(&next);
        ctl_focus_init(&ring);
        ctl_focus_add_text(&ring, &f);
        ctl_focus_add_button(&ring, &next);
        ctl_focus_set(&ring, 0);
        // The rest of the input is queued beforehand because ctl_focus_key runs the whole edit
        // before it returns, reading keys until one ends it.
        script(c.rest);
        EXPECT_EQ(ctl_focus_key(&ring, key(c.first)), 1);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(ring.current, c.current);
        // The edit has read all its input, the ending key included, so nothing spills into the
        // next case.
        EXPECT_TRUE(machine().feed.empty());
    }
}

TEST_F(FocusTest, KeysThatEditNothingAreLeftToTheOwner) {
    char text[] = "Hello";
    TextField f = drawn_field(text);
    ctl_focus_add_text(&ring, &f);
    ctl_focus_set(&ring, 0);
    for (int16_t k : {KEY_UP, KEY_DOWN, KEY_ESC, KEY_BACKSPACE, KEY_PGUP, KEY_HOME})
        EXPECT_EQ(ctl_focus_key(&ring, key(k)), 0) << k;
    EXPECT_STREQ(text, "Hello");
    // The field began zeroed, so an end key still at 0 shows that no edit finished.
    EXPECT_EQ(f.end_key, 0) << "no edit ran";
}

// While the mark shows a text field focused, the host knows where typing
// will go (the text's first cell), before an edit and again after one; the
// focus moving on or the mark going takes the caret away.
TEST_F(FocusTest, AFocusedTextFieldTellsTheHostWhereTypingGoes) {
    char text[] = "Hello";
    TextField f = drawn_field(text);
    Button next = button(10, 60);
    ctl_button_show(&next);
    ctl_focus_add_text(&ring, &f);
    ctl_focus_add_button(&ring, &next);
    ctl_focus_set(&ring, 0);
    EXPECT_FALSE(machine().text_caret().shown) << "no mark, no caret";
    ctl_focus_draw(&ring);
    // The field keeps its text position relative to the port's origin while the host is told
    // screen coordinates, so the origin is added. The size is one character cell.
    const host::TextCaret at_start = {true, static_cast<int16_t>(f.text_x + gfx_origin_x),
                                      static_cast<int16_t>(f.text_y + gfx_origin_y), txt_char_w, txt_line_h};
    EXPECT_EQ(machine().text_caret(), at_start);
    // Enter ends the edit that J opens, so the caret has to come back from behind the J to the
    // first cell.
    script("key Enter\n");
    EXPECT_EQ(ctl_focus_key(&ring, key('J')), 1);
    EXPECT_EQ(machine().text_caret(), at_start) << "after the edit";
    ctl_focus_next(&ring);
    EXPECT_FALSE(machine().text_caret().shown);
    ctl_focus_prev(&ring);
    EXPECT_TRUE(machine().text_caret().shown);
    ctl_focus_hide(&ring);
    EXPECT_FALSE(machine().text_caret().shown);
}

}  // namespace
}  // namespace somarik::ctltest
