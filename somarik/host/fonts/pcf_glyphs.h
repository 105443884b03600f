// Inside the PCF reader: the glyphs of a font as the file holds them, and
// their 16x16 cells, each placed the first time it is asked for.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <somarik/host/fonts/pcf_font.h>

namespace somarik::host {

struct PcfMetrics {
    int16_t left;  // left side bearing
    int16_t right;  // right side bearing
    int16_t width;  // advance
    int16_t ascent;
    int16_t descent;
};

struct PcfGlyphs {
    uint32_t format = 0;  // the bitmaps table's format word
    std::vector<uint8_t> data;  // the bitmaps table's bitmap data
    std::vector<uint32_t> offsets;  // per glyph, into data
    std::vector<PcfMetrics> metrics;  // per glyph
    std::vector<uint16_t> glyph_of_slot;  // per encoding slot, NO_GLYPH where none
    int32_t baseline = 0;  // the cell row the glyphs stand on

    // Makes room for the cells of `slots` slots.
    void prepare_cells(size_t slots);
    // The cell of a slot that has a glyph, placed now if it was not yet.
    const GlyphRows& cell(size_t slot) const;

private:
    mutable std::unique_ptr<GlyphRows[]> cells_;
    mutable std::unique_ptr<std::atomic<bool>[]> placed_;
    mutable std::mutex placing_;
};

constexpr uint16_t PCF_NO_GLYPH = 0xFFFF;

// The low byte of a table's format word: its layout.
constexpr uint32_t PCF_GLYPH_PAD_MASK = 0x3u;  // rows padded to 1 << n bytes
constexpr uint32_t PCF_BYTE_MSB = 0x4u;  // integers (and scan units) most significant byte first
constexpr uint32_t PCF_BIT_MSB = 0x8u;  // leftmost pixel in the most significant bit
constexpr uint32_t PCF_SCAN_UNIT_SHIFT = 4;  // scan unit of 1 << n bytes

// Whether a glyph can be placed: metrics that make sense, and every byte
// placing it reads inside the bitmap data. Otherwise false, with the reason.
bool pcf_glyph_placeable(const PcfGlyphs& glyphs, uint32_t glyph, std::string* error);

}  // namespace somarik::host
