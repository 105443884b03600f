// The event queue and the event operations: key codes from the BIOS key
// words, the order of ev_get, posting and taking back, flushing, a full queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <somarik/gfx/pointer.h>
#include <somarik/host/machine/feed.h>
#include <somarik/input/event.h>
#include <somarik/input/event_internal.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::SystemTest;

// Feeds scripted input to the fixture's machine and checks what the event calls make of it. Keys
// go from machine().feed through a keyboard poll into a ring of slots, and ev_get takes events
// from there; posted events enter the ring directly. One pass of ev_get looks at the ring first
// and polls only when it is empty, so a fresh key comes out one pass after it was read. Several
// tests compare ev_queue_read, ev_queue_write and ev_queue_drops with fixed numbers, so they count
// on starting with an empty ring at slot 0.
class EventTest : public SystemTest {};

// With wait 0 ev_get makes one pass and may hand back an EV_NONE event; with 1 it keeps passing
// until there is a real event, so a test must supply input before calling take(1).
Event take(int16_t wait) {
    Event e;
    ev_get(&e, wait);
    return e;
}

::testing::AssertionResult is_event(const Event& e, int16_t kind, int16_t code) {
    // Compares kind and code only; tests that care about the position check x and y themselves.
    if (e.kind == kind && e.code == code) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "event {" << e.kind << ", 0x" << std::hex << e.code << "}, expected {"
                                         << std::dec << kind << ", 0x" << std::hex << code << "}";
}

// A key code is the low byte of the BIOS word when that byte is not zero, and otherwise the whole
// word: 0x1E41 gives 0x41, 'A', while 0x3B00 has a zero low byte and stays 0x3B00.
TEST_F(EventTest, KeyWordsBecomeKeyCodes) {
    struct Case {
        const char* line;
        int16_t code;
    } cases[] = {
        {"key Enter", KEY_ENTER},  // BIOS word 0x1C0D
        {"key Esc", KEY_ESC},  // 0x011B
        {"key Backspace", KEY_BACKSPACE},
        {"key Tab", KEY_TAB},
        {"key Up", KEY_UP},
        {"key PgDn", KEY_PGDN},
        {"key a", 'a'},
        {"key 0x1E41", 'A'},
        {"key 0x3B00", 0x3B00},  // F1: no character, the scan code stays
    };
    for (const Case& c : cases) {
        script(c.line);
        // Waiting is needed, since the first pass only queues the key. Taking it also leaves the
        // ring empty for the next case.
        EXPECT_TRUE(is_event(take(1), EV_KEY, c.code)) << c.line;
    }
}

TEST_F(EventTest, WithoutWaitingAKeyIsQueuedFirstAndTakenNextCall) {
    script("key x");
    Event first = take(0);
    EXPECT_TRUE(is_event(first, EV_NONE, 0));
    EXPECT_EQ(ev_queue_write, 1);
    EXPECT_TRUE(is_event(take(0), EV_KEY, 'x'));
    EXPECT_TRUE(is_event(take(0), EV_NONE, 0));
}

TEST_F(EventTest, TheQueueComesBeforeTheKeyboard) {
    script("key k");
    ev_post_cmd(CMD_OPEN);
    EXPECT_TRUE(is_event(take(1), EV_COMMAND, CMD_OPEN));
    EXPECT_FALSE(machine().feed.empty());  // the key was not read while an event was queued
    EXPECT_TRUE(is_event(take(1), EV_KEY, 'k'));
}

TEST_F(EventTest, EveryPassRunsTheIdleHook) {
    // A lambda without captures can use this counter only because it is static. Static storage
    // outlives the test body, hence the reset before counting.
    static int passes = 0;
    passes = 0;
    ev_set_idle([]() -> int16_t {
        ++passes;
        return 0;
    });
    take(0);
    EXPECT_EQ(passes, 1);
    script("key q");
    take(1);  // one pass queues the key, the next takes it
    EXPECT_EQ(passes, 3);
}

TEST_F(EventTest, TheLastEventIsWhatEvGetReturned) {
    ev_post(EV_MOUSE, MOUSE_PRESS, 7, 8);
    Event got = take(0);
    Event last;
    EXPECT_EQ(ev_last(&last), &last);
    EXPECT_TRUE(is_event(last, EV_MOUSE, MOUSE_PRESS));
    EXPECT_EQ(last.x, 7);
    EXPECT_EQ(last.y, 8);
    EXPECT_EQ(got.x, 7);
    take(0);
    ev_last(&last);
    EXPECT_TRUE(is_event(last, EV_NONE, 0));
}

