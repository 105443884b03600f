/// @file
/// Glyphs: the bitmap format every picture of the system uses (hot spot x and
/// y as signed bytes, 16-bit width - 1, 16-bit height - 1, then the rows), and
/// drawing one on the screen cropped to the device viewport.
#pragma once

#include <cstdint>

namespace somarik {

constexpr int GLYPH_HEADER_BYTES = 6;  ///< hot spot x, hot spot y, width - 1 (16 bits), height - 1 (16 bits); the rows follow

/// When not 0, glyphs are drawn whole instead of cropped to the viewport.
/// The window system sets it while it redraws the windows a hidden one
/// uncovered, for the new top window only (win/hide.cpp), and clears it after.
extern uint8_t gfx_glyph_nocrop;

/// One character of the built-in font at (x, y) in a style; returns the advance.
int16_t txt_draw_char_abs(int16_t x, int16_t y, uint16_t code, uint16_t style);
/// op: COPY_PUT, XOR_PUT, OR_PUT, AND_PUT or NOT_PUT.
void gfx_put_glyph_abs(int16_t x, int16_t y, const uint8_t* glyph, int16_t op);
/// Local coordinates; 1 drawn, 0 refused by the fit test.
int16_t gfx_put_glyph(int16_t x, int16_t y, const uint8_t* glyph, int16_t op);

}  // namespace somarik
