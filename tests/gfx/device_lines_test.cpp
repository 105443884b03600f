// Lines and rectangle outlines: styles, thickness, write modes, exactness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/gfx/device_art.h"

namespace somarik {
namespace {

using device_test::art_is;
using device_test::clear_screen;
using device_test::count_set;
using device_test::DeviceTest;
using device_test::frame_copy;
using device_test::i16;
using device_test::Lcg;
using device_test::px;

// Draws lines and rectangles through the device and compares the resulting pixels with ASCII art,
// with counts, or with a second drawing of the same shape. Line style, thickness, write mode and
// colour are device state that the drawing calls pick up, so each test sets what it needs first.
// The tables feed parameterised tests for styles and write modes, while the random and exhaustive
// loops check properties: both ends included, one pixel per step, the same pixels in either
// direction, and no pixel written twice.
class DeviceLines : public DeviceTest {};

struct StyleCase {
    const char* name;
    int16_t style;
    // Matters for USERBIT_LINE; the built-in styles are given 0 here.
    uint16_t pattern;
    const char* row;  // pixels x = 1 .. 22 of a line from (2, 1) to (21, 1)
};
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

// The top bit of a pattern belongs to the first pixel, and the pattern repeats after 16. So 0x8001
// lights x = 2 and x = 17, then x = 18 where it starts again, while 0x5555 begins with a gap.
const StyleCase STYLE_CASES[] = {
    {"solid", SOLID_LINE, 0, ".####################."},
    {"dotted", DOTTED_LINE, 0, ".##..##..##..##..##..."},
    {"center", CENTER_LINE, 0, ".########...##...####."},
    {"dashed", DASHED_LINE, 0, ".#####...#####...####."},
    {"user_first_and_last_bits", USERBIT_LINE, 0x8001, ".#..............##...."},
    {"user_alternate", USERBIT_LINE, 0x5555, "..#.#.#.#.#.#.#.#.#.#."},
    {"user_empty", USERBIT_LINE, 0x0000, "......................"},
};

class DeviceLineStyle : public DeviceLines, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(DeviceLineStyle, HorizontalLineShowsThePatternFromItsFirstPixel) {
    const StyleCase& c = GetParam();
    setlinestyle(c.style, c.pattern, NORM_WIDTH);
    line(2, 1, 21, 1);
    const std::string blank(22, '.');
    // The art reaches one pixel past the line on every side, so a line too long or too thick fails
    // as well.
    EXPECT_TRUE(art_is(1, 0, blank + "\n" + c.row + "\n" + blank));
}

INSTANTIATE_TEST_SUITE_P(Styles, DeviceLineStyle, ::testing::ValuesIn(STYLE_CASES),
                         [](const ::testing::TestParamInfo<StyleCase>& i) { return std::string(i.param.name); });

TEST_F(DeviceLines, PatternStartsAtTheFirstEndPointWhicheverWayTheLineRuns) {
    setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
    // Five on and three off, counted from x = 21: 21 to 17 are lit, 16 to 14 dark, 13 to 9 lit, 8
    // to 6 dark, and 5 to 2 lit. Seen from the left, the short run of four comes first.
    line(21, 1, 2, 1);  // leftwards
    EXPECT_TRUE(art_is(2, 1, "####...#####...#####"));
    line(30, 2, 30, 11);  // downwards
    // The two columns stand side by side so that the art shows the same pattern from opposite
    // ends: the gap is at y = 7 to 9 downwards and at 6 to 4 upwards.
    line(31, 11, 31, 2);  // upwards
    EXPECT_TRUE(art_is(30, 2, R"(
        ##
        ##
        #.
        #.
        #.
        .#
        .#
        .#
        ##
        ##)"));
}

TEST_F(DeviceLines, SlopedLinesTakeOnePatternBitPerStepOfTheMajorAxis) {
    setlinestyle(USERBIT_LINE, 0xAAAA, NORM_WIDTH);
    // 0xAAAA lights the even steps, 8 of 16. Were the pattern advanced by distance or by rows, the
    // column check below would fail.
    line(0, 10, 15, 13);  // 16 steps across
    EXPECT_EQ(count_set(0, 10, 15, 13), 8);
    for (int x = 0; x <= 15; ++x) EXPECT_EQ(count_set(x, 10, x, 13), x % 2 == 0 ? 1 : 0) << x;
    line(40, 0, 43, 15);  // 16 steps down
    for (int y = 0; y <= 15; ++y) EXPECT_EQ(count_set(40, y, 43, y), y % 2 == 0 ? 1 : 0) << y;
}

struct ModeCase {
    const char* name;
    int16_t mode;
    int16_t colour;
    const char* row;  // on a background of ####....####....
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// Copying with colour 0 erases what lies beneath, whereas XOR with colour 0 changes nothing.
const ModeCase MODE_CASES[] = {
    {"copy_1", COPY_PUT, 1, "################"},
    {"copy_0", COPY_PUT, 0, "................"},
    {"xor_1", XOR_PUT, 1, "....####....####"},
    {"xor_0", XOR_PUT, 0, "####....####...."},
};

class DeviceWriteMode : public DeviceLines, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DeviceWriteMode, LinesAndRectanglesUseTheWriteMode) {
    const ModeCase& c = GetParam();
    // The second call comes after the case's colour and write mode have been set, so it relies on
    // bar taking its result from neither.
    auto background = [] {
        clear_screen();
        bar(0, 0, 3, 10);
        bar(8, 0, 11, 10);
    };
    background();
    setcolor(c.colour);
    setwritemode(c.mode);
    line(0, 5, 15, 5);
    EXPECT_TRUE(art_is(0, 5, c.row)) << "line";
    background();
    rectangle(0, 2, 15, 8);
    // Only the horizontal sides are compared: each spans all 16 columns and so meets both lit and
    // dark background.
    EXPECT_TRUE(art_is(0, 2, c.row)) << "rectangle top";
    EXPECT_TRUE(art_is(0, 8, c.row)) << "rectangle bottom";
}

INSTANTIATE_TEST_SUITE_P(Modes, DeviceWriteMode, ::testing::ValuesIn(MODE_CASES),
                         [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

TEST_F(DeviceLines, ThickLinesWidenAcrossTheirMajorAxis) {
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    // The centre row is 1 + x / 3 rounded: 1 for x = 0 and 1, 2 for x = 2 to 4, 3 for x = 5 and 6.
    // Each column then gets that pixel and its two vertical neighbours.
    line(0, 1, 6, 3);  // closer to horizontal: pixels above and below
    EXPECT_TRUE(art_is(0, 0, R"(
        ##......
        #####...
        #######.
        ..#####.
        .....##.
        ........)"));
    line(21, 0, 23, 6);  // closer to vertical: pixels left and right
    EXPECT_TRUE(art_is(19, 0, R"(
        .###...
        .###...
        ..###..
        ..###..
        ..###..
        ...###.
        ...###.
        .......)"));
    setlinestyle(DOTTED_LINE, 0, THICK_WIDTH);
    // One pattern bit governs all three pixels of a column, so the dots are 2 x 3 blocks.
    line(30, 5, 39, 5);
    EXPECT_TRUE(art_is(30, 3, R"(
        ..........
        ##..##..##
        ##..##..##
        ##..##..##
        ..........)"));
}

TEST_F(DeviceLines, EndPointsAreInclusiveAndALineIsOnePixelPerStep) {
    Lcg rng{7};
    for (int k = 0; k < 200; ++k) {
        clear_screen();
        const int x1 = rng.next(0, 639), y1 = rng.next(0, 199), x2 = rng.next(0, 639), y2 = rng.next(0, 199);
        line(i16(x1), i16(y1), i16(x2), i16(y2));
        ASSERT_EQ(px(x1, y1), 1);
        ASSERT_EQ(px(x2, y2), 1);
        const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        // One pixel for each step of the longer axis plus the starting one: from (0, 10) to (15,
        // 13) makes 16. A gap or a doubled pixel would change the count.
        ASSERT_EQ(count_set(0, 0, 639, 199), steps + 1) << x1 << "," << y1 << " - " << x2 << "," << y2;
    }
}

TEST_F(DeviceLines, ALineAndItsReverseHaveTheSamePixels) {
    Lcg rng{11};
    for (int k = 0; k < 300; ++k) {
        // Short distances make exact ties common. From (0, 0) to (2, 1) the line passes x = 1 at y
        // = 0.5, and both directions must round it to the same row.
        const int x1 = rng.next(0, 60), y1 = rng.next(0, 60), x2 = rng.next(0, 60), y2 = rng.next(0, 60);
        clear_screen();
        line(i16(x1), i16(y1), i16(x2), i16(y2));
        const std::vector<uint8_t> forward = frame_copy();
        clear_screen();
        line(i16(x2), i16(y2), i16(x1), i16(y1));
        ASSERT_EQ(frame_copy(), forward) << x1 << "," << y1 << " - " << x2 << "," << y2;
    }
}

TEST_F(DeviceLines, FarAwayEndPointsKeepTheExactSlope) {
    // Each difference is 65535, which does not fit a signed 16-bit number.
    line(-32768, -32768, 32767, 32767);  // the diagonal through (0, 0)
    EXPECT_EQ(count_set(0, 0, 639, 199), 200);
    for (int x = 0; x < 200; ++x) ASSERT_EQ(px(x, x), 1) << x;
    clear_screen();
    // One step down over 60000 pixels, taken halfway: at x = 0.
    line(-30000, 100, 30000, 101);
    // At x = 0 the height is exactly 100.5 and must already round to 101, and so for all pixels to
    // the right.
    EXPECT_EQ(count_set(0, 100, 639, 100), 0);
    EXPECT_EQ(count_set(0, 101, 639, 101), 640);
    clear_screen();
    setviewport(600, 150, 639, 199, 1);
    // Relative to the viewport this is x + y = -1, which passes just outside its corner, through
    // absolute (599, 150) for one. With clipping on, nothing may appear there.
    line(32767, -32768, -32768, 32767);
    // The two areas overlap at the top left, which does no harm when the expected sum is zero.
    EXPECT_EQ(count_set(0, 0, 599, 199) + count_set(0, 0, 639, 149), 0);
}

// Shapes drawn once in XOR_PUT must show exactly the pixels that COPY_PUT
// sets, and a second XOR drawing must remove them all.
struct OnceCase {
    const char* name;
    int16_t style;
    int16_t thickness;
    std::function<void()> draw;
};

TEST_F(DeviceLines, EveryPixelIsWrittenOnceSoXorTwiceErases) {
    // The inner lambda captures the coordinates by value, since it runs long after the outer call
    // has returned.
    const auto rect = [](int l, int t, int r, int b) { return [=] { rectangle(i16(l), i16(t), i16(r), i16(b)); }; };
    const auto seg = [](int x1, int y1, int x2, int y2) { return [=] { line(i16(x1), i16(y1), i16(x2), i16(y2)); }; };
    const std::vector<OnceCase> cases = {
        {"rectangle", SOLID_LINE, NORM_WIDTH, rect(10, 10, 60, 40)},
        {"rectangle_reversed", SOLID_LINE, NORM_WIDTH, rect(60, 40, 10, 10)},
        {"rectangle_one_row", SOLID_LINE, NORM_WIDTH, rect(10, 10, 60, 10)},
        {"rectangle_one_column", SOLID_LINE, NORM_WIDTH, rect(10, 10, 10, 40)},
        {"rectangle_one_pixel", SOLID_LINE, NORM_WIDTH, rect(10, 10, 10, 10)},
        {"rectangle_two_by_two", SOLID_LINE, NORM_WIDTH, rect(10, 10, 11, 11)},
        {"thick_rectangle", SOLID_LINE, THICK_WIDTH, rect(10, 10, 60, 40)},
        {"thick_rectangle_small", SOLID_LINE, THICK_WIDTH, rect(10, 10, 13, 12)},
        {"thick_rectangle_one_row", SOLID_LINE, THICK_WIDTH, rect(10, 10, 60, 10)},
        {"thick_rectangle_one_column", SOLID_LINE, THICK_WIDTH, rect(10, 10, 10, 40)},
        {"thick_rectangle_one_pixel", SOLID_LINE, THICK_WIDTH, rect(10, 10, 10, 10)},
        {"rectangle_sides_in_one_byte", SOLID_LINE, NORM_WIDTH, rect(9, 10, 14, 40)},
        {"thick_rectangle_sides_in_one_byte", DOTTED_LINE, THICK_WIDTH, rect(8, 10, 15, 40)},
        {"dotted_thick_rectangle", DOTTED_LINE, THICK_WIDTH, rect(10, 10, 60, 40)},
        {"dashed_rectangle", DASHED_LINE, NORM_WIDTH, rect(10, 10, 61, 43)},
        {"rectangle_over_the_edge", SOLID_LINE, THICK_WIDTH, rect(-1, -1, 639, 199)},
        {"thick_horizontal", SOLID_LINE, THICK_WIDTH, seg(5, 20, 90, 20)},
        {"thick_vertical", SOLID_LINE, THICK_WIDTH, seg(50, 5, 50, 90)},
        {"thick_shallow", SOLID_LINE, THICK_WIDTH, seg(5, 5, 200, 77)},
        {"thick_steep", SOLID_LINE, THICK_WIDTH, seg(5, 5, 44, 190)},
        {"thick_diagonal", SOLID_LINE, THICK_WIDTH, seg(5, 5, 105, 105)},
        {"thick_point", SOLID_LINE, THICK_WIDTH, seg(7, 7, 7, 7)},
        {"dotted_thick_sloped", DOTTED_LINE, THICK_WIDTH, seg(100, 5, 10, 150)},
    };
    for (const OnceCase& c : cases) {
        setlinestyle(c.style, 0, c.thickness);
        clear_screen();
        // The previous round ended in XOR_PUT, so copying has to be selected again for the
        // reference picture.
        setwritemode(COPY_PUT);
        c.draw();
        const std::vector<uint8_t> copied = frame_copy();
        // A shape that drew nothing would pass both comparisons below.
        ASSERT_GT(count_set(0, 0, 639, 199), 0) << c.name;
        clear_screen();
        setwritemode(XOR_PUT);
        c.draw();
        // A pixel hit twice by XOR turns dark again and would be missing here, typically at
        // corners or where thick sides meet.
        EXPECT_EQ(frame_copy(), copied) << c.name << ": some pixel was written twice";
        c.draw();
        EXPECT_EQ(count_set(0, 0, 639, 199), 0) << c.name << ": XOR twice left pixels behind";
    }
}

TEST_F(DeviceLines, RectangleSidesEachStartThePatternAtTheirCorner) {
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    // The sides are 10 and 6 pixels long, so two on and two off begins and ends lit on each of
    // them.
    rectangle(1, 1, 10, 6);
    EXPECT_TRUE(art_is(0, 0, R"(
        ............
        .##..##..##.
        .#........#.
        ............
        ............
        .#........#.
        .##..##..##.
        ............)"));
}

TEST_F(DeviceLines, ThickRectangleIsABandThreePixelsWideWithSquareCorners) {
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    // The band reaches one pixel to either side of the given outline: 2 to 11 across and 2 to 9
    // down, leaving a hole of 4 x 2 pixels.
    rectangle(3, 3, 10, 8);
    EXPECT_TRUE(art_is(1, 1, R"(
        ............
        .##########.
        .##########.
        .##########.
        .###....###.
        .###....###.
        .##########.
        .##########.
        .##########.
        ............)"));
}

TEST_F(DeviceLines, ThinRectangleIsItsFourSides) {
    rectangle(12, 6, 2, 2);  // corners given the other way round
    EXPECT_TRUE(art_is(1, 1, R"(
        .............
        .###########.
        .#.........#.
        .#.........#.
        .#.........#.
        .###########.
        .............)"));
}

TEST_F(DeviceLines, XorRectangleShowsBothSidesWhereTheyShareAByte) {
    setwritemode(XOR_PUT);
    // x = 9 and x = 14 are bits 0x40 and 0x02 of the same byte. Both sides must be combined with
    // it, neither undoing the other.
    rectangle(9, 1, 14, 4);
    EXPECT_TRUE(art_is(8, 0, R"(
        ........
        .######.
        .#....#.
        .#....#.
        .######.
        ........)"));
}

}  // namespace
}  // namespace somarik
