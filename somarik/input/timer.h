/// @file
/// Timers: a program asks for an event after a delay or at an interval (a
/// clock in a window, a blinking mark, an autosave) and stops it again. The
/// system stays one thread with no timers but the ones a program asks for,
/// and a timer is no interrupt: ev_get, on every pass, queues an EV_TIMER event
/// (code: the timer's handle) for each timer that is due, so that its event
/// comes from the loop that is waiting, in order with the other events. The
/// clock is the machine's time of day (on the headless host it moves only by
/// the script's waits and the program's delays, so runs stay the same). A
/// timer whose event finds the queue full stays due and is queued at the
/// next pass instead of being lost; an interval timer that fell behind
/// (a long delay, a busy program) gives one event, not one for every
/// interval missed.
#pragma once

#include <cstdint>

namespace somarik {

constexpr int EV_TIMER_SLOTS = 16;  ///< timers running at once: handles 1 to 16

/// Starts a timer: its first EV_TIMER event is due delay_ms after now, then
/// one every interval_ms (0: only the one). Returns the timer's handle (1 to
/// EV_TIMER_SLOTS), or 0 when every timer is in use. A timer with no interval
/// stops itself once its event is queued.
int16_t ev_timer_start(uint32_t delay_ms, uint32_t interval_ms);
/// Stops a timer: it queues nothing more (an event of it already queued
/// stays in the queue). 1, or 0 for a handle that is not running.
int16_t ev_timer_stop(int16_t handle);
/// 1 while the timer of this handle is running, else 0.
int16_t ev_timer_running(int16_t handle);

}  // namespace somarik
