// The keyboard: one BIOS read after a shift-state poll, and the window-key
// mode that fresh Alt presses cycle through (none, A move, S resize, C scroll).
#include <somarik/gfx/context.h>
#include <somarik/gfx/screen.h>
#include <somarik/host/machine/devices.h>
#include <somarik/input/event.h>
#include <somarik/input/event_internal.h>
#include <somarik/reset_parts_internal.h>
#include <somarik/text/writer.h>

namespace somarik {

uint16_t kbd_mode = 0;
uint16_t kbd_flag_move = 0;
uint16_t kbd_flag_resize = 0;
uint16_t kbd_flag_scroll = 0;
uint16_t kbd_alt_prev = 0;
uint16_t kbd_alt_now = 0;

namespace {

constexpr int KBD_MODES = 4;
constexpr int16_t MARK_FROM_RIGHT = 22;  // the mark sits at gfx_max_x - 22 on the menu bar

struct ModeLook {
    const char* mark;
    uint16_t move;
    uint16_t resize;
    uint16_t scroll;
};

constexpr ModeLook MODE_LOOKS[KBD_MODES] = {
    {" ", 0, 0, 0},
    {"A", 1, 0, 0},
    {"S", 1, 1, 0},
    {"C", 0, 0, 1},
};

void draw_mark(const char* mark) {
    txt_goto_abs(static_cast<int16_t>(gfx_max_x - MARK_FROM_RIGHT), 0);
    txt_draw_abs(mark);
}

}  // namespace

uint16_t kbd_read(int16_t wait) {
    if (wait == 0) return kbd_read_pass();
    kbd_poll_shift_pass();
    return host::kbd_read_key();
}

void kbd_poll_shift() { kbd_poll_shift_pass(); }

void kbd_alt_pressed() {
    kbd_mode = static_cast<uint16_t>((kbd_mode + 1) % KBD_MODES);
    const ModeLook& look = MODE_LOOKS[kbd_mode];
    kbd_flag_move = look.move;
    kbd_flag_resize = look.resize;
    kbd_flag_scroll = look.scroll;
    draw_mark(look.mark);
}

void input_keyboard_reset_state() {
    kbd_mode = 0;
    kbd_flag_move = 0;
    kbd_flag_resize = 0;
    kbd_flag_scroll = 0;
    kbd_alt_prev = 0;
    kbd_alt_now = 0;
}

void kbd_mode_reset() {
    input_keyboard_reset_state();
    draw_mark(MODE_LOOKS[0].mark);
}

}  // namespace somarik
