/// @file
/// Modal boxes. dlg_open puts a framed box over whatever lies on the screen
/// and makes it the drawing port; dlg_close puts the screen back. On top of
/// that: dlg_confirm, a message with "  OK  " and "cancel" buttons, and
/// dlg_notice, a message that stays until the next input. Boxes nest whole:
/// a box opened inside another saves the screen under it (the outer box
/// included) and gives it back when it closes, up to DLG_NEST_MAX deep.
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

constexpr int16_t DLG_NEST_MAX = 8;  ///< boxes open at once that put the screen back

/// Absolute, inclusive edges. Saves the area into the save slot, clears it,
/// draws a triple frame, pushes the clip rectangle and makes the box the
/// drawing port. Without memory for the save the frame is drawn over the
/// screen and the box works as usual. Inside an open box the outer box's
/// saved screen is kept aside until this one closes; a box deeper than
/// DLG_NEST_MAX saves nothing (as without memory).
void dlg_open(int16_t left, int16_t top, int16_t right, int16_t bottom);
/// Puts the saved area back (nothing, if none was saved), pops the port, and
/// gives the save slot back to the box this one was opened in. A box shown by
/// a command chosen at the menu bar hands the keyboard back to the window the
/// bar was reached from, once the command has returned (win_modal_closed):
/// every box built on dlg_open and dlg_close does so.
void dlg_close();
/// The boxes open now: 0 when none is.
int16_t dlg_depth();

/// "text" centred in bold over OK and cancel; waits for Enter (1) or Escape
/// (0), typed or given by releasing the mouse button over OK or cancel.
/// The box is 254 x 108 pixels at (180, 40); a text that does not fit inside
/// its frame widens it, on the same centre, as far as the screen's width
/// (the buttons stay at the left); a text wider still is cut at the frame.
int16_t dlg_confirm(const char* text);
/// "text" centred in the current style, in a box sized as dlg_confirm's; the
/// next input made after it appeared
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
