// The note's text between the file's bytes and the screen's Shift-JIS: what
// a line shows, what saving writes, and that nothing the screen cannot show
// is lost.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "notes/line_text.h"
#include "notes/note.h"
#include "notes/text_window.h"

namespace notes {
namespace {

using namespace std::string_literals;

// UTF-8 of the characters the cases use, and their Shift-JIS codes.
const std::string KAN = "\xE6\xBC\xA2", JI = "\xE5\xAD\x97";  // 漢 字
const std::string SJIS_KAN = "\x8A\xBF", SJIS_JI = "\x8E\x9A";
const std::string E_ACUTE = "\xC3\xA9", E_GRAVE = "\xC3\xA8";  // é è: not in JIS X 0208
const std::string GRIN = "\xF0\x9F\x98\x80";  // an emoji
const std::string STAND_IN_0 = "\x85\x40", STAND_IN_1 = "\x85\x41", STAND_IN_2 = "\x85\x42";

Note read(const std::string& bytes) {
    Note n;
    EXPECT_TRUE(note_read(&n, bytes));
    return n;
}

// A note saved as it was read gives back the file byte for byte, whatever it holds.
TEST(NoteText, SavedUnchangedItIsTheFileByteForByte) {
    const std::vector<std::string> files = {
        "",
        "\n",
        "one line",
        "two\nlines\n",
        "dos\r\nlines\r\n",
        "dos\r\nno final end",
        "mixed\nends\r\nhere\n",
        "\r\n\r\n",
        "\xEF\xBB\xBF",
        "\xEF\xBB\xBFwith a mark\n",
        "caf" + E_ACUTE + " " + GRIN + "\n",
        "bytes \xFF\xFE\xC3 that are no UTF-8\n",
        "a NUL \0 and controls \x01\x7F\n"s,
        "a lone \r CR\n",
        "a CR at the very end\r",
        "tab\tseparated\tcolumns\n",
        KAN + JI + " and \xEF\xBD\xB1 half-width\n",
        "\xEF\xBD\x9E full-width tilde, shown as the wave dash\n",
    };
    for (const std::string& f : files) {
        SCOPED_TRACE(testing::PrintToString(f));
        EXPECT_EQ(note_bytes(read(f)), f);
    }
}

struct LinesCase {
    std::string file;
    size_t lines;
    bool final_end;
    LineEnd added_end;
    bool bom;
};

TEST(NoteText, ReadsLinesAndHowTheFileEndsThem) {
    const LinesCase cases[] = {
        {"", 0, true, LineEnd::LF, false},
        {"\n", 1, true, LineEnd::LF, false},
        {"a", 1, false, LineEnd::LF, false},
        {"a\nb", 2, false, LineEnd::LF, false},
        {"a\r\nb\n", 2, true, LineEnd::CRLF, false},  // the first line end decides
        {"a\nb\r\n", 2, true, LineEnd::LF, false},
        {"a\r\r\n", 1, true, LineEnd::CRLF, false},  // the first CR is the line's
        {"\xEF\xBB\xBF" "a\r\n", 1, true, LineEnd::CRLF, true},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.file));
        const Note n = read(c.file);
        EXPECT_EQ(n.lines.size(), c.lines);
        EXPECT_EQ(n.final_end, c.final_end);
        EXPECT_EQ(n.added_end, c.added_end);
        EXPECT_EQ(n.bom, c.bom);
    }
    EXPECT_EQ(note_original(read("a\r\r\n"), 0), "a\r");
}

struct ShownCase {
    std::string bytes;
    size_t max_columns;
    std::string shown;
    bool complete;
};

