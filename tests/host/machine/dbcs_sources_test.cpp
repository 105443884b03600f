// The machine's double-byte font services: the "$IBMAFNT" driver device, the
// BIOS font service and the kanji service, on fonts made by the test and on
// the installed ones.
#include <somarik/host/machine/dbcs_sources.h>
#include <somarik/host/machine/message_name.h>
#include <somarik/host/machine/sjis_codes.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <somarik/host/fonts/pcf_font.h>
#include <somarik/host/fonts/unifont_hex.h>

#include "tests/host/dbcs_pcf_writer.h"
#include "tests/host/dbcs_test_util.h"

namespace somarik::testing {
namespace {

using host::DbcsSettings;
using host::DbcsSources;
using host::GlyphRows;

// Checks DbcsSources, which turns Shift-JIS codes into 16x16 patterns and serves them through a
// DOS device driver, a BIOS call and a kanji service with a 32-byte window. The fixture writes two
// small fonts from ASCII art, and the tests compare the rows that come back with that art. The
// driver route runs in order: open the device, read the entry address, ask the entry for the read
// routine, then read rows by code. The kanji route selects a pattern, stores a byte to the window
// and copies the rows out. Later tests cover missing, broken, replaced and second fonts, and the
// last ones need an installed font and are skipped without it.
constexpr uint16_t SJIS_ONE = 0x88EA;  // kanji "one", JIS 306C, U+4E00
constexpr uint16_t SJIS_HIRAGANA_A = 0x82A0;  // JIS 2422, U+3042
constexpr uint16_t SJIS_KATAKANA_A = 0x8341;  // JIS 2522, U+30A2: not in the test's first font
constexpr uint16_t SJIS_UNASSIGNED = 0x81AD;  // JIS 222F: no character

// Patterns of the test fonts. The first byte of each is neither 0 nor 80h,
// so that a store into the pattern would show.
const char* const ONE_ART = R"(
    ########........
    #...............
    #...............
    ######..........
    #...............
    #...............
    #...............
    #.....##########
    ................
    ................
    ................
    ................
    ................
    ................
    ................
    ..............##)";
// Just the top two rows are drawn. art_rows pads the rest with dots and rows_from_art leaves it
// zero, so the font file and the expected rows agree.
const char* const HIRAGANA_ART = R"(
    .#.#.#.#.#.#.#.#
    #.#.#.#.#.#.#.#.)";
const char* const SECOND_KATAKANA_ART = R"(
    ..##############
    ..#............#
    ..##############)";
// A different picture of the same kanji as ONE_ART, so that a test can tell which font answered.
const char* const SECOND_ONE_ART = R"(
    ################
    ################)";

// Splits the tidied art into one string per row for the PCF writer and brings the list to the
// given number of rows. HIRAGANA_ART with 16 rows gets 14 blank ones added; art with more rows
// than asked for would be cut.
std::vector<std::string> art_rows(const char* art, int rows) {
    std::vector<std::string> out;
    std::string tidy = tidy_art(art);
    size_t start = 0;
    while (start < tidy.size()) {
        // tidy_art ends each row with a newline, so find succeeds for every row and start lands on
        // the next one.
        size_t end = tidy.find('\n', start);
        out.push_back(tidy.substr(start, end - start));
        start = end + 1;
    }
    out.resize(static_cast<size_t>(rows), std::string(16, '.'));
    return out;
}

// Builds one line of a .hex font: the code point, a colon and 64 hex digits for the 32 bytes.
// U+30A2 with SECOND_KATAKANA_ART gives 30A2:3FFF20013FFF followed by 52 zeros.
std::string hex_line(uint32_t code_point, const char* art) {
    GlyphRows rows = rows_from_art(art);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04X:", code_point);
    std::string line = buf;
    for (uint8_t b : rows) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        line += buf;
    }
    return line + "\n";
}

// gtest makes a new fixture object for each test, so each has its own folder and font files and
// may overwrite them without disturbing the others.
class DbcsSourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The PCF glyphs are keyed by JIS code and the .hex lines below by Unicode, so the kanji
        // "one" is 306C here and 4E00 there.
        std::vector<PcfTestGlyph> glyphs = {
            {0x306C, 0, 16, 16, 14, 2, art_rows(ONE_ART, 16)},
            {0x2422, 0, 16, 16, 14, 2, art_rows(HIRAGANA_ART, 16)},
            // What the refused codes 887Fh and A0EAh would turn into.
            {0x2F60, 0, 16, 16, 14, 2, art_rows(HIRAGANA_ART, 16)},
            {0x606C, 0, 16, 16, 14, 2, art_rows(HIRAGANA_ART, 16)},
        };
        first_font = folder.write_gzip("first.pcf.gz", PcfWriter(PcfLayout{}).build(glyphs).bytes);
        // The kanji is now in both fonts, the hiragana in the first alone and the katakana in the
        // second alone. The tests of the second source rest on this split.
        second_font = folder.write("second.hex", hex_line(0x30A2, SECOND_KATAKANA_ART) + hex_line(0x4E00, SECOND_ONE_ART));
    }

    // Call this after SetUp has filled second_font. Tests adjust the returned copy before they
    // hand it to DbcsSources; reporting is off so that stderr stays quiet unless a test turns it
    // on.
    DbcsSettings settings(const std::string& font) {
        DbcsSettings s;
        s.font = font;
        s.second_font = second_font;
        s.report = false;
        return s;
    }

    // The font paths below point into this folder, which must outlive every DbcsSources that reads
    // them.
    FontFolder folder;
    std::string first_font;
    std::string second_font;
};

