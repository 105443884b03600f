/// @file
/// The line editor: edits a fixed-length text in place on one line of the
/// screen until Enter, Up, Down, Tab (returned) or Escape (0).
#pragma once

#include <cstdint>

#include <somarik/gfx/context.h>

namespace somarik {

constexpr int16_t TXT_EDIT_MAX = 82;  ///< longest text the editor takes
/// What txt_edit_modeless returns when a press outside its area (or a quit
/// command) ended it; never a key code, which has a zero byte.
constexpr int16_t TXT_EDIT_ENDED = 0x7FFF;

/// Edits the first len characters of buffer in place on one line at the
/// screen point (x, y) until Enter, Up, Down or Tab (returned) or Escape (0);
/// the buffer keeps every change either way. The caret moves with Left and
/// Right; typed characters overwrite; Delete and Backspace close up and
/// Insert opens a gap, the length staying; a blank as the first key clears
/// the field. Home puts the caret on the first cell, End after the text's last
/// character that is not a blank (on the last cell at most). Modal: every
/// other event is thrown away. len is at most TXT_EDIT_MAX.
int16_t txt_edit_at(int16_t x, int16_t y, char* buffer, int16_t len);
/// As txt_edit_at, except that the text is shown selected (inverse) until the
/// first key and a printable character typed as the first key replaces it
/// whole: the field becomes blanks and the character is entered at its start
/// (a blank leaves the caret at the start). Any other first key (a caret move,
/// Delete, Insert) makes it an ordinary edit of the text in place.
int16_t txt_edit_replace_at(int16_t x, int16_t y, char* buffer, int16_t len);
/// txt_edit_at at the absolute text cursor.
int16_t txt_edit(char* buffer, int16_t len);
/// As txt_edit_at, for an edit among other controls (a dialog's text field):
/// it also ends on Shift+Tab (returned), and on a mouse press outside keep
/// (screen coordinates; null: the line's own cells) or a CMD_QUIT command,
/// which stay queued for the caller to take next; it then returns
/// TXT_EDIT_ENDED. A press on the line moves the caret to the character
/// under it; every other event is passed over. The buffer keeps every change
/// made, whatever ends the edit.
int16_t txt_edit_modeless(int16_t x, int16_t y, char* buffer, int16_t len, const Rect* keep);

/// For a program that shows a caret of its own (the line editor does this
/// itself): tells the host where the next typed character will go, the
/// caret's cell at (x, y) relative to the drawing origin, w by h pixels, so
/// that the input method composes there and puts its candidates beside it.
/// Draws nothing. Call it whenever the caret is shown or moves, and
/// txt_caret_off when it is no longer shown; the place stays until then.
void txt_caret_at(int16_t x, int16_t y, int16_t w, int16_t h);
/// The program's caret is no longer shown.
void txt_caret_off();

}  // namespace somarik
