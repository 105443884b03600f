// The real somarik-demo in a real window: Xvfb for a display, xdotool for
// real key presses and mouse clicks. Each path is a table of steps, each step
// what xdotool does in the window and the same input as lines of a headless
// script; the window run's own screenshot (--screenshot, written when the run
// ends) must equal the headless run's pixel for pixel, and the window run must
// end with exit status 0. Skipped when Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <somarik/host/main.h>
#include <somarik/host/picture/screenshot.h>
#include <somarik/host/run/keys.h>
#include <somarik/host/sdl/sdl_layout.h>

#include "tests/host/sdl/x_session.h"
#include "tests/support/file_checks.h"
#include "tests/support/golden.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_folder.h"

namespace somarik::testing {
namespace {

const std::string kDemo = SOMARIK_DEMO_PATH;

// A program the tests run, and its screen.
struct Program {
    std::string path;
    int screen_w, screen_h;
};
const Program kDemoProgram = {kDemo, 640, 200};
const Program kGalleryProgram = {SOMARIK_GALLERY_PATH, 640, 400};
const Program kNotesProgram = {SOMARIK_NOTES_PATH, 640, 200};
constexpr int WINDOW_APPEARS_MS = 30000;
constexpr int RUN_ENDS_MS = 60000;  // the sanitizer build starts slowly
constexpr int FOCUS_SETTLES_MS = 300;
constexpr int IDLE_QUIET_MS = 700;  // no CPU used for this long: the program waits for input  // an Alt press this soon after the focus came would be taken for part of it

// One step of a path. `window` is what xdotool does:
//   "key NAME..."   key presses, by xdotool's (X keysym) names
//   "click X Y"     the pointer to screen pixel (X, Y), then a left click
//   "pause MS"      nothing happens for MS milliseconds (a click soon after
//                   another would be a double press)
//   "type TEXT"     xdotool types the (UTF-8) text, as the desktop's text
//                   input delivers it; its characters are put on spare keys
//                   first, as a Japanese layout has its kana (xdotool's own
//                   remapping races the program's lookup of the key)
//   "paste TEXT"    the text on the clipboard (xclip holds it), then
//                   Shift+Insert
// `script` is the same input in the headless script's lines ("" for none).
struct PathStep {
    const char* window;
    const char* script;
};

// A path, and whether the program ends at its end by itself. A path that
// leaves the program running ends with a quit request once the program is
// idle, the way closing the window ends it; the headless run ends when its
// script is used up. Either way the screenshot shows the screen at the end.
struct Path {
    std::vector<PathStep> steps;
    bool program_ends = false;
    const Program* program = &kDemoProgram;
};

// The start-up: the About box, closed with a key.
const Path kStartupPath = {{
    {"key Return", "key Enter"},
}};

// The whole demonstration: close the About box, open " Message - 1 " from
// " What? " with the keys, move it with Alt and Right, click its close box,
// open the Quit box and answer with a click on OK.
const Path kDemonstrationPath = {{
    {"key Return", "key Enter"},  // close the About box
    {"key Right", "key Right"},  // to " What? "
    {"key Down", "key Down"},  // open its menu
    {"key Down", "key Down"},  // to " Message - 1 "
    {"key Return", "key Enter"},  // open the window
    {"key alt", "alt"},  // window-key mode A: cursor keys move the window
    {"key Right Right Right", "key Right\nkey Right\nkey Right"},
    {"key Return", "key Enter"},  // confirm the move
    {"pause 400", "wait 400"},
    {"click 51 40", "move 51 40\npress 51 40\nrelease 51 40"},  // the moved window's close box
    {"key Down", "key Down"},  // " What? " again, up to its last entry: Quit
    {"key Up", "key Up"},
    {"key Return", "key Enter"},  // "Quit OK ?"
    {"pause 400", "wait 400"},
    {"click 229 121", "move 229 121\npress 229 121\nrelease 229 121"},  // OK
}, true};

// Japanese text into the gallery's text field: typed (each character as the
// desktop's text input commits it) and pasted; the emoji on the clipboard
// cannot be shown and is left out.
const Path kJapaneseTextPath = {{
    {"click 60 268", "move 60 268\npress 60 268\nrelease 60 268"},  // the text field
    {"pause 400", "wait 400"},
    {"type \xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\x8B\xE3\x81\xAA", "type \xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\x8B\xE3\x81\xAA"},
    {"paste \xEF\xBD\xB6\xEF\xBE\x80 \xEF\xBD\x9E\xF0\x9F\x98\x80!", "type \xEF\xBD\xB6\xEF\xBE\x80 \xEF\xBD\x9E!"},
    {"key Return", "key Enter"},
}, false, &kGalleryProgram};

// A run that SIGTERM ended exits as a shell reports a process it killed.
constexpr int SIGTERM_STATUS = 128 + SIGTERM;

struct WindowRun {
    std::optional<int> status;  // nothing: it did not end in time
    std::string err;
};

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The headless run of the same steps; its screenshot goes to `shot`.
ProcessResult run_headless(const Path& path, const std::string& folder, const std::string& shot) {
    std::string lines;
    for (const PathStep& step : path.steps)
        if (*step.script != 0) lines += std::string(step.script) + "\n";
    std::string script = write_file(folder, "path.script", lines);
    return run_process(path.program->path, {"--headless", "--script", script, "--screenshot", shot});
}

::testing::AssertionResult same_pixels(const std::string& a_path, const std::string& b_path) {
    host::Screen a, b;
    std::string error;
    if (!host::read_image(a_path, &a, &error)) return ::testing::AssertionFailure() << a_path << ": " << error;
    if (!host::read_image(b_path, &b, &error)) return ::testing::AssertionFailure() << b_path << ": " << error;
    if (a.width != b.width || a.height != b.height)
        return ::testing::AssertionFailure() << a.width << "x" << a.height << " against " << b.width << "x" << b.height;
    int wrong = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y) && wrong++ == 0) {
                first_x = x;
                first_y = y;
            }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ, the first at (" << first_x << ", " << first_y
                                         << "): " << a_path << " against " << b_path;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!on_path("Xvfb") || !on_path("xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool (scripts/deps.sh installs them)";
        std::string error;
        ASSERT_TRUE(display_.start(&error)) << error;
        // The pointer starts away from where the window opens.
        xdotool({"mousemove", "0", "0"});
    }

    ToolRun xdotool(std::vector<std::string> args, int timeout_ms = 10000) {
        args.insert(args.begin(), "xdotool");
        return run_tool(args, display_.name(), timeout_ms);
    }

    // Starts the demo in a window in `folder` and waits until the window is up
    // and has the keyboard.
    void start_demo(const std::string& folder, const std::vector<std::string>& options) {
        start_program(kDemoProgram, folder, options);
    }
    void start_program(const Program& program, const std::string& folder, const std::vector<std::string>& options) {
        program_ = &program;
        ChildSetup setup;
        setup.argv = {program.path};
        setup.argv.insert(setup.argv.end(), options.begin(), options.end());
        // SDL is told to use X: without it, it would fall back to an off-screen driver.
        // The libraries SDL loads (D-Bus, Mesa) leave blocks at exit that are not ours.
        setup.env = {"DISPLAY=" + display_.name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                     "ASAN_OPTIONS=detect_leaks=0"};
        setup.folder = folder;
        setup.keep_fd = keep_fd_;
        setup.out_file = folder + "/stdout.txt";
        setup.err_file = folder + "/stderr.txt";
        err_file_ = setup.err_file;
        std::string error;
        ASSERT_TRUE(demo_.start(setup, &error)) << error;
        ToolRun found = xdotool({"search", "--sync", "--onlyvisible", "--name", "^SOMARIK Window System$"},
                                WINDOW_APPEARS_MS);
        std::vector<std::string> ids = words(found.out);
        ASSERT_EQ(found.status, 0) << "the window did not appear\n" << slurp(err_file_);
        ASSERT_FALSE(ids.empty());
        window_ = ids.front();
        ToolRun geometry = xdotool({"getwindowgeometry", "--shell", window_});
        for (const std::string& line : words(geometry.out)) {
            if (line.rfind("WIDTH=", 0) == 0) width_ = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0) height_ = std::stoi(line.substr(7));
        }
        ASSERT_GT(width_, 0) << geometry.out;
        ASSERT_EQ(xdotool({"windowfocus", "--sync", window_}).status, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(FOCUS_SETTLES_MS));
    }

