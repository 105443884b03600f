// The input script: what each line turns into, and the errors it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <somarik/host/run/keys.h>
#include <somarik/host/run/script.h>

namespace somarik::host {
namespace {

// Parses a whole text that must be good. The check is an EXPECT because a fatal ASSERT cannot be
// used in a function that returns a value; after a failure the caller still gets the vector, so
// callers check its size before indexing.
std::vector<InputTransition> parse_ok(std::string_view text) {
    std::vector<InputTransition> out;
    ScriptError e;
    EXPECT_TRUE(parse_script(text, &out, &e)) << "line " << e.line << ": " << e.message;
    return out;
}

// A key word holds the scan code in its high byte and the character in its low byte: "key a" is
// 0x1E61, scan code 1E and 'a' 61. Keys without a character, such as Up, have a low byte of 0. Key
// names match in either case, but a single letter keeps its case, so a and A differ.
TEST(ScriptTest, KeysByNameCharacterAndWord) {
    struct Case {
        const char* line;
        uint16_t word;
    } cases[] = {
        {"key Enter", 0x1C0D}, {"key esc", 0x011B}, {"key Backspace", 0x0E08}, {"key Tab", 0x0F09},
        {"key Space", 0x3920}, {"key Up", 0x4800}, {"key Down", 0x5000}, {"key Left", 0x4B00},
        {"key Right", 0x4D00}, {"key PgUp", 0x4900}, {"key PgDn", 0x5100}, {"key Home", 0x4700},
        {"key End", 0x4F00}, {"key Ins", 0x5200}, {"key Del", 0x5300}, {"key F1", 0x3B00},
        {"key F10", 0x4400}, {"key a", 0x1E61}, {"key A", 0x1E41}, {"key 1", 0x0231},
        {"key #", 0x0423}, {"key 0x4800", 0x4800}, {"  key   q  ", 0x1071},
        {"key ShiftTab", 0x0F00}, {"key shifttab", 0x0F00}, {"key 0x0F00", 0x0F00},
    };
    for (const Case& c : cases) {
        auto t = parse_ok(c.line);
        ASSERT_EQ(t.size(), 1u) << c.line;
        EXPECT_EQ(t[0].kind, InputKind::Key) << c.line;
        EXPECT_EQ(t[0].key, c.word) << c.line;
    }
}

// The one blank after "type" only separates; later blanks are typed, so "a B" gives three keys.
// Half-width katakana are single bytes with scan code 0: U+FF71 becomes 0x00B1.
TEST(ScriptTest, TypeGivesOneKeyPerCharacterKeepingBlanks) {
    auto t = parse_ok("type a B\n");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].key, 0x1E61);
    EXPECT_EQ(t[1].key, 0x3920);
    EXPECT_EQ(t[2].key, 0x3042);
    auto kana = parse_ok("type \xEF\xBD\xB1\xEF\xBE\x9D");  // half-width a, n
    ASSERT_EQ(kana.size(), 2u);
    EXPECT_EQ(kana[0].key, 0xB1);
    EXPECT_EQ(kana[1].key, 0xDD);
}

// A double-byte character is two key words, its Shift-JIS lead byte and then
// its trail byte, each with scan code 0; the line's keys follow one another.
TEST(ScriptTest, TypeGivesTheLeadAndTrailBytesOfEachDoubleByteCharacter) {
    // The literal is split before the "a" because a hex escape takes every hex digit that follows,
    // and \xA2a would be one escape. The wave dash and the full-width tilde are different
    // characters in UTF-8 but give the same pair, 81 60.
    auto t = parse_ok("type \xE6\xBC\xA2" "a\xE5\xAD\x97\xE3\x80\x9C\xEF\xBD\x9E\n");  // kan a ji, wave dash, full-width tilde
    std::vector<uint16_t> keys;
    for (const InputTransition& k : t) keys.push_back(k.key);
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x8A, 0xBF, 0x1E61, 0x8E, 0x9A, 0x81, 0x60, 0x81, 0x60}));
    ASSERT_FALSE(t.empty());
    EXPECT_TRUE(t[0].after_wait);
    for (size_t i = 1; i < t.size(); ++i) EXPECT_FALSE(t[i].after_wait) << "the trail byte and the rest follow at once";
}

