// The window host's clock: real time. The time of day starts at the local
// time (or at the --clock time when one is given) and runs on a steady clock,
// so it never jumps while the program runs.
#pragma once

#include <chrono>
#include <cstdint>

#include <somarik/host/machine/machine.h>

namespace somarik::host {

class RealClock {
public:
    explicit RealClock(uint32_t start_ms_of_day);
    // Starts at the local time of day.
    static RealClock local();

    TimeOfDay time_of_day() const;
    // Time since the clock started.
    uint64_t elapsed_ms() const { return elapsed_us() / 1000; }
    uint64_t elapsed_us() const;

private:
    uint32_t start_ms_of_day_;
    std::chrono::steady_clock::time_point start_;
};

// The time of day ms milliseconds after midnight, wrapping at midnight.
TimeOfDay time_of_day_at(uint64_t ms_of_day);

}  // namespace somarik::host