// The register values that the driver entry accepts, in the order AH, AL, BH, BL, DH, DL, BP. The
// wrong requests further down are copies of this one with one field changed.
const host::FontDriverRequest DRIVER_REQUEST = {0x50, 0x00, 0x01, 0x00, 0x0E, 0x0E, 0};

// ---- the "$IBMAFNT" device

TEST_F(DbcsSourcesTest, DriverDeviceHandsOutItsEntryPoint) {
    DbcsSources dbcs(settings(first_font));
    int16_t handle = dbcs.dos_open("$IBMAFNT", 0);
    ASSERT_GE(handle, host::DOS_FIRST_HANDLE);
    // The AAh filler makes a write past the requested count visible.
    uint8_t address[6] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(dbcs.dos_ioctl_read(handle, address, 4), 4);
    // Offset word first, then segment word, each little-endian.
    EXPECT_EQ(address[0] | address[1] << 8, static_cast<int>(host::FONT_DRIVER_ENTRY & 0xFFFF));
    // The segment is the high word of the 32-bit constant: an address held as 12345678h would
    // arrive as the bytes 78 56 34 12.
    EXPECT_EQ(address[2] | address[3] << 8, static_cast<int>(host::FONT_DRIVER_ENTRY >> 16));
    EXPECT_EQ(address[4], 0xAA);  // nothing past the count
    EXPECT_EQ(dbcs.dos_ioctl_read(handle, address, 2), 2);
    // The answer stops at the four address bytes however many are asked for, which is why a count
    // of 100 fits this six-byte buffer.
    EXPECT_EQ(dbcs.dos_ioctl_read(handle, address, 100), 4);
    EXPECT_TRUE(dbcs.dos_close(handle));
    EXPECT_FALSE(dbcs.dos_close(handle));
    EXPECT_EQ(dbcs.dos_ioctl_read(handle, address, 4), 0);  // closed
    EXPECT_EQ(dbcs.dos_ioctl_read(999, address, 4), 0);

    // Device names are not case-sensitive; other names and access codes fail.
    int16_t lower = dbcs.dos_open("$ibmafnt", 2);
    EXPECT_GE(lower, host::DOS_FIRST_HANDLE);
    EXPECT_NE(dbcs.dos_open("$IBMAFNT", 0), lower);  // a second handle while the first is open
    // One letter short and one letter long are both refused, so the whole name has to match and
    // not just its start.
    EXPECT_EQ(dbcs.dos_open("$IBMAFN", 0), -1);
    EXPECT_EQ(dbcs.dos_open("$IBMAFNTX", 0), -1);
    EXPECT_EQ(dbcs.dos_open("", 0), -1);
    EXPECT_EQ(dbcs.dos_open(nullptr, 0), -1);
    EXPECT_EQ(dbcs.dos_open("$IBMAFNT", 3), -1);
}

TEST_F(DbcsSourcesTest, DriverHandlesRunOutLikeDosHandles) {
    DbcsSources dbcs(settings(first_font));
    int opened = 0;
    while (dbcs.dos_open("$IBMAFNT", 0) >= 0) ++opened;
    // Both ends of the handle range can be handed out, hence the 1 added to the difference.
    EXPECT_EQ(opened, host::DOS_LAST_HANDLE - host::DOS_FIRST_HANDLE + 1);
    // With every handle taken, closing 7 leaves it as the single free one, so the next open has to
    // return it.
    EXPECT_TRUE(dbcs.dos_close(7));
    EXPECT_EQ(dbcs.dos_open("$IBMAFNT", 0), 7);  // the freed handle is used again
}

