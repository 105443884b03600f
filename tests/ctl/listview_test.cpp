// The list view: rows asked for on demand and drawn as the writer draws them,
// the keys, presses on rows, and every part of its scroll bar.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include <somarik/ctl/focus.h>
#include <somarik/ctl/listview.h>

#include "tests/ctl/ctl_fixture.h"

namespace somarik::ctltest {
namespace {

// Which rows the view asked for, and the texts it got.
std::set<int32_t> asked;

// The view's row callback: user carries the word before the number, so row 3 reads "Row 3". Each
// index is recorded, which lets a test prove that rows out of view aren't asked for; snprintf
// keeps the text within size.
void numbered(int32_t index, char* text, int16_t size, void* user) {
    asked.insert(index);
    std::snprintf(text, static_cast<size_t>(size), "%s %d", static_cast<const char*>(user), static_cast<int>(index));
}

class ListViewTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // Emptied before the draw below, so that the set holds just what this draw asked for.
        asked.clear();
        v_ = ListView{};
        v_.x = 10;
        v_.y = 10;
        v_.width = 12;
        v_.rows = 4;
        v_.count = 1000000;
        v_.row_text = numbered;
        // user isn't const, but numbered() only reads through it, so a literal may stand here.
        v_.user = const_cast<char*>("Row");
        ctl_view_draw(&v_);
    }
    // A screen point on row r of the visible ones.
    int16_t row_y(int r) const { return ay(v_.rows_rect.top + r * 16 + 8); }
    // rows_rect is origin-relative and events carry screen coordinates, so the origin is added
    // here.
    int16_t row_x() const { return ax(v_.rows_rect.left + 20); }
    Event press_row(int r) const { return Event{EV_MOUSE, MOUSE_PRESS, row_x(), row_y(r)}; }
    // Takes screen coordinates as they are; the bar's rectangles are already in them and go in
    // without ax() or ay().
    static Event on(int16_t code, int16_t x, int16_t y) { return Event{EV_MOUSE, code, x, y}; }
    int16_t offer(Event e) { return ctl_view_event(&e, &v_); }
    static int16_t mid(const Rect& r) { return static_cast<int16_t>((r.top + r.bottom) / 2); }

    ListView v_{};
};

TEST_F(ListViewTest, ShowsTheRowsItAsksForBesideItsBar) {
    // 12 characters, 4 rows: the frame (10, 10) to (126, 77), the rows from
    // (12, 12), the bar along the right edge in screen coordinates.
    EXPECT_EQ(v_.frame_rect, (Rect{10, 10, 126, 77}));
    // 96 by 64 pixels, both edges included: 12 characters of 8 and 4 rows of 16.
    EXPECT_EQ(v_.rows_rect, (Rect{12, 12, 107, 75}));
    EXPECT_EQ(v_.bar.bar, (Rect{ax(110), ay(10), ax(126), ay(77)}));
    EXPECT_EQ(asked, (std::set<int32_t>{0, 1, 2, 3}));  // a million rows, four asked for
    EXPECT_TRUE(shows_text(ax(12), ay(12), "Row 0       ", 4));  // selected: row 0 after the draw
    EXPECT_TRUE(shows_text(ax(12), ay(28), "Row 1       ", 0));
    EXPECT_TRUE(shows_text(ax(12), ay(60), "Row 3       ", 0));
    EXPECT_EQ(v_.selected, 0);
    // The frame's left edge, the thumb at the top of the track.
    EXPECT_EQ(testing::count_set(ax(10), ay(10), ax(10), ay(77)), 68);
    // The track starts 17 lines below the bar's top; at top 0 the thumb touches that end.
    EXPECT_EQ(v_.bar.thumb.top, ay(10) + 17);
}

TEST_F(ListViewTest, TextsAreCutFittedAndCleaned) {
    struct Row {
        const char* text;
        const char* shown;
    };
    // The first text loses all past 12 characters, and the tab becomes one blank before the
    // padding. The third is 14 bytes long and keeps its first 12; the fourth has 13 and loses just
    // the final x.
    static const Row rows[] = {
        {"A longer text than fits", "A longer tex"},
        {"tab\there", "tab here    "},
        {"\x8A\xBF\x8E\x9A\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0", "\x8A\xBF\x8E\x9A\x82\xA0\x82\xA0\x82\xA0\x82\xA0"},
        {"ab\x8A\xBF\x8E\x9A\x82\xA0\x82\xA0\x82\xA0x", "ab\x8A\xBF\x8E\x9A\x82\xA0\x82\xA0\x82\xA0"},
    };
    // The callback below indexes rows without a check, so count must not exceed its four entries.
    v_.count = 4;
    // With no selection all four rows are drawn in style 0, the one checked for below.
    v_.selected = -1;
    v_.user = const_cast<Row*>(rows);
    v_.row_text = [](int32_t index, char* text, int16_t size, void* user) {
        std::snprintf(text, static_cast<size_t>(size), "%s", static_cast<const Row*>(user)[index].text);
    };
    ctl_view_draw(&v_);
    EXPECT_EQ(v_.selected, -1);  // none stays none
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(shows_text(ax(12), ay(12 + 16 * i), rows[i].shown, 0)) << i;
}