// Code 0 is a wildcard for the code but not for the kind: {EV_KEY, 'a'} matches (EV_KEY, 0) and
// fails (EV_COMMAND, 0).
TEST_F(EventTest, EvIsMatchesKindAndCodeOrAnyCodeForZero) {
    Event key = {EV_KEY, 'a', 0, 0};
    Event cmd = {EV_COMMAND, CMD_QUIT, 0, 0};
    struct Case {
        const Event* e;
        int16_t kind, code, expected;
    } cases[] = {
        {&key, EV_KEY, 0, 1},        {&key, EV_KEY, 'a', 1},          {&key, EV_KEY, 'b', 0},
        {&key, EV_COMMAND, 0, 0},    {&cmd, EV_COMMAND, 0, 1},        {&cmd, EV_COMMAND, CMD_QUIT, 1},
        {&cmd, EV_COMMAND, CMD_OPEN, 0}, {&cmd, EV_KEY, CMD_QUIT, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ev_is(c.e, c.kind, c.code), c.expected) << c.e->kind << "/" << c.e->code << " vs " << c.kind << "/" << c.code;
}

TEST_F(EventTest, TheEventTestsTellTheirKindAndCodeApart) {
    // A key and a command share the code 13 (KEY_ENTER), a press and a
    // command share 1: each test looks at the kind first.
    const Event enter = {EV_KEY, KEY_ENTER, 0, 0};
    const Event command = {EV_COMMAND, 13, 0, 0};
    const Event press = {EV_MOUSE, MOUSE_PRESS, 5, 6};
    const Event release = {EV_MOUSE, MOUSE_RELEASE, 5, 6};
    const Event one = {EV_COMMAND, MOUSE_PRESS, 0, 0};
    struct Case {
        const char* what;
        int16_t got, expected;
    } cases[] = {
        {"key is_key", ev_is_key(&enter, KEY_ENTER), 1},
        {"key is_key any", ev_is_key(&enter, 0), 1},
        {"key is_key other", ev_is_key(&enter, KEY_ESC), 0},
        {"key is_command", ev_is_command(&enter, 13), 0},
        {"command is_command", ev_is_command(&command, 13), 1},
        {"command is_command any", ev_is_command(&command, 0), 1},
        {"command is_key", ev_is_key(&command, KEY_ENTER), 0},
        {"press is_press", ev_is_press(&press), 1},
        {"press is_mouse", ev_is_mouse(&press, MOUSE_PRESS), 1},
        {"release is_press", ev_is_press(&release), 0},
        {"release is_mouse", ev_is_mouse(&release, MOUSE_RELEASE), 1},
        {"release is_mouse any", ev_is_mouse(&release, 0), 1},
        {"command 1 is_press", ev_is_press(&one), 0},
        {"command 1 is_mouse", ev_is_mouse(&one, MOUSE_PRESS), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(EventTest, EvSetWritesKindAndCodeOnly) {
    Event e = {EV_MOUSE, MOUSE_HELD, 11, 22};
    EXPECT_EQ(ev_set(&e, EV_COMMAND, CMD_LEAVE), &e);
    EXPECT_TRUE(is_event(e, EV_COMMAND, CMD_LEAVE));
    EXPECT_EQ(e.x, 11);
    EXPECT_EQ(e.y, 22);
}

TEST_F(EventTest, PostedEventsComeOutInOrderWithTheirFields) {
    EXPECT_EQ(ev_post(EV_MOUSE, MOUSE_RELEASE, 300, 150), 1);
    EXPECT_EQ(ev_post_cmd(CMD_MENU_RUN), 1);
    EXPECT_EQ(ev_post_key(KEY_DOWN), 1);
    Event e = take(0);
    EXPECT_TRUE(is_event(e, EV_MOUSE, MOUSE_RELEASE));
    EXPECT_EQ(e.x, 300);
    EXPECT_EQ(e.y, 150);
    EXPECT_TRUE(is_event(take(0), EV_COMMAND, CMD_MENU_RUN));
    EXPECT_TRUE(is_event(take(0), EV_KEY, KEY_DOWN));
    EXPECT_TRUE(is_event(take(0), EV_NONE, 0));
}

// ev_post_cmd and ev_post_key write kind and code only: the slot's position
// is whatever an earlier event left there.
TEST_F(EventTest, CommandAndKeyPostsKeepTheSlotsStalePosition) {
    // Two different positions show which slot each later post lands in. ev_flush resets the
    // indices without wiping the slots, so slot 0 still holds 123, 45 and slot 1 holds 67, 89.
    ev_post(EV_MOUSE, MOUSE_PRESS, 123, 45);
    ev_post(EV_MOUSE, MOUSE_PRESS, 67, 89);
    ev_flush();  // back to slot 0
    ev_post_cmd(CMD_OPEN);
    ev_post_key('z');
    Event cmd = take(0);
    Event key = take(0);
    EXPECT_TRUE(is_event(cmd, EV_COMMAND, CMD_OPEN));
    EXPECT_EQ(cmd.x, 123);
    EXPECT_EQ(cmd.y, 45);
    EXPECT_TRUE(is_event(key, EV_KEY, 'z'));
    EXPECT_EQ(key.x, 67);
    EXPECT_EQ(key.y, 89);
}

TEST_F(EventTest, MousePostsCarryThePointerPosition) {
    ptr_pos = {40, 60};
    ev_post_mouse(MOUSE_HELD);
    Event e = take(0);
    EXPECT_TRUE(is_event(e, EV_MOUSE, MOUSE_HELD));
    EXPECT_EQ(e.x, 40);
    EXPECT_EQ(e.y, 60);
}

TEST_F(EventTest, WithAMouseANullEventCarriesThePointerPosition) {
    ptr_init();
    script("move 250 120");
    // One pass both handles the scripted move and fills in the null event, so x and y show the new
    // place at once instead of a call later, as with a key.
    Event e = take(0);
    EXPECT_TRUE(is_event(e, EV_NONE, 0));
    EXPECT_EQ(e.x, 250);
    EXPECT_EQ(e.y, 120);
}

TEST_F(EventTest, ReadKeyDropsOtherEventsAndReducesTheCode) {
    ev_post_cmd(CMD_OPEN);
    ev_post(EV_MOUSE, MOUSE_PRESS, 1, 1);
    ev_post_key(0x1C0D);  // a posted BIOS word comes out as its character
    // Both events ahead of the key are taken and thrown away, so the caller loses pending
    // commands. 0x1C0D is reduced to its low byte 0x0D, 13, which is KEY_ENTER.
    EXPECT_EQ(ev_read_key(0), KEY_ENTER);
    ev_post_cmd(CMD_OPEN);
    EXPECT_EQ(ev_read_key(0), 0);  // the command is dropped, then nothing is waiting
    script("key Left");
    EXPECT_EQ(ev_read_key(0), 0);  // this poll only queues the key ...
    EXPECT_EQ(ev_read_key(0), KEY_LEFT);  // ... and the next call takes it
    EXPECT_EQ(ev_read_key(0), 0);
    script("key Right");
    EXPECT_EQ(ev_read_key(1), KEY_RIGHT);
}

TEST_F(EventTest, QuitPendingLooksAndPutsTheEventBackAtTheTail) {
    EXPECT_EQ(ev_quit_pending(), 0);
    EXPECT_EQ(ev_queue_write, 0);  // nothing to put back

    ev_post_cmd(CMD_QUIT);
    ev_post_key('b');
    EXPECT_EQ(ev_quit_pending(), 1);
    EXPECT_TRUE(is_event(take(0), EV_KEY, 'b'));
    EXPECT_TRUE(is_event(take(0), EV_COMMAND, CMD_QUIT));

    ev_post_key('a');
    ev_post_cmd(CMD_QUIT);
    // Only the head is examined. With a, quit queued the first call sees a, answers 0 and leaves
    // quit, a; the second sees the quit, answers 1 and moves it to the tail, so two calls restore
    // the original order.
    EXPECT_EQ(ev_quit_pending(), 0);
    EXPECT_EQ(ev_quit_pending(), 1);
    EXPECT_TRUE(is_event(take(0), EV_KEY, 'a'));
    EXPECT_TRUE(is_event(take(0), EV_COMMAND, CMD_QUIT));
    EXPECT_TRUE(is_event(take(0), EV_NONE, 0));
}

TEST_F(EventTest, QuitPendingPutsBackAllFourFields) {
    ev_post(EV_MOUSE, MOUSE_RELEASE, 9, 99);
    // Putting back must write the position too, unlike ev_post_cmd; otherwise the event would pick
    // up the stale x and y of its new slot.
    EXPECT_EQ(ev_quit_pending(), 0);
    Event e = take(0);
    EXPECT_TRUE(is_event(e, EV_MOUSE, MOUSE_RELEASE));
    EXPECT_EQ(e.x, 9);
    EXPECT_EQ(e.y, 99);
}

TEST_F(EventTest, FlushEmptiesQueueAndKeyboard) {
    ev_post_cmd(CMD_OPEN);
    ev_post_key('a');
    // Taking one event moves the read index off 0 and makes CMD_OPEN the last event, so the checks
    // below prove that ev_flush resets both. One key is still queued at that point.
    take(0);
    script("type abc");
    ev_flush();
    EXPECT_TRUE(machine().feed.empty());
    EXPECT_EQ(ev_queue_read, 0);
    EXPECT_EQ(ev_queue_write, 0);
    Event last;
    EXPECT_EQ(ev_last(&last)->kind, EV_NONE);
    EXPECT_TRUE(is_event(take(0), EV_NONE, 0));
}

TEST_F(EventTest, TheRingWrapsAround) {
    // Forty events fit at once, but three rounds use 120 slots in a row. The second round runs
    // through slots 40 to 63 and on to 0 to 15, and the read index ends at 120 % 64 = 56.
    for (int round = 0; round < 3; ++round) {
        for (int16_t i = 0; i < 40; ++i) ASSERT_EQ(ev_post_key(static_cast<int16_t>('A' + i)), 1);
        for (int16_t i = 0; i < 40; ++i) ASSERT_TRUE(is_event(take(0), EV_KEY, static_cast<int16_t>('A' + i)));
    }
    EXPECT_EQ(ev_queue_read, (3 * 40) % EV_QUEUE_SLOTS);
    EXPECT_EQ(ev_queue_drops, 0u);
}

// Counting and peeking look at the queue only: nothing is taken or polled,
// across the ring's wrap and up to a full queue.
TEST_F(EventTest, QueuedCountsAndPeekShowsTheHeadWithoutTakingIt) {
    // The scripted key stays in the feed throughout: each take below finds the ring non-empty and
    // so does not reach the keyboard, and the final size of 1 proves that counting and peeking do
    // not poll.
    script("key z\n");
    Event seen = {EV_KEY, 1, 2, 3};
    EXPECT_EQ(ev_queued(), 0);
    EXPECT_EQ(ev_peek(&seen), 0);
    EXPECT_TRUE(is_event(seen, EV_KEY, 1)) << "left as it was";
    // The rounds start at slots 0, 50 and 36, so the second and third cross the end of the ring,
    // where the write index falls below the read index and a plain difference would be negative.
    for (int round = 0; round < 3; ++round) {
        for (int16_t i = 0; i < 50; ++i) ev_post(EV_COMMAND, static_cast<int16_t>(100 + i), i, 0);
        EXPECT_EQ(ev_queued(), 50);
        for (int16_t i = 0; i < 50; ++i) {
            ASSERT_EQ(ev_peek(&seen), 1);
            EXPECT_TRUE(is_event(seen, EV_COMMAND, static_cast<int16_t>(100 + i)));
            EXPECT_EQ(seen.x, i);
            EXPECT_TRUE(is_event(take(0), EV_COMMAND, static_cast<int16_t>(100 + i)));
            EXPECT_EQ(ev_queued(), 49 - i);
        }
    }
    for (int16_t i = 0; i < 70; ++i) ev_post_cmd(CMD_OPEN);
    EXPECT_EQ(ev_queued(), EV_QUEUE_SLOTS - 1);
    EXPECT_EQ(machine().feed.size(), 1u) << "the keyboard was not read";
}

// A full queue refuses new events instead of overwriting ones not yet taken.
TEST_F(EventTest, AFullQueueDropsNewEvents) {
    std::vector<int16_t> results;
    // A ring of 64 slots holds 63 events. Codes 1000 to 1062 are accepted; the last 7 posts return
    // 0 and are counted in ev_queue_drops.
    for (int16_t i = 0; i < 70; ++i) results.push_back(ev_post(EV_KEY, static_cast<int16_t>(1000 + i), i, i));
    for (int i = 0; i < 70; ++i) EXPECT_EQ(results[static_cast<size_t>(i)], i < 63 ? 1 : 0) << "post " << i;
    EXPECT_EQ(ev_queue_drops, 7u);
    for (int16_t i = 0; i < 63; ++i) {
        Event e = take(0);
        ASSERT_TRUE(is_event(e, EV_KEY, static_cast<int16_t>(1000 + i))) << "event " << i;
        EXPECT_EQ(e.x, i);
    }
    EXPECT_TRUE(is_event(take(0), EV_NONE, 0));
    EXPECT_EQ(ev_post_cmd(CMD_OPEN), 1);  // room again
}

TEST_F(EventTest, KeyReadWithWaitReturnsTheBiosWord) {
    script("key Enter\nkey Up");
    // kbd_read gives the word before it is reduced to a key code: scan code 0x1C in the high byte,
    // character 0x0D in the low one.
    EXPECT_EQ(kbd_read(1), 0x1C0D);
    EXPECT_EQ(kbd_read(0), 0x4800);
    EXPECT_EQ(kbd_read(0), 0);
}

TEST_F(EventTest, BeepSoundsItsToneAndReturnsTheDuration) {
    EXPECT_EQ(snd_beep(880, 125), 125);
    // The size check has to end the test on failure, because the next lines read element 0.
    ASSERT_EQ(machine().tones.size(), 1u);
    EXPECT_EQ(machine().tones[0].hz, 880);
    EXPECT_EQ(machine().tones[0].ms, 125);
}

}  // namespace
}  // namespace somarik
