// Following the pointer while the mouse button is held: movement since a
// reference point, a rectangle moved by it, and a dotted outline dragged on
// the screen with exclusive-or drawing.
#pragma once

#include <cstdint>

#include <somarik/gfx/context.h>

namespace somarik {

extern int16_t drag_ref_x;  // the pointer position the next movement is measured from
extern int16_t drag_ref_y;

void drag_begin(int16_t a, int16_t b);
int16_t drag_delta(int16_t* dx, int16_t* dy);
int16_t drag_rect(Rect* r);
// r follows the pointer inside limit while the button is held; the result
// says whether the point of the event that ended the drag lies in the final r.
// The double press the mouse reports right behind the press that began the
// drag does not end it; any other event but a held report does.
int16_t drag_outline(Rect* r, const Rect* limit);
void drag_outline_local(Rect* r, Rect* limit);

}  // namespace somarik
