// The modal box frame and the message boxes: answers by key and by mouse,
// the events they ignore, the screen and port they leave behind, the layout
// of the box, and the no-memory path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <somarik/input/event_internal.h>
#include <somarik/dlg/dialog.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/save.h>
#include <somarik/host/picture/screenshot.h>
#include <somarik/reset.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::count_set;
using testing::frame_copy;
using testing::frame_difference;
using testing::pixel;
using testing::region_art;
using testing::waits_for_more_input;

// The message box on the screen.
constexpr int BX = 180;
constexpr int BY = 40;
constexpr int BR = 434;
constexpr int BB = 148;

// The port in force before every box: not the whole screen, so that a box
// that forgets to put it back is seen.
constexpr Rect PORT = {0, 18, 639, 199};

class DialogTest : public testing::SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        open_screen();
        txt_set_style(0);
        gfx_set_port(PORT.left, PORT.top, PORT.right, PORT.bottom);
        blocks_ = machine().heap.blocks();
    }

    // The screen, port, clip ring, save slot and heap are as they were.
    void expect_all_put_back(const std::vector<uint8_t>& before) {
        EXPECT_EQ(frame_difference(before, frame_copy()), "");
        expect_port_put_back();
    }
    void expect_port_put_back() {
        EXPECT_EQ(gfx_clip, PORT);
        EXPECT_EQ(gfx_origin_x, PORT.left);
        EXPECT_EQ(gfx_origin_y, PORT.top);
        EXPECT_EQ(gfx_clip_top, 0u);
        EXPECT_EQ(gfx_save_slot.image, nullptr);
        EXPECT_EQ(machine().heap.blocks(), blocks_);
    }
    // The box's area only: a mouse press also writes its position on the menu bar.
    static std::string box_area() { return region_art(BX, BY, BR, BB); }

    size_t blocks_ = 0;
};

struct KeyCase {
    const char* input;
    int16_t answer;
};

TEST_F(DialogTest, ConfirmAnswersByEnterAndEscapeAndIgnoresTheRest) {
    const KeyCase cases[] = {
        {"key Enter\n", 1},
        {"key Esc\n", 0},
        {"key a\nkey F1\nkey Enter\n", 1},
        {"key Space\nkey Backspace\nkey Tab\nkey Down\nkey Esc\n", 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.input);
        const auto before = frame_copy();
        script(c.input);
        EXPECT_EQ(dlg_confirm("Quit OK ?"), c.answer);
        EXPECT_TRUE(machine().feed.empty());
        expect_all_put_back(before);
    }
}

TEST_F(DialogTest, ConfirmIgnoresCommandEvents) {
    for (int16_t code : {CMD_OPEN, CMD_QUIT, CMD_CLOSE, CMD_ENTER, CMD_LEAVE}) ev_post_cmd(code);
    ev_post(EV_COMMAND, KEY_ENTER, 0, 0);  // a command whose code is Enter's
    script("key Esc\n");
    EXPECT_EQ(dlg_confirm("Quit OK ?"), 0);
    script("alt\nkey Right\nkey Enter\n");  // mode A: a move command comes before the key
    EXPECT_EQ(dlg_confirm("Quit OK ?"), 1);
    EXPECT_TRUE(machine().feed.empty());
}

