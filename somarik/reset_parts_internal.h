// Inside the library: each part's call that puts its process-wide state back
// to its start values, named <folder>_<file>_reset_state after the file that
// defines the state and resets it. somarik_reset() calls them all, in
// start-up order; nothing else should (tests/reset checks that together they
// put back every writable object of the library).
#pragma once

#include <cstring>
#include <type_traits>

namespace somarik {

// Puts an object back to its start value byte for byte, the padding between
// its fields included, so that a reset leaves no trace of what the object
// held (tests/reset compares the library's objects byte for byte). start
// must have static storage, whose padding is zero.
template <typename T>
void reset_to(T& object, const T& start) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(&object, &start, sizeof object);
}

// Puts an object back to its value-initialized start (T{}: zero counts,
// null pointers, empty strings) byte for byte, as reset_to does.
template <typename T>
void reset_to_default(T& object) {
    static const T start{};
    reset_to(object, start);
}

void gfx_device_reset_state();  // the graphics kernel: no drivers, text mode, cleared frame, default settings
void gfx_screen_reset_state();
void gfx_context_reset_state();
void gfx_save_reset_state();
void gfx_pointer_reset_state();
void text_style_reset_state();
void text_glyph_reset_state();
void text_dbcs_reset_state();
void text_writer_reset_state();
void input_event_reset_state();
void input_keyboard_reset_state();
void input_mouse_reset_state();
void input_timer_reset_state();
void input_drag_reset_state();
void menu_bar_reset_state();
void menu_pull_reset_state();
void win_loop_reset_state();
void win_state_reset_state();
void ctl_value_reset_state();
void dlg_dialog_reset_state();
void dlg_filesel_reset_state();

}  // namespace somarik
