// Clipping to the viewport: every kind of output, across every viewport edge
// and corner, must show exactly the pixels that the same output shows
// unclipped, inside the viewport, and nothing outside it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/gfx/device_art.h"

namespace somarik {
namespace {

using device_test::art_is;
using device_test::bit_in;
using device_test::clear_screen;
using device_test::DeviceTest;
using device_test::frame_copy;
using device_test::i16;
using device_test::Lcg;

// Checks clipping by drawing the same output twice, once on the full screen and once through the
// viewport, and comparing the two frames pixel by pixel. The second drawing subtracts the
// viewport's corner from the coordinates, so both land on the same screen pixels. One test does
// this for a table of shapes around the viewport's edges, another for random lines. The last two
// compare with fixed art and with an empty screen.
constexpr int VL = 100, VT = 50, VR = 300, VB = 150;  // the viewport

// Draws a shape around (cx, cy), given in viewport-relative coordinates.
using Shape = std::function<void(int cx, int cy)>;

struct ClipCase {
    const char* name;
    Shape draw;
};

std::vector<uint8_t> ring_image() {
    // 13 x 9 pixels: a frame with a dot in the middle.
    std::vector<uint8_t> image = {12, 0, 8, 0};
    const uint16_t rows[9] = {0xFFF8, 0x8008, 0x8008, 0x8008, 0x8208, 0x8008, 0x8008, 0x8008, 0xFFF8};
    // 13 pixels need two bytes per row; the high byte goes first, whatever the byte order of the
    // host.
    for (uint16_t r : rows) {
        image.push_back(static_cast<uint8_t>(r >> 8));
        image.push_back(static_cast<uint8_t>(r));
    }
    return image;
}

class DeviceClip : public DeviceTest {};

TEST_F(DeviceClip, OutputIsCutAtEveryViewportEdge) {
    // Static, so the lambdas below can use it without a capture.
    static const std::vector<uint8_t> image = ring_image();
    const std::vector<ClipCase> cases = {
        {"line", [](int cx, int cy) { line(i16(cx - 15), i16(cy - 7), i16(cx + 16), i16(cy + 9)); }},
        {"steep_line", [](int cx, int cy) { line(i16(cx + 3), i16(cy + 18), i16(cx - 4), i16(cy - 17)); }},
        {"horizontal_line", [](int cx, int cy) { line(i16(cx - 20), i16(cy), i16(cx + 20), i16(cy)); }},
        {"vertical_line", [](int cx, int cy) { line(i16(cx), i16(cy + 20), i16(cx), i16(cy - 20)); }},
        {"thick_dotted_line", [](int cx, int cy) {
             // The style is set inside the shape because it is drawn twice and both drawings need
             // it. It is put back afterwards, as clear_screen() leaves the line style alone and
             // the next shapes would inherit it.
             setlinestyle(DOTTED_LINE, 0, THICK_WIDTH);
             line(i16(cx - 15), i16(cy + 11), i16(cx + 14), i16(cy - 6));
             setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
         }},
        {"rectangle", [](int cx, int cy) { rectangle(i16(cx - 9), i16(cy - 6), i16(cx + 11), i16(cy + 5)); }},
        {"thick_dashed_rectangle", [](int cx, int cy) {
             setlinestyle(DASHED_LINE, 0, THICK_WIDTH);
             rectangle(i16(cx - 9), i16(cy - 6), i16(cx + 11), i16(cy + 5));
             setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
         }},
        {"bar", [](int cx, int cy) {
             setfillstyle(CLOSE_DOT_FILL, 1);
             bar(i16(cx - 13), i16(cy - 5), i16(cx + 10), i16(cy + 7));
             setfillstyle(SOLID_FILL, 1);
         }},
        {"putimage", [](int cx, int cy) { putimage(i16(cx - 6), i16(cy - 4), image.data(), COPY_PUT); }},
        {"putimage_xor", [](int cx, int cy) { putimage(i16(cx - 7), i16(cy - 3), image.data(), XOR_PUT); }},
        {"arc", [](int cx, int cy) { arc(i16(cx), i16(cy), 0, 360, 9); }},
        {"putpixels", [](int cx, int cy) {
             for (int dy = -1; dy <= 1; ++dy)
                 for (int dx = -1; dx <= 1; ++dx) putpixel(i16(cx + dx), i16(cy + dy), 1);
         }},
    };
    // Centres on each edge and corner of the viewport, and just beyond them.
    const int w = VR - VL, h = VB - VT;
    // With w 200 and h 100, the last three centres lie 3 pixels left of, 2 right of and 4 below
    // the viewport, so just part of a shape can show.
    const std::vector<std::pair<int, int>> centres = {
        {0, h / 2}, {w, h / 2}, {w / 2, 0}, {w / 2, h}, {0, 0}, {w, 0}, {0, h}, {w, h}, {-3, h / 3}, {w + 2, 1}, {5, h + 4}};
    for (const ClipCase& c : cases)
        for (const auto& [cx, cy] : centres) {
            clear_screen();
            // The shapes reach at most 20 pixels from the centre, so here they stay within rows 30
            // to 174 and the screen itself cuts nothing off the reference.
            c.draw(cx + VL, cy + VT);  // whole, on the full screen
            const std::vector<uint8_t> whole = frame_copy();
            clear_screen();
            setviewport(VL, VT, VR, VB, 1);
            c.draw(cx, cy);
            const std::vector<uint8_t> cut = frame_copy();
            int wrong = 0, inside = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 640; ++x) {
                    const bool in = x >= VL && x <= VR && y >= VT && y <= VB;
                    // Outside the viewport the expected value is 0, so output that leaks over an
                    // edge counts as wrong too.
                    wrong += bit_in(cut, x, y) != (in ? bit_in(whole, x, y) : 0);
                    inside += in && bit_in(whole, x, y);
                }
            EXPECT_EQ(wrong, 0) << c.name << " around (" << cx << ", " << cy << ")";
            // True when exactly one coordinate is the middle, as for (0, 50) but not for the
            // corner (0, 0). There something must be visible, or two blank frames would pass as
            // equal.
            const bool edge_middle = (cx == w / 2) != (cy == h / 2);  // every shape crosses these
            if (edge_middle) {
                EXPECT_GT(inside, 0) << c.name << ": nothing of it inside";
            }
        }
}

TEST_F(DeviceClip, LongRandomLinesAreCutExactly) {
    Lcg rng{3};
    for (int k = 0; k < 300; ++k) {
        // The fixed seed and the left-to-right order of these declarations give the same 300 lines
        // on every run.
        const int x1 = rng.next(0, 639), y1 = rng.next(0, 199), x2 = rng.next(0, 639), y2 = rng.next(0, 199);
        clear_screen();
        line(i16(x1), i16(y1), i16(x2), i16(y2));
        const std::vector<uint8_t> whole = frame_copy();
        clear_screen();
        setviewport(VL, VT, VR, VB, 1);
        // The ends may lie far outside the viewport, from -100 to 539 across. Clipping must not
        // shift the steps of the line: moving an end to the edge and starting afresh from there
        // could round differently and would show up here.
        line(i16(x1 - VL), i16(y1 - VT), i16(x2 - VL), i16(y2 - VT));
        const std::vector<uint8_t> cut = frame_copy();
        int wrong = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool in = x >= VL && x <= VR && y >= VT && y <= VB;
                wrong += bit_in(cut, x, y) != (in ? bit_in(whole, x, y) : 0);
            }
        ASSERT_EQ(wrong, 0) << x1 << "," << y1 << " - " << x2 << "," << y2;
    }
}

