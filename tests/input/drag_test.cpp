// Pointer drags: movement since the reference point, a rectangle moved by
// it, and the dotted exclusive-or outline that follows the pointer inside a
// limit until the button is released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <somarik/gfx/context.h>
#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/input/drag.h>
#include <somarik/input/event.h>
#include <somarik/input/event_internal.h>
#include <somarik/text/style.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::SystemTest;

std::string str(const Rect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// What the idle hook saw of the rectangle being dragged, and how much of the
// outline's top edge showed on the screen at most.
struct Watch {
    const Rect* r = nullptr;
    std::vector<Rect> seen;
    const std::vector<uint8_t>* before = nullptr;
    int most_top_edge_pixels = 0;
};
Watch watch;

int changed_in_row(const std::vector<uint8_t>& before, int y, int left, int right) {
    FrameView f = device_frame();
    int n = 0;
    for (int x = left < 0 ? 0 : left; x <= right && x < f.width; ++x) {
        size_t i = static_cast<size_t>(y) * static_cast<size_t>(f.stride) + static_cast<size_t>(x >> 3);
        n += ((before[i] ^ f.bits[i]) >> (7 - (x & 7))) & 1;
    }
    return n;
}

int16_t watch_hook() {
    const Rect& r = *watch.r;
    if (watch.seen.empty() || str(watch.seen.back()) != str(r)) watch.seen.push_back(r);
    if (watch.before != nullptr && r.top >= 0 && r.top < 200) {
        int n = changed_in_row(*watch.before, r.top, r.left, r.right);
        if (n > watch.most_top_edge_pixels) watch.most_top_edge_pixels = n;
    }
    return 0;
}

class DragTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        open_screen();
        txt_set_style(0);
        ASSERT_EQ(ptr_init(), 1);
        watch = Watch{};
    }

    // Queues the input (its first line a press: one script keeps the button
    // held through the lines after it) and takes the press.
    void press_then(const std::string& input) {
        // Long after any earlier press, so that this one is no double press.
        script("wait 1000\n" + input);
        Event e;
        ev_get(&e, 1);
        ASSERT_EQ(e.kind, EV_MOUSE);
        ASSERT_EQ(e.code, MOUSE_PRESS);
    }

    // Runs an outline drag over the input, which starts with the press, and
    // checks that it leaves the device settings and the screen as they were.
    int16_t drag(Rect* r, const Rect& limit, const std::string& input) {
        press_then(input);
        std::vector<uint8_t> before = testing::frame_copy();
        watch.r = r;
        watch.before = &before;
        ev_set_idle(watch_hook);
        int16_t result = drag_outline(r, &limit);
        ev_set_idle(nullptr);
        watch.before = nullptr;
        LineSettings line;
        getlinesettings(&line);
        EXPECT_EQ(line.style, SOLID_LINE);
        EXPECT_EQ(line.thickness, 1);
        EXPECT_EQ(getwritemode(), COPY_PUT);
        EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "") << "the outline left a trace";
        return result;
    }
};

