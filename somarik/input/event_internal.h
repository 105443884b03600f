// Inside the library: the event queue reached without polling any input.
#pragma once

#include <cstdint>

#include <somarik/gfx/pointer.h>
#include <somarik/host/machine/devices.h>
#include <somarik/input/event.h>

namespace somarik {

// ---- the queue's own bookkeeping, and what the pollers keep between polls
extern Event ev_queue[EV_QUEUE_SLOTS];  // the event queue, a ring read at ev_queue_read and written at ev_queue_write
extern uint16_t ev_queue_write;  // next slot to fill
extern uint16_t ev_queue_read;  // next slot to take
extern Event ev_last_event;  // the event ev_get gave last
extern uint16_t kbd_alt_prev;  // the Alt bit at the shift-state poll before the last one
extern uint16_t kbd_alt_now;  // the Alt bit at the last shift-state poll
extern uint8_t mouse_poll_count;  // counts mouse polls; the driver is sampled when its low six bits are 0
extern uint16_t mouse_buttons_prev;  // the button bits of the sample before the last one
extern host::TimeOfDay mouse_last_press;  // when the last press came, for the double-press test

// Takes the oldest queued event into out, polling neither the keyboard nor
// the mouse: 1, or 0 (out untouched) when the queue is empty.
int16_t ev_take_queued(Event* out);
// The key word of the BIOS (or a key event's code, which holds one) as the
// system's key code: the character when there is one, else the whole word,
// the scan code in its high byte.
int16_t ev_key_code_of(uint16_t word);

// Queues the event of every timer that is due and has room in the queue,
// and tells the machine when the next one will be due (timer.cpp). Inline:
// every pass of ev_get asks, and most often no timer runs.
extern uint16_t ev_timers_running;  // timers started and not stopped
void ev_timers_fire_due();
inline void ev_timers_fire() {
    if (ev_timers_running != 0) ev_timers_fire_due();
}

// mouse_poll (mouse_poll.cpp) as every pass of ev_get makes it: the count
// inline, the driver's sample on one pass in 64.
constexpr uint8_t MOUSE_SAMPLE_MASK = 0x3F;  // sample when the count's low six bits are zero
void mouse_sample();
inline void mouse_poll_pass() {
    if (ptr_present == 0 || ptr_enabled == 0) return;
    if ((mouse_poll_count++ & MOUSE_SAMPLE_MASK) != 0) return;
    mouse_sample();
}

// kbd_poll_shift and kbd_read(0) (keyboard.cpp) as every pass of ev_get makes
// them: the shift state and the key looked at in one call of the machine, the
// Alt bit compared inline, the mode stepped only on a fresh press.
void kbd_alt_pressed();  // a fresh Alt press: steps the window-key mode, writes its mark
inline void kbd_poll_shift_pass() {
    kbd_alt_prev = kbd_alt_now;
    kbd_alt_now = static_cast<uint16_t>(host::kbd_shift_state() & host::SHIFT_ALT);
    if (kbd_alt_prev == 0 && kbd_alt_now != 0) kbd_alt_pressed();
}
inline uint16_t kbd_read_pass() {
    kbd_alt_prev = kbd_alt_now;
    const uint16_t look = host::kbd_look(static_cast<uint8_t>(kbd_alt_prev));
    kbd_alt_now = static_cast<uint16_t>(look & host::SHIFT_ALT);
    bool key_waiting = (look & host::KBD_LOOK_KEY_WAITING) != 0;
    if ((look & host::KBD_LOOK_KEY_LOOKED) == 0) {
        kbd_alt_pressed();
        key_waiting = host::kbd_key_waiting();
    }
    return key_waiting ? host::kbd_read_key() : uint16_t{0};
}

// Puts an event back at the head of the queue, to be taken next: 1, or 0
// (dropped and counted) when the queue is full.
int16_t ev_put_back(const Event& e);

}  // namespace somarik
