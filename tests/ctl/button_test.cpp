// Push buttons: the rectangle and look of every style, hidden buttons, event
// routing to the handler, the check box's offset hit area, inversion,
// flashing, and the constructor without memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <somarik/ctl/button.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/host/machine/machine.h>
#include <somarik/text/style.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::count_set;
using testing::frame_copy;
using testing::frame_difference;
using testing::pixel;
using testing::region_art;
using testing::region_is;

static_assert(offsetof(Button, style) < offsetof(Button, label));
static_assert(offsetof(Button, label) < offsetof(Button, x));
static_assert(offsetof(Button, x) < offsetof(Button, y));
static_assert(offsetof(Button, y) < offsetof(Button, handler));
static_assert(offsetof(Button, handler) < offsetof(Button, spare));
static_assert(offsetof(Button, spare) < offsetof(Button, key));
static_assert(offsetof(Button, key) < offsetof(Button, hidden));
static_assert(offsetof(Button, hidden) < offsetof(Button, rect));

// The port the buttons are drawn in: origin (100, 40), cleared.
constexpr int OX = 100;
constexpr int OY = 40;
// Every button sits at local (20, 20), screen (120, 60).
constexpr int AX = OX + 20;
constexpr int AY = OY + 20;
constexpr const char* LABEL = " Save ";  // 6 characters: 57 x 25 in the normal style

// A 10 x 6 picture: a frame around a bar.
constexpr uint8_t PICTURE[] = {
    0, 0, 9, 0, 5, 0,  // hot spot, width - 1, height - 1
    0xFF, 0xC0, 0x80, 0x40, 0xBF, 0x40, 0xBF, 0x40, 0x80, 0x40, 0xFF, 0xC0,
};
constexpr const char* PICTURE_ART = R"(
    ##########
    #........#
    #.######.#
    #.######.#
    #........#
    ##########
)";

struct Calls {
    int n = 0;
    Event last = {};
    Button* button = nullptr;
};
Calls calls;

int16_t record(Event e, Button* b) {
    ++calls.n;
    calls.last = e;
    calls.button = b;
    return 1;
}

class ButtonTest : public testing::SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        open_screen();
        txt_set_style(0);
        gfx_set_port(OX, OY, 500, 160);
        gfx_clear_box_abs(OX, OY, 500, 160, 0);
        calls = {};
    }

    static Button button(int16_t style, const char* label = LABEL, int16_t key = 'k', int16_t hidden = 0) {
        return Button{style, label, 20, 20, record, 7, key, hidden, {-1, -1, -1, -1}};
    }
};

struct Probe {
    int dx, dy;  // from the button's top-left corner on the screen
    int set;
};

struct LookCase {
    int16_t style;
    Rect rect;  // local
    std::vector<Probe> probes;
    bool inverse_label;  // the label's leading blank turns inverse when highlighted
};

