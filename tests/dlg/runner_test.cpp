// The dialog runner: the answer of the button pressed by key or mouse, a text
// field edited among the other controls, the refusals, and the screen, port
// and caller's focus it leaves as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <somarik/dlg/dialog.h>
#include <somarik/dlg/runner.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/save.h>
#include <somarik/host/machine/machine.h>
#include <somarik/text/style.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::count_set;
using testing::frame_copy;
using testing::frame_difference;

constexpr Rect BOX = {150, 40, 490, 160};
constexpr Rect PORT = {0, 18, 639, 199};
constexpr int16_t ANSWER_OK = DLG_OK;
constexpr int16_t ANSWER_CANCEL = DLG_CANCEL;

int16_t toggle(Event e, Button* b) {
    if (e.kind != EV_MOUSE || e.code != MOUSE_PRESS) return 0;
    b->spare = b->spare != 0 ? 0 : 1;
    ctl_button_draw(b, b->spare);
    return 1;
}

void row_text(int32_t index, char* text, int16_t size, void* user) {
    (void)user;
    std::snprintf(text, static_cast<size_t>(size), "Row %d", static_cast<int>(index));
}

// A name field, a list view, OK (default), cancel and a check box, in Tab order.
class RunnerTest : public testing::SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        open_screen();
        txt_set_style(0);
        gfx_set_port(PORT.left, PORT.top, PORT.right, PORT.bottom);
        ptr_init();
        std::snprintf(name_, sizeof name_, "%-12s", "Alice");
        field_ = TextField{};
        field_.text = name_;
        field_.x = 16;
        field_.y = 12;
        field_.max_len = 12;
        view_ = ListView{};
        view_.x = 200;
        view_.y = 8;
        view_.width = 12;
        view_.rows = 4;
        view_.count = 1000;
        view_.row_text = row_text;
        ok_ = Button{BTN_ROUND_BOLD, "  OK  ", 16, 80, nullptr, 0, 0, 0, {}};
        cancel_ = Button{BTN_ROUND, "cancel", 100, 80, nullptr, 0, 0, 0, {}};
        check_ = Button{BTN_CHECK, "Loud", 16, 50, toggle, 0, 0, 0, {}};
        dlg_init(&d_, BOX.left, BOX.top, BOX.right, BOX.bottom);
        dlg_add_text(&d_, &field_);
        dlg_add_view(&d_, &view_);
        d_.default_item = dlg_add_button(&d_, &ok_, ANSWER_OK);
        d_.cancel_item = dlg_add_button(&d_, &cancel_, ANSWER_CANCEL);
        dlg_add_button(&d_, &check_, DLG_NO_RESULT);
        blocks_ = machine().heap.blocks();
    }

    std::string name() const { return std::string(name_, 12); }
    // The centre of a control's rectangle (box-relative) as a screen point.
    static std::string centre_of(const Rect& r) {
        return std::to_string(BOX.left + (r.left + r.right) / 2) + " " + std::to_string(BOX.top + (r.top + r.bottom) / 2);
    }
    std::string click(const Button& b) const { return "press " + centre_of(b.rect) + "\nrelease\n"; }

    void expect_put_back(const std::vector<uint8_t>& before) {
        EXPECT_EQ(frame_difference(before, frame_copy()), "");
        EXPECT_EQ(gfx_clip, PORT);
        EXPECT_EQ(gfx_origin_x, PORT.left);
        EXPECT_EQ(gfx_save_slot.image, nullptr);
        EXPECT_EQ(dlg_depth(), 0);
        EXPECT_EQ(machine().heap.blocks(), blocks_);
        EXPECT_EQ(txt_style, 0u);
    }

    char name_[13] = {};
    TextField field_{};
    ListView view_{};
    Button ok_{}, cancel_{}, check_{};
    Dialog d_{};
    size_t blocks_ = 0;
};

struct KeyCase {
    const char* input;
    int16_t answer;
    const char* name;  // the field's text afterwards
};

