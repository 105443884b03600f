// Nothing lost when the run ends: closing the window asks as Quit does, and
// when nobody can be asked (SIGTERM, SIGHUP) what was not saved goes to a
// recovery file beside the note, which the next open of the note (or the
// next start, for an untitled note) offers to restore.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include <somarik/gfx/pointer.h>
#include <somarik/host/machine/machine.h>

#include "notes/document.h"
#include "notes/notes.h"
#include "tests/notes/notes_run.h"

namespace somarik::notestest {
namespace {

// A close request (the window host's close box) in the text window, with
// changes and without: the program's own Quit answers it.
TEST(NotesClosing, ClosingTheWindowAsksAsQuitDoes) {
    Drive c;
    c.write("NOTE.TXT", "text\n");
    {
        NotesRun run = run_notes(open_row(0) + "type more\nkey Space\nclose\n", c.options());
        EXPECT_TRUE(question_shows(run, "Quit and lose changes ?"));
        EXPECT_FALSE(run.quit());
    }
    {
        NotesRun run = run_notes(open_row(0) + "type more\nclose\nkey Esc\n", c.options());
        EXPECT_FALSE(run.quit()) << "cancel: the program goes on";
        EXPECT_TRUE(notes::notes_doc.changed);
        EXPECT_TRUE(no_message_box());
    }
    {
        NotesRun run = run_notes(open_row(0) + "close\nkey Enter\n", c.options());
        EXPECT_TRUE(run.quit());
    }
    {
        // From the bar, and from the tools window, too.
        NotesRun run = run_notes("key Esc\nclose\n", c.options());
        EXPECT_TRUE(question_shows(run, "Quit OK ?"));
        NotesRun tools = run_notes(window_command(TOOLS_WINDOW) + "close\n", c.options());
        EXPECT_TRUE(question_shows(tools, "Quit OK ?"));
    }
    EXPECT_EQ(c.bytes("NOTE.TXT"), "text\n");
    EXPECT_EQ(c.names(), std::vector<std::string>{"NOTE.TXT"});
}

// The signal comes at the first input poll after the clock passes SIGNAL_MS
// (a long wait in the script), as a process outside would send it.
constexpr uint32_t SIGNAL_MS = 9u * 3600u * 1000u + 50000u;
int signal_to_send = 0;

int16_t send_the_signal() {
    const host::TimeOfDay t = host::clock_time_of_day();
    if (signal_to_send != 0 && t.seconds * 1000u + t.milliseconds >= SIGNAL_MS) {
        const int s = signal_to_send;
        signal_to_send = 0;
        raise(s);
    }
    return 0;
}

int notes_then_a_signal() {
    ev_set_idle(send_the_signal);
    return notes::notes_main();
}

NotesRun run_until_signal(const std::string& script, const Drive& c, int sig = SIGTERM) {
    signal_to_send = sig;
    RunOptions o = c.options();
    o.entry = notes_then_a_signal;
    NotesRun run = run_notes(script + "wait 60000\nkey Down\n", o);
    EXPECT_EQ(signal_to_send, 0) << "the signal was never sent";
    return run;
}

const std::string HEADER = "SOMARIK notes recovery: ";

TEST(NotesClosing, ASignalNeverAsksAndKeepsTheChangesInARecoveryFile) {
    for (const int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        Drive c;
        c.write("NOTE.TXT", "text\n");
        NotesRun run = run_until_signal(open_row(0) + "type more\nkey Space\n", c, sig);
        EXPECT_EQ(run.status, 128 + sig);
        EXPECT_TRUE(no_message_box()) << "nobody is asked";
        EXPECT_EQ(c.bytes("NOTE.TXT"), "text\n") << "never over the note";
        EXPECT_EQ(c.bytes("NOTE.RCV"), HEADER + "C:\\NOTE.TXT\nmore text\n");
    }
    {
        // Nothing to keep: no file.
        Drive c;
        c.write("NOTE.TXT", "text\n");
        NotesRun run = run_until_signal(open_row(0), c);
        EXPECT_EQ(run.status, 128 + SIGTERM);
        EXPECT_EQ(c.names(), std::vector<std::string>{"NOTE.TXT"});
    }
    {
        // An untitled note's goes to the drive's current folder.
        Drive c;
        NotesRun run = run_until_signal("type new note\n", c);
        EXPECT_EQ(c.bytes("UNTITLED.RCV"), HEADER + "Untitled\nnew note\n");
    }
    {
        // A note whose own name is the recovery file's, and a recovery file
        // that keeps another note's: the next free name.
        Drive c;
        c.write("NOTE.RCV", "a note of its own\n");
        c.write("NOTE.RC1", HEADER + "C:\\NOTE.MD\nanother note\n");
        NotesRun run = run_until_signal(open_row(1) + "type x\n", c);  // NOTE.RC1, then NOTE.RCV
        EXPECT_EQ(c.bytes("NOTE.RCV"), "a note of its own\n");
        EXPECT_EQ(c.bytes("NOTE.RC1"), HEADER + "C:\\NOTE.MD\nanother note\n");
        EXPECT_EQ(c.bytes("NOTE.RC2"), HEADER + "C:\\NOTE.RCV\nxa note of its own\n");
    }
}

TEST(NotesClosing, TheNextOpenOffersTheRecoveryFile) {
    const std::string recovered = HEADER + "C:\\NOTE.TXT\nmore text\n";
    constexpr int NOTE_ROW = 1;  // the selector lists NOTE.RCV, then NOTE.TXT
    {
        Drive c;
        c.write("NOTE.TXT", "text\n");
        c.write("NOTE.RCV", recovered);
        NotesRun run = run_notes(open_row(NOTE_ROW), c.options());
        EXPECT_TRUE(question_shows(run, "Restore unsaved NOTE.TXT ?"));
    }
    {
        // Restored: the note shows it, with changes to save; once saved, the
        // recovery file goes.
        Drive c;
        c.write("NOTE.TXT", "text\n");
        c.write("NOTE.RCV", recovered);
        NotesRun run = run_notes(open_row(NOTE_ROW) + "key Enter\n", c.options());
        EXPECT_EQ(shown_lines(), std::vector<std::string>{"more text"});
        EXPECT_TRUE(notes::notes_doc.changed);
        EXPECT_EQ(c.bytes("NOTE.RCV"), recovered) << "kept until the note is saved";
        NotesRun saved = run_notes(open_row(NOTE_ROW) + "key Enter\n" + file_command(SAVE), c.options());
        EXPECT_EQ(c.bytes("NOTE.TXT"), "more text\n");
        EXPECT_EQ(c.names(), std::vector<std::string>{"NOTE.TXT"});
    }
    {
        // Not restored: the file goes, the note is as on the disk.
        Drive c;
        c.write("NOTE.TXT", "text\n");
        c.write("NOTE.RCV", recovered);
        NotesRun run = run_notes(open_row(NOTE_ROW) + "key Esc\n", c.options());
        EXPECT_EQ(shown_lines(), std::vector<std::string>{"text"});
        EXPECT_FALSE(notes::notes_doc.changed);
        EXPECT_EQ(c.names(), std::vector<std::string>{"NOTE.TXT"});
    }
    {
        // Another note's recovery file is not offered.
        Drive c;
        c.write("NOTE.TXT", "text\n");
        c.write("NOTE.RCV", HEADER + "C:\\NOTE.MD\nanother note\n");
        NotesRun run = run_notes(open_row(NOTE_ROW), c.options());
        EXPECT_TRUE(no_message_box());
    }
    {
        // An untitled note's, at the start.
        Drive c;
        c.write("UNTITLED.RCV", HEADER + "Untitled\nnew note\n");
        NotesRun asked = run_notes("", c.options());
        EXPECT_TRUE(question_shows(asked, "Restore unsaved Untitled ?"));
        NotesRun run = run_notes("key Enter\n", c.options());
        EXPECT_EQ(shown_lines(), std::vector<std::string>{"new note"});
        EXPECT_TRUE(notes::notes_doc.changed);
        EXPECT_TRUE(notes::notes_doc.path.empty());
    }
}

}  // namespace
}  // namespace somarik::notestest
