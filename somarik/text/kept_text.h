/// @file
/// Text the screen cannot show, kept: a line of UTF-8 (as a file has it)
/// shown as Shift-JIS without losing anything. Every character with a
/// Shift-JIS code shows as that code; a tab as blanks to the next multiple of
/// TXT_TAB_COLUMNS columns; every other character (no Shift-JIS code, a
/// control character, bytes that are no UTF-8) as a stand-in: a double-byte
/// code of JIS X 0208 rows 9 to 12, which hold no character, so that it is
/// drawn as the hollow box of a missing glyph. The stand-ins of one line are
/// numbered in order, so the shown text says which piece of the line's bytes
/// each stands for; writing an edited shown text back (txt_utf8_from_shown)
/// puts every piece still in it back exactly, wherever the edit moved it.
/// No call allocates or keeps state.
#pragma once

#include <cstddef>
#include <cstdint>

#include <somarik/text/unicode.h>

namespace somarik {

constexpr size_t TXT_TAB_COLUMNS = 8;  ///< a tab shows as blanks up to a multiple of this many columns
/// Stand-ins of one line that stand for a piece of their own; the ones after
/// them all show the last code (and stand for nothing when written back).
constexpr size_t TXT_STAND_INS = 376;

/// What showing a line did.
struct TxtShown {
    size_t read;  ///< source bytes taken: all of them when complete is 1
    size_t written;  ///< bytes written to the destination, not counting its NUL
    size_t columns;  ///< columns the shown text takes (a double-byte character two)
    size_t stand_ins;  ///< stand-ins in the shown text
    int16_t complete;  ///< 1 when the whole line is shown
};

/// Shows src_len bytes of UTF-8 (see the file comment) as Shift-JIS into dst
/// (dst_size bytes, closed with a NUL when dst_size is at least 1), stopping
/// before the first character that would pass max_columns columns or not fit
/// whole with its NUL (complete 0; read says where). A null dst writes
/// nothing: written is then what the shown text needs.
TxtShown txt_shown_from_utf8(const char* src, size_t src_len, size_t max_columns, char* dst, size_t dst_size);

/// The UTF-8 of a shown text (shown_len bytes of Shift-JIS, perhaps edited),
/// written into dst as txt_sjis_to_utf8 writes: each stand-in for a piece of
/// original (the line's bytes as they were shown from) becomes that piece
/// again; a stand-in without a piece behind it and a code without a Unicode
/// character become U+FFFD (counted in unconverted).
TxtConversion txt_utf8_from_shown(const char* shown, size_t shown_len, const char* original, size_t original_len,
                                  char* dst, size_t dst_size);

/// 1 when a double-byte code (lead byte << 8 | trail byte) is a stand-in, else 0.
int16_t txt_is_stand_in(uint16_t code);

}  // namespace somarik
