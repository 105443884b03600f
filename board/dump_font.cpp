// Writes the board's double-byte font image (host/board/board_fonts.h) from
// the fonts the desktop hosts read (the installed ones, or --font's), so that
// the board draws every double-byte character as they do:
//
//   somarik-board-font IMAGE [FONT]
#include <cstdio>
#include <fstream>
#include <vector>

#include <somarik/host/board/board_fonts.h>
#include <somarik/host/machine/dbcs_sources.h>

namespace {

// Every Shift-JIS double-byte code, in rising order.
std::vector<uint16_t> sjis_codes() {
    std::vector<uint16_t> codes;
    // Lead bytes run over 0x81-0x9F and 0xE0-0xFC; the gap between them holds single-byte codes
    // such as the half-width katakana. That makes 60 leads with 188 trails each, 11280 codes from
    // 0x8140 to 0xFCFC.
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (trail != 0x7F) codes.push_back(static_cast<uint16_t>(lead << 8 | trail));
    }
    return codes;
}

void put_le(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    // The lowest byte goes first whatever the byte order of the build machine: 0x8140 in two bytes
    // becomes 40 81.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage: somarik-board-font IMAGE [FONT]\n", stderr);
        return 2;
    }
    somarik::host::DbcsSettings settings;
    if (argc == 3) settings.font = argv[2];
    somarik::host::DbcsSources fonts(settings);
    std::vector<uint16_t> codes;
    std::vector<uint8_t> rows;
    for (uint16_t code : sjis_codes()) {
        const somarik::host::GlyphRows* glyph = fonts.glyph_for_sjis(code);
        // A code without a glyph is left out of both lists, so the n-th entry of codes always
        // belongs to the n-th glyph in rows.
        if (glyph == nullptr) continue;
        codes.push_back(code);
        rows.insert(rows.end(), glyph->begin(), glyph->end());
    }
    if (codes.empty()) {
        std::fputs("somarik-board-font: no double-byte font could be read\n", stderr);
        return 1;
    }
    // Image layout: the magic, a four-byte count, the codes at two bytes each in rising order,
    // then the glyph rows in the same order as the codes.
    std::vector<uint8_t> image(std::begin(somarik::host::BOARD_FONT_MAGIC), std::end(somarik::host::BOARD_FONT_MAGIC));
    put_le(image, static_cast<uint32_t>(codes.size()), 4);
    for (uint16_t code : codes) put_le(image, code, 2);
    image.insert(image.end(), rows.begin(), rows.end());
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // catches both.
    if (!out.flush()) {
        std::fprintf(stderr, "somarik-board-font: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("somarik-board-font: %zu characters, %zu bytes\n", codes.size(), image.size());
    return 0;
}