TEST_F(DialogTest, TheBoxWaitsWithTheMessageInBoldOverItsButtons) {
    EXPECT_TRUE(waits_for_more_input([] { dlg_confirm("Quit OK ?"); }));
    // Bold "Quit OK ?" from box x 86, y 24, exactly as the writer draws it elsewhere.
    const std::string shown = region_art(BX + 86, BY + 24, BX + 86 + 81, BY + 39);
    EXPECT_EQ(count_set(BX + 4, BY + 24, BX + 85, BY + 39), 0);
    EXPECT_EQ(count_set(BX + 86 + 81, BY + 24, BR - 4, BY + 39), 0);
    EXPECT_EQ(txt_style, 0u);
    std::string error;
    EXPECT_TRUE(host::write_screenshot(SOMARIK_BINARY_DIR "/dlg_quit_box.png", &error)) << error;

    // The box: a triple frame (edge, then insets 2 and 3), cleared inside.
    for (int d : {0, 2, 3}) EXPECT_EQ(pixel(BX + d, BY + 60), 1) << d;
    for (int d : {1, 4}) EXPECT_EQ(pixel(BX + d, BY + 60), 0) << d;
    EXPECT_EQ(count_set(BR - 3, BY + 3, BR - 3, BB - 3), BB - BY - 5);
    EXPECT_EQ(count_set(BX + 4, BY + 4, BX + 250, BY + 23), 0);
    // OK: a two-pixel rounded outline from (18, 70) to (78, 94); cancel: one
    // pixel from (86, 70) to (146, 94).
    EXPECT_EQ(pixel(BX + 18, BY + 82), 1);
    EXPECT_EQ(pixel(BX + 19, BY + 82), 1);
    EXPECT_EQ(pixel(BX + 20, BY + 82), 0);
    EXPECT_EQ(pixel(BX + 18, BY + 70), 0);  // rounded corner
    EXPECT_EQ(pixel(BX + 48, BY + 94), 1);
    EXPECT_EQ(pixel(BX + 48, BY + 93), 1);
    EXPECT_EQ(pixel(BX + 86, BY + 82), 1);
    EXPECT_EQ(pixel(BX + 87, BY + 82), 0);
    EXPECT_EQ(pixel(BX + 146, BY + 82), 1);
    EXPECT_EQ(pixel(BX + 145, BY + 82), 0);
    EXPECT_EQ(count_set(BX + 79, BY + 70, BX + 85, BY + 94), 0);  // the gap
    EXPECT_EQ(dlg_ok_rect, (Rect{18, 70, 78, 94}));
    EXPECT_EQ(dlg_cancel_rect, (Rect{86, 70, 146, 94}));
    EXPECT_EQ(dlg_ok_cancel_hit.rect, (Rect{18, 70, 139, 95}));  // hidden, but measured
    const std::string ok = region_art(BX + 22, BY + 74, BX + 22 + 47, BY + 89);
    const std::string cancel = region_art(BX + 90, BY + 74, BX + 90 + 47, BY + 89);

    // The same texts drawn by the writers on a cleared part of the screen.
    gfx_full_port();
    gfx_clear_box_abs(0, 150, 639, 199, 0);
    txt_set_style(1);
    txt_goto(10, 160);
    txt_draw("Quit OK ?");
    txt_set_style(0);
    txt_goto(200, 160);
    txt_draw("  OK  ");
    txt_goto(300, 160);
    txt_draw("cancel");
    EXPECT_EQ(shown, region_art(10, 160, 10 + 81, 175));
    EXPECT_EQ(ok, region_art(200, 160, 247, 175));
    EXPECT_EQ(cancel, region_art(300, 160, 347, 175));
}

struct ClickCase {
    int x, y;  // the release, in box coordinates
    bool answers;
    int16_t result;  // with Enter typed after a release that does not answer
};

TEST_F(DialogTest, ConfirmAnswersAtTheReleaseOverAButton) {
    ptr_init();
    const ClickCase cases[] = {
        {18, 70, true, 1},    {78, 94, true, 1},   {48, 82, true, 1},    // OK, corners included
        {86, 70, true, 0},    {139, 94, true, 0},  {110, 82, true, 0},   // cancel under the hit button
        {140, 82, false, 1},  {146, 94, false, 1},                       // cancel beyond the hit button
        {79, 82, false, 1},   {85, 82, false, 1},                        // the gap
        {48, 95, false, 1},   {48, 69, false, 1},  {200, 40, false, 1},  // outside both buttons
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const std::string before = box_area();
        const int x = BX + c.x;
        const int y = BY + c.y;
        // The press lies on OK or elsewhere: only the release counts.
        script("wait 1000\npress " + std::to_string(BX + 30) + " " + std::to_string(BY + 80) + "\nhold 2\nrelease " +
               std::to_string(x) + " " + std::to_string(y) + "\n" + (c.answers ? "" : "key Enter\n"));
        const uint64_t start = machine().clock_ms() + 1000;
        EXPECT_EQ(dlg_confirm("Quit OK ?"), c.result);
        const uint64_t took = machine().clock_ms() - start;
        if (c.answers) {
            EXPECT_GE(took, 200u);  // the flash and the pause after it
        } else {
            EXPECT_EQ(took, 0u);
        }
        EXPECT_TRUE(machine().feed.empty());
        EXPECT_EQ(box_area(), before);
        expect_port_put_back();
    }
}