struct KeyCase {
    int32_t selected, top;  // before
    int16_t key;
    int32_t selected_after, top_after;
};

// Each case sets a selection and top, presses one key and compares both. A page is the four
// visible rows: from 0 at top 0, page down selects 4, and top moves by 1 only, just enough to show
// it. No selection, -1, counts as the row before the first, so page down gives -1 + 4 = 3. The
// last page starts at 1000000 - 4 = 999996.
TEST_F(ListViewTest, KeysMoveTheSelectionAndScrollAsLittleAsShowsIt) {
    const KeyCase cases[] = {
        {0, 0, KEY_DOWN, 1, 0},          {3, 0, KEY_DOWN, 4, 1},
        {0, 0, KEY_UP, 0, 0},            {5, 5, KEY_UP, 4, 4},
        {0, 0, KEY_PGDN, 4, 1},          {10, 8, KEY_PGUP, 6, 6},
        {2, 0, KEY_PGUP, 0, 0},          {0, 0, KEY_END, 999999, 999996},
        {999999, 999996, KEY_HOME, 0, 0}, {999999, 999996, KEY_DOWN, 999999, 999996},
        {-1, 0, KEY_DOWN, 0, 0},         {-1, 0, KEY_PGDN, 3, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.selected) + " key " + std::to_string(c.key));
        v_.selected = c.selected;
        v_.top = c.top;
        // Draws the state that was just set, so the key starts from a screen that matches it.
        ctl_view_draw(&v_);
        // A key at either end is taken too, although it moves nothing.
        EXPECT_EQ(ctl_view_key(&v_, c.key), 1);
        EXPECT_EQ(v_.selected, c.selected_after);
        EXPECT_EQ(v_.top, c.top_after);
        // The selected item's place among the visible rows, for instance 4 - 1 = 3 after page down
        // from the top.
        const int r = static_cast<int>(c.selected_after - c.top_after);
        EXPECT_TRUE(shows_text(ax(12), ay(12 + 16 * r), "Row " + std::to_string(c.selected_after), 4));
    }
    EXPECT_EQ(ctl_view_key(&v_, KEY_LEFT), 0);
    EXPECT_EQ(ctl_view_key(&v_, KEY_ENTER), 0);  // the owner's
    // The thumb stands at the bottom on the last page.
    ctl_view_key(&v_, KEY_END);
    EXPECT_EQ(v_.bar.thumb.bottom, v_.bar.bar.bottom - 17);
}

TEST_F(ListViewTest, APressSelectsADoublePressChooses) {
    EXPECT_EQ(offer(press_row(2)), 1);
    EXPECT_EQ(v_.selected, 2);
    EXPECT_TRUE(shows_text(ax(12), ay(44), "Row 2       ", 4));
    EXPECT_TRUE(shows_text(ax(12), ay(12), "Row 0       ", 0));
    Event dbl = on(MOUSE_DOUBLE, row_x(), row_y(2));
    EXPECT_EQ(ctl_view_event(&dbl, &v_), CTL_VIEW_CHOSEN);
    // Such a double press is taken, but it neither chooses nor selects: the selection is still 2
    // at the end of the test.
    dbl = on(MOUSE_DOUBLE, row_x(), row_y(1));  // not on the selected row
    EXPECT_EQ(ctl_view_event(&dbl, &v_), 1);
    // The query takes screen coordinates and gives the item, here equal to the row as top is 0.
    // The point at 5 is left of the frame and gives -1.
    EXPECT_EQ(ctl_view_row_at(&v_, row_x(), row_y(3)), 3);
    EXPECT_EQ(ctl_view_row_at(&v_, ax(5), row_y(3)), -1);
    // Outside the frame, and a release or key: not the view's.
    EXPECT_EQ(offer(on(MOUSE_PRESS, ax(200), row_y(1))), 0);
    // A press on a row starts no tracking, so its release isn't taken; after a press on the bar it
    // is.
    EXPECT_EQ(offer(on(MOUSE_RELEASE, row_x(), row_y(1))), 0);
    const Event key{EV_KEY, KEY_DOWN, 0, 0};
    EXPECT_EQ(ctl_view_event(&key, &v_), 0);
    EXPECT_EQ(v_.selected, 2);
}

