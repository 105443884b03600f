#include <somarik/host/fonts/pcf_glyphs.h>

#include <algorithm>

namespace somarik::host {

namespace {

// Where a pixel of a glyph is stored. Rows are laid out most significant bit
// first in principle; the format may then reverse the bits of every byte
// (leftmost pixel in the least significant bit), and reverse the bytes of
// every scan unit of the bitmap data where byte order and bit order differ.
struct PixelPlace {
    uint64_t byte;  // index into the bitmap data
    uint32_t bit;
};

bool bytes_reversed(uint32_t format) { return ((format & PCF_BIT_MSB) != 0) != ((format & PCF_BYTE_MSB) != 0); }
uint64_t scan_unit(uint32_t format) { return uint64_t{1} << (format >> PCF_SCAN_UNIT_SHIFT & 3u); }

// The byte a data byte is read from once the scan units are turned round.
uint64_t stored_byte(uint32_t format, uint64_t byte) {
    if (!bytes_reversed(format)) return byte;
    const uint64_t unit = scan_unit(format);
    return byte / unit * unit + (unit - 1 - byte % unit);
}

PixelPlace pixel_place(uint32_t format, uint64_t row_start, uint32_t column) {
    const uint64_t byte = stored_byte(format, row_start + column / 8);
    const uint32_t bit = (format & PCF_BIT_MSB) != 0 ? 7 - column % 8 : column % 8;
    return {byte, bit};
}

// How a glyph lands in its 16x16 cell: its rows r0..r1-1 and columns
// c0..c1-1 are the ones inside the cell, placed from (x0 + c, top + r).
struct Landing {
    uint64_t offset, row_bytes;
    int32_t top, x0;
    int32_t r0, r1, c0, c1;
};

Landing landing(const PcfGlyphs& g, uint32_t glyph) {
    const PcfMetrics& m = g.metrics[glyph];
    const int32_t width = m.right - m.left, height = m.ascent + m.descent;
    const uint32_t pad = 1u << (g.format & PCF_GLYPH_PAD_MASK);
    Landing l{};
    l.row_bytes = (static_cast<uint64_t>(std::max(width, 0)) + 7) / 8;
    l.row_bytes = (l.row_bytes + pad - 1) / pad * pad;
    l.offset = g.offsets[glyph];
    // A glyph narrower than the cell is centred by its advance.
    const int32_t origin_x = m.width >= 0 && m.width < GLYPH_CELL ? (GLYPH_CELL - m.width) / 2 : 0;
    l.top = g.baseline - m.ascent;
    l.x0 = origin_x + m.left;
    l.r0 = std::max(0, -l.top);
    l.r1 = std::min(height, GLYPH_CELL - l.top);
    l.c0 = std::max(0, -l.x0);
    l.c1 = std::min(width, GLYPH_CELL - l.x0);
    return l;
}

// Places a glyph that pcf_glyph_placeable accepted. Ink outside the cell is dropped.
void place(const PcfGlyphs& g, uint32_t glyph, GlyphRows* cell) {
    const Landing l = landing(g, glyph);
    cell->fill(0);
    for (int32_t r = l.r0; r < l.r1; ++r) {
        const uint64_t row_start = l.offset + static_cast<uint64_t>(r) * l.row_bytes;
        const int32_t y = l.top + r;
        for (int32_t c = l.c0; c < l.c1; ++c) {
            const PixelPlace at = pixel_place(g.format, row_start, static_cast<uint32_t>(c));
            if ((g.data[at.byte] >> at.bit & 1u) == 0) continue;
            const int32_t x = l.x0 + c;
            (*cell)[static_cast<size_t>(y * 2 + x / 8)] |= static_cast<uint8_t>(0x80u >> (x % 8));
        }
    }
}

}  // namespace

bool pcf_glyph_placeable(const PcfGlyphs& g, uint32_t glyph, std::string* error) {
    const PcfMetrics& m = g.metrics[glyph];
    if (m.right - m.left < 0 || m.ascent + m.descent < 0) {
        *error = "glyph " + std::to_string(glyph) + " has impossible metrics";
        return false;
    }
    const Landing l = landing(g, glyph);
    const uint64_t height = static_cast<uint64_t>(m.ascent + m.descent);
    bool inside = l.offset + l.row_bytes * height <= g.data.size();
    // The bytes the cell's rows read, with the scan units turned round: in
    // each row the highest lies in the unit of the row's last byte.
    for (int32_t r = l.r0; inside && r < l.r1 && l.c0 < l.c1; ++r) {
        const uint64_t row_start = l.offset + static_cast<uint64_t>(r) * l.row_bytes;
        const uint64_t first = row_start + static_cast<uint64_t>(l.c0) / 8;
        const uint64_t last = row_start + static_cast<uint64_t>(l.c1 - 1) / 8;
        uint64_t highest = last;
        if (bytes_reversed(g.format)) {
            const uint64_t unit = scan_unit(g.format), unit_start = last / unit * unit;
            highest = stored_byte(g.format, std::max(first, unit_start));
        }
        inside = highest < g.data.size();
    }
    if (!inside) *error = "glyph " + std::to_string(glyph) + "'s bitmap lies outside the bitmaps table";
    return inside;
}

void PcfGlyphs::prepare_cells(size_t slots) {
    cells_.reset(new GlyphRows[slots]);  // each cell written before it is first read
    placed_ = std::make_unique<std::atomic<bool>[]>(slots);
}

const GlyphRows& PcfGlyphs::cell(size_t slot) const {
    if (!placed_[slot].load(std::memory_order_acquire)) {
        const std::lock_guard<std::mutex> lock(placing_);
        if (!placed_[slot].load(std::memory_order_relaxed)) {
            place(*this, glyph_of_slot[slot], &cells_[slot]);
            placed_[slot].store(true, std::memory_order_release);
        }
    }
    return cells_[slot];
}

}  // namespace somarik::host