    // The middle of screen pixel (x, y) in window coordinates.
    std::pair<int, int> window_point(int x, int y) const {
        const int sw = program_->screen_w, sh = program_->screen_h;
        host::View v = host::make_view(width_, height_, width_, height_, sw, sh);
        return {v.box.x + (2 * x + 1) * v.box.w / (2 * sw), v.box.y + (2 * y + 1) * v.box.h / (2 * sh)};
    }

    // Each character of text beyond ASCII on a key of its own (the keycodes
    // from 255 down, which the virtual display's keyboard does not use).
    void map_characters(const std::string& text) {
        ASSERT_TRUE(on_path("xmodmap")) << "needs xmodmap (scripts/deps.sh installs x11-xserver-utils)";
        std::vector<std::string> args = {"xmodmap"};
        int keycode = 255;
        size_t at = 0;
        while (std::optional<uint32_t> cp = host::next_code_point(text, &at)) {
            if (*cp < 0x80) continue;
            char line[64];
            std::snprintf(line, sizeof line, "keycode %d = U%04X", keycode--, static_cast<unsigned>(*cp));
            args.insert(args.end(), {"-e", line});
        }
        ASSERT_EQ(run_tool(args, display_.name(), 10000).status, 0) << "xmodmap refused the keys";
    }

