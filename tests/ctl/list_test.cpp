// The list box: its box, title bar and rows, the arrows that step and scroll
// the selection, presses on the rows, and lists that are empty, end late or
// are longer than a list can show.
#include <somarik/ctl/list.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ctl/ctl_fixture.h"

namespace somarik {
namespace {

using ctltest::CtlTest;
using ctltest::shows_text;

constexpr int16_t LX = 20;  // the box's corner, origin-relative
constexpr int16_t LY = 0;
// Counted in characters of eight pixels, like the item texts that fitted() cuts to it.
constexpr int8_t WIDTH = 12;
// The offset from the box's left edge to its right edge, (12 + 1) * 8 - 4 = 100. Both edges are
// part of the box, so a full horizontal line has W + 1 = 101 pixels.
constexpr int W = (WIDTH + 1) * 8 - 4;  // 100
// The text style that shows_text() expects on the selected row; the other rows are expected in
// style 0.
constexpr uint16_t INVERSE = 4;

// Item texts with a null entry after the last.
struct Items {
    // Owns the strings that ptrs points into. Changing texts after construction would leave ptrs
    // stale, so the two are filled once, together.
    std::vector<std::string> texts;
    std::vector<const char*> ptrs;
    // The pointers are taken after the strings have reached their final place in texts, because
    // c_str() of the argument's strings need not stay valid. No texts at all still gives an array
    // with one null entry.
    explicit Items(std::vector<std::string> t) : texts(std::move(t)) {
        for (const std::string& s : texts) ptrs.push_back(s.c_str());
        ptrs.push_back(nullptr);
    }
    // n items of different lengths: "Item 0", "Item 1x", "Item 2xx", ...
    static Items numbered(int n) {
        // The filler restarts every nine items, so neighbours differ in length: item 8 has 6 + 8 =
        // 14 characters and is cut, item 9 has 6 and is padded. A row that isn't fully rewritten
        // after a scroll therefore shows up.
        std::vector<std::string> t;
        for (int i = 0; i < n; ++i)
            t.push_back("Item " + std::to_string(i) + std::string(static_cast<size_t>(i % 9), 'x'));
        return Items(t);
    }
};

class ListTest : public CtlTest {
protected:
    // Sets what an owner sets and leaves count and the rectangles zero; the tests read those after
    // ctl_list_draw() has filled them in. The box points into items, so items has to live as long
    // as the box is used.
    ListBox box(const Items& items, int8_t rows, int8_t selected, int8_t top) {
        ListBox l{};
        l.x = LX;
        l.y = LY;
        l.title = "Files";
        l.items = items.ptrs.data();
        l.rows = rows;
        l.width = WIDTH;
        l.selected = selected;
        l.top = top;
        return l;
    }

    // What row r shows: the item fitted into exactly the width.
    static std::string fitted(const std::string& text) {
        // "Thirteen char" becomes "Thirteen cha" and "B" becomes B with eleven blanks. The cut
        // comes first, so the padding length below can't go under zero.
        std::string s = text.substr(0, WIDTH);
        return s + std::string(WIDTH - s.size(), ' ');
    }
    static int row_x() { return ax(LX + 2); }
    static int row_y(int r) { return ay(LY + 16 + 6 + r * 16); }

    // Every visible row shows its item, only the selected one inverse.
    ::testing::AssertionResult rows_show(const ListBox& l, const Items& items) {
        // Needs a drawn box, since count comes from ctl_list_draw(). The loop ends at the last
        // item or the last row, whichever comes first, so an empty list passes without a look at
        // the screen.
        for (int r = 0; r < l.rows && l.top + r < l.count; ++r) {
            const int i = l.top + r;
            // A selection that is scrolled out of view or equal to count matches no i here, and
            // then all visible rows are expected in style 0.
            auto shown = shows_text(row_x(), row_y(r), fitted(items.texts[static_cast<size_t>(i)]),
                                    i == l.selected ? INVERSE : 0);
            if (!shown) return shown << " (row " << r << ", item " << i << ")";
        }
        return ::testing::AssertionSuccess();
    }

