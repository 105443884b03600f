// One line of mixed Japanese text drawn from the installed font, written as
// a PNG for a person to look at, and checked glyph by glyph.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <somarik/host/machine/dbcs_sources.h>
#include <somarik/host/picture/screenshot.h>

#include "tests/host/dbcs_test_util.h"

namespace somarik::testing {
namespace {

// "日本語のテキスト、ひらがなとカタカナ。" in Shift-JIS: kanji, hiragana,
// katakana and punctuation.
constexpr std::string_view LINE =
    "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67\x81\x41\x82\xD0\x82\xE7\x82\xAA\x82\xC8\x82\xC6"
    "\x83\x4A\x83\x5E\x83\x4A\x83\x69\x81\x42";
// LINE is 38 bytes, two for each character. The test checks this count before it uses fixed
// positions in the line.
constexpr int CHARACTERS = 19;
// Counted in font pixels, before scaling: 4 becomes 12 pixels in the picture on each side.
constexpr int MARGIN = 4;
constexpr int SCALE = 3;

// Joins each pair of bytes with the first one high: 0x93 and 0xFA give 0x93FA. Every character
// must be two bytes long, since a single-byte one would shift all the pairs after it. An odd last
// byte is dropped, and writing i + 1 < size() keeps empty input from wrapping below zero.
std::vector<uint16_t> codes_of(std::string_view sjis) {
    std::vector<uint16_t> codes;
    for (size_t i = 0; i + 1 < sjis.size(); i += 2)
        codes.push_back(static_cast<uint16_t>(static_cast<uint8_t>(sjis[i]) << 8 | static_cast<uint8_t>(sjis[i + 1])));
    return codes;
}

// Black text on white, every pixel drawn SCALE x SCALE.
host::Screen draw_line(const std::vector<const host::GlyphRows*>& glyphs) {
    host::Screen screen;
    // For 19 glyphs the width is (8 + 304) * 3 = 936 and the height below is (8 + 16) * 3 = 72.
    screen.width = (2 * MARGIN + 16 * static_cast<int>(glyphs.size())) * SCALE;
    screen.height = (2 * MARGIN + 16) * SCALE;
    // Starts with every pixel at 1, white, so the loops only have to write the black ones.
    screen.pixels.assign(static_cast<size_t>(screen.width) * static_cast<size_t>(screen.height), 1);
    for (size_t n = 0; n < glyphs.size(); ++n) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // A row is two bytes with the leftmost pixel in the highest bit. For x = 9, y = 7
                // this reads byte 15 and shifts it right by 6.
                if (((*glyphs[n])[static_cast<size_t>(y * 2 + x / 8)] >> (7 - x % 8) & 1) == 0) continue;
                // The top left corner of the scaled block. The second glyph (n = 1) starts at (4 +
                // 16) * 3 = 60.
                int px = (MARGIN + 16 * static_cast<int>(n) + x) * SCALE, py = (MARGIN + y) * SCALE;
                for (int dy = 0; dy < SCALE; ++dy)
                    for (int dx = 0; dx < SCALE; ++dx)
                        screen.pixels[static_cast<size_t>(py + dy) * static_cast<size_t>(screen.width) +
                                      static_cast<size_t>(px + dx)] = 0;
            }
        }
    }
    return screen;
}

TEST(DbcsRender, AMixedJapaneseLineComesOutOfTheInstalledFont) {
    SKIP_UNLESS_INSTALLED(J90_FONT, "xfonts-intl-japanese");
    host::DbcsSettings settings;
    settings.font = J90_FONT;
    host::DbcsSources dbcs(settings);
    std::vector<uint16_t> codes = codes_of(LINE);
    ASSERT_EQ(codes.size(), static_cast<size_t>(CHARACTERS));
    std::vector<const host::GlyphRows*> glyphs;
    for (uint16_t code : codes) {
        const host::GlyphRows* rows = dbcs.glyph_for_sjis(code);
        // Stops the test at the first character without a glyph, because the pointers collected
        // here are dereferenced below without another check.
        ASSERT_NE(rows, nullptr) << std::hex << code;
        glyphs.push_back(rows);
    }
    // The first character, "sun" (checked by eye).
    EXPECT_EQ(glyph_art(*glyphs[0]), tidy_art(R"(
        ................
        ...##########...
        ...#........#...
        ...#........#...
        ...#........#...
        ...#........#...
        ...#........#...
        ...##########...
        ...#........#...
        ...#........#...
        ...#........#...
        ...#........#...
        ...#........#...
        ...#........#...
        ...##########...
        ................)"));
    // Katakana "ka" comes twice and is the same both times; the rest differ.
    EXPECT_EQ(*glyphs[14], *glyphs[16]);
    // With b always above a, each pair is met once and (14, 16) is the only one to leave out. This
    // catches a lookup that gives the same glyph for different codes.
    for (size_t a = 0; a < glyphs.size(); ++a) {
        for (size_t b = a + 1; b < glyphs.size(); ++b) {
            if (a != 14 || b != 16) {
                EXPECT_NE(*glyphs[a], *glyphs[b]) << a << " and " << b;
            }
        }
    }

    host::Screen screen = draw_line(glyphs);
    // Written to the build folder, so the picture can be opened after the run.
    std::string path = std::string(SOMARIK_BINARY_DIR) + "/dbcs_text_line.png";
    std::string error;
    ASSERT_TRUE(host::write_png(path, screen, &error)) << error;
    host::Screen back;
    ASSERT_TRUE(host::read_png(path, &back, &error)) << error;
    // Reading the file back shows that the PNG holds the very pixels that were drawn.
    EXPECT_EQ(back.pixels, screen.pixels);
    std::printf("wrote %s\n", path.c_str());
}

// Feeds the same Shift-JIS codes to a font that is indexed by Unicode, so each lookup also depends
// on the code conversion. The shapes are not compared with a drawing here; the test asks that
// every character has a glyph and that the repeated one matches itself.
TEST(DbcsRender, TheSameLineComesOutOfUnifontThroughUnicode) {
    SKIP_UNLESS_INSTALLED(UNIFONT_JP, "unifont");
    host::DbcsSettings settings;
    settings.font = UNIFONT_JP;
    host::DbcsSources dbcs(settings);
    std::vector<const host::GlyphRows*> glyphs;
    for (uint16_t code : codes_of(LINE)) {
        const host::GlyphRows* rows = dbcs.glyph_for_sjis(code);
        ASSERT_NE(rows, nullptr) << std::hex << code;
        glyphs.push_back(rows);
    }
    EXPECT_EQ(*glyphs[14], *glyphs[16]);
    std::string path = std::string(SOMARIK_BINARY_DIR) + "/dbcs_text_line_unifont.png";
    std::string error;
    ASSERT_TRUE(host::write_png(path, draw_line(glyphs), &error)) << error;
    std::printf("wrote %s\n", path.c_str());
}

}  // namespace
}  // namespace somarik::testing