TEST_F(ButtonTest, EveryStyleHasItsRectangleAndLook) {
    const Rect text_rect = {20, 20, 77, 45};
    const LookCase cases[] = {
        {BTN_PLAIN, text_rect, {{0, 0, 0}, {0, 12, 0}, {28, 0, 0}, {57, 25, 0}}, true},
        {BTN_ROUND, text_rect,
         {{0, 0, 0}, {0, 12, 1}, {1, 12, 0}, {28, 0, 1}, {28, 1, 0}, {57, 12, 1}, {28, 25, 1}}, true},
        {BTN_ROUND_BOLD, text_rect,
         {{0, 0, 0}, {0, 12, 1}, {1, 12, 1}, {2, 12, 0}, {28, 1, 1}, {28, 2, 0}, {56, 12, 1}}, true},
        {BTN_FRAME, text_rect, {{0, 0, 1}, {57, 25, 1}, {0, 12, 1}, {1, 12, 0}, {2, 12, 0}}, true},
        {BTN_FRAME2, text_rect, {{0, 0, 1}, {1, 12, 0}, {2, 12, 1}, {3, 12, 0}, {2, 2, 1}, {55, 23, 1}}, true},
        {BTN_FRAME3, text_rect, {{0, 0, 1}, {1, 12, 0}, {2, 12, 1}, {3, 12, 1}, {4, 12, 0}, {54, 22, 1}}, true},
        {BTN_CHECK, {20, 22, 32, 34}, {{0, 0, 1}, {12, 12, 1}, {13, 6, 0}, {1, 6, 0}, {2, 6, 1}, {0, 13, 0}}, false},
        {BTN_ICON, {20, 20, 29, 25}, {{0, 0, 1}, {9, 5, 1}, {10, 0, 0}, {0, 6, 0}}, false},
        {9, text_rect, {{0, 0, 0}, {0, 12, 0}, {28, 0, 0}}, true},  // unknown styles draw like the plain one
    };
    for (const LookCase& c : cases) {
        for (int16_t highlight : {int16_t{0}, int16_t{1}}) {
            SCOPED_TRACE("style " + std::to_string(c.style) + " highlight " + std::to_string(highlight));
            gfx_clear_box_abs(OX, OY, 500, 160, 0);
            txt_set_style(2);  // normal width, but not style 0
            Button b = button(c.style, c.style == BTN_ICON ? reinterpret_cast<const char*>(PICTURE) : LABEL);
            ctl_button_draw(&b, highlight);
            EXPECT_EQ(b.rect, c.rect);
            for (const Probe& p : c.probes) EXPECT_EQ(pixel(AX + p.dx, AY + p.dy), p.set) << p.dx << "," << p.dy;
            if (c.inverse_label) {
                EXPECT_EQ(count_set(AX + 5, AY + 5, AX + 12, AY + 20), highlight ? 128 : 0);  // the leading blank
                EXPECT_GT(count_set(AX + 13, AY + 5, AX + 20, AY + 20), 0);  // the S
                EXPECT_EQ(txt_style, 0u);
            } else {
                EXPECT_EQ(txt_style, 2u);
            }
            if (c.style == BTN_CHECK) {
                EXPECT_EQ(pixel(AX + 6, AY + 6), highlight);  // the mark
                EXPECT_EQ(count_set(AX + 24, AY - 2, AX + 31, AY + 13), 0);  // the label's blank, never inverse
                EXPECT_GT(count_set(AX + 32, AY - 2, AX + 39, AY + 13), 0);  // its S
            }
            if (c.style == BTN_ICON) {
                EXPECT_TRUE(region_is(AX, AY, PICTURE_ART));
            }
        }
    }
}

