/*
 * Turns the text of a .hex glyph list into a table of 16x16 patterns sorted by code point, and
 * builds a second table leading from two-byte JIS codes to code points. hex_load unpacks a file
 * and hands its text to hex_parse, which classifies it line by line, then sorts the glyphs and
 * drops duplicates; the binary search in hex_glyph relies on that order. A JIS code reaches its
 * pattern in two steps, jis_to_unicode and then hex_glyph.
 */
#include <somarik/host/fonts/unifont_hex.h>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace somarik::host {

namespace {

constexpr size_t NARROW_DIGITS = 32;  // 8x16
constexpr size_t WIDE_DIGITS = 64;  // 16x16
constexpr uint32_t LAST_CODE_POINT = 0x10FFFF;
constexpr int JIS_FIRST = 0x21;
constexpr int JIS_LAST = 0x7E;
constexpr size_t JIS_SIDE = JIS_LAST - JIS_FIRST + 1;

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool all_hex(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return hex_digit(c) >= 0; });
}

enum class LineKind { Blank, Wide, Narrow, Malformed };

// Writes *code and *rows only once every check has passed, so they hold a glyph only when the
// result is Wide.
LineKind parse_line(std::string_view line, uint32_t* code, GlyphRows* rows) {
    // hex_parse cuts at '\n' alone, so CRLF text leaves a '\r' here that would fail the digit
    // check.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return LineKind::Blank;
    size_t colon = line.find(':');
    // At most six digits also keeps the value within 24 bits, so the shifts below cannot overflow.
    if (colon == std::string_view::npos || colon < 4 || colon > 6) return LineKind::Malformed;
    std::string_view code_digits = line.substr(0, colon);
    std::string_view glyph_digits = line.substr(colon + 1);
    if (!all_hex(code_digits) || !all_hex(glyph_digits)) return LineKind::Malformed;
    uint32_t value = 0;
    for (char c : code_digits) value = value << 4 | static_cast<uint32_t>(hex_digit(c));
    if (value > LAST_CODE_POINT) return LineKind::Malformed;
    if (glyph_digits.size() == NARROW_DIGITS) return LineKind::Narrow;
    if (glyph_digits.size() != WIDE_DIGITS) return LineKind::Malformed;
    *code = value;
    // Two digits make a byte, high half first, so 64 digits fill the 32 bytes exactly.
    for (size_t i = 0; i < rows->size(); ++i)
        (*rows)[i] = static_cast<uint8_t>(hex_digit(glyph_digits[2 * i]) << 4 | hex_digit(glyph_digits[2 * i + 1]));
    return LineKind::Wide;
}

}  // namespace

void hex_parse(std::string_view text, HexFont* out) {
    *out = HexFont{};
    uint32_t line_number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without '\n' gives npos: substr took all the rest, and the text is emptied
        // to end the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++line_number;
        uint32_t code = 0;
        GlyphRows rows{};
        switch (parse_line(line, &code, &rows)) {
        case LineKind::Blank: break;
        case LineKind::Narrow: ++out->narrow_count; break;
        case LineKind::Wide: out->wide.emplace_back(code, rows); break;
        case LineKind::Malformed:
            if (out->malformed_count++ == 0) out->first_malformed_line = line_number;
            break;
        }
    }
    auto by_code = [](const auto& a, const auto& b) { return a.first < b.first; };
    auto same_code = [](const auto& a, const auto& b) { return a.first == b.first; };
    // The stable sort keeps equal code points in file order and unique keeps the first of each
    // run, so the earliest glyph wins.
    std::stable_sort(out->wide.begin(), out->wide.end(), by_code);
    out->wide.erase(std::unique(out->wide.begin(), out->wide.end(), same_code), out->wide.end());
}

bool hex_load(const std::string& path, HexFont* out, std::string* error) {
    *out = HexFont{};
    std::vector<uint8_t> bytes;
    if (!read_packed_file(path, FONT_FILE_MAX_BYTES, &bytes, error)) return false;
    if (bytes.empty()) {
        *error = "the file is empty";
        return false;
    }
    // Parsed into a local font so that *out stays empty on failure.
    HexFont font;
    hex_parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &font);
    if (font.wide.empty()) {
        *error = "no 16x16 glyphs in the file (" + std::to_string(font.malformed_count) + " malformed lines)";
        return false;
    }
    *out = std::move(font);
    return true;
}

// The pointer leads into font.wide, so it lasts only while that vector is unchanged.
const GlyphRows* hex_glyph(const HexFont& font, uint32_t code_point) {
    auto it = std::lower_bound(font.wide.begin(), font.wide.end(), code_point,
                               [](const auto& entry, uint32_t code) { return entry.first < code; });
    return it != font.wide.end() && it->first == code_point ? &it->second : nullptr;
}

bool jis_unicode_map_build(JisUnicodeMap* out, std::string* error) {
    *out = JisUnicodeMap{};
    iconv_t cd = iconv_open("UTF-32LE", "EUC-JP");
    if (cd == reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1))) {
        *error = std::string("the C library cannot convert EUC-JP to UTF-32: ") + std::strerror(errno);
        return false;
    }
    JisUnicodeMap map;
    map.code_points.assign(JIS_SIDE * JIS_SIDE, 0);
    for (size_t row = 0; row < JIS_SIDE; ++row) {
        for (size_t cell = 0; cell < JIS_SIDE; ++cell) {
            // Setting the high bit of both bytes gives the EUC-JP form: 2121h becomes A1h A1h.
            char in[2] = {static_cast<char>((JIS_FIRST + row) | 0x80), static_cast<char>((JIS_FIRST + cell) | 0x80)};
            unsigned char utf32[8] = {};
            char* in_p = in;
            char* out_p = reinterpret_cast<char*>(utf32);
            size_t in_left = sizeof in, out_left = sizeof utf32;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);  // initial state for each code
            size_t done = iconv(cd, &in_p, &in_left, &out_p, &out_left);
            // A code that fails to convert, or does not give exactly one 4-byte character, keeps
            // its 0 and is not counted.
            if (done == static_cast<size_t>(-1) || in_left != 0 || sizeof utf32 - out_left != 4) continue;
            // Assembled from little-endian bytes by hand, so the host's byte order does not
            // matter.
            uint32_t cp = utf32[0] | utf32[1] << 8 | utf32[2] << 16 | static_cast<uint32_t>(utf32[3]) << 24;
            map.code_points[row * JIS_SIDE + cell] = cp;
            ++map.mapped;
        }
    }
    iconv_close(cd);
    *out = std::move(map);
    return true;
}

uint32_t jis_to_unicode(const JisUnicodeMap& map, uint16_t jis) {
    int row = jis >> 8, cell = jis & 0xFF;
    if (map.code_points.empty() || row < JIS_FIRST || row > JIS_LAST || cell < JIS_FIRST || cell > JIS_LAST) return 0;
    // Row by row, 94 cells each: 3021h gives 15 * 94 + 0 = 1410.
    return map.code_points[static_cast<size_t>(row - JIS_FIRST) * JIS_SIDE + static_cast<size_t>(cell - JIS_FIRST)];
}

}  // namespace somarik::host
