// Text output at the text cursors in the current style. The absolute writers
// draw at the absolute cursor with no clipping; the local writers draw at the
// local cursor and drop every glyph that does not fit the clip rectangle.
// Shift-JIS lead bytes go to the double-byte writer with the byte after them.
#pragma once

#include <cstdint>

namespace somarik {

extern int16_t txt_tab_width;  // blanks a tab writes in the local writer: 8

void txt_draw_abs(const char* s);
void txt_putc_abs(uint8_t c);
void txt_spaces_abs(int16_t n);
void txt_draw(const char* s);  // null draws nothing
int16_t txt_putc(uint8_t c);
void txt_spaces(int16_t n);
// Exactly len characters and a NUL into dst: controls and bytes from 80h up
// become blanks, short texts are padded with blanks.
void txt_fit(const char* src, char* dst, int16_t len);

// The width in pixels that txt_draw gives the text in the current style: each
// character of the built-in font txt_char_w (9 in bold), each double-byte
// character 16, a tab txt_tab_width blanks, other control bytes nothing. A
// text of several lines (line feeds) gives its widest line. Clipping is not
// counted: the width is the one the text has where it fits. 0 for null;
// widths beyond 32767 give 32767.
int16_t txt_width(const char* s);

}  // namespace somarik
