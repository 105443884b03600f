/// @file
/// Modal boxes. dlg_open puts a framed box over whatever lies on the screen
/// and makes it the drawing port; dlg_close puts the screen back. On top of
/// that: dlg_confirm, a message with "  OK  " and "cancel" buttons, and
/// dlg_notice, a message that stays until the next input. One box at a time.
#pragma once

#include <cstdint>

#include <somarik/ctl/button.h>
#include <somarik/gfx/context.h>
#include <somarik/input/event.h>

namespace somarik {

///@{
/// The message box's buttons, relative to the open box, as the last
/// dlg_ok_cancel drew them.
extern Rect dlg_ok_rect;
extern Rect dlg_cancel_rect;
///@}
/// One hidden button that covers both and routes their mouse events to
/// dlg_ok_cancel_click.
extern Button dlg_ok_cancel_hit;

/// Absolute, inclusive edges. Saves the area into the save slot, clears it,
/// draws a triple frame, pushes the clip rectangle and makes the box the
/// drawing port. Without memory for the save the frame is drawn over the
/// screen and the box works as usual.
void dlg_open(int16_t left, int16_t top, int16_t right, int16_t bottom);
/// Puts the saved area back (nothing, if none was saved) and pops the port.
/// A box shown by a command chosen at the menu bar hands the keyboard back to
/// the window the bar was reached from, once the command has returned
/// (win_modal_closed): every box built on dlg_open and dlg_close does so.
void dlg_close();

/// "text" centred in bold over OK and cancel; waits for Enter (1) or Escape
/// (0), typed or given by releasing the mouse button over OK or cancel.
int16_t dlg_confirm(const char* text);
/// "text" centred in the current style; the next input made after it appeared
/// closes the box: any key or command (typed ahead as well), or a new press.
/// The rest of a mouse gesture begun before it (the release or double press
/// of the click that answered an earlier box) does not close it.
void dlg_notice(const char* text);

/// Draws the two buttons with their top-left corner at (x, y) in the open
/// box, sets their rectangles and places the hit button there.
Button* dlg_ok_cancel(int16_t x, int16_t y);
/// The hit button's handler: a mouse release over OK or cancel flashes it and
/// posts Enter or Escape. 1 when it answered, else 0.
int16_t dlg_ok_cancel_click(Event e, Button* b);

}  // namespace somarik
