/// @file
/// The clipboard: text a program puts there for others (Copy) and reads back
/// from them (Paste). The program's side is Shift-JIS, converted on the way
/// to and from the host's clipboard, which holds UTF-8; a program that keeps
/// its text in UTF-8 uses the two _utf8 calls, which convert nothing. The window host uses
/// the desktop's clipboard; the browser page writes the page's clipboard and
/// reads what was last copied there or pasted into the page (the browser
/// gives a page what is pasted, not the clipboard at any time); the headless
/// host keeps one clipboard in the process.
#pragma once

#include <cstddef>
#include <cstdint>

namespace somarik {

/// Puts a Shift-JIS text (ended by its NUL) on the clipboard in place of what
/// it held. A code without a Unicode character goes as U+FFFD. 1, or 0 when
/// the host's clipboard refused it (nothing changed then).
int16_t txt_clipboard_put(const char* text);
/// Reads the clipboard's text as Shift-JIS into out (size bytes, always
/// closed with a NUL when size is at least 1). A character without a
/// Shift-JIS code becomes a question mark, a line end (CR LF, LF or CR) a
/// single LF (0Ah); a text that does not fit is cut before the first
/// character that would not fit whole. 1 when all of the clipboard's text is
/// in out; 0 when the clipboard holds no text (out is empty) or it was cut.
int16_t txt_clipboard_get(char* out, size_t size);
/// Puts length bytes of UTF-8 text on the clipboard as they are, for text a
/// program keeps in UTF-8 (characters Shift-JIS has no code for reach other
/// programs whole). Bytes that are no UTF-8, and a NUL (where a host's
/// clipboard would end the text), go as U+FFFD. A null text is an empty one.
/// 1, or 0 when the host's clipboard refused it (nothing changed then).
int16_t txt_clipboard_put_utf8(const char* text, size_t length);
/// Reads the clipboard's text as UTF-8 into out (size bytes, always closed
/// with a NUL when size is at least 1), every character as it is; a line end
/// (CR LF, LF or CR) becomes a single LF (0Ah), and a text that does not fit
/// is cut before the first character that would not fit whole. 1 when all of
/// the clipboard's text is in out; 0 when it holds no text (out is empty) or
/// it was cut.
int16_t txt_clipboard_get_utf8(char* out, size_t size);

}  // namespace somarik
