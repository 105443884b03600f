/// @file
/// Following the pointer while the mouse button is held: movement since a
/// reference point, a rectangle moved by it, and a dotted outline dragged on
/// the screen with exclusive-or drawing.
#pragma once

#include <cstdint>

#include <somarik/gfx/context.h>

namespace somarik {

extern int16_t drag_ref_x;  ///< the x of the pointer position the next movement is measured from
extern int16_t drag_ref_y;  ///< and its y

/// Makes the pointer's position the reference the next movement is
/// measured from. a and b are kept for the caller and used by nothing.
void drag_begin(int16_t a, int16_t b);
/// The pointer's movement since the reference into *dx, *dy; the reference
/// follows the pointer. 1 when it moved, else 0.
int16_t drag_delta(int16_t* dx, int16_t* dy);
/// Moves r by the pointer's movement since the reference (drag_delta). 1 when it moved.
int16_t drag_rect(Rect* r);
/// r follows the pointer inside limit while the button is held; the result
/// says whether the point of the event that ended the drag lies in the final r.
/// The double press the mouse reports right behind the press that began the
/// drag does not end it; any other event but a held report does.
int16_t drag_outline(Rect* r, const Rect* limit);
/// drag_outline on local rectangles (converted to screen coordinates and back).
void drag_outline_local(Rect* r, Rect* limit);

}  // namespace somarik
