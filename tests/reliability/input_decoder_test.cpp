// The fuzz targets' byte format: what each operation gives, that any bytes
// decode within the bound, and that a script encoded and decoded again is
// the same input (so the seed corpus is the scene scripts themselves; a wait
// longer than 65535 ms becomes several waits).
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <somarik/host/run/keys.h>
#include <somarik/host/run/script.h>

#include "fuzz/input_decoder.h"

namespace somarik::fuzz {
namespace {

// A transition as text, for comparing inputs.
std::string text_of(const host::InputTransition& t) {
    // Hex applies to the key word only and prints without a prefix, so 0x1c0d reads "key 1c0d".
    // Buttons pass through int because a byte-sized value would print as a character. The
    // after_wait flag is not part of the text, so a test that cares about pacing has to check it
    // separately.
    std::ostringstream s;
    switch (t.kind) {
        case host::InputKind::Key: s << "key " << std::hex << t.key; break;
        case host::InputKind::AltDown: s << "alt down"; break;
        case host::InputKind::AltUp: s << "alt up"; break;
        case host::InputKind::Mouse: s << "mouse " << t.x << "," << t.y << " " << int(t.buttons); break;
        case host::InputKind::Wait: s << "wait " << t.ms; break;
        case host::InputKind::Shot: s << "shot"; break;
        case host::InputKind::Close: s << "close"; break;
    }
    return s.str();
}

// Steps as text: transitions joined by ", ", steps by " | ".
std::string text_of(const std::vector<Step>& steps) {
    std::string out;
    for (const Step& step : steps) {
        // The bar depends on the text gathered so far, not on a step number, so nothing precedes
        // the first step.
        if (!out.empty()) out += " | ";
        for (size_t i = 0; i < step.size(); ++i) out += (i ? ", " : "") + text_of(step[i]);
    }
    return out;
}

// The leading 0x00 of each case is the set-up byte, so operations begin at the second byte. Words
// are low byte first: 0x10, 0x27 is 0x2710, a wait of 10000. The short wait counts in fours, so 75
// gives 300. Byte-sized mouse positions are scaled and shifted to reach past the screen's edges: x
// is 3 * 255 - 64 = 701 and y is 2 * 255 - 28 = 482, while 0, 0 gives -64,-28.
TEST(InputDecoder, EachOperationGivesItsTransitions) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* steps;
    } cases[] = {
        {{0x00, 0x00, 0x01, 0x03}, "key 1c0d | key 11b | key 4800"},
        {{0x00, 0xF0, 0xE0}, "key 1c0d | key 5100"},  // the key table again: 240 and 224 mod 24
        {{0x00, 0x60, 0x34, 0x12}, "key 1234"},
        {{0x00, 0x68, 'q'}, "key 1071"},
        {{0x00, 0x70, 0x74, 0x76}, "alt down, alt up | alt down | alt up"},
        {{0x00, 0x80, 0, 0, 0x8F, 255, 255}, "mouse -64,-28 0 | mouse 701,482 0"},
        {{0x00, 0x90, 30, 20, 0xB4, 2, 0x98, 30, 20}, "mouse 26,12 1 | mouse 26,12 1, mouse 26,12 1, mouse 26,12 1 | mouse 26,12 0"},
        {{0x00, 0xA0, 0xB0, 0xA8}, "mouse 0,0 1 | mouse 0,0 3 | mouse 0,0 2"},
        {{0x00, 0xBD, 0x10, 0x00, 0xF0, 0xFF, 0xBE, 0x00, 0x80, 0xFF, 0x7F}, "mouse 16,-16 1 | mouse -32768,32767 0"},
        {{0x00, 0xC0, 75, 0xD0, 0x10, 0x27}, "wait 300 | wait 10000"},
        {{0x00, 0xD4, 100, 14}, "mouse 236,0 1, mouse 236,0 0"},
        {{0x00, 0x79, 0x00, 0x01, 0x02}, "key 1c0d, key 11b, key e08"},  // a burst of three
        {{0x00, 0x78, 0x78, 0x00}, "key 1c0d"},  // a burst in a burst adds nothing
        {{0x00, 0x60}, "key 0"},  // a missing argument reads as 0
    };
    for (const Case& c : cases) {
        DecodedInput d = decode_input(c.bytes, 100);
        // bytes[1] is the first operation, and every case in the table has one; a shorter case
        // would read past the vector here.
        EXPECT_EQ(text_of(d.steps), c.steps) << "bytes starting " << int(c.bytes[1]);
        for (const Step& step : d.steps) {
            // Only the head of a step is paced. The transitions after it, as in a burst or a
            // click, must follow without waiting for the program again.
            EXPECT_TRUE(step.front().after_wait);
            for (size_t i = 1; i < step.size(); ++i) EXPECT_FALSE(step[i].after_wait);
        }
    }
}

