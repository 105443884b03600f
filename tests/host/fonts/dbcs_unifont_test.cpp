// The Unifont .hex reader and the JIS X 0208 to Unicode mapping through iconv.
#include <somarik/host/fonts/unifont_hex.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/host/dbcs_test_util.h"

namespace somarik::testing {
namespace {

using host::HexFont;

// A row of a 16x16 glyph takes four hex digits, so these 64 digits hold 16 rows. 7FFE starts at
// digit 28, which is row 28 / 4 = 7, and its bits 0111 1111 1111 1110 leave one clear pixel at
// each end of the stroke. The parsing test compares the drawing with exactly that, and the loading
// test packs the same glyph into a gzip file.
constexpr char WIDE_4E00[] = "00000000000000000000000000007FFE00000000000000000000000000000000";

// Good and bad lines share one text, so the counts also show that a bad line does not stop the
// reading. The blank line and the repeated 4E00 enter none of the three counts.
TEST(HexFont, KeepsWideGlyphsAndSkipsNarrowAndMalformedLines) {
    std::string text;
    text += std::string("4E00:") + WIDE_4E00 + "\n";  // line 1
    text += "0041:0000000018242442427E424242420000\n";  // narrow
    text += "no colon here\n";  // line 3: the first malformed line
    text += "\n";  // blank: ignored
    text += std::string("3042:") + std::string(63, 'F') + "\n";  // 63 digits
    text += std::string("3043:") + std::string(65, 'F') + "\n";  // 65 digits
    text += std::string("3044:") + std::string(62, 'F') + "G0\n";  // not hex
    text += std::string("304:") + std::string(64, 'F') + "\n";  // code too short
    text += std::string("1234567:") + std::string(64, 'F') + "\n";  // code too long
    text += std::string("110000:") + std::string(64, 'F') + "\n";  // past Unicode
    text += std::string(":") + std::string(64, 'F') + "\n";
    text += std::string("3000:") + std::string(64, '0') + "\r\n";  // CRLF is fine
    text += std::string("4E00:") + std::string(64, 'F') + "\n";  // a second 4E00: the first wins
    text += std::string("20000:") + std::string(64, 'F');  // five digits, no final newline
    HexFont font;
    host::hex_parse(text, &font);
    // The glyphs kept are 4E00, 3000 and 20000.
    EXPECT_EQ(font.wide.size(), 3u);
    EXPECT_EQ(font.narrow_count, 1u);
    // One line without a colon, three with bad digits (63, 65 and a G) and four with a bad code
    // (too short, too long, past 10FFFF, empty): 1 + 3 + 4 = 8.
    EXPECT_EQ(font.malformed_count, 8u);
    EXPECT_EQ(font.first_malformed_line, 3u);
    const host::GlyphRows* one = host::hex_glyph(font, 0x4E00);
    ASSERT_NE(one, nullptr);
    // This drawing also settles which 4E00 was kept, since the second one would fill all 16 rows.
    EXPECT_EQ(glyph_art(*one), tidy_art(R"(
        ................
        ................
        ................
        ................
        ................
        ................
        ................
        .##############.
        ................
        ................
        ................
        ................
        ................
        ................
        ................
        ................)"));
    ASSERT_NE(host::hex_glyph(font, 0x3000), nullptr);
    // A glyph with no pixel set is still an entry: the lookup gives a pointer to zeroed rows, and
    // null is left for codes that have no wide glyph.
    EXPECT_EQ(*host::hex_glyph(font, 0x3000), host::GlyphRows{});
    EXPECT_NE(host::hex_glyph(font, 0x20000), nullptr);
    EXPECT_EQ(host::hex_glyph(font, 0x0041), nullptr);  // narrow glyphs are not kept
    EXPECT_EQ(host::hex_glyph(font, 0x3042), nullptr);
}

// A file counts as a font only if at least one wide glyph comes out of it. The narrow and junk
// cases fail for the same reason, and the malformed count in the message tells them apart.
TEST(HexFont, FilesWithoutWideGlyphsAreRefused) {
    FontFolder folder;
    struct Case {
        std::string path;
        const char* error;
    };
    const Case cases[] = {
        {folder.file("missing.hex"), "cannot open: No such file or directory"},
        {folder.write("empty.hex", std::string_view("")), "the file is empty"},
        {folder.write("narrow.hex", std::string_view("0041:0000000018242442427E424242420000\n")),
         "no 16x16 glyphs in the file (0 malformed lines)"},
        {folder.write("junk.hex", std::string_view("junk\nmore junk\n")), "no 16x16 glyphs in the file (2 malformed lines)"},
    };
    for (const Case& c : cases) {
        HexFont font;
        std::string error;
        EXPECT_FALSE(host::hex_load(c.path, &font, &error)) << c.path;
        // The expected text has to stand at position 0, but more may follow it.
        EXPECT_EQ(error.find(c.error), 0u) << c.path << ": got \"" << error << "\"";
    }
    HexFont font;
    std::string error;
    // The lambda is called on the spot to turn the text line into the byte vector that write_gzip
    // is given. The load below then has to unpack the file before it can parse it.
    std::string packed = folder.write_gzip("one.hex.gz", [] {
        std::string line = std::string("4E00:") + WIDE_4E00 + "\n";
        return std::vector<uint8_t>(line.begin(), line.end());
    }());
    ASSERT_TRUE(host::hex_load(packed, &font, &error)) << error;
    EXPECT_NE(host::hex_glyph(font, 0x4E00), nullptr);
}

TEST(HexFont, ReadsTheInstalledJapaneseUnifont) {
    SKIP_UNLESS_INSTALLED(UNIFONT_JP, "unifont");
    HexFont font;
    std::string error;
    ASSERT_TRUE(host::hex_load(UNIFONT_JP, &font, &error)) << error;
    EXPECT_EQ(font.malformed_count, 0u);
    EXPECT_GT(font.wide.size(), 20000u);
    const host::GlyphRows* one = host::hex_glyph(font, 0x4E00);
    ASSERT_NE(one, nullptr);
    // Each row of the art is 16 characters and a newline, so row 7 starts at 7 * 17 = 119.
    EXPECT_EQ(glyph_art(*one).substr(7 * 17, 17), ".##############.\n");
}

TEST(JisUnicode, MapsEveryJisX0208CharacterAndNothingElse) {
    host::JisUnicodeMap map;
    std::string error;
    ASSERT_TRUE(host::jis_unicode_map_build(&map, &error)) << error;
    EXPECT_EQ(map.mapped, 6879u);  // the characters of JIS X 0208-1990
    struct Case {
        uint16_t jis;
        uint32_t unicode;
    };
    // Both bytes of a JIS code run from 0x21 to 0x7E. 0x2020 lies below that range, 0x217F has its
    // second byte just past it and 0x7F21 its first. A result of 0 means there is no mapping.
    const Case cases[] = {
        {0x2121, 0x3000},  // ideographic space
        {0x2422, 0x3042},  // hiragana a
        {0x2522, 0x30A2},  // katakana a
        {0x306C, 0x4E00},  // kanji one
        {0x7426, 0x7199},  // the last character
        {0x2230, 0},  // unassigned in row 2
        {0x7427, 0},  // past the last character
        {0x2020, 0},  // outside the table
        {0x217F, 0},
        {0x7F21, 0},
        {0xA1A1, 0},  // EUC bytes are not JIS codes
    };
    for (const Case& c : cases) EXPECT_EQ(host::jis_to_unicode(map, c.jis), c.unicode) << std::hex << c.jis;
    EXPECT_EQ(host::jis_to_unicode(host::JisUnicodeMap{}, 0x306C), 0u);  // an empty map maps nothing
}

}  // namespace
}  // namespace somarik::testing
