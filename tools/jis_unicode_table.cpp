// jis_unicode_table > somarik/text/jis_unicode_table.cpp: writes the JIS X 0208 to
// Unicode tables of somarik/text/unicode.cpp as C++ source, from the C library's iconv
// (EUC-JP, the same mapping the double-byte font sources look glyphs up by).
// Run it again only to check or renew the committed file; the text tests
// compare the committed tables with iconv on every run.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <somarik/host/fonts/unifont_hex.h>
#include <somarik/text/jis_unicode_internal.h>
#include <somarik/text/sjis.h>

namespace {

using somarik::jis::FIRST;
using somarik::jis::SIDE;
constexpr int FORWARD_PER_LINE = 12;
constexpr int REVERSE_PER_LINE = 6;

struct Pair {
    uint32_t code_point;
    uint16_t sjis;
};

uint16_t jis_of(int index) {
    return static_cast<uint16_t>((FIRST + index / SIDE) << 8 | (FIRST + index % SIDE));
}

void write_forward(const std::vector<uint32_t>& code_points) {
    std::printf("// Unicode of each JIS X 0208 code, by (row - 21h) * 94 + (cell - 21h); 0: none.\n");
    std::printf("const std::array<uint16_t, JIS_CODES> JIS_TO_UNICODE = {{\n");
    for (size_t i = 0; i < code_points.size(); ++i) {
        std::printf("%s0x%04X,", i % FORWARD_PER_LINE == 0 ? "    " : " ", static_cast<unsigned>(code_points[i]));
        if (i % FORWARD_PER_LINE == FORWARD_PER_LINE - 1 || i + 1 == code_points.size()) std::printf("\n");
    }
    std::printf("}};\n\n");
}

void write_reverse(const std::vector<Pair>& pairs) {
    std::printf("// The same characters by Unicode, ascending, with their Shift-JIS codes.\n");
    std::printf("const std::array<UnicodeSjis, UNICODE_TO_SJIS_COUNT> UNICODE_TO_SJIS = {{\n");
    for (size_t i = 0; i < pairs.size(); ++i) {
        std::printf("%s{0x%04X, 0x%04X},", i % REVERSE_PER_LINE == 0 ? "    " : " ",
                    static_cast<unsigned>(pairs[i].code_point), static_cast<unsigned>(pairs[i].sjis));
        if (i % REVERSE_PER_LINE == REVERSE_PER_LINE - 1 || i + 1 == pairs.size()) std::printf("\n");
    }
    std::printf("}};\n");
}

}  // namespace

int main() {
    somarik::host::JisUnicodeMap map;
    std::string error;
    if (!somarik::host::jis_unicode_map_build(&map, &error)) {
        std::fprintf(stderr, "jis_unicode_table: %s\n", error.c_str());
        return 1;
    }
    std::vector<Pair> pairs;
    for (int i = 0; i < SIDE * SIDE; ++i) {
        const uint32_t cp = map.code_points[static_cast<size_t>(i)];
        if (cp == 0) continue;
        if (cp > 0xFFFF) {
            std::fprintf(stderr, "jis_unicode_table: JIS %04X is U+%X, outside the 16-bit table\n", jis_of(i), cp);
            return 1;
        }
        pairs.push_back({cp, somarik::txt_jis_to_sjis(jis_of(i))});
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.code_point < b.code_point; });
    for (size_t i = 1; i < pairs.size(); ++i) {
        if (pairs[i].code_point == pairs[i - 1].code_point) {
            std::fprintf(stderr, "jis_unicode_table: U+%04X has two JIS codes\n", pairs[i].code_point);
            return 1;
        }
    }
    std::printf("// The JIS X 0208 characters and their Unicode code points. Written by\n");
    std::printf("// tools/jis_unicode_table from the C library's iconv (EUC-JP): do not edit.\n");
    std::printf("#include <somarik/text/jis_unicode_internal.h>\n\n");
    std::printf("namespace somarik::jis {\n\n");
    std::printf("static_assert(UNICODE_TO_SJIS_COUNT == %zu, \"the table and its count agree\");\n\n", pairs.size());
    write_forward(map.code_points);
    write_reverse(pairs);
    std::printf("\n}  // namespace somarik::jis\n");
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "jis_unicode_table: cannot write the table\n");
        return 1;
    }
    return 0;
}
