// The menu bar: placing and highlighting titles, counting entries, and the
// strict test that finds the title under a press.
#include <gtest/gtest.h>

#include <somarik/menu/menu.h>
#include <somarik/text/glyph.h>
#include <somarik/text/style.h>

#include "tests/menu/menu_fixture.h"

namespace somarik {
namespace {

using testing::count_set;
using testing::MenuTest;

TEST_F(MenuTest, TitlesArePlacedOneAfterAnother) {
    place_bar();
    EXPECT_EQ(icon.x, 16);
    EXPECT_EQ(what.x, 48);
    EXPECT_EQ(empty.x, 104);
    EXPECT_EQ(what.y, 0);
    EXPECT_EQ(what.count, 5);  // placing counts
    // " What? " is drawn normally: a blank cell first, then ink of the W.
    EXPECT_EQ(count_set(48, 0, 55, 15), 0);
    EXPECT_GT(count_set(56, 0, 63, 15), 0);
}

TEST_F(MenuTest, HighlightDrawsTheTitleInverseAndNormalPutsItBack) {
    place_bar();
    auto normal = testing::frame_copy();
    menu_title_hilite(&what);
    EXPECT_EQ(count_set(48, 0, 55, 15), 8 * 16);  // the leading blank becomes a dark cell
    EXPECT_EQ(txt_style, 0);
    menu_title_normal(&what);
    EXPECT_EQ(testing::frame_difference(normal, testing::frame_copy()), "");
}

TEST_F(MenuTest, CountingFillsEmptyHandlersWithTheNoOperation) {
    EXPECT_EQ(menu_count(&what), 5);
    EXPECT_EQ(what_items[3].handler, &menu_nop);
    MenuCommand before = icon_items[0].handler;
    EXPECT_EQ(menu_count(&icon), 3);
    EXPECT_EQ(icon_items[0].handler, before);
    EXPECT_EQ(menu_count(&empty), 0);
    EXPECT_EQ(menu_nop(Event{1, 5, 0, 0}), 0);
}

TEST_F(MenuTest, ThePressTestIsStrictOnBothSides) {
    place_bar();
    struct Case {
        Event e;
        int16_t title;
    } cases[] = {
        {{EV_MOUSE, MOUSE_PRESS, 16, 5}, 0},  // the first title's left edge
        {{EV_MOUSE, MOUSE_PRESS, 17, 5}, 1},
        {{EV_MOUSE, MOUSE_PRESS, 47, 5}, 1},
        {{EV_MOUSE, MOUSE_PRESS, 48, 5}, 0},  // where the first ends and the second begins
        {{EV_MOUSE, MOUSE_PRESS, 49, 16}, 2},  // the bar's bottom line still counts
        {{EV_MOUSE, MOUSE_PRESS, 49, 17}, 0},
        {{EV_MOUSE, MOUSE_PRESS, 105, 0}, 3},
        {{EV_MOUSE, MOUSE_PRESS, 168, 0}, 0},  // right of the last title
        {{EV_MOUSE, MOUSE_PRESS, 5, 5}, 0},
        {{EV_MOUSE, MOUSE_RELEASE, 60, 5}, 0},
        {{EV_MOUSE, MOUSE_HELD, 60, 5}, 0},
        {{EV_MOUSE, MOUSE_DOUBLE, 60, 5}, 0},
        {{EV_KEY, 13, 60, 5}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(menu_title_at(c.e, bar), c.title) << c.e.kind << "/" << c.e.code << " at " << c.e.x << "," << c.e.y;
        EXPECT_EQ(menu_bar_hit(c.e), c.title);
    }
    menu_bar = nullptr;
    EXPECT_EQ(menu_bar_hit(Event{EV_MOUSE, MOUSE_PRESS, 60, 5}), 0);
}

}  // namespace
}  // namespace somarik
