// Timers: each one a deadline on a millisecond count that the machine's time
// of day drives, and an interval. ev_get fires them on every pass.
#include <somarik/input/timer.h>

#include <array>

#include <somarik/host/machine/devices.h>
#include <somarik/input/event.h>
#include <somarik/input/event_internal.h>
#include <somarik/reset_parts_internal.h>

namespace somarik {

uint16_t ev_timers_running = 0;

namespace {

constexpr uint32_t DAY_MS = 86400u * 1000u;

struct Timer {
    bool running = false;
    uint64_t due = 0;  // on the timers' clock
    uint32_t interval = 0;  // 0: once
};

std::array<Timer, EV_TIMER_SLOTS> timers{};

// The timers' clock: milliseconds counted from the time of day, on across
// midnight (the time of day starts again at 0 there).
uint64_t clock_ms = 0;
uint32_t last_of_day = 0;
bool clock_started = false;

uint32_t ms_of_day() {
    const host::TimeOfDay t = host::clock_time_of_day();
    return (t.seconds % 86400u) * 1000u + t.milliseconds % 1000u;
}

uint64_t now() {
    const uint32_t of_day = ms_of_day();
    if (!clock_started) {
        clock_started = true;
        last_of_day = of_day;
    }
    clock_ms += (of_day + DAY_MS - last_of_day) % DAY_MS;
    last_of_day = of_day;
    return clock_ms;
}

Timer* timer_of(int16_t handle) {
    if (handle < 1 || handle > EV_TIMER_SLOTS) return nullptr;
    Timer& t = timers[static_cast<size_t>(handle - 1)];
    return t.running ? &t : nullptr;
}

void stop(Timer& t) {
    t = Timer{};
    --ev_timers_running;
}

// After an event was queued: the next deadline after now, or the end of a
// timer that runs once.
void rearm(Timer& t, uint64_t at) {
    if (t.interval == 0) {
        stop(t);
        return;
    }
    const uint64_t missed = (at - t.due) / t.interval;
    t.due += (missed + 1) * t.interval;
}

void tell_next_deadline(uint64_t at) {
    uint64_t next = UINT64_MAX;
    for (const Timer& t : timers)
        if (t.running && t.due < next) next = t.due;
    if (next == UINT64_MAX) {
        host::clock_wake_after(host::CLOCK_NO_WAKE);
        return;
    }
    const uint64_t wait = next > at ? next - at : 0;
    host::clock_wake_after(wait < host::CLOCK_NO_WAKE ? static_cast<uint32_t>(wait) : host::CLOCK_NO_WAKE - 1);
}

}  // namespace

int16_t ev_timer_start(uint32_t delay_ms, uint32_t interval_ms) {
    for (size_t i = 0; i < timers.size(); ++i) {
        Timer& t = timers[i];
        if (t.running) continue;
        const uint64_t at = now();
        t = Timer{true, at + delay_ms, interval_ms};
        ++ev_timers_running;
        tell_next_deadline(at);
        return static_cast<int16_t>(i + 1);
    }
    return 0;
}

int16_t ev_timer_stop(int16_t handle) {
    Timer* t = timer_of(handle);
    if (t == nullptr) return 0;
    stop(*t);
    tell_next_deadline(clock_ms);
    return 1;
}

int16_t ev_timer_running(int16_t handle) { return timer_of(handle) != nullptr ? 1 : 0; }

void ev_timers_fire_due() {
    const uint64_t at = now();
    for (size_t i = 0; i < timers.size(); ++i) {
        Timer& t = timers[i];
        if (!t.running || t.due > at) continue;
        // No room: the timer stays due and is queued at a later pass.
        if (ev_queued() >= EV_QUEUE_SLOTS - 1) break;
        ev_post(EV_TIMER, static_cast<int16_t>(i + 1), 0, 0);
        rearm(t, at);
    }
    tell_next_deadline(at);
}

void input_timer_reset_state() {
    reset_to_default(timers);  // no timer running, nothing due
    ev_timers_running = 0;
    clock_ms = 0;
    last_of_day = 0;
    clock_started = false;
}

}  // namespace somarik
