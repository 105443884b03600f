// A reader of PCF bitmap fonts (the X11 "portable compiled format"), as
// installed gzip-packed by Debian's font packages. It keeps what a 16x16
// double-byte source needs: every encoded glyph, placed in a 16x16 cell the
// first time it is asked for (the file is checked in full when it is read,
// so that placing a glyph cannot fail).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace somarik::host {

// One 16x16 pattern: 16 rows of 2 bytes, most significant bit leftmost.
using GlyphRows = std::array<uint8_t, 32>;
constexpr int GLYPH_CELL = 16;

// Largest font file accepted, unpacked: far more than any 16-pixel font needs.
constexpr size_t FONT_FILE_MAX_BYTES = size_t{32} << 20;

struct PcfGlyphs;  // host/fonts/pcf_glyphs.h

struct PcfFont {
    // CHARSET_REGISTRY "-" CHARSET_ENCODING from the properties, "" without them.
    std::string charset;
    uint32_t glyph_count = 0;  // glyphs in the file
    uint32_t encoded_count = 0;  // encoding slots that have a glyph
    // The font cell the glyphs are placed by (pixels above and below the baseline).
    int32_t ascent = 0;
    int32_t descent = 0;
    // Encoding slots: code = byte1 << 8 | byte2 with each byte in its range.
    uint8_t min_byte1 = 0, max_byte1 = 0;
    uint8_t min_byte2 = 0, max_byte2 = 0;
    std::vector<uint8_t> present;  // per slot: 1 when the slot has a glyph
    // The glyphs' bitmaps and their cells, placed on first use; shared by
    // the copies of a font. Null when nothing was read.
    std::shared_ptr<const PcfGlyphs> glyphs;
};

// Parses a whole PCF file held in memory. On failure *error says what is wrong
// and *out is left empty.
bool pcf_parse(const uint8_t* data, size_t size, PcfFont* out, std::string* error);
// Reads and parses a PCF file, gzip-packed or plain.
bool pcf_load(const std::string& path, PcfFont* out, std::string* error);
// The pattern of an encoded code, or null when the font has none. The first
// call for a code places its glyph; the pattern stays where it is for the
// font's life. Safe to call from several threads.
const GlyphRows* pcf_glyph(const PcfFont& font, uint16_t code);

// Reads a whole file, unpacking it when it is gzip-packed (any other file is
// taken as it stands). Fails when the file cannot be read, the packed data is
// damaged, or the content passes max_bytes.
bool read_packed_file(const std::string& path, size_t max_bytes, std::vector<uint8_t>* out, std::string* error);

}  // namespace somarik::host
