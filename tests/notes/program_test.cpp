// somarik-notes as a program: its main, the host options it shares with the
// other programs, and its screen of 640 x 200 pixels.
#include <gtest/gtest.h>

#include <string>

#include <somarik/host/picture/screenshot.h>

#include "tests/notes/notes_run.h"
#include "tests/support/run_process.h"

namespace somarik::notestest {
namespace {

TEST(NotesProgram, OpensANoteFromTheDriveItIsGivenAndQuitsWithStatusZero) {
    Drive c;
    c.write("NOTES.TXT", "a note\n");
    testing::TempFolder out("notes-program");
    const std::string script = out.write("quit.script", open_row(0) + file_command(QUIT) + "key Enter\n");
    const std::string shot = (out / "last.png").string();
    testing::ProcessResult r = testing::run_process(
        SOMARIK_NOTES_PATH, {"--headless", "--drive", "C=" + c.folder.str(), "--script", script, "--screenshot", shot});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("input script ended"), std::string::npos) << r.err;  // it quit by itself
    EXPECT_EQ(r.err.find("the program ended"), std::string::npos) << r.err;  // and a normal end says nothing
    host::Screen screen;
    std::string error;
    ASSERT_TRUE(host::read_image(shot, &screen, &error)) << error;
    EXPECT_EQ(screen.width, 640);
    EXPECT_EQ(screen.height, 200);
    EXPECT_EQ(c.bytes("NOTES.TXT"), "a note\n");
}

TEST(NotesProgram, RefusesABadOptionBeforeItStarts) {
    testing::ProcessResult r = testing::run_process(SOMARIK_NOTES_PATH, {"--headless", "--no-such-option"});
    EXPECT_EQ(r.status, 2);
    // The message must name the option, so a status of 2 for some other reason does not pass.
    EXPECT_NE(r.err.find("--no-such-option"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace somarik::notestest
