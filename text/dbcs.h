// Shift-JIS double-byte characters: the 16x16 pattern comes from a font
// source of the machine, is wrapped in a glyph and drawn; every character is
// 16 pixels wide.
#pragma once

#include <cstdint>

#include <somarik/text/sjis.h>

namespace somarik {

constexpr int DBCS_GLYPH_BYTES = 38;
constexpr int16_t DBCS_ADVANCE = 16;  // the width of every double-byte character, in every style
extern uint8_t dbcs_glyph[DBCS_GLYPH_BYTES];

// Lead bytes: 81h-9Fh and E0h-EFh.
inline bool txt_is_lead_byte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF); }

int16_t txt_put_dbcs_abs(int16_t x, int16_t y, uint16_t code, uint16_t style);
int16_t txt_put_dbcs(uint16_t code);
void txt_draw_dbcs_abs(const char* pairs);
void dbcs_fetch(uint16_t code, uint8_t* rows32);

}  // namespace somarik
