/*
 * Notes SIGTERM and SIGHUP in one flag while an EndSignals object lives; ordinary code reads it
 * through end_signal and ends the run with end_run_for_signal. The flag and the saved handlers are
 * shared, so two such objects must not overlap.
 */
#include <somarik/host/run/end_signals.h>

#include <signal.h>

#include <somarik/host/machine/devices.h>
#include <somarik/host/machine/run_end.h>

namespace somarik::host {

namespace {

volatile sig_atomic_t caught = 0;

constexpr int WATCHED[] = {SIGTERM, SIGHUP};
struct sigaction previous[sizeof WATCHED / sizeof WATCHED[0]];

// Runs in signal context, so it only stores a number; a later signal replaces an earlier one.
extern "C" void note_end_signal(int signal) { caught = signal; }

}  // namespace

EndSignals::EndSignals() {
    // Cleared before the handlers go in, so a signal arriving during installation is kept.
    caught = 0;
    struct sigaction a {};
    a.sa_handler = note_end_signal;
    sigemptyset(&a.sa_mask);
    a.sa_flags = 0;  // a read of a script pipe that waits is cut short (script_file.cpp)
    for (size_t i = 0; i < sizeof WATCHED / sizeof WATCHED[0]; ++i) sigaction(WATCHED[i], &a, &previous[i]);
}

EndSignals::~EndSignals() {
    for (size_t i = 0; i < sizeof WATCHED / sizeof WATCHED[0]; ++i) sigaction(WATCHED[i], &previous[i], nullptr);
    caught = 0;
}

const char* end_signal_name(int signal) { return signal == SIGHUP ? "SIGHUP" : signal == SIGTERM ? "SIGTERM" : "a signal"; }

int end_signal() { return caught; }

void end_run_for_signal(int signal) { end_run(RunSignalled{signal}); }

}  // namespace somarik::host
