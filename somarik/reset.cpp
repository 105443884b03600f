/*
 * Resets the library by running one function per stateful part, from graphics through text, input,
 * menus, windows and controls to dialogs, and touches no variable directly.
 */
#include <somarik/reset.h>

#include <somarik/reset_parts_internal.h>

namespace somarik {

void somarik_reset() {
    gfx_device_reset_state();
    gfx_screen_reset_state();
    gfx_context_reset_state();
    gfx_save_reset_state();
    gfx_pointer_reset_state();
    text_style_reset_state();
    text_glyph_reset_state();
    text_dbcs_reset_state();
    text_writer_reset_state();
    input_event_reset_state();
    input_keyboard_reset_state();
    input_mouse_reset_state();
    input_timer_reset_state();
    input_drag_reset_state();
    menu_bar_reset_state();
    menu_pull_reset_state();
    win_loop_reset_state();
    win_state_reset_state();
    ctl_value_reset_state();
    dlg_dialog_reset_state();
    // A new part with writable state needs its own call in this list, or its old values carry over
    // into the next run.
    dlg_filesel_reset_state();
}

}  // namespace somarik