    // The text on the X clipboard, held there by xclip until the test ends.
    void hold_clipboard(const std::string& text) {
        ASSERT_TRUE(on_path("xclip")) << "needs xclip (scripts/deps.sh installs it)";
        const std::string file = write_file(folder_, "clipboard.txt", text);
        ChildSetup setup;
        setup.argv = {"xclip", "-quiet", "-selection", "clipboard", "-i", file};
        setup.env = {"DISPLAY=" + display_.name()};
        std::string error;
        clipboard_ = std::make_unique<Child>();
        ASSERT_TRUE(clipboard_->start(setup, &error)) << error;
        for (int i = 0; i < 100; ++i) {
            if (run_tool({"xclip", "-o", "-selection", "clipboard"}, display_.name(), 5000).out == text) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        FAIL() << "xclip did not take the clipboard";
    }

    void play(const PathStep& step) {
        std::vector<std::string> w = words(step.window);
        ASSERT_FALSE(w.empty());
        if (w[0] == "key") {
            std::vector<std::string> args = {"key", "--delay", "30"};
            args.insert(args.end(), w.begin() + 1, w.end());
            ASSERT_EQ(xdotool(args).status, 0) << step.window;
        } else if (w[0] == "click" && w.size() == 3) {
            auto [wx, wy] = window_point(std::stoi(w[1]), std::stoi(w[2]));
            ASSERT_EQ(xdotool({"mousemove", "--window", window_, std::to_string(wx), std::to_string(wy)}).status, 0);
            ASSERT_EQ(xdotool({"click", "1"}).status, 0) << step.window;
        } else if (w[0] == "pause" && w.size() == 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(w[1])));
        } else if (w[0] == "type" || w[0] == "paste") {
            const std::string text = std::string(step.window).substr(w[0].size() + 1);
            if (w[0] == "type") {
                map_characters(text);
                if (HasFatalFailure()) return;
                ASSERT_EQ(xdotool({"type", "--delay", "80", text}).status, 0) << step.window;
            } else {
                hold_clipboard(text);
                if (HasFatalFailure()) return;
                ASSERT_EQ(xdotool({"key", "shift+Insert"}).status, 0) << step.window;
            }
        } else {
            FAIL() << "unknown window step: " << step.window;
        }
    }

    WindowRun finish(int ms = RUN_ENDS_MS) {
        WindowRun run;
        run.status = demo_.wait(ms);
        run.err = slurp(err_file_);
        return run;
    }

    // Once the program has taken all input (it sleeps, waiting for more),
    // SIGTERM: the run ends without asking, with its screenshot.
    WindowRun quit_when_idle() {
        EXPECT_TRUE(demo_.wait_until_idle(IDLE_QUIET_MS, RUN_ENDS_MS)) << "the program never settled";
        demo_.signal(SIGTERM);
        return finish();
    }

    // The path in a window; the run's screenshot goes to `shot`.
    WindowRun run_in_window(const Path& path, const std::string& folder, const std::string& shot) {
        folder_ = folder;
        start_program(*path.program, folder, {"--scale", "1", "--screenshot", shot});
        if (HasFatalFailure()) return {};
        for (const PathStep& step : path.steps) {
            play(step);
            if (HasFatalFailure()) return {};
        }
        return path.program_ends ? finish() : quit_when_idle();
    }

    // The path in a window and headless: the same picture, and exit status 0.
    // Both runs work in `folder`; the window run's standard error goes to *window_err.
    void expect_window_run_is_headless_run(const Path& path, const std::string& folder,
                                           std::string* window_err = nullptr) {
        std::string window_shot = folder + "/window.png";
        std::string headless_shot = folder + "/headless.png";
        WindowRun w = run_in_window(path, folder, window_shot);
        if (HasFatalFailure()) return;
        if (window_err != nullptr) *window_err = w.err;
        ASSERT_TRUE(w.status.has_value()) << "the window run did not end\n" << w.err;
        if (path.program_ends) {
            EXPECT_EQ(*w.status, 0) << w.err;
            // It quit by itself, and a normal end says nothing.
            EXPECT_TRUE(w.err.find("ended by") == std::string::npos &&
                        w.err.find("the program ended") == std::string::npos)
                << w.err;
        } else {
            EXPECT_EQ(*w.status, SIGTERM_STATUS) << w.err;
            EXPECT_NE(w.err.find("ended by SIGTERM"), std::string::npos) << w.err;
        }
        ProcessResult h = run_headless(path, folder, headless_shot);
        ASSERT_EQ(h.status, 0) << h.err;
        EXPECT_TRUE(same_pixels(window_shot, headless_shot));
    }

    int keep_fd_ = -1;  // a descriptor the program keeps (a script's pipe)

