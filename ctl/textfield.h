// The text field: an editable line of text in a thin frame. A mouse press
// inside the frame runs the line editor on a copy of the text; the edit is
// taken over when it ends with Enter, Up, Down or Tab and thrown away on
// Escape, and the field is redrawn either way. The text is edited within its
// current length: an owner that wants room for typing pads it with blanks.
//
// Coordinates are relative to the drawing origin. The owner fills text, x, y
// and max_len; drawing sets the rest. Draw before offering events.
#pragma once

#include <cstdint>

#include <somarik/gfx/context.h>
#include <somarik/input/event.h>

namespace somarik {

constexpr int CTL_TEXT_EDIT_MAX = 79;  // characters one edit works on

struct TextField {
    char* text;  // the owner's NUL-terminated buffer, edited in place. Not owned
    int16_t x, y;  // top-left corner of the frame
    uint16_t max_len;  // characters the frame shows
    int16_t text_x, text_y;  // where the text starts, set by drawing
    Rect frame_rect;  // the frame and hit rectangle, set by drawing
};

// Cuts a text longer than max_len to max_len characters (a byte fewer where
// that would cut a double-byte character in two), sets the geometry, draws
// the frame (its inside is not cleared) and the text.
void ctl_text_draw(TextField* f);
// 1 when a mouse press inside the frame ran an edit (the field is redrawn);
// 0 for everything else, which changes nothing. The point is in screen
// coordinates. Only the first 79 bytes of a longer text are edited (78 where
// the 79th is the first half of a double-byte character). The editor edits
// characters: a double-byte one (two cells) is stepped over, typed over and
// deleted whole.
int16_t ctl_text_event(Event e, TextField* f);

}  // namespace somarik
