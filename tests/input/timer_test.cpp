// Timers: one event after a delay or one at every interval, stopped by
// their handle, fired by ev_get from the machine's clock (moved here by the
// program's own delays and by the script's waits), never lost to a full queue.
#include <somarik/input/timer.h>

#include <gtest/gtest.h>

#include <vector>

#include <somarik/host/machine/machine.h>
#include <somarik/input/event.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::SystemTest;

class TimerTest : public SystemTest {
protected:
    // What ev_get gives without waiting, until it gives nothing.
    static std::vector<Event> events_now() {
        // Each turn is also a chance for due timers to fire, since that happens inside ev_get. The
        // events are taken for good, so a test must keep the result if it checks more than one
        // thing.
        std::vector<Event> out;
        for (;;) {
            Event e;
            ev_get(&e, 0);
            if (e.kind == EV_NONE) return out;
            out.push_back(e);
        }
    }
    static int timer_events(const std::vector<Event>& events, int16_t handle) {
        int n = 0;
        // Adds up the answers of ev_is, so the count relies on a match giving 1.
        for (const Event& e : events) n += ev_is(&e, EV_TIMER, handle);
        return n;
    }
    // Moves only the clock. A timer that comes due here queues its event at the next ev_get.
    static void pass(uint16_t ms) { host::clock_delay(ms); }
};

TEST_F(TimerTest, ADelayGivesOneEventWhenItIsDue) {
    // The first argument is the delay, the second the interval; 0 means no repeat.
    const int16_t t = ev_timer_start(500, 0);
    ASSERT_GE(t, 1);
    EXPECT_TRUE(events_now().empty());
    pass(499);
    EXPECT_TRUE(events_now().empty()) << "1 ms early";
    pass(1);
    const std::vector<Event> got = events_now();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, EV_TIMER);
    EXPECT_EQ(got[0].code, t);
    EXPECT_EQ(ev_timer_running(t), 0) << "a timer without an interval ends with its event";
    pass(5000);
    EXPECT_TRUE(events_now().empty());
}

TEST_F(TimerTest, AnIntervalKeepsItsBeatAndAProgramThatFellBehindGetsOneEvent) {
    // Due at 100 and then every 250, at 350, 600 and so on. Beats are counted from the due time,
    // not from when the program collects the event.
    const int16_t t = ev_timer_start(100, 250);
    pass(100);
    EXPECT_EQ(timer_events(events_now(), t), 1);
    pass(249);
    EXPECT_EQ(timer_events(events_now(), t), 0);
    pass(1);
    EXPECT_EQ(timer_events(events_now(), t), 1) << "at 350";
    pass(1000);  // 1350: the beats at 600, 850, 1100 and 1350 were missed
    EXPECT_EQ(timer_events(events_now(), t), 1);
    pass(249);
    EXPECT_EQ(timer_events(events_now(), t), 0) << "the next beat is 1600, not 1350 + 250 late";
    pass(1);
    EXPECT_EQ(timer_events(events_now(), t), 1);
    EXPECT_EQ(ev_timer_running(t), 1);
}

TEST_F(TimerTest, StoppedTimersQueueNothingMoreAndHandlesAreChecked) {
    const int16_t a = ev_timer_start(10, 10);
    const int16_t b = ev_timer_start(10, 0);
    ASSERT_NE(a, b);
    // Both timers are due at 10, so the single ev_get below queues both events and hands out the
    // first.
    pass(10);
    Event first;
    ev_get(&first, 0);  // a's event taken; b's is queued behind it
    EXPECT_TRUE(ev_is(&first, EV_TIMER, a));
    EXPECT_EQ(ev_timer_stop(a), 1);
    EXPECT_EQ(ev_timer_stop(a), 0) << "stopped already";
    // Ten more beats of a would fall in this time if it were still running.
    pass(100);
    const std::vector<Event> rest = events_now();
    EXPECT_EQ(timer_events(rest, a), 0);
    EXPECT_EQ(timer_events(rest, b), 1) << "an event already queued stays";
    // Zero, a negative, one past the last slot, and b, a handle that was valid but ended with its
    // one event.
    for (int16_t bad : {int16_t{0}, int16_t{-1}, int16_t{EV_TIMER_SLOTS + 1}, b}) {
        EXPECT_EQ(ev_timer_stop(bad), 0) << bad;
        EXPECT_EQ(ev_timer_running(bad), 0) << bad;
    }
}

