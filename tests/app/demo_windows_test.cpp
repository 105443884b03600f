// The demonstration windows driven through their procedures: scrolling a
// window without scroll bars in window-key mode C, and a window the full
// window table has no room for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <somarik/gfx/context.h>
#include <somarik/gfx/screen.h>
#include <somarik/input/event.h>
#include <somarik/text/style.h>
#include <somarik/win/window.h>

#include "app/app.h"
#include "app/demo_windows.h"
#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::count_set;
using testing::frame_copy;
using testing::frame_difference;
using testing::pixel;
using testing::SystemTest;

constexpr Event OPEN = {EV_COMMAND, CMD_OPEN, 0, 0};

class DemoWindowTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        app_reset_state();
        open_screen(1);
        txt_set_style(0);
    }

    // Runs the procedure on the queued input and stops where it waits.
    static void run_until_it_waits(WindowProc proc) {
        ASSERT_TRUE(testing::waits_for_more_input([proc] { proc(OPEN); }));
    }

    // The rows of a screen area, one string of 0 and 1 per row.
    static std::vector<std::string> rows(int left, int top, int right, int bottom) {
        std::vector<std::string> out;
        for (int y = top; y <= bottom; ++y) {
            std::string row;
            for (int x = left; x <= right; ++x) row += static_cast<char>('0' + pixel(x, y));
            out.push_back(row);
        }
        return out;
    }
};

// " Message - 1 " has no scroll bars: mode C (Alt three times), Down three
// times and Enter scroll its text by 3 units of 8 pixels, and the end of the
// tracking erases the mode's mark.
TEST_F(DemoWindowTest, ModeCScrollsAWindowWithoutScrollBars) {
    run_until_it_waits(demo_message1);
    // The text area (32, 52) to (328, 168); the first line (local y 10 to 25)
    // moves out above the clip, so the comparison starts with the second.
    const std::vector<std::string> before = rows(32, 52, 328, 168);
    script("alt\nalt\nalt\nkey Down\nkey Down\nkey Down\nkey Enter\n");
    run_until_it_waits(demo_message1);
    EXPECT_EQ(demo_window_of(demo_message1)->vbar.value, 3);
    const std::vector<std::string> after = rows(32, 52, 328, 168);
    for (size_t y = 2; y + 24 < before.size(); ++y) EXPECT_EQ(after[y], before[y + 24]) << "text row " << y;
    EXPECT_NE(after, before);
    EXPECT_EQ(kbd_mode, 0);
    EXPECT_EQ(count_set(gfx_max_x - 22, 0, gfx_max_x - 15, 15), 0) << "the mark C is erased";
}

// With the window table full the window is not shown: no content appears on
// the desktop, two BELs sound, and the procedure returns at once.
TEST_F(DemoWindowTest, AWindowTheFullTableRefusesDrawsNothing) {
    for (int i = 0; i < WIN_STACK_SLOTS; ++i) {
        Window* w = win_new_at("Filler", {static_cast<int16_t>(350 + i), 60, 600, 180}, 0);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(win_open(w), 1);
    }
    const auto before = frame_copy();
    machine().stdout_bytes.clear();
    script("key Down\n");
    EXPECT_FALSE(testing::waits_for_more_input([] { demo_message1(OPEN); }));
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
    EXPECT_EQ(machine().stdout_bytes, "\a\a");
    // The key is left for the menu bar.
    Event e;
    ev_get(&e, 0);
    ev_get(&e, 0);
    EXPECT_EQ(e.kind, EV_KEY);
    EXPECT_EQ(e.code, KEY_DOWN);
}

}  // namespace
}  // namespace somarik