TEST(NoteText, ShowsEveryCharacterItCanAndAStandInForTheRest) {
    const ShownCase cases[] = {
        {"Line 1", 80, "Line 1", true},
        {KAN + JI, 80, SJIS_KAN + SJIS_JI, true},
        {"\xEF\xBD\xB1", 80, "\xB1", true},  // half-width katakana: one byte
        // Each character it cannot show gets the next stand-in of the line.
        {"caf" + E_ACUTE + " cr" + E_GRAVE + "me", 80, "caf" + STAND_IN_0 + " cr" + STAND_IN_1 + "me", true},
        {GRIN, 80, STAND_IN_0, true},
        {"\xFF\xFE", 80, STAND_IN_0 + STAND_IN_1, true},  // two bytes that start no character
        {"\x01\x7F"s, 80, STAND_IN_0 + STAND_IN_1, true},
        {"nul\0"s, 80, "nul" + STAND_IN_0, true},
        // A tab: blanks to the next multiple of 8 columns.
        {"a\tb", 80, "a       b", true},
        {"abcdefgh\tx", 80, "abcdefgh        x", true},
        {"\t", 80, "        ", true},
        // Cut after the columns asked for, never in the middle of a character.
        {KAN + JI, 3, SJIS_KAN, false},
        {"abc", 2, "ab", false},
        {"abc", 3, "abc", true},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const ShownLine s = shown_from_bytes(c.bytes, c.max_columns);
        EXPECT_EQ(s.text, c.shown);
        EXPECT_EQ(s.complete, c.complete);
        EXPECT_EQ(s.columns, shown_columns(s.text));
    }
}

struct BackCase {
    const char* what;
    std::string original;
    std::string shown;  // as edited
    std::string bytes;
};

// An edited line is written from what it shows; each stand-in left in it is
// the piece it stood for, wherever the edit moved it.
TEST(NoteText, WritesAnEditedLineWithItsStandInsAsTheBytesTheyStoodFor) {
    const std::string cafe = "caf" + E_ACUTE + " cr" + E_GRAVE + "me";
    const BackCase cases[] = {
        {"unchanged", cafe, "caf" + STAND_IN_0 + " cr" + STAND_IN_1 + "me", cafe},
        {"moved round", cafe, STAND_IN_1 + "X" + STAND_IN_0, E_GRAVE + "X" + E_ACUTE},
        {"the first taken out", cafe, "caf cr" + STAND_IN_1 + "me", "caf cr" + E_GRAVE + "me"},
        {"bytes that are no UTF-8", "x\xFF" "y", "[" + STAND_IN_0 + "]", "[\xFF]"},
        {"a NUL", "a\0b"s, STAND_IN_0 + "!", "\0!"s},
        {"a stand-in with nothing behind it", "abc", STAND_IN_2, "\xEF\xBF\xBD"},
        {"kanji typed", "", SJIS_KAN + SJIS_JI, KAN + JI},
        {"half-width katakana", "", "\xB1", "\xEF\xBD\xB1"},
        // A variant form comes back as the standard character it showed as.
        {"the wave dash", "\xEF\xBD\x9E", "\x81\x60", "\xE3\x80\x9C"},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bytes_from_shown(c.shown, c.original), c.bytes);
    }
}

TEST(NoteText, ChangedLinesAreWrittenAmongTheLinesAsRead) {
    Note n = read("first\r\ncaf" + E_ACUTE + "\r\nlast\r\n");
    note_set_text(&n, 1, "Caf" + STAND_IN_0 + "!");
    EXPECT_TRUE(note_is_changed(n, 1));
    EXPECT_FALSE(note_is_changed(n, 0));
    EXPECT_EQ(note_bytes(n), "first\r\nCaf" + E_ACUTE + "!\r\nlast\r\n");
    // Its text as it showed when read makes it a line as read again.
    note_set_text(&n, 1, "caf" + STAND_IN_0);
    EXPECT_FALSE(note_is_changed(n, 1));
}

TEST(NoteText, ALineGivenTheTextItShowsKeepsItsTabs) {
    Note n = read("a\tb\n");
    note_set_text(&n, 0, "a       b");
    EXPECT_EQ(note_bytes(n), "a\tb\n");
    note_set_text(&n, 0, "a       c");  // changed: written as shown
    EXPECT_EQ(note_bytes(n), "a       c\n");
}

struct AddCase {
    std::string file;
    std::string added;  // the file after adding "new" at the end
};