private:
    VirtualDisplay display_;
    const Program* program_ = &kDemoProgram;
    std::string folder_;
    std::unique_ptr<Child> clipboard_;
    Child demo_;
    std::string err_file_;
    std::string window_;
    int width_ = 0, height_ = 0;
};

TEST_F(WindowTest, TheStartupPathInAWindowIsTheHeadlessRun) {
    expect_window_run_is_headless_run(kStartupPath, temp_folder("window_startup"));
}

TEST_F(WindowTest, TheWholeDemonstrationPathInAWindowIsTheHeadlessRun) {
    expect_window_run_is_headless_run(kDemonstrationPath, temp_folder("window_demonstration"));
}

TEST_F(WindowTest, JapaneseTextTypedAndPastedInAWindowIsTheHeadlessRun) {
    TempFolder folder("window-japanese");
    std::string err;
    expect_window_run_is_headless_run(kJapaneseTextPath, folder.str(), &err);
    if (HasFatalFailure()) return;
    EXPECT_NE(err.find("1 character typed that the system cannot show was left out"), std::string::npos) << err;
}

TEST_F(WindowTest, TheScreenshotKeyWritesTheScreenIntoTheCurrentFolder) {
    std::string folder = temp_folder("window_f12");
    std::string shot = folder + "/final.png";
    WindowRun run = run_in_window({{{"key F12", ""}, {"pause 300", ""}, {"key F12", ""}}}, folder, shot);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(run.status.has_value()) << run.err;
    EXPECT_EQ(*run.status, SIGTERM_STATUS) << run.err;
    EXPECT_NE(run.err.find("screenshot written to ./somarik-001.png"), std::string::npos) << run.err;
    // The host's key never reached the program: the About box still waits.
    EXPECT_TRUE(same_pixels(folder + "/somarik-001.png", shot));
    EXPECT_TRUE(same_pixels(folder + "/somarik-002.png", shot));
    EXPECT_FALSE(std::filesystem::exists(folder + "/somarik-003.png"));
}

// SIGTERM is no close request in the window host: nobody is asked, and the
// run ends with 128 + its number and its screenshot.
TEST_F(WindowTest, SigtermEndsTheRunWithoutAskingAndWritesItsScreenshot) {
    std::string folder = temp_folder("window_quit");
    std::string shot = folder + "/final.png";
    start_demo(folder, {"--screenshot", shot});
    if (HasFatalFailure()) return;
    WindowRun run = quit_when_idle();
    ASSERT_TRUE(run.status.has_value()) << run.err;
    EXPECT_EQ(*run.status, SIGTERM_STATUS) << run.err;
    EXPECT_NE(run.err.find("ended by SIGTERM"), std::string::npos) << run.err;
    host::Screen s;
    std::string error;
    EXPECT_TRUE(host::read_image(shot, &s, &error)) << error;
}

// A close request in the window host is answered by the program's own Quit:
// the demonstration asks "Quit OK ?" and ends once it is answered (the
// script pauses first, so that the window is found before it ends).
TEST_F(WindowTest, ACloseRequestAsksAsQuitDoes) {
    std::string folder = temp_folder("window_close");
    const std::string script = write_file(folder, "close.script", "wait 2000\nkey Enter\nclose\nshot asked.png\nkey Enter\n");
    start_demo(folder, {"--script", script});
    if (HasFatalFailure()) return;
    WindowRun run = finish();
    ASSERT_TRUE(run.status.has_value()) << run.err;
    EXPECT_EQ(*run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("input script ended"), std::string::npos) << run.err;  // it quit by itself
    EXPECT_TRUE(matches_golden(folder + "/asked.png", "scenes/close/asked.png"));
}

