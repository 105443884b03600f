// The window manager's small pictures in the glyph format: the four scroll
// bar arrows and the mark a press leaves in the close box. Rows are written
// as they look, most significant bit leftmost.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <somarik/text/glyph.h>

namespace somarik {

namespace win_glyph_detail {

// A glyph of up to 16 pixels' width from 16-bit rows (hot spot 0, 0).
template <size_t N>
constexpr std::array<uint8_t, GLYPH_HEADER_BYTES + 2 * N> wide(uint16_t width, const uint16_t (&rows)[N]) {
    std::array<uint8_t, GLYPH_HEADER_BYTES + 2 * N> g{};
    g[2] = static_cast<uint8_t>(width - 1);
    g[4] = static_cast<uint8_t>(N - 1);
    for (size_t i = 0; i < N; ++i) {
        g[GLYPH_HEADER_BYTES + 2 * i] = static_cast<uint8_t>(rows[i] >> 8);
        g[GLYPH_HEADER_BYTES + 2 * i + 1] = static_cast<uint8_t>(rows[i] & 0xFF);
    }
    return g;
}

// A glyph 8 pixels wide from one byte a row.
template <size_t N>
constexpr std::array<uint8_t, GLYPH_HEADER_BYTES + N> narrow(const uint8_t (&rows)[N]) {
    std::array<uint8_t, GLYPH_HEADER_BYTES + N> g{};
    g[2] = 7;
    g[4] = static_cast<uint8_t>(N - 1);
    for (size_t i = 0; i < N; ++i) g[GLYPH_HEADER_BYTES + i] = rows[i];
    return g;
}

}  // namespace win_glyph_detail

inline constexpr auto WIN_GLYPH_UP = win_glyph_detail::wide(
    15, {0x0100, 0x0280, 0x0440, 0x0820, 0x1010, 0x2008, 0x4004, 0xF01E, 0x1010, 0x1010, 0x1010, 0x1010, 0x1010,
         0x1010, 0x1FF0, 0x0000});

inline constexpr auto WIN_GLYPH_DOWN = win_glyph_detail::wide(
    15, {0x0000, 0x1FF0, 0x1010, 0x1010, 0x1010, 0x1010, 0x1010, 0x1010, 0xF01E, 0x4004, 0x2008, 0x1010, 0x0820,
         0x0440, 0x0280, 0x0100});

inline constexpr auto WIN_GLYPH_RIGHT = win_glyph_detail::wide(
    16, {0x0080, 0x00C0, 0x00A0, 0x3F90, 0x4008, 0x4004, 0x4002, 0x4001, 0x4002, 0x4004, 0x4008, 0x3F90, 0x00A0,
         0x00C0, 0x0080, 0x0000});

inline constexpr auto WIN_GLYPH_LEFT = win_glyph_detail::wide(
    16, {0x0000, 0x0100, 0x0300, 0x0500, 0x09FE, 0x1002, 0x2002, 0x4002, 0x8002, 0x4002, 0x2003, 0x1002, 0x09FE,
         0x0500, 0x0300, 0x0100});

inline constexpr auto WIN_GLYPH_CLOSE_MARK =
    win_glyph_detail::narrow({0x00, 0x22, 0x14, 0x00, 0x63, 0x00, 0x14, 0x22});

}  // namespace somarik
