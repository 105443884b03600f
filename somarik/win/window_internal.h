// Inside the window manager: the stacking table and the Window menu, kept
// by opening, hiding and closing; the redraw of the windows a hide uncovers;
// the move and resize outline.
#pragma once

#include <cstdint>

#include <somarik/win/window.h>

namespace somarik {

// ---- records
// The title cut to WIN_TITLE_MAX characters into a title field, always terminated.
void win_copy_title(char* dst, const char* src);

// ---- stacking table and Window menu
// The window holds a slot of the table.
bool win_in_stack(const Window* w);
// A window that can be run where it is: not null, with a procedure, on the
// screen and in the table.
bool win_shown_with_proc(const Window* w);
// Enters the window in the first free slot (or raises it when it is there
// already); 0 when all 16 slots hold other windows.
int16_t win_stack_add(Window* w);
void win_stack_raise(Window* w);
void win_stack_remove(Window* w);
// Lists the window under its procedure; 0 when 16 other procedures are listed.
int16_t win_menu_add(Window* w);
void win_menu_remove(Window* w);

// ---- hiding
void win_redraw_below(Window* w);
void win_outline(Rect r);

// ---- redrawing in place
// Not 0 while win_redraw runs a window's procedure: opening that window then
// leaves the active window as it is drawn. WIN_REDRAW_OF_ACTIVE when the
// window redrawn is the active one: its procedure's leaving then keeps the
// active look instead of drawing the inactive one (the redraw leaves it active).
extern uint8_t win_redraw_in_place;
constexpr uint8_t WIN_REDRAW_OF_INACTIVE = 1;
constexpr uint8_t WIN_REDRAW_OF_ACTIVE = 2;
// The parts of the active look that win_deactivate replaces: the title bar
// with its stripes, title and close box, and the scroll bars.
void win_draw_active_frame(Window* w);

// ---- the keyboard after a modal box
// The window that gets the keyboard back once the menu command that opened
// a modal box over it has returned (win_modal_closed), or null.
extern Window* win_keys_back;
// True while a window's procedure only redraws it (win_redraw, or the
// redraw of the windows a hide uncovers), not entered by the user.
bool win_only_redrawing();

}  // namespace somarik