TEST_F(ListViewTest, TheArrowsStepWhileHeldAndTheTrackPages) {
    // The middle column of the bar, already in screen coordinates.
    const int16_t bx = static_cast<int16_t>((v_.bar.bar.left + v_.bar.bar.right) / 2);
    EXPECT_EQ(offer(on(MOUSE_PRESS, bx, mid(v_.bar.arrow_inc))), 1);
    EXPECT_EQ(v_.top, 1);
    // Each held event over the arrow is one more step, so three of them bring top from 1 to 4.
    for (int i = 0; i < 3; ++i) offer(on(MOUSE_HELD, bx, mid(v_.bar.arrow_inc)));
    EXPECT_EQ(v_.top, 4);
    // The press still belongs to the arrow, but steps pause while the pointer is elsewhere.
    offer(on(MOUSE_HELD, static_cast<int16_t>(bx + 40), mid(v_.bar.arrow_inc)));  // off the arrow
    EXPECT_EQ(v_.top, 4);
    EXPECT_EQ(offer(on(MOUSE_RELEASE, bx, mid(v_.bar.arrow_inc))), 1);
    EXPECT_EQ(v_.tracking, 0);
    EXPECT_TRUE(shows_text(ax(12), ay(12), "Row 4       ", 0));
    EXPECT_EQ(v_.selected, 0);  // scrolling keeps the selection
    offer(on(MOUSE_PRESS, bx, mid(v_.bar.arrow_dec)));
    offer(on(MOUSE_RELEASE, bx, mid(v_.bar.arrow_dec)));
    EXPECT_EQ(v_.top, 3);
    // Below the thumb: a page down; above it: a page up.
    const auto below = static_cast<int16_t>(v_.bar.thumb.bottom + 3);
    offer(on(MOUSE_PRESS, bx, below));
    offer(on(MOUSE_RELEASE, bx, below));
    EXPECT_EQ(v_.top, 7);
    v_.top = 500000;
    // Puts the thumb where the new top belongs. It has to come before the thumb's position is read
    // in the next line, or the press would aim at the old place.
    ctl_view_draw_rows(&v_);
    const auto above = static_cast<int16_t>(v_.bar.thumb.top - 3);
    offer(on(MOUSE_PRESS, bx, above));
    offer(on(MOUSE_RELEASE, bx, above));
    // One page of four rows up from 500000.
    EXPECT_EQ(v_.top, 499996);
}

TEST_F(ListViewTest, TheThumbFollowsTheDragToEitherEnd) {
    const int16_t bx = static_cast<int16_t>(v_.bar.thumb.left + 4);
    // Fixed before the drag, since the thumb moves with it; the held points below are offsets from
    // this one.
    const auto grab = static_cast<int16_t>(v_.bar.thumb.top + 5);
    offer(on(MOUSE_PRESS, bx, grab));
    offer(on(MOUSE_HELD, bx, static_cast<int16_t>(grab + 200)));  // far below the track
    // A point beyond the track is held to its end: top stops at the last full page, 1000000 - 4,
    // and doesn't run past it.
    EXPECT_EQ(v_.top, 999996);
    EXPECT_EQ(v_.bar.thumb.bottom, v_.bar.bar.bottom - 17);
    EXPECT_TRUE(shows_text(ax(12), ay(60), "Row 999999  ", 0));
    offer(on(MOUSE_HELD, bx, static_cast<int16_t>(grab - 200)));
    EXPECT_EQ(v_.top, 0);
    offer(on(MOUSE_RELEASE, bx, grab));
    EXPECT_EQ(v_.tracking, 0);
    offer(on(MOUSE_HELD, bx, static_cast<int16_t>(grab + 200)));  // no longer dragged
    EXPECT_EQ(v_.top, 0);
}

TEST_F(ListViewTest, AnEmptyListSelectsNothing) {
    v_.count = 0;
    // Both values are left over from a longer list; the draw has to correct them to "none" and 0.
    v_.selected = 5;
    v_.top = 9;
    ctl_view_draw(&v_);
    EXPECT_EQ(v_.selected, -1);
    EXPECT_EQ(v_.top, 0);
    // The key, and the press below, are taken even with nothing to select, so they don't pass on
    // to another control.
    EXPECT_EQ(ctl_view_key(&v_, KEY_DOWN), 1);
    EXPECT_EQ(v_.selected, -1);
    EXPECT_EQ(offer(press_row(0)), 1);
    EXPECT_EQ(v_.selected, -1);
    // Item 0 doesn't exist either when count is 0, so the selection is refused.
    EXPECT_EQ(ctl_view_select(&v_, 0), 0);
    EXPECT_TRUE(shows_text(ax(12), ay(12), "            ", 0));
}

TEST_F(ListViewTest, TheFocusRingMarksItAndGivesItItsKeys) {
    FocusRing ring;
    ctl_focus_init(&ring);
    // The ring works on v_ itself and not on a copy: the key given to the ring below changes
    // v_.selected.
    ASSERT_EQ(ctl_focus_add_view(&ring, &v_), 1);
    ctl_focus_set(&ring, 0);
    ctl_focus_draw(&ring);
    // The frame (10, 10) to (126, 77) widened by two pixels on each side, in screen coordinates.
    EXPECT_EQ(ring.mark, (Rect{ax(8), ay(8), ax(128), ay(79)}));
    EXPECT_EQ(ctl_focus_key(&ring, Event{EV_KEY, KEY_PGDN, 0, 0}), 1);
    EXPECT_EQ(v_.selected, 4);
    ctl_focus_hide(&ring);
}

}  // namespace
}  // namespace somarik::ctltest
