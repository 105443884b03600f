// A --font that cannot serve: empty, a folder, cut short, damaged,
// malformed lines, impossible sizes. Each gets one line on standard error
// naming the file and the reason, and the documented fallback: every
// double-byte character drawn as the placeholder box, on a screen exactly as
// without any font, and the program runs to its end as usual.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <somarik/host/machine/dbcs_sources.h>

#include "tests/support/run_process.h"

namespace somarik {
namespace {

using testing::ProcessResult;
using testing::run_process;
using testing::temp_folder;
using testing::write_file;

namespace fs = std::filesystem;

// " What? ", " Message - 1 " (its text is mostly kanji), a screenshot, then
// Quit and OK.
constexpr const char* kShowKanji =
    "key Enter\nkey Right\nkey Down\nkey Down\nkey Enter\nshot SHOT\nkey Esc\nkey Down\nkey Up\nkey Enter\nkey Enter\n";

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string le32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// A PCF header with one table entry.
std::string pcf_with_table(uint32_t type, uint32_t size, uint32_t offset) {
    return std::string("\x01" "fcp", 4) + le32(1) + le32(type) + le32(0) + le32(size) + le32(offset);
}

struct FontRun {
    ProcessResult result;
    std::string shot;
};

FontRun show_kanji(const std::string& dir, const std::string& name, const std::vector<std::string>& font_args) {
    const std::string shot = dir + "/" + name + ".pbm";
    std::string script = kShowKanji;
    script.replace(script.find("SHOT"), 4, shot);
    std::vector<std::string> args = {"--headless", "--script", "-"};
    args.insert(args.end(), font_args.begin(), font_args.end());
    FontRun r{run_process(SOMARIK_DEMO_PATH, args, script), ""};
    r.shot = slurp(shot);
    return r;
}

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(BadFonts, EachBrokenFontIsNamedOnceAndDrawsThePlaceholderAsWithoutAFont) {
    const std::string dir = temp_folder("bad_fonts");
    // The screen with no font to draw from (a font file that is not there at
    // all is refused before the run, as a mistake in the command).
    const FontRun without = show_kanji(dir, "without", {"--font", write_file(dir, "nothing.pcf", "")});
    ASSERT_EQ(without.result.status, 0) << without.result.err;
    ASSERT_FALSE(without.shot.empty());

    std::string installed;
    for (const char* place : host::DBCS_FONT_PLACES)
        if (fs::exists(place)) {
            installed = place;
            break;
        }
    std::string hex_lines = "3042:00\nzzzz:00000000000000000000000000000000\n\n:\n3044\n";
    std::string hex_sizes = "3042:" + std::string(30, 'F') + "\n3044:" + std::string(70, '0') + "\n110000:" +
                            std::string(64, 'F') + "\n3046:" + std::string(100000, 'F') + "\n";
    std::string hex_narrow = "0041:" + std::string(32, '0') + "\n";

    struct Case {
        const char* name;
        std::string file;  // written to dir/name
        const char* says;
    } cases[] = {
        {"empty.pcf", "", "the file is empty"},
        {"junk.pcf", "this is not a font\n", "not a PCF font"},
        {"count.pcf", std::string("\x01" "fcp", 4) + le32(0xFFFFFFFF), "table count 4294967295 does not fit"},
        {"huge-table.pcf", pcf_with_table(1u << 3, 0xFFFFFFF0u, 24), "lies beyond the end of the file"},
        {"cut.pcf.gz", std::string("\x1f\x8b\x08\x00", 4), "damaged gzip data"},
        {"lines.hex", hex_lines, "no 16x16 glyphs in the file"},
        {"sizes.hex", hex_sizes, "no 16x16 glyphs in the file"},
        {"narrow.hex", hex_narrow, "no 16x16 glyphs in the file"},
    };
    std::vector<std::pair<std::string, std::string>> runs;  // font file, what the message must say
    for (const Case& c : cases) runs.push_back({write_file(dir, c.name, c.file), c.says});
    runs.push_back({dir, "not a regular file"});  // a folder
    runs.push_back({"/dev/zero", "not a regular file"});  // a device would never end
    if (!installed.empty()) {
        const std::string whole = slurp(installed);
        for (size_t cut : {size_t{10}, size_t{1000}, whole.size() / 2, whole.size() - 1})
            runs.push_back({write_file(dir, "cut-" + std::to_string(cut) + ".pcf.gz", whole.substr(0, cut)), ""});
    }
    for (const auto& [font, says] : runs) {
        const FontRun r = show_kanji(dir, "case", {"--font", font});
        const std::string line = "somarik-demo: double-byte font " + font + ": ";
        EXPECT_EQ(r.result.status, 0) << font << "\n" << r.result.err;
        EXPECT_EQ(count_of(r.result.err, line), 1u) << font << "\n" << r.result.err;
        EXPECT_NE(r.result.err.find(says), std::string::npos) << font << "\n" << r.result.err;
        EXPECT_NE(r.result.err.find("; drawing a placeholder box instead"), std::string::npos) << font;
        // The program ended by itself (the script quits it), with nothing more to say.
        EXPECT_EQ(r.result.err.find("input script ended"), std::string::npos) << font << "\n" << r.result.err;
        EXPECT_TRUE(r.shot == without.shot) << font << ": the screen differs from the one without a font";
    }

    if (!installed.empty()) {  // and the fallback is not what a good font gives
        const FontRun good = show_kanji(dir, "good", {"--font", installed});
        EXPECT_EQ(good.result.err.find("double-byte font"), std::string::npos) << good.result.err;
        EXPECT_FALSE(good.shot == without.shot) << "a good font draws the same screen as none";
    }
}

// A font named on the command line that is not a regular file must not hold
// the program up: a named pipe would make it wait at start-up for a writer
// that never comes.
TEST(BadFonts, AFontThatIsANamedPipeIsRefusedWithoutWaiting) {
    const std::string dir = temp_folder("fifo_font");
    const std::string fifo = dir + "/font.pcf";
    ASSERT_EQ(std::system(("mkfifo '" + fifo + "'").c_str()), 0);
    ProcessResult r = run_process("timeout", {"20", SOMARIK_DEMO_PATH, "--headless", "--script", "-", "--font", fifo},
                                  "key Enter\n");
    EXPECT_EQ(r.status, 0) << "124 is the timeout: the program waited for the pipe\n" << r.err;
    EXPECT_NE(r.err.find("double-byte font " + fifo + ": "), std::string::npos) << r.err;
}

}  // namespace
}  // namespace somarik
