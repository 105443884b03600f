// Bars: fill styles, the user pattern, alignment to the screen.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "tests/gfx/device_art.h"

namespace somarik {
namespace {

using device_test::art_is;
using device_test::bit_in;
using device_test::clear_screen;
using device_test::count_set;
using device_test::DeviceTest;
using device_test::frame_copy;
using device_test::px;

// Checks what bar() paints for the fill styles, the user pattern and both fill colours. Most tests
// set a fill, paint a bar and count or compare pixels; tile_of() captures one 8x8 tile of a style,
// which density() and diagonal() then judge by its look instead of by exact bytes. The tests rely
// on a fresh device starting with a solid fill in colour 1, and on clear_screen() putting that
// fill back.
class DeviceFill : public DeviceTest {};

constexpr uint8_t DESKTOP[8] = {0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55};

// One 8x8 tile of the pattern that a bar of the given style paints.
using Tile = std::array<std::array<int, 8>, 8>;
// Paints at the screen origin, where the tile starts at its first row and column. It wipes the
// screen and leaves the given style selected, so callers must set their own fill afterwards.
Tile tile_of(int16_t style) {
    clear_screen();
    setfillstyle(style, 1);
    bar(0, 0, 7, 7);
    Tile t{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) t[y][x] = px(x, y);
    return t;
}
int density(const Tile& t) {
    int n = 0;
    for (const auto& row : t)
        for (int v : row) n += v;
    return n;
}
// Every set pixel continues to the next row shifted by dx (wrapping).
bool diagonal(const Tile& t, int dx) {
    // Adding 8 keeps the index from going negative: x 0 with dx -1 gives 7. An empty tile passes,
    // so the callers need a separate check that something is set.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (t[y][x] && !t[(y + 1) % 8][(x + dx + 8) % 8]) return false;
    return true;
}

TEST_F(DeviceFill, EmptyFillIsBackgroundWhateverTheColour) {
    bar(0, 0, 639, 199);
    setfillstyle(EMPTY_FILL, 1);
    bar(10, 10, 20, 20);
    EXPECT_EQ(count_set(10, 10, 20, 20), 0);
    // These two pixels touch the cleared box from outside and show that the bar did not spread
    // past its edges.
    EXPECT_EQ(px(9, 10), 1);
    EXPECT_EQ(px(21, 20), 1);
}

TEST_F(DeviceFill, SolidFillPaintsEveryPixelInTheFillColour) {
    bar(3, 2, 17, 9);
    // Columns 3 to 17 and rows 2 to 9 make 15 * 8 = 120 pixels. The same count for the screen and
    // for the box means that nothing lies outside.
    EXPECT_EQ(count_set(0, 0, 639, 199), 15 * 8);
    EXPECT_EQ(count_set(3, 2, 17, 9), 15 * 8);
    setfillstyle(SOLID_FILL, 0);
    bar(5, 3, 6, 9);
    // The bar in colour 0 takes out 2 columns by 7 rows, which leaves 106.
    EXPECT_EQ(count_set(3, 2, 17, 9), 15 * 8 - 2 * 7);
}

TEST_F(DeviceFill, PatternsWithColourZeroClearTheBar) {
    bar(0, 0, 63, 31);
    for (int16_t style = LINE_FILL; style <= CLOSE_DOT_FILL; ++style) {
        // Painted solid again before each style; otherwise the box would still be clear from the
        // last pass and a style that painted nothing would pass.
        setfillstyle(SOLID_FILL, 1);
        bar(0, 0, 63, 31);
        setfillstyle(style, 0);
        bar(0, 0, 63, 31);
        EXPECT_EQ(count_set(0, 0, 63, 31), 0) << style;
    }
}

TEST_F(DeviceFill, CloseDotsAreAFineRegularGrid) {
    setfillstyle(CLOSE_DOT_FILL, 1);
    bar(0, 0, 11, 3);
    EXPECT_TRUE(art_is(0, 0, R"(
        #.#.#.#.#.#.
        ............
        #.#.#.#.#.#.
        ............)"));
}

TEST_F(DeviceFill, PatternFillsLookLikeTheirNames) {
    const Tile line_fill = tile_of(LINE_FILL);
    for (const auto& row : line_fill) {
        int n = 0;
        for (int v : row) n += v;
        EXPECT_TRUE(n == 0 || n == 8) << "LINE_FILL rows are whole lines or empty";
    }
    // Rows that are all empty would satisfy the loop above, so at least one line must exist.
    EXPECT_GT(density(line_fill), 0);
    // Going down a row, a slash moves one pixel left and a backslash one pixel right.
    EXPECT_TRUE(diagonal(tile_of(LTSLASH_FILL), -1));
    EXPECT_TRUE(diagonal(tile_of(SLASH_FILL), -1));
    EXPECT_TRUE(diagonal(tile_of(BKSLASH_FILL), 1));
    EXPECT_TRUE(diagonal(tile_of(LTBKSLASH_FILL), 1));
    EXPECT_LT(density(tile_of(LTSLASH_FILL)), density(tile_of(SLASH_FILL)));
    EXPECT_LT(density(tile_of(LTBKSLASH_FILL)), density(tile_of(BKSLASH_FILL)));
    const Tile hatch = tile_of(HATCH_FILL);
    bool full_row = false, full_column = false;
    for (int i = 0; i < 8; ++i) {
        int r = 0, c = 0;
        for (int j = 0; j < 8; ++j) {
            // One pass sums row i and column i together by swapping the indexes.
            r += hatch[i][j];
            c += hatch[j][i];
        }
        full_row |= r == 8;
        full_column |= c == 8;
    }
    EXPECT_TRUE(full_row && full_column) << "HATCH_FILL is a grid of lines";
    // The cross-hatch is both light diagonals at once.
    const Tile slash = tile_of(LTSLASH_FILL), backslash = tile_of(LTBKSLASH_FILL), xhatch = tile_of(XHATCH_FILL);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(xhatch[y][x], slash[y][x] | backslash[y][x]) << x << "," << y;
    EXPECT_LT(density(tile_of(WIDE_DOT_FILL)), density(tile_of(CLOSE_DOT_FILL)));
    // Twelve different looks (EMPTY .. CLOSE_DOT); none but SOLID is full.
    std::set<Tile> looks;
    // The style numbers from EMPTY_FILL to CLOSE_DOT_FILL are consecutive, and the set drops equal
    // tiles, so 12 entries mean that no two styles look the same.
    for (int16_t style = EMPTY_FILL; style <= CLOSE_DOT_FILL; ++style) {
        const Tile t = tile_of(style);
        looks.insert(t);
        EXPECT_TRUE(style == SOLID_FILL || density(t) < 64) << style;
        EXPECT_TRUE(style == EMPTY_FILL || density(t) > 0) << style;
    }
    EXPECT_EQ(looks.size(), 12u);
}

TEST_F(DeviceFill, DesktopPatternAsTheUserFill) {
    setfillpattern(DESKTOP, 1);
    FillSettings f;
    getfillsettings(&f);
    // setfillpattern() also selects the user fill, without a call to setfillstyle().
    EXPECT_EQ(f.pattern, USER_FILL);
    EXPECT_EQ(f.colour, 1);
    uint8_t back[8] = {};
    getfillpattern(back);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 8), std::vector<uint8_t>(DESKTOP, DESKTOP + 8));
    bar(0, 0, 639, 199);
    EXPECT_TRUE(art_is(0, 0, R"(
        ##########
        .#.#.#.#.#
        ##########
        .#.#.#.#.#)"));
    // The art covers just a corner; this checks all 128000 pixels, so a pattern that drifts
    // further along a row or down the screen is found.
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x) wrong += px(x, y) != ((y % 2 == 0) || (x % 2 == 1));
    EXPECT_EQ(wrong, 0);
}

TEST_F(DeviceFill, UserFillStyleKeepsTheLastUserPattern) {
    // The first and last rows differ, so a pattern stored upside down would show.
    const uint8_t mine[8] = {0x81, 0, 0, 0, 0, 0, 0, 0x18};
    setfillpattern(mine, 1);
    // Another style in between must not lose the stored pattern, which USER_FILL then brings back.
    setfillstyle(SOLID_FILL, 1);
    setfillstyle(USER_FILL, 1);
    bar(0, 0, 7, 7);
    EXPECT_TRUE(art_is(0, 0, R"(
        #......#
        ........
        ........
        ........
        ........
        ........
        ........
        ...##...)"));
}

TEST_F(DeviceFill, PatternsAreAlignedToTheScreenNotTheBar) {
    for (int16_t style : {int16_t{CLOSE_DOT_FILL}, int16_t{USER_FILL}, int16_t{SLASH_FILL}}) {
        // The reference: the whole screen painted at once.
        if (style == USER_FILL) {
            setfillpattern(DESKTOP, 1);
        } else {
            setfillstyle(style, 1);
        }
        setviewport(0, 0, 639, 199, 1);
        bar(0, 0, 639, 199);
        const std::vector<uint8_t> whole = frame_copy();
        // Patches at odd places, through a moved viewport.
        clear_screen();
        // clear_screen() has selected the solid fill, so the style is chosen again. For USER_FILL
        // this relies on the pattern set above being kept.
        setfillstyle(style, 1);
        // Offsets 3 and 5 are no multiples of 8, so a pattern that started at the viewport or at
        // the bar would not match the reference.
        setviewport(3, 5, 300, 150, 1);
        // The last patch ends at (169, 61), well inside the viewport, so no bar is cut and the
        // loop below can check each one whole.
        for (int k = 0; k < 5; ++k) bar(int16_t(k * 37), int16_t(k * 13), int16_t(k * 37 + 21), int16_t(k * 13 + 9));
        setviewport(0, 0, 639, 199, 1);
        // 163 % 8 is 3, so the first row painted is the fourth of the tile.
        bar(0, 163, 639, 190);  // whole rows from a row that is no multiple of 8
        int wrong = 0;
        for (int y = 163; y <= 190; ++y)
            for (int x = 0; x < 640; ++x) wrong += px(x, y) != bit_in(whole, x, y);
        EXPECT_EQ(count_set(0, 191, 639, 199), 0) << style;
        for (int k = 0; k < 5; ++k)
            for (int y = 5 + k * 13; y <= 5 + k * 13 + 9; ++y)
                for (int x = 3 + k * 37; x <= 3 + k * 37 + 21; ++x)
                    wrong += px(x, y) != bit_in(whole, x, y);
        EXPECT_EQ(wrong, 0) << style;
    }
}

TEST_F(DeviceFill, BarIsNormalizedAndIgnoresTheWriteMode) {
    setwritemode(XOR_PUT);
    bar(20, 15, 10, 5);
    // The same box with its corners in order. Under XOR it would cancel the first bar and leave 0
    // pixels instead of 11 * 11 = 121.
    bar(10, 5, 20, 15);
    EXPECT_EQ(count_set(0, 0, 639, 199), 11 * 11);
    EXPECT_EQ(count_set(10, 5, 20, 15), 11 * 11);
}

TEST_F(DeviceFill, OutOfRangeFillStyleKeepsTheCurrentFill) {
    setfillstyle(CLOSE_DOT_FILL, 1);
    // The refused call leaves the dotted fill in force; had it fallen back to solid or empty, the
    // art would differ.
    setfillstyle(13, 1);
    bar(0, 0, 7, 1);
    EXPECT_TRUE(art_is(0, 0, "#.#.#.#.\n........"));
}

}  // namespace
}  // namespace somarik
