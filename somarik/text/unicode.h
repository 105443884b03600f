/// @file
/// Unicode text (UTF-8) to the system's Shift-JIS text and back, for files,
/// host strings and typed text. The characters both sides share: ASCII
/// (00h-7Fh), half-width katakana (A1h-DFh, U+FF61-U+FF9F) and the JIS X 0208
/// set (kana, kanji, full-width forms and symbols, as double-byte codes).
/// Everything else is counted as unconverted, never cut in half and never
/// written past a buffer's end. No call allocates or keeps state.
#pragma once

#include <cstddef>
#include <cstdint>

namespace somarik {

/// What one text conversion did.
struct TxtConversion {
    /// Source bytes taken. All of them when `complete` is 1; otherwise the
    /// offset of the first character that did not fit into the destination.
    size_t read;
    /// Bytes written to the destination, not counting the closing NUL. With a
    /// null destination: the bytes the whole conversion needs.
    size_t written;
    /// Source characters with no code on the other side (malformed bytes
    /// included): each became the replacement, or was left out.
    size_t unconverted;
    /// Source offset of the first of them; equal to `read` when there is none.
    size_t first_unconverted;
    /// 1 when the whole source was converted, 0 when the destination ran out
    /// of room first.
    int16_t complete;
};

/// Replacement that leaves unconverted characters out.
constexpr uint32_t TXT_REPLACE_NONE = 0;
/// The usual replacement into Shift-JIS: a question mark.
constexpr uint32_t TXT_REPLACE_SJIS = '?';
/// The usual replacement into UTF-8: U+FFFD REPLACEMENT CHARACTER.
constexpr uint32_t TXT_REPLACE_UTF8 = 0xFFFD;

/// Converts UTF-8 text to Shift-JIS.
///
/// Reads `src_len` bytes of `src` (a NUL among them is converted like any
/// other character; a null `src` is an empty text) and writes into `dst`,
/// which holds `dst_size` bytes. The output is always closed with a NUL when
/// `dst_size` is at least 1, and neither it nor a character is ever cut:
/// conversion stops before the first character that would not fit whole with
/// room left for the NUL (`complete` 0, `read` says where). With a null `dst`
/// nothing is written and `written` is the size the whole output needs.
///
/// A character without a Shift-JIS code (see txt_unicode_to_sjis), a
/// malformed or overlong UTF-8 sequence, a surrogate and a sequence cut short
/// at the end of the source each count once in `unconverted` and are replaced
/// by `replacement`, itself converted (a question mark: TXT_REPLACE_SJIS; a
/// full-width one: U+FF1F). A replacement that has no Shift-JIS code, or
/// TXT_REPLACE_NONE, leaves them out.
TxtConversion txt_utf8_to_sjis(const char* src, size_t src_len, char* dst, size_t dst_size, uint32_t replacement);

/// Converts Shift-JIS text to UTF-8.
///
/// Buffers, NUL, room and results as for txt_utf8_to_sjis. A double-byte
/// character is a lead byte (81h-9Fh, E0h-EFh) and a trail byte (40h-7Eh,
/// 80h-FCh), converted as one. Unconverted, each counting once: a double-byte
/// code outside JIS X 0208 (both bytes), a lead byte without a trail byte
/// after it (the lead byte alone: the next byte is read on its own), and the
/// single bytes 80h, A0h and F0h-FFh. Each becomes `replacement`, encoded in
/// UTF-8 (TXT_REPLACE_UTF8 is U+FFFD); TXT_REPLACE_NONE, a surrogate or a
/// value past U+10FFFF leaves them out.
TxtConversion txt_sjis_to_utf8(const char* src, size_t src_len, char* dst, size_t dst_size, uint32_t replacement);

/// The Shift-JIS code of one Unicode character.
///
/// Sets `*code` and returns 1, or returns 0 (and leaves `*code`) when the
/// character has none. A single-byte code is below 100h: U+0000-U+007F give
/// 00h-7Fh, U+FF61-U+FF9F (half-width katakana) give A1h-DFh. A JIS X 0208
/// character gives its double-byte code, lead byte << 8 | trail byte
/// (U+4E9C gives 889Fh). Variant forms users type are taken as the JIS X 0208
/// character they stand for: U+FF5E FULLWIDTH TILDE as the wave dash (8160h),
/// U+2225 PARALLEL TO (8161h), U+FF0D FULLWIDTH HYPHEN-MINUS (817Ch), U+FFE0,
/// U+FFE1 and U+FFE2 (the cent, pound and not signs, 8191h, 8192h, 81CAh),
/// U+2014 EM DASH (815Ch), U+00A5 YEN SIGN (818Fh) and U+203E OVERLINE
/// (8150h), since the single bytes 5Ch and 7Eh are ASCII's backslash and tilde.
int16_t txt_unicode_to_sjis(uint32_t code_point, uint16_t* code);

/// The Unicode character of one Shift-JIS code.
///
/// `code` is a single byte (below 100h) or a double-byte code, lead byte <<
/// 8 | trail byte. Sets `*code_point` and returns 1, or returns 0 (and leaves
/// `*code_point`) for a code without a character. Double-byte codes give the
/// standard JIS X 0208 characters (8160h gives U+301C WAVE DASH, 815Fh U+FF3C,
/// 818Fh U+FFE5), so that every character txt_unicode_to_sjis gives comes
/// back as itself, and a variant form as its standard one.
int16_t txt_sjis_to_unicode(uint16_t code, uint32_t* code_point);

/// Decodes the UTF-8 character at `text[*at]` (the text is `len` bytes).
///
/// Returns 1 with `*code_point` set and `*at` moved past the character.
/// Returns 0 at the end of the text (`*at` >= `len`, nothing moves) and for
/// bytes that are no character, which it moves past as one piece: a byte that
/// starts no sequence; a sequence cut short (by the end of the text or by a
/// byte that does not continue it), as far as it went; a whole sequence for
/// no character (an overlong form, a surrogate, past U+10FFFF).
int16_t txt_utf8_next(const char* text, size_t len, size_t* at, uint32_t* code_point);

/// Writes the UTF-8 form of one character (at most 4 bytes) into `out`.
///
/// Returns the number of bytes written, or 0 for a surrogate or a value past
/// U+10FFFF (nothing written).
int16_t txt_utf8_encode(uint32_t code_point, char out[4]);

}  // namespace somarik
