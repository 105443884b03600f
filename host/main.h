// The main function of a SOMARIK program: parses the host options, then runs
// the program's entry in a real window when the library was built with one
// (link somarik::main, which brings it along), else headless only.
//
//     int main(int argc, char** argv) {
//         return somarik::host::somarik_main(argc, argv, my_entry);
//     }
#pragma once

#include "host/runner.h"

#ifdef SOMARIK_HAVE_SDL
#include "host/sdl/sdl_host.h"
#endif

namespace somarik::host {

// The window host this build has, or null when it has none.
inline WindowHost built_in_window_host() {
#ifdef SOMARIK_HAVE_SDL
    return run_sdl;
#else
    return nullptr;
#endif
}

inline int somarik_main(int argc, char** argv, ProgramEntry entry) {
    return run_program(argc, argv, entry, built_in_window_host());
}

}  // namespace somarik::host
