// How a run ends early, from inside the program (the script is used up or
// fails, the program aborts, SIGTERM or SIGHUP came): end_run. A run of a
// whole process (run_program, the programs' main) ends right there: the host
// writes the screenshot and its message and the process exits with the run's
// status, without unwinding through the program's frames, so no catch of the
// program's own can take the end of its run. Elsewhere (a test running a
// program in-process) end_run throws the reason back to run_on_machine; the
// window system has no handlers of its own on the way.
#pragma once

#include <string>
#include <variant>

namespace somarik::host {

// The headless input script is used up (or stuck at a line nobody reads).
struct ScriptEnded {
    bool stuck = false;
    int line = 0;
};

// A fault of the script found when its line was reached (a line of a pipe,
// a read that failed): the run stops, exit status 2. message reads
// "NAME:LINE: what is wrong".
struct ScriptFailed {
    std::string message;
};

// The program cannot go on (abort_program).
struct ProgramAborted {
    std::string message;
};

// SIGTERM or SIGHUP ended the run (signal is its number).
struct RunSignalled {
    int signal = 0;
};

using RunEnd = std::variant<ScriptEnded, ScriptFailed, ProgramAborted, RunSignalled>;

// Ends the run for this reason (see above); never returns.
[[noreturn]] void end_run(RunEnd why);

}  // namespace somarik::host
