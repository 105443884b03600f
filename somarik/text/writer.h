/// @file
/// Text output at the text cursors in the current style. The absolute writers
/// draw at the absolute cursor with no clipping; the local writers draw at the
/// local cursor and drop every glyph that does not fit the clip rectangle.
/// Shift-JIS lead bytes go to the double-byte writer with the byte after them.
#pragma once

#include <cstdint>

namespace somarik {

extern int16_t txt_tab_width;  ///< blanks a tab writes in the local writer: 8

/// Guarded: writes the text at the absolute cursor in the current style,
/// with no clipping, and moves the cursor on. A line feed goes down 16
/// pixels to the line's start; other control bytes show their font
/// pictures; double-byte characters are 16 wide. Null writes nothing.
void txt_draw_abs(const char* s);
/// Unguarded: one character of the built-in font at the absolute cursor,
/// which moves on; codes below 20h are ignored.
void txt_putc_abs(uint8_t c);
/// n blanks at the absolute cursor.
void txt_spaces_abs(int16_t n);
/// Guarded: writes the text at the local cursor in the current style, each
/// character tested as txt_putc tests it, so that what does not fit the
/// clip rectangle is dropped; the rest of a refused line is refused too. A
/// line feed goes one line down to the line's start, a tab writes
/// txt_tab_width blanks, other control bytes are ignored. Afterwards the
/// absolute cursor stands where the local one does. Null draws nothing.
void txt_draw(const char* s);
/// Unguarded: one character at the local cursor when its cell ends two
/// pixels inside the clip rectangle's right and bottom edges (and the
/// screen's); the cursor moves on only then. 1 drawn, 0 refused.
int16_t txt_putc(uint8_t c);
/// n blanks at the local cursor (txt_putc).
void txt_spaces(int16_t n);
/// Exactly len characters and a NUL into dst: controls and bytes from 80h up
/// become blanks, short texts are padded with blanks.
void txt_fit(const char* src, char* dst, int16_t len);

/// The width in pixels that txt_draw gives the text in the current style: each
/// character of the built-in font txt_char_w (9 in bold), each double-byte
/// character 16, a tab txt_tab_width blanks, other control bytes nothing. A
/// text of several lines (line feeds) gives its widest line. Clipping is not
/// counted: the width is the one the text has where it fits. 0 for null;
/// widths beyond 32767 give 32767.
int16_t txt_width(const char* s);

}  // namespace somarik
