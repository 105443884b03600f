/// @file
/// The main function of a SOMARIK program: parses the host options, then runs
/// the program's entry in a real window when the program links the window host
/// (somarik::main brings it along when the library was built with one), else
/// headless only.
///
///     int main(int argc, char** argv) {
///         return somarik::host::somarik_main(argc, argv, my_entry);
///     }
#pragma once

namespace somarik::host {

/// The exit status of a run that wanted a window and found no display to open
/// it on (the message before it gives the command that runs the program
/// without one): a status of its own, so that a caller can tell it from a
/// failed run.
constexpr int EXIT_NO_DISPLAY = 3;

/// The program's own entry: it takes no arguments (the host options are the
/// host's) and returns the exit status.
using ProgramEntry = int (*)();

/// The command line on the headless host alone: a bad option ends with exit
/// status 2 before the entry runs; otherwise the entry's status, or 1 when the
/// run could not finish (see the README's host options).
int run_program_headless_only(int argc, char** argv, ProgramEntry entry);

#ifdef SOMARIK_HAVE_SDL
/// The same with the window host, which runs unless --headless is given.
int run_program_with_window(int argc, char** argv, ProgramEntry entry);
#endif

/// A program's main: parses the host options, sets up the machine and
/// runs entry in a window when the window host is linked (unless
/// --headless), else headless. A bad option ends with status 2 before entry
/// runs, no display for the window with EXIT_NO_DISPLAY; otherwise entry's
/// status, or 1 when the run could not finish.
inline int somarik_main(int argc, char** argv, ProgramEntry entry) {
#ifdef SOMARIK_HAVE_SDL
    return run_program_with_window(argc, argv, entry);
#else
    return run_program_headless_only(argc, argv, entry);
#endif
}

}  // namespace somarik::host
