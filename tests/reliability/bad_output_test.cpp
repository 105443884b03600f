// Screenshots that cannot be written: a full disk, a named pipe or a folder
// where the file should go, a folder that is not there. Nothing is reported
// as written that was not, no half-written file is left, a good file is never
// replaced by a broken one, and the run ends with exit status 1 once its
// script is done, naming the lines that failed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_checks.h"
#include "tests/support/full_disk.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_folder.h"

namespace somarik {
namespace {

using testing::ProcessResult;
using testing::run_process;
using testing::file_bytes;
using testing::names_in;
using testing::TempFolder;

namespace fs = std::filesystem;

bool has(const ProcessResult& r, const std::string& text) { return r.err.find(text) != std::string::npos; }

TEST(BadOutput, AFullDiskFailsTheRunAndLeavesNoBrokenFile) {
    TempFolder dir("full_disk");
    const std::string a = (dir / "a.png").string(), b = (dir / "b.pbm").string();
    const std::string final_shot = dir.write("final.png", "the picture of an earlier run");
    const std::string script = dir.write("s.script", "key Enter\nshot " + a + "\nshot " + b + "\n");
    // 100 bytes a file: less than any screenshot.
    ProcessResult r = testing::run_on_full_disk(
        SOMARIK_DEMO_PATH, {"--headless", "--script", script, "--screenshot", final_shot}, 100);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(has(r, "somarik-demo: script line 2: shot " + a + ": cannot write: File too large")) << r.err;
    EXPECT_TRUE(has(r, "script line 3: shot " + b + ": cannot write: File too large")) << r.err;
    EXPECT_TRUE(has(r, "somarik-demo: screenshot " + final_shot + ": cannot write: File too large")) << r.err;
    EXPECT_TRUE(has(r, "somarik-demo: 2 shots could not be written: script lines 2, 3")) << r.err;
    EXPECT_EQ(file_bytes(final_shot), "the picture of an earlier run") << "a good file was replaced by a broken one";
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"final.png", "s.script"})) << "a part-written file is left";
}

// A shot line that cannot write its file says why at once; the script goes on
// (a later shot is written), and the run fails once the script is done.
TEST(BadOutput, AShotLineThatCannotWriteItsFileFailsTheRunOnceTheScriptIsDone) {
    TempFolder dir("bad_shot_lines");
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);  // nobody reads it: opening it would wait for ever
    fs::create_directory(dir / "folder.png");
    struct Case {
        std::string file;
        const char* says;
    } cases[] = {
        {(dir / "pipe.png").string(), "not a regular file"},
        {(dir / "folder.png").string(), "not a regular file"},
        {(dir / "no" / "such" / "x.pbm").string(), "there is no folder"},
    };
    const std::string good = (dir / "good.pbm").string();
    for (const Case& c : cases) {
        const std::string script = dir.write("s.script", "# bad first, then a good one\nshot " + c.file +
                                                             "\nkey Enter\nshot " + good + "\n");
        ProcessResult r = run_process("timeout", {"60", SOMARIK_DEMO_PATH, "--headless", "--script", script});
        EXPECT_EQ(r.status, 1) << c.file << " (124: the run waited)\n" << r.err;
        EXPECT_TRUE(has(r, "script line 2: shot " + c.file + ": " + c.says)) << r.err;
        EXPECT_TRUE(has(r, "1 shot could not be written: script line 2")) << r.err;
        EXPECT_TRUE(has(r, "input script ended")) << r.err;
        EXPECT_TRUE(fs::is_regular_file(good)) << "the script did not go on";
        fs::remove(good);
    }
}

TEST(BadOutput, AScreenshotPlaceThatIsNotARegularFileIsRefusedBeforeTheRun) {
    TempFolder dir("bad_shot_place");
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.pbm");
    for (const std::string& place : {(dir / "pipe.png").string(), (dir / "folder.pbm").string()}) {
        ProcessResult r = run_process("timeout", {"60", SOMARIK_DEMO_PATH, "--headless", "--script", "-",
                                                  "--screenshot", place});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_TRUE(has(r, "somarik-demo: --screenshot " + place + ": not a regular file")) << r.err;
        EXPECT_FALSE(has(r, "input script ended")) << "the program ran";
    }
}

}  // namespace
}  // namespace somarik
