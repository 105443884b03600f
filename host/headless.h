// The headless host: no window; input comes from a script, the clock is
// virtual (it moves only by the script's wait lines and the program's own
// delays), and the run ends when the script is used up and the program has
// asked for input many times in a row without getting any.
#pragma once

#include <cstdint>

#include "host/machine_core.h"

namespace somarik::host {

class HeadlessMachine : public Machine {
public:
    explicit HeadlessMachine(uint32_t start_ms_of_day = 9u * 3600u * 1000u) : clock_ms_(start_ms_of_day) {}

    TimeOfDay time_of_day() override;
    uint64_t clock_ms() const { return clock_ms_; }

protected:
    void starved() override;
    void advance_clock(uint32_t ms) override { clock_ms_ += ms; }
    void program_delay(uint16_t ms) override { clock_ms_ += ms; }

private:
    uint64_t clock_ms_;
};

}  // namespace somarik::host