TEST_F(DbcsSourcesTest, DriverEntryAnswersOnlyTheFontRoutineRequest) {
    DbcsSources dbcs(settings(first_font));
    uint32_t routine = 0;
    ASSERT_TRUE(dbcs.driver_entry(host::FONT_DRIVER_ENTRY, DRIVER_REQUEST, &routine));
    EXPECT_EQ(routine, host::FONT_DRIVER_READ);

    // Copies the good request and lets the caller change one field, so that a refusal can be put
    // down to that register.
    auto with = [](auto change) {
        host::FontDriverRequest r = DRIVER_REQUEST;
        change(r);
        return r;
    };
    const host::FontDriverRequest wrong[] = {
        with([](auto& r) { r.ah = 0x51; }), with([](auto& r) { r.al = 0x01; }), with([](auto& r) { r.bh = 0x00; }),
        with([](auto& r) { r.bl = 0x01; }), with([](auto& r) { r.dh = 0x10; }), with([](auto& r) { r.dl = 0x10; }),
        with([](auto& r) { r.bp = 1; }),
    };
    for (const auto& r : wrong) {
        // A marker value, set again for each request, shows whether a refused call wrote to its
        // result.
        routine = 0x12345678;
        EXPECT_FALSE(dbcs.driver_entry(host::FONT_DRIVER_ENTRY, r, &routine))
            << std::hex << +r.ah << " " << +r.al << " " << +r.bh << " " << +r.bl << " " << +r.dh << " " << +r.dl;
        EXPECT_EQ(routine, 0x12345678u);  // ES:BX as it was
    }
    // The request is right but the address is not: one past the entry, then the read routine's own
    // address.
    EXPECT_FALSE(dbcs.driver_entry(host::FONT_DRIVER_ENTRY + 1, DRIVER_REQUEST, &routine));
    EXPECT_FALSE(dbcs.driver_entry(host::FONT_DRIVER_READ, DRIVER_REQUEST, &routine));
}

TEST_F(DbcsSourcesTest, DriverReadRoutineWritesTheRowsOfACode) {
    DbcsSources dbcs(settings(first_font));
    GlyphRows rows{};
    ASSERT_TRUE(dbcs.driver_read(host::FONT_DRIVER_READ, SJIS_ONE, rows.data()));
    EXPECT_EQ(glyph_art(rows), tidy_art(ONE_ART));

    // Failures leave the caller's rows as they were.
    const GlyphRows before = rows;
    // The first font holds glyphs that a missing range check would find. Trail 7Fh less 1Fh is
    // 60h, the same cell as 80h less 20h, so 887Fh would land on 2F60h like 8880h. Lead A0h taken
    // as E0h would turn A0EAh into 606Ch.
    const uint16_t refused[] = {
        SJIS_UNASSIGNED,
        0x887F,  // trail byte 7Fh would alias 80h
        0xA0EA,  // half-width katakana range as a lead byte would alias E0h
        0xF040,  // user-defined lead byte
        0x88FD,  // trail byte past FCh
        0x883F,  // trail byte before 40h
        0x0041,  // a single-byte character
    };
    for (uint16_t code : refused) {
        EXPECT_FALSE(dbcs.driver_read(host::FONT_DRIVER_READ, code, rows.data())) << std::hex << code;
        EXPECT_EQ(rows, before) << std::hex << code;
    }
    // The codes those would alias are there.
    EXPECT_NE(dbcs.glyph_for_sjis(0x8880), nullptr);
    EXPECT_NE(dbcs.glyph_for_sjis(0xE0EA), nullptr);
    // The hiragana code is good in both calls, so the wrong address and the null destination are
    // what is refused. The same code succeeds below.
    EXPECT_FALSE(dbcs.driver_read(host::FONT_DRIVER_ENTRY, SJIS_HIRAGANA_A, rows.data()));  // not the routine
    EXPECT_FALSE(dbcs.driver_read(host::FONT_DRIVER_READ, SJIS_HIRAGANA_A, nullptr));
    EXPECT_EQ(rows, before);
    ASSERT_TRUE(dbcs.driver_read(host::FONT_DRIVER_READ, SJIS_HIRAGANA_A, rows.data()));
    EXPECT_EQ(rows, rows_from_art(HIRAGANA_ART));
}

TEST_F(DbcsSourcesTest, DriverDeviceCanBeSwitchedOffLeavingTheBiosService) {
    DbcsSettings s = settings(first_font);
    // The switch takes away the open, the entry and the read routine together, even for a caller
    // that already knows the addresses. The font itself stays loaded for the BIOS call.
    s.driver_device = false;
    DbcsSources dbcs(s);
    uint32_t routine = 0;
    GlyphRows rows{};
    EXPECT_EQ(dbcs.dos_open("$IBMAFNT", 0), -1);
    EXPECT_FALSE(dbcs.driver_entry(host::FONT_DRIVER_ENTRY, DRIVER_REQUEST, &routine));
    EXPECT_FALSE(dbcs.driver_read(host::FONT_DRIVER_READ, SJIS_ONE, rows.data()));
    uint8_t work[host::BIOS_FONT_WORK_BYTES] = {};
    EXPECT_EQ(dbcs.bios_font_read({0x1800, 0, SJIS_ONE, 0x1C1C}, work, sizeof work), host::BIOS_FONT_OK);
}

