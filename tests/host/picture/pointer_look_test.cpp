// The picture a host shows: the frame with its palette, and the pointer
// drawn over it the way a mouse driver draws (AND screen mask, XOR pointer
// mask) without touching the frame buffer.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <somarik/host/picture/frame_picture.h>
#include <somarik/host/picture/pointer_look.h>

#include "tests/support/host_fixtures.h"

namespace somarik::host {
namespace {

using somarik::testing::ArtFrame;

constexpr std::array<uint32_t, 2> kColours = {'B', 'W'};  // physical black, white

std::string rows(const std::vector<uint32_t>& picture, int width, int left, int top, int w, int h) {
    std::string out;
    for (int y = top; y < top + h; ++y) {
        for (int x = left; x < left + w; ++x) out += static_cast<char>(picture[static_cast<size_t>(y * width + x)]);
        out += '\n';
    }
    return out;
}

std::vector<uint32_t> picture_of(const FrameView& f) {
    std::vector<uint32_t> p(static_cast<size_t>(f.width) * static_cast<size_t>(f.height));
    frame_picture(f, p, kColours);
    return p;
}

PointerLook arrow_at(int16_t x, int16_t y) {
    MouseDriver driver;
    driver.counter = 0;  // shown
    return pointer_look(driver, x, y);
}

TEST(PointerLookTest, TheArrowIsDarkWithALightOutlineOnTheSystemsPalette) {
    // The system shows pixel value 1 black and 0 white.
    ArtFrame frame(24, 20, '#');  // all black
    FrameView f = frame.view();
    std::vector<uint32_t> p = picture_of(f);
    draw_pointer(f, arrow_at(2, 2), p, kColours);
    EXPECT_EQ(rows(p, 24, 0, 1, 8, 6),
              "BBBBBBBB\n"
              "BBWBBBBB\n"  // the tip is the hot spot
              "BBWWBBBB\n"
              "BBWBWBBB\n"
              "BBWBBWBB\n"
              "BBWBBBWB\n");
    // On white the outline disappears and the body shows.
    ArtFrame white(24, 20, '.');
    FrameView fw = white.view();
    std::vector<uint32_t> pw = picture_of(fw);
    draw_pointer(fw, arrow_at(2, 2), pw, kColours);
    EXPECT_EQ(rows(pw, 24, 0, 2, 8, 5),
              "WWWWWWWW\n"
              "WWWWWWWW\n"
              "WWWBWWWW\n"
              "WWWBBWWW\n"
              "WWWBBBWW\n");
}

TEST(PointerLookTest, ACustomShapeAndsTheScreenMaskAndXorsThePointerMask) {
    MouseDriver driver;
    driver.counter = 0;
    driver.custom_shape = true;
    driver.hot_x = 1;
    driver.hot_y = 1;
    driver.masks.fill(0);
    for (int row = 0; row < POINTER_SIZE; ++row) driver.masks[static_cast<size_t>(row)] = 0xFFFF;  // see-through
    driver.masks[0] = 0x0FFF;  // row 0: the first four pixels cleared ...
    driver.masks[POINTER_SIZE + 0] = 0x3000;  // ... two of them set again
    driver.masks[POINTER_SIZE + 1] = 0xF000;  // row 1: the first four inverted
    // Frame: left half value 1 (black), right half value 0 (white).
    ArtFrame frame(16, 4, '.');
    for (int y = 0; y < 4; ++y) frame.bits[static_cast<size_t>(y * frame.stride)] = 0xFF;
    FrameView f = frame.view();
    std::vector<uint32_t> p = picture_of(f);
    draw_pointer(f, pointer_look(driver, 7, 1), p, kColours);  // top-left corner at (6, 0)
    EXPECT_EQ(rows(p, 16, 0, 0, 16, 3),
              "BBBBBBWWBBWWWWWW\n"  // cleared, cleared, set, set
              "BBBBBBWWBBWWWWWW\n"  // black inverted to white, white to black
              "BBBBBBBBWWWWWWWW\n");  // see-through
}

TEST(PointerLookTest, AtTheEdgesThePointerIsClippedAndTheFrameIsNeverTouched) {
    ArtFrame frame(16, 8, '#');
    std::vector<uint8_t> before = frame.bits;
    FrameView f = frame.view();
    for (PointerLook look : {arrow_at(15, 7), arrow_at(0, 0), arrow_at(-3, -3)}) {
        std::vector<uint32_t> p = picture_of(f);
        draw_pointer(f, look, p, kColours);
    }
    MouseDriver driver;
    driver.counter = 0;
    driver.custom_shape = true;
    driver.hot_x = 15;
    driver.hot_y = 15;  // the shape lies above and left of the position
    std::vector<uint32_t> p = picture_of(f);
    draw_pointer(f, pointer_look(driver, 3, 3), p, kColours);
    EXPECT_EQ(frame.bits, before);
    // The tip at the bottom-right corner is still drawn.
    std::vector<uint32_t> corner = picture_of(f);
    draw_pointer(f, arrow_at(15, 7), corner, kColours);
    EXPECT_EQ(corner[static_cast<size_t>(7 * 16 + 15)], 'W');
}

TEST(PointerLookTest, AHiddenPointerDrawsNothing) {
    MouseDriver driver;  // after a reset the counter is -1: hidden
    ArtFrame frame(24, 20, '#');
    FrameView f = frame.view();
    std::vector<uint32_t> p = picture_of(f);
    std::vector<uint32_t> q = p;
    draw_pointer(f, pointer_look(driver, 4, 4), q, kColours);
    EXPECT_EQ(p, q);
    driver.installed = false;
    driver.counter = 0;
    EXPECT_FALSE(pointer_look(driver, 4, 4).visible);
}

TEST(PointerLookTest, TheLookFollowsTheDriversShape) {
    MouseDriver driver;
    driver.counter = 0;
    PointerLook a = pointer_look(driver, 5, 6);
    EXPECT_TRUE(a.visible);
    EXPECT_EQ(a.masks, default_arrow());
    EXPECT_EQ(a.hot_x, 0);
    driver.custom_shape = true;
    driver.hot_x = 7;
    driver.masks[3] = 0x1234;
    PointerLook b = pointer_look(driver, 5, 6);
    EXPECT_EQ(b.hot_x, 7);
    EXPECT_EQ(b.masks, driver.masks);
    EXPECT_FALSE(a == b);
}

TEST(FramePictureTest, ThePaletteIsAppliedAndTextModeIsDark) {
    ArtFrame frame(12, 2, '.');  // a width that ends inside a byte
    frame.bits[0] = 0xA0;  // row 0: # . # . ...
    frame.bits[1] = 0x30;  // pixels 10 and 11 set
    std::vector<uint32_t> swapped = picture_of(frame.view(1, 0));
    EXPECT_EQ(rows(swapped, 12, 0, 0, 12, 1), "BWBWWWWWWWBB\n");
    std::vector<uint32_t> plain = picture_of(frame.view(0, 1));
    EXPECT_EQ(rows(plain, 12, 0, 0, 12, 1), "WBWBBBBBBBWW\n");
    // Outside graphics mode the screen is dark.
    std::vector<uint32_t> text_mode = picture_of(frame.view(1, 0, false));
    EXPECT_EQ(rows(text_mode, 12, 0, 0, 12, 2), "BBBBBBBBBBBB\nBBBBBBBBBBBB\n");
}

}  // namespace
}  // namespace somarik::host
