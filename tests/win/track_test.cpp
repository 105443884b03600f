// Scroll bar tracking: the cursor keys (also in window-key mode C), the
// button held on an arrow, dragging the thumb, and Escape or a release
// outside the bar cancelling with the old value put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <somarik/gfx/device_calls_internal.h>

#include "tests/win/win_fixture.h"

namespace somarik::wintest {
namespace {

// Vertical bar (284, 60, 300, 163): n = 55, travel from t + 15 = 75.
// Horizontal bar (100, 163, 283, 179): n = 135, travel from l + 16 = 116.
constexpr Rect BODY = {100, 60, 300, 180};

class WinTrackTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        w_ = win_new_at("Track", BODY, WIN_VSCROLL | WIN_HSCROLL);
        ASSERT_NE(w_, nullptr);
        ASSERT_EQ(win_open(w_), 1);
    }

    // Tracks a bar of w (w_ when null) after the press that started it (if
    // the script has one).
    int16_t track(bool vertical, const std::string& input, bool mouse, Window* w = nullptr) {
        if (w == nullptr) w = w_;
        script(input);
        if (mouse) {
            Event e;
            win_next_event(&e, w, 1);
            EXPECT_EQ(e.code, vertical ? CMD_KEY_VSCROLL : CMD_KEY_HSCROLL);
        }
        before_ = testing::frame_copy();
        return vertical ? win_track_vbar(&w->vbar) : win_track_hbar(&w->hbar);
    }

    // Tracking draws only its outline, which it takes away again.
    void expect_screen_unchanged() {
        EXPECT_EQ(differences_outside(before_, testing::frame_copy(), {0, 0, 0, 0}), 0);
        LineSettings ls;
        getlinesettings(&ls);
        EXPECT_EQ(ls.style, SOLID_LINE);
        EXPECT_EQ(ls.thickness, NORM_WIDTH);
        EXPECT_EQ(getwritemode(), COPY_PUT);
    }

    Window* w_ = nullptr;
    std::vector<uint8_t> before_;
};

struct KeyCase {
    const char* name;
    bool vertical;
    int16_t start;
    std::string keys;
    int16_t result;
    int16_t value;
    bool without_bars = false;  // a bar of a window that has none: (0, 0, 0, 0)
};

// The keys step the value within its range, also on the bars of a window
// that has none, (0, 0, 0, 0): no outline shows up at the screen's corner.
TEST_F(WinTrackTest, KeysStepTheValueWithinItsRange) {
    const KeyCase cases[] = {
        {"down, down, up", true, 10, "key Down\nkey Down\nkey Up\nkey Enter\n", 1, 11},
        {"up at min", true, 0, "key Up\nkey Enter\n", 0, 0},
        {"down at max", true, 100, "key Down\nkey Down\nkey Enter\n", 0, 100},
        {"down and back", true, 40, "key Down\nkey Up\nkey Enter\n", 0, 40},
        {"escape restores", true, 40, "key Down\nkey Down\nkey Esc\n", 0, 40},
        {"another key ends it", true, 40, "key Down\nkey x\n", 1, 41},
        {"left and right leave a vertical bar", true, 40, "key Right\n", 0, 40},
        {"out of range pulled in", true, 150, "key Up\nkey Enter\n", 1, 100},
        {"right, right, left", false, 10, "key Right\nkey Right\nkey Left\nkey Enter\n", 1, 11},
        {"left at min", false, 0, "key Left\nkey Enter\n", 0, 0},
        {"escape restores, horizontal", false, 70, "key Left\nkey Esc\n", 0, 70},
        {"mode C: commands passed over", true, 10, "alt\nalt\nalt\nkey Down\nkey Down\nkey Enter\n", 1, 12},
        {"mode C: horizontal", false, 10, "alt\nalt\nalt\nkey Right\nkey Enter\n", 1, 11},
        {"no bars: mode C, down three times", true, 0, "alt\nalt\nalt\nkey Down\nkey Down\nkey Down\nkey Enter\n", 1,
         3, true},
        {"no bars: up at min", true, 0, "key Up\nkey Enter\n", 0, 0, true},
        {"no bars: escape restores", true, 5, "key Down\nkey Esc\n", 0, 5, true},
        {"no bars: horizontal", false, 10, "alt\nalt\nalt\nkey Left\nkey Enter\n", 1, 9, true},
    };
    Window* plain = win_new_at("Plain", {320, 60, 500, 180}, 0);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(win_open(plain), 1);
    ASSERT_TRUE(plain->vbar.bar == (Rect{0, 0, 0, 0}));
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Window* w = c.without_bars ? plain : w_;
        ScrollBar& sb = c.vertical ? w->vbar : w->hbar;
        sb.value = c.start;
        EXPECT_EQ(track(c.vertical, c.keys, false, w), c.result);
        EXPECT_EQ(sb.value, c.value);
        EXPECT_EQ(kbd_mode, 0);
        expect_screen_unchanged();
        EXPECT_TRUE(take_queued().empty());
    }
}

