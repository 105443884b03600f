// What the window host hands to the display: only the parts of the screen
// whose shown pixels changed since the last present.
#include <somarik/host/sdl/sdl_present_changes.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace somarik::host {
namespace {

// Checks the comparison of the screen last shown with a new frame and pointer, which yields the
// areas to present. Each table case changes a frame or pointer that has just been remembered, and
// the areas found must equal the expected list, in the same order. The remembered state passes
// from call to call in a ShownScreen, so remember_shown has to run before a change can be
// measured. A second test covers changes that do not show.
constexpr int16_t W = 640, H = 200, STRIDE = 80;

// A frame of its own, not the device's, so that each case sets exactly the bytes it needs.
struct TestFrame {
    std::vector<uint8_t> bits = std::vector<uint8_t>(STRIDE * H, 0x55);
    uint8_t palette[2] = {0, 1};
    bool graphics = true;
    // The view borrows the bytes of this frame but copies its palette and mode: a change to those
    // needs a new view, and the frame must outlive the view.
    FrameView view() const {
        FrameView f{};
        f.bits = bits.data();
        f.width = W;
        f.height = H;
        f.stride = STRIDE;
        f.palette[0] = palette[0];
        f.palette[1] = palette[1];
        f.graphics = graphics;
        return f;
    }
};

PointerLook arrow(int16_t x, int16_t y, bool visible = true) {
    PointerLook p;
    p.visible = visible;
    p.x = x;
    p.y = y;
    p.masks = default_arrow();
    return p;
}

struct ChangeCase {
    const char* name;
    void (*change)(TestFrame&, PointerLook&);
    std::vector<ScreenArea> areas;
};

// Both corners belong to an area, hence column 639 and row 199.
const ScreenArea WHOLE = {0, 0, W - 1, H - 1};

// A byte holds eight pixels, so byte 10 of row 37 covers x from 80 to 87, and bytes 2 and 70 give
// a box from 16 to 567. The arrow at (10, 20) takes 16 by 16 pixels, up to (25, 35); at (630, 190)
// it would reach (645, 205) and is cut to (639, 199).
const ChangeCase CASES[] = {
    {"nothing", [](TestFrame&, PointerLook&) {}, {}},
    {"one byte", [](TestFrame& f, PointerLook&) { f.bits[37 * STRIDE + 10] ^= 0x01; }, {{80, 37, 87, 37}}},
    {"two places: the box around both",
     [](TestFrame& f, PointerLook&) {
         f.bits[5 * STRIDE + 2] = 0;
         f.bits[120 * STRIDE + 70] = 0;
     },
     {{16, 5, 567, 120}}},
    {"the last byte of the last row", [](TestFrame& f, PointerLook&) { f.bits[H * STRIDE - 1] = 0; }, {{632, 199, 639, 199}}},
    {"palette", [](TestFrame& f, PointerLook&) { f.palette[0] = 1, f.palette[1] = 0; }, {WHOLE}},
    {"text mode", [](TestFrame& f, PointerLook&) { f.graphics = false; }, {WHOLE}},
    {"the pointer moved: where it was and where it is",
     [](TestFrame&, PointerLook& p) { p = arrow(300, 100); },
     {{10, 20, 25, 35}, {300, 100, 315, 115}}},
    {"the pointer moved off the edge: cut to the screen",
     [](TestFrame&, PointerLook& p) { p = arrow(630, 190); },
     {{10, 20, 25, 35}, {630, 190, 639, 199}}},
    {"the pointer hid", [](TestFrame&, PointerLook& p) { p.visible = false; }, {{10, 20, 25, 35}}},
    {"the pointer changed its shape: its place once", [](TestFrame&, PointerLook& p) { p.masks[3] ^= 0x0100; }, {{10, 20, 25, 35}}},
};

std::vector<ScreenArea> changed_areas(const ShownScreen& shown, const FrameView& frame, const PointerLook& pointer) {
    std::vector<ScreenArea> areas = {{1, 2, 3, 4}};  // what a list held before is not kept
    // The full name selects the host's function, as this helper shares its short name.
    somarik::host::changed_areas(shown, frame, pointer, &areas);
    return areas;
}

TEST(SdlPresentChanges, OnlyWhatShowsDifferentlyIsPresented) {
    for (const ChangeCase& c : CASES) {
        TestFrame frame;
        PointerLook pointer = arrow(10, 20);
        ShownScreen shown;
        EXPECT_EQ(changed_areas(shown, frame.view(), pointer), std::vector<ScreenArea>{WHOLE}) << "nothing shown yet";
        remember_shown(shown, frame.view(), pointer);
        c.change(frame, pointer);
        EXPECT_EQ(changed_areas(shown, frame.view(), pointer), c.areas) << c.name;
        remember_shown(shown, frame.view(), pointer);
        EXPECT_TRUE(changed_areas(shown, frame.view(), pointer).empty()) << c.name << ", shown";
    }
}

TEST(SdlPresentChanges, AHiddenPointerAndTextModeChangeNothingThatShows) {
    TestFrame frame;
    PointerLook hidden = arrow(10, 20, false);
    ShownScreen shown;
    remember_shown(shown, frame.view(), hidden);
    EXPECT_TRUE(changed_areas(shown, frame.view(), arrow(400, 150, false)).empty()) << "a hidden pointer moved";
    frame.graphics = false;
    remember_shown(shown, frame.view(), hidden);
    frame.bits[0] = 0xFF;  // the frame keeps the last graphics screen, which text mode does not show
    // In text mode neither the changed byte nor the pointer, now visible, counts.
    EXPECT_TRUE(changed_areas(shown, frame.view(), arrow(10, 20)).empty());
}

}  // namespace
}  // namespace somarik::host
