/// @file
/// The built-in 8x16 font: 256 glyph records of 22 bytes, indexed by the
/// character code, followed by the character width and line height words.
#pragma once

#include <cstddef>
#include <cstdint>

namespace somarik {

constexpr size_t FONT_GLYPH_BYTES = 22;  ///< 6-byte glyph header + 16 one-byte rows

/// The built-in font's table.
struct FontTable {
    uint8_t glyphs[256][FONT_GLYPH_BYTES];  ///< one glyph record (header and 16 rows) for each character code
    uint16_t char_width;  ///< 8
    uint16_t line_height;  ///< 16
};

extern const FontTable txt_font;  ///< the built-in 8x16 font: ASCII, half-width katakana, box drawing, symbols

}  // namespace somarik
