// The demonstration's shell: its texts as the program draws them, the
// commands of the emblem menu, and its windows driven through their
// procedures (mode C scrolling, a full window table).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <somarik/gfx/context.h>
#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/screen.h>
#include <somarik/host/machine/run_end.h>
#include <somarik/input/event_internal.h>
#include <somarik/menu/pull.h>
#include <somarik/reset.h>
#include <somarik/text/dbcs.h>
#include <somarik/text/style.h>
#include <somarik/win/loop.h>
#include <somarik/win/window.h>

#include "app/app.h"
#include "app/demo_texts.h"
#include "app/demo_windows.h"
#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::count_set;
using testing::frame_copy;
using testing::frame_difference;
using testing::SystemTest;

// The lines of a text and their widths: 8 pixels a single byte (ASCII and
// half-width katakana), 16 a double-byte character.
struct Measured {
    std::vector<int> widths;
    int double_bytes = 0;
    int half_width_kana = 0;
    int ascii = 0;
    bool valid_pairs = true;
};

Measured measure(const char* text) {
    Measured m;
    m.widths.push_back(0);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        if (*p == '\n') {
            m.widths.push_back(0);
        } else if (txt_is_lead_byte(*p)) {
            unsigned char trail = p[1];
            if (trail < 0x40 || trail == 0x7F || trail > 0xFC) m.valid_pairs = false;
            if (trail == 0) break;
            ++p;
            m.widths.back() += 16;
            ++m.double_bytes;
        } else {
            m.widths.back() += 8;
            if (*p >= 0xA1 && *p <= 0xDF) ++m.half_width_kana;
            if (*p >= 0x21 && *p < 0x7F) ++m.ascii;
        }
    }
    return m;
}

TEST(DemoTextsTest, LineCountsWidthsAndTheirMix) {
    struct Case {
        const char* name;
        const char* text;
        size_t lines;
        int longest;
        bool closing_line_feed;
    } cases[] = {
        {"message 1", demo_text_message1, 5, 280, false},
        {"message 2", demo_text_message2, 14, 408, true},
        {"message 3", demo_text_message3, 5, 296, false},
        {"window move", demo_text_window_move, 3, 352, false},
        {"window resize", demo_text_window_resize, 3, 352, false},
    };
    for (const Case& c : cases) {
        Measured m = measure(c.text);
        size_t n = std::strlen(c.text);
        bool ends_with_lf = n > 0 && c.text[n - 1] == '\n';
        EXPECT_EQ(ends_with_lf, c.closing_line_feed) << c.name;
        if (ends_with_lf) m.widths.pop_back();  // the closing line feed starts no line
        EXPECT_EQ(m.widths.size(), c.lines) << c.name;
        EXPECT_EQ(*std::max_element(m.widths.begin(), m.widths.end()), c.longest) << c.name;
        EXPECT_EQ(std::strncmp(c.text, "  ", 2), 0) << c.name << " starts with two blanks";
        EXPECT_TRUE(m.valid_pairs) << c.name;
        EXPECT_GT(m.double_bytes, 0) << c.name;
        EXPECT_GT(m.half_width_kana, 0) << c.name;
        EXPECT_GT(m.ascii, 0) << c.name;
    }
    Measured second = measure(demo_text_message2);
    EXPECT_EQ(second.widths[2], 0) << "the second message's third line is empty";
}

TEST(DemoTextsTest, EveryLineFitsItsWindowWithoutLosingACharacter) {
    // The text starts at local x 10 of the text area; a character is drawn
    // only when its cell ends before the clip's right edge.
    struct Case {
        const char* text;
        int text_area_width;  // right - left of the text area (R - 2 - 16v) - (L + 2)
    } cases[] = {
        {demo_text_message1, 296}, {demo_text_message2, 430}, {demo_text_message3, 306},
        {demo_text_window_move, 376}, {demo_text_window_resize, 376},
    };
    for (const Case& c : cases) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(c.text);
        int x = 10;
        for (; *p != 0; ++p) {
            if (*p == '\n') {
                x = 10;
                continue;
            }
            int w = txt_is_lead_byte(*p) ? 16 : 8;
            if (*p != ' ') {
                EXPECT_LT(x + w, c.text_area_width) << "a character would be cut off";
            }
            if (w == 16) ++p;
            x += w;
        }
    }
}

class ShellTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        app_reset_state();
        open_screen(1);
        txt_set_style(0);
    }

    // Runs a window's procedure on the queued input and stops where it waits.
    static void run_until_it_waits(WindowProc proc) {
        ASSERT_TRUE(testing::waits_for_more_input([proc] { proc(Event{EV_COMMAND, CMD_OPEN, 0, 0}); }));
    }

    // The rows of a screen area, one string of 0 and 1 per row.
    static std::vector<std::string> rows(int left, int top, int right, int bottom) {
        std::vector<std::string> out;
        for (int y = top; y <= bottom; ++y) {
            std::string row;
            for (int x = left; x <= right; ++x) row += static_cast<char>('0' + testing::pixel(x, y));
            out.push_back(row);
        }
        return out;
    }
};

TEST_F(ShellTest, InverseSwapsThePaletteAndTwiceBringsItBack) {
    EXPECT_EQ(app_inverted, 1);
    EXPECT_EQ(getpalette(0), 1);
    EXPECT_EQ(cmd_inverse(Event{EV_COMMAND, CMD_OPEN, 0, 0}), 0);  // the first gives the identity palette
    EXPECT_EQ(getpalette(0), 0);
    EXPECT_EQ(getpalette(1), 1);
    EXPECT_EQ(cmd_inverse(Event{EV_COMMAND, CMD_OPEN, 0, 0}), 1);
    EXPECT_EQ(getpalette(0), 1);
    EXPECT_EQ(getpalette(1), 0);
}

