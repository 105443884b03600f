/*
 * Builds a headless machine, queues the whole parsed script in its feed, then runs the program's
 * entry on it. The machine is handed back with the status, so its screen and events outlive the
 * run.
 */
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <somarik/host/machine/machine_core.h>
#include <somarik/host/run/runner.h>
#include <somarik/host/run/script.h>

namespace somarik::testing {

bool ProgramRun::quit() const {
    // Status 0 alone is not enough: the machine must also have recorded the return to text mode.
    if (status != 0) return false;
    for (const host::VideoEvent& v : machine->video_events)
        if (v.kind == host::VideoEvent::TextModeRestored) return true;
    return false;
}

ProgramRun run_in_process(host::ProgramEntry entry, const char* program, std::string_view script,
                          const ProgramOptions& options) {
    ProgramRun run;
    host::HostOptions host_options;
    host_options.headless = true;
    host_options.heap = options.heap;
    host_options.drives = options.drives;
    run.machine = std::make_unique<host::HeadlessMachine>(host_options.clock_ms);
    host::configure_machine(*run.machine, host_options);
    run.machine->echo_stdout = false;
    std::vector<host::InputTransition> input;
    host::ScriptError error;
    // A bad script marks the test as failed but does not stop it; the run still takes place.
    EXPECT_TRUE(host::parse_script(script, &input, &error)) << "script line " << error.line << ": " << error.message;
    for (host::InputTransition& t : input) run.machine->feed.push(std::move(t));
    run.status = host::run_on_machine(*run.machine, host_options, entry, program);
    return run;
}

}  // namespace somarik::testing
