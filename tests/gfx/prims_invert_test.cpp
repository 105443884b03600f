// Inversion through a heap image, flashes, and the grab with its refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <somarik/gfx/context.h>
#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/screen.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::count_set;
using testing::frame_copy;
using testing::frame_difference;
using testing::pixel;
using testing::region_is;
using testing::SystemTest;

// Checks box inversion, the flash built on it and the grab of screen areas, by comparing copies of
// the one-bit frame taken before and after each call. An inversion is its own opposite, so many
// tests repeat a call on the same box to get the first screen back before going on. Heap block
// counts show that no image outlives a call. The idle hook and the mouse counter show whether a
// call got as far as waiting or touching the pointer.
int idle_calls = 0;
int16_t count_idle() {
    ++idle_calls;
    return 0;
}

class InvertTest : public SystemTest {
protected:
    // The counter is a global shared by the tests of this program, so it is put back to zero for
    // each one.
    void SetUp() override {
        SystemTest::SetUp();
        open_screen();
        gfx_full_port();
        idle_calls = 0;
    }
    // Every pixel of the box differs between the two copies, every other one is the same.
    static ::testing::AssertionResult only_box_flipped(const std::vector<uint8_t>& before, const Rect& box,
                                                       const std::vector<uint8_t>& after = frame_copy()) {
        FrameView f = device_frame();
        int wrong = 0;
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                // Eight pixels share a byte and the leftmost is the highest bit. Pixel x = 13 lies
                // in byte 1 of its row, at bit 7 - 5 = 2.
                size_t i = static_cast<size_t>(y) * f.stride + (x >> 3);
                int bit = 7 - (x & 7);
                bool flipped = ((before[i] ^ after[i]) >> bit) & 1;
                bool inside = rect_contains(&box, static_cast<int16_t>(x), static_cast<int16_t>(y));
                // Counts both kinds of error: a pixel inside the box that stayed the same and a
                // pixel outside it that changed.
                wrong += flipped != inside;
            }
        }
        if (wrong == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wrong << " pixels wrong";
    }
};

TEST_F(InvertTest, InvertingFlipsExactlyTheBoxAndTwiceGivesTheScreenBack) {
    // The frame gives the boxes some set pixels to flip as well as blank ones; the box from (13,
    // 7) to (77, 33) cuts through it.
    gfx_frame_abs(20, 20, 60, 40, 3);
    std::vector<uint8_t> before = frame_copy();
    // Both corners belong to a box, so {0, 0, 0, 0} is a single pixel and {0, 0, 639, 199} the
    // whole screen. The edges at 13 and 77 fall inside bytes, where neighbouring pixels must
    // survive.
    Rect boxes[] = {{0, 0, 639, 10}, {0, 0, 0, 0}, {13, 7, 77, 33}, {0, 0, 639, 199}, {630, 190, 639, 199}};
    for (const Rect& b : boxes) {
        gfx_invert_abs(b.left, b.top, b.right, b.bottom);
        EXPECT_TRUE(only_box_flipped(before, b)) << b.left << "," << b.top << "," << b.right << "," << b.bottom;
        // The second call also resets the screen for the next box, since every box is compared
        // with the same first copy.
        gfx_invert_abs(b.left, b.top, b.right, b.bottom);
        EXPECT_EQ(frame_difference(before, frame_copy()), "") << b.left << "," << b.top;
    }
    EXPECT_EQ(machine().heap.blocks(), 3u) << "only the glyph buffers: no image is kept";
}

TEST_F(InvertTest, BoxesReachingOffTheScreenAreIgnoredWithoutTheGuard) {
    ptr_init();  // the pointer counter stands at -2: any guard call would move it
    ev_set_idle(count_idle);
    uint32_t disables = machine().interrupt_disables;
    std::vector<uint8_t> before = frame_copy();
    // The first four boxes each cross one edge by a single pixel, as 640 is one past the last
    // column and 200 one past the last row. The last box crosses all four edges.
    Rect boxes[] = {{0, 0, 640, 10}, {-1, 0, 10, 10}, {0, -1, 10, 10}, {0, 0, 10, 200}, {-5, -5, 700, 300}};
    for (const Rect& b : boxes) {
        gfx_invert_abs(b.left, b.top, b.right, b.bottom);
        gfx_flash_abs(b.left, b.top, b.right, b.bottom, 10);
    }
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
    // A flash that went on to its wait would run the idle hook, so zero calls show that it gave up
    // before that.
    EXPECT_EQ(idle_calls, 0);
    EXPECT_EQ(machine().mouse.counter, -2);
    EXPECT_EQ(machine().interrupt_disables, disables);
    EXPECT_EQ(machine().heap.blocks(), 3u);
}

