// The headless host: no window; input comes from a script, the clock is
// virtual (it moves only by the script's wait lines and the program's own
// delays), and the run ends when the script is used up and the program has
// asked for input many times in a row without getting any.
#pragma once

#include <cstdint>
#include <functional>

#include <somarik/host/machine/machine_core.h>
#include <somarik/host/picture/screenshot.h>

namespace somarik::host {

class HeadlessMachine : public Machine {
public:
    explicit HeadlessMachine(uint32_t start_ms_of_day = 9u * 3600u * 1000u) : clock_ms_(start_ms_of_day) {
        write_shot = write_screenshot;
    }

    TimeOfDay time_of_day() override;
    uint64_t clock_ms() const { return clock_ms_; }

    // Input given a step at a time (a fuzzer, a soak run): asked for more
    // when the feed has run dry while the program waits for a key, and when
    // the program has gone unanswered for many polls (the feed may then hold
    // a transition nobody reads). It may push into the feed or change it, and
    // returns true when it did; false means it has nothing more, and the run
    // ends as a used-up script does. Unset: the feed is all the input there is.
    std::function<bool()> input_source;

protected:
    void idle() override;
    void starved() override;
    void advance_clock(uint32_t ms) override { clock_ms_ += ms; }
    void program_delay(uint16_t ms) override { clock_ms_ += ms; }

private:
    uint64_t clock_ms_;
};

}  // namespace somarik::host