// ---- the BIOS font service

TEST_F(DbcsSourcesTest, BiosServiceFillsTheStartOfTheWorkBuffer) {
    DbcsSources dbcs(settings(first_font));
    uint8_t work[host::BIOS_FONT_WORK_BYTES];
    // The whole buffer is filled with EEh, so that the loop below can see a write beyond the 32
    // bytes of rows.
    std::memset(work, 0xEE, sizeof work);
    ASSERT_EQ(dbcs.bios_font_read({0x1800, 0x0000, SJIS_ONE, 0x1C1C}, work, sizeof work), host::BIOS_FONT_OK);
    GlyphRows rows;
    std::memcpy(rows.data(), work, rows.size());
    EXPECT_EQ(glyph_art(rows), tidy_art(ONE_ART));
    for (size_t i = rows.size(); i < sizeof work; ++i) EXPECT_EQ(work[i], 0xEE) << i;
}

TEST_F(DbcsSourcesTest, BiosServiceRefusesOtherRequestsAndLeavesTheBufferAlone) {
    DbcsSources dbcs(settings(first_font));
    struct Case {
        host::BiosFontRequest request;
        size_t work_size;
        uint8_t al;
    };
    // The first five requests change one register value each and the sixth claims a buffer one
    // byte short of the 32 needed. The last three are well formed but name codes without a
    // pattern, which gives a different answer.
    const Case cases[] = {
        {{0x1801, 0, SJIS_ONE, 0x1C1C}, 70, host::BIOS_FONT_UNSUPPORTED},
        {{0x1900, 0, SJIS_ONE, 0x1C1C}, 70, host::BIOS_FONT_UNSUPPORTED},
        {{0x1800, 1, SJIS_ONE, 0x1C1C}, 70, host::BIOS_FONT_UNSUPPORTED},
        {{0x1800, 0, SJIS_ONE, 0x1010}, 70, host::BIOS_FONT_UNSUPPORTED},
        {{0x1800, 0, SJIS_ONE, 0x1C1D}, 70, host::BIOS_FONT_UNSUPPORTED},
        {{0x1800, 0, SJIS_ONE, 0x1C1C}, 31, host::BIOS_FONT_UNSUPPORTED},  // too small for the rows
        {{0x1800, 0, SJIS_UNASSIGNED, 0x1C1C}, 70, host::BIOS_FONT_NO_PATTERN},
        {{0x1800, 0, 0x887F, 0x1C1C}, 70, host::BIOS_FONT_NO_PATTERN},
        {{0x1800, 0, 0x0000, 0x1C1C}, 70, host::BIOS_FONT_NO_PATTERN},
    };
    for (const Case& c : cases) {
        // The real buffer keeps its full size whatever size is claimed, so rows written despite
        // the claim of 31 would show up in the filler.
        uint8_t work[host::BIOS_FONT_WORK_BYTES];
        std::memset(work, 0xEE, sizeof work);
        uint8_t al = dbcs.bios_font_read(c.request, work, c.work_size);
        EXPECT_EQ(al, c.al) << std::hex << c.request.ax << " " << c.request.bx << " " << c.request.cx << " "
                            << c.request.dx << " size " << std::dec << c.work_size;
        for (uint8_t b : work) ASSERT_EQ(b, 0xEE);
    }
    EXPECT_EQ(dbcs.bios_font_read({0x1800, 0, SJIS_ONE, 0x1C1C}, nullptr, 70), host::BIOS_FONT_UNSUPPORTED);
}

// ---- the kanji service of the 640x400 machine

