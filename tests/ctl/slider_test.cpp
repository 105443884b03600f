// Sliders: where the knob sits for a value (without overflow over the whole
// 16-bit range), the exclusive-or knob, the arrow loop and the knob drag
// driven through the mouse, and the constructor's own label copy.
#include <somarik/input/event_internal.h>
#include <somarik/ctl/slider.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <somarik/host/machine/machine.h>

#include "tests/ctl/ctl_fixture.h"

namespace somarik {
namespace {

using ctltest::CtlTest;
using ctltest::shows_text;

constexpr int16_t SX = 100;  // the track's centre line, origin-relative
constexpr int16_t SY = 20;  // its top end
constexpr uint16_t INVERSE = 4;

class SliderTest : public CtlTest {
protected:
    void TearDown() override {
        for (Slider* s : made_) ctl_slider_free(s);
        CtlTest::TearDown();
    }

    Slider* make(int16_t min, int16_t max, int16_t value, uint16_t length = 100, const char* label = "Volume") {
        Slider* s = ctl_slider_new(label, SX, SY, length, min, max, value);
        EXPECT_NE(s, nullptr);
        if (s != nullptr) made_.push_back(s);
        return s;
    }

    // Takes the press that starts the input and offers it to the slider.
    int16_t run(Slider* s, const std::string& input) {
        script("wait 1000\n" + input);
        Event e;
        ev_get(&e, 1);
        EXPECT_EQ(e.kind, EV_MOUSE);
        return ctl_slider_event(e, s);
    }

    // Everything a slider of the given length draws, as screen pixels.
    static Rect area(uint16_t length = 100) {
        return {static_cast<int16_t>(ax(SX) - 40), static_cast<int16_t>(ay(SY) - 24), static_cast<int16_t>(ax(SX) + 40),
                static_cast<int16_t>(ay(SY) + length + 33)};
    }

    // True when the slider's area looks as if the slider had been drawn once,
    // freshly, at its current value: one knob, no remains of another.
    ::testing::AssertionResult looks_freshly_drawn(const Slider* s) {
        const Rect a = area(s->length);
        const std::string now = testing::region_art(a.left, a.top, a.right, a.bottom);
        gfx_clear_box_abs(a.left, a.top, a.right, a.bottom, 0);
        Slider fresh = *s;
        ctl_slider_draw(&fresh);
        const std::string expected = testing::region_art(a.left, a.top, a.right, a.bottom);
        if (now == expected) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "expected:\n" << expected << "actual:\n" << now;
    }

