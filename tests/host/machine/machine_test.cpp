// The input feed as the machine hands it out, the headless clock, the end of
// a run, and the mouse driver's counter and variants.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include <somarik/host/machine/machine.h>
#include <somarik/host/machine/run_end.h>
#include <somarik/host/picture/pointer_look.h>
#include <somarik/host/picture/screenshot.h>

#include "tests/support/system_test.h"
#include "tests/support/temp_folder.h"

namespace somarik::host {
namespace {

using somarik::testing::SystemTest;

// Drives the keyboard, mouse, clock, heap and sound calls and checks both what they return and
// what machine() has recorded. script() and paced() queue input that the calls then take from the
// front in order, so the sequence of polls in a test is part of what it checks: an extra poll can
// shift later results. Waits and shots sit in the same queue and take effect when a poll reaches
// them. With paced(), a scripted key or shot is held back until two polls have found nothing.
class MachineTest : public SystemTest {};

TEST_F(MachineTest, AKeyBehindAMouseSampleWaitsForTheSample) {
    script("move 5 6\nkey a\n");
    EXPECT_FALSE(kbd_key_waiting());  // the head is a mouse sample
    EXPECT_EQ(kbd_shift_state(), 0);
    MouseStatus m = mouse_status();
    EXPECT_EQ(m.x, 5);
    EXPECT_EQ(m.y, 6);
    EXPECT_TRUE(kbd_key_waiting());
    EXPECT_EQ(kbd_read_key(), 0x1E61);
    EXPECT_FALSE(kbd_key_waiting());
}

TEST_F(MachineTest, AltIsTwoShiftStatesOnePerRead) {
    // The read that reports Alt down also uses it up, so the next read sees it released. The key
    // stays hidden until both states have been read.
    script("alt\nkey b\n");
    EXPECT_FALSE(kbd_key_waiting());
    EXPECT_EQ(kbd_shift_state() & SHIFT_ALT, SHIFT_ALT);
    EXPECT_FALSE(kbd_key_waiting());
    EXPECT_EQ(kbd_shift_state() & SHIFT_ALT, 0);
    EXPECT_EQ(kbd_shift_state() & SHIFT_ALT, 0);
    EXPECT_TRUE(kbd_key_waiting());
}

TEST_F(MachineTest, HoldRepeatsTheMouseStateOnePerSample) {
    // The press gives one sample with the button down and the hold two more, so three reads return
    // 1 and the fourth, the release, returns 0.
    script("press 10 10\nhold 2\nrelease\n");
    uint16_t buttons[4];
    for (uint16_t& b : buttons) b = mouse_status().bx;
    EXPECT_EQ(buttons[0], 1);
    EXPECT_EQ(buttons[1], 1);
    EXPECT_EQ(buttons[2], 1);
    EXPECT_EQ(buttons[3], 0);
    EXPECT_EQ(mouse_status().bx, 0);  // nothing new: the state stays
}

TEST_F(MachineTest, WaitMovesTheClockWhenTheKeyboardIsPolled) {
    script("wait 1500\nkey a\n");
    TimeOfDay start = clock_time_of_day();
    EXPECT_EQ(start.seconds, 9u * 3600u);
    EXPECT_EQ(start.milliseconds, 0);
    // This poll passes the wait to reach the key, which moves the clock from 9:00:00.000 to
    // 9:00:01.500. The delay of 600 ms below then carries into the seconds: 1500 + 600 = 2100,
    // read as 2 s and 100 ms.
    EXPECT_TRUE(kbd_key_waiting());
    TimeOfDay later = clock_time_of_day();
    EXPECT_EQ(later.seconds, 9u * 3600u + 1);
    EXPECT_EQ(later.milliseconds, 500);
    clock_delay(600);
    EXPECT_EQ(clock_time_of_day().milliseconds, 100);
    EXPECT_EQ(clock_time_of_day().seconds, 9u * 3600u + 2);
}

TEST_F(MachineTest, ClockWrapsAtMidnight) {
    // The start is in milliseconds since midnight: 86,400,000 - 250 = 86,399,750, which splits
    // into 86,399 s and 750 ms.
    HeadlessMachine late(24u * 3600u * 1000u - 250u);
    TimeOfDay t = late.time_of_day();
    EXPECT_EQ(t.seconds, 86399u);
    EXPECT_EQ(t.milliseconds, 750);
}

TEST_F(MachineTest, ShotWritesTheScreenWhenReached) {
    open_screen(1);
    const testing::TempFolder folder("machine_shot");
    const std::string path = (folder / "shot.png").string();
    script("shot " + path + "\n");
    // Queueing the shot writes nothing; the keyboard poll on the next line reaches it and takes
    // the picture, though it finds no key.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(kbd_key_waiting());
    ASSERT_TRUE(std::filesystem::exists(path));
    Screen s;
    std::string error;
    ASSERT_TRUE(read_png(path, &s, &error)) << error;
    EXPECT_EQ(s.width, 640);
    EXPECT_EQ(s.height, 200);
    EXPECT_EQ(s.at(0, 0), 0);  // a set pixel shows black through the swapped palette
    EXPECT_EQ(s.at(0, 1), 1);
    EXPECT_EQ(s.at(1, 1), 0);
}

TEST_F(MachineTest, RunEndsAfterAThousandEmptyPolls) {
    script("key a\n");
    EXPECT_TRUE(kbd_key_waiting());
    kbd_read_key();
    int polls = 0;
    try {
        // The key has been read, so these polls are all empty. Those with polls at 0 to 998
        // return; the next one throws before the increment, which leaves polls at 999.
        for (; polls < 5000; ++polls) kbd_key_waiting();
        FAIL() << "the run did not end";
    } catch (const ScriptEnded& end) {
        EXPECT_FALSE(end.stuck);
    }
    EXPECT_EQ(polls, 999);  // the thousandth poll ends it
}

TEST_F(MachineTest, AnyDeliveryRestartsTheCount) {
    script("key a\n");
    // 900 stays below the thousand empty polls that end a run, so the key can still be delivered
    // and the count is then back at 0.
    for (int i = 0; i < 900; ++i) EXPECT_FALSE(kbd_shift_state() & SHIFT_ALT);
    EXPECT_TRUE(kbd_key_waiting());
    kbd_read_key();
    EXPECT_EQ(machine().empty_polls(), 0u);
}

// What each poll of a run saw: the shift state, a key waiting, the empty
// polls counted, or the poll at which the run ended (-1 while it goes on).
struct PollTrace {
    std::vector<uint32_t> seen;
    int ended_at = -1;
    bool operator==(const PollTrace&) const = default;
};

// Polls as the event loop does, the shift state then the key (after an Alt
// press, the key looked at alone), a mouse sample every fifth poll and a key
// read when one waits, either in one call (kbd_look) or in two.
PollTrace poll_run(bool one_call) {
    PollTrace trace;
    uint8_t alt_before = 0;
    try {
        for (int poll = 0; poll < 3000; ++poll) {
            trace.ended_at = poll;
            uint8_t shift = 0;
            bool waiting = false;
            if (one_call) {
                const uint16_t look = kbd_look(alt_before);
                shift = static_cast<uint8_t>(look & 0xFF);
                waiting = (look & KBD_LOOK_KEY_LOOKED) != 0 ? (look & KBD_LOOK_KEY_WAITING) != 0 : kbd_key_waiting();
            } else {
                shift = kbd_shift_state();
                waiting = kbd_key_waiting();
            }
            alt_before = shift & SHIFT_ALT;
            trace.seen.push_back(shift | (waiting ? 0x100u : 0u) | current().empty_polls() << 9);
            if (waiting) trace.seen.push_back(kbd_read_key());
            if (poll % 5 == 4) trace.seen.push_back(mouse_status().x);
        }
        trace.ended_at = -1;
    } catch (const ScriptEnded&) {
    }
    return trace;
}

TEST_F(MachineTest, OneKeyboardLookAnswersAsTheShiftStateThenTheKey) {
    for (const char* text : {"move 1 1\nkey a\n", "alt\nkey b\nalt\n", "wait 20\nkey c\nmove 3 3\n",
                             "key a\nkey b\n", "\n\nmove 2 2\nkey d\n"}) {
        for (const bool is_paced : {false, true}) {
            PollTrace runs[2];
            for (const bool one_call : {false, true}) {
                TearDown();
                SetUp();
                if (is_paced)
                    paced(text);
                else
                    script(text);
                runs[one_call ? 1 : 0] = poll_run(one_call);
            }
            EXPECT_EQ(runs[0], runs[1]) << text << (is_paced ? " (paced)" : "");
            EXPECT_NE(runs[0].ended_at, -1) << text;  // every run reaches its end
        }
    }
}

TEST_F(MachineTest, InputNobodyReadsIsReportedAsStuck) {
    script("\n\nmove 1 1\nkey a\n");
    try {
        for (int i = 0; i < 5000; ++i) kbd_key_waiting();
        FAIL() << "the run did not end";
    } catch (const ScriptEnded& end) {
        EXPECT_TRUE(end.stuck);
        EXPECT_EQ(end.line, 3);
    }
}

TEST_F(MachineTest, WithoutAMouseDriverMouseInputGoesNowhere) {
    machine().mouse.installed = false;
    script("press 3 3\nrelease\nkey a\n");
    EXPECT_EQ(mouse_reset(0xFFFF).ax, 0);
    // The press and release ahead of the key must not block it, since without a driver no mouse
    // read would ever take them.
    EXPECT_TRUE(kbd_key_waiting());
}

TEST_F(MachineTest, MouseCounterAndVariants) {
    MouseReset r = mouse_reset(0xFFFF);
    EXPECT_EQ(r.ax, 0xFFFF);
    EXPECT_NE(r.bx, 0xFFFF);  // the common driver reports its buttons
    // A reset leaves the counter at -1, hidden. Two hides take it to -3, three shows bring it back
    // to 0, where the pointer is visible.
    EXPECT_EQ(machine().mouse.counter, -1);
    mouse_hide();
    mouse_hide();
    EXPECT_EQ(machine().mouse.counter, -3);
    mouse_show();
    mouse_show();
    mouse_show();
    EXPECT_EQ(machine().mouse.counter, 0);
    EXPECT_TRUE(machine().mouse.visible());
    mouse_show();
    EXPECT_EQ(machine().mouse.counter, 0);  // never above 0

    machine().mouse.variant = 1;
    EXPECT_EQ(mouse_reset(0xFFFF).bx, 0xFFFF);
    script("press 700 -4\n");
    MouseStatus s = mouse_status();
    EXPECT_NE(s.ax, 0);  // the first variant reports the left button in AX
    EXPECT_EQ(s.bx, 0);
    EXPECT_EQ(s.x, 639);  // the driver keeps the pointer on the screen
    EXPECT_EQ(s.y, 0);
}

TEST_F(MachineTest, ThePointerIsShownWhereTheDriverKeepsIt) {
    mouse_reset(0xFFFF);
    mouse_show();
    script("move 700 300\nmove -5 450\n");
    MouseStatus s = mouse_status();
    PointerLook look = machine_pointer(machine());
    EXPECT_EQ(s.x, 639);
    EXPECT_EQ(s.y, 199) << "the text screen has 200 lines";
    EXPECT_EQ(look.x, s.x);
    EXPECT_EQ(look.y, s.y);
    EXPECT_TRUE(look.visible);
    open_screen(0);  // 640x400
    s = mouse_status();
    look = machine_pointer(machine());
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 399);
    EXPECT_EQ(look.x, s.x);
    EXPECT_EQ(look.y, s.y);
    mouse_hide();
    EXPECT_FALSE(machine_pointer(machine()).visible);
}

TEST_F(MachineTest, AScriptedKeyWaitsUntilTheProgramIsSeenWaiting) {
    paced("key a\nkey b\ntype cd\n");
    EXPECT_FALSE(kbd_key_waiting());  // one look finds nothing: a flush here eats nothing
    EXPECT_FALSE(kbd_key_waiting());  // the program waits
    EXPECT_TRUE(kbd_key_waiting());
    EXPECT_EQ(kbd_read_key(), 0x1E61);
    EXPECT_FALSE(kbd_key_waiting());
    EXPECT_FALSE(kbd_key_waiting());
    // The two empty polls above are enough to release the key, so it can be read without a third
    // poll.
    EXPECT_EQ(kbd_read_key(), 0x3062);
    EXPECT_FALSE(kbd_key_waiting());
    EXPECT_FALSE(kbd_key_waiting());
    EXPECT_EQ(kbd_read_key(), 0x2E63);
    EXPECT_TRUE(kbd_key_waiting());  // typed ahead: the rest of a line follows at once
    EXPECT_EQ(kbd_read_key(), 0x2064);
}

TEST_F(MachineTest, AScriptedShotIsTakenOnceTheProgramWaits) {
    open_screen(1);
    const testing::TempFolder folder("machine_paced_shot");
    const std::string path = (folder / "shot.pbm").string();
    paced("key a\nshot " + path + "\n");
    EXPECT_FALSE(kbd_key_waiting());
    EXPECT_FALSE(kbd_key_waiting());
    EXPECT_TRUE(kbd_key_waiting());
    kbd_read_key();
    // Reading the key starts the wait afresh: the first empty poll must leave the shot untaken,
    // and the second takes it.
    EXPECT_FALSE(kbd_key_waiting());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(kbd_key_waiting());  // the program waits again: now the shot
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(MachineTest, HeapBudgetAndFreeCount) {
    machine().heap.set_budget(1000);
    void* a = heap_alloc(600);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(heap_free_bytes(), 400u);
    // 600 of the 1000 bytes are in use, so 401 is one too many while the 400 asked for next fits
    // exactly.
    EXPECT_EQ(heap_alloc(401), nullptr);
    void* b = heap_alloc(400);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(heap_free_bytes(), 0u);
    heap_free(a);
    // Freeing null changes neither the free count nor refused_frees(), which is still 0 further
    // down.
    heap_free(nullptr);
    EXPECT_EQ(heap_free_bytes(), 600u);
    heap_free(b);
    EXPECT_EQ(machine().heap.blocks(), 0u);
    EXPECT_EQ(machine().heap.refused_frees(), 0u);
    ::testing::internal::CaptureStderr();
    heap_free(b);  // a second free of the same block is refused, not passed to free()
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("not allocated"), std::string::npos);
    EXPECT_EQ(machine().heap.refused_frees(), 1u);
    // The refused free must not credit its 400 bytes again, so the count stays at the full budget.
    EXPECT_EQ(heap_free_bytes(), 1000u);
}

TEST_F(MachineTest, StandardOutputAndTonesAreRecorded) {
    stdout_write("\a\a", 2);
    snd_tone(440, 100);
    EXPECT_EQ(machine().stdout_bytes, "\a\a");
    // The one entry comes from snd_tone(); the two bell characters are kept as output bytes and
    // add no tones.
    ASSERT_EQ(machine().tones.size(), 1u);
    EXPECT_EQ(machine().tones[0].hz, 440);
    EXPECT_EQ(machine().tones[0].ms, 100);
}

}  // namespace
}  // namespace somarik::host
