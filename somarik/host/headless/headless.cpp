/*
 * Tells the time of day from a virtual clock and decides, when the program starves for input,
 * whether the run continues.
 */
#include <somarik/host/headless/headless.h>

#include <somarik/host/machine/run_end.h>

namespace somarik::host {

namespace {
constexpr uint64_t MS_PER_DAY = 24ull * 3600ull * 1000ull;
}

TimeOfDay HeadlessMachine::time_of_day() {
    // Wraps at midnight: 86,401,500 ms gives second 1 and 500 ms.
    uint64_t ms = clock_ms_ % MS_PER_DAY;
    return {static_cast<uint32_t>(ms / 1000), static_cast<uint16_t>(ms % 1000)};
}

void HeadlessMachine::idle() {
    if (input_source) input_source();
}

void HeadlessMachine::starved() {
    if (input_source && input_source()) {
        restart_poll_count();
        return;
    }
    // A transition still queued here is reported with its script line.
    const InputTransition* head = feed.head();
    end_run(ScriptEnded{head != nullptr, head != nullptr ? head->line : 0});
}

}  // namespace somarik::host
