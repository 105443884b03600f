// UTF-8 to Shift-JIS and back: single characters (the shared sets, the
// variant forms users type, what has no code), whole texts with their counts
// of what could not be converted, and the destination's room (never half a
// character, never past its end, always closed with a NUL).
#include <somarik/text/unicode.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace somarik {
namespace {

// Turns the converter's status into an optional, so that "no code" stays distinct from code 0,
// which is the valid result for NUL.
std::optional<uint16_t> to_sjis(uint32_t cp) {
    uint16_t code = 0;
    if (txt_unicode_to_sjis(cp, &code) == 0) return std::nullopt;
    return code;
}

// The same for the other direction: U+0000 is a character, nullopt is a refusal.
std::optional<uint32_t> to_unicode(uint16_t code) {
    uint32_t cp = 0;
    if (txt_sjis_to_unicode(code, &cp) == 0) return std::nullopt;
    return cp;
}

// Codes up to FFh stand for single bytes, larger ones for lead byte and trail byte. The mapping is
// many to one where a variant is accepted: U+2212 and U+FF0D both give 817Ch. That is why this
// table can't simply be reversed for the other direction.
TEST(UnicodeToSjis, GivesTheCodeOfEveryCharacterBothSidesShare) {
    struct Case {
        uint32_t cp;
        std::optional<uint16_t> code;
        const char* what;
    } cases[] = {
        {0x0000, 0x00, "NUL"},
        {0x000A, 0x0A, "line feed"},
        {'A', 0x41, "ASCII"},
        {0x005C, 0x5C, "backslash stays ASCII"},
        {0x007E, 0x7E, "tilde stays ASCII"},
        {0x007F, 0x7F, "DEL"},
        {0xFF61, 0xA1, "first half-width katakana"},
        {0xFF71, 0xB1, "half-width katakana a"},
        {0xFF9F, 0xDF, "last half-width katakana"},
        {0x3000, 0x8140, "ideographic space"},
        {0x3042, 0x82A0, "hiragana a"},
        {0x30A2, 0x8341, "katakana a"},
        {0x4E9C, 0x889F, "the first kanji of level 1"},
        {0x6F22, 0x8ABF, "kan"},
        {0x5B57, 0x8E9A, "ji"},
        {0x7199, 0xEAA4, "the last kanji of level 2"},
        {0xFF21, 0x8260, "full-width A"},
        {0x301C, 0x8160, "wave dash"},
        {0xFF5E, 0x8160, "full-width tilde is taken for the wave dash"},
        {0x2016, 0x8161, "double vertical line"},
        {0x2225, 0x8161, "parallel to is taken for it"},
        {0x2212, 0x817C, "minus sign"},
        {0xFF0D, 0x817C, "full-width hyphen-minus is taken for it"},
        {0x00A2, 0x8191, "cent sign"},
        {0xFFE0, 0x8191, "full-width cent sign"},
        {0xFFE1, 0x8192, "full-width pound sign"},
        {0xFFE2, 0x81CA, "full-width not sign"},
        {0x2015, 0x815C, "horizontal bar, the JIS dash"},
        {0x2014, 0x815C, "em dash is taken for it"},
        {0xFFE5, 0x818F, "full-width yen sign"},
        {0x00A5, 0x818F, "yen sign is taken for it"},
        {0x203E, 0x8150, "overline is taken for the full-width macron"},
        {0xFF3C, 0x815F, "full-width backslash"},
        {0x0080, std::nullopt, "a C1 control"},
        {0x00E9, std::nullopt, "e acute"},
        {0x20AC, std::nullopt, "euro sign"},
        {0x2460, std::nullopt, "circled one (not JIS X 0208)"},
        {0xFF60, std::nullopt, "just before the half-width katakana"},
        {0xFFA0, std::nullopt, "just after them"},
        {0x1F600, std::nullopt, "an emoji"},
        {0xD800, std::nullopt, "a surrogate"},
        {0x110000, std::nullopt, "past the last code point"},
    };
    for (const auto& c : cases) EXPECT_EQ(to_sjis(c.cp), c.code) << c.what;
}

// Where several characters share a code, decoding picks one: 815Ch gives U+2015, not the em dash
// that is also accepted on the way in. The refusals cover single bytes that stand for nothing
// alone, trail bytes out of range and well-formed codes whose cell is empty.
TEST(SjisToUnicode, GivesTheStandardCharacterAndRefusesCodesWithoutOne) {
    struct Case {
        uint16_t code;
        std::optional<uint32_t> cp;
        const char* what;
    } cases[] = {
        {0x00, 0x0000, "NUL"},
        {0x41, 'A', "ASCII"},
        {0x5C, 0x005C, "backslash"},
        {0xA1, 0xFF61, "half-width katakana"},
        {0xDF, 0xFF9F, "the last one"},
        {0x80, std::nullopt, "80h"},
        {0xA0, std::nullopt, "A0h"},
        {0xE0, std::nullopt, "a lead byte alone"},
        {0xFD, std::nullopt, "FDh"},
        {0x889F, 0x4E9C, "kanji"},
        {0x8160, 0x301C, "wave dash"},
        {0x815C, 0x2015, "the dash"},
        {0x818F, 0xFFE5, "yen"},
        {0x82F1, 0x3093, "hiragana n, the last of its row"},
        {0x82F2, std::nullopt, "an empty cell after it"},
        {0x84BF, std::nullopt, "an empty row"},
        {0x8740, std::nullopt, "row 13 is not JIS X 0208"},
        {0xEAA4, 0x7199, "the last kanji"},
        {0xEAA5, std::nullopt, "after it"},
        {0x8120, std::nullopt, "a trail byte below 40h"},
        {0x817F, std::nullopt, "trail byte 7Fh"},
        {0x81FD, std::nullopt, "a trail byte past FCh"},
        {0xA0A1, std::nullopt, "a lead byte that is none"},
    };
    for (const auto& c : cases) EXPECT_EQ(to_unicode(c.code), c.cp) << c.what;
}

// The output text next to the counts the converter returned, so that check can compare both with
// one TextCase.
struct Converted {
    std::string text;
    TxtConversion r;
};

// Runs either converter, since both take the same arguments, and checks the rules that hold for
// every call with room: a NUL right after the text and no byte touched from dst_size on. dst_size
// must be from 1 to 64, because with 0 no NUL is written and the first check would fail.
template <class Convert>
Converted run(Convert convert, const std::string& src, size_t dst_size, uint32_t replacement) {
    std::array<char, 64> dst;
    // The filler makes a stray write visible; with dst_size 6, bytes 6 to 63 must still be '#'
    // afterwards.
    dst.fill('#');
    Converted c;
    c.r = convert(src.data(), src.size(), dst.data(), dst_size, replacement);
    // The length comes from the count, not from a search for the NUL, so a text with a NUL inside
    // such as "a\0b" is compared whole.
    c.text.assign(dst.data(), c.r.written);
    EXPECT_EQ(dst[c.r.written], '\0') << "the output is closed with a NUL";
    for (size_t i = dst_size; i < dst.size(); ++i) EXPECT_EQ(dst[i], '#') << "written past the end at " << i;
    return c;
}

// Offsets and counts refer to source bytes, except unconverted, which counts characters or
// malformed pieces. When everything read had a code, first_unconverted equals read, as in the
// mixed text with 11, 0, 11. complete is 0 when the room ran out before the source did.
struct TextCase {
    const char* what;
    std::string src;
    size_t dst_size;
    uint32_t replacement;
    std::string expected;
    size_t read;
    size_t unconverted;
    size_t first_unconverted;
    int16_t complete;
};

void check(const TextCase& c, const Converted& got) {
    EXPECT_EQ(got.text, c.expected) << c.what;
    EXPECT_EQ(got.r.read, c.read) << c.what;
    EXPECT_EQ(got.r.unconverted, c.unconverted) << c.what;
    EXPECT_EQ(got.r.first_unconverted, c.first_unconverted) << c.what;
    EXPECT_EQ(got.r.complete, c.complete) << c.what;
}

// U+6F22 U+5B57 (kan ji) and the half-width katakana a.
const std::string KANJI_UTF8 = "\xE6\xBC\xA2\xE5\xAD\x97";
const std::string KANJI_SJIS = "\x8A\xBF\x8E\x9A";
const std::string KANA_UTF8 = "\xEF\xBD\xB1";
// U+1F600, the standard example of a character without a Shift-JIS code; it takes four source
// bytes but counts as one unconverted.
const std::string EMOJI_UTF8 = "\xF0\x9F\x98\x80";

TEST(Utf8ToSjis, ConvertsMixedTextAndCountsWhatHasNoCode) {
    // Literals are split after a hex escape where the next letter is a hex digit: "\xFF\xFE" "a"
    // would otherwise read the a as part of the escape. In the mixed text the 11 bytes read are 1
    // for A, 6 for the two kanji, 3 for the katakana and 1 for the line feed. A replacement that
    // has no code itself, like U+20AC, acts as none, yet the character is still counted.
    const TextCase cases[] = {
        {"mixed text", "A" + KANJI_UTF8 + KANA_UTF8 + "\n", 64, '?', "A" + KANJI_SJIS + "\xB1\n", 11, 0, 11, 1},
        {"a NUL inside is converted", std::string("a\0b", 3), 64, '?', std::string("a\0b", 3), 3, 0, 3, 1},
        {"empty", "", 64, '?', "", 0, 0, 0, 1},
        {"an emoji becomes the replacement", "a" + EMOJI_UTF8 + "b", 64, '?', "a?b", 6, 1, 1, 1},
        {"... or is left out", "a" + EMOJI_UTF8 + "b", 64, TXT_REPLACE_NONE, "ab", 6, 1, 1, 1},
        {"... or becomes a full-width question mark", "a" + EMOJI_UTF8, 64, 0xFF1F, "a\x81\x48", 5, 1, 1, 1},
        {"a replacement without a code leaves them out", EMOJI_UTF8 + "x", 64, 0x20AC, "x", 5, 1, 0, 1},
        {"each malformed byte counts", "\xFF\xFE" "a", 64, '?', "??a", 3, 2, 0, 1},
        {"a sequence cut short at the end", "ab\xE6\xBC", 64, '?', "ab?", 4, 1, 2, 1},
        {"an overlong form counts once", "\xC0\xAF" "x", 64, '?', "?x", 3, 1, 0, 1},
        {"the first of several", "ab\xC3\xA9" "c\xC3\xA9", 64, '?', "ab?c?", 7, 2, 2, 1},
    };
    for (const TextCase& c : cases) check(c, run(txt_utf8_to_sjis, c.src, c.dst_size, c.replacement));
}

TEST(Utf8ToSjis, StopsBeforeACharacterThatDoesNotFitWhole) {
    // The size includes the NUL: "a" and two kanji make 5 bytes and need 6. With 5 the second
    // kanji would take the NUL's place, so the output stops at 3 bytes with 4 source bytes read. A
    // character whose replacement doesn't fit is neither read nor counted, which lets a caller
    // resume at read.
    const TextCase cases[] = {
        {"all fits with its NUL", "a" + KANJI_UTF8, 6, '?', "a" + KANJI_SJIS, 7, 0, 7, 1},
        {"no room for the last kanji's second byte", "a" + KANJI_UTF8, 5, '?', "a\x8A\xBF", 4, 0, 4, 0},
        {"... nor for its first", "a" + KANJI_UTF8, 4, '?', "a\x8A\xBF", 4, 0, 4, 0},
        {"room for the NUL alone", "abc", 1, '?', "", 0, 0, 0, 0},
        {"a replacement that does not fit", "a" + EMOJI_UTF8, 2, 0xFF1F, "a", 1, 0, 1, 0},
    };
    for (const TextCase& c : cases) check(c, run(txt_utf8_to_sjis, c.src, c.dst_size, c.replacement));
}

TEST(SjisToUtf8, ConvertsMixedTextAndCountsWhatHasNoCharacter) {
    // How much one failure consumes depends on the second byte. 87h 40h has the form of a
    // double-byte code, so both bytes go as one character; 88h before a line feed is dropped
    // alone, because 0Ah can't be a trail byte and the line break must survive.
    const TextCase cases[] = {
        {"mixed text", "A" + KANJI_SJIS + "\xB1\n", 64, TXT_REPLACE_UTF8, "A" + KANJI_UTF8 + KANA_UTF8 + "\n", 7, 0, 7, 1},
        {"a code outside JIS X 0208 is one character", "a\x87\x40" "b", 64, '?', "a?b", 4, 1, 1, 1},
        {"... and U+FFFD by default", "\x87\x40", 64, TXT_REPLACE_UTF8, "\xEF\xBF\xBD", 2, 1, 0, 1},
        {"... or left out", "a\x87\x40" "b", 64, TXT_REPLACE_NONE, "ab", 4, 1, 1, 1},
        {"a lead byte at the end", "ab\x88", 64, '?', "ab?", 3, 1, 2, 1},
        {"a lead byte before a line feed keeps the line feed", "a\x88\nb", 64, '?', "a?\nb", 4, 1, 1, 1},
        {"bytes no character has", "\x80\xA0\xF0\xFF", 64, '?', "????", 4, 4, 0, 1},
        {"a surrogate replacement leaves them out", "\x80" "a", 64, 0xD800, "a", 2, 1, 0, 1},
        {"the wave dash comes back as itself", "\x81\x60", 64, '?', "\xE3\x80\x9C", 2, 0, 2, 1},
    };
    for (const TextCase& c : cases) check(c, run(txt_sjis_to_utf8, c.src, c.dst_size, c.replacement));
}

TEST(SjisToUtf8, StopsBeforeACharacterThatDoesNotFitWhole) {
    // Each kanji grows from two bytes to three, so two of them need 7 with the NUL. Size 6 leaves
    // room for one only, and size 3 for none, since three bytes would leave no place for the NUL.
    const TextCase cases[] = {
        {"all fits", KANJI_SJIS, 7, '?', KANJI_UTF8, 4, 0, 4, 1},
        {"the second kanji's three bytes do not", KANJI_SJIS, 6, '?', KANJI_UTF8.substr(0, 3), 2, 0, 2, 0},
        {"nothing but the NUL", KANJI_SJIS, 3, '?', "", 0, 0, 0, 0},
    };
    for (const TextCase& c : cases) check(c, run(txt_sjis_to_utf8, c.src, c.dst_size, c.replacement));
}

TEST(TextConversion, MeasuresWithoutADestinationAndWritesNothingWithoutRoom) {
    const std::string src = "a" + KANJI_UTF8 + EMOJI_UTF8;
    // A null destination with size 0 measures: the whole source is read and written excludes the
    // NUL. Here that is 1 for "a", 4 for the kanji and 1 for the '?', so a real buffer would need
    // 7 bytes.
    TxtConversion m = txt_utf8_to_sjis(src.data(), src.size(), nullptr, 0, '?');
    EXPECT_EQ(m.written, 6u);
    EXPECT_EQ(m.read, src.size());
    EXPECT_EQ(m.unconverted, 1u);
    EXPECT_EQ(m.complete, 1);
    TxtConversion back = txt_sjis_to_utf8(KANJI_SJIS.data(), KANJI_SJIS.size(), nullptr, 0, '?');
    EXPECT_EQ(back.written, 6u);

    // A real destination of size 0 is not a measuring call: it stops at once, with nothing read.
    char untouched = '#';
    TxtConversion none = txt_utf8_to_sjis("abc", 3, &untouched, 0, '?');
    EXPECT_EQ(untouched, '#') << "no room even for the NUL";
    EXPECT_EQ(none.complete, 0);
    EXPECT_EQ(none.read, 0u);

    char dst[4] = "xyz";
    // The length 5 is disregarded for a null source, and the NUL is still written over the x.
    TxtConversion empty = txt_utf8_to_sjis(nullptr, 5, dst, sizeof dst, '?');
    EXPECT_EQ(empty.complete, 1) << "a null source is an empty text";
    EXPECT_EQ(dst[0], '\0');
}

// Starting from Shift-JIS makes the trip exact, as each code decodes to one character; starting
// from Unicode, the variants would come back as their standard forms.
TEST(TextConversion, EveryJisCharacterMakesTheRoundTripThroughUtf8) {
    int characters = 0;
    for (int lead = 0x81; lead <= 0xEF; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF) continue;  // half-width katakana, not lead bytes
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char sjis[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            // Three UTF-8 bytes and a NUL fit easily here, and the two bytes and NUL of the way
            // back fit in again.
            char utf8[8];
            TxtConversion there = txt_sjis_to_utf8(sjis, 2, utf8, sizeof utf8, TXT_REPLACE_NONE);
            // Drops empty cells and also trail byte 7Fh, which this loop doesn't skip itself.
            if (there.unconverted != 0) continue;
            char again[4];
            TxtConversion back = txt_utf8_to_sjis(utf8, there.written, again, sizeof again, TXT_REPLACE_NONE);
            ASSERT_EQ(back.written, 2u) << std::hex << lead << trail;
            EXPECT_EQ(std::string(again, 2), std::string(sjis, 2)) << std::hex << lead << trail;
            ++characters;
        }
    }
    // Without the total, a converter that refused everything would pass, since each refusal skips
    // the checks.
    EXPECT_EQ(characters, 6879) << "JIS X 0208 has 6,879 characters";
}