TEST_F(ButtonTest, TheCheckBoxIsADoubleBoxWithItsMark) {
    Button b = button(BTN_CHECK);
    ctl_button_show_on(&b);
    EXPECT_TRUE(region_is(AX - 1, AY - 1, R"(
        ...............
        .#############.
        .#...........#.
        .#.#########.#.
        .#.#########.#.
        .#.#########.#.
        .#.#########.#.
        .#.#########.#.
        .#.#########.#.
        .#.#########.#.
        .#.#########.#.
        .#.#########.#.
        .#...........#.
        .#############.
        ...............
    )"));
    ctl_button_show(&b);  // unmarked: the inside is cleared again
    EXPECT_TRUE(region_is(AX, AY + 2, R"(
        #.#########.#
        #.#.......#.#
        #.#.......#.#
        #.#.......#.#
        #.#.......#.#
        #.#.......#.#
        #.#.......#.#
        #.#.......#.#
        #.#########.#
    )"));
}

TEST_F(ButtonTest, TheLabelIsMeasuredInTheCurrentStyle) {
    txt_set_style(1);
    Button b = button(BTN_FRAME);
    ctl_button_show(&b);
    EXPECT_EQ(b.rect, (Rect{20, 20, 84, 45}));  // 7 x 9 + 1 wide
    EXPECT_EQ(pixel(AX + 64, AY + 12), 1);
    EXPECT_EQ(txt_style, 0u);
    // The label starts at (x + 9 / 2 + 1, y + 16 / 3): the S of " Save " at x + 14.
    EXPECT_EQ(count_set(AX + 5, AY + 5, AX + 13, AY + 20), 0);
    EXPECT_GT(count_set(AX + 14, AY + 5, AX + 22, AY + 20), 0);
}

TEST_F(ButtonTest, DrawingStaysInsideTheClipRectangle) {
    gfx_set_port(OX, OY, 150, 160);
    Button framed = button(BTN_FRAME);
    ctl_button_show(&framed);
    EXPECT_EQ(framed.rect, (Rect{20, 20, 77, 45}));
    EXPECT_EQ(pixel(150, AY + 12), 1);  // the right edge lands on the clip edge
    EXPECT_EQ(count_set(151, OY, 500, 160), 0);

    gfx_clear_box_abs(OX, OY, 500, 160, 0);
    Button picture = button(BTN_ICON, reinterpret_cast<const char*>(PICTURE));
    picture.x = 45;  // its right column would be at 154
    ctl_button_show(&picture);
    EXPECT_EQ(picture.rect, (Rect{45, 20, 54, 25}));  // set although the picture does not fit
    EXPECT_EQ(count_set(OX, OY, 500, 160), 0);
}

TEST_F(ButtonTest, AHiddenButtonIsNeverDrawnButRoutesEvents) {
    Button b = button(BTN_FRAME3, LABEL, 0, 1);
    auto before = frame_copy();
    ctl_button_show(&b);
    ctl_button_show_on(&b);
    ctl_button_redraw(&b);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
    EXPECT_EQ(b.rect, (Rect{20, 20, 77, 45}));
    ctl_button_event(Event{EV_MOUSE, MOUSE_RELEASE, AX + 57, AY + 25}, &b);
    EXPECT_EQ(calls.n, 1);
    EXPECT_EQ(calls.button, &b);
}

struct RouteCase {
    Event e;
    int16_t key;
    int calls;
};

// The button's rectangle is (120, 60) to (177, 85) on the screen.
const RouteCase route_cases[] = {
    {{EV_MOUSE, MOUSE_PRESS, AX, AY}, 'k', 1},
    {{EV_MOUSE, MOUSE_RELEASE, AX + 57, AY + 25}, 'k', 1},
    {{EV_MOUSE, MOUSE_PRESS, AX + 58, AY + 25}, 'k', 0},
    {{EV_MOUSE, MOUSE_PRESS, AX, AY - 1}, 'k', 0},
    {{EV_MOUSE, MOUSE_PRESS, 20, 20}, 'k', 0},  // the local point is not the screen point
    {{EV_COMMAND, CMD_OPEN, AX + 30, AY + 10}, 'k', 1},  // the kind is the handler's business
    {{EV_NONE, 0, AX + 30, AY + 10}, 'k', 1},
    {{EV_KEY, 'k', 0, 0}, 'k', 1},
    {{EV_KEY, 'k', AX + 30, AY + 10}, 'k', 2},  // inside and the key: twice
    {{EV_KEY, 'j', AX + 30, AY + 10}, 'k', 1},
    {{EV_MOUSE, 'k', 0, 0}, 'k', 0},  // only key events carry keys
    {{EV_COMMAND, 'k', 0, 0}, 'k', 0},
    {{EV_KEY, KEY_UP, 0, 0}, KEY_UP, 1},
    {{EV_KEY, 0, 0, 0}, 0, 0},  // key 0 is no key
    {{EV_KEY, 'k', 0, 0}, 0, 0},
};

TEST_F(ButtonTest, EventsReachTheHandlerByPointAndByKey) {
    for (const RouteCase& c : route_cases) {
        Button b = button(BTN_FRAME, LABEL, c.key);
        ctl_button_show(&b);
        calls = {};
        ctl_button_event(c.e, &b);
        EXPECT_EQ(calls.n, c.calls) << c.e.kind << "/" << c.e.code << " at " << c.e.x << "," << c.e.y;
        if (calls.n > 0) {
            EXPECT_EQ(calls.button, &b);
            EXPECT_EQ(calls.last.x, c.e.x);  // handed on as it came, in screen coordinates
            EXPECT_EQ(calls.last.code, c.e.code);
        }
    }
}

// Calling a null handler would crash: every event, also the key, is ignored.
TEST_F(ButtonTest, ANullHandlerIgnoresEverything) {
    for (const RouteCase& c : route_cases) {
        Button b = button(BTN_FRAME, LABEL, c.key);
        b.handler = nullptr;
        ctl_button_show(&b);
        const Button copy = b;
        ctl_button_event(c.e, &b);
        EXPECT_EQ(b.rect, copy.rect);
    }
}

TEST_F(ButtonTest, TheCheckBoxHitAreaLiesTwoPixelsBelowItsBox) {
    Button b = button(BTN_CHECK, LABEL, 0);
    ctl_button_show(&b);
    EXPECT_EQ(b.rect, (Rect{20, 22, 32, 34}));
    struct Case {
        int x, y, calls;
    } cases[] = {
        {AX, AY + 1, 0},       // the box's top rows
        {AX, AY + 2, 1},       {AX + 12, AY + 14, 1},  // the hit area's corners
        {AX + 12, AY + 15, 0}, {AX + 13, AY + 8, 0},
        {AX + 32, AY + 5, 0},  // the label
    };
    for (const Case& c : cases) {
        calls = {};
        ctl_button_event(Event{EV_MOUSE, MOUSE_PRESS, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)}, &b);
        EXPECT_EQ(calls.n, c.calls) << c.x << "," << c.y;
    }
}

TEST_F(ButtonTest, ShowInvertedLeavesTheRectangleInverted) {
    Button b = button(BTN_ROUND);
    ctl_button_show(&b);
    const auto normal = frame_copy();
    std::string art = region_art(AX, AY, AX + 57, AY + 25);
    for (char& ch : art) ch = ch == '#' ? '.' : ch == '.' ? '#' : ch;
    ctl_button_show_inverted(&b);
    EXPECT_EQ(region_art(AX, AY, AX + 57, AY + 25), art);
    gfx_invert_rect(b.rect);  // nothing outside the rectangle changed
    EXPECT_EQ(frame_difference(normal, frame_copy()), "");
}

// What the screen showed inside the watched rectangle each time the idle hook
// ran (it runs in every pointer guard, so also between the two inversions).
Rect watched;
std::vector<int> seen;
int16_t watch() {
    seen.push_back(count_set(watched));
    return 0;
}

TEST_F(ButtonTest, AHitFlashesTheButton) {
    struct Case {
        Event e;
        int16_t hit;
    } cases[] = {
        {{EV_MOUSE, MOUSE_PRESS, AX, AY}, 1},
        {{EV_MOUSE, MOUSE_PRESS, AX + 58, AY}, 0},
        {{EV_MOUSE, MOUSE_RELEASE, AX + 30, AY + 10}, 0},
        {{EV_MOUSE, MOUSE_HELD, AX + 30, AY + 10}, 0},
        {{EV_COMMAND, CMD_OPEN, AX + 30, AY + 10}, 0},
        {{EV_KEY, 'j', AX + 30, AY + 10}, 1},  // a key event inside counts
        {{EV_KEY, 'k', 0, 0}, 1},
        {{EV_KEY, 'j', 0, 0}, 0},
    };
    Button b = button(BTN_FRAME2);
    ctl_button_show(&b);
    watched = {static_cast<int16_t>(AX), static_cast<int16_t>(AY), static_cast<int16_t>(AX + 57),
               static_cast<int16_t>(AY + 25)};
    const int normal = count_set(watched);
    const int inverted = 58 * 26 - normal;
    ev_set_idle(watch);
    for (Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.e.kind) + "/" + std::to_string(c.e.code));
        seen.clear();
        const auto before = frame_copy();
        const uint64_t start = machine().clock_ms();
        EXPECT_EQ(ctl_button_hit(&c.e, &b), c.hit);
        const uint64_t took = machine().clock_ms() - start;
        EXPECT_EQ(frame_difference(before, frame_copy()), "");
        if (c.hit) {
            EXPECT_GE(took, 100u);
            EXPECT_NE(std::find(seen.begin(), seen.end(), inverted), seen.end()) << "never seen inverted";
        } else {
            EXPECT_EQ(took, 0u);
            EXPECT_TRUE(seen.empty());
        }
    }
    ev_set_idle(nullptr);
}

