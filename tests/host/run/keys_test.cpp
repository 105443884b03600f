// Typed characters to key words, and the UTF-8 decoding every host uses to
// get at those characters.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <somarik/host/run/keys.h>

namespace somarik::host {
namespace {

TEST(KeysTest, TypedCharactersAreUsLayoutKeysAndHalfWidthKatakana) {
    struct Case {
        uint32_t cp;
        std::optional<uint16_t> word;
        const char* what;
    };
    const Case cases[] = {
        {'a', 0x1E61, "a"},
        {'Z', 0x2C5A, "Shift+Z"},
        {'!', 0x0221, "! on Shift+1"},
        {' ', 0x3920, "Space"},
        {'~', 0x297E, "the last printable character"},
        {0x1F, std::nullopt, "a control character"},
        {0x7F, std::nullopt, "Delete is no character"},
        {0xFF61, 0x00A1, "the first half-width character: byte A1h, no scan code"},
        {0xFF71, 0x00B1, "half-width katakana a"},
        {0xFF9F, 0x00DF, "the last half-width character"},
        {0xFF60, std::nullopt, "just before the half-width block"},
        {0xFFA0, std::nullopt, "just after it"},
        {0xB1, std::nullopt, "the byte itself is not a character"},
        {0xE9, std::nullopt, "e-acute"},
        {0x1F600, std::nullopt, "an emoji"},
    };
    for (const Case& c : cases) EXPECT_EQ(key_for_code_point(c.cp), c.word) << c.what;
}

TEST(KeysTest, TypedTextIsUsLayoutKeysHalfWidthKatakanaAndDoubleByteCharacters) {
    // Shift and Caps Lock have already shaped the characters.
    EXPECT_EQ(keys_for_text("aZ1!~ ").words, (std::vector<uint16_t>{0x1E61, 0x2C5A, 0x0231, 0x0221, 0x297E, 0x3920}));
    // U+FF61 is the byte A1h, U+FF71 (katakana a) B1h, U+FF9F DFh: no scan code.
    EXPECT_EQ(keys_for_text("\xEF\xBD\xA1\xEF\xBD\xB1\xEF\xBE\x9F").words, (std::vector<uint16_t>{0xA1, 0xB1, 0xDF}));
    // Kan, ji and full-width A: each its lead and trail bytes.
    TextKeys kanji = keys_for_text("\xE6\xBC\xA2\xE5\xAD\x97\xEF\xBC\xA1");
    EXPECT_EQ(kanji.words, (std::vector<uint16_t>{0x8A, 0xBF, 0x8E, 0x9A, 0x82, 0x60}));
    EXPECT_EQ(kanji.characters, 3u);
    EXPECT_EQ(kanji.dropped, 0u);
}

TEST(KeysTest, TextTheSystemCannotShowIsLeftOutAndCounted) {
    // A newline, a tab, e-acute, the euro sign, an emoji, and broken UTF-8 (a
    // lone continuation byte, a truncated sequence, an overlong slash, a
    // surrogate) all give nothing; the letters around them stay.
    std::string text = "a\nb\tc\xC3\xA9" "d\xE2\x82\xAC" "e\xF0\x9F\x98\x80" "f\x80g\xE2\x82"
                       "h\xC0\xAFi\xED\xA0\x80j";
    TextKeys keys = keys_for_text(text);
    std::string letters;
    for (uint16_t w : keys.words) letters += static_cast<char>(w & 0xFF);
    EXPECT_EQ(letters, "abcdefghij");
    EXPECT_EQ(keys.dropped, 9u);
    EXPECT_EQ(keys.characters, 19u);
    EXPECT_TRUE(keys_for_text("").words.empty());
    // At most max_chars characters are taken, the rest only counted; a
    // double-byte character is never cut in half.
    TextKeys first = keys_for_text("ab\xE6\xBC\xA2\xE5\xAD\x97", 3);
    EXPECT_EQ(first.words, (std::vector<uint16_t>{0x1E61, 0x3062, 0x8A, 0xBF}));
    EXPECT_EQ(first.characters, 4u);
    EXPECT_EQ(first.dropped, 0u);
}

TEST(KeysTest, ADoubleByteCharacterIsItsLeadAndTrailBytesWithoutScanCodes) {
    struct Case {
        uint32_t cp;
        std::vector<uint16_t> words;  // empty: it cannot be typed
        const char* what;
    };
    const Case cases[] = {
        {'a', {0x1E61}, "ASCII stays one key with its scan code"},
        {0xFF71, {0x00B1}, "half-width katakana stays one key"},
        {0x3042, {0x0082, 0x00A0}, "hiragana a"},
        {0x6F22, {0x008A, 0x00BF}, "kanji"},
        {0x3000, {0x0081, 0x0040}, "the ideographic space: a trail byte that is ASCII's @"},
        {0xFF5E, {0x0081, 0x0060}, "full-width tilde, the wave dash"},
        {0x7199, {0x00EA, 0x00A4}, "the last kanji"},
        {0x0007, {}, "a control character"},
        {0x00E9, {}, "no Shift-JIS code"},
        {0x1F600, {}, "an emoji"},
    };
    for (const Case& c : cases) {
        std::optional<CharKeys> keys = keys_for_code_point(c.cp);
        std::vector<uint16_t> words;
        if (keys) words.assign(keys->words.begin(), keys->words.begin() + keys->count);
        EXPECT_EQ(words, c.words) << c.what;
        EXPECT_EQ(keys.has_value(), !c.words.empty()) << c.what;
    }
}

// The spellings at the edges of each kind of key name; the names themselves
// are the script tests'.
TEST(KeysTest, KeyNamesAreACharacterANameAFunctionKeyOrAHexadecimalWord) {
    struct Case {
        std::string_view name;
        std::optional<uint16_t> word;
    };
    const Case cases[] = {
        {"!", 0x0221}, {"~", 0x297E}, {" ", std::nullopt}, {"\x7F", std::nullopt}, {"\xB1", std::nullopt},
        {"ENTER", 0x1C0D}, {"pgdn", 0x5100}, {"Enter2", std::nullopt}, {"", std::nullopt},
        {"f1", 0x3B00}, {"F01", 0x3B00}, {"F10", 0x4400}, {"F0", std::nullopt}, {"F11", std::nullopt},
        {"F010", std::nullopt}, {"F-1", std::nullopt}, {"F+1", std::nullopt}, {"F 1", std::nullopt},
        {"0x1", 0x0001}, {"0XffFF", 0xFFFF}, {"0x0000", std::nullopt}, {"0x00041", std::nullopt},
        {"0x-1", std::nullopt}, {"0x+1", std::nullopt}, {"0x0x1", std::nullopt}, {"0xg", std::nullopt},
        {"x41", std::nullopt}, {"4800", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(key_for_name(c.name), c.word) << c.name;
}

TEST(KeysTest, Utf8DecodesOneCodePointAndSkipsMalformedBytes) {
    struct Case {
        std::string_view text;
        std::optional<uint32_t> cp;
        size_t next;  // where decoding goes on
        const char* what;
    };
    const Case cases[] = {
        {"a!", 'a', 1, "ASCII"},
        {"\xC3\xA9x", 0xE9, 2, "two bytes"},
        {"\xEF\xBD\xB1", 0xFF71, 3, "three bytes"},
        {"\xF0\x9F\x98\x80", 0x1F600, 4, "four bytes"},
        {"\x80" "a", std::nullopt, 1, "a lone continuation byte"},
        {"\xFF", std::nullopt, 1, "a byte that starts nothing"},
        {"\xE2\x82", std::nullopt, 2, "cut short by the end, passed as one piece"},
        {"\xEF=!", std::nullopt, 1, "cut short by plain ASCII"},
        {"\xC0\xAF", std::nullopt, 2, "an overlong slash, skipped whole"},
        {"\xED\xA0\x80", std::nullopt, 3, "a surrogate"},
        {"\xF4\x90\x80\x80", std::nullopt, 4, "past U+10FFFF"},
        {"", std::nullopt, 0, "the end of the text"},
    };
    for (const Case& c : cases) {
        size_t at = 0;
        EXPECT_EQ(next_code_point(c.text, &at), c.cp) << c.what;
        EXPECT_EQ(at, c.next) << c.what;
    }
    // Decoding goes on from where it is.
    std::string_view text = "a\xC3\xA9";
    size_t at = 1;
    EXPECT_EQ(next_code_point(text, &at), 0xE9u);
    EXPECT_EQ(at, text.size());
}

}  // namespace
}  // namespace somarik::host