// Every short line from one point, in every direction, cut by each viewport
// edge at every step it takes: the cut line shows exactly the whole line's
// pixels on its side of the edge (a rounding at an exact half step, as in
// (100, 50)-(99, 52), must come out the same both ways).
TEST_F(DeviceClip, EveryShortLineCutAtEveryStepKeepsItsPixels) {
    constexpr int X0 = 100, Y0 = 50, REACH = 5;
    constexpr int LO_X = X0 - REACH - 1, HI_X = X0 + REACH + 1, LO_Y = Y0 - REACH - 1, HI_Y = Y0 + REACH + 1;
    for (int dy = -REACH; dy <= REACH; ++dy)
        for (int dx = -REACH; dx <= REACH; ++dx) {
            clear_screen();
            line(i16(X0), i16(Y0), i16(X0 + dx), i16(Y0 + dy));
            const std::vector<uint8_t> whole = frame_copy();
            // Viewports with one edge moved onto each row or column the line crosses, and one past it.
            for (int edge = 0; edge < 4; ++edge)
                for (int at = (edge < 2 ? LO_X : LO_Y); at <= (edge < 2 ? HI_X : HI_Y); ++at) {
                    int l = 0, t = 0, r = 639, b = 199;
                    (edge == 0 ? l : edge == 1 ? r : edge == 2 ? t : b) = at;
                    clear_screen();
                    setviewport(i16(l), i16(t), i16(r), i16(b), 1);
                    line(i16(X0 - l), i16(Y0 - t), i16(X0 + dx - l), i16(Y0 + dy - t));
                    setviewport(0, 0, 639, 199, 1);
                    const std::vector<uint8_t> cut = frame_copy();
                    for (int y = LO_Y; y <= HI_Y; ++y)
                        for (int x = LO_X; x <= HI_X; ++x) {
                            const bool in = x >= l && x <= r && y >= t && y <= b;
                            ASSERT_EQ(bit_in(cut, x, y), in ? bit_in(whole, x, y) : 0)
                                << "(" << X0 << ", " << Y0 << ")-(" << X0 + dx << ", " << Y0 + dy << ") in viewport ("
                                << l << ", " << t << ")-(" << r << ", " << b << ") at pixel (" << x << ", " << y
                                << ")";
                        }
                }
        }
}

TEST_F(DeviceClip, ARectangleOverTheViewportEdgeShowsOnlyItsInsidePart) {
    setviewport(10, 10, 20, 15, 1);
    // On the screen this is (7, 8) to (15, 13), so the left and top sides are cut away. What stays
    // is column 15 from row 10 and row 13 from column 10.
    rectangle(-3, -2, 5, 3);
    // Covers (18, 14) to (24, 19), of which columns 18 to 20 and rows 14 and 15 are inside.
    bar(8, 4, 14, 9);
    setviewport(0, 0, 639, 199, 1);
    EXPECT_TRUE(art_is(8, 8, R"(
        .............
        .............
        .......#.....
        .......#.....
        .......#.....
        ..######.....
        ..........###
        ..........###
        .............)"));
}

TEST_F(DeviceClip, AnEmptyClipAreaDrawsNothing) {
    setviewport(700, 300, 800, 400, 1);  // wholly off the screen
    line(-1000, -1000, 1000, 1000);
    bar(-1000, -1000, 1000, 1000);
    rectangle(-800, -400, 0, 0);
    // The centre is (300, 100) on the screen, so this arc would be visible if clipping let it
    // through. The pixel and the image below would likewise land at (0, 0).
    arc(-400, -200, 0, 360, 100);
    putpixel(-700, -300, 1);
    const std::vector<uint8_t> image = ring_image();
    putimage(-700, -300, image.data(), COPY_PUT);
    setviewport(0, 0, 639, 199, 1);
    EXPECT_EQ(device_test::count_set(0, 0, 639, 199), 0);
}

}  // namespace
}  // namespace somarik