// A line added at the end takes the file's line end, and a file without a
// line end after its last line still has none.
TEST(NoteText, LinesAddedFollowTheFilesLineEnds) {
    const AddCase cases[] = {
        {"", "new\n"},
        {"a\n", "a\nnew\n"},
        {"a", "a\nnew"},
        {"a\r\nb\r\n", "a\r\nb\r\nnew\r\n"},
        {"a\r\nb", "a\r\nb\r\nnew"},
        {"\xEF\xBB\xBF" "a\n", "\xEF\xBB\xBF" "a\nnew\n"},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.file));
        Note n = read(c.file);
        note_insert(&n, n.lines.size(), "new");
        EXPECT_EQ(note_bytes(n), c.added);
    }
}

TEST(NoteText, LinesGoAndAClearedNoteKeepsItsLineEnds) {
    Note n = read("a\r\nb\r\nc");
    note_erase(&n, 1);
    EXPECT_EQ(note_bytes(n), "a\r\nc");
    note_insert(&n, 0, "z");
    EXPECT_EQ(note_bytes(n), "z\r\na\r\nc");
    note_clear(&n);
    EXPECT_EQ(note_bytes(n), "");
    note_insert(&n, 0, "one");
    note_insert(&n, 1, "two");
    EXPECT_EQ(note_bytes(n), "one\r\ntwo");
}

TEST(NoteText, RefusesAFileLargerThanANoteTakes) {
    Note n = read("kept\n");
    EXPECT_FALSE(note_read(&n, std::string(NOTE_BYTES_MAX + 1, 'x')));
    EXPECT_FALSE(note_read(&n, std::string(NOTE_LINES_MAX + 1, '\n')));
    EXPECT_EQ(note_bytes(n), "kept\n") << "a refused file leaves the note as it was";
    EXPECT_TRUE(note_read(&n, std::string(NOTE_LINES_MAX, '\n')));
    EXPECT_EQ(n.lines.size(), NOTE_LINES_MAX);
}

// Lines split and joined save as the bytes they were, pieces the screen
// cannot show included, wherever the split or the join falls.
TEST(NoteText, ASplitOrAJoinedLineKeepsEveryByte) {
    const std::string AE = "a" + E_ACUTE + "b" + E_GRAVE;  // shown: a SI0 b SI1
    struct SplitCase {
        std::string file;
        size_t column;
        std::string saved;
    };
    const SplitCase splits[] = {
        {AE + "\n", 0, "\n" + AE + "\n"},
        {AE + "\n", 1, "a\n" + E_ACUTE + "b" + E_GRAVE + "\n"},
        {AE + "\n", 3, "a" + E_ACUTE + "\nb" + E_GRAVE + "\n"},
        {AE + "\n", 6, AE + "\n\n"},
        {"no end " + GRIN, 7, "no end \n" + GRIN},
        {"dos\r\n", 1, "d\r\nos\r\n"},
    };
    for (const SplitCase& sc : splits) {
        SCOPED_TRACE(testing::PrintToString(sc.file) + " at " + std::to_string(sc.column));
        Note n = read(sc.file);
        ASSERT_EQ(note_split(&n, 0, sc.column), NoteEdit::DONE);
        EXPECT_EQ(note_bytes(n), sc.saved);
        EXPECT_EQ(n.size, sc.saved.size() + (sc.file.back() == '\n' ? 0 : 1)) << "the size counts a line end for every line";
    }
    struct JoinCase {
        std::string file;
        std::string saved;
    };
    const JoinCase joins[] = {
        {"plain\ntext\n", "plaintext\n"},
        {"caf" + E_ACUTE + "\nplain\n", "caf" + E_ACUTE + "plain\n"},
        {"plain\n" + E_GRAVE + "re\n", "plain" + E_GRAVE + "re\n"},
        {"caf" + E_ACUTE + "\n" + E_GRAVE + GRIN + "\n", "caf" + E_ACUTE + E_GRAVE + GRIN + "\n"},
        // Bytes that are no UTF-8 on both sides, which would make a
        // character if they were put side by side as read.
        {"cut \xE6\xBC\n\xA2 here\n", "cut \xE6\xBC\xA2 here\n"},
        {"two\r\nlines", "twolines"},
    };
    for (const JoinCase& jc : joins) {
        SCOPED_TRACE(testing::PrintToString(jc.file));
        Note n = read(jc.file);
        const NoteEdit result = note_join(&n, 0);
        if (result == NoteEdit::CANNOT_JOIN) {
            EXPECT_EQ(note_bytes(n), jc.file) << "a join refused leaves the note as it was";
            continue;
        }
        ASSERT_EQ(result, NoteEdit::DONE);
        EXPECT_EQ(note_bytes(n), jc.saved);
        Note again = read(note_bytes(n));
        EXPECT_EQ(again.lines.size(), 1u);
    }
}

