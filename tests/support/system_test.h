// The test fixture: a fresh headless machine and a fresh library for every
// test, plus helpers that read the frame buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <somarik/gfx/context.h>
#include <somarik/host/headless/headless.h>

namespace somarik {
// Rectangles print as (left, top, right, bottom) in test messages.
std::ostream& operator<<(std::ostream& out, const Rect& r);
bool operator==(const Rect& a, const Rect& b);
}  // namespace somarik

namespace somarik::testing {

class SystemTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    host::HeadlessMachine& machine() { return *machine_; }
    // Queues input in the script format of the headless host. Unlike a script
    // file, every transition is there at once (as if typed ahead), so a test
    // controls exactly which poll takes it; paced() gives a script file's pacing.
    void script(std::string_view text);
    void paced(std::string_view text);
    // Starts the screen as the program does (gfx_platform, then gfx_open).
    void open_screen(uint8_t platform = 1);

private:
    std::unique_ptr<host::HeadlessMachine> machine_;
};

// Raw pixel values of the frame buffer (1 = colour 1), before the palette.
int pixel(int x, int y);
int count_set(int left, int top, int right, int bottom);
int count_set(const Rect& r);
// The region as ASCII art: one line per row, '#' set, '.' clear.
std::string region_art(int left, int top, int right, int bottom);
// The art of a text as the built-in font draws it in the normal style, as
// region_art shows it: whole cells, 8 x 16 each.
std::string font_text_art(const std::string& text);
// Compares the region whose top-left corner is (x, y) with the art. Rows are
// separated by newlines; blank lines and indentation around them are ignored.
::testing::AssertionResult region_is(int x, int y, std::string_view art);

// Runs fn until it returns (false) or until the queued input is used up and
// the program keeps waiting for more (true): the screen can then be looked at
// as it was while fn waited.
bool waits_for_more_input(const std::function<void()>& fn);

// A copy of the whole frame buffer, for "nothing changed" comparisons.
std::vector<uint8_t> frame_copy();
// Describes where two frame copies differ (empty when they are equal).
std::string frame_difference(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after);

}  // namespace somarik::testing
