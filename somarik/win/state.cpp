// The window manager's process-wide state and its start values.
#include <algorithm>
#include <iterator>

#include <somarik/reset_parts_internal.h>
#include <somarik/win/window.h>
#include <somarik/win/window_internal.h>

namespace somarik {

Window* win_stack[WIN_STACK_SLOTS] = {};
int16_t win_top = 0;
Window* win_active = nullptr;
// The extra last entry is never filled by win_menu_add, so a full menu still ends with a null
// label.
MenuItem win_menu_items[WIN_MENU_ENTRIES + 1] = {};
Menu win_menu = {" Window ", win_menu_items, 0, 0, 0};
Rect win_exposed = {0, 0, 0, 0};
uint8_t win_clip_redraw = 1;
// Nonzero only while win_redraw calls a window's procedure; entering a window then leaves the
// active one's look alone.
uint8_t win_redraw_in_place = 0;
Window* win_keys_back = nullptr;

// Only the pointers are dropped: the records stay allocated and keep their own state.
void win_state_reset_state() {
    std::fill(std::begin(win_stack), std::end(win_stack), nullptr);
    win_top = 0;
    win_active = nullptr;
    std::fill(std::begin(win_menu_items), std::end(win_menu_items), MenuItem{nullptr, nullptr});
    win_menu = {" Window ", win_menu_items, 0, 0, 0};
    win_exposed = {0, 0, 0, 0};
    win_clip_redraw = 1;
    win_redraw_in_place = 0;
    win_keys_back = nullptr;
}

}  // namespace somarik
