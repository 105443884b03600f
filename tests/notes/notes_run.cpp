#include "tests/notes/notes_run.h"

#include "notes/document.h"
#include "notes/notes.h"
#include "tests/support/file_checks.h"
#include "tests/support/message_box.h"

namespace somarik::notestest {

namespace {

// The titles on the bar: " File " from x 16, " Edit " from 64, " Window " from 112.
constexpr int FILE_TITLE_X = 40;
constexpr int EDIT_TITLE_X = 88;
constexpr int WINDOW_TITLE_X = 144;
constexpr int TITLE_Y = 8;

// A press and release on a title opens its menu with no entry highlighted;
// the pause keeps the next press from counting as a double press.
std::string menu_command(int title_x, int item) {
    std::string s = "press " + std::to_string(title_x) + " " + std::to_string(TITLE_Y) + "\nrelease " +
                    std::to_string(title_x) + " " + std::to_string(TITLE_Y) + "\nwait 400\n";
    for (int i = 0; i <= item; ++i) s += "key Down\n";
    return s + "key Enter\n";
}

}  // namespace

NotesRun run_notes(std::string_view script, const RunOptions& options) {
    return testing::run_in_process(options.entry != nullptr ? options.entry : notes::notes_main, "somarik-notes",
                                   script, options);
}

RunOptions Drive::options() const {
    RunOptions o;
    o.drives.push_back({'C', folder.str()});
    return o;
}

std::string Drive::bytes(std::string_view name) const { return testing::file_bytes(folder / name); }

std::vector<std::string> Drive::names() const { return testing::names_in(folder.path()); }

std::string file_command(int item) { return menu_command(FILE_TITLE_X, item); }
std::string edit_command(int item) { return menu_command(EDIT_TITLE_X, item); }
std::string window_command(int item) { return menu_command(WINDOW_TITLE_X, item); }

std::string open_row(int row) {
    std::string s = file_command(OPEN);
    for (int i = 0; i < row; ++i) s += "key Down\n";
    return s + "key Enter\n";
}

// Tab edits the name box; a blank as the first key empties it.
std::string save_as(std::string_view name) {
    return file_command(SAVE_AS) + "key Tab\nkey Space\ntype " + std::string(name) + "\nkey Enter\n";
}

::testing::AssertionResult notice_shows(const NotesRun& run, const std::string& text) {
    return testing::message_box_shows(run.machine.get(), text, 0);
}

::testing::AssertionResult question_shows(const NotesRun& run, const std::string& text) {
    return testing::message_box_shows(run.machine.get(), text, 1);
}

bool no_message_box() { return testing::no_message_box(); }

std::vector<std::string> shown_lines() {
    std::vector<std::string> lines;
    const notes::Note& n = notes::notes_doc.note;
    for (size_t i = 0; i < n.lines.size(); ++i) lines.push_back(notes::note_shown(n, i, SIZE_MAX).text);
    return lines;
}

std::string numbered_lines(int n, std::string_view end, bool final_end) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
        s += "Line " + std::to_string(i);
        if (i < n || final_end) s += end;
    }
    return s;
}

}  // namespace somarik::notestest