TEST_F(InvertTest, BoxWithSwappedEdgesIsTheSameBox) {
    std::vector<uint8_t> before = frame_copy();
    gfx_invert_abs(40, 30, 10, 20);
    EXPECT_TRUE(only_box_flipped(before, {10, 20, 40, 30}));
    // Only top and bottom are swapped here. It names the same box as the call before, so it undoes
    // that inversion.
    gfx_invert_abs(10, 30, 40, 20);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
    gfx_invert_abs(700, 10, 10, 20);  // reaches off the screen, whichever edge comes first
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
}

TEST_F(InvertTest, WithoutMemoryForTheImageNothingIsInverted) {
    std::vector<uint8_t> before = frame_copy();
    uint16_t need = imagesize(0, 0, 99, 9);
    // One byte short: 100 pixels take 13 bytes a row, so ten rows and the 4 byte header need 134
    // bytes, and only 133 are free.
    machine().heap.set_budget(machine().heap.used() + need - 1);
    gfx_invert_abs(0, 0, 99, 9);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
    // The failed call must have left the heap use as it was. Now the image fits to the byte and
    // the same call has to work.
    machine().heap.set_budget(machine().heap.used() + need);
    gfx_invert_abs(0, 0, 99, 9);
    EXPECT_TRUE(only_box_flipped(before, {0, 0, 99, 9}));
    EXPECT_EQ(machine().heap.blocks(), 3u);
}

TEST_F(InvertTest, InversionTakesAnImageOfTheWholeScreen) {
    // 80 bytes a row times 200 rows, plus the 4 byte header.
    EXPECT_EQ(imagesize(0, 0, 639, 199), 16004);
    machine().heap.set_budget(machine().heap.used() + 16004);
    std::vector<uint8_t> before = frame_copy();
    gfx_invert_abs(0, 0, 639, 199);
    EXPECT_TRUE(only_box_flipped(before, {0, 0, 639, 199}));
}

TEST_F(InvertTest, LocalInversionIsClampedToTheClip) {
    std::vector<uint8_t> before = frame_copy();
    gfx_set_port(100, 50, 199, 99);
    // With the origin at (100, 50), the left top corner would be (90, 40) and is clamped to (100,
    // 50). The other corner, (120, 55), is inside the clip and stays.
    gfx_invert(-10, -10, 20, 5);
    EXPECT_TRUE(only_box_flipped(before, {100, 50, 120, 55}));
    // The rectangle form has to reach the same clamped box, which turns the pixels back.
    gfx_invert_rect({-10, -10, 20, 5});
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
}

// Looks at the screen when the second inversion of a flash begins.
struct FlashWatch {
    int calls = 0;
    uint64_t clock_then = 0;
    std::vector<uint8_t> screen_then;
};
// The idle hook takes no arguments, so it finds its record and the machine through these two
// globals. Both must be set before the hook is installed.
FlashWatch* watch = nullptr;
host::HeadlessMachine* watched_machine = nullptr;
int16_t watch_flash() {
    // Calls one and two belong to the first inversion. At the third the wait is over but the box
    // has not been turned back yet, so the copy shows what was on the screen during the wait.
    if (++watch->calls == 3) {
        watch->clock_then = watched_machine->clock_ms();
        watch->screen_then = frame_copy();
    }
    return 0;
}

TEST_F(InvertTest, FlashInvertsWaitsAndGivesTheScreenBack) {
    struct Case {
        const char* name;
        void (*flash)();
        Rect box;  // absolute
    } cases[] = {
        {"flash_abs", [] { gfx_flash_abs(30, 40, 90, 64, 100); }, {30, 40, 90, 64}},
        {"flash_rect", [] { gfx_flash_rect({0, 0, 60, 24}, 100); }, {230, 80, 290, 104}},
    };
    for (const Case& c : cases) {
        // The port matters to the rectangle form alone: its local {0, 0, 60, 24} becomes {230, 80,
        // 290, 104}. The absolute form must ignore the port.
        gfx_set_port(230, 80, 400, 150);
        std::vector<uint8_t> before = frame_copy();
        FlashWatch w;
        watch = &w;
        watched_machine = &machine();
        ev_set_idle(watch_flash);
        uint64_t start = machine().clock_ms();
        c.flash();
        // The hook writes through a pointer to w, which ends with this turn of the loop, so it has
        // to be removed first.
        ev_set_idle(nullptr);
        EXPECT_EQ(frame_difference(before, frame_copy()), "") << c.name;
        EXPECT_GE(machine().clock_ms() - start, 100u) << c.name;
        EXPECT_EQ(w.calls, 4) << c.name;
        EXPECT_GE(w.clock_then - start, 100u) << c.name << ": the wait comes between the inversions";
        // While the flash waited, its box was inverted.
        ASSERT_EQ(w.screen_then.size(), before.size()) << c.name;
        EXPECT_TRUE(only_box_flipped(before, c.box, w.screen_then)) << c.name;
    }
}

