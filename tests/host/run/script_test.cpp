// The input script: what each line turns into, and the errors it reports.
#include <gtest/gtest.h>

#include <somarik/host/run/keys.h>
#include <somarik/host/run/script.h>

namespace somarik::host {
namespace {

std::vector<InputTransition> parse_ok(std::string_view text) {
    std::vector<InputTransition> out;
    ScriptError e;
    EXPECT_TRUE(parse_script(text, &out, &e)) << "line " << e.line << ": " << e.message;
    return out;
}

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
    auto t = parse_ok("# a comment\n\nalt\r\nwait 250\n   # indented comment\nshot out/a.PNG\n");
    ASSERT_EQ(t.size(), 4u);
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
        {"type caf\xC3\xA9", 1, "only printable ASCII"},
        {"type \xEF\xBD", 1, "only printable ASCII"},  // a katakana cut short
        {"type \xEF=!", 1, "only printable ASCII"},  // a katakana's lead byte before plain ASCII
        {"alt now", 1, "too many arguments"},
        {"move 10", 1, "missing argument"},
        {"move 10 20 30", 1, "too many arguments"},
        {"move ten 20", 1, "bad coordinates"},
        {"move 40000 1", 1, "bad coordinates"},
        {"press 10", 1, "missing argument"},
        {"release 1 2 3", 1, "too many arguments"},
        {"hold", 1, "missing argument"},
        {"hold 0", 1, "hold: N must be"},
        {"hold -2", 1, "hold: N must be"},
        {"wait soon", 1, "wait: MS must be"},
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
}

TEST(ScriptTest, BinaryInputIsNotAScript) {
    std::vector<InputTransition> out;
    ScriptError e;
    EXPECT_FALSE(parse_script(std::string_view("key a\n\nkey b\0\x01\x02", 15), &out, &e));
    EXPECT_EQ(e.line, 3);
    EXPECT_NE(e.message.find("not a text file"), std::string::npos) << e.message;
}

}  // namespace
}  // namespace somarik::host
