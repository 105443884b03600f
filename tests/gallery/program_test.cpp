// somarik-gallery as a program: its main, the host options it shares with
// the demo, and its screen of 640 x 400 pixels.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <somarik/host/picture/screenshot.h>

#include "tests/gallery/gallery_run.h"
#include "tests/support/run_process.h"

namespace somarik::gallerytest {
namespace {

TEST(GalleryProgram, QuitsWithStatusZeroAndShowsA640x400Screen) {
    const std::string folder = testing::temp_folder("gallery_program");
    const std::string tree = make_tree("gallery_program_tree");
    const std::string script =
        testing::write_file(folder, "quit.script", std::string(MENU_QUIT) + "key Enter\n");
    const std::string shot = folder + "/last.png";
    testing::ProcessResult r = testing::run_process(
        SOMARIK_GALLERY_PATH, {"--headless", "--drive", "C=" + tree, "--script", script, "--screenshot", shot});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("input script ended"), std::string::npos) << r.err;  // it quit by itself
    EXPECT_EQ(r.err.find("the program ended"), std::string::npos) << r.err;  // and a normal end says nothing
    host::Screen screen;
    std::string error;
    ASSERT_TRUE(host::read_image(shot, &screen, &error)) << error;
    EXPECT_EQ(screen.width, 640);
    EXPECT_EQ(screen.height, 400);
}

// Closing the window asks as Quit does: cancel goes on, OK ends the run.
TEST(GalleryProgram, ClosingTheWindowAsksAsQuitDoes) {
    const std::string folder = testing::temp_folder("gallery_close");
    const std::string tree = make_tree("gallery_close_tree");
    for (const auto& [answer, ends] : {std::pair{"key Esc\n", false}, std::pair{"key Enter\n", true}}) {
        const std::string script = testing::write_file(folder, "close.script", std::string("close\n") + answer);
        testing::ProcessResult r =
            testing::run_process(SOMARIK_GALLERY_PATH, {"--headless", "--drive", "C=" + tree, "--script", script});
        EXPECT_EQ(r.status, 0) << r.err;
        // OK: it quit by itself; cancel: it went on until the script ended.
        EXPECT_EQ(r.err.find("input script ended") != std::string::npos, !ends) << answer << r.err;
    }
}

// The test above runs with --headless and ends with status 0, so the unknown option alone accounts
// for the status 2. The message has to name that option, which shows that the refusal is about it
// and not about something else.
TEST(GalleryProgram, RefusesABadOptionBeforeItStarts) {
    testing::ProcessResult r = testing::run_process(SOMARIK_GALLERY_PATH, {"--headless", "--no-such-option"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--no-such-option"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace somarik::gallerytest