// A result of 0 has two meanings that the position tells apart: moved on means a malformed piece
// was passed over, unmoved means the end. A loop over text must look at both, or it would stop at
// the first bad byte.
TEST(Utf8Next, DecodesWithinTheLengthGivenAndRefusesWhatIsNoCharacter) {
    const char text[] = "\xE6\xBC\xA2";
    size_t at = 0;
    uint32_t cp = 0;
    // The third byte is in the array but beyond the length given, so it must not be used to finish
    // the character.
    EXPECT_EQ(txt_utf8_next(text, 2, &at, &cp), 0) << "the sequence is cut by the length";
    EXPECT_EQ(at, 2u) << "a cut sequence is passed as one piece";
    at = 0;
    EXPECT_EQ(txt_utf8_next(text, 3, &at, &cp), 1);
    EXPECT_EQ(cp, 0x6F22u);
    EXPECT_EQ(at, 3u);
    EXPECT_EQ(txt_utf8_next(text, 3, &at, &cp), 0) << "the end";
    EXPECT_EQ(at, 3u) << "the end moves nothing";
    at = 0;
    // A null text counts as empty whatever its length says.
    EXPECT_EQ(txt_utf8_next(nullptr, 3, &at, &cp), 0);
    EXPECT_EQ(at, 0u);
}

TEST(Utf8Encode, WritesEachLengthAndRefusesWhatIsNoCharacter) {
    struct Case {
        uint32_t cp;
        std::string bytes;
    } cases[] = {
        {0x41, "A"}, {0xE9, "\xC3\xA9"}, {0x6F22, "\xE6\xBC\xA2"}, {0x1F600, EMOJI_UTF8}, {0xD800, ""}, {0x110000, ""},
    };
    for (const Case& c : cases) {
        // Four bytes is the longest form, which leaves no room for a NUL after the emoji. The text
        // is therefore taken by the returned length, and a refused code point gives length 0.
        char out[4];
        const int16_t n = txt_utf8_encode(c.cp, out);
        EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.bytes) << std::hex << c.cp;
        size_t at = 0;
        uint32_t back = 0;
        // A refused code point wrote nothing, so there is nothing to decode back.
        if (n == 0) continue;
        EXPECT_EQ(txt_utf8_next(out, static_cast<size_t>(n), &at, &back), 1);
        EXPECT_EQ(back, c.cp);
    }
}

}  // namespace
}  // namespace somarik
