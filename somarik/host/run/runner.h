// Running a program on a host: options, script, machine set-up, and the end
// of the run (screenshot, messages, exit status).
#pragma once

#include <string>
#include <vector>

#include <somarik/host/machine/feed.h>
#include <somarik/host/machine/machine_core.h>
#include <somarik/host/main.h>
#include <somarik/host/run/options.h>
#include <somarik/host/run/script_file.h>

namespace somarik::host {

// Applies the options every host shares to a machine: heap budget, mouse, fonts.
void configure_machine(Machine& machine, const HostOptions& options);

// Runs the entry on a machine that is already set up: installs it, puts the
// library's state back to its start values, and turns the ways a run can end
// into an exit status (writing the screenshot and the closing messages).
int run_on_machine(Machine& machine, const HostOptions& options, ProgramEntry entry, const char* program);

// The headless host, complete: options already parsed, the script (null for
// none) opened; the feed draws on it as the program asks for input.
int run_headless(const HostOptions& options, TransitionSource* script, ProgramEntry entry, const char* program);

// The whole command line: parses the host options (exit 2 on a bad one), opens
// the script, picks the host (the window host when one is built in and
// --headless is not given) and runs the program.
using WindowHost = int (*)(const HostOptions&, TransitionSource* script, ProgramEntry, const char*);
int run_program(int argc, char** argv, ProgramEntry entry, WindowHost window_host);

}  // namespace somarik::host