TEST_F(ShellTest, MemoryShowsTheFreeCountCentred) {
    auto before = frame_copy();
    uint32_t free_bytes = machine().heap.free_bytes();
    ASSERT_GE(free_bytes, 100000u);
    ASSERT_LT(free_bytes, 1000000u);  // six digits: 18 characters
    script("key a\n");
    EXPECT_EQ(cmd_memory(Event{EV_COMMAND, CMD_OPEN, 0, 0}), 1);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
    // Again, looked at while it waits: the text starts 28 pixels in, at y 16.
    EXPECT_TRUE(testing::waits_for_more_input([] { cmd_memory(Event{EV_COMMAND, CMD_OPEN, 0, 0}); }));
    EXPECT_EQ(count_set(104, 84, 127, 99), 0);  // nothing left of x 128 but the frame
    EXPECT_GT(count_set(128, 84, 135, 99), 0);  // the L of "Left"
    EXPECT_EQ(count_set(128 + 18 * 8, 84, 295, 99), 0);
}

TEST_F(ShellTest, AboutWaitsForAnyEventAndPutsTheScreenBack) {
    auto before = frame_copy();
    EXPECT_TRUE(testing::waits_for_more_input([] { cmd_about(Event{EV_COMMAND, CMD_OPEN, 0, 0}); }));
    EXPECT_EQ(count_set(160, 45, 480, 145) > 0, true);
    EXPECT_EQ(count_set(159, 44, 481, 59), 0);  // blank inside the frame above the first line at y 60
    SystemTest::TearDown();
    SystemTest::SetUp();
    app_reset_state();
    open_screen(1);
    before = frame_copy();
    for (const char* any : {"key a\n", "press 10 100\nrelease\n"}) {
        ptr_init();
        script(any);
        cmd_about(Event{EV_COMMAND, CMD_OPEN, 0, 0});
        // Only the press's position on the menu bar is new.
        auto after = frame_copy();
        for (int y = 0; y < 16; ++y)
            for (int b = 70; b < 80; ++b) after[static_cast<size_t>(y) * 80 + b] = before[static_cast<size_t>(y) * 80 + b];
        EXPECT_EQ(frame_difference(before, after), "") << any;
    }
}

TEST_F(ShellTest, QuitPostsTheQuitOnlyWhenConfirmed) {
    script("key Esc\n");
    EXPECT_EQ(cmd_quit(Event{EV_COMMAND, CMD_OPEN, 0, 0}), 1);
    EXPECT_EQ(ev_quit_pending(), 0);
    script("key Enter\n");
    EXPECT_EQ(cmd_quit(Event{EV_COMMAND, CMD_OPEN, 0, 0}), 1);
    EXPECT_EQ(ev_quit_pending(), 1);
}

TEST_F(ShellTest, TheSeparatorClosesTheMenuAndDoesNothingElse) {
    app_menu_bar[0] = &menu_icon;
    app_menu_bar[1] = &menu_what;
    app_menu_bar[2] = &menu_howto;
    app_menu_bar[3] = nullptr;
    menu_bar_init(app_menu_bar, 1);
    auto before = frame_copy();
    script("key Up\nkey Up\nkey Enter\n");  // Quit, then the separator
    EXPECT_EQ(menu_pull(&menu_what, 0), 1);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
    EXPECT_EQ(ev_queue_read, ev_queue_write);
}

TEST_F(ShellTest, CenteredTextTakesEveryByteAsEightPixels) {
    gfx_set_port(100, 50, 400, 150);
    app_text_centered(200, 16, "\x82\xa0" "ab");  // four bytes: 32 pixels
    EXPECT_EQ(txt_local_y, 16);
    EXPECT_EQ(txt_local_x, 100 - 16 + 16 + 16);  // the kana advances 16, each letter 8
}

// " Message - 1 " has no scroll bars: mode C (Alt three times), Down three
// times and Enter scroll its text by 3 units of 8 pixels, and the end of the
// tracking erases the mode's mark.
TEST_F(ShellTest, ModeCScrollsAWindowWithoutScrollBars) {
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
TEST_F(ShellTest, AWindowTheFullTableRefusesDrawsNothing) {
    for (int i = 0; i < WIN_STACK_SLOTS; ++i) {
        Window* w = win_new_at("Filler", {static_cast<int16_t>(350 + i), 60, 600, 180}, 0);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(win_open(w), 1);
    }
    const auto before = frame_copy();
    machine().stdout_bytes.clear();
    script("key Down\n");
    EXPECT_FALSE(testing::waits_for_more_input([] { demo_message1(Event{EV_COMMAND, CMD_OPEN, 0, 0}); }));
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
    EXPECT_EQ(machine().stdout_bytes, "\a\a");
    // The key is left for the menu bar.
    Event e;
    ev_get(&e, 0);
    ev_get(&e, 0);
    EXPECT_EQ(e.kind, EV_KEY);
    EXPECT_EQ(e.code, KEY_DOWN);
}

TEST(EntryTest, TheCriticalErrorHandlerFailsTheCallAndTheEntryInstallsIt) {
    EXPECT_EQ(app_crit_error(0x02), host::CRITICAL_FAIL);
    host::HeadlessMachine m;
    m.echo_stdout = false;
    host::set_current(&m);
    somarik_reset();
    app_reset_state();
    try {
        app_main();
    } catch (const host::ScriptEnded&) {
    }
    EXPECT_EQ(m.dos.critical_error_handler(), &app_crit_error);
    EXPECT_EQ(gfx_platform, 1);
    EXPECT_EQ(menu_round_off, 0);
    EXPECT_NE(menu_help, nullptr);
    host::set_current(nullptr);
}

}  // namespace
}  // namespace somarik
