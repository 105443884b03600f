// Helpers of the double-byte font tests: glyphs as ASCII art, files in a
// fresh temporary folder, and the installed fonts the tests read.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <somarik/host/fonts/pcf_font.h>

#include "tests/support/temp_folder.h"

namespace somarik::testing {

inline constexpr char J90_FONT[] = "/usr/share/fonts/X11/misc/j90-16.pcf.gz";
inline constexpr char UNIFONT_JP[] = "/usr/share/unifont/unifont_jp.hex";

inline bool installed(const char* path) { return std::filesystem::exists(path); }

// The tests that read an installed font say which package to install when it
// is missing, and are skipped.
#define SKIP_UNLESS_INSTALLED(path, package)                                                         \
    do {                                                                                             \
        if (!::somarik::testing::installed(path)) GTEST_SKIP() << path << " missing: install " package; \
    } while (0)

// 16 lines of 16 characters, '#' for a set pixel.
inline std::string glyph_art(const host::GlyphRows& rows) {
    std::string art;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) art += (rows[static_cast<size_t>(y * 2 + x / 8)] >> (7 - x % 8) & 1) ? '#' : '.';
        art += '\n';
    }
    return art;
}

// Art written in a test: one row per line, indentation and blank lines ignored.
inline std::string tidy_art(std::string_view text) {
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        size_t a = line.find_first_not_of(" \t");
        if (a != std::string_view::npos) {
            size_t b = line.find_last_not_of(" \t");
            out.append(line.substr(a, b - a + 1));
            out += '\n';
        }
        start = end + 1;
    }
    return out;
}

inline host::GlyphRows rows_from_art(std::string_view text) {
    host::GlyphRows rows{};
    std::string art = tidy_art(text);
    int y = 0, x = 0;
    for (char c : art) {
        if (c == '\n') {
            ++y, x = 0;
            continue;
        }
        if (c == '#' && y < 16 && x < 16) rows[static_cast<size_t>(y * 2 + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        ++x;
    }
    return rows;
}

// Font files in a fresh folder of the test's own, removed afterwards.
class FontFolder {
public:
    std::string file(const std::string& name) const { return (folder_ / name).string(); }

    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        return folder_.write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    std::string write(const std::string& name, std::string_view text) const { return folder_.write(name, text); }
    // Writes the bytes gzip-packed.
    std::string write_gzip(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::string p = file(name);
        gzFile f = gzopen(p.c_str(), "wb9");
        EXPECT_NE(f, nullptr);
        if (f == nullptr) return p;
        if (!bytes.empty()) gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size()));
        gzclose(f);
        return p;
    }

private:
    TempFolder folder_{"fonts"};
};

inline std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace somarik::testing