TEST_F(DragTest, RelativeMovementIsMeasuredFromThePointerAtTheStart) {
    ptr_pos = {10, 10};
    drag_begin(99, 99);  // the arguments are not a position
    Rect r = {1, 2, 3, 4};
    EXPECT_EQ(drag_rect(&r), 0);
    EXPECT_EQ(str(r), str({1, 2, 3, 4}));
    ptr_pos = {15, 7};
    EXPECT_EQ(drag_rect(&r), 1);
    EXPECT_EQ(str(r), str({6, -1, 8, 1}));
    EXPECT_EQ(drag_rect(&r), 0);  // the reference moved with the pointer
    ptr_pos = {12, 7};
    int16_t dx = 0, dy = 0;
    EXPECT_EQ(drag_delta(&dx, &dy), 1);
    EXPECT_EQ(dx, -3);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(drag_delta(&dx, &dy), 0);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST_F(DragTest, TheOutlineFollowsThePointerUntilRelease) {
    Rect r = {40, 40, 80, 70};
    int16_t result = drag(&r, {0, 0, 639, 199}, "press 50 50\nmove 60 55\nhold 3\nmove 70 60\nrelease 70 60");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(str(r), str({60, 50, 100, 80}));
    ASSERT_EQ(watch.seen.size(), 3u);
    EXPECT_EQ(str(watch.seen[1]), str({50, 45, 90, 75}));
}

TEST_F(DragTest, TheOutlineIsDottedAndShownWhileDragging) {
    Rect r = {40, 40, 120, 70};
    drag(&r, {0, 0, 639, 199}, "press 50 50\nmove 51 50\nhold 2\nrelease");
    int width = r.right - r.left + 1;
    EXPECT_GT(watch.most_top_edge_pixels, 0) << "no outline was seen";
    EXPECT_LT(watch.most_top_edge_pixels, width * 3 / 4) << "the outline is not dotted";
}

TEST_F(DragTest, ClampingKeepsTheSize) {
    struct Case {
        const char* what;
        Rect r, limit;
        int press_x, press_y, to_x, to_y;
        Rect expected;
    } cases[] = {
        {"against the left limit", {40, 40, 80, 70}, {20, 0, 639, 199}, 50, 50, 10, 50, {20, 40, 60, 70}},
        {"against the top limit", {40, 40, 80, 70}, {0, 30, 639, 199}, 50, 50, 50, 20, {40, 30, 80, 60}},
        {"against the right limit", {40, 40, 80, 70}, {0, 0, 100, 199}, 50, 50, 90, 50, {60, 40, 100, 70}},
        {"against the bottom limit", {40, 40, 80, 70}, {0, 0, 639, 90}, 50, 50, 50, 80, {40, 60, 80, 90}},
        // wider than the limit: the right rule runs last and wins
        {"wider than the limit", {0, 10, 300, 30}, {10, 0, 200, 199}, 50, 20, 51, 20, {-100, 10, 200, 30}},
        {"taller than the limit", {50, 0, 70, 190}, {0, 10, 639, 150}, 60, 50, 60, 51, {50, -40, 70, 150}},
    };
    for (const Case& c : cases) {
        Rect r = c.r;
        drag(&r, c.limit,
             "press " + std::to_string(c.press_x) + " " + std::to_string(c.press_y) + "\nmove " + std::to_string(c.to_x) + " " + std::to_string(c.to_y) + "\nrelease");
        EXPECT_EQ(str(r), str(c.expected)) << c.what;
    }
}

// Only the outline is clamped: the rectangle behind it follows the pointer
// freely, so the outline waits at the limit until the pointer comes back.
TEST_F(DragTest, TheOutlineWaitsAtTheLimitUntilThePointerComesBack) {
    Rect r = {40, 40, 80, 70};
    int16_t result = drag(&r, {20, 0, 639, 199}, "press 50 50\nmove 20 50\nmove 25 50\nmove 35 50\nrelease");
    EXPECT_EQ(result, 1);
    std::string seen;
    for (const Rect& s : watch.seen) seen += str(s) + " ";
    EXPECT_EQ(seen, str({40, 40, 80, 70}) + " " + str({20, 40, 60, 70}) + " " + str({25, 40, 65, 70}) + " ");
}

TEST_F(DragTest, TheResultSaysWhetherTheReleaseLiesInTheFinalRect) {
    struct Case {
        const char* input;
        Rect expected;
        int16_t result;
    } cases[] = {
        {"release 60 60", {50, 50, 90, 80}, 1},
        {"release 300 50", {160, 40, 200, 70}, 0},  // the outline stops at the limit, the pointer goes on
        {"move 200 60\nrelease 195 60", {160, 50, 200, 80}, 1},
    };
    for (const Case& c : cases) {
        Rect r = {40, 40, 80, 70};
        EXPECT_EQ(drag(&r, {0, 0, 200, 150}, std::string("press 50 50\n") + c.input), c.result) << c.input;
        EXPECT_EQ(str(r), str(c.expected)) << c.input;
    }
}

TEST_F(DragTest, AKeyEndsTheDrag) {
    Rect r = {40, 40, 80, 70};
    // A key event's position is cleared, so its point (0, 0) is outside r.
    EXPECT_EQ(drag(&r, {0, 0, 639, 199}, "press 50 50\nmove 60 55\nhold 2\nkey Esc"), 0);
    EXPECT_EQ(str(r), str({50, 45, 90, 75}));
    Event last;
    ev_last(&last);
    EXPECT_EQ(last.kind, EV_KEY);
    EXPECT_EQ(last.code, KEY_ESC);
}

TEST_F(DragTest, WithoutAMouseTheFirstEventEndsIt) {
    ptr_present = 0;
    ev_post_key('x');
    Rect r = {40, 40, 80, 70};
    std::vector<uint8_t> before = testing::frame_copy();
    Rect limit = {0, 0, 639, 199};
    EXPECT_EQ(drag_outline(&r, &limit), 0);
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "");
    EXPECT_EQ(str(r), str({40, 40, 80, 70}));
    EXPECT_EQ(ev_queue_read, ev_queue_write);
}

TEST_F(DragTest, TheLocalFormWorksRelativeToTheOrigin) {
    gfx_set_origin(100, 50);
    press_then("press 120 70\nmove 130 75\nmove 400 75\nrelease");
    Rect r = {10, 10, 50, 40};
    Rect limit = {0, 0, 200, 100};
    std::vector<uint8_t> before = testing::frame_copy();
    drag_outline_local(&r, &limit);
    EXPECT_EQ(str(r), str({160, 15, 200, 45}));
    EXPECT_EQ(str(limit), str({0, 0, 200, 100}));
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "");
}

}  // namespace
}  // namespace somarik
