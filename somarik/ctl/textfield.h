/// @file
/// The text field: an editable line of text in a thin frame. A mouse press
/// inside the frame runs the line editor on a copy of the text; the edit is
/// taken over when it ends with Enter, Up, Down or Tab and thrown away on
/// Escape, and the field is redrawn either way. The text is edited within its
/// current length: an owner that wants room for typing pads it with blanks.
///
/// Coordinates are relative to the drawing origin. The owner fills text, x, y
/// and max_len; drawing sets the rest. Draw before offering events.
#pragma once

#include <cstdint>

#include <somarik/gfx/context.h>
#include <somarik/input/edit.h>
#include <somarik/input/event.h>

namespace somarik {

constexpr int CTL_TEXT_EDIT_MAX = 79;  ///< characters one edit works on

/// A text field, filled in by its owner (text, x, y, max_len) and drawn by ctl_text_draw.
struct TextField {
    char* text;  ///< the owner's NUL-terminated buffer, edited in place. Not owned
    ///@{
    /// top-left corner of the frame
    int16_t x, y;
    ///@}
    uint16_t max_len;  ///< characters the frame shows
    ///@{
    /// where the text starts, set by drawing
    int16_t text_x, text_y;
    ///@}
    Rect frame_rect;  ///< the frame and hit rectangle, set by drawing
    /// The key that ended the last edit: KEY_ENTER, KEY_UP, KEY_DOWN, KEY_TAB,
    /// or KEY_ESC when it was thrown away; 0 before the first edit. After
    /// ctl_text_edit_modeless also KEY_SHIFT_TAB, or TXT_EDIT_ENDED when a
    /// press outside the frame ended it.
    int16_t end_key;
};

/// Cuts a text longer than max_len to max_len characters (a byte fewer where
/// that would cut a double-byte character in two), sets the geometry, draws
/// the frame (its inside is not cleared) and the text.
void ctl_text_draw(TextField* f);
/// 1 when a mouse press inside the frame ran an edit (the field is redrawn,
/// and end_key tells how the edit ended); 0 for everything else, which
/// changes nothing. The point is in screen coordinates. Only the first 79
/// bytes of a longer text are edited (78 where the 79th is the first half of
/// a double-byte character). The editor edits characters: a double-byte one
/// (two cells) is stepped over, typed over and deleted whole.
int16_t ctl_text_event(Event e, TextField* f);
/// Runs the edit a press inside the frame runs, from the keyboard: the line
/// editor on a copy of the text at the field's place, taken over unless it
/// ended with Escape, then the field redrawn. The field must have been drawn.
/// Returns the key that ended it, also kept in end_key: KEY_ENTER, KEY_UP,
/// KEY_DOWN, KEY_TAB, or KEY_ESC for an edit thrown away; 0 (nothing done)
/// for a null field or text.
int16_t ctl_text_edit(TextField* f);
/// As ctl_text_edit, for a field among other controls (a dialog's): the edit
/// also ends with Shift+Tab, and a mouse press outside the frame (or a
/// CMD_QUIT) ends it with the text typed so far kept; that press stays queued
/// for the caller's loop, which takes it next as if no edit had run (end_key
/// TXT_EDIT_ENDED). A press inside the frame moves the caret. Escape still
/// throws the edit away. Returns end_key, or 0 for a null field or text.
int16_t ctl_text_edit_modeless(TextField* f);

}  // namespace somarik
