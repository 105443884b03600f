#include <somarik/host/sdl/sdl_host.h>

#include <somarik/host/sdl/sdl_library.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <somarik/host/sdl/sdl_clock.h>
#include <somarik/host/sdl/sdl_machine.h>
#include <somarik/host/sdl/sdl_window.h>

namespace somarik::host {

namespace {

// SDL_Quit once everything made with SDL is gone (when SDL was opened).
struct SdlLibrary {
    SdlLibrary() = default;
    ~SdlLibrary() {
        if (sdl_library_is_open()) SDL_Quit();
    }
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
};

// --clock sets the start time; without it the clock shows the local time.
RealClock start_clock(const HostOptions& options) {
    if (options.clock_given) return RealClock(options.clock_ms);
    return RealClock::local();
}

// A word for the shell: as it is when it is plain, else in single quotes.
std::string shell_word(const std::string& word) {
    constexpr const char* PLAIN = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._-+";
    if (!word.empty() && word.find_first_not_of(PLAIN) == std::string::npos) return word;
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The program as a command to type: the path it runs from, so that the
// command works from any folder.
std::string program_command(const char* program) {
    std::error_code ec;
    std::string path = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    return shell_word(ec || path.empty() ? std::string(program) : path);
}

// No window: what is missing, and a whole command that runs the program
// without one and writes its screen to a picture.
void say_no_window(const char* program, const std::string& error) {
    const std::string picture = std::string(program) + ".png";
    std::fprintf(stderr,
                 "%s: %s\n"
                 "%s: without a window, this writes its first screen to %s (--script FILE gives it input first):\n"
                 "  %s --headless --screenshot %s\n",
                 program, error.c_str(), program, picture.c_str(), program_command(program).c_str(),
                 shell_word(picture).c_str());
}

}  // namespace

int run_sdl(const HostOptions& options, TransitionSource* script, ProgramEntry entry, const char* program) {
    SdlLibrary sdl;
    SdlWindow window;
    std::string error;
    if (!window.open(options.scale, &error)) {
        say_no_window(program, error);
        return EXIT_NO_DISPLAY;
    }
    SdlMachine machine(window, start_clock(options), program);
    configure_machine(machine, options);
    if (script != nullptr) script->stop_waiting();  // a pipe that stalls must not stop the window
    machine.feed.draw_first_from(script);  // the user's input queues behind it
    return run_on_machine(machine, options, entry, program);
}

int run_program_with_window(int argc, char** argv, ProgramEntry entry) {
    return run_program(argc, argv, entry, run_sdl);
}

}  // namespace somarik::host
