// The text window as an editor: what is typed goes in at the caret at once,
// Enter splits a line, Backspace and Delete take out a character or join two
// lines, the keys move the caret a character at a time (a double-byte one
// whole), and the view follows the caret sideways too. What an edit draws is
// what the whole window drawn again shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <somarik/host/machine/machine_core.h>
#include <somarik/win/window.h>

#include "notes/document.h"
#include "notes/note.h"
#include "notes/text_window.h"
#include "tests/notes/notes_run.h"
#include "tests/support/system_test.h"

namespace somarik::notestest {
namespace {

// 漢字 in UTF-8, and in Shift-JIS as the screen shows it.
const std::string KANJI = "\xE6\xBC\xA2\xE5\xAD\x97";
const std::string SJIS_KAN = "\x8A\xBF", SJIS_JI = "\x8E\x9A";

std::string keys(const std::string& name, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += "key " + name + "\n";
    return s;
}

struct EditCase {
    const char* what;
    const char* file;  // nullptr: a new note, no file opened
    std::string script;  // in the text window
    std::vector<std::string> lines;  // what the note shows then
    size_t line, column;  // where the caret is then
};

TEST(NotesEditing, TypingGoesInAtTheCaretAndTheKeysEditAndMoveIt) {
    const std::string two = "second line\nthird\n";
    const std::string kanji = KANJI + "x\nabc\n";
    const EditCase cases[] = {
        {"typing in a new note", nullptr, "type Hello notes\n", {"Hello notes"}, 0, 11},
        {"typing after Enter", nullptr, "type ab\nkey Enter\ntype cd\n", {"ab", "cd"}, 1, 2},
        {"typing at a line's start goes in", two.c_str(), "type X\n", {"Xsecond line", "third"}, 0, 1},
        {"Ins: typing goes over", two.c_str(), "key Ins\ntype XY\n", {"XYcond line", "third"}, 0, 2},
        {"Ins twice: in again", two.c_str(), "key Ins\nkey Ins\ntype X\n", {"Xsecond line", "third"}, 0, 1},
        {"Enter splits", two.c_str(), keys("Right", 6) + "key Enter\n", {"second", " line", "third"}, 1, 0},
        {"Enter at the end", two.c_str(), "key End\nkey Enter\ntype new\n", {"second line", "new", "third"}, 1, 3},
        {"Backspace", two.c_str(), "key End\nkey Backspace\n", {"second lin", "third"}, 0, 10},
        {"Backspace at a line's start joins", two.c_str(), "key Down\nkey Backspace\n", {"second linethird"}, 0, 11},
        {"Backspace at the note's start", two.c_str(), "key Backspace\n", {"second line", "third"}, 0, 0},
        {"Delete", two.c_str(), "key Del\n", {"econd line", "third"}, 0, 0},
        {"Delete at a line's end joins", two.c_str(), "key End\nkey Del\n", {"second linethird"}, 0, 11},
        {"Delete at the note's end", two.c_str(), "key Down\nkey End\nkey Del\n", {"second line", "third"}, 1, 5},
        {"Home, End", two.c_str(), "key End\nkey Home\nkey Right\n", {"second line", "third"}, 0, 1},
        {"Right at a line's end: the next line", two.c_str(), "key End\nkey Right\n", {"second line", "third"}, 1, 0},
        {"Left at a line's start: the line above's end", two.c_str(), "key Down\nkey Left\n", {"second line", "third"}, 0, 11},
        {"Down keeps the column, cut to the line", two.c_str(), "key End\nkey Down\n", {"second line", "third"}, 1, 5},
        {"Ctrl+End, Ctrl+Home", two.c_str(), "key CtrlEnd\n", {"second line", "third"}, 1, 5},
        {"Tab: blanks to the next stop", two.c_str(), "key Right\nkey Tab\n", {"s       econd line", "third"}, 0, 8},
        // A double-byte character is one step, and goes whole.
        {"Left over a kanji", kanji.c_str(), "key End\nkey Left\nkey Left\n", {SJIS_KAN + SJIS_JI + "x", "abc"}, 0, 2},
        {"Right over a kanji", kanji.c_str(), "key Right\n", {SJIS_KAN + SJIS_JI + "x", "abc"}, 0, 2},
        {"Backspace over a kanji", kanji.c_str(), "key End\nkey Left\nkey Backspace\n", {SJIS_KAN + "x", "abc"}, 0, 2},
        {"Delete of a kanji", kanji.c_str(), "key Del\n", {SJIS_JI + "x", "abc"}, 0, 0},
        {"Up into the middle of a kanji", kanji.c_str(), "key Down\nkey End\nkey Up\n", {SJIS_KAN + SJIS_JI + "x", "abc"}, 0, 2},
        {"a kanji typed", two.c_str(), "type 漢\n", {SJIS_KAN + "second line", "third"}, 0, 2},
        {"over a kanji", kanji.c_str(), "key Ins\ntype ab\n", {"abx", "abc"}, 0, 2},
    };
    for (const EditCase& ec : cases) {
        SCOPED_TRACE(ec.what);
        Drive c;
        std::string script = ec.script;
        if (ec.file != nullptr) {
            c.write("NOTE.TXT", ec.file);
            script = open_row(0) + script;
        }
        NotesRun run = run_notes(script, c.options());
        EXPECT_EQ(shown_lines(), ec.lines);
        EXPECT_EQ(notes::notes_view.current, ec.line);
        EXPECT_EQ(notes::notes_view.column, ec.column);
        EXPECT_TRUE(no_message_box());
    }
}

// A line wider than the window is edited where it is: the view follows the
// caret sideways, and comes back at Home.
TEST(NotesEditing, TheViewFollowsTheCaretSideways) {
    Drive c;
    const std::string wide(200, 'w');
    c.write("WIDE.TXT", wide + "\nshort\n");
    {
        NotesRun run = run_notes(open_row(0) + "key End\ntype !\n", c.options());
        EXPECT_EQ(shown_lines()[0], wide + "!");
        EXPECT_EQ(notes::notes_view.column, 201u);
        EXPECT_GT(notes::notes_view.left, 0u);
        EXPECT_LE(notes::notes_view.left, 201u);
        // The caret's cell is in the window.
        const Rect t = win_text_rect(notes::notes_view.window);
        const int columns = (t.right - t.left + 1 - 4 - 2) / 8;
        EXPECT_LT(201u - notes::notes_view.left, static_cast<size_t>(columns));
    }
    {
        NotesRun run = run_notes(open_row(0) + "key End\nkey Down\n", c.options());
        EXPECT_EQ(notes::notes_view.column, 5u);
        EXPECT_EQ(notes::notes_view.left, 0u) << "the short line's end is in the first columns";
    }
    {
        NotesRun run = run_notes(open_row(0) + "key End\nkey Home\n", c.options());
        EXPECT_EQ(notes::notes_view.left, 0u);
    }
}

// The host knows where the next character goes (the caret's cell), so that
// the input method composes there from the first key of each new line on;
// once the window is left there is no caret.
TEST(NotesEditing, TheHostIsToldWhereTheCaretIs) {
    Drive c;
    c.write("NOTE.TXT", "ab\n");
    struct Case {
        const char* what;
        std::string script;
        int column;  // of the caret's cell
        int16_t cells;
    } cases[] = {
        {"after typing", "key End\ntype cd\n", 4, 1},
        {"on a new line", "key End\nkey Enter\n", 0, 1},
        {"over a kanji, typing over", "type " + KANJI + "\nkey Home\nkey Ins\n", 0, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        NotesRun run = run_notes(open_row(0) + k.script, c.options());
        const host::TextCaret& caret = run.machine->text_caret();
        const Rect t = win_text_rect(notes::notes_view.window);
        const size_t line = notes::notes_view.current;
        ASSERT_TRUE(caret.shown);
        EXPECT_EQ(caret.y, t.top + static_cast<int16_t>((line - notes::notes_view.top) * 16));
        EXPECT_EQ(caret.w, k.cells * 8);
        EXPECT_EQ(caret.h, 16);
        const int first_cell = caret.x - k.column * 8;
        EXPECT_GE(first_cell, t.left);
        EXPECT_LT(first_cell, t.left + 8) << "the caret's cell counts from the text's first cell";
    }
    NotesRun left = run_notes(open_row(0) + "key Esc\n", c.options());
    EXPECT_FALSE(left.machine->text_caret().shown);
}

// Ins toggles typing over, and the window's title says when it is on.
TEST(NotesEditing, TheTitleShowsWhenTypingGoesOver) {
    Drive c;
    c.write("NOTE.TXT", "text\n");
    {
        NotesRun run = run_notes(open_row(0) + "key Ins\n", c.options());
        EXPECT_STREQ(notes::notes_view.window->title, " NOTE.TXT Overtype ");
    }
    {
        NotesRun run = run_notes(open_row(0) + "key Ins\ntype x\nkey Ins\n", c.options());
        EXPECT_STREQ(notes::notes_view.window->title, " NOTE.TXT * ");
    }
}

// What an edit or a move draws is what drawing the whole window shows: no
// row stays drawn as it was (a caret left behind, an old line).
TEST(NotesEditing, WhatAnEditDrawsIsTheWholeWindowDrawnAgain) {
    const std::string scripts[] = {
        "type abc\nkey Enter\n",
        "key Down\ntype abc\nkey Enter\nkey Up\n",
        "key End\nkey Del\n",
        "key Down\nkey Backspace\n",
        "key Ins\ntype xy\nkey Down\n",
        "key Down\nkey Down\nkey Down\ntype end\n",
    };
    Drive c;
    c.write("TWO.TXT", "first line\nsecond line\n");
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        std::string edited, drawn;
        {
            NotesRun run = run_notes(open_row(0) + script, c.options());
            const Rect t = win_text_rect(notes::notes_view.window);
            edited = testing::region_art(t.left, t.top, t.right, t.bottom);
        }
        {
            NotesRun run = run_notes(open_row(0) + script + window_command(TEXT_WINDOW), c.options());
            const Rect t = win_text_rect(notes::notes_view.window);
            drawn = testing::region_art(t.left, t.top, t.right, t.bottom);
        }
        EXPECT_EQ(edited, drawn);
    }
}

// A press on the text puts the caret there.
TEST(NotesEditing, APressPutsTheCaretOnTheCharacterPressed) {
    Drive c;
    c.write("TWO.TXT", "first line\nsecond line\n");
    NotesRun probe = run_notes(open_row(0), c.options());
    const Rect t = win_text_rect(notes::notes_view.window);
    // The third character of the second row, and below the last line.
    const int x = t.left + 4 + 2 * 8 + 2, y = t.top + 16 + 8;
    const std::string press = "press " + std::to_string(x) + " " + std::to_string(y) + "\nrelease " +
                              std::to_string(x) + " " + std::to_string(y) + "\n";
    {
        NotesRun run = run_notes(open_row(0) + press, c.options());
        EXPECT_EQ(notes::notes_view.current, 1u);
        EXPECT_EQ(notes::notes_view.column, 2u);
    }
}

}  // namespace
}  // namespace somarik::notestest
