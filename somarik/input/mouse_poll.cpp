// The mouse poll: one driver sample in 64 calls, turned into press, release,
// held and double-press events; a press also shows its position on the menu bar.
#include <cstdio>

#include <somarik/gfx/context.h>
#include <somarik/gfx/pointer.h>
#include <somarik/host/machine/devices.h>
#include <somarik/input/event.h>
#include <somarik/input/event_internal.h>
#include <somarik/reset_parts_internal.h>
#include <somarik/text/writer.h>

namespace somarik {

uint8_t mouse_poll_count = 0;
uint16_t mouse_buttons_prev = 0;
uint16_t mouse_buttons_now = 0;
host::TimeOfDay mouse_last_press = {0, 0};
uint8_t mouse_press_echo = 1;

namespace {

constexpr uint16_t LEFT_BUTTON = 1;
constexpr uint16_t RIGHT_BUTTON = 2;
constexpr int16_t POSITION_X = 560;  // where a press shows its position on the menu bar
constexpr int16_t POSITION_Y = 0;

// The button bits of a sample. The first driver variant reports the left
// button in AX and the right one in BX; the second reports bits in BX.
uint16_t button_bits(const host::MouseStatus& s) {
    if (ptr_variant == 1)
        return static_cast<uint16_t>((s.ax != 0 ? LEFT_BUTTON : 0) | (s.bx != 0 ? RIGHT_BUTTON : 0));
    return s.bx;
}

void show_position() {
    // Room for any two ints; snprintf never writes past the buffer anyway.
    char text[24];
    std::snprintf(text, sizeof text, "%3d %3d", ptr_pos.x, ptr_pos.y);
    int16_t saved_x = txt_abs_x();
    int16_t saved_y = txt_abs_y();
    txt_goto_abs(POSITION_X, POSITION_Y);
    txt_draw_abs(text);
    txt_goto_abs(saved_x, saved_y);
}

// Milliseconds of the day from the low 24 bits of the seconds, in 32 bits.
uint32_t press_stamp(const host::TimeOfDay& t) {
    return (t.seconds & 0xFFFFFFu) * 1000u + t.milliseconds;
}

void note_press() {
    if (mouse_press_echo != 0) show_position();
    ev_post_mouse(MOUSE_PRESS);
    host::TimeOfDay now = host::clock_time_of_day();
    auto since = static_cast<int32_t>(press_stamp(now) - press_stamp(mouse_last_press));
    if (since < static_cast<int32_t>(EV_DOUBLE_MS)) ev_post_mouse(MOUSE_DOUBLE);
    mouse_last_press = now;
}

}  // namespace

void mouse_set_press_echo(uint8_t on) { mouse_press_echo = on != 0 ? 1 : 0; }

void mouse_poll() { mouse_poll_pass(); }

void mouse_sample() {
    host::cpu_interrupts(false);
    host::MouseStatus status = host::mouse_status();
    ptr_pos = {status.x, status.y};
    mouse_buttons_prev = mouse_buttons_now;
    mouse_buttons_now = button_bits(status);
    bool was_down = (mouse_buttons_prev & LEFT_BUTTON) != 0;
    bool is_down = (mouse_buttons_now & LEFT_BUTTON) != 0;
    if (!was_down && is_down) note_press();
    if (was_down && !is_down) ev_post_mouse(MOUSE_RELEASE);
    if (was_down && is_down) ev_post_mouse(MOUSE_HELD);
    host::cpu_interrupts(true);
}

void input_mouse_reset_state() {
    mouse_poll_count = 0;
    mouse_buttons_prev = 0;
    mouse_buttons_now = 0;
    mouse_last_press = {0, 0};
    mouse_press_echo = 1;
}

}  // namespace somarik
