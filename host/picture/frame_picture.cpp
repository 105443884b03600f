/*
 * Turns the one-bit-per-pixel rows of a frame into 32-bit colours, either whole or for one
 * rectangle; the whole-frame call is the rectangle call with inclusive edges 0 to width - 1 and
 * height - 1.
 */
#include <somarik/host/picture/frame_picture.h>

#include <algorithm>

namespace somarik::host {

namespace {

// The eight colours of one frame byte, most significant bit leftmost.
void expand_byte(uint8_t bits, const std::array<uint32_t, 2>& by_value, uint32_t* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = by_value[(bits >> (7 - i)) & 1];
}

}  // namespace

void frame_picture(const FrameView& f, std::span<uint32_t> picture, const std::array<uint32_t, 2>& colours) {
    frame_picture_area(f, picture, colours, ScreenArea{0, 0, f.width - 1, f.height - 1});
}

// Nothing clips the area here, so it must lie inside both frame and picture; pixels outside it
// keep their old values.
void frame_picture_area(const FrameView& f, std::span<uint32_t> picture, const std::array<uint32_t, 2>& colours,
                        const ScreenArea& area) {
    const size_t w = static_cast<size_t>(f.width);
    // Bit to palette entry to colour is resolved once; only the entry's lowest bit counts.
    const std::array<uint32_t, 2> by_value = {colours[f.palette[0] & 1], colours[f.palette[1] & 1]};
    for (int y = area.top; y <= area.bottom; ++y) {
        uint32_t* out = picture.data() + static_cast<size_t>(y) * w;
        if (!f.graphics) {
            std::fill(out + area.left, out + area.right + 1, colours[0]);
            continue;
        }
        const uint8_t* row = f.bits + static_cast<size_t>(y) * static_cast<size_t>(f.stride);
        // The bytes the area touches, each cut to the area.
        for (int x = area.left & ~7; x <= area.right; x += 8) {
            const int from = std::max(x, area.left), to = std::min(x + 7, area.right);
            uint32_t eight[8];
            expand_byte(row[x >> 3], by_value, eight, 8);
            std::copy(eight + (from - x), eight + (to - x) + 1, out + from);
        }
    }
}

}  // namespace somarik::host