    static std::string press(int x, int y) { return at("press", x, y); }
    static std::string release(int x, int y) { return at("release", x, y); }

private:
    std::vector<Slider*> made_;
};

TEST_F(SliderTest, TheKnobIsCentredOnTheTrackAtTheValuesPlace) {
    Slider* s = make(0, 100, 50);
    ctl_slider_draw(s);
    EXPECT_EQ(s->knob_rect, (Rect{SX - 8, SY + 46, SX + 8, SY + 52}));
    EXPECT_EQ(s->up_rect, (Rect{SX, SY + 104, SX + 12, SY + 112}));
    EXPECT_EQ(s->down_rect, (Rect{SX - 12, SY + 104, SX - 1, SY + 112}));
    // The knob over the three-pixel track, centred on (x, y + 50).
    EXPECT_TRUE(testing::region_is(ax(SX) - 8, ay(SY) + 47, R"(
        .......###.......
        ..#############..
        .#.....###.....#.
        .###############.
        .#.....###.....#.
        ..#############..
        .......###.......
    )"));
    // The arrows below the track's end.
    EXPECT_TRUE(testing::region_is(ax(SX) - 10, ay(SY) + 106, R"(
        .....................
        #########.......#....
        .#######.......###...
        ..#####.......#####..
        ...###.......#######.
        ....#.......#########
    )"));
    EXPECT_TRUE(shows_text(ax(SX) - 16, ay(SY) - 20, " 50 ", 0)) << "the value above the track";
    EXPECT_TRUE(shows_text(ax(SX) - 24, ay(SY) + 116, "Volume", 0)) << "the label centred below";
}

TEST_F(SliderTest, TheKnobOffsetRunsFromTheBottomAtMinToTheTopAtMax) {
    struct Case {
        int16_t min, max, value;
        uint16_t length;
        int32_t k;
    };
    const std::vector<Case> cases = {
        {0, 100, 100, 100, 0},
        {0, 100, 0, 100, 100},
        {0, 100, 50, 100, 50},
        {-50, 50, 0, 100, 50},
        {0, 3, 1, 100, 67},  // 100 - 100 / 3: the division truncates
        {-32768, 32767, 0, 100, 50},
        {-32768, 32767, 32767, 100, 0},
        {-32768, 32767, -32768, 100, 100},
        {-32768, 32767, 0, 65535, 32767},  // the product needs more than 32 bits
        {-32768, 32767, 32766, 65535, 1},
        {0, 100, 120, 100, 0},  // set above max by the owner: the top
        {0, 100, -20, 100, 100},  // below min: the bottom
        {5, 5, 5, 100, 100},  // no range: the bottom, no division by zero
        {10, 0, 5, 100, 100},  // a reversed range likewise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " at " + std::to_string(c.value) +
                     ", length " + std::to_string(c.length));
        Slider s{};
        s.min = c.min;
        s.max = c.max;
        s.value = c.value;
        s.length = c.length;
        EXPECT_EQ(ctl_slider_knob_offset(&s), c.k);
    }
    Slider* top = make(-50, 50, 50);
    ctl_slider_draw(top);
    EXPECT_EQ(top->knob_rect.top, SY - 4);
}

TEST_F(SliderTest, DrawingTwiceRemovesTheKnobAndLeavesTheTrack) {
    Slider* s = make(0, 100, 50);
    ctl_slider_draw(s);
    ctl_slider_draw(s);
    EXPECT_TRUE(testing::region_is(ax(SX) - 8, ay(SY) + 47, R"(
        .......###.......
        .......###.......
        .......###.......
        .......###.......
        .......###.......
        .......###.......
        .......###.......
    )"));
    ctl_slider_draw_knob(s, 0);
    EXPECT_EQ(testing::count_set(ax(SX) - 7, ay(SY) + 48, ax(SX) + 7, ay(SY) + 52), 13 + 5 + 15 + 5 + 13)
        << "the knob is back";
}

TEST_F(SliderTest, HoldingOnTheUpArrowAtMaxKeepsMaxHighlightedUntilTheRelease) {
    Slider* s = make(0, 100, 100);
    ctl_slider_draw(s);
    const int ux = SX + 6;
    const int uy = SY + 108;
    // The release ends the loop and draws the value normally.
    EXPECT_EQ(run(s, press(ux, uy) + "hold 3\n" + release(ux, uy)), 1);
    EXPECT_EQ(s->value, 100);
    EXPECT_TRUE(shows_text(ax(SX) - 16, ay(SY) - 20, "100 ", 0));
    EXPECT_EQ(txt_style, 0);
    EXPECT_TRUE(looks_freshly_drawn(s));
    // While the button is still held the value shows inverse, the knob at the top.
    EXPECT_TRUE(testing::waits_for_more_input([&] { run(s, press(ux, uy) + "hold 3\n"); }));
    EXPECT_EQ(s->value, 100);
    EXPECT_TRUE(shows_text(ax(SX) - 16, ay(SY) - 20, "100 ", INVERSE));
    EXPECT_EQ(s->knob_rect.top, SY - 4);
}

TEST_F(SliderTest, EveryEventOverAnArrowStepsOnceUntilTheRelease) {
    struct Case {
        const char* name;
        int16_t start;
        int x;  // origin-relative point on an arrow
        int holds;
        int16_t end;
    };
    const std::vector<Case> cases = {
        {"up", 50, SX + 6, 3, 53},
        {"down", 50, SX - 6, 2, 48},
        {"down at min", 0, SX - 6, 3, 0},
        {"up at the arrow rectangle's edge", 98, SX + 12, 4, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slider* s = make(0, 100, c.start);
        ctl_slider_draw(s);
        const std::string holds = "hold " + std::to_string(c.holds) + "\n";
        EXPECT_EQ(run(s, press(c.x, SY + 108) + holds + release(c.x, SY + 108)), 1);
        EXPECT_EQ(s->value, c.end);
        EXPECT_TRUE(looks_freshly_drawn(s));
        gfx_clear_box_abs(0, 0, 639, 199, 0);
    }
}

TEST_F(SliderTest, AnyMouseEventOverAnArrowStartsTheLoopAndKeysAreLost) {
    for (int16_t code : {MOUSE_PRESS, MOUSE_HELD, MOUSE_RELEASE, MOUSE_DOUBLE}) {
        SCOPED_TRACE(code);
        Slider* s = make(0, 100, 50);
        ctl_slider_draw(s);
        // The loop takes the key and the press and held events over the arrow
        // (one step each) and ends at the release.
        script("wait 1000\nkey x\n" + press(SX + 6, SY + 108) + "key Enter\nhold 1\n" + release(SX + 6, SY + 108));
        EXPECT_EQ(ctl_slider_event(mouse(code, SX + 6, SY + 108), s), 1);
        EXPECT_EQ(s->value, 52);
        EXPECT_TRUE(machine().feed.empty());
        EXPECT_EQ(ev_queue_read, ev_queue_write) << "nothing left for the owner";
        gfx_clear_box_abs(0, 0, 639, 199, 0);
    }
}

TEST_F(SliderTest, EventsAwayFromArrowsAndKnobAreLeftAlone) {
    Slider* s = make(0, 100, 50);
    ctl_slider_draw(s);
    const std::vector<uint8_t> before = testing::frame_copy();
    EXPECT_EQ(ctl_slider_event(mouse(MOUSE_PRESS, SX, SY + 20), s), 0) << "on the track";
    EXPECT_EQ(ctl_slider_event(mouse(MOUSE_PRESS, SX + 13, SY + 108), s), 0) << "right of the up arrow";
    EXPECT_EQ(ctl_slider_event(mouse(MOUSE_PRESS, SX, SY + 113), s), 0) << "below the arrows";
    EXPECT_EQ(ctl_slider_event(Event{EV_KEY, KEY_ENTER, ax(SX), ay(SY + 50)}, s), 0) << "a key over the knob";
    EXPECT_EQ(s->value, 50);
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "");
}

TEST_F(SliderTest, ADragTakesTheValueFromWhereTheKnobEnds) {
    struct Case {
        const char* name;
        int16_t min, max, start;
        std::string moves;  // after the press on the knob's centre
        int16_t end;
    };
    const int kx = SX;
    const int ky = SY + 50;  // the knob's centre at value 50 of 0..100 (and 0 of the others)
    const std::vector<Case> cases = {
        {"not moved: p = k - 1", 0, 100, 50, at("release", kx, ky), 51},
        {"up by 20", 0, 100, 50, at("move", kx, ky - 20) + at("release", kx, ky - 20), 71},
        {"released above the track", 0, 100, 50, at("move", kx, -10) + "hold 2\n" + at("release", kx, -10), 100},
        {"released below the track", 0, 100, 50, at("move", kx, 160) + at("release", kx, 160), 0},
        {"full range, not moved", -32768, 32767, 0, at("release", kx, ky), 654},
        {"full range, to the top", -32768, 32767, 0, at("move", kx, 0) + at("release", kx, 0), 32767},
        {"full range, to the bottom", -32768, 32767, 0, at("move", kx, 150) + at("release", kx, 150), -32768},
        {"a key ends it too", 0, 100, 50, at("move", kx, ky - 10) + "key a\n", 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slider* s = make(c.min, c.max, c.start);
        ctl_slider_draw(s);
        EXPECT_EQ(run(s, press(kx, ky) + c.moves), 1);
        EXPECT_EQ(s->value, c.end);
        EXPECT_EQ(txt_style, 0);
        EXPECT_EQ(ev_queue_read, ev_queue_write) << "the event that ended the drag is consumed";
        EXPECT_TRUE(looks_freshly_drawn(s)) << "no outline, no second knob";
        gfx_clear_box_abs(0, 0, 639, 199, 0);
    }
}

// A press on the knob drags however soon it follows the last press: the
// double press the mouse reports behind it does not end the drag.
TEST_F(SliderTest, APressOnTheKnobDragsHoweverSoonItFollowsTheLastOne) {
    const int kx = SX;
    const int ky = SY + 50;
    for (const char* pause : {"wait 1000\n", "wait 299\n", "wait 10\n", ""}) {
        SCOPED_TRACE(pause);
        Slider* s = make(0, 100, 50);
        ctl_slider_draw(s);
        // A click elsewhere first; then the knob is pressed and dragged up by 20.
        script("wait 1000\n" + press(kx + 200, ky) + release(kx + 200, ky) + pause + press(kx, ky) +
               at("move", kx, ky - 20) + at("release", kx, ky - 20));
        Event e;
        do ev_get(&e, 1);
        while (!(e.kind == EV_MOUSE && e.code == MOUSE_RELEASE));
        ev_get(&e, 1);
        ASSERT_EQ(e.code, MOUSE_PRESS);
        EXPECT_EQ(ctl_slider_event(e, s), 1);
        EXPECT_EQ(s->value, 71);
        EXPECT_EQ(ev_queue_read, ev_queue_write) << "the drag took the double press and the release";
        EXPECT_TRUE(looks_freshly_drawn(s)) << "no outline, no second knob";
        gfx_clear_box_abs(0, 0, 639, 199, 0);
    }
}

TEST_F(SliderTest, StepsFromOutsideTheRangeCheckOnlyTheirOwnLimit) {
    Slider* high = make(0, 100, 150);
    ctl_slider_draw(high);
    ctl_slider_up(high);
    EXPECT_EQ(high->value, 100);
    high->value = 150;
    ctl_slider_down(high);
    EXPECT_EQ(high->value, 149);
    Slider* low = make(-10, 10, -32768);
    ctl_slider_down(low);
    EXPECT_EQ(low->value, -10);
    low->value = -32768;
    ctl_slider_up(low);
    EXPECT_EQ(low->value, -32767);
    Slider* full = make(-32768, 32767, 32767);
    ctl_slider_up(full);
    EXPECT_EQ(full->value, 32767);
    full->value = -32768;
    ctl_slider_down(full);
    EXPECT_EQ(full->value, -32768);
}

TEST_F(SliderTest, TheConstructorCopiesTheLabelIntoItsOwnBlock) {
    char label[] = "Bass";
    Slider* s = make(1, 9, 5, 80, label);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, CTL_SLIDER_KIND);
    EXPECT_NE(s->label, label);
    label[0] = 'X';
    EXPECT_STREQ(s->label, "Bass");
    EXPECT_EQ(machine().heap.size_of(s->label), 32u);
    EXPECT_EQ(s->x, SX);
    EXPECT_EQ(s->y, SY);
    EXPECT_EQ(s->length, 80);
    EXPECT_EQ(s->min, 1);
    EXPECT_EQ(s->max, 9);
    EXPECT_EQ(s->value, 5);
    EXPECT_EQ(s->knob_rect, (Rect{0, 0, 0, 0}));

    const std::string long_label(40, 'L');
    Slider* cut = make(0, 1, 0, 10, long_label.c_str());
    EXPECT_EQ(std::string(cut->label), long_label.substr(0, 31)) << "cut to 31 characters";
    Slider* none = make(0, 1, 0, 10, nullptr);
    EXPECT_STREQ(none->label, "");
}

TEST_F(SliderTest, NoMemoryGivesNullAndKeepsNothing) {
    const uint32_t used = machine().heap.used();
    const size_t blocks = machine().heap.blocks();
    // Room for the record but not for the label's copy, then for nothing.
    for (uint32_t room : {static_cast<uint32_t>(sizeof(Slider) + 31), static_cast<uint32_t>(sizeof(Slider) - 1)}) {
        machine().heap.set_budget(used + room);
        EXPECT_EQ(ctl_slider_new("Bass", 0, 0, 10, 0, 1, 0), nullptr);
        EXPECT_EQ(machine().heap.used(), used);
        EXPECT_EQ(machine().heap.blocks(), blocks);
    }
}

}  // namespace
}  // namespace somarik