TEST_F(DbcsSourcesTest, KanjiServiceStoreThenCopyGivesThePattern) {
    DbcsSources dbcs(settings(first_font));
    // The kanji comes round again after another code, so damage done to its pattern by the first
    // store would show in the third round.
    for (uint16_t code : {SJIS_ONE, SJIS_HIRAGANA_A, SJIS_ONE}) {
        // The caller's own steps: ask, store AL | 80h at ES:SI, copy 32 bytes from ES:SI.
        host::KanjiAnswer answer = dbcs.kanji_pattern({0x03, 0x00, code});
        ASSERT_EQ(answer.al, host::KANJI_OK);
        ASSERT_EQ(answer.pattern, host::KANJI_WINDOW);
        // The store goes to a latch and not into the pattern. Were it written through, the first
        // byte of the rows, FFh or 55h, would read back as 80h.
        dbcs.kanji_window_store(answer.pattern, static_cast<uint8_t>(answer.al | 0x80));
        GlyphRows rows{};
        ASSERT_TRUE(dbcs.kanji_window_read(answer.pattern, rows.data(), 32));
        EXPECT_EQ(rows, *dbcs.glyph_for_sjis(code)) << std::hex << code;
        EXPECT_EQ(dbcs.kanji_latch(), 0x80);
    }
    EXPECT_EQ(dbcs.kanji_latch_stores(), 3u);
    EXPECT_EQ(glyph_art(*dbcs.glyph_for_sjis(SJIS_ONE)), tidy_art(ONE_ART));
}

TEST_F(DbcsSourcesTest, KanjiWindowIsReadOnlyAndBounded) {
    DbcsSources dbcs(settings(first_font));
    ASSERT_EQ(dbcs.kanji_pattern({0x03, 0x00, SJIS_ONE}).al, host::KANJI_OK);
    // Stores to every byte of the window, the first included, must leave the rows as they are.
    for (uint32_t offset = 0; offset < host::KANJI_WINDOW_BYTES; ++offset) dbcs.kanji_window_store(host::KANJI_WINDOW + offset, 0x55);
    GlyphRows rows{};
    ASSERT_TRUE(dbcs.kanji_window_read(host::KANJI_WINDOW, rows.data(), 32));
    EXPECT_EQ(glyph_art(rows), tidy_art(ONE_ART));
    EXPECT_EQ(dbcs.kanji_latch_stores(), 1u);  // only the first byte is the latch

    uint8_t part[4] = {};
    // The last four bytes, 28 to 31, can be read on their own: a read may start inside the window
    // as long as it ends there too.
    ASSERT_TRUE(dbcs.kanji_window_read(host::KANJI_WINDOW + 28, part, 4));
    EXPECT_EQ(std::memcmp(part, rows.data() + 28, 4), 0);
    uint8_t untouched[33];
    std::memset(untouched, 0xEE, sizeof untouched);
    // The refused reads are one byte too long, shifted so that they end one byte past the window,
    // started one byte before it, and aimed at address 0. None may copy even the part that would
    // fit. The array has 33 bytes to hold the longest request.
    EXPECT_FALSE(dbcs.kanji_window_read(host::KANJI_WINDOW, untouched, 33));
    EXPECT_FALSE(dbcs.kanji_window_read(host::KANJI_WINDOW + 1, untouched, 32));
    EXPECT_FALSE(dbcs.kanji_window_read(host::KANJI_WINDOW - 1, untouched, 1));
    EXPECT_FALSE(dbcs.kanji_window_read(0, untouched, 32));
    for (uint8_t b : untouched) ASSERT_EQ(b, 0xEE);
}

TEST_F(DbcsSourcesTest, KanjiServiceRefusesOtherRequestsAndKeepsItsWindowForUnknownCodes) {
    DbcsSources dbcs(settings(first_font));
    // The first field must be 3 and the second 0. Any other pair here gets no window address at
    // all, unlike an unknown code in a good request.
    const host::KanjiRequest wrong[] = {{0x02, 0x00, SJIS_ONE}, {0x03, 0x01, SJIS_ONE}, {0x00, 0x00, SJIS_ONE}};
    for (const host::KanjiRequest& r : wrong) {
        host::KanjiAnswer answer = dbcs.kanji_pattern(r);
        EXPECT_EQ(answer.al, host::KANJI_UNSUPPORTED);
        EXPECT_EQ(answer.pattern, 0u);
    }
    ASSERT_EQ(dbcs.kanji_pattern({0x03, 0x00, SJIS_HIRAGANA_A}).al, host::KANJI_OK);
    // An unknown code still returns the window address, and the window keeps the character
    // selected before. A caller must look at AL before copying, or it would draw that earlier
    // character.
    host::KanjiAnswer missing = dbcs.kanji_pattern({0x03, 0x00, SJIS_UNASSIGNED});
    EXPECT_EQ(missing.al, host::KANJI_NO_PATTERN);
    EXPECT_EQ(missing.pattern, host::KANJI_WINDOW);
    GlyphRows rows{};
    ASSERT_TRUE(dbcs.kanji_window_read(missing.pattern, rows.data(), 32));
    EXPECT_EQ(rows, rows_from_art(HIRAGANA_ART));  // the pattern selected before
}

// ---- no font

