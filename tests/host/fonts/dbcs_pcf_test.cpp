// The PCF font reader: the installed JIS X 0208 font, every layout the format
// allows (written by the tests' own PCF writer), and damaged files.
#include <somarik/host/fonts/pcf_font.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <somarik/host/fonts/unifont_hex.h>

#include "tests/host/dbcs_pcf_writer.h"
#include "tests/host/dbcs_test_util.h"

namespace somarik::testing {
namespace {

using host::GlyphRows;
using host::PcfFont;

// ---- the installed font

const PcfFont& j90() {
    // The font is loaded on the first call and shared by later ones. loaded is set even when the
    // load fails, so the failure is reported once and later callers get whatever pcf_load left in
    // font. Tests call this after their skip check, as a missing file would count as a failure.
    static PcfFont font;
    static bool loaded = false;
    if (!loaded) {
        std::string error;
        EXPECT_TRUE(host::pcf_load(J90_FONT, &font, &error)) << error;
        loaded = true;
    }
    return font;
}

struct KnownGlyph {
    uint16_t jis;
    const char* name;
    const char* art;
};

// Checked by eye against the characters.
const KnownGlyph KNOWN[] = {
    {0x306C, "kanji one", R"(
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
        ................)"},
    {0x4673, "kanji two", R"(
        ................
        ................
        ..############..
        ................
        ................
        ................
        ................
        ................
        ................
        ................
        ................
        ................
        ................
        ################
        ................
        ................)"},
    {0x387D, "kanji mouth", R"(
        ................
        ................
        ..############..
        ..#..........#..
        ..#..........#..
        ..#..........#..
        ..#..........#..
        ..#..........#..
        ..#..........#..
        ..#..........#..
        ..#..........#..
        ..#..........#..
        ..#..........#..
        ..############..
        ................
        ................)"},
    {0x2522, "katakana a", R"(
        ................
        ................
        .##############.
        .............##.
        .......#....##..
        .......#...##...
        .......#..##....
        .......#........
        .......#........
        .......#........
        ......##........
        ......#.........
        .....##.........
        ....##..........
        ..###...........
        ................)"},
    {0x2123, "ideographic full stop", R"(
        ................
        ................
        ................
        ................
        ................
        ................
        ................
        ................
        ................
        ................
        ................
        ................
        .##.............
        #..#............
        #..#............
        .##.............)"},
};

TEST(PcfJ90, DrawsKnownCharacters) {
    SKIP_UNLESS_INSTALLED(J90_FONT, "xfonts-intl-japanese");
    for (const KnownGlyph& k : KNOWN) {
        const GlyphRows* rows = host::pcf_glyph(j90(), k.jis);
        ASSERT_NE(rows, nullptr) << k.name;
        EXPECT_EQ(glyph_art(*rows), tidy_art(k.art)) << k.name;
    }
}

TEST(PcfJ90, HasExactlyTheCharactersOfJisX0208) {
    SKIP_UNLESS_INSTALLED(J90_FONT, "xfonts-intl-japanese");
    const PcfFont& font = j90();
    EXPECT_EQ(font.charset, "JISX0208.1990-0");
    EXPECT_EQ(font.glyph_count, 6879u);
    EXPECT_EQ(font.encoded_count, 6879u);
    EXPECT_EQ(font.ascent, 14);
    EXPECT_EQ(font.descent, 2);
    // The C library's own idea of the character set, as an independent list.
    host::JisUnicodeMap unicode;
    std::string error;
    ASSERT_TRUE(host::jis_unicode_map_build(&unicode, &error)) << error;
    int present = 0;
    // The loops cover the 94 by 94 grid of codes, 8836 in all, of which 6879 must have a glyph.
    for (int row = 0x21; row <= 0x7E; ++row) {
        for (int cell = 0x21; cell <= 0x7E; ++cell) {
            auto jis = static_cast<uint16_t>(row << 8 | cell);
            const GlyphRows* rows = host::pcf_glyph(font, jis);
            // Comparing the two answers catches both a character the font lacks and a glyph at a
            // code the C library leaves unassigned.
            EXPECT_EQ(rows != nullptr, host::jis_to_unicode(unicode, jis) != 0) << std::hex << jis;
            if (rows == nullptr) continue;
            ++present;
            // Every character but the ideographic space has ink.
            bool blank = std::all_of(rows->begin(), rows->end(), [](uint8_t b) { return b == 0; });
            // Blank cells are checked in both directions: ink at 0x2121 fails as well as an empty
            // cell elsewhere.
            EXPECT_EQ(blank, jis == 0x2121) << std::hex << jis;
        }
    }
    EXPECT_EQ(present, 6879);
    EXPECT_NE(host::pcf_glyph(font, 0x7426), nullptr);  // the last character
    // The refused codes are the next cell after the last character, a pair just below the first
    // row and cell, and a code with a zero row byte.
    EXPECT_EQ(host::pcf_glyph(font, 0x7427), nullptr);
    EXPECT_EQ(host::pcf_glyph(font, 0x2020), nullptr);
    EXPECT_EQ(host::pcf_glyph(font, 0x0041), nullptr);
}

// ---- every layout, through the tests' own writer

std::vector<std::string> random_art(uint32_t seed) {
    // The standard fixes the output of mt19937, so the same seed gives the same art on any
    // platform; expect_sample_cells relies on this to rebuild the noise with seed 7.
    std::mt19937 random(seed);
    std::vector<std::string> art(16, std::string(16, '.'));
    for (std::string& row : art)
        for (char& c : row) c = (random() & 1) ? '#' : '.';
    return art;
}

// A full-cell glyph of noise (any slip of bit or byte order shows), a small
// one placed by its bearings, one that sticks out of the cell's top-left
// corner, and one of a narrower font (14 pixels wide, centred).
std::vector<PcfTestGlyph> sample_glyphs() {
    // With a font ascent of 14 a glyph starts at row 14 minus its own ascent. The small one lands
    // at row 14 - 6 = 8 from column 9, the narrow one at row 13, moved one column right by the
    // centring. The last starts at row -1 and column -1, so of its pixels only the one at the end
    // of its second row shows, at row 0, column 1. Tests below also rely on the order: damage
    // messages name glyphs 0 and 1, and the baseline test keeps the first two.
    return {
        {0x2121, 0, 16, 16, 14, 2, random_art(7)},
        {0x3021, 9, 14, 16, 6, -3, {"#.#.#", ".###.", "##..#"}},
        {0x2122, 0, 14, 14, 1, 0, {"##############"}},
        {0x7E7E, -1, 2, 16, 15, -13, {"###", "#.#"}},
    };
}

// The cell expected for 0x3021: rows 8 to 10, columns 9 to 13.
const char* const SMALL_GLYPH = R"(
    ................
    ................
    ................
    ................
    ................
    ................
    ................
    ................
    .........#.#.#..
    ..........###...
    .........##..#..
    ................
    ................
    ................
    ................
    ................)";

void expect_sample_cells(const PcfFont& font, const std::string& label) {
    const GlyphRows* noise = host::pcf_glyph(font, 0x2121);
    const GlyphRows* small = host::pcf_glyph(font, 0x3021);
    const GlyphRows* narrow = host::pcf_glyph(font, 0x2122);
    const GlyphRows* corner = host::pcf_glyph(font, 0x7E7E);
    // An ASSERT leaves just this function, so a caller goes on with its next layout after a
    // missing glyph.
    ASSERT_TRUE(noise && small && narrow && corner) << label;
    std::string noise_art;
    for (const std::string& row : random_art(7)) noise_art += row + "\n";
    EXPECT_EQ(glyph_art(*noise), noise_art) << label;
    EXPECT_EQ(glyph_art(*small), tidy_art(SMALL_GLYPH)) << label;
    std::string row13 = ".##############.\n";
    std::string expected_narrow;
    for (int y = 0; y < 16; ++y) expected_narrow += y == 13 ? row13 : std::string("................\n");
    EXPECT_EQ(glyph_art(*narrow), expected_narrow) << label;
    std::string expected_corner = ".#..............\n";
    for (int y = 1; y < 16; ++y) expected_corner += "................\n";
    EXPECT_EQ(glyph_art(*corner), expected_corner) << label;
    // 0x2123 is inside the code range but has no glyph, so its slot must read as absent.
    EXPECT_EQ(host::pcf_glyph(font, 0x2123), nullptr) << label;
}

PcfFont parse_ok(const std::vector<uint8_t>& bytes, const std::string& label) {
    PcfFont font;
    std::string error;
    // An ASSERT cannot be used in a function that returns a value; after a failed parse the caller
    // gets the font as the parser left it.
    EXPECT_TRUE(host::pcf_parse(bytes.data(), bytes.size(), &font, &error)) << label << ": " << error;
    return font;
}

TEST(PcfLayouts, EveryByteOrderBitOrderPaddingAndScanUnitReadsTheSameGlyphs) {
    int layouts = 0;
    for (bool msb_bytes : {true, false}) {
        for (bool msb_bits : {true, false}) {
            // Rows are padded to 1, 2, 4 or 8 bytes and scan units are 1, 2 or 4 bytes, so some
            // units are wider than a row's padding and may span rows.
            for (int pad = 0; pad < 4; ++pad) {
                for (int unit = 0; unit < 3; ++unit) {
                    for (bool compressed : {true, false}) {
                        // Round 0 writes both optional tables, round 1 leaves out the properties
                        // and round 2 the accelerators. One source of the font's ascent and
                        // descent thus remains; with neither, the corner glyph's ascent of 15
                        // would move the baseline.
                        for (int tables = 0; tables < 3; ++tables) {
                            PcfLayout layout;
                            layout.msb_bytes = msb_bytes;
                            layout.msb_bits = msb_bits;
                            layout.pad_shift = pad;
                            layout.unit_shift = unit;
                            layout.compressed_metrics = compressed;
                            layout.properties = tables != 1;
                            layout.accelerators = tables != 2;
                            std::string label = std::string(msb_bytes ? "MSByte" : "LSByte") +
                                                (msb_bits ? " MSBit" : " LSBit") + " pad " + std::to_string(1 << pad) +
                                                " unit " + std::to_string(1 << unit) +
                                                (compressed ? " compressed" : " full") + " tables " +
                                                std::to_string(tables);
                            PcfFont font = parse_ok(PcfWriter(layout).build(sample_glyphs()).bytes, label);
                            EXPECT_EQ(font.glyph_count, 4u) << label;
                            EXPECT_EQ(font.encoded_count, 4u) << label;
                            expect_sample_cells(font, label);
                            ++layouts;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(layouts, 2 * 2 * 4 * 3 * 2 * 3);
}

TEST(PcfLayouts, WithoutCellTablesTheTallestGlyphsSetTheBaseline) {
    PcfLayout layout;
    layout.properties = false;
    layout.accelerators = false;
    std::vector<PcfTestGlyph> glyphs = sample_glyphs();
    // The corner glyph has to go: its ascent of 15 would raise the result above the 14 expected
    // below.
    glyphs.resize(2);  // ascent 14 and descent 2 are the largest
    PcfFont font = parse_ok(PcfWriter(layout).build(glyphs).bytes, "no cell tables");
    EXPECT_EQ(font.ascent, 14);
    EXPECT_EQ(font.descent, 2);
    // Without properties there is no registry to check, and the font is accepted with an empty
    // charset.
    EXPECT_EQ(font.charset, "");
    ASSERT_NE(host::pcf_glyph(font, 0x3021), nullptr);
    EXPECT_EQ(glyph_art(*host::pcf_glyph(font, 0x3021)), tidy_art(SMALL_GLYPH));
}

TEST(PcfLayouts, ASmallerCellIsCentredVertically) {
    PcfLayout layout;
    layout.font_ascent = 12;  // a 14-pixel font: one blank row above and below
    layout.font_descent = 2;
    // Ascent 12 and descent 2 fill the 14-pixel cell, and (16 - 14) / 2 = 1 moves it down one row,
    // to rows 1 to 14.
    PcfFont font = parse_ok(PcfWriter(layout).build({{0x2121, 0, 16, 16, 12, 2, std::vector<std::string>(14, std::string(16, '#'))}}).bytes,
                            "14-pixel cell");
    ASSERT_NE(host::pcf_glyph(font, 0x2121), nullptr);
    std::string art = glyph_art(*host::pcf_glyph(font, 0x2121));
    // A line of art is 17 characters with its newline, so row n starts at 17 * n.
    EXPECT_EQ(art.substr(0, 17), "................\n");
    EXPECT_EQ(art.substr(17, 17), "################\n");
    EXPECT_EQ(art.substr(14 * 17, 17), "################\n");
    EXPECT_EQ(art.substr(15 * 17, 17), "................\n");
}

// ---- damaged files

PcfLayout patchable_layout() {
    PcfLayout layout;
    // Full metrics have a 4-byte count and 12-byte records of 2-byte fields, and the damage cases
    // compute their offsets from that. The default byte order stays, since the cases patch table
    // contents with put_be.
    layout.compressed_metrics = false;
    return layout;
}

void put_be(std::vector<uint8_t>& b, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * (bytes - 1 - i)));
}
void put_le32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    // For the table count, the directory and the format words, which the writer stores
    // little-endian in any layout.
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// apply changes a built image in place and finds its target through the offsets kept in PcfImage,
// so the patches follow the tables when their sizes change.
struct Damage {
    const char* what;
    std::function<void(PcfImage&)> apply;
    const char* error;  // part of the expected message
};

TEST(PcfDamage, EachBrokenStructureIsRefusedWithItsOwnMessage) {
    // Table order of the writer: properties 0, accelerators 1, metrics 2, bitmaps 3, encodings 4.
    auto at = [](PcfImage& img, uint32_t type) { return img.table_offset.at(type); };
    // In a directory entry the format is at + 4 and the offset at + 12. In a table the format word
    // comes first, so the count is at + 4 and metrics records start at + 8: 8 + 12 + 8 is the
    // descent of glyph 1, and 0x8000 makes its height negative. Bitmap offsets also start at + 8,
    // with the four sizes after them. In the encodings the bounds are at + 4 to + 10, and + 14 is
    // the first slot, which is given glyph 4 where the last valid index is 3.
    const Damage cases[] = {
        {"table count of zero", [](PcfImage& i) { put_le32(i.bytes, 4, 0); }, "has no tables"},
        {"huge table count", [](PcfImage& i) { put_le32(i.bytes, 4, 0x7FFFFFFF); }, "does not fit in the file"},
        {"table count just past the file", [](PcfImage& i) { put_le32(i.bytes, 4, static_cast<uint32_t>((i.bytes.size() - 8) / 16 + 1)); },
         "does not fit in the file"},
        {"table offset past the end", [](PcfImage& i) { put_le32(i.bytes, i.toc_entry(3) + 12, 0xFFFFFFF0); },
         "bitmaps table lies beyond the end"},
        {"table offset at the end", [](PcfImage& i) { put_le32(i.bytes, i.toc_entry(4) + 12, static_cast<uint32_t>(i.bytes.size())); },
         "encodings table lies beyond the end"},
        {"properties past the end", [](PcfImage& i) { put_le32(i.bytes, i.toc_entry(0) + 12, 0xFFFFFFF0); },
         "the properties table lies beyond the end"},
        {"accelerators past the end", [](PcfImage& i) { put_le32(i.bytes, i.toc_entry(1) + 12, 0xFFFFFFF0); },
         "the BDF accelerators table lies beyond the end"},
        {"accelerators of an unknown format", [](PcfImage& i) {
             // The format is changed in both places, or the reader would report that they disagree
             // and never reach the check meant here. 0x20E is the written 0x0E with one more bit
             // set.
             put_le32(i.bytes, i.toc_entry(1) + 4, 0x20E);
             put_le32(i.bytes, i.table_offset.at(PCF_T_BDF_ACCELERATORS), 0x20E);
         }, "the BDF accelerators table has an unknown format"},
        {"no bitmaps table", [](PcfImage& i) { put_le32(i.bytes, i.toc_entry(3), 1u << 12); }, "no bitmaps table"},
        {"no metrics table", [](PcfImage& i) { put_le32(i.bytes, i.toc_entry(2), 1u << 12); }, "no metrics table"},
        {"no encodings table", [](PcfImage& i) { put_le32(i.bytes, i.toc_entry(4), 1u << 12); }, "no encodings table"},
        {"table format disagrees", [&](PcfImage& i) { i.bytes[at(i, PCF_T_BITMAPS)] ^= 0x01; }, "disagrees with the table of contents"},
        {"unknown metrics format", [](PcfImage& i) {
             put_le32(i.bytes, i.toc_entry(2) + 4, 0x20E);
             put_le32(i.bytes, i.table_offset.at(PCF_T_METRICS), 0x20E);
         }, "metrics table has an unknown format"},
        {"huge metrics count", [&](PcfImage& i) { put_be(i.bytes, at(i, PCF_T_METRICS) + 4, 0x7FFFFFFF, 4); },
         "metrics table is truncated"},
        {"negative metrics count", [&](PcfImage& i) { put_be(i.bytes, at(i, PCF_T_METRICS) + 4, 0x80000000u, 4); },
         "metrics table is truncated"},
        {"negative glyph height", [&](PcfImage& i) { put_be(i.bytes, at(i, PCF_T_METRICS) + 8 + 12 + 8, 0x8000, 2); },
         "glyph 1 has impossible metrics"},
        {"glyph wider than its bitmap", [&](PcfImage& i) { put_be(i.bytes, at(i, PCF_T_METRICS) + 8 + 2, 0x7FFF, 2); },
         "glyph 0's bitmap lies outside the bitmaps table"},
        {"bitmap count differs", [&](PcfImage& i) { put_be(i.bytes, at(i, PCF_T_BITMAPS) + 4, 3, 4); },
         "bitmaps table has 3 glyphs but the metrics table 4"},
        {"glyph offset past the data", [&](PcfImage& i) { put_be(i.bytes, at(i, PCF_T_BITMAPS) + 8 + 4, 0xFFFFFFF0, 4); },
         "glyph 1's bitmap lies outside the bitmaps table"},
        {"huge bitmap data size", [&](PcfImage& i) {
             // All four sizes are patched, so the case holds whichever padding's size the reader
             // picks. They follow the count and four 4-byte glyph offsets.
             for (int k = 0; k < 4; ++k) put_be(i.bytes, at(i, PCF_T_BITMAPS) + 8 + 16 + 4 * static_cast<size_t>(k), 0x7FFFFFFF, 4);
         }, "bitmaps table is truncated"},
        {"code range reversed", [&](PcfImage& i) { put_be(i.bytes, at(i, PCF_T_ENCODINGS) + 8, 0x7F, 2); },
         "impossible code range"},
        {"code range beyond a byte", [&](PcfImage& i) { put_be(i.bytes, at(i, PCF_T_ENCODINGS) + 6, 0x1FF, 2); },
         "impossible code range"},
        {"negative code range", [&](PcfImage& i) { put_be(i.bytes, at(i, PCF_T_ENCODINGS) + 4, 0xFFFF, 2); },
         "impossible code range"},
        {"encoding names a missing glyph", [&](PcfImage& i) { put_be(i.bytes, at(i, PCF_T_ENCODINGS) + 14, 4, 2); },
         "names glyph 4 of 4"},
        {"property name outside the strings", [&](PcfImage& i) { put_be(i.bytes, at(i, PCF_T_PROPERTIES) + 8, 0x7FFFFFFF, 4); },
         "outside its strings"},
        {"huge property count", [&](PcfImage& i) { put_be(i.bytes, at(i, PCF_T_PROPERTIES) + 4, 0x10000000, 4); },
         "properties table is truncated"},
        {"strings without their end", [&](PcfImage& i) {
             // The properties' strings end the table: drop the last one's NUL.
             size_t end = at(i, PCF_T_BDF_ACCELERATORS) - 1;
             // The byte before the accelerators is the NUL of PIXEL_SIZE, as the writer leaves no
             // gap between tables; without it that property's name runs out of the strings.
             i.bytes[end] = 'X';
         }, "outside its strings"},
    };
    for (const Damage& d : cases) {
        PcfImage image = PcfWriter(patchable_layout()).build(sample_glyphs());
        d.apply(image);
        PcfFont font;
        std::string error;
        EXPECT_FALSE(host::pcf_parse(image.bytes.data(), image.bytes.size(), &font, &error)) << d.what;
        EXPECT_NE(error.find(d.error), std::string::npos) << d.what << ": got \"" << error << "\"";
        // A refused font must be left empty, so a caller that ignores the result finds no glyph.
        EXPECT_EQ(font.encoded_count, 0u) << d.what;
        EXPECT_EQ(font.glyphs, nullptr) << d.what;
    }
}

TEST(PcfDamage, TablesTheReaderNeverUsesCostNothing) {
    // The glyph names table is the sixth (the writer puts it after the
    // encodings); its entry in the table of contents, then its content, damaged.
    constexpr size_t NAMES = 5;
    // These cases must be accepted, so the error text stays empty and the loop does not look at
    // it. One of them changes the format in the directory alone, a disagreement that is refused in
    // the bitmaps table.
    const Damage cases[] = {
        {"names past the end", [](PcfImage& i) { put_le32(i.bytes, i.toc_entry(NAMES) + 12, 0xFFFFFFF0); }, ""},
        {"names at the end", [](PcfImage& i) { put_le32(i.bytes, i.toc_entry(NAMES) + 12, static_cast<uint32_t>(i.bytes.size())); }, ""},
        {"names larger than the file", [](PcfImage& i) { put_le32(i.bytes, i.toc_entry(NAMES) + 8, 0x7FFFFFFF); }, ""},
        {"names with a format of their own", [](PcfImage& i) { put_le32(i.bytes, i.toc_entry(NAMES) + 4, 0x30E); }, ""},
        {"names full of noise", [](PcfImage& i) {
             // The names are the last table, so writing to the end of the file touches nothing
             // else.
             for (size_t k = i.table_offset.at(PCF_T_GLYPH_NAMES); k < i.bytes.size(); ++k) i.bytes[k] = static_cast<uint8_t>(k * 37);
         }, ""},
        {"an unknown table past the end", [](PcfImage& i) {
             put_le32(i.bytes, i.toc_entry(NAMES), 1u << 12);
             put_le32(i.bytes, i.toc_entry(NAMES) + 12, 0xFFFFFFF0);
         }, ""},
    };
    PcfLayout layout = patchable_layout();
    layout.glyph_names = true;
    for (const Damage& d : cases) {
        PcfImage image = PcfWriter(layout).build(sample_glyphs());
        d.apply(image);
        PcfFont font;
        std::string error;
        ASSERT_TRUE(host::pcf_parse(image.bytes.data(), image.bytes.size(), &font, &error)) << d.what << ": " << error;
        expect_sample_cells(font, d.what);
    }
}

TEST(PcfDamage, FontsThatAreNotA16PixelJisFontAreRefused) {
    PcfLayout latin;
    latin.registry = "ISO8859";
    PcfLayout supplement;
    supplement.registry = "JISX0212.1990";
    PcfLayout tall;
    tall.font_ascent = 20;
    tall.font_descent = 4;
    // Apart from the registry or the cell height these files are well formed, so that nothing else
    // can cause the refusal. 20 + 4 gives the 24 pixels of the last message.
    const std::pair<PcfLayout, const char*> cases[] = {
        {latin, "encoded in ISO8859-0, not in JIS X 0208"},
        {supplement, "encoded in JISX0212.1990-0, not in JIS X 0208"},
        {tall, "cell is 24 pixels high"},
    };
    for (const auto& [layout, message] : cases) {
        PcfImage image = PcfWriter(layout).build(sample_glyphs());
        PcfFont font;
        std::string error;
        EXPECT_FALSE(host::pcf_parse(image.bytes.data(), image.bytes.size(), &font, &error)) << message;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    PcfLayout older;
    older.registry = "JISC6226.1978";  // the 1978 edition's name
    parse_ok(PcfWriter(older).build(sample_glyphs()).bytes, "JIS C 6226");
}

TEST(PcfDamage, EveryTruncationOfAFontIsRefused) {
    for (bool compressed : {true, false}) {
        PcfLayout layout;
        layout.compressed_metrics = compressed;
        std::vector<uint8_t> bytes = PcfWriter(layout).build(sample_glyphs()).bytes;
        // n stops one short of the full size. The encodings are the last table here and their
        // slots are needed, so even one missing byte must be noticed.
        for (size_t n = 0; n < bytes.size(); ++n) {
            // The copy holds just n bytes, so a read beyond the cut leaves the buffer and the
            // address sanitizer can see it.
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
            PcfFont font;
            std::string error;
            EXPECT_FALSE(host::pcf_parse(cut.data(), cut.size(), &font, &error)) << n << " of " << bytes.size();
            EXPECT_FALSE(error.empty()) << n;
        }
    }
}

TEST(PcfDamage, RandomDamageNeverReadsOutsideTheFile) {
    // Run under the address sanitizer: a read past the buffer ends the test.
    std::vector<uint8_t> good = PcfWriter(patchable_layout()).build(sample_glyphs()).bytes;
    // A fixed seed repeats the same damage in each run, so a failing round can be found again.
    std::mt19937 random(2024);
    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> bytes = good;
        int flips = 1 + static_cast<int>(random() % 4);
        for (int f = 0; f < flips; ++f) {
            size_t at = 8 + random() % (bytes.size() - 8);  // keep the signature: damage the structure
            // About a third of the changes write 0xFF, which can turn counts and offsets huge or
            // negative; the rest are arbitrary and may even leave the byte as it was.
            bytes[at] = static_cast<uint8_t>(random() % 3 == 0 ? 0xFF : random());
        }
        // Every tenth round also cuts the file, to a length from 0 to one byte short, so here the
        // signature may go too.
        if (round % 10 == 0) bytes.resize(random() % bytes.size());
        PcfFont font;
        std::string error;
        if (host::pcf_parse(bytes.data(), bytes.size(), &font, &error)) {
            ++accepted;
            EXPECT_LE(font.encoded_count, font.present.size());
            // Each glyph is placed when first asked for: place them all.
            uint32_t placed = 0;
            // The range is the font's own, since damage may have changed it. The int counters can
            // pass 255, where a byte would wrap to 0 and never leave the loop.
            for (int b1 = font.min_byte1; b1 <= font.max_byte1; ++b1)
                for (int b2 = font.min_byte2; b2 <= font.max_byte2; ++b2)
                    placed += host::pcf_glyph(font, static_cast<uint16_t>(b1 << 8 | b2)) != nullptr;
            // The codes that give a glyph must match the count made while parsing, so placing a
            // glyph later may not fail.
            EXPECT_EQ(placed, font.encoded_count);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    EXPECT_GT(accepted, 0);  // damage to glyph pixels alone still gives a font
}

TEST(PcfFiles, UnreadableFilesAreRefusedWithAReason) {
    FontFolder folder;
    std::vector<uint8_t> font = PcfWriter(PcfLayout{}).build(sample_glyphs()).bytes;
    std::vector<uint8_t> packed = read_bytes(folder.write_gzip("packed.pcf.gz", font));
    std::mt19937 random(5);
    std::vector<uint8_t> noise(3000);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    // A correct 10-byte gzip header, with deflate as its method, followed by noise: the signature
    // is accepted and unpacking then fails.
    std::vector<uint8_t> fake_gzip = {0x1F, 0x8B, 0x08, 0x00, 0, 0, 0, 0, 0, 0x03};
    fake_gzip.insert(fake_gzip.end(), noise.begin(), noise.begin() + 200);
    struct Case {
        std::string path;
        const char* error;
    };
    // The files are written while the array is built. packed-cut is sound gzip around a font 10
    // bytes short, so it gets as far as the PCF parser, whereas half.pcf.gz is refused while
    // unpacking.
    const Case cases[] = {
        {folder.file("missing.pcf.gz"), "cannot open: No such file or directory"},
        {folder.write("empty.pcf.gz", std::vector<uint8_t>{}), "the file is empty"},
        {folder.write("noise.pcf", noise), "not a PCF font"},
        {folder.write("text.pcf", std::string_view("STARTFONT 2.1\n")), "not a PCF font"},
        {folder.write("fake.pcf.gz", fake_gzip), "damaged gzip data"},
        {folder.write("half.pcf.gz", std::vector<uint8_t>(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2))),
         "damaged gzip data"},
        {folder.write_gzip("packed-empty.pcf.gz", {}), "the file is empty"},
        {folder.write_gzip("packed-cut.pcf.gz", std::vector<uint8_t>(font.begin(), font.end() - 10)),
         "the encodings table is truncated"},
        {folder.file(""), "not a regular file"},  // the folder itself
    };
    for (const Case& c : cases) {
        PcfFont out;
        std::string error;
        EXPECT_FALSE(host::pcf_load(c.path, &out, &error)) << c.path;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.path << ": got \"" << error << "\"";
    }
    // The same font, packed and plain, loads.
    for (const std::string& path : {folder.file("packed.pcf.gz"), folder.write("plain.pcf", font)}) {
        PcfFont out;
        std::string error;
        ASSERT_TRUE(host::pcf_load(path, &out, &error)) << path << ": " << error;
        expect_sample_cells(out, path);
    }
}

TEST(PcfFiles, ACutInstalledFontIsRefusedAtEveryLength) {
    SKIP_UNLESS_INSTALLED(J90_FONT, "xfonts-intl-japanese");
    FontFolder folder;
    std::vector<uint8_t> packed = read_bytes(J90_FONT);
    std::vector<uint8_t> plain;
    std::string error;
    // The unpacked bytes go straight to pcf_parse below, so the parser has to notice a cut that
    // gzip would otherwise report first.
    ASSERT_TRUE(host::read_packed_file(J90_FONT, host::FONT_FILE_MAX_BYTES, &plain, &error)) << error;
    for (size_t step = 1; step <= 40; ++step) {
        // step runs to 40 of 41, so neither n nor m reaches the full size.
        size_t n = packed.size() * step / 41;
        std::string path = folder.write("cut.pcf.gz", std::vector<uint8_t>(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(n)));
        PcfFont font;
        EXPECT_FALSE(host::pcf_load(path, &font, &error)) << n;
        EXPECT_FALSE(error.empty());
        size_t m = plain.size() * step / 41;
        // The buffer still holds the whole font; m alone tells the parser where to stop.
        EXPECT_FALSE(host::pcf_parse(plain.data(), m, &font, &error)) << m;
    }
}

TEST(PcfFiles, AFileLargerThanTheLimitIsRefused) {
    FontFolder folder;
    std::string path = folder.write("big.pcf", std::vector<uint8_t>(5000, 0));
    std::vector<uint8_t> bytes;
    std::string error;
    // 5000 bytes against a limit of 4096 is refused, and the same file with a limit of 5000 is
    // read: a size equal to the limit is allowed.
    EXPECT_FALSE(host::read_packed_file(path, 4096, &bytes, &error));
    EXPECT_EQ(error, "the file is larger than 4096 bytes");
    EXPECT_TRUE(host::read_packed_file(path, 5000, &bytes, &error)) << error;
    EXPECT_EQ(bytes.size(), 5000u);
}

}  // namespace
}  // namespace somarik::testing