TEST_F(DialogTest, APressOnOkAloneAnswersNothing) {
    ptr_init();
    script("press 220 120\nhold 3\n");
    EXPECT_TRUE(waits_for_more_input([] { dlg_confirm("Quit OK ?"); }));
}

TEST_F(DialogTest, AReleaseOffTheButtonsLeavesTheBoxOpenUntilEscape) {
    ptr_init();
    script("press 220 120\nhold 1\nrelease 300 60\nkey Esc\n");
    EXPECT_EQ(dlg_confirm("Quit OK ?"), 0);
}

TEST_F(DialogTest, TheOkButtonFlashesBeforeTheAnswer) {
    ptr_init();
    script("press 220 120\nrelease\n");
    static std::vector<int> seen;
    seen.clear();
    ev_set_idle([]() -> int16_t {
        seen.push_back(count_set(BX + 18, BY + 70, BX + 78, BY + 94));
        return 0;
    });
    EXPECT_EQ(dlg_confirm("Quit OK ?"), 1);
    ev_set_idle(nullptr);
    // 61 x 25 pixels: the inverted button has far more set than the drawn one.
    int most = 0;
    for (int n : seen) most = std::max(most, n);
    EXPECT_GT(most, 61 * 25 / 2);
}

TEST_F(DialogTest, NoticeClosesOnAnyEvent) {
    ptr_init();
    const char* inputs[] = {"key a\n", "key F1\n", "key Esc\n", "press 10 190\n"};
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        const std::string before = box_area();
        script(input);
        dlg_notice("Saved.");
        EXPECT_TRUE(machine().feed.empty());
        EXPECT_EQ(box_area(), before);
        expect_port_put_back();
        ev_flush();  // the release of the press above
    }
    const auto before = frame_copy();
    ev_post_cmd(CMD_OPEN);
    dlg_notice("Saved.");
    expect_all_put_back(before);
}

