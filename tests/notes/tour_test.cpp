// The keyboard-only tour: a note of several lines with Japanese in it
// written, edited in the middle, saved under a new name, the window closed
// and the question answered; then the program started again opens it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "notes/document.h"
#include "tests/notes/notes_run.h"
#include "tests/support/file_checks.h"

namespace somarik::notestest {
namespace {

const std::string SAVED =
    "Shopping list\n"
    "\xE7\x89\x9B\xE4\xB9\xB3\xE3\x81\xA8\xE3\x83\x91\xE3\x83\xB3\xE3\x82\x92\xE8\xB2\xB7\xE3\x81\x86\n"  // 牛乳とパンを買う
    "2 eggs\n"
    "coffee\n";

TEST(NotesTour, WrittenSavedClosedAndOpenedAgainFromTheKeyboard) {
    const std::string tour =
        testing::file_bytes(std::filesystem::path(SOMARIK_SOURCE_DIR) / "tests" / "notes" / "keyboard_tour.script");
    Drive c;
    NotesRun run = run_notes(tour, c.options());
    EXPECT_TRUE(run.quit()) << "the close request, answered, ends the program";
    EXPECT_EQ(c.names(), std::vector<std::string>{"LIST.TXT"});
    EXPECT_EQ(c.bytes("LIST.TXT"), SAVED);
    // Started again: Escape to the bar, " File " > Open..., the file.
    NotesRun again = run_notes("key Esc\nkey Enter\nkey Down\nkey Enter\nkey Enter\n", c.options());
    EXPECT_EQ(notes::notes_doc.path, "C:\\LIST.TXT");
    EXPECT_FALSE(notes::notes_doc.changed);
    const std::vector<std::string> lines = shown_lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "\x8B\x8D\x93\xFB\x82\xC6\x83\x70\x83\x93\x82\xF0\x94\x83\x82\xA4");  // in Shift-JIS
    EXPECT_EQ(lines[2], "2 eggs");
}

}  // namespace
}  // namespace somarik::notestest