// Position and buttons carry over from line to line: "press" without coordinates stays at 10,20,
// and "hold 2" repeats the state that "press" left. A press or release with coordinates moves the
// pointer in the same transition.
TEST(ScriptTest, MouseLinesTrackPositionAndButtons) {
    auto t = parse_ok("move 10 20\npress\nhold 2\nrelease 30 40\npress -5 300\n");
    ASSERT_EQ(t.size(), 5u);
    struct Want {
        int16_t x, y;
        uint8_t buttons;
        uint32_t repeat;  // hold N is one transition handed out N times
    } want[] = {{10, 20, 0, 1}, {10, 20, 1, 1}, {10, 20, 1, 2}, {30, 40, 0, 1}, {-5, 300, 1, 1}};
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].kind, InputKind::Mouse);
        EXPECT_EQ(t[i].x, want[i].x) << i;
        EXPECT_EQ(t[i].y, want[i].y) << i;
        EXPECT_EQ(t[i].buttons, want[i].buttons) << i;
        EXPECT_EQ(t[i].repeat, want[i].repeat) << i;
    }
}

TEST(ScriptTest, AltWaitShotCommentsAndLineNumbers) {
    auto t = parse_ok("# a comment\n\nalt\r\nwait 250\n   # indented comment\nshot out/a.PNG\nclose\n");
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[4].kind, InputKind::Close);
    EXPECT_EQ(t[4].line, 7);
    EXPECT_EQ(t[0].kind, InputKind::AltDown);
    EXPECT_EQ(t[1].kind, InputKind::AltUp);
    EXPECT_EQ(t[0].line, 3);
    EXPECT_EQ(t[2].kind, InputKind::Wait);
    EXPECT_EQ(t[2].ms, 250u);
    EXPECT_EQ(t[3].kind, InputKind::Shot);
    EXPECT_EQ(t[3].file, "out/a.PNG");
    EXPECT_EQ(t[3].line, 6);
    EXPECT_TRUE(parse_ok("").empty());
    EXPECT_TRUE(parse_ok("\n\n# nothing\n").empty());
}

TEST(ScriptTest, BadLinesNameTheLineAndTheFault) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    } cases[] = {
        {"jump 3", 1, "unknown action \"jump\""},
        {"key Enter\nkey", 2, "missing argument"},
        {"key Enter Esc", 1, "too many arguments"},
        {"key Return", 1, "unknown key \"Return\""},
        {"key F11", 1, "unknown key"},
        {"key 0x", 1, "unknown key"},
        {"key 0x12345", 1, "unknown key"},
        {"type", 1, "missing argument"},
        {"type caf\xC3\xA9", 1, "type: U+00E9 \"\xC3\xA9\" cannot be typed"},
        {"type \xEF\xBD", 1, "type: the text is not UTF-8"},  // a katakana cut short
        {"type \xEF=!", 1, "type: the text is not UTF-8"},  // a katakana's lead byte before plain ASCII
        {"key a\ntype \xE6\xBC\xA2\xF0\x9F\x98\x80", 2, "type: U+1F600 \"\xF0\x9F\x98\x80\" cannot be typed"},
        {"type \xE2\x91\xA0", 1, "type: U+2460"},  // circled one: not JIS X 0208
        {"type a\x07", 1, "type: U+0007 cannot be typed"},  // a control, named but not shown
        {"type a\xE2\x80\xAE", 1, "type: U+202E cannot be typed"},  // a direction override, likewise
        {"alt now", 1, "too many arguments"},
        {"close now", 1, "too many arguments"},
        {"move 10", 1, "missing argument"},
        {"move 10 20 30", 1, "too many arguments"},
        {"move ten 20", 1, "bad coordinates"},
        {"move 40000 1", 1, "bad coordinates"},
        {"move 32768 0", 1, "bad coordinates"},  // one past each edge
        {"move 0 -32769", 1, "bad coordinates"},
        {"press 10", 1, "missing argument"},
        {"press 1 2 3", 1, "too many arguments: press [X Y]"},
        {"release 1 2 3", 1, "too many arguments: release [X Y]"},
        {"hold", 1, "missing argument"},
        {"hold 0", 1, "hold: N must be"},
        {"hold -2", 1, "hold: N must be"},
        {"hold 1000001", 1, "hold: N must be"},
        {"wait soon", 1, "wait: MS must be"},
        {"wait 86400001", 1, "wait: MS must be"},
        {"wait 5 6", 1, "too many arguments"},
        {"shot", 1, "missing argument"},
        {"shot out.jpg", 1, ".png or .pbm"},
    };
    for (const Case& c : cases) {
        std::vector<InputTransition> out;
        ScriptError e;
        EXPECT_FALSE(parse_script(c.text, &out, &e)) << c.text;
        EXPECT_EQ(e.line, c.line) << c.text;
        EXPECT_NE(e.message.find(c.says), std::string::npos) << c.text << " -> " << e.message;
        EXPECT_TRUE(out.empty()) << "a bad script must leave nothing half-parsed";
    }
}