TEST_F(TimerTest, SixteenRunAtOnceAndAStoppedOneFreesItsHandle) {
    std::vector<int16_t> handles;
    for (int i = 0; i < EV_TIMER_SLOTS; ++i) handles.push_back(ev_timer_start(1000, 0));
    // Handles are handed out from 1 upwards, which leaves 0 free to mean that no timer was
    // started.
    for (int i = 0; i < EV_TIMER_SLOTS; ++i) EXPECT_EQ(handles[static_cast<size_t>(i)], i + 1);
    EXPECT_EQ(ev_timer_start(1000, 0), 0) << "all in use";
    ev_timer_stop(7);
    // The freed number is given out again, so an old copy of handle 7 would now name the new
    // timer.
    EXPECT_EQ(ev_timer_start(1000, 0), 7);
}

TEST_F(TimerTest, ATimerThatFindsTheQueueFullFiresAtTheNextTurn) {
    // Due at once, but it cannot fire before ev_get runs, so the loop below can first fill the
    // queue. The ring holds one event less than its slots because equal indexes mean empty.
    const int16_t t = ev_timer_start(0, 0);
    while (ev_queued() < EV_QUEUE_SLOTS - 1) ev_post_key('x');
    const uint32_t drops = ev_queue_drops;
    Event e;
    ev_get(&e, 0);  // no room for the timer: it stays due; a key is taken
    EXPECT_TRUE(ev_is(&e, EV_KEY, 'x'));
    EXPECT_EQ(ev_timer_running(t), 1);
    const std::vector<Event> rest = events_now();
    ASSERT_FALSE(rest.empty());
    EXPECT_TRUE(ev_is(&rest.back(), EV_TIMER, t)) << "queued behind the keys once there was room";
    EXPECT_EQ(timer_events(rest, t), 1);
    EXPECT_EQ(ev_queue_drops, drops) << "nothing was dropped";
}

TEST_F(TimerTest, TheScriptsWaitLinesMoveTheClockAndATimerDueComesBeforeTheNextKey) {
    const int16_t t = ev_timer_start(1000, 0);
    // Key a comes at 999 ms. The second wait brings the clock to 1000, where the timer and key b
    // are both ready, and the timer goes first.
    script("wait 999\nkey a\nwait 1\nkey b\n");
    Event e;
    EXPECT_TRUE(ev_is(ev_get(&e, 1), EV_KEY, 'a'));
    EXPECT_TRUE(ev_is(ev_get(&e, 1), EV_TIMER, t));
    EXPECT_TRUE(ev_is(ev_get(&e, 1), EV_KEY, 'b'));
}

TEST_F(TimerTest, TheClockRunsOnAcrossMidnight) {
    // The headless clock starts at 09:00:00: to 23:59:59.999.
    for (int i = 0; i < 15 * 60 - 1; ++i) pass(60000);
    // pass takes 16 bits, at most 65535 ms, so the time goes by in minutes: 899 of them and 59999
    // ms are 15 hours less 1 ms.
    pass(59999);
    ASSERT_EQ(host::clock_time_of_day().seconds, 86399u);
    const int16_t t = ev_timer_start(2, 0);  // due at 00:00:00.001, after the wrap
    // The due time of day is now smaller than the current one, so a plain comparison of the two
    // would fire the timer at once.
    EXPECT_TRUE(events_now().empty());
    pass(1);
    EXPECT_TRUE(events_now().empty()) << "midnight";
    pass(1);
    EXPECT_EQ(timer_events(events_now(), t), 1);
}

}  // namespace
}  // namespace somarik
