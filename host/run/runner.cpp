/*
 * Takes a program from its command line to its exit status. run_program reads the options, checks
 * the screenshot folder and loads the script before a machine exists, then hands over to
 * run_headless or to the window host it was given. run_headless builds and configures a machine,
 * fills its feed and calls run_on_machine, which runs the entry and turns its return, or one of
 * the exceptions that end a run, into a status. Status 2 stands for bad options, a bad screenshot
 * folder or a bad script.
 */
#include <somarik/host/run/runner.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include <somarik/gfx/device.h>
#include <somarik/host/headless/headless.h>
#include <somarik/host/picture/screenshot.h>
#include <somarik/host/run/run_end.h>
#include <somarik/host/run/script.h>
#include <somarik/reset.h>

namespace somarik::host {

namespace {

// The graphics kernel gave the display back (on the 640x400 path the video
// switches of the shut-down follow that event).
bool text_mode_restored(const Machine& m) {
    // Both tests are needed: the events tell that text mode came back at some time in the run, the
    // frame whether graphics mode is on now.
    if (device_frame().graphics) return false;
    for (const VideoEvent& e : m.video_events)
        if (e.kind == VideoEvent::TextModeRestored) return true;
    return false;
}

// False when a screenshot was asked for and could not be written.
bool write_final_screenshot(const HostOptions& options, const char* program) {
    if (options.screenshot.empty()) return true;
    std::string error;
    if (write_screenshot(options.screenshot, &error)) return true;
    std::fprintf(stderr, "%s: screenshot %s: %s\n", program, options.screenshot.c_str(), error.c_str());
    return false;
}

}  // namespace

// On failure *out is left as it was, and the message starts with the path; a parse error adds the
// line, as in "demo.txt:3: " or "stdin:3: ".
bool load_script(const std::string& path, std::vector<InputTransition>* out, std::string* error) {
    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::error_code ec;
        // On some systems a folder opens like a file and fails only when read, so it gets its own
        // message here. With ec the test does not throw; a path that cannot be examined goes on to
        // the open below.
        if (std::filesystem::is_directory(path, ec)) {
            *error = path + ": cannot read the script: it is a folder";
            return false;
        }
        // Binary mode leaves carriage returns in the text; the script parser strips them at the
        // line ends.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            *error = path + ": cannot open the script";
            return false;
        }
        std::ostringstream s;
        s << in.rdbuf();
        // Tests in, not s: an empty file makes the insertion set failbit on s, yet it is a valid
        // script without actions.
        if (in.bad()) {
            *error = path + ": cannot read the script";
            return false;
        }
        text = s.str();
    }
    ScriptError e;
    if (!parse_script(text, out, &e)) {
        *error = (path == "-" ? std::string("stdin") : path) + ":" + std::to_string(e.line) + ": " + e.message;
        return false;
    }
    return true;
}

// Has to run before run_on_machine, which starts the program.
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

int run_on_machine(Machine& machine, const HostOptions& options, ProgramEntry entry, const char* program) {
    // The reset, the entry and the frame check take no machine argument, so the machine is made
    // current first and stays so until the screenshot and the messages are done.
    set_current(&machine);
    somarik_reset();
    int status = 0;
    // Cleared only by a failed write. That turns status 0 into 1, but a program's own code, say 3,
    // is kept.
    bool shot_written = true;
    try {
        status = entry();
        shot_written = write_final_screenshot(options, program);
        std::fprintf(stderr, "%s: program exited with code %d; %s\n", program, status,
                     text_mode_restored(machine) ? "display given back in text mode"
                                                 : "display left in graphics mode");
    } catch (const ScriptEnded& end) {
        // The exception has left entry() midway, so this shows the screen as it stood when the
        // script ran out.
        shot_written = write_final_screenshot(options, program);
        if (end.stuck) {
            std::fprintf(stderr, "%s: input script stuck at line %d: the program does not read that input\n",
                         program, end.line);
            status = 1;
        } else {
            std::fputs("input script ended\n", stderr);
            status = 0;
        }
    } catch (const ProgramAborted& abort) {
        // No screenshot is tried after an abort.
        std::fprintf(stderr, "%s: %s\n", program, abort.message.c_str());
        status = 1;
    } catch (const WindowClosed&) {
        shot_written = write_final_screenshot(options, program);
        std::fprintf(stderr, "%s: window closed\n", program);
        status = 0;
    }
    // The caller's machine may be destroyed right after the return, as the local one in
    // run_headless is, so no pointer to it may stay behind.
    set_current(nullptr);
    // The screenshot asked for is part of the run's result: losing it is a failure.
    if (!shot_written && status == 0) status = 1;
    return status;
}

int run_headless(const HostOptions& options, const std::vector<InputTransition>& script, ProgramEntry entry,
                 const char* program) {
    HeadlessMachine machine(options.clock_ms);
    configure_machine(machine, options);
    // The whole script is queued before the program starts; a repeated sample is still one entry
    // here.
    for (const InputTransition& t : script) machine.feed.push(t);
    return run_on_machine(machine, options, entry, program);
}

int run_program(int argc, char** argv, ProgramEntry entry, WindowHost window_host) {
    // Messages use the bare name: "build/demo" becomes "demo". The fixed name serves when argc is
    // 0.
    std::string program = argc > 0 ? argv[0] : "somarik";
    size_t slash = program.rfind('/');
    if (slash != std::string::npos) program = program.substr(slash + 1);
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
    if (!options.screenshot.empty()) {
        // Found out now, not when the run has ended and the screen is gone.
        std::filesystem::path folder = std::filesystem::path(options.screenshot).parent_path();
        std::error_code ec;
        // "shots/a.png" needs the folder shots; "a.png" has an empty parent, meaning the current
        // folder, and passes.
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            std::fprintf(stderr, "%s: --screenshot %s: there is no folder %s\n", program.c_str(),
                         options.screenshot.c_str(), folder.string().c_str());
            return 2;
        }
    }
    std::vector<InputTransition> script;
    if (!options.script.empty() && !load_script(options.script, &script, &error)) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        return 2;
    }
    if (options.headless) return run_headless(options, script, entry, program.c_str());
    // Tested this late so that --help and --headless work without a window host, which is how
    // run_program_headless_only uses it.
    if (window_host == nullptr) {
        std::fprintf(stderr, "%s: this build has no window host; run it with --headless\n", program.c_str());
        return 1;
    }
    return window_host(options, script, entry, program.c_str());
}

int run_program_headless_only(int argc, char** argv, ProgramEntry entry) {
    return run_program(argc, argv, entry, nullptr);
}

}  // namespace somarik::host
