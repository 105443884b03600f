// When a host that sleeps while the program waits for input must wake for
// the window system's next timer (Machine::wake_after), on the host's own
// steady millisecond clock.
#pragma once

#include <algorithm>
#include <cstdint>

#include <somarik/host/machine/devices.h>

namespace somarik::host {

class WakeTime {
public:
    // The next timer is due ms after now (CLOCK_NO_WAKE: none).
    void set(uint64_t now, uint32_t ms) { at_ = ms == CLOCK_NO_WAKE ? NEVER : now + ms; }
    // Whether a timer runs (due, or already past due).
    bool running() const { return at_ != NEVER; }
    // The longest sleep from now that wakes in time; CLOCK_NO_WAKE when no
    // timer runs or its time has passed (the program's next pass fires it).
    uint32_t wait_from(uint64_t now) const {
        if (at_ == NEVER || at_ < now) return CLOCK_NO_WAKE;
        return static_cast<uint32_t>(std::min<uint64_t>(at_ - now, CLOCK_NO_WAKE - 1));
    }

private:
    static constexpr uint64_t NEVER = UINT64_MAX;
    uint64_t at_ = NEVER;
};

}  // namespace somarik::host