TEST_F(ButtonTest, TheConstructorKeepsEveryField) {
    Button* b = ctl_button_new(BTN_ROUND_BOLD, LABEL, 3, 4, record, 99, KEY_ENTER, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->style, BTN_ROUND_BOLD);
    EXPECT_EQ(b->label, LABEL);
    EXPECT_EQ(b->x, 3);
    EXPECT_EQ(b->y, 4);
    EXPECT_EQ(b->handler, &record);
    EXPECT_EQ(b->spare, 99);
    EXPECT_EQ(b->key, KEY_ENTER);
    EXPECT_EQ(b->hidden, 1);
    EXPECT_EQ(machine().heap.size_of(b), sizeof(Button));
    host::heap_free(b);
}

TEST_F(ButtonTest, TheConstructorGivesNullWithoutMemory) {
    machine().heap.set_budget(machine().heap.used() + sizeof(Button) - 1);
    const size_t blocks = machine().heap.blocks();
    const uint32_t used = machine().heap.used();
    EXPECT_EQ(ctl_button_new(BTN_PLAIN, LABEL, 0, 0, record, 0, 0, 0), nullptr);
    EXPECT_EQ(machine().heap.blocks(), blocks);
    EXPECT_EQ(machine().heap.used(), used);
}

}  // namespace
}  // namespace somarik
