#include <somarik/host/sdl/sdl_host.h>

#include <SDL.h>

#include <cstdio>
#include <string>

#include <somarik/host/sdl/sdl_clock.h>
#include <somarik/host/sdl/sdl_machine.h>
#include <somarik/host/sdl/sdl_window.h>

namespace somarik::host {

namespace {

// SDL_Quit once everything made with SDL is gone.
struct SdlLibrary {
    SdlLibrary() = default;
    ~SdlLibrary() { SDL_Quit(); }
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
};

// --clock sets the start time; without it the clock shows the local time.
RealClock start_clock(const HostOptions& options) {
    if (options.clock_given) return RealClock(options.clock_ms);
    return RealClock::local();
}

}  // namespace

int run_sdl(const HostOptions& options, TransitionSource* script, ProgramEntry entry, const char* program) {
    SdlLibrary sdl;
    SdlWindow window;
    std::string error;
    if (!window.open(options.scale, &error)) {
        std::fprintf(stderr, "%s: %s; run it with --headless to run without a window\n", program, error.c_str());
        return 1;
    }
    SdlMachine machine(window, start_clock(options), program);
    configure_machine(machine, options);
    machine.feed.draw_first_from(script);  // the user's input queues behind it
    return run_on_machine(machine, options, entry, program);
}

int run_program_with_window(int argc, char** argv, ProgramEntry entry) {
    return run_program(argc, argv, entry, run_sdl);
}

}  // namespace somarik::host
