// Japanese text typed into the notes program (script `type` with kanji,
// as a front-end processor hands it over: lead byte, then trail byte) and
// saved: the file holds it as UTF-8, and reads back as the same text.
#include <gtest/gtest.h>

#include <string>

#include "notes/document.h"
#include "tests/notes/notes_run.h"

namespace somarik::notestest {
namespace {

// 漢字かな, a full-width Ａ and half-width katakana ｱ, in UTF-8 and in Shift-JIS.
const std::string TYPED = "\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\x8B\xE3\x81\xAA \xEF\xBC\xA1\xEF\xBD\xB1 memo";
const std::string SHOWN = "\x8A\xBF\x8E\x9A\x82\xA9\x82\xC8 \x82\x60\xB1 memo";

struct TypingCase {
    const char* what;
    std::string script;
};

TEST(NotesTyping, KanjiTypedIntoTheLineAreSavedAsUtf8AndReadBack) {
    const TypingCase cases[] = {
        {"Edit > Add line", edit_command(ADD_LINE) + "type " + TYPED + "\nkey Enter\n"},
        // The tools window from the keyboard: the field has the focus, the
        // first key typed starts its edit.
        {"the text field", window_command(TOOLS_WINDOW) + "type " + TYPED + "\nkey Enter\n"},
        {"the text window, on a line Enter put in", "key End\nkey Enter\ntype " + TYPED + "\n"},
    };
    for (const TypingCase& tc : cases) {
        SCOPED_TRACE(tc.what);
        Drive c;
        c.write("MEMO.TXT", "first\n");
        NotesRun run = run_notes(open_row(0) + tc.script + file_command(SAVE), c.options());
        EXPECT_EQ(c.bytes("MEMO.TXT"), "first\n" + TYPED + "\n");
        // Opened again: the line shows as it was typed.
        NotesRun again = run_notes(open_row(0), c.options());
        ASSERT_EQ(shown_lines().size(), 2u);
        EXPECT_EQ(shown_lines()[1], SHOWN);
        EXPECT_FALSE(notes::notes_doc.changed);
    }
}

// Typing over (Ins) a double-byte character replaces it whole, never half
// of it; the line is saved as the characters the screen showed.
TEST(NotesTyping, TypingOverAKanjiReplacesItWhole) {
    Drive c;
    c.write("MEMO.TXT", "\xE6\xBC\xA2\xE5\xAD\x97 ok\n");
    NotesRun run = run_notes(open_row(0) + "key Ins\nkey Right\ntype x\n" + file_command(SAVE), c.options());
    EXPECT_EQ(c.bytes("MEMO.TXT"), "\xE6\xBC\xA2x ok\n");
}

}  // namespace
}  // namespace somarik::notestest
