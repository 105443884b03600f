// Pull-down menus: the box's geometry, walking it with keys and mouse, the
// restore of the area before the command runs, and the no-memory path.
#include <gtest/gtest.h>

#include <somarik/gfx/save.h>
#include <somarik/menu/pull.h>

#include "tests/menu/menu_fixture.h"

namespace somarik {
namespace {

using testing::command_log;
using testing::count_set;
using testing::frame_copy;
using testing::frame_difference;
using testing::MenuTest;
using testing::pixel;
using testing::waits_for_more_input;

TEST_F(MenuTest, TheBoxOfTheWhatMenu) {
    place_bar();
    auto before = frame_copy();
    void* saved = menu_box_open(47, 18, &what);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(menu_box, (Rect{47, 18, 153, 101}));
    for (int y = 18; y <= 100; ++y) {
        EXPECT_EQ(pixel(47, y), 1) << y;
        EXPECT_EQ(pixel(152, y), 1) << y;
    }
    EXPECT_EQ(count_set(47, 18, 152, 18), 106);
    EXPECT_EQ(count_set(47, 100, 152, 100), 106);
    EXPECT_EQ(count_set(48, 19, 151, 99), 0);  // cleared inside
    EXPECT_EQ(count_set(153, 19, 153, 101), 83);  // shadow column
    EXPECT_EQ(count_set(48, 101, 153, 101), 106);  // shadow row
    EXPECT_EQ(pixel(153, 18), before[18 * 80 + 153 / 8] >> (7 - 153 % 8) & 1);  // the corner keeps the desktop
    gfx_restore_under(47, 18, saved);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
    EXPECT_EQ(machine().heap.blocks(), 3u);  // only the glyph buffers
}

TEST_F(MenuTest, TheBoxOfTheIconMenu) {
    place_bar();
    void* saved = menu_box_open(15, 18, &icon);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(menu_box, (Rect{15, 18, 89, 69}));
    EXPECT_EQ(count_set(88, 18, 88, 68), 51);
    EXPECT_EQ(count_set(89, 19, 89, 69), 51);
    EXPECT_EQ(count_set(16, 69, 89, 69), 74);
    gfx_restore_under(15, 18, saved);
}

struct KeyCase {
    const char* keys;
    int16_t result;
    const char* ran;  // "" when no recorded command ran
};

TEST_F(MenuTest, WalkingWithTheKeys) {
    const KeyCase cases[] = {
        {"key Down\nkey Enter\n", 1, "message1"},
        {"key Up\nkey Enter\n", 1, "quit"},  // the first Up highlights the last entry
        {"key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n", 1, "message1"},  // wraps
        {"key Down\nkey Up\nkey Enter\n", 1, "quit"},  // Up on the first wraps to the last
        {"key Up\nkey Up\nkey Enter\n", 1, ""},  // the separator runs the no-operation
        {"key Enter\n", 0, ""},  // nothing highlighted
        {"key Esc\n", 0, ""},
        {"key Down\nkey Backspace\n", 0, ""},
        {"key Left\n", KEY_LEFT, ""},
        {"key Down\nkey Right\n", KEY_RIGHT, ""},
        {"key a\nkey F1\nkey Down\nkey Enter\n", 1, "message1"},  // other keys change nothing
        {"alt\nkey Down\nkey Enter\n", 1, "message1"},  // mode A: the move command before the key is ignored
    };
    place_bar();
    for (const KeyCase& c : cases) {
        command_log = {};
        script(c.keys);
        EXPECT_EQ(menu_pull(&what, 0), c.result) << c.keys;
        std::string ran = command_log.ran.empty() ? "" : command_log.ran[0];
        EXPECT_EQ(ran, c.ran) << c.keys;
        EXPECT_LE(command_log.ran.size(), 1u);
        kbd_mode_reset();
    }
}

TEST_F(MenuTest, TheStopKeyClosesLikeEscape) {
    place_bar();
    script("key Down\nkey q\n");
    EXPECT_EQ(menu_pull(&what, 'q'), 0);
    EXPECT_TRUE(command_log.ran.empty());
}

TEST_F(MenuTest, TheAreaIsBackBeforeTheCommandRuns) {
    place_bar();
    auto before = frame_copy();
    script("key Down\nkey Down\nkey Enter\n");
    EXPECT_EQ(menu_pull(&what, 0), 1);
    ASSERT_EQ(command_log.ran.size(), 1u);
    EXPECT_EQ(command_log.ran[0], "message2");
    EXPECT_EQ(command_log.events[0].kind, EV_COMMAND);
    EXPECT_EQ(command_log.events[0].code, CMD_OPEN);
    EXPECT_EQ(frame_difference(before, command_log.screen_when_run), "");
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
    EXPECT_EQ(machine().heap.blocks(), 3u);
}

TEST_F(MenuTest, WhileOpenTheTitleIsInverseAndTheHighlightFollows) {
    place_bar();
    script("key Down\nkey Down\n");
    EXPECT_TRUE(waits_for_more_input([&] { menu_pull(&what, 0); }));
    EXPECT_EQ(count_set(48, 0, 55, 15), 128);  // the title's leading blank, inverse
    EXPECT_EQ(count_set(48, 18 + 16, 55, 18 + 31), 128);  // entry 2's leading blank, inverse
    EXPECT_EQ(count_set(48, 19, 55, 33), 0);  // entry 1 back to normal
}

TEST_F(MenuTest, MouseChoosesByReleasingOnTheHighlightedEntry) {
    place_bar();
    script("press 60 40\nhold 1\nrelease\n");
    EXPECT_EQ(menu_pull(&what, 0), 1);
    ASSERT_EQ(command_log.ran.size(), 1u);
    EXPECT_EQ(command_log.ran[0], "message2");
}

TEST_F(MenuTest, APressAloneHighlightsNothing) {
    place_bar();
    // Enter right after the press finds nothing highlighted; holding the
    // button would highlight the entry under the pointer.
    script("press 60 40\nkey Enter\n");
    EXPECT_EQ(menu_pull(&what, 0), 0);
    EXPECT_TRUE(command_log.ran.empty());
}

TEST_F(MenuTest, ReleasingElsewhereLeavesTheMenuOpen) {
    place_bar();
    script("press 60 40\nhold 1\nrelease 200 150\nkey Esc\n");
    EXPECT_EQ(menu_pull(&what, 0), 0);
    EXPECT_TRUE(command_log.ran.empty());
}

TEST_F(MenuTest, APressOutsideTheBoxClosesIt) {
    place_bar();
    script("press 300 150\nrelease\n");
    EXPECT_EQ(menu_pull(&what, 0), 0);
    // The frame, margin and shadow count as inside.
    script("wait 500\npress 153 101\nrelease\nwait 500\npress 47 18\nrelease\nkey Esc\n");
    EXPECT_EQ(menu_pull(&what, 0), 0);
    EXPECT_TRUE(machine().feed.empty());
}

TEST_F(MenuTest, TheRimBelowTheLastEntryChoosesNothing) {
    place_bar();
    script("press 60 40\nhold 1\nmove 60 99\nrelease\n");
    EXPECT_EQ(menu_pull(&what, 0), 6);
    EXPECT_TRUE(command_log.ran.empty());
}

TEST_F(MenuTest, HoldingOnTheRimRemovesTheHighlight) {
    place_bar();
    script("press 60 40\nhold 1\nmove 60 99\n");
    EXPECT_TRUE(waits_for_more_input([&] { menu_pull(&what, 0); }));
    EXPECT_EQ(count_set(48, 34, 55, 49), 0);
}

TEST_F(MenuTest, WithoutMemoryTheLabelsAreWrittenOverTheScreen) {
    place_bar();
    machine().heap.set_budget(machine().heap.used() + 100);
    script("key Esc\n");
    EXPECT_EQ(menu_pull(&what, 0), 0);
    // No frame was drawn and nothing was put back: the labels stay.
    EXPECT_EQ(count_set(56, 18, 63, 33) > 0, true);  // the M of " Message - 1 "
    EXPECT_EQ(machine().heap.blocks(), 3u);
    EXPECT_EQ(gfx_save_slot.image, nullptr);
}

TEST_F(MenuTest, AMenuWithoutEntriesClosesAtOnce) {
    place_bar();
    auto before = frame_copy();
    EXPECT_EQ(menu_pull(&empty, 0), 0);
    EXPECT_EQ(menu_box, (Rect{103, 18, 137, 21}));
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
}

TEST(MenuItemAt, RowsInsideTheRectangle) {
    Rect box = {47, 18, 153, 101};
    struct Case {
        Event e;
        int16_t row;
    } cases[] = {
        {{EV_MOUSE, MOUSE_HELD, 60, 18}, 1},  {{EV_MOUSE, MOUSE_HELD, 60, 33}, 1},
        {{EV_MOUSE, MOUSE_HELD, 60, 34}, 2},  {{EV_MOUSE, MOUSE_RELEASE, 153, 101}, 6},
        {{EV_MOUSE, MOUSE_PRESS, 46, 50}, 0}, {{EV_MOUSE, MOUSE_PRESS, 60, 102}, 0},
        {{EV_KEY, 13, 60, 40}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(menu_item_at(c.e, box), c.row) << c.e.x << "," << c.e.y;
}

}  // namespace
}  // namespace somarik