TEST_F(DbcsSourcesTest, WithoutAFontNoServiceAnswersAndOneLineSaysWhy) {
    DbcsSettings s = settings(folder.file("no-such-font.pcf.gz"));
    s.report = true;
    // The constructor runs before stderr is captured, so the line expected below has to come from
    // the calls that follow: the font is not tried until it is first needed.
    DbcsSources dbcs(s);
    ::testing::internal::CaptureStderr();
    // The second font exists and is named in the settings, but it does not stand in for a first
    // font that cannot be opened.
    EXPECT_FALSE(dbcs.has_font());
    uint32_t routine = 0;
    GlyphRows rows{};
    EXPECT_EQ(dbcs.dos_open("$IBMAFNT", 0), -1);
    EXPECT_FALSE(dbcs.driver_entry(host::FONT_DRIVER_ENTRY, DRIVER_REQUEST, &routine));
    EXPECT_FALSE(dbcs.driver_read(host::FONT_DRIVER_READ, SJIS_ONE, rows.data()));
    uint8_t work[host::BIOS_FONT_WORK_BYTES] = {};
    EXPECT_NE(dbcs.bios_font_read({0x1800, 0, SJIS_ONE, 0x1C1C}, work, sizeof work), host::BIOS_FONT_OK);
    host::KanjiAnswer answer = dbcs.kanji_pattern({0x03, 0x00, SJIS_ONE});
    EXPECT_EQ(answer.al, host::KANJI_UNSUPPORTED);
    EXPECT_FALSE(dbcs.kanji_window_read(host::KANJI_WINDOW, rows.data(), 32));
    EXPECT_EQ(dbcs.glyph_for_sjis(SJIS_ONE), nullptr);
    std::string printed = ::testing::internal::GetCapturedStderr();
    std::string expected = std::string(host::message_name()) + ": double-byte font " + s.font +
                           ": cannot open: No such file or directory; drawing a placeholder box instead";
    EXPECT_EQ(printed, expected + "\n");  // once, however many services were asked
    EXPECT_EQ(dbcs.message(), expected);
    EXPECT_TRUE(dbcs.font_paths().empty());
    // None of the refused reads touched the caller's rows, which are still all zero.
    EXPECT_EQ(rows, GlyphRows{});
}

TEST_F(DbcsSourcesTest, ABrokenFontFileIsReportedWithItsReason) {
    DbcsSources dbcs(settings(folder.write("broken.pcf", std::string_view("not a font"))));
    EXPECT_FALSE(dbcs.has_font());
    // The message begins with the path of a temporary folder, so the test searches for the part
    // from the file name on.
    EXPECT_NE(dbcs.message().find("broken.pcf: not a PCF font (no PCF signature); drawing a placeholder box instead"),
              std::string::npos)
        << dbcs.message();
}

TEST_F(DbcsSourcesTest, WithoutDiscoveryNothingIsLookedForAndNothingIsSaid) {
    // Built from the defaults, since settings() would name a font. With discovery off as well,
    // having no font is a normal state and not an error to report.
    DbcsSettings s;
    s.discover = false;
    DbcsSources dbcs(s);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(dbcs.has_font());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(dbcs.message(), "");
}

// ---- the second source

TEST_F(DbcsSourcesTest, SecondSourceServesOnlyWhatTheFirstLacks) {
    DbcsSources dbcs(settings(first_font));
    ASSERT_NE(dbcs.glyph_for_sjis(SJIS_ONE), nullptr);
    EXPECT_EQ(glyph_art(*dbcs.glyph_for_sjis(SJIS_ONE)), tidy_art(ONE_ART));  // the second has its own: not used
    EXPECT_EQ(dbcs.font_paths(), std::vector<std::string>{first_font});  // not read before it is needed
    // The first font lacks this code, and that miss is what makes the second font be read and its
    // path appear in the list.
    const GlyphRows* katakana = dbcs.glyph_for_sjis(SJIS_KATAKANA_A);
    ASSERT_NE(katakana, nullptr);
    EXPECT_EQ(*katakana, rows_from_art(SECOND_KATAKANA_ART));
    EXPECT_EQ(dbcs.font_paths(), (std::vector<std::string>{first_font, second_font}));
    EXPECT_EQ(dbcs.glyph_for_sjis(SJIS_UNASSIGNED), nullptr);
    // Every service gets it.
    uint8_t work[host::BIOS_FONT_WORK_BYTES] = {};
    ASSERT_EQ(dbcs.bios_font_read({0x1800, 0, SJIS_KATAKANA_A, 0x1C1C}, work, sizeof work), host::BIOS_FONT_OK);
    // The pointer from the earlier lookup is used again here, so patterns must stay in place while
    // other codes are looked up.
    EXPECT_EQ(std::memcmp(work, katakana->data(), 32), 0);

    DbcsSettings alone = settings(first_font);
    // The second font is still named, but the switch keeps it from being asked.
    alone.second_source = false;
    DbcsSources first_only(alone);
    EXPECT_EQ(first_only.glyph_for_sjis(SJIS_KATAKANA_A), nullptr);
}