// The field has the focus first and is edited at once.
TEST_F(RunnerTest, KeysAnswerThroughTheFocusAndTheDefaultAndCancelButtons) {
    const KeyCase cases[] = {
        {"type Bob\nkey Enter\n", ANSWER_OK, "Bobce       "},   // Enter ends the edit and presses OK
        {"type Bob\nkey Esc\n", ANSWER_CANCEL, "Alice       "},  // Escape throws the edit away and cancels
        {"type Bob\nkey Tab\nkey Esc\n", ANSWER_CANCEL, "Bobce       "},  // Tab kept the edit
        {"key End\ntype !\nkey Home\ntype C\nkey Enter\n", ANSWER_OK, "Clice!      "},
        {"key Tab\nkey Down\nkey Enter\n", ANSWER_OK, "Alice       "},  // the list view: Enter is OK's
        {"key Tab\nkey Tab\nkey Space\n", ANSWER_OK, "Alice       "},
        {"key Tab\nkey Tab\nkey Tab\nkey Enter\n", ANSWER_CANCEL, "Alice       "},
        {"key ShiftTab\nkey Space\nkey Enter\n", ANSWER_OK, "Alice       "},  // the check box, then OK
        {"key Up\nkey Space\nkey Esc\n", ANSWER_CANCEL, "Alice       "},  // Up: back to the check box
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.input);
        std::snprintf(name_, sizeof name_, "%-12s", "Alice");
        d_.focus = 0;
        const auto before = frame_copy();
        script(c.input);
        EXPECT_EQ(dlg_run(&d_), c.answer);
        EXPECT_TRUE(machine().feed.empty());
        EXPECT_EQ(name(), c.name);
        expect_put_back(before);
    }
}

// The fault the runner mends: while the field is edited, a click on cancel
// cancels (the text typed so far kept), and a click on OK answers OK.
TEST_F(RunnerTest, AClickOutsideTheFieldEndsTheEditAndGoesOnToTheButton) {
    script("key Esc\n");
    dlg_run(&d_);  // draws once, so that the buttons' rectangles are known
    script("type Zed\n" + click(cancel_));
    EXPECT_EQ(dlg_run(&d_), ANSWER_CANCEL);
    EXPECT_EQ(name(), "Zedce       ");
    EXPECT_EQ(d_.focus, d_.cancel_item);  // the control pressed took the focus
    d_.focus = 0;
    script("type Q\n" + click(ok_));
    EXPECT_EQ(dlg_run(&d_), ANSWER_OK);
    EXPECT_EQ(name(), "Qedce       ");
    EXPECT_TRUE(machine().feed.empty());
}

TEST_F(RunnerTest, AButtonAnswersOnlyAtAReleaseOnIt) {
    script("key Esc\n");
    dlg_run(&d_);
    d_.focus = 3;
    // Pressed on OK, released beside it: nothing; then Escape.
    script("press " + centre_of(ok_.rect) + "\nhold 2\nrelease 300 150\nkey Esc\n");
    EXPECT_EQ(dlg_run(&d_), ANSWER_CANCEL);
    // A check box (no result) toggles by its handler and the dialog goes on.
    script(click(check_) + click(check_) + click(check_) + "key Esc\n");
    EXPECT_EQ(dlg_run(&d_), ANSWER_CANCEL);
    EXPECT_EQ(check_.spare, 1);
    EXPECT_TRUE(machine().feed.empty());
}

TEST_F(RunnerTest, APressInTheFieldPutsTheCaretThere) {
    script("key Esc\n");
    dlg_run(&d_);
    d_.focus = 3;
    // The fourth character of "Alice": the text starts 8 pixels inside the frame.
    const int x = BOX.left + field_.text_x + 3 * 8 + 2;
    const int y = BOX.top + field_.text_y + 4;
    script("press " + std::to_string(x) + " " + std::to_string(y) + "\nrelease\ntype K\nkey Enter\n");
    EXPECT_EQ(dlg_run(&d_), ANSWER_OK);
    EXPECT_EQ(name(), "AliKe       ");
}

TEST_F(RunnerTest, ADoublePressOnTheListViewChoosesItsRow) {
    script("key Esc\n");
    dlg_run(&d_);
    d_.focus = 1;
    Rect rows = view_.rows_rect;
    const std::string at = std::to_string(BOX.left + rows.left + 10) + " " + std::to_string(BOX.top + rows.top + 16 + 8);
    script("press " + at + "\nrelease\npress\nrelease\n");
    EXPECT_EQ(dlg_run(&d_), ANSWER_OK);
    EXPECT_EQ(view_.selected, 1);
}

