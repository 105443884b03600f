// Text styles: how a character of the built-in font is drawn, and the
// character cell of the current style.
#pragma once

#include <cstdint>

namespace somarik {

extern uint16_t txt_style;  // style of all text output
extern int16_t txt_char_w;  // advance of one character: 8, or 9 in bold
extern int16_t txt_line_h;  // line height: 16

void txt_set_style(uint16_t style);
int16_t txt_char_width(uint16_t style);
int16_t txt_char_height(uint16_t style);

}  // namespace somarik
