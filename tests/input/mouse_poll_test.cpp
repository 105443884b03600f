// The mouse poll: one sample in 64 calls, the button events, the position
// shown on the menu bar, double presses by the clock, and both driver variants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <somarik/gfx/context.h>
#include <somarik/gfx/pointer.h>
#include <somarik/host/headless/headless.h>
#include <somarik/host/machine/feed.h>
#include <somarik/host/run/script.h>
#include <somarik/input/event.h>
#include <somarik/input/event_internal.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::SystemTest;

// Must match the rate inside mouse_poll: samples() and the call-by-call loops below count in these
// units, so another rate there would shift which call reads the driver.
constexpr int SAMPLE_EVERY = 64;

// The events waiting in the queue, taken out without polling again.
std::vector<Event> take_queued() {
    std::vector<Event> out;
    // Equal indexes mean an empty ring. The queue is read directly because ev_get polls the mouse
    // itself, which would move the call count and could take the next scripted input.
    while (ev_queue_read != ev_queue_write) {
        out.push_back(ev_queue[ev_queue_read]);
        ev_queue_read = static_cast<uint16_t>((ev_queue_read + 1) % EV_QUEUE_SLOTS);
    }
    return out;
}

// Writes each event as name(x,y) and a blank, so the expected strings end in a blank too. A kind
// or code outside the four mouse codes becomes "other", which keeps the index inside the table and
// makes a stray event show up as a text difference.
std::string describe(const std::vector<Event>& events) {
    static const char* names[] = {"?", "press", "release", "held", "double"};
    std::string s;
    for (const Event& e : events) {
        s += e.kind == EV_MOUSE && e.code >= 1 && e.code <= 4 ? names[e.code] : "other";
        s += "(" + std::to_string(e.x) + "," + std::to_string(e.y) + ") ";
    }
    return s;
}

class MousePollTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        open_screen();
        txt_set_style(0);
        // A fatal assertion in SetUp keeps the test body from running when the driver is not
        // found.
        ASSERT_EQ(ptr_init(), 1);
    }

    // Polls until n driver samples have been taken.
    static void samples(int n) {
        // Any 64 calls in a row hold exactly one sampling call, so this takes n samples wherever
        // the count stands when it starts.
        for (int i = 0; i < n * SAMPLE_EVERY; ++i) mouse_poll();
    }

    // Puts a transition straight into the feed without the script parser, so a case can give any
    // button mask, both buttons at once included.
    void push_buttons(uint8_t buttons, int16_t x = 100, int16_t y = 100) {
        host::InputTransition t;
        t.kind = host::InputKind::Mouse;
        t.x = x;
        t.y = y;
        t.buttons = buttons;
        machine().feed.push(t);
    }
};

TEST_F(MousePollTest, TheFirstCallSamplesThenEverySixtyFourth) {
    script("press 5 17\nrelease 6 18");
    mouse_poll();
    EXPECT_EQ(describe(take_queued()), "press(5,17) ");
    // Starts at 1 because one call is already made: 63 more bring the total to 64, and the poll
    // after the loop is call 65, the second sample.
    for (int i = 1; i < SAMPLE_EVERY; ++i) mouse_poll();
    EXPECT_EQ(machine().feed.size(), 1u);  // the release still waits
    EXPECT_TRUE(take_queued().empty());
    mouse_poll();
    EXPECT_EQ(describe(take_queued()), "release(6,18) ");
    EXPECT_EQ(ptr_pos.x, 6);
    EXPECT_EQ(ptr_pos.y, 18);
}

TEST_F(MousePollTest, ButtonChangesBecomePressHeldAndRelease) {
    // Six lines but seven samples, since "hold 2" lasts for two. A move with the button up queues
    // nothing yet still updates ptr_pos, which is why the position ends at 50,60; with the button
    // down it queues a held event at the new place.
    script("move 1 2\npress 10 20\nhold 2\nmove 15 25\nrelease 30 40\nmove 50 60");
    samples(7);
    EXPECT_EQ(describe(take_queued()), "press(10,20) held(10,20) held(10,20) held(15,25) release(30,40) ");
    EXPECT_EQ(ptr_pos.x, 50);
    EXPECT_EQ(ptr_pos.y, 60);
}