TEST_F(WinTrackTest, ABarMarkedMissingIsNotTracked) {
    w_->vbar.bar.left = -1;
    script("key Down\n");
    EXPECT_EQ(win_track_vbar(&w_->vbar), 0);
    // The key was not taken.
    Event e;
    ev_get(&e, 1);
    EXPECT_EQ(e.kind, EV_KEY);
    EXPECT_EQ(e.code, KEY_DOWN);
}

struct MouseCase {
    const char* name;
    bool vertical;
    int16_t start;
    std::string input;  // the press that starts tracking, then the rest
    int16_t result;
    int16_t value;
};

TEST_F(WinTrackTest, MouseOnArrowsAndThumb) {
    const MouseCase cases[] = {
        // Held on the down arrow: one step a held report; released in the bar.
        {"down arrow held", true, 0, "press 292 155\nhold 3\nrelease\n", 1, 3},
        {"up arrow at min", true, 0, "press 292 65\nhold 2\nrelease\n", 0, 0},
        {"up arrow", true, 50, "press 292 65\nhold 2\nrelease\n", 1, 48},
        {"right arrow", false, 0, "press 275 170\nhold 4\nrelease\n", 1, 4},
        {"left arrow", false, 10, "press 105 170\nhold 1\nrelease\n", 1, 9},
        // Released outside the bar: cancelled, the old value back.
        {"release outside", true, 0, "press 292 155\nhold 2\nrelease 400 150\n", 0, 0},
        // A press in the track changes nothing; the release ends it.
        {"press in the track", true, 0, "press 292 120\nrelease\n", 0, 0},
        // The thumb (285, 77, 298, 91) grabbed: the first held report starts
        // the drag (from where the pointer is then), the outline follows by
        // 20; p = 97 - 60 - 16 = 21, and 37 is the smallest value drawn
        // there: 37 * 55 / 100 + 1 = 21.
        {"thumb dragged", true, 0, "press 290 80\nmove 290 85\nmove 290 105\nrelease\n", 1, 37},
        // Dragged to its lowest place (top 133, one past the thumb at max):
        // p = 57, above max until the bar is drawn again.
        {"thumb past max", true, 0, "press 290 80\nmove 290 85\nmove 290 141\nrelease\n", 1, 102},
        // Released away from the outline: no new value.
        {"thumb released away", true, 0, "press 290 80\nmove 290 85\nmove 400 105\nrelease\n", 0, 0},
        // Horizontal thumb (117, 164, 131, 178): by 40 to p = 41; 30 is the
        // smallest value drawn there.
        {"horizontal thumb", false, 0, "press 120 170\nmove 125 170\nmove 165 170\nrelease\n", 1, 30},
    };
    ASSERT_EQ(ptr_init(), 1);
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollBar& sb = c.vertical ? w_->vbar : w_->hbar;
        sb.value = c.start;
        win_draw_bars(w_);
        EXPECT_EQ(track(c.vertical, "wait 1000\n" + c.input, true), c.result);
        EXPECT_EQ(sb.value, c.value);
        expect_screen_unchanged();
        take_queued();
    }
}

TEST_F(WinTrackTest, NextDrawPullsADraggedValueIntoRange) {
    ASSERT_EQ(ptr_init(), 1);
    ASSERT_EQ(track(true, "press 290 80\nmove 290 85\nmove 290 141\nrelease\n", true), 1);
    EXPECT_EQ(w_->vbar.value, 102);
    win_draw_bars(w_);
    EXPECT_EQ(w_->vbar.value, 100);
    EXPECT_EQ(w_->vbar.thumb.top, 132);
}

struct ThumbCase {
    bool vertical;
    int16_t min, max, value;
};

// Ranges longer than the track (several values to a pixel), shorter (several
// pixels to a value), and one not starting at 0. The vertical bar's track of
// 55 pixels over 0..100 is the one " Message - 2 " scrolls with.
const ThumbCase THUMB_CASES[] = {
    {true, 0, 100, 0},     {true, 0, 100, 1},    {true, 0, 100, 50},   {true, 0, 100, 99},
    {true, 0, 100, 100},   {true, 0, 1000, 0},   {true, 0, 1000, 517}, {true, 0, 1000, 1000},
    {true, 0, 10, 0},      {true, 0, 10, 7},     {true, -40, 60, 3},   {false, 0, 100, 0},
    {false, 0, 1000, 999}, {false, 0, 1000, 0}, {false, 0, 10, 4},    {false, 0, 100, 73},
};

