/*
 * Keeps the current text style and the character cell derived from it, by which cell positions are
 * scaled. The cell is 0 by 0 until txt_set_style runs, so call that before txt_goto_cell.
 */
#include <somarik/text/style.h>

#include <somarik/gfx/context.h>
#include <somarik/reset_parts_internal.h>

namespace somarik {

uint16_t txt_style = 0;
int16_t txt_char_w = 0;
int16_t txt_line_h = 0;

namespace {
// The built-in font's cell; the font table's trailing words carry the same.
constexpr int16_t FONT_CHAR_W = 8;
constexpr int16_t FONT_LINE_H = 16;
}  // namespace

void txt_set_style(uint16_t style) {
    txt_style = style;
    txt_char_w = txt_char_width(style);
    txt_line_h = txt_char_height(style);
}

int16_t txt_char_width(uint16_t style) { return style == 1 ? FONT_CHAR_W + 1 : FONT_CHAR_W; }
int16_t txt_char_height(uint16_t style) {
    (void)style;
    return FONT_LINE_H;
}

void txt_goto_cell(int16_t column, int16_t row) {
    // In bold (9 by 16), column 10 of row 2 gives 90, 32.
    txt_goto_abs(static_cast<int16_t>(column * txt_char_w), static_cast<int16_t>(row * txt_line_h));
}

// Unlike txt_set_style(0), which gives an 8 by 16 cell, this leaves it empty.
void text_style_reset_state() {
    txt_style = 0;
    txt_char_w = 0;
    txt_line_h = 0;
}

}  // namespace somarik
