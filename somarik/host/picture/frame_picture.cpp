/*
 * Expands the frame's packed one-bit rows into 32-bit colours, resolving the palette once per
 * call. The whole-frame call passes its full extent to the area call, so both share one loop.
 */
#include <somarik/host/picture/frame_picture.h>

#include <algorithm>

namespace somarik::host {

void frame_picture(const FrameView& f, std::span<uint32_t> picture, const std::array<uint32_t, 2>& colours) {
    frame_picture_area(f, picture, colours, ScreenArea{0, 0, f.width - 1, f.height - 1});
}

void frame_picture_area(const FrameView& f, std::span<uint32_t> picture, const std::array<uint32_t, 2>& colours,
                        const ScreenArea& area) {
    const size_t w = static_cast<size_t>(f.width);
    const std::array<uint32_t, 2> by_value = {colours[f.palette[0] & 1], colours[f.palette[1] & 1]};
    for (int y = area.top; y <= area.bottom; ++y) {
        // Rows are placed from the picture's origin, not the area's, so picture must span the
        // whole frame's layout even for a small area.
        uint32_t* out = picture.data() + static_cast<size_t>(y) * w;
        if (!f.graphics) {
            std::fill(out + area.left, out + area.right + 1, colours[0]);
            continue;
        }
        const uint8_t* row = f.bits + static_cast<size_t>(y) * static_cast<size_t>(f.stride);
        for (int x = area.left; x <= area.right; ++x) out[x] = by_value[(row[x >> 3] >> (7 - (x & 7))) & 1];
    }
}

}  // namespace somarik::host
