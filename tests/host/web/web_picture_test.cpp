// What the page shows: the frame's pixels with the palette applied, and the
// pointer as a patch laid over the screen, applied the way a mouse driver
// applies it, transparent where the frame shows through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <somarik/host/web/web_picture.h>

#include "tests/support/host_fixtures.h"

namespace somarik::host {
namespace {

using somarik::testing::ArtFrame;

// Canvas pixels as art: 'W' white, 'B' black, '.' transparent, '?' anything else.
std::string art(const uint32_t* px, int w, int h) {
    std::string out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t c = px[y * w + x];
            out += c == CANVAS_WHITE ? 'W' : c == CANVAS_BLACK ? 'B' : c == CANVAS_CLEAR ? '.' : '?';
        }
        out += '\n';
    }
    return out;
}

TEST(WebPicture, TheFrameShowsThroughItsPalette) {
    // Ten pixels across: the row crosses a byte boundary and ends inside a byte.
    ArtFrame frame({"#.#.#...##", "..........", "##########"});
    std::vector<uint32_t> px(30);
    frame_canvas(frame.view(0, 1), px);
    EXPECT_EQ(art(px.data(), 10, 3), "WBWBWBBBWW\nBBBBBBBBBB\nWWWWWWWWWW\n");
    frame_canvas(frame.view(1, 0), px);
    EXPECT_EQ(art(px.data(), 10, 3), "BWBWBWWWBB\nWWWWWWWWWW\nBBBBBBBBBB\n") << "the palette swapped (Inverse)";
    frame_canvas(frame.view(1, 0, false), px);
    EXPECT_EQ(art(px.data(), 10, 3), "BBBBBBBBBB\nBBBBBBBBBB\nBBBBBBBBBB\n") << "text mode shows black";
}

TEST(WebPicture, TheArrowIsLaidOverTheFrameWithItsOutline) {
    ArtFrame frame(std::vector<std::string>(20, std::string(20, '.')));
    MouseDriver driver;
    driver.counter = 0;  // shown
    PointerPatch p = pointer_patch(frame.view(1, 0), pointer_look(driver, 2, 3));
    ASSERT_TRUE(p.visible);
    EXPECT_EQ(p.left, 2);
    EXPECT_EQ(p.top, 3);
    // The default arrow's first rows: 'o' outline (value 0), 'X' body (value 1).
    std::string top = art(p.pixels.data(), POINTER_SIZE, 4);
    EXPECT_EQ(top,
              "W...............\n"
              "WW..............\n"
              "WBW.............\n"
              "WBBW............\n")
        << "on this palette value 0 is white and 1 black";
}

TEST(WebPicture, ACustomShapeCanInvertTheFrameAndIsCutAtTheScreensEdge) {
    ArtFrame frame({"##..", "##..", "..##", "..##"});
    MouseDriver driver;
    driver.counter = 0;
    driver.custom_shape = true;
    driver.hot_x = 1;
    driver.hot_y = 1;
    driver.masks.fill(0);
    for (int row = 0; row < POINTER_SIZE; ++row) {
        driver.masks[static_cast<size_t>(row)] = 0xFFFF;  // keep the frame ...
        driver.masks[static_cast<size_t>(POINTER_SIZE + row)] = 0xC000;  // ... and flip the first two columns
    }
    PointerPatch p = pointer_patch(frame.view(0, 1), pointer_look(driver, 1, 1));
    EXPECT_EQ(p.left, 0);
    EXPECT_EQ(p.top, 0);
    EXPECT_EQ(art(p.pixels.data(), POINTER_SIZE, 5).substr(0, 5 * 17),
              "BB..............\n"
              "BB..............\n"
              "WW..............\n"
              "WW..............\n"
              "................\n")
        << "flipped where the pointer mask is set, transparent elsewhere and past the frame";
}

TEST(WebPicture, AHiddenPointerOrATextScreenShowsNoPatch) {
    ArtFrame frame({"....", "...."});
    MouseDriver driver;  // after a reset the driver's counter is -1: hidden
    EXPECT_FALSE(pointer_patch(frame.view(1, 0), pointer_look(driver, 1, 1)).visible);
    driver.counter = 0;
    EXPECT_FALSE(pointer_patch(frame.view(1, 0, false), pointer_look(driver, 1, 1)).visible);
    driver.installed = false;
    driver.counter = 0;
    EXPECT_FALSE(pointer_patch(frame.view(1, 0), pointer_look(driver, 1, 1)).visible) << "no driver";
}

}  // namespace
}  // namespace somarik::host