// Where a press in the middle of the thumb grabs it.
std::string press_on_thumb(bool vertical, const ScrollBar& sb) {
    const int x = vertical ? 290 : sb.thumb.left + 7;
    const int y = vertical ? sb.thumb.top + 7 : 170;
    return "wait 1000\npress " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A thumb pressed and released where it is keeps its value, whatever the
// range (the release lies inside the outline, so the drag counts).
TEST_F(WinTrackTest, ThumbPressedAndReleasedInPlaceKeepsItsValue) {
    ASSERT_EQ(ptr_init(), 1);
    for (const ThumbCase& c : THUMB_CASES) {
        SCOPED_TRACE(::testing::Message() << (c.vertical ? "v " : "h ") << c.min << ".." << c.max << " at " << c.value);
        ScrollBar& sb = c.vertical ? w_->vbar : w_->hbar;
        sb.min = c.min;
        sb.max = c.max;
        sb.value = c.value;
        win_draw_bars(w_);
        EXPECT_EQ(track(c.vertical, press_on_thumb(c.vertical, sb) + "hold 3\nrelease\n", true), 0);
        EXPECT_EQ(sb.value, c.value);
        expect_screen_unchanged();
        take_queued();
    }
}

// A real drag lands on the value under the thumb: drawn again, the thumb is
// where its outline was dropped, or (where the track has more pixels than
// the range has values) at the next place a value has.
TEST_F(WinTrackTest, DraggedThumbIsDrawnWhereItWasDropped) {
    ASSERT_EQ(ptr_init(), 1);
    for (const ThumbCase& c : THUMB_CASES) {
        for (int by : {-9, -1, 1, 2, 13, 30}) {
            SCOPED_TRACE(::testing::Message() << (c.vertical ? "v " : "h ") << c.min << ".." << c.max << " at "
                                            << c.value << " by " << by);
            ScrollBar& sb = c.vertical ? w_->vbar : w_->hbar;
            sb.min = c.min;
            sb.max = c.max;
            sb.value = c.value;
            win_draw_bars(w_);
            // The outline travels from the drag limit's start to its end less
            // the outline; the thumb from its place at min to its place at max.
            const int travel_first = c.vertical ? 75 : 116, travel_last = c.vertical ? 133 : 253;
            const int at_min = c.vertical ? 77 : 117, at_max = c.vertical ? 132 : 252;
            const int dropped = (c.vertical ? sb.thumb.top : sb.thumb.left) + by;
            if (dropped < travel_first || dropped > travel_last) continue;
            const int x = c.vertical ? 290 : sb.thumb.left + 7, y = c.vertical ? sb.thumb.top + 7 : 170;
            const int dx = c.vertical ? 0 : by, dy = c.vertical ? by : 0;
            const std::string drag = "move " + std::to_string(x) + " " + std::to_string(y) + "\nmove " +
                                     std::to_string(x + dx) + " " + std::to_string(y + dy) + "\nrelease\n";
            track(c.vertical, press_on_thumb(c.vertical, sb) + drag, true);
            take_queued();
            win_draw_bars(w_);
            const int landed = c.vertical ? sb.thumb.top : sb.thumb.left;
            const bool dense = c.max - c.min >= (c.vertical ? 55 : 135);
            const int expected = std::clamp(dropped, at_min, at_max);
            if (dense || expected != dropped)
                EXPECT_EQ(landed, expected);
            else
                EXPECT_TRUE(landed >= dropped && landed < dropped + 14) << landed;
        }
    }
}

TEST_F(WinTrackTest, ProcedureScrollsAndRedrawsItsBar) {
    plan(0, "Scroll", BODY, WIN_VSCROLL | WIN_HSCROLL);
    script("alt\nalt\nalt\nkey Down\nkey Down\nkey Enter\nkey Esc\n");
    procs[0](Event{EV_COMMAND, CMD_OPEN, 0, 0});
    Window* w = windows[0];
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->vbar.value, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "A:vscroll=1", "A:leave"}));
    // The thumb moved by 2 * 55 / 100 = 1: p = 2, as the inactive look keeps it.
    EXPECT_EQ(w->vbar.thumb.top, 78);
}

}  // namespace
}  // namespace somarik::wintest
