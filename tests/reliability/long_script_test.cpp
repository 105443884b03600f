// Scripts that never end, lines past the limit, reads that fail, and bad
// lines that come late through a pipe: the script is read as the program
// uses it, so none of them can exhaust memory; each ends the run with its
// FILE:LINE: (or FILE:) message and exit status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_checks.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_folder.h"

namespace somarik {
namespace {

using testing::ProcessResult;
using testing::run_process;
using testing::TempFolder;

namespace fs = std::filesystem;

bool has(const ProcessResult& r, const std::string& text) { return r.err.find(text) != std::string::npos; }

bool program_ran(const ProcessResult& r) {
    return has(r, "input script ended") || has(r, "the program ended with exit status") || has(r, "the run is stopped");
}

// The demonstration with its script on standard input from `producer`, a
// shell command; bounded in time.
ProcessResult run_piped(const std::string& producer, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"-c", producer + " | timeout 60 \"$0\" --headless --script - \"$@\"",
                                     SOMARIK_DEMO_PATH};
    args.insert(args.end(), more.begin(), more.end());
    return run_process("sh", args);
}

TEST(LongScripts, ASourceThatNeverEndsIsRefusedAtItsFirstLine) {
    struct Case {
        ProcessResult r;
        const char* says;
    } cases[] = {
        {run_process("timeout", {"60", SOMARIK_DEMO_PATH, "--headless", "--script", "/dev/zero"}),
         "somarik-demo: /dev/zero:1: not a text file (NUL byte)"},
        {run_piped("cat /dev/zero"), "somarik-demo: stdin:1: not a text file (NUL byte)"},
        {run_piped("yes | tr -d '\\n'"), "somarik-demo: stdin:1: the line is longer than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r.status, 2) << c.says << "\n" << c.r.err;
        EXPECT_TRUE(has(c.r, c.says)) << c.r.err;
        EXPECT_FALSE(program_ran(c.r)) << c.r.err;
    }
}

TEST(LongScripts, AFileWithALineLongerThanTheLimitIsRefusedBeforeTheRun) {
    TempFolder dir("long_line");
    const std::string script =
        dir.write("long.script", "key Enter\ntype " + std::string(2 * 1024 * 1024, 'a') + "\nkey Enter\n");
    ProcessResult r = run_process(SOMARIK_DEMO_PATH, {"--headless", "--script", script});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(has(r, script + ":2: the line is longer than 1048576 bytes")) << r.err;
    EXPECT_FALSE(program_ran(r)) << r.err;
}

TEST(LongScripts, AScriptThatCannotBeReadIsNotAnEmptyOne) {
    ProcessResult r = run_process(SOMARIK_DEMO_PATH, {"--headless", "--script", "/proc/self/mem"});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(has(r, "somarik-demo: /proc/self/mem: cannot read: Input/output error")) << r.err;
    EXPECT_FALSE(program_ran(r)) << r.err;
}

// A pipe is read as the program goes: its first line is checked before the
// run, a bad line after it stops the run when it is reached, and the
// screenshot of a stopped run is not written.
TEST(LongScripts, ABadLineAPipeBringsLateStopsTheRunAtThatLine) {
    TempFolder dir("late_bad_line");
    const std::string shot = (dir / "out.png").string();
    ProcessResult r = run_piped("printf 'key Enter\\nkey Right\\n\\nfly away\\nkey Enter\\n'", {"--screenshot", shot});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(has(r, "somarik-demo: stdin:4: unknown action \"fly\"")) << r.err;
    EXPECT_TRUE(has(r, "; the run is stopped")) << r.err;
    EXPECT_FALSE(has(r, "input script ended")) << r.err;
    EXPECT_FALSE(fs::exists(shot));
}

// Endless blank or comment lines ask for no input: the bound on lines stops
// them, before the program starts when they come first, else where it is met.
TEST(LongScripts, EndlessBlankOrCommentLinesStopAtTheLineLimit) {
    ProcessResult blank = run_piped("yes ''");
    EXPECT_EQ(blank.status, 2) << blank.err;
    EXPECT_TRUE(has(blank, "somarik-demo: stdin:10000001: the script has more than 10000000 lines")) << blank.err;
    EXPECT_FALSE(program_ran(blank)) << blank.err;

    ProcessResult comments = run_piped("(echo 'key Enter'; yes '# c')");
    EXPECT_EQ(comments.status, 2) << comments.err;
    EXPECT_TRUE(has(comments, "somarik-demo: stdin:10000001: the script has more than 10000000 lines"))
        << comments.err;
    EXPECT_TRUE(has(comments, "; the run is stopped")) << comments.err;
}

// The same script from a pipe and from a file gives the same screen: reading
// as the program goes changes nothing of what it sees.
TEST(LongScripts, APipedScriptPlaysAsTheSameFileDoes) {
    TempFolder dir("piped_script");
    const std::string text = "key Enter\nkey Right\nkey Down\nkey Down\nkey Enter\nalt\nkey Right\nkey Enter\n";
    const std::string script = dir.write("s.script", text);
    const std::string from_file = (dir / "file.pbm").string(), from_pipe = (dir / "pipe.pbm").string();
    ProcessResult f = run_process(SOMARIK_DEMO_PATH, {"--headless", "--script", script, "--screenshot", from_file});
    ProcessResult p = run_piped("cat '" + script + "'", {"--screenshot", from_pipe});
    EXPECT_EQ(f.status, 0) << f.err;
    EXPECT_EQ(p.status, 0) << p.err;
    const std::string file_screen = testing::file_bytes(from_file);
    ASSERT_FALSE(file_screen.empty());
    EXPECT_TRUE(file_screen == testing::file_bytes(from_pipe)) << "the piped run shows another screen";
}

}  // namespace
}  // namespace somarik
