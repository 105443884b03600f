// Runs a program headless on decoded input, one step at a time, checking the
// system's invariants between the steps. After the input come the closing
// steps (every button up, Alt up, then Escape enough times to leave every
// menu, box, drag and window), and once the program is waiting at its main
// loop with nothing left to give it, the settled invariants are checked too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <somarik/host/run/runner.h>

#include "fuzz/input_decoder.h"
#include "fuzz/invariants.h"

namespace somarik::fuzz {

struct ProgramUnderTest {
    const char* name;
    host::ProgramEntry entry;
    void (*reset)();  // puts the program's own state back to its start values
    OwnedBlocksOf owned;
    int16_t screen_height;  // 200 or 400
    uint32_t startup_bytes;  // the heap start-up itself needs
    // Blocks an open menu or box may hold without any record of the program
    // or the library naming them (the menu's and the file selector's locals).
    size_t open_blocks_max;
};

enum class RunEnd : uint8_t {
    InputUsedUp,  // waiting at its main loop with nothing more to read
    Exited,  // the program ended by itself
    NoMemoryToStart,  // start-up stopped with a message: the heap was too small
};

struct RunReport {
    RunEnd end = RunEnd::InputUsedUp;
    int exit_code = 0;
    std::string message;  // why start-up stopped
    size_t steps = 0;  // steps handed to the program, closing steps included
    size_t transitions = 0;
    size_t checks = 0;
    size_t settled_checks = 0;
    size_t unread = 0;  // transitions the program never read, dropped to go on
    uint32_t peak_heap = 0;  // most bytes in use at a check
    std::string finding;  // "" when every invariant held
};

// Escapes in the closing steps: more than the deepest nesting of loops.
constexpr size_t CLOSING_ESCAPES = 12;

struct RunOptions {
    // After every this many steps of the input (0: never), the closing steps
    // come in between, and once the program has taken them the settled
    // invariants are checked, bar the empty event queue.
    size_t settle_every = 0;
};

RunReport run_steps(const ProgramUnderTest& program, const DecodedInput& input, RunOptions options = {});

// A one-line account of a report, for messages.
std::string describe(const RunReport& r);

// Transitions one fuzz input may make: the bound on one run's work, with the
// machine's own end of a run (a thousand polls in a row without input).
constexpr size_t FUZZ_MAX_TRANSITIONS = 4096;

// The body of a fuzz target: decodes, runs, and aborts with the finding (so
// the fuzzer keeps the input) when an invariant did not hold.
int fuzz_one_input(const ProgramUnderTest& program, const uint8_t* data, size_t size);

}  // namespace somarik::fuzz
