// A reader of GNU Unifont's ".hex" glyph lists ("XXXX:hexdigits" per line,
// Unicode-indexed), keeping the 16x16 glyphs; and the JIS X 0208 to Unicode
// mapping that reaches them, built at run time with the C library's iconv.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <somarik/host/fonts/pcf_font.h>

namespace somarik::host {

struct HexFont {
    std::vector<std::pair<uint32_t, GlyphRows>> wide;  // 16x16 glyphs by code point, ascending
    uint32_t narrow_count = 0;  // 8x16 glyphs (32 digits), not kept
    uint32_t malformed_count = 0;  // lines that are neither, skipped
    uint32_t first_malformed_line = 0;  // 1-based, 0 when none
};

// Parses the text of a .hex file. Blank lines are ignored; a line that is not
// a glyph is counted as malformed and skipped. A code point that appears
// twice keeps its first glyph.
void hex_parse(std::string_view text, HexFont* out);
// Reads (gzip-packed or plain) and parses a .hex file; fails when the file
// cannot be read or holds no 16x16 glyph.
bool hex_load(const std::string& path, HexFont* out, std::string* error);
const GlyphRows* hex_glyph(const HexFont& font, uint32_t code_point);

// Unicode code points of the 94 x 94 JIS X 0208 codes (rows and cells 21h-7Eh).
struct JisUnicodeMap {
    std::vector<uint32_t> code_points;  // 94 * 94, 0 where the code has no character
    uint32_t mapped = 0;
};
// Converts every JIS X 0208 code (as EUC-JP bytes, code | 8080h) to UTF-32.
bool jis_unicode_map_build(JisUnicodeMap* out, std::string* error);
// 0 when the code is outside JIS X 0208 or has no character.
uint32_t jis_to_unicode(const JisUnicodeMap& map, uint16_t jis);

}  // namespace somarik::host