TEST_F(MousePollTest, EvGetPollsTheMouseAndTakesItsEvents) {
    script("press 200 100");
    Event e;
    // The press is still in the feed and no test line polls, so the event can only arrive if
    // ev_get samples the driver itself.
    ev_get(&e, 1);
    EXPECT_EQ(e.kind, EV_MOUSE);
    EXPECT_EQ(e.code, MOUSE_PRESS);
    EXPECT_EQ(e.x, 200);
    EXPECT_EQ(e.y, 100);
}

TEST_F(MousePollTest, APressShowsItsPositionOnTheMenuBar) {
    struct Case {
        int16_t x, y;
        const char* text;
    } cases[] = {{5, 17, "  5  17"}, {639, 199, "639 199"}, {0, 0, "  0   0"}};
    for (const Case& c : cases) {
        // Parks the cursor away from the bar, so a poll that draws the position without restoring
        // the cursor is noticed.
        txt_goto_abs(100, 50);
        // Seven cells of 8 pixels from x 560 end at 615, so the strip from 616 to the right edge
        // must stay as it was.
        std::string beyond = testing::region_art(560 + 7 * 8, 0, 639, 15);
        script("press " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nrelease");
        samples(2);
        EXPECT_EQ(txt_abs_x(), 100);  // the text cursor is put back
        EXPECT_EQ(txt_abs_y(), 50);
        EXPECT_EQ(testing::region_art(560 + 7 * 8, 0, 639, 15), beyond) << "seven characters only";
        // The frame is copied before the expected text is drawn over the echo. If the poll drew
        // the same seven characters, each number right-aligned in three columns, drawing them
        // again changes no pixel.
        std::vector<uint8_t> shown = testing::frame_copy();
        txt_goto_abs(560, 0);
        txt_draw_abs(c.text);
        EXPECT_EQ(testing::frame_difference(shown, testing::frame_copy()), "") << c.text;
        take_queued();
    }
}

TEST_F(MousePollTest, ThePressPositionCanBeSwitchedOff) {
    EXPECT_EQ(mouse_press_echo, 1) << "on from the start";
    mouse_set_press_echo(0);
    EXPECT_EQ(mouse_press_echo, 0);
    const std::vector<uint8_t> before = testing::frame_copy();
    script("press 123 45\nrelease");
    samples(2);
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "") << "nothing written on the bar";
    const std::vector<Event> taken = take_queued();
    ASSERT_FALSE(taken.empty());
    EXPECT_TRUE(taken[0].kind == EV_MOUSE && taken[0].code == MOUSE_PRESS) << "the press itself still comes";
    // A nonzero argument such as 7 is stored as 1, not as given.
    mouse_set_press_echo(7);
    EXPECT_EQ(mouse_press_echo, 1);
}

TEST_F(MousePollTest, APressLessThan300MsAfterTheLastIsADouble) {
    struct Case {
        int wait_ms;
        bool is_double;
    } cases[] = {{0, true}, {299, true}, {300, false}, {5000, false}};
    for (const Case& c : cases) {
        script("press 3 4\nrelease\nwait " + std::to_string(c.wait_ms) + "\npress");
        samples(3);
        // A double comes in addition to the press and behind it, so a fast second press gives two
        // events. The wait itself uses no sample: press, release and press make up the three.
        std::string expected = "press(3,4) release(3,4) press(3,4) ";
        if (c.is_double) expected += "double(3,4) ";
        EXPECT_EQ(describe(take_queued()), expected) << "wait " << c.wait_ms;
        // The release is needed as well as the wait: the button is still down here, and without it
        // the next case's press would be no change and come out as held.
        script("release\nwait 1000");  // the next case starts long after this press
        samples(1);
        take_queued();
    }
}

