// The picture of the gallery's picture button: a palmtop computer, opened,
// with two windows on its screen. Drawn as text, '#' ink and '.' paper, top
// row first, and turned into the glyph format at compile time: hot spot x and
// y, width - 1 and height - 1 (16 bits each, low byte first), then the rows
// in whole bytes, the most significant bit leftmost.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <somarik/text/glyph.h>

namespace somarik {

namespace gallery_picture_detail {

// Not constexpr: reaching it while the picture is built stops the compilation.
inline void rows_hold_only_dots_and_hashes_of_one_width() {}

template <size_t W, size_t H>
consteval std::array<uint8_t, GLYPH_HEADER_BYTES + (W + 7) / 8 * H> glyph_from_art(
    const std::array<std::string_view, H>& rows) {
    constexpr size_t stride = (W + 7) / 8;
    std::array<uint8_t, GLYPH_HEADER_BYTES + stride * H> g{};
    g[2] = static_cast<uint8_t>((W - 1) & 0xFF);
    g[3] = static_cast<uint8_t>((W - 1) >> 8);
    g[4] = static_cast<uint8_t>((H - 1) & 0xFF);
    g[5] = static_cast<uint8_t>((H - 1) >> 8);
    for (size_t r = 0; r < H; ++r) {
        if (rows[r].size() != W) rows_hold_only_dots_and_hashes_of_one_width();
        for (size_t c = 0; c < W; ++c) {
            if (rows[r][c] == '#')
                g[GLYPH_HEADER_BYTES + r * stride + c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
            else if (rows[r][c] != '.')
                rows_hold_only_dots_and_hashes_of_one_width();
        }
    }
    return g;
}

constexpr size_t PICTURE_W = 30;
constexpr size_t PICTURE_H = 28;

}  // namespace gallery_picture_detail

inline constexpr auto GALLERY_PALMTOP = gallery_picture_detail::glyph_from_art<
    gallery_picture_detail::PICTURE_W, gallery_picture_detail::PICTURE_H>({
    "..............................",
    "..##########################..",
    ".#..........................#.",
    ".#.########################.#.",
    ".#.#......................#.#.",
    ".#.#.########.............#.#.",
    ".#.#.#.#.#.##.............#.#.",
    ".#.#.########.............#.#.",
    ".#.#.#......#..#########..#.#.",
    ".#.#.#......#..##.#.#.##..#.#.",
    ".#.#.########..#########..#.#.",
    ".#.#...........#.......#..#.#.",
    ".#.#...........#.......#..#.#.",
    ".#.#...........#########..#.#.",
    ".#.#......................#.#.",
    ".#.########################.#.",
    ".#..........................#.",
    "..##########################..",
    ".############################.",
    "#............................#",
    "#.##.##.##.##.##.##.##.##.##.#",
    "#............................#",
    "#.##.##.##.##.##.##.##.##.##.#",
    "#............................#",
    "#.##.##.##.########.##.##.##.#",
    "#............................#",
    ".############################.",
    "..............................",
});

}  // namespace somarik
