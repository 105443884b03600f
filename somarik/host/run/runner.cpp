#include <somarik/host/run/runner.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <somarik/gfx/device_calls_internal.h>
#include <somarik/host/headless/headless.h>
#include <somarik/host/machine/message_name.h>
#include <somarik/host/machine/run_end.h>
#include <somarik/host/picture/image_file.h>
#include <somarik/host/picture/screenshot.h>
#include <somarik/host/run/end_signals.h>
#include <somarik/reset.h>

namespace somarik::host {

namespace {

// A run ended by a signal exits as a shell reports a process it killed.
constexpr int SIGNALLED_STATUS_BASE = 128;

// The graphics kernel gave the display back (on the 640x400 path the video
// switches of the shut-down follow that event).
bool text_mode_restored(const Machine& m) {
    if (device_frame().graphics) return false;
    for (const VideoEvent& e : m.video_events)
        if (e.kind == VideoEvent::TextModeRestored) return true;
    return false;
}

// Says which script lines' shots could not be written (each said why when it failed).
void report_failed_shots(const Machine& m, const char* program) {
    if (m.failed_shots.empty()) return;
    std::string lines;
    for (int line : m.failed_shots) lines += (lines.empty() ? "" : ", ") + std::to_string(line);
    std::fprintf(stderr, "%s: %zu shot%s could not be written: script line%s %s\n", program, m.failed_shots.size(),
                 m.failed_shots.size() == 1 ? "" : "s", m.failed_shots.size() == 1 ? "" : "s", lines.c_str());
}

// False when a screenshot was asked for and could not be written.
bool write_final_screenshot(const HostOptions& options, const char* program) {
    if (options.screenshot.empty()) return true;
    std::string error;
    if (write_screenshot(options.screenshot, &error)) return true;
    std::fprintf(stderr, "%s: screenshot %s: %s\n", program, options.screenshot.c_str(), error.c_str());
    return false;
}

// Checks made before the program starts of what the options name: the folder
// and the place of --screenshot, and that the --font file is there. False with
// a message naming the option.
bool check_named_files(const HostOptions& options, std::string* error) {
    std::string why;
    if (!options.screenshot.empty() && !image_file_place_ok(options.screenshot, &why)) {
        *error = "--screenshot " + options.screenshot + ": " + why;
        return false;
    }
    // A font named on the command line that is not there at all is a mistake
    // in the command; one that is there but cannot serve gets the placeholder
    // box, as a broken installed font does.
    struct stat st{};
    if (!options.font.empty() && ::stat(options.font.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        *error = "--font " + options.font + ": there is no such file";
        return false;
    }
    return true;
}

// A normal end (status 0, the screen given back) says nothing; anything else
// says how the program ended.
void report_program_end(const Machine& machine, int status, const char* program) {
    bool screen_closed = text_mode_restored(machine);
    if (status == 0 && screen_closed) return;
    std::fprintf(stderr, "%s: the program ended with exit status %d%s\n", program, status,
                 screen_closed ? "" : " and left its screen in graphics mode");
}

}  // namespace

void configure_machine(Machine& machine, const HostOptions& options) {
    machine.heap.set_budget(options.heap);
    machine.mouse.installed = !options.no_mouse;
    DbcsSettings fonts;
    fonts.font = options.font;
    machine.dbcs.configure(fonts);
    DosFilesSettings files;
    files.drives = options.drives;
    machine.dos.configure(files);
}

namespace {

// The run in progress, for end_run.
struct ActiveRun {
    Machine* machine = nullptr;
    const HostOptions* options = nullptr;
    const char* program = nullptr;
};
ActiveRun active_run;
// Set by run_program: the process ends where its run ends (end_run exits).
bool exit_at_run_end = false;

// The messages and the status of a run that ended early; whether the
// screenshot asked for was written.
int ended_early(const RunEnd& why, const HostOptions& options, const char* program, bool* shot_written) {
    if (const auto* end = std::get_if<ScriptEnded>(&why)) {
        *shot_written = write_final_screenshot(options, program);
        if (!end->stuck) {
            std::fprintf(stderr, "%s: input script ended\n", program);
            return 0;
        }
        std::fprintf(stderr, "%s: input script stuck at line %d: the program does not read that input\n", program,
                     end->line);
        return 1;
    }
    if (const auto* failed = std::get_if<ScriptFailed>(&why)) {
        std::fprintf(stderr, "%s: %s; the run is stopped\n", program, failed->message.c_str());
        return 2;
    }
    if (const auto* abort = std::get_if<ProgramAborted>(&why)) {
        std::fprintf(stderr, "%s: %s\n", program, abort->message.c_str());
        return 1;
    }
    const int signal = std::get<RunSignalled>(why).signal;
    *shot_written = write_final_screenshot(options, program);
    std::fprintf(stderr, "%s: ended by %s\n", program, end_signal_name(signal));
    return SIGNALLED_STATUS_BASE + signal;
}

// What every end of a run does last: the machine is no longer current, lost
// shots are said and make the run fail.
int close_run(Machine& machine, const char* program, int status, bool shot_written) {
    active_run = ActiveRun{};
    set_current(nullptr);
    report_failed_shots(machine, program);
    // The screenshots asked for are part of the run's result: losing one is a failure.
    if ((!shot_written || !machine.failed_shots.empty()) && status == 0) status = 1;
    return status;
}

}  // namespace

void end_run(RunEnd why) {
    if (exit_at_run_end && active_run.machine != nullptr) {
        bool shot_written = true;
        const int early = ended_early(why, *active_run.options, active_run.program, &shot_written);
        const int status = close_run(*active_run.machine, active_run.program, early, shot_written);
        std::fflush(stdout);
        std::fflush(stderr);
        std::exit(status);
    }
    std::visit([](auto&& reason) { throw reason; }, why);
    std::abort();  // not reached: every reason was thrown
}

int run_on_machine(Machine& machine, const HostOptions& options, ProgramEntry entry, const char* program) {
    set_current(&machine);
    set_message_name(program);
    somarik_reset();
    active_run = ActiveRun{&machine, &options, program};
    int status = 0;
    bool shot_written = true;
    EndSignals signals;
    try {
        status = entry();
        shot_written = write_final_screenshot(options, program);
        report_program_end(machine, status, program);
    } catch (const ScriptEnded& end) {
        status = ended_early(end, options, program, &shot_written);
    } catch (const ScriptFailed& failed) {
        status = ended_early(failed, options, program, &shot_written);
    } catch (const ProgramAborted& abort) {
        status = ended_early(abort, options, program, &shot_written);
    } catch (const RunSignalled& ended) {
        status = ended_early(ended, options, program, &shot_written);
    }
    return close_run(machine, program, status, shot_written);
}

int run_headless(const HostOptions& options, TransitionSource* script, ProgramEntry entry, const char* program) {
    HeadlessMachine machine(options.clock_ms);
    configure_machine(machine, options);
    machine.feed.draw_first_from(script);
    return run_on_machine(machine, options, entry, program);
}

int run_program(int argc, char** argv, ProgramEntry entry, WindowHost window_host) {
    exit_at_run_end = true;  // this process is the run: it ends where the run ends
    std::string program = argc > 0 ? argv[0] : "somarik";
    size_t slash = program.rfind('/');
    if (slash != std::string::npos) program = program.substr(slash + 1);
    set_message_name(program);
    HostOptions options;
    std::string error;
    if (!parse_options(argc, argv, &options, &error)) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), error.c_str(), options_usage(program.c_str()).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(options_usage(program.c_str()).c_str(), stdout);
        return 0;
    }
    if (!check_named_files(options, &error)) {  // found out now, not when the run has ended
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        return 2;
    }
    ScriptFile script;
    if (!options.script.empty() && !script.open(options.script, &error)) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        return 2;
    }
    TransitionSource* source = options.script.empty() ? nullptr : &script;
    if (options.headless) return run_headless(options, source, entry, program.c_str());
    if (window_host == nullptr) {
        std::fprintf(stderr, "%s: this build has no window host; run it with --headless\n", program.c_str());
        return 1;
    }
    return window_host(options, source, entry, program.c_str());
}

int run_program_headless_only(int argc, char** argv, ProgramEntry entry) {
    return run_program(argc, argv, entry, nullptr);
}

}  // namespace somarik::host