// The notes program's keyboard tour played in a window (after a pause, so
// that the window is found before it ends): the note is saved under its new
// name, and the close request, answered, ends the program.
TEST_F(WindowTest, TheNotesKeyboardTourInAWindowSavesTheNoteAndEnds) {
    TempFolder folder("window-notes");
    const std::filesystem::path drive = folder / "c";
    std::filesystem::create_directory(drive);
    const std::string tour = testing::file_bytes(std::filesystem::path(SOMARIK_SOURCE_DIR) / "tests" / "notes" /
                                                 "keyboard_tour.script");
    const std::string script = write_file(folder.str(), "tour.script", "wait 2000\n" + tour);
    start_program(kNotesProgram, folder.str(), {"--drive", "C=" + drive.string(), "--script", script});
    if (HasFatalFailure()) return;
    WindowRun run = finish();
    ASSERT_TRUE(run.status.has_value()) << run.err;
    EXPECT_EQ(*run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("input script ended"), std::string::npos) << run.err;  // it quit by itself
    EXPECT_EQ(testing::file_bytes(drive / "LIST.TXT"),
              "Shopping list\n"
              "\xE7\x89\x9B\xE4\xB9\xB3\xE3\x81\xA8\xE3\x83\x91\xE3\x83\xB3\xE3\x82\x92\xE8\xB2\xB7\xE3\x81\x86\n"
              "2 eggs\ncoffee\n");
}

// A script from a pipe that stops sending: the window stays alive while it
// waits, and SIGTERM ends the run at once, the pipe still open.
TEST_F(WindowTest, AStalledScriptPipeLeavesTheWindowClosable) {
    std::string folder = temp_folder("window_stalled_script");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "key Enter\n", 10), 10);  // closes the About box, then nothing more
    keep_fd_ = fds[0];
    start_demo(folder, {"--script", "/dev/fd/" + std::to_string(fds[0])});
    close(fds[0]);
    if (HasFatalFailure()) return;
    WindowRun run = quit_when_idle();
    close(fds[1]);
    ASSERT_TRUE(run.status.has_value()) << "the window could not be closed while the script waited\n" << run.err;
    EXPECT_EQ(*run.status, SIGTERM_STATUS) << run.err;
    EXPECT_NE(run.err.find("ended by SIGTERM"), std::string::npos) << run.err;
}

// The lines of a text, without their ends.
std::vector<std::string> lines_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(WindowHostTest, WithoutADisplayTheHostSaysSoAndSuggestsHeadless) {
    // Asked for X where there is none.
    ProcessResult x = run_process("env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11",
                                          "ASAN_OPTIONS=detect_leaks=0", kDemo});
    EXPECT_EQ(x.status, host::EXIT_NO_DISPLAY) << x.err;
    EXPECT_NE(x.err.find("no display"), std::string::npos) << x.err;
    EXPECT_NE(x.err.find("--headless"), std::string::npos) << x.err;
    // Nothing asked for, and no Wayland either (no XDG_RUNTIME_DIR): SDL's
    // silent fallback to a driver without a display is refused, and the
    // host's message is all that standard error shows.
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "this machine may have a console display";
    ProcessResult any = run_process("env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", "-u",
                                            "XDG_RUNTIME_DIR", "ASAN_OPTIONS=detect_leaks=0", "timeout", "30", kDemo});
    EXPECT_EQ(any.status, host::EXIT_NO_DISPLAY) << any.err;
    std::vector<std::string> said = lines_of(any.err);
    ASSERT_EQ(said.size(), 3u) << any.err;
    EXPECT_EQ(said[0].rfind("somarik-demo: no display to open a window on", 0), 0u) << any.err;
    EXPECT_EQ(said[1].rfind("somarik-demo: without a window", 0), 0u) << any.err;
    ASSERT_EQ(said[2].rfind("  ", 0), 0u) << any.err;
}

TEST(WindowHostTest, TheCommandSuggestedWithoutADisplayWritesTheFirstScreen) {
    ProcessResult none = run_process("env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11",
                                             "ASAN_OPTIONS=detect_leaks=0", kDemo});
    std::vector<std::string> said = lines_of(none.err);
    ASSERT_FALSE(said.empty()) << none.err;
    const std::string command = said.back();
    ASSERT_NE(command.find("--headless"), std::string::npos) << none.err;
    // Typed as it is, in another folder.
    std::string folder = temp_folder("no_display_hint");
    ProcessResult run = run_process("sh", {"-c", "cd " + folder + " && " + command});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(matches_golden(folder + "/somarik-demo.png", "scenes/startup/final.png"));
}

}  // namespace
}  // namespace somarik::testing
