// The tables behind text/unicode.h: the Unicode code point of every JIS X
// 0208 character, and the reverse, sorted by code point for a binary search.
// text/jis_unicode_table.cpp holds them, written by tools/jis_unicode_table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace somarik::jis {

constexpr int FIRST = 0x21;  // first row and cell byte
constexpr int LAST = 0x7E;
constexpr int SIDE = LAST - FIRST + 1;
constexpr size_t JIS_CODES = static_cast<size_t>(SIDE) * SIDE;
constexpr size_t UNICODE_TO_SJIS_COUNT = 6879;

struct UnicodeSjis {
    uint16_t code_point;
    uint16_t sjis;
};

extern const std::array<uint16_t, JIS_CODES> JIS_TO_UNICODE;
extern const std::array<UnicodeSjis, UNICODE_TO_SJIS_COUNT> UNICODE_TO_SJIS;

}  // namespace somarik::jis