// Nothing can be built that note_read refuses: the edit that would pass
// NOTE_LINES_MAX lines or NOTE_BYTES_MAX bytes is refused and changes
// nothing; at the limit itself it is taken, and the note reads again.
TEST(NoteText, AnEditThatWouldPassTheLimitsIsRefused) {
    {
        Note n = read(std::string(NOTE_LINES_MAX - 2, '\n') + "last");  // a line fewer than the most
        EXPECT_EQ(note_add(&n, 0, "one more"), NoteEdit::DONE);
        EXPECT_EQ(n.lines.size(), NOTE_LINES_MAX);
        EXPECT_EQ(note_add(&n, 0, "too many"), NoteEdit::TOO_MANY_LINES);
        EXPECT_EQ(note_split(&n, NOTE_LINES_MAX - 1, 2), NoteEdit::TOO_MANY_LINES);
        EXPECT_EQ(n.lines.size(), NOTE_LINES_MAX);
        Note again;
        EXPECT_TRUE(note_read(&again, note_bytes(n)));
        EXPECT_EQ(note_join(&n, 0), NoteEdit::DONE) << "fewer lines are always taken";
    }
    {
        // One line of NOTE_BYTES_MAX - 2 bytes and its line end: room for one byte more.
        Note n = read(std::string(NOTE_BYTES_MAX - 2, 'x') + "\n");
        std::string text = note_shown(n, 0, SIZE_MAX).text;
        EXPECT_EQ(note_replace(&n, 0, text + "y"), NoteEdit::DONE);
        EXPECT_EQ(note_bytes(n).size(), NOTE_BYTES_MAX);
        EXPECT_EQ(note_replace(&n, 0, text + "yz"), NoteEdit::TOO_LARGE);
        EXPECT_EQ(note_split(&n, 0, 5), NoteEdit::TOO_LARGE) << "a line end more";
        EXPECT_EQ(note_add(&n, 1, ""), NoteEdit::TOO_LARGE);
        EXPECT_EQ(note_bytes(n).size(), NOTE_BYTES_MAX) << "refused edits change nothing";
        Note again;
        EXPECT_TRUE(note_read(&again, note_bytes(n)));
        EXPECT_EQ(note_replace(&n, 0, text), NoteEdit::DONE) << "a smaller note is always taken";
        // A kanji is three bytes in the file: one more than a byte fits.
        EXPECT_EQ(note_replace(&n, 0, text + SJIS_KAN), NoteEdit::TOO_LARGE);
    }
}

struct BarCase {
    size_t top, top_max;
    int16_t value;
};

// Up to 32,767 positions the bar's value is the first line shown; past that
// it is scaled, with both ends exact.
TEST(NoteText, TheScrollBarsValueIsTheViewScaledPast32767Positions) {
    const BarCase cases[] = {
        {0, 0, 0},          {5, 9987, 5},          {9987, 9987, 9987},   {32767, 32767, 32767},
        {0, 999987, 0},     {999987, 999987, 32767}, {499994, 999987, 16384}, {1, 999987, 0},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.top) + " of " + std::to_string(c.top_max));
        EXPECT_EQ(text_bar_value(c.top, c.top_max), c.value);
    }
    EXPECT_EQ(text_top_for_bar(0, 999987), 0u);
    EXPECT_EQ(text_top_for_bar(32767, 999987), 999987u);
    EXPECT_EQ(text_top_for_bar(9000, 9987), 9000u);
    EXPECT_EQ(text_top_for_bar(9999, 9987), 9987u) << "held at the end";
    // Every value leads to a view whose value it is: the bar never jumps back.
    for (int v = 0; v <= INT16_MAX; v += 997) {
        const auto value = static_cast<int16_t>(v);
        EXPECT_EQ(text_bar_value(text_top_for_bar(value, 999987), 999987), value);
    }
}

}  // namespace
}  // namespace notes
