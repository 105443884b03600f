/// @file
/// Shift-JIS double-byte characters: the 16x16 pattern comes from a font
/// source of the machine, is wrapped in a glyph and drawn; every character is
/// 16 pixels wide.
#pragma once

#include <cstddef>
#include <cstdint>

#include <somarik/text/sjis.h>

namespace somarik {

constexpr int DBCS_GLYPH_BYTES = 38;  ///< a 16x16 glyph record: header and 32 bytes of rows
constexpr int16_t DBCS_ADVANCE = 16;  ///< the width of every double-byte character, in every style
extern uint8_t dbcs_glyph[DBCS_GLYPH_BYTES];  ///< the glyph record every double-byte character is drawn through

/// Lead bytes: 81h-9Fh and E0h-EFh.
inline bool txt_is_lead_byte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF); }
/// Trail bytes of a Shift-JIS double-byte code: 40h-7Eh and 80h-FCh.
inline bool txt_is_trail_byte(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
/// Bytes of the longest beginning of s, up to its NUL and at most limit bytes,
/// that cuts no double-byte character in two (a lead byte and the byte after
/// it, as the text writers pair them). Null gives 0.
size_t txt_whole_chars(const char* s, size_t limit);

/// One double-byte character (lead byte * 256 + trail byte) at (x, y) in a
/// style, its pattern from the machine's font source (a hollow box when it
/// has none). Nothing is drawn at a negative x or y. Returns 16, the advance.
int16_t txt_put_dbcs_abs(int16_t x, int16_t y, uint16_t code, uint16_t style);
/// One double-byte character at the local cursor, with txt_putc's fit test
/// for two cells; the cursor moves on by 16 when drawn. 1 drawn, 0 refused.
int16_t txt_put_dbcs(uint16_t code);
/// Writes byte pairs at the absolute cursor as double-byte characters,
/// until a pair with a zero byte; no lead-byte test.
void txt_draw_dbcs_abs(const char* pairs);
/// The code's 16x16 pattern (32 bytes, two a row) from the current font
/// source into rows32; the fallback box when the source has none.
void dbcs_fetch(uint16_t code, uint8_t* rows32);

}  // namespace somarik