TEST_F(InvertTest, GrabStoresTheAreaInTheImageLayout) {
    setfillstyle(EMPTY_FILL, 0);
    bar(0, 0, 30, 10);
    setfillstyle(SOLID_FILL, 1);
    gfx_line_abs(1, 1, 9, 1);
    gfx_line_abs(10, 2, 10, 3);
    uint8_t image[4 + 2 * 4];
    // The filler makes a byte that the grab fails to write show up in the comparison.
    std::memset(image, 0xAB, sizeof image);
    ASSERT_EQ(imagesize(0, 0, 10, 3), sizeof image);
    EXPECT_EQ(gfx_grab_abs(0, 0, 10, 3, image), 1);
    // The header holds width - 1 and height - 1 as words, low byte first. Then come four rows of
    // two bytes: pixels 1 to 9 give 0x7F, 0xC0, and pixel 10 alone gives 0x00, 0x20.
    const uint8_t expected[] = {10, 0, 3, 0, 0x00, 0x00, 0x7F, 0xC0, 0x00, 0x20, 0x00, 0x20};
    EXPECT_EQ(std::memcmp(image, expected, sizeof image), 0);
}

TEST_F(InvertTest, GrabWithANarrowedViewportWantsItsCornerInside) {
    // The corner is tested relative to the viewport, far edges included: x = 300 gives 200 and is
    // taken, x = 301 gives 201 and is refused.
    gfx_set_viewport(100, 50, 300, 150);  // 200 wide, 100 high in device terms
    struct Case {
        int16_t l, t, r, b;
        int16_t stored;
    } cases[] = {
        {100, 50, 110, 60, 1},   // at the viewport's corner
        {250, 120, 400, 190, 1},  // right and bottom may run past the viewport
        {300, 150, 305, 155, 1},  // the corner on the far edges
        {99, 50, 110, 60, 0},    // left of the viewport
        {100, 49, 110, 60, 0},   // above it
        {301, 60, 310, 70, 0},   // beyond its width
        {110, 151, 120, 160, 0},  // beyond its height
        {110, 60, 90, 70, 0},    // the right edge left of the viewport
        {110, 60, 120, 40, 0},   // the bottom edge above it
    };
    for (const Case& c : cases) {
        uint8_t image[2048];
        std::memset(image, 0xAB, sizeof image);
        ASSERT_LE(imagesize(c.l, c.t, c.r, c.b), sizeof image);
        EXPECT_EQ(gfx_grab_abs(c.l, c.t, c.r, c.b, image), c.stored) << c.l << "," << c.t << "," << c.r << "," << c.b;
        // A stored image begins with its size, which is not 0xAB in these cases, so four filler
        // bytes mean that nothing was written.
        bool untouched = image[0] == 0xAB && image[1] == 0xAB && image[2] == 0xAB && image[3] == 0xAB;
        EXPECT_EQ(untouched, c.stored == 0) << c.l << "," << c.t;
    }
}

TEST_F(InvertTest, GrabWithTheViewportAtTheScreenCornerMakesNoTest) {
    gfx_set_viewport(0, 0, 100, 100);
    uint8_t image[64];
    // The area lies wholly beyond the 100 by 100 viewport and is still stored, unlike the same
    // situation with a viewport that starts elsewhere.
    EXPECT_EQ(gfx_grab_abs(200, 150, 210, 160, image), 1);
    EXPECT_EQ(image[0], 10);
    EXPECT_EQ(image[2], 10);
}

TEST_F(InvertTest, InversionUnderANarrowedViewportFlipsTheAbsoluteBox) {
    std::vector<uint8_t> before = frame_copy();
    gfx_set_viewport(100, 50, 300, 150);
    gfx_invert_abs(120, 60, 140, 70);
    gfx_invert_abs(90, 60, 140, 70);  // corner left of the viewport: the grab refuses
    gfx_full_viewport();
    EXPECT_TRUE(only_box_flipped(before, {120, 60, 140, 70}));
    // The refused inversion must give its image back too, not just the one that succeeded.
    EXPECT_EQ(machine().heap.blocks(), 3u);
}

}  // namespace
}  // namespace somarik
