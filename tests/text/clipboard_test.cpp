// The clipboard: Shift-JIS on the program's side, UTF-8 on the host's, and
// what a text that does not fit or cannot be shown becomes; and the UTF-8
// calls for text a program keeps in UTF-8.
#include <somarik/text/clipboard.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

struct ReadCase {
    const char* what;
    std::string host;
    size_t room;
    int16_t whole;
    std::string got;
};

class ClipboardTest : public testing::SystemTest {
protected:
    // What a reading call gives for each text the host holds, and that it
    // writes nothing without room.
    template <size_t N>
    void expect_reads(int16_t (*read)(char*, size_t), const ReadCase (&cases)[N]) {
        for (const ReadCase& c : cases) {
            SCOPED_TRACE(c.what);
            machine().clipboard_put(c.host);
            char out[16] = "untouched";
            EXPECT_EQ(read(out, c.room), c.whole);
            EXPECT_EQ(std::string(out), c.got);
        }
        char none[1] = {'x'};
        EXPECT_EQ(read(none, 0), 0);
        EXPECT_EQ(none[0], 'x') << "no room: nothing written";
    }
};

const std::string KANJI_SJIS = "\x88\x9f";  // U+4E9C
const std::string KANJI_UTF8 = "\xe4\xba\x9c";

TEST_F(ClipboardTest, PutGivesTheHostUtf8AndGetGivesItBackAsShiftJis) {
    ASSERT_EQ(txt_clipboard_put(("Tel " + KANJI_SJIS + " \xb1").c_str()), 1);  // B1h: half-width katakana A
    std::string host_text;
    ASSERT_TRUE(machine().clipboard_get(&host_text));
    EXPECT_EQ(host_text, "Tel " + KANJI_UTF8 + " \xef\xbd\xb1");
    char out[32];
    EXPECT_EQ(txt_clipboard_get(out, sizeof out), 1);
    EXPECT_EQ(std::string(out), "Tel " + KANJI_SJIS + " \xb1");
}

TEST_F(ClipboardTest, WhatTheHostHoldsIsTakenAsTheProgramCanShowIt) {
    const ReadCase cases[] = {
        {"no character in Shift-JIS", "caf\xc3\xa9", 16, 1, "caf?"},
        {"line ends", "a\r\nb\rc\nd", 16, 1, "a\nb\nc\nd"},
        {"cut before a double-byte character", "ab" + KANJI_UTF8, 4, 0, "ab"},
        {"cut after it", "ab" + KANJI_UTF8 + "c", 5, 0, "ab" + KANJI_SJIS},
        {"empty", "", 16, 0, ""},
    };
    expect_reads(txt_clipboard_get, cases);
}

TEST_F(ClipboardTest, ACodeWithoutACharacterGoesAsTheReplacement) {
    ASSERT_EQ(txt_clipboard_put("a\x85\x40z"), 1);  // 8540h: a row of JIS X 0208 without characters
    std::string host_text;
    machine().clipboard_get(&host_text);
    EXPECT_EQ(host_text, "a\xef\xbf\xbdz");
    EXPECT_EQ(txt_clipboard_put(nullptr), 1) << "an empty text";
    EXPECT_FALSE(machine().clipboard_get(&host_text));
}

// The UTF-8 side: text the program keeps in UTF-8 goes and comes whole.
TEST_F(ClipboardTest, Utf8GoesAsItIsWithOnlyWhatIsNoTextReplaced) {
    const std::string emoji = "\xf0\x9f\x98\x80";
    const std::string fffd = "\xef\xbf\xbd";
    const struct Case {
        const char* what;
        std::string text;
        std::string host;
    } cases[] = {
        {"characters Shift-JIS has no code for", "caf\xc3\xa9 " + emoji + KANJI_UTF8,
         "caf\xc3\xa9 " + emoji + KANJI_UTF8},
        {"a tab and a line end", "a\tb\nc", "a\tb\nc"},
        {"a byte that starts no character", "a\xff" "b", "a" + fffd + "b"},
        {"a character cut short", "a\xe4\xba", "a" + fffd},
        {"a NUL", std::string("a\0b", 3), "a" + fffd + "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(txt_clipboard_put_utf8(c.text.data(), c.text.size()), 1);
        std::string host_text;
        ASSERT_TRUE(machine().clipboard_get(&host_text));
        EXPECT_EQ(host_text, c.host);
    }
    EXPECT_EQ(txt_clipboard_put_utf8(nullptr, 5), 1) << "an empty text";
    std::string host_text;
    EXPECT_FALSE(machine().clipboard_get(&host_text));
}

TEST_F(ClipboardTest, Utf8IsReadWholeOrCutBeforeACharacter) {
    const std::string emoji = "\xf0\x9f\x98\x80";
    const ReadCase cases[] = {
        {"as it is", "caf\xc3\xa9 " + emoji, 16, 1, "caf\xc3\xa9 " + emoji},
        {"line ends", "a\r\nb\rc\nd", 16, 1, "a\nb\nc\nd"},
        {"exactly filled", "ab" + emoji, 7, 1, "ab" + emoji},
        {"cut before a character", "ab" + emoji, 6, 0, "ab"},
        {"cut after one", "ab" + emoji + "c", 7, 0, "ab" + emoji},
        {"empty", "", 16, 0, ""},
    };
    expect_reads(txt_clipboard_get_utf8, cases);
}

}  // namespace
}  // namespace somarik