TEST_F(DbcsSourcesTest, AUnifontFileCanBeTheOnlyFont) {
    DbcsSettings s = settings(second_font);
    // With no second font behind it, the .hex file has to answer by itself, and a code it lacks
    // stays without a pattern.
    s.second_font.clear();
    DbcsSources dbcs(s);
    ASSERT_TRUE(dbcs.has_font());
    ASSERT_NE(dbcs.glyph_for_sjis(SJIS_ONE), nullptr);
    // A .hex font is keyed by Unicode, so 88EAh has to reach U+4E00 here and not JIS 306C.
    EXPECT_EQ(*dbcs.glyph_for_sjis(SJIS_ONE), rows_from_art(SECOND_ONE_ART));
    EXPECT_EQ(dbcs.glyph_for_sjis(SJIS_HIRAGANA_A), nullptr);
    int16_t handle = dbcs.dos_open("$IBMAFNT", 0);
    EXPECT_GE(handle, 0);  // the driver is there for any font
}

TEST_F(DbcsSourcesTest, AFontFileChangedOnDiskIsReadAgain) {
    {
        // This machine reads the font and is gone before the file changes, so whatever the process
        // remembers about that path is already filled in.
        DbcsSources dbcs(settings(first_font));
        ASSERT_NE(dbcs.glyph_for_sjis(SJIS_HIRAGANA_A), nullptr);
    }
    std::vector<PcfTestGlyph> fewer = {{0x306C, 0, 16, 16, 14, 2, art_rows(ONE_ART, 16)}};
    folder.write_gzip("first.pcf.gz", PcfWriter(PcfLayout{}).build(fewer).bytes);
    DbcsSettings s = settings(first_font);
    // Without the second source, a missing glyph can be put down to the first file alone.
    s.second_source = false;
    DbcsSources dbcs(s);
    EXPECT_NE(dbcs.glyph_for_sjis(SJIS_ONE), nullptr);
    EXPECT_EQ(dbcs.glyph_for_sjis(SJIS_HIRAGANA_A), nullptr);
}

// The device is offered by a file that starts like a font, before the font
// is read: a file replaced by one that does not is told apart at once, by
// every later machine of the process, and so is the font put back.
TEST_F(DbcsSourcesTest, TheDeviceFollowsWhatTheFontFileStartsWith) {
    // Each call builds a new machine and drops it again, so anything carried from one answer to
    // the next is kept by the process and not by the object.
    const auto device_there = [&] { return DbcsSources(settings(first_font)).dos_open("$IBMAFNT", 0) >= 0; };
    EXPECT_TRUE(device_there());
    EXPECT_TRUE(device_there());
    // Same name, different content: the device has to go by what the file holds now, not by its
    // .gz ending or an earlier answer.
    folder.write("first.pcf.gz", "not a font at all");
    EXPECT_FALSE(device_there());
    std::vector<PcfTestGlyph> glyphs = {{0x306C, 0, 16, 16, 14, 2, art_rows(ONE_ART, 16)}};
    folder.write_gzip("first.pcf.gz", PcfWriter(PcfLayout{}).build(glyphs).bytes);
    EXPECT_TRUE(device_there());
}

TEST_F(DbcsSourcesTest, ConfigureStartsAfresh) {
    DbcsSources dbcs(settings(first_font));
    int16_t handle = dbcs.dos_open("$IBMAFNT", 0);
    ASSERT_GE(handle, 0);
    dbcs.kanji_window_store(host::KANJI_WINDOW, 0x80);
    dbcs.configure(settings(folder.file("missing.pcf")));
    // The new settings drop open handles and the latch count along with the font. Code that holds
    // a handle has to open the device again after configure.
    EXPECT_FALSE(dbcs.owns_handle(handle));
    EXPECT_EQ(dbcs.kanji_latch_stores(), 0u);
    EXPECT_FALSE(dbcs.has_font());
    // A font that failed before does not stop a later configure from working.
    dbcs.configure(settings(first_font));
    EXPECT_TRUE(dbcs.has_font());
}

