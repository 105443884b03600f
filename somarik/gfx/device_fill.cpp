// Filled bars: fill styles, the built-in patterns and the user pattern.
//
// A pattern is 8 rows of 8 pixels, most significant bit leftmost; 1-bits
// take the fill colour, 0-bits colour 0. Patterns are laid onto absolute
// screen coordinates (row = y % 8, bit = x % 8), so a patch painted anywhere
// matches the same pattern around it, whatever the viewport.
#include <algorithm>
#include <array>
#include <cstring>

#include <somarik/gfx/device_internal.h>
#include <somarik/gfx/device_rows_internal.h>

namespace somarik {

namespace {

using Pattern = std::array<uint8_t, 8>;

// Indexed by fill style, EMPTY_FILL .. CLOSE_DOT_FILL.
constexpr std::array<Pattern, 12> FILL_PATTERNS = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EMPTY_FILL: background
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SOLID_FILL
    {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // LINE_FILL: a line every 4th row
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LTSLASH_FILL: thin /
    {0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1, 0x83},  // SLASH_FILL: wide /
    {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1},  // BKSLASH_FILL: wide back-slash
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // LTBKSLASH_FILL: thin back-slash
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},  // HATCH_FILL: square grid
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHATCH_FILL: diagonal grid
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // INTERLEAVE_FILL: staggered dashes
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},  // WIDE_DOT_FILL: sparse dots
    {0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00},  // CLOSE_DOT_FILL: a dot every 2nd pixel of every 2nd row
}};

// The rows the next bar paints, already in the fill colour.
Pattern current_rows() {
    const DeviceState& d = device_state;
    if (d.fill_colour == 0 || d.fill_style == EMPTY_FILL) return FILL_PATTERNS[EMPTY_FILL];
    if (d.fill_style == USER_FILL) {
        Pattern rows{};
        std::copy(std::begin(d.user_fill), std::end(d.user_fill), rows.begin());
        return rows;
    }
    return FILL_PATTERNS[static_cast<size_t>(d.fill_style)];
}

// Whether every row of the pattern is the same byte.
bool uniform(const Pattern& rows) {
    return std::all_of(rows.begin(), rows.end(), [&](uint8_t v) { return v == rows[0]; });
}

// Rows y0..y1 across the whole screen. They lie one after another in the
// frame, so the first eight rows (one height of the pattern) are painted
// and then copied on in doubling blocks, which keeps the pattern aligned.
void fill_whole_rows(int y0, int y1, const Pattern& rows) {
    uint8_t* start = device_row(y0);
    const size_t total = static_cast<size_t>(y1 - y0 + 1) * DEVICE_STRIDE;
    if (uniform(rows)) {
        std::memset(start, rows[0], total);
        return;
    }
    size_t done = 0;
    for (int y = y0; y <= y1 && y < y0 + 8; ++y, done += DEVICE_STRIDE)
        std::memset(start + done, rows[static_cast<size_t>(y & 7)], DEVICE_STRIDE);
    while (done < total) {
        const size_t n = std::min(done, total - done);
        std::memcpy(start + done, start, n);
        done += n;
    }
}

// Rows y0..y1, pixels x0..x1 (not the whole width).
void fill_part_rows(int x0, int x1, int y0, int y1, const Pattern& rows) {
    const int n = (x1 >> 3) - (x0 >> 3) + 1;
    uint8_t* const dst = device_row(y0) + (x0 >> 3);
    const uint8_t first = byte_mask(x0 & 7, 7), last = byte_mask(0, x1 & 7);
    if (uniform(rows)) {
        combine_rows<RowOp::Copy>(dst, DEVICE_STRIDE, y1 - y0 + 1, n, first, last, SameByte{rows[0]});  // solid and empty fills
    } else {
        combine_rows<RowOp::Copy>(dst, DEVICE_STRIDE, y1 - y0 + 1, n, first, last, PatternRows{&rows, y0});
    }
}

}  // namespace

void device::setfillstyle(int16_t pattern, int16_t colour) {
    DeviceState& d = device_state;
    if (pattern < EMPTY_FILL || pattern > USER_FILL) {
        d.result = grError;
        return;
    }
    d.fill_style = pattern;  // USER_FILL keeps the user pattern last set
    d.fill_colour = colour != 0 ? 1 : 0;
}

void device::setfillpattern(const uint8_t* pattern, int16_t colour) {
    DeviceState& d = device_state;
    if (pattern == nullptr) {
        d.result = grError;
        return;
    }
    std::memcpy(d.user_fill, pattern, sizeof d.user_fill);
    d.fill_style = USER_FILL;
    d.fill_colour = colour != 0 ? 1 : 0;
}

void device::getfillsettings(FillSettings* out) {
    if (out == nullptr) return;
    *out = {device_state.fill_style, device_state.fill_colour};
}

void device::getfillpattern(uint8_t* out8) {
    if (out8 != nullptr) std::memcpy(out8, device_state.user_fill, sizeof device_state.user_fill);
}

void device::bar(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    const DeviceState& d = device_state;
    if (!d.graphics) return;
    const int ox = d.viewport.left, oy = d.viewport.top;
    const int x0 = std::max(std::min(left, right) + ox, d.clip_left);
    const int x1 = std::min(std::max(left, right) + ox, d.clip_right);
    const int y0 = std::max(std::min(top, bottom) + oy, d.clip_top);
    const int y1 = std::min(std::max(top, bottom) + oy, d.clip_bottom);
    if (x0 > x1 || y0 > y1) return;
    const Pattern rows = current_rows();
    if (x0 == 0 && x1 == d.width - 1) {
        fill_whole_rows(y0, y1, rows);
    } else {
        fill_part_rows(x0, x1, y0, y1, rows);
    }
    device_touched();
}

}  // namespace somarik
