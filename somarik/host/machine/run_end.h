// How a run ends early: the host unwinds from inside the program back to its
// runner. The window system has no handlers of its own on the way.
#pragma once

#include <string>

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

// The user closed the window.
struct WindowClosed {};

}  // namespace somarik::host
