/*
 * Runs a window that shows the time of day and redraws it on each timer tick. One call of the
 * window procedure lasts from opening to leaving: it makes the record if there is none, starts a
 * timer, feeds itself an open command, then loops over events. The record outlives the call, while
 * the timer belongs to it.
 */
#include "gallery/clock_window.h"

#include <cstdio>

#include <somarik/host/machine/machine.h>
#include <somarik/input/timer.h>
#include <somarik/text/writer.h>
#include <somarik/win/window.h>

namespace somarik {

namespace {

constexpr Rect CLOCK_RECT = {420, 60, 600, 120};
constexpr uint32_t TICK_MS = 1000;
constexpr int16_t TIME_X = 56;
constexpr int16_t TIME_Y = 12;

Window* clock_window = nullptr;

void draw_time() {
    const host::TimeOfDay now = host::clock_time_of_day();
    char text[16];
    // 45296 seconds give 12:34:56. The fixed eight characters let a tick write over the old time
    // without clearing.
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", static_cast<unsigned>(now.seconds / 3600 % 24),
                  static_cast<unsigned>(now.seconds / 60 % 60), static_cast<unsigned>(now.seconds % 60));
    win_content_clip(clock_window);
    txt_goto(TIME_X, TIME_Y);
    txt_draw(text);
}

void draw_content() {
    win_content_clip(clock_window);
    win_clear_content(clock_window);
    draw_time();
}

// Every way out of the event loop comes through here, so the timer stops with the call that
// started it.
int16_t leave(int16_t tick, bool close) {
    ev_timer_stop(tick);
    if (close)
        win_close(clock_window);
    else
        win_deactivate(clock_window);
    return 1;
}

}  // namespace

int16_t gallery_clock_window(Event received) {
    (void)received;  // every call opens the window (CMD_OPEN)
    if (clock_window == nullptr) {
        clock_window = win_new_at(" Clock ", CLOCK_RECT, 0);
        // No timer runs yet, so there is none to stop.
        if (clock_window == nullptr) return 1;
        clock_window->proc = gallery_clock_window;
    }
    // The time moves on while the window runs: one tick a second.
    const int16_t tick = ev_timer_start(TICK_MS, TICK_MS);
    Event e;
    ev_set(&e, EV_COMMAND, CMD_OPEN);
    for (;;) {
        if (ev_is_command(&e, CMD_OPEN)) {
            if (win_open(clock_window) == 0) return leave(tick, false);  // the window table is full
            draw_content();
        } else if (tick != 0 && ev_is(&e, EV_TIMER, tick) != 0) {
            draw_time();
        } else if (ev_is_command(&e, CMD_KEY_MOVE)) {
            win_move(clock_window);
        } else if (ev_is_command(&e, CMD_KEY_RESIZE)) {
            win_resize(clock_window);
        } else if (ev_is_command(&e, CMD_LEAVE) || ev_is_key(&e, KEY_ESC)) {
            return leave(tick, false);
        } else if (ev_is_command(&e, CMD_CLOSE) || ev_is_key(&e, KEY_BACKSPACE)) {
            return leave(tick, true);
        }
        win_next_event(&e, clock_window, 1);
    }
}

const Window* gallery_clock_record() { return clock_window; }

// The record is not freed here; the next call makes a new one.
void gallery_clock_reset_state() { clock_window = nullptr; }

}  // namespace somarik