    // Takes the event by value so that a test can pass a temporary. The result is 1 when the list
    // took the event and 0 when it left it to others.
    static int16_t offer(ListBox* l, Event e) { return ctl_list_event(&e, l); }
    static Event press_at(int x, int y) { return mouse(MOUSE_PRESS, x, y); }
    // Seven pixels in from the corner is the middle of the arrow's 15-pixel picture. The
    // rectangles are origin-relative and are set by drawing, so ctl_list_draw() must have run
    // before.
    static Event on_down_arrow(const ListBox& l) { return press_at(l.down_rect.left + 7, l.down_rect.top + 7); }
    static Event on_up_arrow(const ListBox& l) { return press_at(l.up_rect.left + 7, l.up_rect.top + 7); }
};

TEST_F(ListTest, TheBoxHasATitleBarArrowsSeparatorAndFittedRows) {
    Items items = Items::numbered(20);
    ListBox l = box(items, 8, 2, 0);
    ctl_list_draw(&l);
    EXPECT_EQ(l.count, 20);
    // Nine lines of 16 are the title bar and the eight rows; with 8 more pixels the frame's bottom
    // line is at 152.
    const int h = 9 * 16 + 8;
    // The rectangle for presses ends six lines above the frame's bottom, at 146. The last row
    // spans 134 to 149, so its three lowest lines lie outside it.
    EXPECT_EQ(l.list_rect, (Rect{LX, LY, LX + W, static_cast<int16_t>(LY + h - 6)}));
    EXPECT_EQ(l.down_rect, (Rect{LX + W - 32, LY + 3, LX + W - 17, LY + 18}));
    EXPECT_EQ(l.up_rect, (Rect{LX + W - 16, LY + 3, LX + W - 1, LY + 18}));
    EXPECT_TRUE(rows_show(l, items));
    EXPECT_TRUE(shows_text(ax(LX + 8), ay(LY + 2), "Files", 0));
    // The frame, and the texture of the title bar between the title and the arrows.
    EXPECT_EQ(testing::count_set(ax(LX), ay(LY), ax(LX + W), ay(LY)), W + 1);
    EXPECT_EQ(testing::count_set(ax(LX), ay(LY + h), ax(LX + W), ay(LY + h)), W + 1);
    for (int dy = 5; dy <= 15; ++dy) {
        SCOPED_TRACE(dy);
        // Columns 50 to 65 are clear of both neighbours: the title ends before 8 + 5 * 8 = 48 and
        // the down arrow starts at 100 - 32 = 68. Half of these 16 columns are set on the even
        // lines from 6 to 14, none on the others.
        const int dots = testing::count_set(ax(LX + 50), ay(LY + dy), ax(LX + 65), ay(LY + dy));
        EXPECT_EQ(dots, dy % 2 == 0 && dy >= 6 && dy <= 14 ? 8 : 0);
    }
    // Two solid lines under the title bar, across the full width.
    EXPECT_EQ(testing::count_set(ax(LX), ay(LY + 20), ax(LX + W), ay(LY + 21)), 2 * (W + 1));
    EXPECT_TRUE(testing::region_is(ax(LX + W - 32), ay(LY + 3), R"(
        ..###########..
        .#...........#.
        #.............#
        #.............#
        #.............#
        #..#########..#
        #...#######...#
        #....#####....#
        #.....###.....#
        #......#......#
        #.............#
        #.............#
        #.............#
        .#...........#.
        ..###########..
    )")) << "the down arrow";
    EXPECT_TRUE(testing::region_is(ax(LX + W - 16), ay(LY + 3), R"(
        ..###########..
        .#...........#.
        #.............#
        #.............#
        #.............#
        #......#......#
        #.....###.....#
        #....#####....#
        #...#######...#
        #..#########..#
        #.............#
        #.............#
        #.............#
        .#...........#.
        ..###########..
    )")) << "the up arrow";
}

TEST_F(ListTest, TheDownArrowStepsAndScrollsAtTheLastRow) {
    Items items = Items::numbered(20);
    // Item 7 is on the last of the eight rows, so stepping to item 8 has to move top from 0 to 1.
    ListBox l = box(items, 8, 7, 0);
    ctl_list_draw(&l);
    // Taken before the press, to compare with the arrow after it has flashed.
    const std::string arrow = testing::region_art(ax(l.down_rect.left), ay(l.down_rect.top), ax(l.down_rect.right),
                                                  ay(l.down_rect.bottom));
    EXPECT_EQ(offer(&l, on_down_arrow(l)), 1);
    EXPECT_EQ(l.top, 1);
    EXPECT_EQ(l.selected, 8);
    EXPECT_TRUE(rows_show(l, items)) << "all eight rows rewritten one item on";
    EXPECT_EQ(testing::region_art(ax(l.down_rect.left), ay(l.down_rect.top), ax(l.down_rect.right),
                                  ay(l.down_rect.bottom)),
              arrow)
        << "the arrow inverted back";
    // Drawing the inverse row must not leave its style behind for the next text.
    EXPECT_EQ(txt_style, 0);

    // There is no redraw by the test in between: the second step has to work from what the first
    // left in the box.
    EXPECT_EQ(offer(&l, on_down_arrow(l)), 1);
    EXPECT_EQ(l.top, 2);
    EXPECT_EQ(l.selected, 9);

    // Item 19 is the last of twenty and 12 + 7 = 19 puts it on the last row. The press is still
    // taken, but neither selected nor top moves.
    l.selected = 19;
    l.top = 12;
    ctl_list_draw(&l);
    EXPECT_EQ(offer(&l, on_down_arrow(l)), 1);
    EXPECT_EQ(l.selected, 19) << "the last item stays selected";
    EXPECT_EQ(l.top, 12);
    EXPECT_TRUE(rows_show(l, items));
}

TEST_F(ListTest, TheUpArrowStepsScrollsAndStopsAtTheFirstItem) {
    Items items = Items::numbered(20);
    struct Case {
        int8_t selected, top;
        int8_t selected_after, top_after;
    };
    // In turn: the selection on the first visible row, where the step scrolls; inside the window,
    // where only the selection moves; and on item 0, where nothing can move.
    for (const Case& c : {Case{5, 5, 4, 4}, Case{5, 0, 4, 0}, Case{0, 0, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.selected) + " at top " + std::to_string(c.top));
        ListBox l = box(items, 8, c.selected, c.top);
        ctl_list_draw(&l);
        // Spoil a row below the selection: rewriting the rows repairs it.
        gfx_fill_box_abs(static_cast<int16_t>(row_x()), static_cast<int16_t>(row_y(6)),
                         static_cast<int16_t>(row_x() + 40), static_cast<int16_t>(row_y(6) + 15), 1, 0);
        // Also true for item 0 at top 0, so there too the rows are expected to be rewritten
        // although top stays 0.
        const bool scrolls = c.selected == c.top;
        EXPECT_EQ(offer(&l, on_up_arrow(l)), 1);
        EXPECT_EQ(l.selected, c.selected_after);
        EXPECT_EQ(l.top, c.top_after);
        if (scrolls)
            EXPECT_TRUE(rows_show(l, items));
        else
            EXPECT_TRUE(shows_text(row_x(), row_y(c.selected_after - l.top),
                                   fitted(items.texts[static_cast<size_t>(c.selected_after)]), INVERSE));
        // The cases share one screen; without this, rows left by one case could satisfy the checks
        // of the next.
        gfx_clear_box_abs(0, 0, 639, 199, 0);
    }
}

TEST_F(ListTest, APressSelectsTheItemOfItsRow) {
    Items items = Items::numbered(20);
    Items few = Items::numbered(5);
    struct Case {
        const char* name;
        const Items* items;
        int y;  // origin-relative
        int8_t selected;
    };
    const int list_top = LY;
    const std::vector<Case> cases = {
        {"the fourth row's first line", &items, list_top + 6 + 4 * 16, 3 + 3},
        {"the fourth row's last line", &items, list_top + 6 + 5 * 16 - 1, 3 + 3},
        {"the title bar", &items, list_top + 8, 3},
        {"the separator", &items, list_top + 21, 3},
        {"the last row", &items, list_top + 6 + 8 * 16 + 2, 3 + 7},
        {"below the last of five items", &few, list_top + 6 + 7 * 16, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The long list starts scrolled, so that a row number mistaken for an item number fails.
        // Its old selection, item 1, is then above the window; the five items fit and start at top
        // 0.
        ListBox l = box(*c.items, 8, 1, static_cast<int8_t>(c.items == &items ? 3 : 0));
        ctl_list_draw(&l);
        EXPECT_EQ(offer(&l, press_at(LX + 30, c.y)), 1);
        EXPECT_EQ(l.selected, c.selected);
        EXPECT_TRUE(rows_show(l, *c.items)) << "one row inverse: the new one";
        gfx_clear_box_abs(0, 0, 639, 199, 0);
    }
}

TEST_F(ListTest, TheItemAtAPointIsTheOneItsRowShows) {
    Items items = Items::numbered(20);
    Items few = Items::numbered(5);
    struct Case {
        const char* name;
        const Items* items;
        int x, y;  // origin-relative
        int expected;
    };
    // Unlike a press, which falls back to the nearest item, the query gives -1 for the title bar,
    // the separator and the space below the last item. The box's right edge is still inside, hence
    // W + 1 for a point beside it.
    const std::vector<Case> cases = {
        {"the first row's first line", &items, LX + 30, LY + 22, 3},
        {"the fourth row's last line", &items, LX + 30, LY + 22 + 4 * 16 - 1, 3 + 3},
        {"the last row", &items, LX + 30, LY + 22 + 7 * 16 + 2, 3 + 7},
        {"the title bar", &items, LX + 30, LY + 8, -1},
        {"an arrow", &items, LX + W - 8, LY + 8, -1},
        {"the separator", &items, LX + 30, LY + 21, -1},
        {"below the last of five items", &few, LX + 30, LY + 22 + 6 * 16, -1},
        {"the last of five items", &few, LX + 30, LY + 22 + 4 * 16, 4},
        {"left of the box", &items, LX - 1, LY + 40, -1},
        {"right of the box", &items, LX + W + 1, LY + 40, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListBox l = box(*c.items, 8, 1, static_cast<int8_t>(c.items == &items ? 3 : 0));
        ctl_list_draw(&l);
        const std::vector<uint8_t> before = testing::frame_copy();
        // The query takes screen coordinates, so the origin is added here, while press_at() is
        // given the origin-relative point.
        EXPECT_EQ(ctl_list_item_at(&l, static_cast<int16_t>(ax(c.x)), static_cast<int16_t>(ay(c.y))), c.expected);
        EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "") << "nothing drawn";
        // On a row with an item a press selects that very item.
        if (c.expected >= 0) {
            // Comes after the frame comparison because a press does draw.
            offer(&l, press_at(c.x, c.y));
            EXPECT_EQ(l.selected, c.expected);
        }
        gfx_clear_box_abs(0, 0, 639, 199, 0);
    }
    // A null list is a valid question and has no item at any point.
    EXPECT_EQ(ctl_list_item_at(nullptr, 0, 0), -1);
}

TEST_F(ListTest, OnlyPressesInsideTheListRectangleAreTaken) {
    Items items = Items::numbered(20);
    ListBox l = box(items, 8, 2, 0);
    ctl_list_draw(&l);
    const std::vector<uint8_t> before = testing::frame_copy();
    const int bottom = LY + 9 * 16 + 8;
    EXPECT_EQ(offer(&l, press_at(LX + 30, bottom - 3)), 0) << "the bottom 6 pixels";
    EXPECT_EQ(offer(&l, press_at(LX + 30, bottom - 5)), 0);
    EXPECT_EQ(offer(&l, press_at(LX + W + 1, LY + 40)), 0) << "right of the box";
    for (int16_t code : {MOUSE_RELEASE, MOUSE_HELD, MOUSE_DOUBLE}) {
        EXPECT_EQ(offer(&l, mouse(code, LX + 30, LY + 40)), 0);
    }
    // The event carries a point inside the list, so it's refused for its kind and not for its
    // place.
    Event key{EV_KEY, KEY_DOWN, ax(LX + 30), ay(LY + 40)};
    EXPECT_EQ(ctl_list_event(&key, &l), 0);
    // Checked before the one press that is taken, which would change both the selection and the
    // screen.
    EXPECT_EQ(l.selected, 2);
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "");
    EXPECT_EQ(offer(&l, press_at(LX + 30, bottom - 6)), 1) << "list_rect's last line";
}

TEST_F(ListTest, RowsAreCutAndPaddedSoScrollingLeavesNoRemains) {
    // Long and short texts alternate, so each scroll puts a short text where a long one stood.
    // "Twelve chars" fills the width exactly and "Thirteen char" is one too long.
    Items items({"A very long item text", "B", "Medium one", "C", "Twelve chars", "Thirteen char", "", "D"});
    ListBox l = box(items, 3, 0, 0);
    ctl_list_draw(&l);
    EXPECT_TRUE(shows_text(row_x(), row_y(0), "A very long ", INVERSE));
    // Two steps reach the last of the three rows, the other four scroll: selected ends at 6 and
    // top at 4, with items 4, 5 and 6 visible.
    for (int i = 0; i < 6; ++i) offer(&l, on_down_arrow(l));
    EXPECT_EQ(l.selected, 6);
    EXPECT_EQ(l.top, 4);
    EXPECT_TRUE(rows_show(l, items));
    EXPECT_TRUE(shows_text(row_x(), row_y(1), "Thirteen cha", 0));
    EXPECT_TRUE(shows_text(row_x(), row_y(2), "            ", INVERSE)) << "an empty item is a bar of blanks";
}

TEST_F(ListTest, DrawingCorrectsSelectionAndTopAboveTheCount) {
    Items items = Items::numbered(5);
    ListBox at_count = box(items, 8, 5, 0);
    ctl_list_draw(&at_count);
    EXPECT_EQ(at_count.selected, 5) << "equal to count is left alone";
    EXPECT_TRUE(rows_show(at_count, items)) << "and no row is inverse";
    EXPECT_EQ(offer(&at_count, on_down_arrow(at_count)), 1);
    // The step down from 5 is held to the last item, 4, which brings the selection back onto a
    // row.
    EXPECT_EQ(at_count.selected, 4);
    EXPECT_TRUE(rows_show(at_count, items));
    gfx_clear_box_abs(0, 0, 639, 199, 0);

    // One above count is already too much: both values go back to 0, not to the last item.
    ListBox above = box(items, 8, 6, 6);
    ctl_list_draw(&above);
    EXPECT_EQ(above.selected, 0);
    EXPECT_EQ(above.top, 0);
    EXPECT_TRUE(rows_show(above, items));
    gfx_clear_box_abs(0, 0, 639, 199, 0);

    ListBox negative = box(items, 8, -3, -2);
    ctl_list_draw(&negative);
    EXPECT_EQ(negative.selected, 0);
    EXPECT_EQ(negative.top, 0);
    // Set negative by the owner after the draw: the arrows still land on an item.
    for (bool up : {true, false}) {
        // The lowest int8_t: one step up, to -129, doesn't fit the type, and one step down is
        // still negative. Both arrows have to end at item 0.
        negative.selected = -128;
        offer(&negative, up ? on_up_arrow(negative) : on_down_arrow(negative));
        EXPECT_EQ(negative.selected, 0) << (up ? "up" : "down");
    }
}

TEST_F(ListTest, AnEmptyListDrawsItsBoxAndTakesNoPress) {
    // The pointer array holds just the terminating null, which differs from having no array, tried
    // at the end of this test.
    Items none(std::vector<std::string>{});
    ListBox l = box(none, 4, 0, 0);
    ctl_list_draw(&l);
    EXPECT_EQ(l.count, 0);
    const std::vector<uint8_t> before = testing::frame_copy();
    EXPECT_EQ(offer(&l, press_at(LX + 30, LY + 30)), 0);
    EXPECT_EQ(offer(&l, on_up_arrow(l)), 0);
    EXPECT_EQ(offer(&l, on_down_arrow(l)), 0);
    EXPECT_EQ(l.selected, 0);
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "") << "not even the arrows flash";
    ListBox nothing = box(none, 4, 0, 0);
    nothing.items = nullptr;
    // A count left over from earlier must not survive the loss of the array.
    nothing.count = 3;
    ctl_list_draw(&nothing);
    EXPECT_EQ(nothing.count, 0) << "no item array is an empty list";
}

TEST_F(ListTest, ALongListShowsItsFirst128ItemsAndALateEndKeepsTheCount) {
    Items many = Items::numbered(200);
    // Item 127 is the last that the int8_t selected can name, and 120 + 7 puts it on the last row.
    ListBox l = box(many, 8, 127, 120);
    ctl_list_draw(&l);
    // The null at index 200 is found, and the count is then held to 128.
    EXPECT_EQ(l.count, 128);
    EXPECT_EQ(offer(&l, on_down_arrow(l)), 1);
    EXPECT_EQ(l.selected, 127) << "the selection stays on the items a list can show";
    EXPECT_EQ(l.top, 120);
    EXPECT_TRUE(rows_show(l, many));
    EXPECT_EQ(offer(&l, press_at(LX + 30, LY + 6 + 8 * 16 + 2)), 1);
    EXPECT_EQ(l.selected, 127);

    Items endless = Items::numbered(300);  // no null among the first 256
    ListBox late = box(endless, 8, 0, 0);
    late.count = 30;
    ctl_list_draw(&late);
    EXPECT_EQ(late.count, 30) << "the count it had";
    // A kept count is held to the same limit of 128 as a counted one.
    late.count = 1000;
    ctl_list_draw(&late);
    EXPECT_EQ(late.count, 128);
}

TEST_F(ListTest, AClickThroughTheMouseSelectsARow) {
    Items items = Items::numbered(20);
    ListBox l = box(items, 8, 0, 0);
    ctl_list_draw(&l);
    script("wait 1000\n" + at("press", LX + 40, LY + 22 + 2 * 16 + 5) + at("release", LX + 40, LY + 22 + 2 * 16 + 5));
    int taken = 0;
    for (int n = 0; n < 2; ++n) {  // the owner's loop: the press, then the release
        Event e;
        do ev_get(&e, 1);
        while (e.kind != EV_MOUSE);
        // The results are added up: 1 for the press and 0 for the release, which the list leaves
        // alone.
        taken += ctl_list_event(&e, &l);
    }
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(l.selected, 2);
    EXPECT_TRUE(rows_show(l, items));
}

}  // namespace
}  // namespace somarik