// The box before the notice was answered with the mouse: the rest of that
// gesture (its double press, held reports, release, the second click of a
// double click) does not close the notice; the next new press does.
TEST_F(DialogTest, NoticeStaysThroughTheRestOfTheGestureThatAnsweredTheBoxBefore) {
    ptr_init();
    struct Case {
        const char* name;
        std::string gesture;
        bool confirm;  // answered by dlg_confirm, else by the second press
    } cases[] = {
        {"answered at a quick second press", "press 10 190\nrelease\npress 10 190\nhold 2\nrelease\n", false},
        {"answered at a press", "press 10 190\nhold 2\nrelease\npress 10 190\nhold 3\nrelease\n", false},
        {"OK double-clicked", "press 220 120\nrelease\npress 220 120\nrelease\n", true},
        {"OK double-clicked and held", "press 220 120\nrelease\npress 220 120\nhold 4\nrelease\n", true},
        {"OK clicked", "press 220 120\nhold 1\nrelease\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = box_area();
        script("wait 1000\n" + c.gesture + "wait 1000\npress 15 185\nrelease\n");
        if (c.confirm) {
            ASSERT_EQ(dlg_confirm("Quit OK ?"), 1);
        } else {
            Event e;
            for (int presses = 0; presses < 2;) {
                ev_get(&e, 1);
                if (e.kind == EV_MOUSE && e.code == MOUSE_PRESS) ++presses;
            }
        }
        dlg_notice("Saved.");
        // The new press closed it; only its release is left.
        Event e;
        ev_get(&e, 1);
        EXPECT_EQ(e.kind, EV_MOUSE);
        EXPECT_EQ(e.code, MOUSE_RELEASE);
        EXPECT_EQ(e.x, 15);
        EXPECT_TRUE(machine().feed.empty());
        EXPECT_EQ(ev_queue_read, ev_queue_write);
        EXPECT_EQ(box_area(), before);
        expect_port_put_back();
    }
}

TEST_F(DialogTest, NoticeAfterAMouseAnswerWaitsToBeSeen) {
    ptr_init();
    script("wait 1000\npress 220 120\nrelease\npress 220 120\nhold 2\nrelease\n");
    ASSERT_EQ(dlg_confirm("Quit OK ?"), 1);
    EXPECT_TRUE(waits_for_more_input([] { dlg_notice("Saved."); }));
    EXPECT_GT(count_set(BX + 103, BY + 24, BX + 110, BY + 39), 0) << "the notice is on the screen";
}

TEST_F(DialogTest, NoticeTakesOneEventAndWaitsForIt) {
    script("key a\nkey b\n");
    dlg_notice("Saved.");
    EXPECT_EQ(ev_read_key(1), 'b');

    // The current style, not bold: "Saved." is 6 x 8 wide, from x 103.
    EXPECT_TRUE(waits_for_more_input([] { dlg_notice("Saved."); }));
    EXPECT_EQ(count_set(BX + 4, BY + 24, BX + 102, BY + 39), 0);
    EXPECT_GT(count_set(BX + 103, BY + 24, BX + 110, BY + 39), 0);
    EXPECT_EQ(count_set(BX + 151, BY + 24, BR - 4, BY + 39), 0);
    EXPECT_EQ(count_set(BX + 4, BY + 40, BR - 4, BB - 4), 0);  // no buttons
}

struct GrowCase {
    int chars;  // of 'W'
    bool confirm;  // dlg_confirm (bold), else dlg_notice (normal)
    int left, right;  // where the box stands
    int text_x;  // where the message starts, box-relative
};

// A message that fits inside the frame keeps the box where it is; a longer
// one widens it on the same centre, as far as the screen; beyond that it is
// cut at the frame's inner edge.
TEST_F(DialogTest, AMessageTooLongForTheFrameWidensTheBox) {
    const GrowCase cases[] = {
        {27, true, BX, BR, 5},     // 243 bold pixels from x 5: inside the inner edge (4 to 250)
        {28, true, 169, 445, 12},  // 252: the box grows to 276, 8 pixels inside the frame each side
        {30, false, BX, BR, 7},    // 240 normal pixels
        {31, false, 171, 443, 12},
        {80, true, 0, 639, 12},    // 720 pixels: the whole screen, the text cut at the frame
    };
    for (const GrowCase& c : cases) {
        SCOPED_TRACE(c.chars);
        const auto text = std::string(static_cast<size_t>(c.chars), 'W');
        const std::string left_of = c.left > 0 ? region_art(c.left - 4, BY, c.left - 1, BB) : "";
        EXPECT_TRUE(waits_for_more_input([&] {
            if (c.confirm)
                dlg_confirm(text.c_str());
            else
                dlg_notice(text.c_str());
        }));
        // The frame is whole on the text's rows and at the box's middle.
        for (int y : {BY + 24, BY + 60}) {
            for (int d : {0, 2, 3}) {
                EXPECT_EQ(count_set(c.left + d, y, c.left + d, y + 15), 16) << d;
                EXPECT_EQ(count_set(c.right - d, y, c.right - d, y + 15), 16) << d;
            }
            EXPECT_EQ(count_set(c.right - 1, y, c.right - 1, y + 15), 0);
            EXPECT_EQ(count_set(c.left + 1, y, c.left + 1, y + 15), 0);
        }
        EXPECT_EQ(count_set(c.left + 4, BY + 24, c.left + c.text_x - 1, BY + 39), 0);
        EXPECT_GT(count_set(c.left + c.text_x, BY + 24, c.left + c.text_x + 1, BY + 39), 0);
        if (c.left > 0) {
            EXPECT_EQ(region_art(c.left - 4, BY, c.left - 1, BB), left_of);  // nothing beyond the box
        }
        if (c.confirm) {
            EXPECT_EQ(dlg_ok_rect, (Rect{18, 70, 78, 94}));  // the buttons stay at the left
        }
        somarik_reset();  // the box is left open by the wait: a fresh machine for the next case
        open_screen();
        txt_set_style(0);
    }
}

// 80 W's are 640 pixels: the box takes the screen's width and the message
// stops short of the frame's inner edge (x 636): the last W that fits whole
// ends at x 627, and the frame's lines at 636, 637 and 639 stay whole.
TEST_F(DialogTest, AMessageWiderThanTheScreenIsCutAtTheFrame) {
    const auto text = std::string(80, 'W');
    EXPECT_TRUE(waits_for_more_input([&] { dlg_notice(text.c_str()); }));
    EXPECT_TRUE(testing::region_is(626, BY + 22, R"(
        ..........##.#
        ..........##.#
        ..........##.#
        ..........##.#
        ..........##.#
        #.........##.#
        #.........##.#
        #.........##.#
        #.........##.#
        #.........##.#
        #.........##.#
        #.........##.#
        #.........##.#
        #.........##.#
        #.........##.#
        ..........##.#
        ..........##.#
        ..........##.#
        ..........##.#
        ..........##.#
    )"));
}

TEST_F(DialogTest, AGrownBoxAnswersAndPutsTheScreenBack) {
    const auto before = frame_copy();
    script("key Enter\nkey a\n");
    EXPECT_EQ(dlg_confirm("Can't save: the disk is full, or write-protected"), 1);
    dlg_notice("Can't save: the disk is full, or write-protected");
    expect_all_put_back(before);
}

// A box opened in another saves the outer one with the screen under it, and
// gives it back; the outer box then puts back the screen it found.
TEST_F(DialogTest, BoxesNestWhole) {
    const auto before = frame_copy();
    EXPECT_EQ(dlg_depth(), 0);
    dlg_open(100, 50, 300, 150);
    txt_goto(10, 10);
    txt_draw("outer");
    const std::string outer = region_art(100, 50, 440, 150);
    EXPECT_EQ(dlg_depth(), 1);
    script("key x\n");
    dlg_notice("inner");  // 180 .. 434, over the outer box's right part
    EXPECT_EQ(region_art(100, 50, 440, 150), outer);
    EXPECT_EQ(gfx_clip, (Rect{100, 50, 300, 150}));  // the outer box is the port again
    EXPECT_EQ(dlg_depth(), 1);
    script("key Esc\n");
    EXPECT_EQ(dlg_confirm("Sure ?"), 0);
    EXPECT_EQ(region_art(100, 50, 440, 150), outer);
    dlg_close();
    EXPECT_EQ(dlg_depth(), 0);
    expect_all_put_back(before);
}

// Deeper than DLG_NEST_MAX a box saves nothing; the boxes below it still put
// the screen back, and no image is lost or left over.
TEST_F(DialogTest, BoxesDeeperThanTheLimitSaveNothing) {
    const auto before = frame_copy();
    for (int i = 0; i <= DLG_NEST_MAX; ++i) dlg_open(static_cast<int16_t>(100 + 4 * i), 50, 300, 150);
    EXPECT_EQ(dlg_depth(), DLG_NEST_MAX + 1);
    EXPECT_EQ(machine().heap.blocks(), blocks_ + DLG_NEST_MAX);
    for (int i = 0; i <= DLG_NEST_MAX; ++i) dlg_close();
    EXPECT_EQ(dlg_depth(), 0);
    expect_all_put_back(before);
}

TEST_F(DialogTest, OpenMakesTheBoxThePortAndCloseGivesTheOldOneBack) {
    const auto before = frame_copy();
    gfx_set_origin(50, 60);  // the pop puts the clip's corner back as the origin
    dlg_open(100, 50, 300, 150);
    EXPECT_EQ(gfx_clip, (Rect{100, 50, 300, 150}));
    EXPECT_EQ(gfx_origin_x, 100);
    EXPECT_EQ(gfx_origin_y, 50);
    EXPECT_EQ(txt_x(), 0);
    EXPECT_EQ(txt_y(), 0);
    EXPECT_EQ(gfx_clip_top, 1u);
    EXPECT_NE(gfx_save_slot.image, nullptr);
    EXPECT_EQ(count_set(104, 54, 296, 146), 0);  // cleared inside the frame
    gfx_pixel(10, 10, 1);  // local to the box
    EXPECT_EQ(pixel(110, 60), 1);
    dlg_close();
    expect_all_put_back(before);
}

TEST_F(DialogTest, WithoutMemoryTheBoxIsDrawnOverTheScreenAndStays) {
    ptr_init();
    const auto before = frame_copy();
    const std::string inside_before = region_art(BX + 150, BY + 100, BX + 240, BY + 104);
    machine().heap.set_budget(machine().heap.used());
    script("key Esc\n");
    EXPECT_EQ(dlg_confirm("Quit OK ?"), 0);
    expect_port_put_back();
    // Nothing was saved, cleared or put back: the frame, the message and the
    // buttons stay over what was there.
    EXPECT_NE(frame_difference(before, frame_copy()), "");
    EXPECT_EQ(region_art(BX + 150, BY + 100, BX + 240, BY + 104), inside_before);
    for (int d : {0, 2, 3}) EXPECT_EQ(count_set(BX + d, BY + 3, BX + d, BB - 3), BB - BY - 5) << d;
    EXPECT_GT(count_set(BX + 86, BY + 24, BX + 94, BY + 39), 0);  // the Q
    EXPECT_EQ(pixel(BX + 19, BY + 82), 1);  // the OK button's inner ring

    // The mouse answers too; the flash, which needs memory, is left out.
    script("wait 1000\npress 220 120\nrelease\n");
    EXPECT_EQ(dlg_confirm("Quit OK ?"), 1);
    expect_port_put_back();
}

TEST_F(DialogTest, OkCancelClickAnswersOnlyReleases) {
    dlg_open(BX, BY, BR, BB);
    dlg_ok_cancel(18, 70);
    struct Case {
        int16_t kind, code;
        int x, y;  // box coordinates
        int16_t posted;  // 0: nothing
    } cases[] = {
        {EV_MOUSE, MOUSE_RELEASE, 20, 72, KEY_ENTER}, {EV_MOUSE, MOUSE_RELEASE, 140, 72, KEY_ESC},
        {EV_MOUSE, MOUSE_PRESS, 20, 72, 0},           {EV_MOUSE, MOUSE_HELD, 20, 72, 0},
        {EV_MOUSE, MOUSE_DOUBLE, 20, 72, 0},          {EV_KEY, MOUSE_RELEASE, 20, 72, 0},
        {EV_COMMAND, MOUSE_RELEASE, 20, 72, 0},       {EV_MOUSE, MOUSE_RELEASE, 82, 72, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.code) + " at " + std::to_string(c.x));
        const Event e = {c.kind, c.code, static_cast<int16_t>(BX + c.x), static_cast<int16_t>(BY + c.y)};
        EXPECT_EQ(dlg_ok_cancel_click(e, &dlg_ok_cancel_hit), c.posted != 0 ? 1 : 0);
        EXPECT_EQ(ev_read_key(0), c.posted);
    }
    dlg_close();
}

TEST_F(DialogTest, TheResetPutsTheHitButtonBack) {
    dlg_open(BX, BY, BR, BB);
    ctl_button_show(dlg_ok_cancel(5, 6));
    dlg_close();
    dlg_ok_cancel_hit.handler = nullptr;
    somarik_reset();
    EXPECT_EQ(dlg_ok_cancel_hit.x, 0);
    EXPECT_EQ(dlg_ok_cancel_hit.y, 0);
    EXPECT_EQ(dlg_ok_cancel_hit.rect, (Rect{0, 0, 0, 0}));
    EXPECT_EQ(dlg_ok_cancel_hit.handler, &dlg_ok_cancel_click);
    EXPECT_EQ(std::string(dlg_ok_cancel_hit.label), "**  14 char **");
    EXPECT_EQ(dlg_ok_cancel_hit.hidden, 1);
    EXPECT_EQ(dlg_ok_cancel_hit.style, BTN_PLAIN);
    EXPECT_EQ(dlg_ok_cancel_hit.key, 0);
    EXPECT_EQ(dlg_ok_rect, (Rect{0, 0, 0, 0}));
    EXPECT_EQ(dlg_cancel_rect, (Rect{0, 0, 0, 0}));
}

}  // namespace
}  // namespace somarik