// A pattern asked for again comes from the font configured now, not from
// the one before.
TEST_F(DbcsSourcesTest, APatternAskedForAgainFollowsTheConfiguredFont) {
    DbcsSources dbcs(settings(first_font));
    // The second lookup may be answered from a kept result and must still give the same rows.
    for (int again = 0; again < 2; ++again) {
        const GlyphRows* rows = dbcs.glyph_for_sjis(SJIS_ONE);
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(*rows, rows_from_art(ONE_ART));
    }
    EXPECT_NE(dbcs.glyph_for_sjis(SJIS_HIRAGANA_A), nullptr);
    // The .hex file is now both the first and the second source, so nothing of the old font can
    // answer. The kanji changes its picture and the hiragana, found a moment ago, is gone.
    dbcs.configure(settings(second_font));
    const GlyphRows* rows = dbcs.glyph_for_sjis(SJIS_ONE);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(*rows, rows_from_art(SECOND_ONE_ART));
    EXPECT_EQ(dbcs.glyph_for_sjis(SJIS_HIRAGANA_A), nullptr);  // the .hex font has none
}

// ---- the installed fonts

TEST(DbcsInstalledFonts, TheJisFontIsFoundAndUnifontIsReadOnlyForAMiss) {
    SKIP_UNLESS_INSTALLED(J90_FONT, "xfonts-intl-japanese");
    // No path is set, so the font has to be found by discovery.
    DbcsSettings s;
    s.report = false;
    DbcsSources dbcs(s);
    ASSERT_TRUE(dbcs.has_font());
    EXPECT_EQ(dbcs.font_paths(), std::vector<std::string>{J90_FONT});
    host::PcfFont j90;
    std::string error;
    // The font is loaded a second time, apart from the service, and asked by JIS code. Rows are
    // compared by value because the two copies are separate objects.
    ASSERT_TRUE(host::pcf_load(J90_FONT, &j90, &error)) << error;
    ASSERT_NE(dbcs.glyph_for_sjis(SJIS_ONE), nullptr);
    EXPECT_EQ(*dbcs.glyph_for_sjis(SJIS_ONE), *host::pcf_glyph(j90, 0x306C));
    // Lead EAh and trail A4h make row 74h and cell 26h: (EAh - C1h) * 2 + 21h is 73h, one more for
    // a trail from 9Fh up, and A4h - 7Eh is 26h.
    EXPECT_EQ(*dbcs.glyph_for_sjis(0xEAA4), *host::pcf_glyph(j90, 0x7426));  // the last character

    EXPECT_EQ(dbcs.glyph_for_sjis(SJIS_UNASSIGNED), nullptr);  // neither font has it
    if (installed(UNIFONT_JP)) {
        // The miss above had Unifont read although it has no such character either, so its path is
        // listed. It comes in a package of its own, hence the check.
        EXPECT_EQ(dbcs.font_paths(), (std::vector<std::string>{J90_FONT, UNIFONT_JP}));
    }
}

// Every word: a Shift-JIS code finds the pattern of its JIS code, through the
// driver's routine too, in place; any other word finds none.
TEST(DbcsInstalledFonts, EveryShiftJisCodeFindsTheCharacterOfItsJisCode) {
    SKIP_UNLESS_INSTALLED(J90_FONT, "xfonts-intl-japanese");
    DbcsSettings s;
    s.report = false;
    s.second_source = false;
    DbcsSources dbcs(s);
    int found = 0;
    // The counter is wider than the code, because a 16-bit one would wrap from FFFFh to 0 and the
    // loop would not end.
    for (uint32_t word = 0; word <= 0xFFFF; ++word) {
        const auto code = static_cast<uint16_t>(word);
        const auto lead = static_cast<uint8_t>(code >> 8);
        const auto trail = static_cast<uint8_t>(code);
        // The ranges give 47 lead bytes and 188 trail bytes, so 8,836 of the 65,536 words count as
        // Shift-JIS pairs.
        const bool sjis = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF)) &&
                          ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC));
        // The conversion is called for valid pairs alone; for any other word the expected result
        // is no pattern.
        const GlyphRows* expected = sjis ? dbcs.glyph_for_jis(host::sjis_code_to_jis(code)) : nullptr;
        const GlyphRows* rows = dbcs.glyph_for_sjis(code);
        // Pointers are compared here, not rows: both lookups must lead to the same stored pattern,
        // and the driver's routine to its first byte.
        ASSERT_EQ(rows, expected) << std::hex << code;
        ASSERT_EQ(dbcs.driver_rows(host::FONT_DRIVER_READ, code), rows != nullptr ? rows->data() : nullptr) << std::hex << code;
        found += rows != nullptr;
    }
    // Without this count the loop would also pass if every lookup returned null.
    EXPECT_GT(found, 6000);  // JIS X 0208 has 6,879 characters
    EXPECT_EQ(dbcs.driver_rows(host::FONT_DRIVER_ENTRY, SJIS_ONE), nullptr);  // not the routine
}

}  // namespace
}  // namespace somarik::testing
