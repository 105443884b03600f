// The controls' small pictures in the glyph format, drawn as text: every row
// is a string of '#' (ink) and '.' (paper), top row first. The rows become the
// glyph's bytes at compile time; rows of different lengths or any other
// character do not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <somarik/text/glyph.h>

namespace somarik {

namespace ctl_glyph_detail {

// Not constexpr: reaching it while a glyph is built stops the compilation.
inline void glyph_rows_may_only_hold_dots_and_hashes() {}

template <size_t ROW_CHARS, size_t ROWS>
constexpr size_t glyph_bytes = GLYPH_HEADER_BYTES + (ROW_CHARS - 1 + 7) / 8 * ROWS;

inline constexpr void put_word(uint8_t* at, size_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// A glyph with the hot spot (hot_x, hot_y) from its rows.
template <size_t FIRST, size_t... REST>
consteval std::array<uint8_t, glyph_bytes<FIRST, 1 + sizeof...(REST)>> glyph_art(int8_t hot_x, int8_t hot_y,
                                                                                  const char (&first)[FIRST],
                                                                                  const char (&... rest)[REST]) {
    static_assert(((REST == FIRST) && ...), "every row of a glyph has the same width");
    constexpr size_t width = FIRST - 1;
    constexpr size_t height = 1 + sizeof...(REST);
    constexpr size_t stride = (width + 7) / 8;
    static_assert(width >= 1 && width <= 256 && height <= 256, "a glyph is 1 to 256 pixels each way");
    const char* rows[] = {first, rest...};
    std::array<uint8_t, glyph_bytes<FIRST, height>> g{};
    g[0] = static_cast<uint8_t>(hot_x);
    g[1] = static_cast<uint8_t>(hot_y);
    put_word(&g[2], width - 1);
    put_word(&g[4], height - 1);
    for (size_t r = 0; r < height; ++r) {
        for (size_t c = 0; c < width; ++c) {
            const char ch = rows[r][c];
            if (ch == '#')
                g[GLYPH_HEADER_BYTES + r * stride + c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
            else if (ch != '.')
                glyph_rows_may_only_hold_dots_and_hashes();
        }
    }
    return g;
}

}  // namespace ctl_glyph_detail

// The spin arrows of a value field, 13 x 17, hot spot (0, 0): a rounded
// outline split at row 8, stepping up above the line and down below it.
inline constexpr auto CTL_GLYPH_SPIN = ctl_glyph_detail::glyph_art(
    0, 0,
    "..#########..",
    ".#.........#.",
    "#...........#",
    "#.....#.....#",
    "#....###....#",
    "#...#####...#",
    "#..#######..#",
    "#...........#",
    "#############",
    "#...........#",
    "#..#######..#",
    "#...#####...#",
    "#....###....#",
    "#.....#.....#",
    "#...........#",
    ".#.........#.",
    "..#########..");

// The knob of a slider, 15 x 5, hot spot (7, 2), always drawn exclusive-or
// over the three-pixel track. The track's columns (6 to 8) carry no ink, so
// on the track the knob reads as a rounded bar with a line along its middle
// that the track runs through, and drawing it a second time gives back the
// track untouched.
inline constexpr auto CTL_GLYPH_KNOB = ctl_glyph_detail::glyph_art(
    7, 2,
    ".#####...#####.",
    "#.............#",
    "######...######",
    "#.............#",
    ".#####...#####.");

// The arrows under a slider, 21 x 6, hot spot (10, 0): stepping down on the
// left half, up on the right half; the top row and the three middle columns
// stay free.
inline constexpr auto CTL_GLYPH_SLIDER_ARROWS = ctl_glyph_detail::glyph_art(
    10, 0,
    ".....................",
    "#########.......#....",
    ".#######.......###...",
    "..#####.......#####..",
    "...###.......#######.",
    "....#.......#########");

// The arrow buttons of a list box's title bar, 15 x 15, hot spot (0, 0).
inline constexpr auto CTL_GLYPH_LIST_UP = ctl_glyph_detail::glyph_art(
    0, 0,
    "..###########..",
    ".#...........#.",
    "#.............#",
    "#.............#",
    "#.............#",
    "#......#......#",
    "#.....###.....#",
    "#....#####....#",
    "#...#######...#",
    "#..#########..#",
    "#.............#",
    "#.............#",
    "#.............#",
    ".#...........#.",
    "..###########..");

inline constexpr auto CTL_GLYPH_LIST_DOWN = ctl_glyph_detail::glyph_art(
    0, 0,
    "..###########..",
    ".#...........#.",
    "#.............#",
    "#.............#",
    "#.............#",
    "#..#########..#",
    "#...#######...#",
    "#....#####....#",
    "#.....###.....#",
    "#......#......#",
    "#.............#",
    "#.............#",
    "#.............#",
    ".#...........#.",
    "..###########..");

}  // namespace somarik
