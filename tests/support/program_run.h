// A program run in-process on a headless machine from a script, as a test
// of the whole program sees it: the machine stays alive with the run, so the
// screen and the records the program made on its heap can be looked at
// afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <somarik/host/headless/headless.h>
#include <somarik/host/main.h>
#include <somarik/host/run/options.h>

namespace somarik::testing {

struct ProgramRun {
    std::unique_ptr<host::HeadlessMachine> machine;
    int status = -1;
    // The program ended by itself (a confirmed Quit): status 0, the screen shut down.
    bool quit() const;
};

struct ProgramOptions {
    std::vector<host::DriveMap> drives;
    uint32_t heap = host::Heap::DEFAULT_BUDGET;
};

// Runs the program's entry with the script (paced as a script file is: each
// line waits until the program waits for input). The run ends with the
// script or with the program.
ProgramRun run_in_process(host::ProgramEntry entry, const char* program, std::string_view script,
                          const ProgramOptions& options);

}  // namespace somarik::testing