// The edges themselves are taken.
TEST(ScriptTest, ArgumentsOnTheEdgeOfTheirRangeAreTaken) {
    std::vector<InputTransition> out;
    ScriptError e;
    ASSERT_TRUE(parse_script("move 32767 -32768\nhold 1000000\nwait 86400000\nwait 0\n", &out, &e)) << e.message;
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].x, 32767);
    EXPECT_EQ(out[0].y, -32768);
    EXPECT_EQ(out[1].repeat, 1000000u);
    EXPECT_EQ(out[2].ms, 86400000u);
    EXPECT_EQ(out[3].ms, 0u);
}

// An escape byte in an unknown word is written as the four characters \x1B, so printing the
// message does not send a control sequence to the terminal.
TEST(ScriptTest, MessagesQuoteOddBytesAsEscapes) {
    std::vector<InputTransition> out;
    ScriptError e;
    EXPECT_FALSE(parse_script("\x1b[2J jump\n", &out, &e));
    EXPECT_NE(e.message.find("unknown action \"\\x1B[2J\""), std::string::npos) << e.message;
    EXPECT_TRUE(parse_script("\xEF\xBB\xBFkey Enter\n", &out, &e)) << "a byte-order mark is skipped: " << e.message;
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].key, 0x1C0D);
}

TEST(ScriptTest, TooMuchInputIsRefused) {
    std::string text;
    for (int i = 0; i < 11; ++i) text += "hold 1000000\n";
    std::vector<InputTransition> out;
    ScriptError e;
    EXPECT_FALSE(parse_script(text, &out, &e));
    EXPECT_EQ(e.line, 11);
    EXPECT_NE(e.message.find("more than 10000000 input transitions"), std::string::npos) << e.message;
    // On the edge: exactly the limit plays; one more key is refused.
    std::string exact;
    for (int i = 0; i < 9; ++i) exact += "hold 1000000\n";
    exact += "hold 999999\nkey a\n";
    EXPECT_TRUE(parse_script(exact, &out, &e)) << e.message;
    EXPECT_FALSE(parse_script(exact + "key b\n", &out, &e));
    EXPECT_EQ(e.line, 12);
}

TEST(ScriptTest, BinaryInputIsNotAScript) {
    std::vector<InputTransition> out;
    ScriptError e;
    EXPECT_FALSE(parse_script(std::string_view("key a\n\nkey b\0\x01\x02", 15), &out, &e));
    EXPECT_EQ(e.line, 3);
    EXPECT_NE(e.message.find("not a text file"), std::string::npos) << e.message;
}

// ---- the script read as it is used

// Bytes made up as they are asked for: `pattern` over and over (for ever, or
// until `limit` bytes), then a read error when `fail` says so.
struct MadeBytes : ScriptBytes {
    MadeBytes(std::string p, size_t lim = SIZE_MAX, bool f = false) : pattern(std::move(p)), limit(lim), fail(f) {}
    // Returns the number of bytes handed over, 0 at the end, or -1 with the error set. The limit
    // is tested before anything is copied, so all bytes up to it come first, and further calls
    // repeat the same ending.
    long read(char* buffer, size_t n, std::string* error) override {
        if (handed == limit) {
            if (!fail) return 0;
            *error = "Input/output error";
            return -1;
        }
        // handed never passes limit, so this subtraction cannot wrap.
        n = std::min(n, limit - handed);
        // The index goes on from the bytes already handed out, so the pattern has no seam between
        // reads: with "key a\n", a read that ends after 4 bytes is followed by the 'a'.
        for (size_t i = 0; i < n; ++i) buffer[i] = pattern[(handed + i) % pattern.size()];
        handed += n;
        return static_cast<long>(n);
    }
    std::string pattern;
    size_t limit;
    bool fail;
    // Total over all reads; the tests use it to see how far ahead the reader went.
    size_t handed = 0;
};

