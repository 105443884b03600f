// The notes program and its files: opening and saving through the file
// selector and the file service, with the written bytes checked; the
// questions before changes are thrown away; the notices when a file cannot
// be opened or saved; and that no file is written that the user did not name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <somarik/gfx/pointer.h>
#include <somarik/host/machine/devices.h>
#include <somarik/host/machine/machine.h>

#include "notes/document.h"
#include "notes/note.h"
#include "notes/notes.h"
#include "notes/recent.h"
#include "notes/text_window.h"
#include "notes/tools_window.h"
#include "tests/notes/notes_run.h"
#include "tests/support/unprivileged.h"

namespace somarik::notestest {
namespace {

namespace fs = std::filesystem;

const std::string E_ACUTE = "\xC3\xA9";  // é: the screen has no such character

// CR LF line ends, no line end after the last line, a character the screen
// cannot show and a tab.
const std::string NOTES = "Line 1\r\nLine 2\r\ncaf" + E_ACUTE + "\r\ntab\there\r\nLast line";

// In the text window: the caret `line` lines down and `right` characters
// from the line's start, the text typed over what is there (Ins, then Ins
// again to type in once more).
std::string edit_line(int line, int right, const std::string& typed) {
    std::string s;
    for (int i = 0; i < line; ++i) s += "key Down\n";
    s += "key Home\n";
    for (int i = 0; i < right; ++i) s += "key Right\n";
    return s + "key Ins\ntype " + typed + "\nkey Ins\n";
}

TEST(NotesFiles, SaveWritesTheEditedLineAndKeepsTheRestOfTheFileAsItWas) {
    Drive c;
    c.write("NOTES.TXT", NOTES);
    NotesRun run = run_notes(open_row(0) + edit_line(1, 5, "two") + file_command(SAVE), c.options());
    EXPECT_EQ(c.bytes("NOTES.TXT"), "Line 1\r\nLine two\r\ncaf" + E_ACUTE + "\r\ntab\there\r\nLast line");
    EXPECT_EQ(c.names(), std::vector<std::string>{"NOTES.TXT"}) << "nothing else is written";
    EXPECT_FALSE(notes::notes_doc.changed);
    EXPECT_EQ(notes::notes_doc.path, "C:\\NOTES.TXT");
}

// The stand-in the line shows for é is é again when the line is saved, and
// a line with a tab keeps the tab until it is changed.
TEST(NotesFiles, AnEditedLineKeepsWhatTheScreenCouldNotShow) {
    Drive c;
    c.write("NOTES.TXT", NOTES);
    // The caret steps over "caf" and the stand-in (one character, two cells).
    NotesRun run = run_notes(open_row(0) + edit_line(2, 4, "!") + edit_line(1, 3, ":") + file_command(SAVE),
                             c.options());
    EXPECT_EQ(c.bytes("NOTES.TXT"), "Line 1\r\nLine 2\r\ncaf" + E_ACUTE + "!\r\ntab:    here\r\nLast line");
}

TEST(NotesFiles, LinesPutInAndTakenOutAreSavedWithTheFilesLineEnds) {
    Drive c;
    c.write("NOTES.TXT", NOTES);
    // Enter at the first line's end puts a line in; "Line 2" emptied and
    // joined to the line above is taken out.
    std::string script = open_row(0) + "key End\nkey Enter\ntype New\nkey Down\nkey End\n";
    for (int i = 0; i < 7; ++i) script += "key Backspace\n";
    NotesRun run = run_notes(script + file_command(SAVE), c.options());
    EXPECT_EQ(c.bytes("NOTES.TXT"), "Line 1\r\nNew\r\ncaf" + E_ACUTE + "\r\ntab\there\r\nLast line");
}

// Edit > Copy puts the current line on the clipboard, Edit > Paste puts the
// clipboard's text in after the current line, one line for each of its lines.
TEST(NotesFiles, CopyAndPasteGoThroughTheClipboard) {
    Drive c;
    c.write("NOTES.TXT", NOTES);
    NotesRun run = run_notes(open_row(0) + "key Down\n" + edit_command(COPY) + "key Down\nkey Down\n" +
                                 edit_command(PASTE) + file_command(SAVE),
                             c.options());
    std::string copied;
    ASSERT_TRUE(run.machine->clipboard_get(&copied));
    EXPECT_EQ(copied, "Line 2");
    EXPECT_EQ(c.bytes("NOTES.TXT"), "Line 1\r\nLine 2\r\ncaf" + E_ACUTE + "\r\ntab\there\r\nLine 2\r\nLast line");
    EXPECT_EQ(notes::notes_view.current, 4u) << "the line pasted is the current one";
}

// Copy takes the line's own text, not the screen's picture of it: what the
// screen shows by a stand-in (é, an emoji) or as blanks (a tab) reaches the
// clipboard, and Paste puts the line in again after itself as it was.
TEST(NotesFiles, CopyAndPasteKeepWhatTheScreenCannotShow) {
    const std::string kanji_emoji = "\xe6\xbc\xa2\xf0\x9f\x98\x80!";
    const struct Case {
        const char* what;
        int line;
        std::string file;
        std::string copied;  // what the host's clipboard holds
        std::string saved;
    } cases[] = {
        {"a character without a Shift-JIS code", 2, NOTES, "caf" + E_ACUTE,
         "Line 1\r\nLine 2\r\ncaf" + E_ACUTE + "\r\ncaf" + E_ACUTE + "\r\ntab\there\r\nLast line"},
        {"a tab", 3, NOTES, "tab\there",
         "Line 1\r\nLine 2\r\ncaf" + E_ACUTE + "\r\ntab\there\r\ntab\there\r\nLast line"},
        {"an emoji after a kanji", 0, kanji_emoji + "\n", kanji_emoji, kanji_emoji + "\n" + kanji_emoji + "\n"},
        // The clipboard holds text: a byte that is no UTF-8 goes as U+FFFD.
        {"a byte that is no UTF-8", 0, "a\xff" + E_ACUTE + "\n", "a\xef\xbf\xbd" + E_ACUTE,
         "a\xff" + E_ACUTE + "\na\xef\xbf\xbd" + E_ACUTE + "\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Drive c;
        c.write("NOTES.TXT", k.file);
        std::string script = open_row(0);
        for (int i = 0; i < k.line; ++i) script += "key Down\n";
        NotesRun run = run_notes(script + edit_command(COPY) + edit_command(PASTE) + file_command(SAVE), c.options());
        std::string copied;
        ASSERT_TRUE(run.machine->clipboard_get(&copied));
        EXPECT_EQ(copied, k.copied);
        EXPECT_EQ(c.bytes("NOTES.TXT"), k.saved);
    }
}

// Text another program copied comes in whole, each character the screen
// cannot show as a stand-in that is saved as the character.
const std::string FROM_ELSEWHERE = "na\xc3\xafve \xf0\x9f\x98\x80\r\n\xe6\xbc\xa2\xe5\xad\x97";

int notes_after_another_program_copied() {
    host::clipboard_put_text(FROM_ELSEWHERE);
    return notes::notes_main();
}

TEST(NotesFiles, PasteKeepsWhatAnotherProgramCopied) {
    Drive c;
    c.write("NOTES.TXT", "first\n");
    RunOptions o = c.options();
    o.entry = notes_after_another_program_copied;
    NotesRun run = run_notes(open_row(0) + edit_command(PASTE) + file_command(SAVE), o);
    EXPECT_EQ(c.bytes("NOTES.TXT"), "first\nna\xc3\xafve \xf0\x9f\x98\x80\n\xe6\xbc\xa2\xe5\xad\x97\n");
    ASSERT_EQ(shown_lines().size(), 3u);
    EXPECT_EQ(shown_lines()[2], "\x8a\xbf\x8e\x9a") << "what the screen has, it shows";
}

// Escape leaves the window and keeps what was typed.
TEST(NotesFiles, EscapeLeavesTheWindowWithTheTypingKept) {
    Drive c;
    c.write("NOTES.TXT", NOTES);
    NotesRun run = run_notes(open_row(0) + "type New\nkey Space\nkey Esc\n", c.options());
    EXPECT_EQ(notes::notes_doc.note.lines.size(), 5u);
    EXPECT_EQ(shown_lines()[0], "New Line 1");
    EXPECT_TRUE(notes::notes_doc.changed);
    EXPECT_FALSE(notes::notes_view.running);
}

TEST(NotesFiles, SaveAsWritesTheChosenFileAndLeavesTheOneItCameFrom) {
    Drive c;
    c.write("NOTES.TXT", NOTES);
    NotesRun run = run_notes(open_row(0) + edit_line(0, 5, "one") + save_as("COPY.TXT"), c.options());
    EXPECT_EQ(c.bytes("COPY.TXT"), "Line one\r\nLine 2\r\ncaf" + E_ACUTE + "\r\ntab\there\r\nLast line");
    EXPECT_EQ(c.bytes("NOTES.TXT"), NOTES);
    EXPECT_EQ(c.names(), (std::vector<std::string>{"COPY.TXT", "NOTES.TXT"}));
    EXPECT_EQ(notes::notes_doc.path, "C:\\COPY.TXT");
    ASSERT_EQ(notes::recent_count(), 2u);
    EXPECT_EQ(notes::recent_path(0), "C:\\COPY.TXT");
    EXPECT_EQ(notes::recent_path(1), "C:\\NOTES.TXT");
}

// A note that came from no file: Save asks for a name.
TEST(NotesFiles, SaveOfANewNoteAsksForAName) {
    Drive c;
    NotesRun run = run_notes(edit_command(ADD_LINE) + "type first line\nkey Enter\n" + file_command(SAVE) +
                                 "key Tab\nkey Space\ntype FIRST.TXT\nkey Enter\n",
                             c.options());
    EXPECT_EQ(c.bytes("FIRST.TXT"), "first line\n");
}

TEST(NotesFiles, SaveAsOverAnotherFileAsksFirst) {
    Drive c;
    c.write("NOTES.TXT", NOTES);
    c.write("OTHER.TXT", "other\n");
    const std::string over_other = open_row(0) + edit_line(0, 0, "X") + save_as("OTHER.TXT");
    {
        NotesRun run = run_notes(over_other, c.options());
        EXPECT_TRUE(question_shows(run, "Replace OTHER.TXT ?"));
    }
    {
        NotesRun run = run_notes(over_other + "key Esc\n", c.options());
        EXPECT_EQ(c.bytes("OTHER.TXT"), "other\n");
        EXPECT_TRUE(notes::notes_doc.changed);
    }
    {
        NotesRun run = run_notes(over_other + "key Enter\n", c.options());
        EXPECT_EQ(c.bytes("OTHER.TXT"), "Xine 1\r\nLine 2\r\ncaf" + E_ACUTE + "\r\ntab\there\r\nLast line");
        EXPECT_EQ(c.bytes("NOTES.TXT"), NOTES);
    }
}

// DOS names match in either case: Save As... to its own name typed in lower
// case saves the note's file without asking, and it is listed once.
TEST(NotesFiles, SaveAsToItsOwnNameInLowerCaseIsASave) {
    Drive c;
    c.write("NOTES.TXT", NOTES);
    NotesRun run = run_notes(open_row(0) + edit_line(0, 0, "X") + save_as("notes.txt"), c.options());
    EXPECT_TRUE(no_message_box());
    EXPECT_EQ(c.names(), std::vector<std::string>{"NOTES.TXT"});
    EXPECT_EQ(c.bytes("NOTES.TXT"), "Xine 1\r\nLine 2\r\ncaf" + E_ACUTE + "\r\ntab\there\r\nLast line");
    EXPECT_EQ(notes::recent_count(), 1u);
}

// Reading, scrolling, edits given up, a Save As cancelled, a quit: the
// drive holds what it held, byte for byte, and nothing more.
TEST(NotesFiles, WritesNoFileItWasNotToldTo) {
    Drive c;
    c.write("NOTES.TXT", NOTES);
    c.write("OTHER.TXT", "other\n");
    const std::string script = open_row(1) + "key End\nkey Home\nkey Enter\ntype changed\nkey Esc\n" +
                               file_command(SAVE_AS) + "key Esc\n" + file_command(QUIT) + "key Enter\n";
    NotesRun run = run_notes(script, c.options());
    EXPECT_TRUE(run.quit());
    EXPECT_EQ(c.names(), (std::vector<std::string>{"NOTES.TXT", "OTHER.TXT"}));
    EXPECT_EQ(c.bytes("NOTES.TXT"), NOTES);
    EXPECT_EQ(c.bytes("OTHER.TXT"), "other\n");
}

// Saved, then opened again from the list of recent files: the note is what
// was written, as read, with nothing left to save.
TEST(NotesFiles, ASavedNoteOpensAgainAsItWasSaved) {
    Drive c;
    c.write("NOTES.TXT", NOTES);
    c.write("OTHER.TXT", "other\n");
    const std::string script = open_row(0) + edit_line(2, 4, "!") + file_command(SAVE) + open_row(1) +
                               // The recent files: OTHER.TXT, then NOTES.TXT; the focus is on the line.
                               window_command(TOOLS_WINDOW) + "key ShiftTab\nkey Down\nkey Enter\n";
    NotesRun run = run_notes(script, c.options());
    EXPECT_EQ(notes::notes_doc.path, "C:\\NOTES.TXT");
    EXPECT_FALSE(notes::notes_doc.changed);
    ASSERT_EQ(notes::notes_doc.note.lines.size(), 5u);
    EXPECT_FALSE(notes::note_is_changed(notes::notes_doc.note, 2));
    EXPECT_EQ(notes::note_original(notes::notes_doc.note, 2), "caf" + E_ACUTE + "!");
}

// The recent files with the mouse: a press on the tools window makes it
// active, a press on a file selects it, a double press on a file opens it;
// a slow second press, or presses below the last file, open nothing.
TEST(NotesFiles, ADoublePressOnARecentFileOpensIt) {
    // The tools window comes to the front from the Window menu; the list's
    // rows start at y 144 on the screen, 16 pixels each.
    const std::string tools = window_command(TOOLS_WINDOW);
    const std::string second_row = "press 60 169\nrelease 60 169\nwait 400\n";
    const std::string second_double = "press 60 169\nrelease 60 169\nwait 100\npress 60 169\nrelease 60 169\n";
    const std::string both = open_row(0) + open_row(1);  // the recent files: OTHER.TXT, then NOTES.TXT
    struct MouseCase {
        const char* what;
        std::string script;
        const char* opened;
        int selected;
    };
    const MouseCase cases[] = {
        {"a press selects", both + tools + second_row, "C:\\OTHER.TXT", 1},
        {"a double press opens", both + tools + second_double, "C:\\NOTES.TXT", 0},
        {"a slow second press only selects", both + tools + second_row + second_row, "C:\\OTHER.TXT", 1},
        {"below the last file", open_row(0) + tools + second_double, "C:\\NOTES.TXT", 0},
    };
    for (const MouseCase& mc : cases) {
        SCOPED_TRACE(mc.what);
        Drive c;
        c.write("NOTES.TXT", NOTES);
        c.write("OTHER.TXT", "other\n");
        NotesRun run = run_notes(mc.script, c.options());
        EXPECT_EQ(notes::notes_doc.path, mc.opened);
        EXPECT_EQ(notes::notes_tools.recent.selected, mc.selected);  // an opened file is listed first
    }
}

struct PromptCase {
    const char* what;
    std::string command;
    const char* question;
};

// With changes not saved, each way of throwing them away asks first; cancel
// keeps them, OK goes on. Without changes only Quit asks (as every program
// of the system does).
TEST(NotesFiles, AsksBeforeChangesNotSavedAreThrownAway) {
    const PromptCase cases[] = {
        {"Quit", file_command(QUIT), "Quit and lose changes ?"},
        {"Open...", file_command(OPEN), "Open and lose changes ?"},
        {"Clear", edit_command(CLEAR), "Clear and lose changes ?"},
        {"a recent file", window_command(TOOLS_WINDOW) + "key ShiftTab\nkey Enter\n", "Open and lose changes ?"},
    };
    for (const PromptCase& pc : cases) {
        SCOPED_TRACE(pc.what);
        Drive c;
        c.write("NOTES.TXT", NOTES);
        const std::string changed = open_row(0) + edit_line(0, 0, "X");
        {
            NotesRun run = run_notes(changed + pc.command, c.options());
            EXPECT_TRUE(question_shows(run, pc.question));
        }
        {
            NotesRun run = run_notes(changed + pc.command + "key Esc\n", c.options());
            EXPECT_FALSE(run.quit());
            EXPECT_TRUE(notes::notes_doc.changed) << "cancel keeps the changes";
            ASSERT_EQ(notes::notes_doc.note.lines.size(), 5u);
            EXPECT_EQ(shown_lines()[0], "Xine 1");
        }
    }
    Drive c;
    c.write("NOTES.TXT", NOTES);
    {
        NotesRun run = run_notes(open_row(0) + file_command(QUIT), c.options());
        EXPECT_TRUE(question_shows(run, "Quit OK ?"));
    }
    {
        NotesRun run = run_notes(open_row(0) + file_command(QUIT) + "key Enter\n", c.options());
        EXPECT_TRUE(run.quit());
    }
    {
        NotesRun run = run_notes(open_row(0) + edit_line(0, 0, "X") + file_command(QUIT) + "key Enter\n", c.options());
        EXPECT_TRUE(run.quit()) << "OK throws the changes away";
    }
    {
        // Open... over a note without changes goes straight to the selector
        // (the selector's cancel leaves the note as it was).
        NotesRun run = run_notes(open_row(0) + file_command(OPEN) + "key Esc\n", c.options());
        EXPECT_TRUE(no_message_box());
        EXPECT_EQ(notes::notes_doc.path, "C:\\NOTES.TXT");
    }
}

TEST(NotesFiles, ClearEmptiesTheNoteAndSaveThenEmptiesItsFile) {
    Drive c;
    c.write("NOTES.TXT", NOTES);
    NotesRun run = run_notes(open_row(0) + edit_command(CLEAR) + file_command(SAVE), c.options());
    EXPECT_EQ(c.bytes("NOTES.TXT"), "");
    EXPECT_TRUE(notes::notes_doc.note.lines.empty());
}

// A file that may not be read: the notice says so and the note stays as it
// was. Run as a user without privileges: root may read any file.
TEST(NotesFiles, SaysWhyAFileCannotBeOpened) {
    Drive c;
    c.write("NOTES.TXT", NOTES);
    c.write("PRIVATE.TXT", "private\n");
    fs::permissions(c.folder / "PRIVATE.TXT", fs::perms::none);
    testing::as_unprivileged_user(
        [&] {
            NotesRun run = run_notes(open_row(0) + open_row(1), c.options());
            EXPECT_TRUE(notice_shows(run, "Can't open: not allowed"));
            EXPECT_EQ(notes::notes_doc.path, "C:\\NOTES.TXT");
            EXPECT_EQ(notes::notes_doc.note.lines.size(), 5u);
        },
        c.folder.path());
}

TEST(NotesFiles, SaysWhenAFileIsTooLargeForANote) {
    Drive c;
    c.write("HUGE.TXT", std::string(notes::NOTE_BYTES_MAX + 1, 'x'));
    NotesRun run = run_notes(open_row(0), c.options());
    EXPECT_TRUE(notice_shows(run, "Can't open: too large"));
    EXPECT_TRUE(notes::notes_doc.path.empty());
}

// A note at the most lines takes no line more, from the keys or the tools
// window: what it saves, it opens again.
TEST(NotesFiles, NoEditMakesANoteTooLargeToOpenAgain) {
    Drive c;
    c.write("FULL.TXT", std::string(notes::NOTE_LINES_MAX, '\n'));
    {
        NotesRun run = run_notes(open_row(0) + "key CtrlEnd\nkey Enter\n", c.options());
        EXPECT_TRUE(notice_shows(run, "Note full: 1,000,000 lines"));
        EXPECT_EQ(notes::notes_doc.note.lines.size(), notes::NOTE_LINES_MAX);
    }
    {
        NotesRun run = run_notes(open_row(0) + edit_command(ADD_LINE) + "type more\nkey Enter\n", c.options());
        EXPECT_TRUE(notice_shows(run, "Note full: 1,000,000 lines"));
    }
    {
        // A line copied, then pasted.
        Drive full;
        full.write("FULL.TXT", "x" + std::string(notes::NOTE_LINES_MAX, '\n'));
        NotesRun run = run_notes(open_row(0) + edit_command(COPY) + edit_command(PASTE), full.options());
        EXPECT_TRUE(notice_shows(run, "Note full: 1,000,000 lines"));
        EXPECT_EQ(notes::notes_doc.note.lines.size(), notes::NOTE_LINES_MAX);
        EXPECT_FALSE(notes::notes_doc.changed);
    }
    {
        NotesRun run = run_notes(open_row(0) + "type x\n" + file_command(SAVE) + open_row(0), c.options());
        EXPECT_TRUE(c.bytes("FULL.TXT") == "x" + std::string(notes::NOTE_LINES_MAX, '\n')) << "saved";
        EXPECT_EQ(notes::notes_doc.note.lines.size(), notes::NOTE_LINES_MAX) << "opened again";
        EXPECT_TRUE(no_message_box());
    }
}

// A read-only file: Save says it is not allowed, the file keeps its bytes
// and the note its changes. Run without privileges: root may write it.
TEST(NotesFiles, SaysWhyAFileCannotBeSaved) {
    Drive c;
    c.write("NOTES.TXT", NOTES);
    fs::permissions(c.folder / "NOTES.TXT", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    testing::as_unprivileged_user(
        [&] {
            NotesRun run = run_notes(open_row(0) + edit_line(0, 0, "X") + file_command(SAVE), c.options());
            EXPECT_TRUE(notice_shows(run, "Can't save: not allowed"));
            EXPECT_EQ(c.bytes("NOTES.TXT"), NOTES);
            EXPECT_TRUE(notes::notes_doc.changed);
            EXPECT_EQ(c.names(), std::vector<std::string>{"NOTES.TXT"});
        },
        c.folder.path());
}

// The file is taken away behind the program's back, by the idle hook at the
// first input poll after the clock passes GONE_MS (a long wait in the script).
constexpr uint32_t GONE_MS = 9u * 3600u * 1000u + 50000u;
fs::path going;

int16_t take_the_file_away() {
    const host::TimeOfDay t = host::clock_time_of_day();
    if (!going.empty() && t.seconds * 1000u + t.milliseconds >= GONE_MS) {
        fs::remove(going);
        going.clear();
    }
    return 0;
}

int notes_losing_its_file() {
    ev_set_idle(take_the_file_away);
    return notes::notes_main();
}

// Save writes only the file the note came from: when it has gone, Save says
// so and makes no new one (Save As... would).
TEST(NotesFiles, SaveDoesNotMakeAFileThatHasGone) {
    Drive c;
    c.write("NOTES.TXT", NOTES);
    going = c.folder / "NOTES.TXT";
    RunOptions o = c.options();
    o.entry = notes_losing_its_file;
    NotesRun run = run_notes(open_row(0) + edit_line(0, 0, "X") + "wait 60000\n" + file_command(SAVE), o);
    EXPECT_TRUE(going.empty()) << "the file was never taken away";
    EXPECT_TRUE(notice_shows(run, "Can't save: no such file"));
    EXPECT_TRUE(c.names().empty());
    EXPECT_TRUE(notes::notes_doc.changed);
}

}  // namespace
}  // namespace somarik::notestest