// The first press is compared with a previous stamp of 0 (midnight).
TEST_F(MousePollTest, TheFirstPressIsComparedWithMidnight) {
    struct Case {
        uint32_t clock_ms;
        bool is_double;
    } cases[] = {{0, true}, {299, true}, {300, false}, {9u * 3600u * 1000u, false}};
    for (const Case& c : cases) {
        // A machine started at that time of day, as with --clock.
        host::HeadlessMachine at_clock(c.clock_ms);
        at_clock.echo_stdout = false;
        // Made current before ptr_init, so that the driver set-up and the poll both work on this
        // machine.
        host::set_current(&at_clock);
        ptr_init();
        // This state lives outside the machine and would carry over from the previous case: a
        // later stamp would spoil the comparison with 0, a button still down would hide the new
        // press, and a count of 1 would make the single poll below skip its sample.
        mouse_last_press = {0, 0};
        mouse_buttons_now = 0;
        mouse_poll_count = 0;
        std::vector<host::InputTransition> press;
        host::ScriptError error;
        ASSERT_TRUE(host::parse_script("press 8 9", &press, &error));
        press[0].after_wait = false;  // there at once, as the fixture queues input
        at_clock.feed.push(press[0]);
        mouse_poll();
        std::string expected = c.is_double ? "press(8,9) double(8,9) " : "press(8,9) ";
        EXPECT_EQ(describe(take_queued()), expected) << "clock " << c.clock_ms << " ms";
        // at_clock is destroyed at the end of each turn, so the fixture's machine has to be
        // current again before that.
        host::set_current(&machine());
    }
}

TEST_F(MousePollTest, BothButtonReportVariantsGiveTheLeftButton) {
    struct Case {
        int variant;
        uint8_t buttons;  // bit 0 left, bit 1 right
        uint16_t bits;
        bool press;
    } cases[] = {
        {1, 1, 1, true}, {1, 2, 2, false}, {1, 3, 3, true},
        {2, 1, 1, true}, {2, 2, 2, false}, {2, 3, 3, true},
    };
    for (const Case& c : cases) {
        // Set before ptr_init, which takes ptr_variant from the driver.
        machine().mouse.variant = c.variant;
        ptr_init();
        ASSERT_EQ(ptr_variant, c.variant);
        // With no button down and the count at 0, the one poll below is a sampling call and sees
        // the left bit as a fresh change.
        mouse_buttons_now = 0;
        mouse_poll_count = 0;
        push_buttons(c.buttons);
        mouse_poll();
        // The right button is kept in the state, so both together give 3, but only bit 0 makes
        // events: right alone gives 2 and no press.
        EXPECT_EQ(mouse_buttons_now, c.bits) << "variant " << c.variant << ", buttons " << int{c.buttons};
        std::vector<Event> got = take_queued();
        EXPECT_EQ(!got.empty() && got[0].code == MOUSE_PRESS, c.press) << "variant " << c.variant << ", buttons "
                                                                        << int{c.buttons};
        push_buttons(0);
        // One call has been made since the count was cleared, so the sample falls on the last of
        // these 64. The release is expected under the same condition as the press.
        samples(1);
        got = take_queued();
        EXPECT_EQ(!got.empty() && got[0].code == MOUSE_RELEASE, c.press) << "variant " << c.variant;
    }
}

TEST_F(MousePollTest, NothingHappensWithoutADriverOrWhileDisabled) {
    script("press 1 1");
    ptr_enable(0);
    mouse_poll();
    // The poll returns before it counts or reads the feed, so a disabled stretch does not shift
    // the cadence.
    EXPECT_EQ(mouse_poll_count, 0);
    EXPECT_EQ(machine().feed.size(), 1u);
    // Enabled again first, so that only the absent driver can stop the second poll.
    ptr_enable(1);
    ptr_present = 0;
    mouse_poll();
    EXPECT_EQ(mouse_poll_count, 0);
    EXPECT_TRUE(take_queued().empty());
}

TEST_F(MousePollTest, DriverCallsRunWithInterruptsOffAndEndWithThemOn) {
    uint32_t disables = machine().interrupt_disables;
    script("move 1 1");
    mouse_poll();
    EXPECT_GT(machine().interrupt_disables, disables);
    EXPECT_TRUE(machine().interrupts_enabled);
    disables = machine().interrupt_disables;
    mouse_poll();  // not a sampling call: the driver is not asked
    EXPECT_EQ(machine().interrupt_disables, disables);
}

TEST_F(MousePollTest, TheCounterWrapsAndKeepsTheCadence) {
    // 256 is four times 64, so the count returns to 0 exactly on a sampling boundary and call 257
    // samples as call 1 did.
    for (int i = 0; i < 256; ++i) mouse_poll();
    EXPECT_EQ(mouse_poll_count, 0);
    script("press 2 2");
    mouse_poll();
    EXPECT_EQ(describe(take_queued()), "press(2,2) ");
}

}  // namespace
}  // namespace somarik
