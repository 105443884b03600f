/// @file
/// Text styles: how a character of the built-in font is drawn, and the
/// character cell of the current style.
#pragma once

#include <cstdint>

namespace somarik {

/// Text styles, the argument of txt_set_style.
constexpr uint16_t TXT_STYLE_NORMAL = 0;       ///< normal
constexpr uint16_t TXT_STYLE_BOLD = 1;         ///< bold, 9 pixels a character (double-byte: exclusive-or)
constexpr uint16_t TXT_STYLE_NORMAL_OR = 2;    ///< normal (double-byte characters: OR)
constexpr uint16_t TXT_STYLE_UNDERLINE = 3;    ///< underlined (double-byte characters: AND)
constexpr uint16_t TXT_STYLE_INVERSE = 4;      ///< inverse
constexpr uint16_t TXT_STYLE_XOR = 5;          ///< exclusive-or: drawn twice it is gone
constexpr uint16_t TXT_STYLE_TRANSPARENT = 6;  ///< transparent: only the set pixels are drawn
constexpr uint16_t TXT_STYLE_GREY = 7;         ///< grey

extern uint16_t txt_style;  ///< style of all text output
extern int16_t txt_char_w;  ///< advance of one character: 8, or 9 in bold
/// Line height: 16. The local writer moves down by it at each line feed; a
/// program may widen it for one text and give it back (the demonstration's
/// windows do).
extern int16_t txt_line_h;

/// Selects a text style for all later text (one of the TXT_STYLE_ constants:
/// 0 normal, 1 bold, 2 normal, 3 underlined, 4 inverse, 5 exclusive-or,
/// 6 transparent, 7 grey) and sets txt_char_w and txt_line_h from it.
void txt_set_style(uint16_t style);
/// The advance of one character in a style: 9 in bold (1), else 8.
int16_t txt_char_width(uint16_t style);
/// The line height of a style: 16.
int16_t txt_char_height(uint16_t style);
/// Moves the absolute text cursor to a character cell of the current style.
void txt_goto_cell(int16_t column, int16_t row);

}  // namespace somarik
