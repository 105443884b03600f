// The board's double-byte font: an image in flash, linked in when the build
// asks for one (board/CMakeLists.txt, SOMARIK_BOARD_FONT), otherwise none, and
// every double-byte character is drawn as the placeholder box.
//
// The image: BOARD_FONT_MAGIC, the number of characters (4 bytes,
// little-endian), their Shift-JIS codes in rising order (2 bytes each,
// little-endian), then each character's 16 rows of 2 bytes in the same order.
#pragma once

#include <cstdint>

namespace somarik::host {

constexpr char BOARD_FONT_MAGIC[4] = {'S', 'K', 'F', 'N'};
constexpr uint32_t BOARD_FONT_ROW_BYTES = 32;  // one character's rows

// The rows of a Shift-JIS code in the image, or null (no image, no such character).
const uint8_t* board_font_rows(uint16_t sjis);
// Bytes of the image linked in (0 without one).
uint32_t board_font_bytes();

}  // namespace somarik::host
