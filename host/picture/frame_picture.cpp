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
    size_t w = static_cast<size_t>(f.width);
    if (!f.graphics) {
        std::fill(picture.begin(), picture.begin() + static_cast<std::ptrdiff_t>(w * static_cast<size_t>(f.height)),
                  colours[0]);
        return;
    }
    std::array<uint32_t, 2> by_value = {colours[f.palette[0] & 1], colours[f.palette[1] & 1]};
    for (int y = 0; y < f.height; ++y) {
        const uint8_t* row = f.bits + static_cast<size_t>(y) * static_cast<size_t>(f.stride);
        uint32_t* out = picture.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < f.width; x += 8) expand_byte(row[x >> 3], by_value, out + x, std::min(8, f.width - x));
    }
}

}  // namespace somarik::host