// The other controls take their keys and presses inside a dialog as in a
// window; Enter on them presses the default button.
TEST_F(RunnerTest, ValueFieldsAndListBoxesWorkInADialog) {
    ValueField* level = ctl_int_new("Level ", 16, 12, 4, 0, 9, 3, 1);
    ASSERT_NE(level, nullptr);
    static const char* const items[] = {"one", "two", "three", nullptr};
    ListBox list{};
    list.x = 200;
    list.y = 8;
    list.items = items;
    list.rows = 3;
    list.width = 8;
    Dialog d;
    dlg_init(&d, BOX.left, BOX.top, BOX.right, BOX.bottom);
    dlg_add_value(&d, level);
    dlg_add_list(&d, &list);
    d.default_item = dlg_add_button(&d, &ok_, ANSWER_OK);
    script("key Up\nkey Up\nkey Tab\nkey End\nkey Enter\n");
    EXPECT_EQ(dlg_run(&d), ANSWER_OK);
    EXPECT_EQ(level->value.i, 5);
    EXPECT_EQ(list.selected, 2);
    // A press on the list's first row selects it and takes the focus; the
    // value field's up arrow steps it.
    const Rect up = level->up_rect;
    script("press " + std::to_string(BOX.left + 210) + " " + std::to_string(BOX.top + list.y + 16 + 6 + 8) +
           "\nrelease\nwait 400\npress " + centre_of(up) + "\nrelease\nkey Enter\n");
    EXPECT_EQ(dlg_run(&d), ANSWER_OK);
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(level->value.i, 6);
    EXPECT_EQ(d.focus, 0);
    host::heap_free(level);
}

TEST_F(RunnerTest, AQuitCancelsAndIsPassedOn) {
    ev_post_cmd(CMD_QUIT);
    d_.focus = 2;
    EXPECT_EQ(dlg_run(&d_), ANSWER_CANCEL);
    Event e;
    ASSERT_EQ(ev_peek(&e), 1);
    EXPECT_EQ(e.kind, EV_COMMAND);
    EXPECT_EQ(e.code, CMD_QUIT);
    ev_flush();
    // Without a cancel button the answer says so; Escape alone answers nothing.
    d_.cancel_item = DLG_NO_RESULT;
    script("key Esc\n");
    EXPECT_TRUE(testing::waits_for_more_input([&] { dlg_run(&d_); }));
}

TEST_F(RunnerTest, DialogsThatCouldNeverAnswerAreRefusedWithNothingDrawn) {
    const auto before = frame_copy();
    EXPECT_EQ(dlg_run(nullptr), DLG_REFUSED);
    Dialog d;
    dlg_init(&d, BOX.left, BOX.top, BOX.right, BOX.bottom);
    EXPECT_EQ(dlg_run(&d), DLG_REFUSED);  // no controls
    dlg_add_text(&d, &field_);
    dlg_add_button(&d, &check_, DLG_NO_RESULT);
    EXPECT_EQ(dlg_run(&d), DLG_REFUSED);  // no button answers
    const int16_t ok = dlg_add_button(&d, &ok_, ANSWER_OK);
    d.default_item = 0;  // the field is no button
    EXPECT_EQ(dlg_run(&d), DLG_REFUSED);
    d.default_item = ok;
    d.focus = 7;
    EXPECT_EQ(dlg_run(&d), DLG_REFUSED);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
    for (int i = d.count; i < DLG_ITEMS_MAX; ++i) dlg_add_button(&d, &ok_, ANSWER_OK);
    EXPECT_EQ(dlg_add_button(&d, &ok_, ANSWER_OK), -1);  // full
}

// The caller's window keeps its focus: its ring, its mark and the window-key
// mode off, so that the keys go on to the control that had them.
TEST_F(RunnerTest, TheCallersFocusAndScreenAreAsBefore) {
    Button outer{BTN_ROUND, "outer", 40, 150, nullptr, 0, 0, 0, {}};
    gfx_set_port(0, 0, 639, 199);
    ctl_button_draw(&outer, 0);
    FocusRing ring;
    ctl_focus_init(&ring);
    ctl_focus_add_button(&ring, &outer);
    ctl_focus_set(&ring, 0);
    ctl_focus_draw(&ring);
    gfx_set_port(PORT.left, PORT.top, PORT.right, PORT.bottom);
    const std::string before = testing::region_art(0, 18, 639, 199);  // the bar's mode mark is erased
    kbd_mode = 1;  // the "A" mode, in which Right would move a window
    kbd_flag_move = 1;
    script("key Tab\nkey Tab\nkey Right\nkey Enter\n");
    EXPECT_EQ(dlg_run(&d_), ANSWER_OK);
    EXPECT_EQ(kbd_mode, 0);
    EXPECT_EQ(testing::region_art(0, 18, 639, 199), before);
    EXPECT_EQ(gfx_clip, PORT);
    EXPECT_EQ(ring.current, 0);
    EXPECT_EQ(ring.drawn, 1);
}

}  // namespace
}  // namespace somarik
