// Shared by the control tests: a started screen cleared to the background, a
// port whose origin is away from the screen's corner (so every conversion
// between screen and origin-relative points shows), a mouse, and helpers to
// build mouse events and to compare the screen with text drawn elsewhere.
#pragma once

#include <cstdint>
#include <string>

#include <somarik/gfx/context.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/input/event.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

#include "tests/support/system_test.h"

namespace somarik::ctltest {

constexpr int16_t ORIGIN_X = 40;
constexpr int16_t ORIGIN_Y = 30;
// A strip above the port, left of where a press shows its position, for
// drawing reference text.
constexpr int16_t SCRATCH_Y = 0;
constexpr int16_t SCRATCH_RIGHT = 551;

class CtlTest : public testing::SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        open_screen();
        txt_set_style(0);
        gfx_full_port();
        gfx_clear_box_abs(0, 0, 639, 199, 0);
        gfx_set_port(ORIGIN_X, ORIGIN_Y, 639, 199);
        ASSERT_EQ(ptr_init(), 1);
    }

    // The screen point of an origin-relative one.
    static int16_t ax(int x) { return static_cast<int16_t>(x + ORIGIN_X); }
    static int16_t ay(int y) { return static_cast<int16_t>(y + ORIGIN_Y); }

    // A mouse event at an origin-relative point, as the poll would give it.
    static Event mouse(int16_t code, int x, int y) { return Event{EV_MOUSE, code, ax(x), ay(y)}; }

    // Script lines for the mouse at an origin-relative point.
    static std::string at(const char* action, int x, int y) {
        return std::string(action) + " " + std::to_string(ax(x)) + " " + std::to_string(ay(y)) + "\n";
    }
};

// True when the cells at the screen point (x, y) show the text exactly as the
// writer draws it in the style. The text is drawn for comparison in the
// scratch strip, which is cleared again afterwards; style and cursors are kept.
inline ::testing::AssertionResult shows_text(int x, int y, const std::string& text, uint16_t style) {
    const uint16_t saved_style = txt_style;
    const int16_t sx = txt_screen_x, sy = txt_screen_y;
    txt_set_style(style);
    txt_goto_abs(0, SCRATCH_Y);
    txt_draw_abs(text.c_str());
    txt_set_style(saved_style);
    txt_screen_x = sx;
    txt_screen_y = sy;
    const int w = static_cast<int>(text.size()) * txt_char_width(style);
    const std::string expected = testing::region_art(0, SCRATCH_Y, w - 1, SCRATCH_Y + 15);
    gfx_clear_box_abs(0, SCRATCH_Y, SCRATCH_RIGHT, SCRATCH_Y + 15, 0);
    const std::string actual = testing::region_art(x, y, x + w - 1, y + 15);
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" in style " << style << " at (" << x << ", " << y
                                         << ")\nexpected:\n"
                                         << expected << "actual:\n"
                                         << actual;
}

}  // namespace somarik::ctltest
