// The headless machine's input source, which the fuzz targets and the soak
// run feed the programs through one step at a time: asked when the feed has
// run dry while a key is asked for, and when the program has gone unanswered
// for many polls; false ends the run as a used-up script does.
#include <gtest/gtest.h>

#include <vector>

#include <somarik/host/headless/headless.h>
#include <somarik/host/machine/devices.h>
#include <somarik/host/machine/run_end.h>
#include <somarik/host/run/keys.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

host::InputTransition key(uint16_t word, bool paced = false) {
    host::InputTransition t;
    t.kind = host::InputKind::Key;
    t.key = word;
    t.after_wait = paced;
    return t;
}

class StepInputTest : public testing::SystemTest {};

TEST_F(StepInputTest, TheSourceIsAskedOnlyOnceTheFeedHasRunDry) {
    const std::vector<uint16_t> keys = {host::key::ENTER, host::key::ESC, host::key::DOWN};
    size_t given = 0;
    std::vector<size_t> feed_size_when_asked;
    machine().input_source = [&] {
        feed_size_when_asked.push_back(machine().feed.size());
        if (given == keys.size()) return false;
        machine().feed.push(key(keys[given++]));
        return true;
    };
    std::vector<uint16_t> read;
    bool ended = false;
    try {
        for (;;) read.push_back(host::kbd_read_key());
    } catch (const host::ScriptEnded& end) {
        ended = true;
        EXPECT_FALSE(end.stuck);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(read, keys);
    for (size_t n : feed_size_when_asked) EXPECT_EQ(n, 0u) << "asked with input still waiting";
}

TEST_F(StepInputTest, APacedStepWaitsUntilTheProgramIsSeenWaiting) {
    bool pushed = false;
    machine().input_source = [&] {
        if (pushed) return false;
        machine().feed.push(key(host::key::ENTER, true));
        pushed = true;
        return true;
    };
    // A start-up flush: one look, which must not take the step.
    EXPECT_FALSE(host::kbd_key_waiting());
    EXPECT_TRUE(pushed);
    // The program waits: the step comes.
    int polls = 0;
    while (!host::kbd_key_waiting()) ASSERT_LT(++polls, 10);
    EXPECT_EQ(host::kbd_read_key(), host::key::ENTER);
}

TEST_F(StepInputTest, InputNobodyReadsIsHandedToTheSourceAndTheRunGoesOn) {
    // A mouse sample at the head while only the keyboard is read: after the
    // many unanswered polls the source may take it away and give a key.
    host::InputTransition sample;
    sample.kind = host::InputKind::Mouse;
    sample.x = 10;
    machine().feed.push(sample);
    int asked_with_head = 0;
    machine().input_source = [&] {
        if (machine().feed.empty()) return false;
        ++asked_with_head;
        machine().feed.pop();
        machine().feed.push(key(host::key::ESC));
        return true;
    };
    int polls = 0;
    while (!host::kbd_key_waiting()) ASSERT_LT(++polls, 5000);
    EXPECT_EQ(asked_with_head, 1);
    EXPECT_EQ(host::kbd_read_key(), host::key::ESC);
}

TEST_F(StepInputTest, WithoutASourceTheFeedIsAllTheInputThereIs) {
    machine().feed.push(key(host::key::ENTER));
    EXPECT_EQ(host::kbd_read_key(), host::key::ENTER);
    auto poll_forever = [] {
        for (;;) host::kbd_key_waiting();
    };
    EXPECT_THROW(poll_forever(), host::ScriptEnded);
}

}  // namespace
}  // namespace somarik
