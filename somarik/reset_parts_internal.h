// Inside the library: each subsystem's call that puts its process-wide state
// back to its start values. somarik_reset() calls them all, in start-up order;
// nothing else should.
#pragma once

namespace somarik {

void device_reset();  // the graphics kernel: no drivers, text mode, cleared frame, default settings
void gfx_screen_reset_state();
void gfx_context_reset_state();
void gfx_save_reset_state();
void txt_style_reset_state();
void text_glyph_reset_state();
void text_dbcs_reset_state();
void input_pointer_reset_state();
void input_event_reset_state();
void input_timer_reset_state();
void input_drag_reset_state();
void menu_bar_reset_state();
void menu_pull_reset_state();
void menu_loop_reset_state();
void win_reset_state();
void ctl_controls_reset_state();
void dlg_reset_state();
void dlg_filesel_reset_state();

}  // namespace somarik
