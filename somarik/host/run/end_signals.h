// SIGTERM and SIGHUP during a run: nobody can be asked any more. While a run
// lasts, each only sets a flag (the previous handlers come back when it
// ends); the window system looks at the flag at every event poll, lets the
// program keep what it can, and ends the run (RunSignalled).
#pragma once

namespace somarik::host {

class EndSignals {
public:
    EndSignals();  // installs the handlers, with no signal caught yet
    ~EndSignals();  // puts the previous handlers back
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;
};

// The name of a signal the run ends for ("SIGTERM").
const char* end_signal_name(int signal);

}  // namespace somarik::host
