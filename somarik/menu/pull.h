/// @file
/// Pull-down menus: a framed box with a drop shadow under the title, walked
/// with the keys or the mouse; the area it covered is put back before the
/// chosen entry's command runs.
#pragma once

#include <cstdint>

#include <somarik/gfx/context.h>
#include <somarik/menu/menu.h>

namespace somarik {

extern Rect menu_box;  ///< the open box, shadow included

/// 1 after a command ran; 0 closed without a choice; Left or Right when closed
/// by those keys; n + 1 for the rim below the last of n entries.
int16_t menu_pull(Menu* m, int16_t stop);
/// The saved-area buffer, or null when there was no memory (nothing drawn then).
void* menu_box_open(int16_t left, int16_t top, Menu* m);
/// Walks an open menu whose first label is at (x, y) with Up, Down and the
/// mouse until a choice, Escape or stop (0: Escape only), Left or Right.
/// 0 closed, the 1-based chosen row (n + 1 for the rim below the last of n
/// entries), or Left or Right.
int16_t menu_track(int16_t x, int16_t y, Menu* m, int16_t stop);
/// The 1-based row under a mouse event inside r (rows one line high from
/// its top), else 0.
int16_t menu_item_at(Event e, Rect r);

}  // namespace somarik