// The low two bits pick the heap: 0 and 3 give the full 262144 bytes, while 1 and 2 take a size
// from the next byte, 10 giving 5096 + 640 or 400. Bit 0x04 removes the mouse and 0x08 changes its
// variant. No bytes at all count as 0x00, and a missing size reads as 0.
TEST(InputDecoder, TheFirstByteSetsTheMachineUp) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint32_t heap;
        bool mouse;
        int variant;
    } cases[] = {
        {{}, 262144, true, 2},
        {{0x00}, 262144, true, 2},
        {{0x01, 10}, 5096 + 640, true, 2},
        {{0x02, 10}, 400, true, 2},
        {{0x02}, 0, true, 2},
        {{0x03}, 262144, true, 2},
        {{0x04}, 262144, false, 2},
        {{0x0C}, 262144, false, 1},
    };
    for (const Case& c : cases) {
        DecodedInput d = decode_input(c.bytes, 100);
        EXPECT_EQ(d.setup.heap, c.heap);
        EXPECT_EQ(d.setup.mouse, c.mouse);
        EXPECT_EQ(d.setup.mouse_variant, c.variant);
        // The size byte belongs to the set-up; taken as an operation, the 10 would show up here as
        // a step.
        EXPECT_TRUE(d.steps.empty());
    }
}

TEST(InputDecoder, AnyBytesDecodeWithinTheBound) {
    // A fixed seed gives the same 500 inputs on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 500; ++round) {
        std::vector<uint8_t> bytes(rng() % 600);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
        // The bound runs from 1 to 300 and is never 0, and inputs of up to 599 bytes often hold
        // more operations than it allows.
        const size_t bound = 1 + rng() % 300;
        DecodedInput d = decode_input(bytes, bound);
        size_t total = 0;
        for (const Step& step : d.steps) {
            ASSERT_FALSE(step.empty());
            total += step.size();
        }
        EXPECT_EQ(total, d.transitions);
        EXPECT_LE(total, bound);
    }
}

// The script holds values at the edges of the format: 65535 is the longest single wait, 250 is no
// multiple of four and so cannot use the short form, and the last move has both 16-bit extremes.
TEST(InputDecoder, AScriptEncodedAndDecodedIsTheSameInput) {
    const char* script =
        "key Enter\nkey 0x4800\nkey F10\ntype a~Z\nalt\nmove 10 -20\npress\nhold 70\nrelease 639 199\n"
        "press 5 6\nwait 250\nwait 65535\nshot x.png\nmove 32767 -32768\n";
    std::vector<host::InputTransition> parsed;
    host::ScriptError error;
    ASSERT_TRUE(host::parse_script(script, &parsed, &error)) << error.message;
    // A bound of 1000 is far above what this script needs, so nothing is cut off and a difference
    // comes from the encoding.
    DecodedInput d = decode_input(encode_transitions(parsed), 1000);
    // Both sides are flattened to single transitions, since the parsed script has no steps to
    // compare. Shots are left out of the expected list because they do not come back from the
    // bytes.
    std::vector<std::string> want;
    std::vector<std::string> got;
    for (const host::InputTransition& t : parsed)
        if (t.kind != host::InputKind::Shot) want.push_back(text_of(t));
    for (const Step& step : d.steps)
        for (const host::InputTransition& t : step) got.push_back(text_of(t));
    // The sizes must agree before the loop, which indexes both lists by the length of one.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "transition " << i;
    EXPECT_EQ(d.setup.heap, 262144u);
}

}  // namespace
}  // namespace somarik::fuzz
