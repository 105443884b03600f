// Window records: their start values, titles cut to 39 characters, copies,
// and what happens when the heap has no room for a record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/win/win_fixture.h"

#include <somarik/reset_parts_internal.h>

namespace somarik::wintest {
namespace {

using WinRecordTest = WinTest;

// Both bars are checked with this whatever flags the record was made with, since the range 0 to
// 100 does not depend on the bar being asked for.
void expect_default_bar(const ScrollBar& sb) {
    EXPECT_EQ(sb.min, 0);
    EXPECT_EQ(sb.max, 100);
    EXPECT_EQ(sb.value, 0);
}

TEST_F(WinRecordTest, NewRecordHasTheStartValues) {
    Window* w = win_new(WIN_VSCROLL | WIN_HSCROLL);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->title, "Untitled");
    EXPECT_TRUE(same_rect(w->rect, {80, 80, 380, 280})) << rect_text(w->rect);
    EXPECT_EQ(w->state, WIN_HIDDEN);
    EXPECT_EQ(w->proc, nullptr);
    EXPECT_EQ(w->flags, WIN_VSCROLL | WIN_HSCROLL);
    expect_default_bar(w->vbar);
    expect_default_bar(w->hbar);
    // The record is outside the table and the menu until it is opened.
    EXPECT_EQ(win_stack[0], nullptr);
    EXPECT_EQ(win_menu_items[0].label, nullptr);
    // The title is the first field: the window's address is its title's.
    EXPECT_EQ(static_cast<void*>(w), static_cast<void*>(w->title));
}

TEST_F(WinRecordTest, NewAtTakesTitleAndRect) {
    Window* w = win_new_at("Notes", {10, 40, 210, 140}, WIN_HSCROLL);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->title, "Notes");
    EXPECT_TRUE(same_rect(w->rect, {10, 40, 210, 140}));
    EXPECT_EQ(w->flags, WIN_HSCROLL);
    EXPECT_EQ(w->state, WIN_HIDDEN);
    // Only WIN_HSCROLL was asked for, yet the vertical bar must hold its start values too.
    expect_default_bar(w->vbar);
}

// The lengths lie on both sides of the limit: 39 is kept whole, 40 loses one character. Length 0
// passes an empty string, which must stay empty and not turn into "Untitled"; only a null title
// does that.
TEST_F(WinRecordTest, TitlesAreCutTo39Characters) {
    struct Case {
        size_t length;
        size_t kept;
    } cases[] = {{0, 0}, {38, 38}, {39, 39}, {40, 39}, {63, 39}, {200, 39}};
    for (const Case& c : cases) {
        const std::string title(c.length, 'T');
        Window* w = win_new_at(title.c_str(), {0, 40, 100, 140}, 0);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(std::strlen(w->title), c.kept) << "title of " << c.length;
    }
}

TEST_F(WinRecordTest, NullTitleKeepsUntitled) {
    Window* w = win_new_at(nullptr, {0, 40, 100, 140}, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->title, "Untitled");
}

TEST_F(WinRecordTest, CopyIsWholeButHidden) {
    Window* w = win_new_at("Orig", {5, 50, 305, 150}, WIN_VSCROLL);
    ASSERT_NE(w, nullptr);
    w->proc = procs[0];
    // Set by hand, without win_open, so that the source differs from a new record. The copy's
    // WIN_HIDDEN must then come from win_copy itself, as a plain copy of the fields would carry
    // WIN_ACTIVE over.
    w->state = WIN_ACTIVE;
    w->vbar.value = 42;
    w->close_box = {11, 34, 23, 46};
    Window* c = win_copy(w);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, w);
    EXPECT_STREQ(c->title, "Orig");
    EXPECT_TRUE(same_rect(c->rect, w->rect));
    EXPECT_TRUE(same_rect(c->close_box, w->close_box));
    EXPECT_EQ(c->proc, procs[0]);
    EXPECT_EQ(c->flags, WIN_VSCROLL);
    EXPECT_EQ(c->vbar.value, 42);
    EXPECT_EQ(c->state, WIN_HIDDEN);
    EXPECT_EQ(w->state, WIN_ACTIVE);
    EXPECT_EQ(win_copy(nullptr), nullptr);
}

TEST_F(WinRecordTest, NoHeapGivesNullRecords) {
    Window* w = win_new(0);
    ASSERT_NE(w, nullptr);
    // With the budget equal to what is in use, any further allocation fails. The record above has
    // to be made first, because win_copy needs a source.
    machine().heap.set_budget(machine().heap.used());
    const size_t blocks = machine().heap.blocks();
    EXPECT_EQ(win_new(0), nullptr);
    EXPECT_EQ(win_new_at("X", {0, 40, 100, 140}, 0), nullptr);
    EXPECT_EQ(win_copy(w), nullptr);
    // An unchanged block count shows that the three failed calls left nothing allocated behind.
    EXPECT_EQ(machine().heap.blocks(), blocks);
}

TEST_F(WinRecordTest, SetRectAndActivePointer) {
    Window* w = win_new(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(win_set_rect(1, 2, 3, 4, w), 1);
    EXPECT_TRUE(same_rect(w->rect, {1, 2, 3, 4}));
    EXPECT_EQ(win_set_rect(1, 2, 3, 4, nullptr), 0);
    EXPECT_EQ(win_active, nullptr);
    win_set_active(w);
    EXPECT_EQ(win_active, w);
    win_clear_active();
    EXPECT_EQ(win_active, nullptr);
}

// Each piece of state is first moved off its start value, so the checks after the reset cannot
// pass by chance.
TEST_F(WinRecordTest, ResetPutsTheStateBack) {
    Window* w = win_new(0);
    ASSERT_NE(w, nullptr);
    w->proc = procs[1];
    ASSERT_EQ(win_open(w), 1);
    win_set_active(w);
    win_set_redraw_mode(0);
    win_exposed = {1, 2, 3, 4};
    win_state_reset_state();
    EXPECT_EQ(win_stack[0], nullptr);
    // win_top is the index of the top entry, 15 with sixteen windows open, so 0 fits one open
    // window as well as none. The null first slot is what shows the table is empty.
    EXPECT_EQ(win_top, 0);
    EXPECT_EQ(win_active, nullptr);
    EXPECT_EQ(win_menu_items[0].label, nullptr);
    EXPECT_EQ(win_clip_redraw, 1);
    EXPECT_TRUE(same_rect(win_exposed, {0, 0, 0, 0}));
    EXPECT_STREQ(win_menu.title, " Window ");
    // The menu must point at the shared array itself, so that entries added by win_open show up in
    // it.
    EXPECT_EQ(win_menu.items, win_menu_items);
}

}  // namespace
}  // namespace somarik::wintest