// Takes transitions until the reader stops or `most` have come.
struct Taken {
    std::vector<InputTransition> got;
    ScriptReader::Step last = ScriptReader::Step::End;
};
Taken take(ScriptReader& reader, size_t most = SIZE_MAX) {
    Taken t;
    InputTransition one;
    // The count is tested first, so the reader is not asked for one more once enough have come.
    // last then stays at Transition; otherwise it tells End from Failed.
    while (t.got.size() < most && (t.last = reader.next(&one)) == ScriptReader::Step::Transition)
        t.got.push_back(one);
    return t;
}

TEST(ScriptReaderTest, AScriptThatNeverEndsIsReadOnlyAsFarAsItIsUsed) {
    MadeBytes endless("key a\n");
    ScriptReader reader(endless);
    constexpr size_t LINES = 200000;
    Taken t = take(reader, LINES);
    ASSERT_EQ(t.got.size(), LINES);
    EXPECT_EQ(t.got.back().line, static_cast<int>(LINES));
    // 200,000 lines of 6 bytes are 1,200,000 bytes, so at most 1,265,536 may have been read.
    EXPECT_LE(endless.handed, LINES * 6 + 64 * 1024) << "read more than one piece ahead of what was used";
}

// Blank and comment lines ask for no input, so only a bound on the lines
// stops a script made of them; the last line allowed is still played.
TEST(ScriptReaderTest, AScriptOfMoreLinesThanTheLimitStopsAtTheFirstLinePastIt) {
    const size_t limit = static_cast<size_t>(MAX_SCRIPT_LINES);
    struct Case {
        std::string pattern;
        size_t bytes;  // SIZE_MAX: for ever
        size_t keys;  // handed out before the reader stops
        bool fails;
    } cases[] = {
        {"\n", SIZE_MAX, 0, true},  // blank lines for ever
        {"# c\n", SIZE_MAX, 0, true},  // comments for ever
        {"\n", limit - 1, 0, false},  // one line short of the limit, then the end
        {"\n", limit, 0, false},  // exactly the limit
    };
    for (const Case& c : cases) {
        MadeBytes bytes(c.pattern, c.bytes == SIZE_MAX ? SIZE_MAX : c.bytes * c.pattern.size());
        ScriptReader reader(bytes);
        Taken t = take(reader);
        EXPECT_EQ(t.got.size(), c.keys);
        EXPECT_EQ(t.last, c.fails ? ScriptReader::Step::Failed : ScriptReader::Step::End) << c.bytes;
        if (c.fails) {
            EXPECT_EQ(reader.error().line, MAX_SCRIPT_LINES + 1);
            EXPECT_EQ(reader.error().message, "the script has more than 10000000 lines");
        }
    }
    // A key on the last line allowed is played; on the line after it, refused.
    for (int extra : {0, 1}) {
        const std::string text = std::string(limit - 1 + static_cast<size_t>(extra), '\n') + "key a\n";
        TextBytes bytes(text);
        ScriptReader reader(bytes);
        Taken t = take(reader);
        EXPECT_EQ(t.got.size(), extra == 0 ? 1u : 0u) << extra;
        EXPECT_EQ(t.last, extra == 0 ? ScriptReader::Step::End : ScriptReader::Step::Failed) << extra;
    }
}

