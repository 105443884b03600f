/*
 * Gives each test its own headless machine and reads the resulting screen back as pixels, art or
 * differences. Scripts are parsed into transitions and pushed into the machine's feed, where the
 * code under test picks them up. The readers take the frame from device_frame at the moment of the
 * call, so they show the screen as it is then; the region helpers go through pixel, while the
 * whole-frame ones work on the packed bytes.
 */
#include "tests/support/system_test.h"

#include <sstream>

#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/screen.h>
#include <somarik/host/machine/machine_core.h>
#include <somarik/host/machine/run_end.h>
#include <somarik/host/run/script.h>
#include <somarik/reset.h>
#include <somarik/text/font.h>
#include <somarik/text/glyph.h>

namespace somarik {
// These operators stand in the namespace of Rect so that argument-dependent lookup finds them from
// inside GoogleTest's macros.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace somarik

namespace somarik::testing {

// The machine becomes current before the reset, so the reset already runs with this test's machine
// in place.
void SystemTest::SetUp() {
    machine_ = std::make_unique<host::HeadlessMachine>();
    machine_->echo_stdout = false;
    host::set_current(machine_.get());
    somarik_reset();
}

// The current machine is cleared first, so that it never points to a destroyed one.
void SystemTest::TearDown() {
    host::set_current(nullptr);
    machine_.reset();
}

namespace {
// Parsing is finished before anything is pushed, so a script with an error queues nothing. The
// ASSERT leaves only this helper; the test itself continues.
void queue_script(host::Machine& m, std::string_view text, bool paced) {
    std::vector<host::InputTransition> parsed;
    host::ScriptError error;
    ASSERT_TRUE(host::parse_script(text, &parsed, &error)) << "script line " << error.line << ": " << error.message;
    for (host::InputTransition& t : parsed) {
        if (!paced) t.after_wait = false;
        m.feed.push(std::move(t));
    }
}
}  // namespace

void SystemTest::script(std::string_view text) { queue_script(*machine_, text, false); }
void SystemTest::paced(std::string_view text) { queue_script(*machine_, text, true); }

void SystemTest::open_screen(uint8_t platform) {
    gfx_platform = platform;
    gfx_open();
}

// Outside the frame reads as 0, so regions may reach over the edge. For x = 10 the byte is 1 and
// the shift 5, as the high bit is the leftmost pixel.
int pixel(int x, int y) {
    FrameView f = device_frame();
    if (x < 0 || y < 0 || x >= f.width || y >= f.height) return 0;
    return (f.bits[static_cast<size_t>(y) * f.stride + (x >> 3)] >> (7 - (x & 7))) & 1;
}

// Both ends are inclusive: (0, 0, 7, 1) covers 16 pixels, and a right edge left of the left one
// covers none.
int count_set(int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += pixel(x, y);
    return n;
}

int count_set(const Rect& r) { return count_set(r.left, r.top, r.right, r.bottom); }

std::string region_art(int left, int top, int right, int bottom) {
    std::string out;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) out += pixel(x, y) ? '#' : '.';
        out += '\n';
    }
    return out;
}

// Works byte by byte, so a double-byte character comes out as two cells of its single bytes. The
// unsigned char keeps codes from 80h up from becoming negative indexes.
std::string font_text_art(const std::string& text) {
    std::string out;
    for (int r = 0; r < 16; ++r) {
        for (unsigned char ch : text)
            for (int c = 0; c < 8; ++c)
                out += (txt_font.glyphs[ch][GLYPH_HEADER_BYTES + r] >> (7 - c) & 1) != 0 ? '#' : '.';
        out += '\n';
    }
    return out;
}

::testing::AssertionResult region_is(int x, int y, std::string_view art) {
    std::vector<std::string> rows;
    std::istringstream in{std::string(art)};
    for (std::string line; std::getline(in, line);) {
        size_t a = line.find_first_not_of(" \t");
        if (a == std::string::npos) continue;
        size_t b = line.find_last_not_of(" \t");
        rows.push_back(line.substr(a, b - a + 1));
    }
    if (rows.empty()) return ::testing::AssertionFailure() << "empty art";
    int width = static_cast<int>(rows[0].size());
    std::string expected, actual;
    bool same = true;
    // The loop goes on after a mismatch so that the failure can print both pictures whole.
    for (size_t r = 0; r < rows.size(); ++r) {
        if (static_cast<int>(rows[r].size()) != width)
            return ::testing::AssertionFailure() << "art row " << r << " has another width";
        for (int c = 0; c < width; ++c) {
            char got = pixel(x + c, y + static_cast<int>(r)) ? '#' : '.';
            if (got != rows[r][static_cast<size_t>(c)]) same = false;
            actual += got;
        }
        expected += rows[r] + "\n";
        actual += "\n";
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "region at (" << x << ", " << y << ")\nexpected:\n"
                                         << expected << "actual:\n"
                                         << actual;
}

// Running out of input arrives as a ScriptEnded exception, which unwinds fn, so nothing after its
// wait is run. A stuck end is recorded as a failure but still returns true.
bool waits_for_more_input(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const host::ScriptEnded& end) {
        EXPECT_FALSE(end.stuck) << "input left unread at script line " << end.line;
        host::current().restart_poll_count();
        return true;
    }
    return false;
}

std::vector<uint8_t> frame_copy() {
    FrameView f = device_frame();
    return {f.bits, f.bits + static_cast<size_t>(f.stride) * f.height};
}

// Coordinates come from the stride of the present frame, so both copies should be of the screen
// mode still open. With a stride of 80, a difference of 0x20 in byte 81 is the pixel (10,1). Every
// differing bit is counted, but only the first eight are listed.
std::string frame_difference(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
    if (before.size() != after.size()) return "frames of different sizes";
    FrameView f = device_frame();
    int count = 0;
    std::ostringstream out;
    for (size_t i = 0; i < before.size(); ++i) {
        uint8_t d = static_cast<uint8_t>(before[i] ^ after[i]);
        for (int b = 0; b < 8; ++b) {
            if (!(d & (0x80 >> b))) continue;
            if (count < 8) {
                int y = static_cast<int>(i / static_cast<size_t>(f.stride));
                int x = static_cast<int>(i % static_cast<size_t>(f.stride)) * 8 + b;
                out << " (" << x << "," << y << ")";
            }
            ++count;
        }
    }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ, first at" + out.str();
}

}  // namespace somarik::testing
