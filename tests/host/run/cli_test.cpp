// The real somarik-demo binary: options, scripts, screenshots, exit statuses.
#include <gtest/gtest.h>

#include <somarik/gfx/screen.h>
#include <somarik/host/headless/headless.h>
#include <somarik/host/picture/screenshot.h>
#include <somarik/host/run/runner.h>

#include "tests/support/run_process.h"

namespace somarik::host {
namespace {

using somarik::testing::run_process;
using somarik::testing::temp_folder;
using somarik::testing::write_file;

// Most tests here run the built demo as a child process and judge it from outside, by its exit
// status, what it prints and the image file it leaves. One test calls run_on_machine inside this
// process instead, since it needs small entry functions of its own. Status 0 stands for a normal
// end, 1 for a run that could not get its memory, and 2 for options or scripts refused beforehand.
const std::string kDemo = SOMARIK_DEMO_PATH;

// With no input at all the demonstration shows its first screen: the menu bar
// and the About box over the desktop.
TEST(CliTest, EmptyScriptShowsTheDesktopAndEndsCleanly) {
    std::string dir = temp_folder("cli_empty");
    std::string script = write_file(dir, "empty.script", "");
    // The same screen is saved once in each format, so both go through the same size and pixel
    // checks.
    for (const char* ext : {".png", ".pbm"}) {
        std::string shot = dir + "/out" + ext;
        auto r = run_process(kDemo, {"--headless", "--script", script, "--screenshot", shot});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "somarik-demo: input script ended\n");  // named, as every message is
        Screen s;
        std::string error;
        ASSERT_TRUE(read_image(shot, &s, &error)) << error;
        ASSERT_EQ(s.width, 640);
        ASSERT_EQ(s.height, 200);
        // Mismatches are counted and checked once, so a wrong background gives one failure instead
        // of up to 32 * 624 = 19968.
        int wrong = 0;
        for (int y = 160; y < 192; ++y)  // below the About box, clear of the rounded corners
            for (int x = 8; x < 632; ++x) {
                // Even rows are solid black and odd rows are black at odd x only, so one pixel in
                // four is white: (8, 161) is white, (9, 161) and (8, 160) are black. In the image
                // read back, 0 is black and 1 is white.
                bool black = (y % 2 == 0) || (x % 2 == 1);
                wrong += s.at(x, y) != (black ? 0 : 1);
            }
        EXPECT_EQ(wrong, 0) << ext;
    }
}

TEST(CliTest, TheProgramEndingByItselfSaysNothingMore) {
    std::string dir = temp_folder("cli_end");
    std::string shot = dir + "/last.png";
    // Close the About box, then " What? ", Quit, and OK.
    auto r = run_process(kDemo, {"--headless", "--script", "-", "--screenshot", shot},
                         "key Enter\nkey Right\nkey Down\nkey Up\nkey Enter\nkey Enter\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // Empty output shows that the keys themselves brought the program to its end; otherwise the
    // line "input script ended" would stand here.
    EXPECT_EQ(r.err, "");
    Screen s;
    std::string error;
    EXPECT_TRUE(read_image(shot, &s, &error)) << error;  // the last graphics screen
}

// Anything but a normal end (status 0, the screen given back) says how the program ended.
TEST(CliTest, AnUnusualEndSaysHowTheProgramEnded) {
    struct Case {
        ProgramEntry entry;
        const char* says;  // "" for nothing at all
    };
    // The third entry skips gfx_close, so it is reported although its status is 0.
    const Case cases[] = {
        {[] { gfx_open(); gfx_close(); return 0; }, ""},
        {[] { gfx_open(); gfx_close(); return 3; }, "test-program: the program ended with exit status 3\n"},
        {[] { gfx_open(); return 0; },
         "test-program: the program ended with exit status 0 and left its screen in graphics mode\n"},
    };
    for (const Case& c : cases) {
        // Each case gets its own machine, so no case starts on a machine another has used.
        HeadlessMachine machine(0);
        HostOptions options;
        // The messages go to this process's own stderr, so the capture has to begin before the run
        // and is closed by reading it back.
        options.headless = true;
        ::testing::internal::CaptureStderr();
        int status = run_on_machine(machine, options, c.entry, "test-program");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.says);
        // The expected status is taken from the message: only the second case mentions status 3,
        // the others return 0.
        EXPECT_EQ(status, std::string(c.says).find("status 3") != std::string::npos ? 3 : 0);
    }
}

TEST(CliTest, BadOptionsAndScriptsStopBeforeTheProgramStarts) {
    std::string dir = temp_folder("cli_bad");
    std::string bad = write_file(dir, "bad.script", "key Enter\n\nfly away\n");
    std::string emoji = write_file(dir, "emoji.script", "type \xE6\xBC\xA2\xE5\xAD\x97\ntype ok \xF0\x9F\x98\x80\n");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--headless", "--frobnicate"}, "unknown option --frobnicate"},
        {{"--headless", "--heap", "many"}, "--heap many"},
        {{"--headless", "--script", bad}, ":3: unknown action \"fly\""},
        {{"--headless", "--script", emoji}, "emoji.script:2: type: U+1F600"},
        {{"--headless", "--script", dir + "/missing.script"}, "missing.script: cannot open: No such file or directory"},
        {{"--headless", "--screenshot", dir + "/x.bmp"}, ".png or .pbm"},
    };
    for (const Case& c : cases) {
        auto r = run_process(kDemo, c.args);
        EXPECT_EQ(r.status, 2) << c.args.back() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("input script ended"), std::string::npos) << "the program must not have run";
    }
}

TEST(CliTest, TooSmallAHeapIsAClearMessage) {
    // 1000 is a well-formed size, so it passes the option check and fails with status 1, unlike
    // "--heap many" with its 2.
    auto r = run_process(kDemo, {"--headless", "--heap", "1000"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("not enough memory"), std::string::npos) << r.err;
}

TEST(CliTest, HelpListsTheOptions) {
    auto r = run_process(kDemo, {"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* opt : {"--headless", "--script", "--screenshot", "--no-mouse", "--heap", "--font", "--clock",
                            "--scale"})
        EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

}  // namespace
}  // namespace somarik::host