TEST(ScriptReaderTest, ALineLongerThanTheLimitIsRefusedWithoutReadingOn) {
    // The limit counts the bytes of a line without its line end. The '#' and max - 1 fillers fit
    // exactly, and one filler more is refused; the key before the long line is still handed out.
    const size_t max = LineReader::MAX_LINE_BYTES;
    struct Case {
        std::string text;
        size_t keys;  // handed out before the reader stops
        int line;  // 0: no fault
    } cases[] = {
        {"key a\n#" + std::string(max - 1, 'x') + "\nkey b\n", 2, 0},  // exactly the limit
        {"key a\n#" + std::string(max, 'x') + "\nkey b\n", 1, 2},
        {"key a\ntype " + std::string(max, 'x'), 1, 2},  // no line end at all
    };
    for (const Case& c : cases) {
        TextBytes bytes(c.text);
        ScriptReader reader(bytes);
        Taken t = take(reader);
        EXPECT_EQ(t.got.size(), c.keys) << c.line;
        EXPECT_EQ(t.last, c.line == 0 ? ScriptReader::Step::End : ScriptReader::Step::Failed);
        EXPECT_EQ(reader.error().line, c.line);
        if (c.line != 0) {
            EXPECT_EQ(reader.error().message, "the line is longer than 1048576 bytes");
        }
    }
    // With no line end to find, the reader has to give up by itself, at most 64 KiB past the
    // limit.
    MadeBytes no_line_end("x");  // a line that never ends
    ScriptReader reader(no_line_end);
    EXPECT_EQ(take(reader).last, ScriptReader::Step::Failed);
    EXPECT_LE(no_line_end.handed, max + 64 * 1024);
}

TEST(ScriptReaderTest, AReadErrorAnywhereStopsTheScriptAndSaysSo) {
    MadeBytes failing("key a\n", 12, true);  // two lines, then the device fails
    ScriptReader reader(failing);
    Taken t = take(reader);
    EXPECT_EQ(t.got.size(), 2u);
    EXPECT_EQ(t.last, ScriptReader::Step::Failed);
    // A read error belongs to the file and not to a line, so the text has no line number.
    EXPECT_EQ(script_error_text("s.script", reader.error()), "s.script: cannot read: Input/output error");
    // The first transition is used here only as a place for next to write to.
    EXPECT_EQ(reader.next(&t.got[0]), ScriptReader::Step::Failed) << "a stopped script stays stopped";
}

TEST(ScriptReaderTest, ABadLineStopsAtThatLineWithNothingOfItHandedOut) {
    std::string near_the_cap;
    // Nine holds of 1,000,000 and one of 999,990 leave room for ten more. The reader hands out
    // each hold as one transition with a repeat count, so the full script gives 10 holds and 10
    // keys, 20 in all.
    for (int i = 0; i < 9; ++i) near_the_cap += "hold 1000000\n";
    near_the_cap += "hold 999990\n";  // 9,999,990 transitions so far
    struct Case {
        std::string text;
        size_t handed;
        int line;
    } cases[] = {
        {near_the_cap + "type abcdefghij\n", 20, 0},  // exactly the limit
        {near_the_cap + "type abcdefghijk\n", 10, 11},  // one key too many: none of the line goes out
        {"key a\ntype abc\xC3\xA9\n", 1, 2},  // a character that cannot be typed at its end
        {"key a\nmove 1 2\nalt\nwait x\n", 4, 4},
    };
    // The handed counts show that a line is checked whole before its first key goes out: "type
    // abc" with a bad last character gives none of its three good keys.
    for (const Case& c : cases) {
        TextBytes bytes(c.text);
        ScriptReader reader(bytes);
        Taken t = take(reader);
        EXPECT_EQ(t.got.size(), c.handed) << c.line << ": " << reader.error().message;
        EXPECT_EQ(reader.error().line, c.line) << reader.error().message;
    }
}

// One long line must still give a transition for each character, all with line number 1.
// after_wait is set on the first key of a line only, so pacing starts again at "key Enter".
TEST(ScriptReaderTest, TheKeysOfATypeLineComeOneByOneTheFirstPaced) {
    std::string text = "type " + std::string(100000, 'q') + "\nkey Enter\n";
    TextBytes bytes(text);
    ScriptReader reader(bytes);
    Taken t = take(reader);
    // Fatal, because the checks below index up to 100000.
    ASSERT_EQ(t.got.size(), 100001u);
    EXPECT_TRUE(t.got[0].after_wait);
    EXPECT_FALSE(t.got[1].after_wait) << "the characters of one line follow each other at once";
    EXPECT_EQ(t.got[99999].key, 0x1071);
    EXPECT_EQ(t.got[99999].line, 1);
    EXPECT_TRUE(t.got[100000].after_wait);
    EXPECT_EQ(t.got[100000].line, 2);
}

}  // namespace
}  // namespace somarik::host
