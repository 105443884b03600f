// Shared by the notes program's tests: the program run in-process on a
// headless machine from a script, with drive C: mapped to a folder of the
// test's own, and the script lines that work its menus and dialogs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <somarik/host/main.h>

#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace somarik::notestest {

// One run; the machine stays alive with it, so the screen and the records
// the program made on its heap can be looked at afterwards.
using NotesRun = testing::ProgramRun;

struct RunOptions : testing::ProgramOptions {
    host::ProgramEntry entry = nullptr;  // null: the notes program itself
};

// Runs the program with the script (paced as a script file is: each line
// waits until the program waits for input). The run ends with the script or
// with the program.
NotesRun run_notes(std::string_view script, const RunOptions& options = {});

// A folder of the test's own, mapped as drive C:.
struct Drive {
    testing::TempFolder folder{"notes"};
    RunOptions options() const;
    // Writes a file of the drive; returns its host path.
    std::string write(std::string_view name, std::string_view bytes) const { return folder.write(name, bytes); }
    std::string bytes(std::string_view name) const;
    std::vector<std::string> names() const;
};

// ---- script lines. A menu is opened by a press on its title, so that they
// work from a window and from the bar, whichever menu was used last.

// The entries of " File ", " Edit " and " Window " (the windows in the order
// they were first opened).
constexpr int OPEN = 0;
constexpr int SAVE = 1;
constexpr int SAVE_AS = 2;
constexpr int QUIT = 4;
constexpr int CLEAR = 0;
constexpr int ADD_LINE = 1;
constexpr int COPY = 2;
constexpr int PASTE = 3;
constexpr int TOOLS_WINDOW = 0;
constexpr int TEXT_WINDOW = 1;

std::string file_command(int item);
std::string edit_command(int item);
std::string window_command(int item);
// Open..., then the file in that row of the selector's listing of C:\ (the
// folders first, then the files by name).
std::string open_row(int row);
// Save As..., with a name typed into the selector's name box.
std::string save_as(std::string_view name);

// The message box open at the end of the run: a notice, or a question.
::testing::AssertionResult notice_shows(const NotesRun& run, const std::string& text);
::testing::AssertionResult question_shows(const NotesRun& run, const std::string& text);
bool no_message_box();

// The note's lines as the screen shows them (Shift-JIS), from the first.
std::vector<std::string> shown_lines();

// "Line 1" ... "Line n", each ended by end; no end after the last with final_end false.
std::string numbered_lines(int n, std::string_view end = "\n", bool final_end = true);

}  // namespace somarik::notestest
