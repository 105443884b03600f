/*
 * Turns one-bit frames into 32-bit canvas pixels. frame_canvas converts the whole frame without
 * the pointer; pointer_patch builds the pointer as a separate small square, blended with the frame
 * pixels under it. Both send a pixel value through the frame's palette and then kPhysical, so the
 * patch matches the picture around it.
 */
#include "host/web/web_picture.h"

#include <algorithm>

namespace somarik::host {

namespace {

constexpr std::array<uint32_t, 2> kPhysical = {CANVAS_BLACK, CANVAS_WHITE};

// The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1, shifted right by 5. The
// caller must keep x and y inside the frame, as nothing is checked here.
int frame_value(const FrameView& f, int x, int y) {
    return (f.bits[static_cast<size_t>(y) * static_cast<size_t>(f.stride) + static_cast<size_t>(x >> 3)] >>
            (7 - (x & 7))) & 1;
}

}  // namespace

void frame_canvas(const FrameView& f, std::span<uint32_t> picture) {
    size_t w = static_cast<size_t>(f.width);
    size_t count = w * static_cast<size_t>(f.height);
    if (!f.graphics) {
        std::fill(picture.begin(), picture.begin() + static_cast<std::ptrdiff_t>(count), CANVAS_BLACK);
        return;
    }
    const std::array<uint32_t, 2> by_value = {kPhysical[f.palette[0] & 1], kPhysical[f.palette[1] & 1]};
    for (int y = 0; y < f.height; ++y) {
        const uint8_t* row = f.bits + static_cast<size_t>(y) * static_cast<size_t>(f.stride);
        uint32_t* out = picture.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < f.width; x += 8) {
            uint8_t bits = row[x >> 3];
            // A width that is not a multiple of 8 uses only the high bits of the last byte: at
            // width 20, x = 16 leaves 4 pixels.
            int n = std::min(8, f.width - x);
            for (int i = 0; i < n; ++i) out[x + i] = by_value[(bits >> (7 - i)) & 1];
        }
    }
}

PointerPatch pointer_patch(const FrameView& f, const PointerLook& look) {
    PointerPatch p;
    if (!look.visible || !f.graphics) return p;
    p.visible = true;
    // The corner can be negative when the hot spot is near the frame's edge; those pixels become
    // clear below.
    p.left = static_cast<int16_t>(look.x - look.hot_x);
    p.top = static_cast<int16_t>(look.y - look.hot_y);
    for (int row = 0; row < POINTER_SIZE; ++row) {
        uint16_t screen = look.masks[static_cast<size_t>(row)];
        uint16_t pointer = look.masks[static_cast<size_t>(POINTER_SIZE + row)];
        int y = p.top + row;
        for (int col = 0; col < POINTER_SIZE; ++col) {
            uint32_t& out = p.pixels[static_cast<size_t>(row * POINTER_SIZE + col)];
            int x = p.left + col;
            int shift = 15 - col;
            int keep = (screen >> shift) & 1;
            int flip = (pointer >> shift) & 1;
            if (x < 0 || x >= f.width || y < 0 || y >= f.height || (keep && !flip)) {
                out = CANVAS_CLEAR;
                continue;
            }
            // Keep 0 gives the flip bit itself, and keep 1 with flip 1 inverts the frame's pixel.
            // Keep 1 with flip 0 was left clear above.
            int value = (frame_value(f, x, y) & keep) ^ flip;
            out = kPhysical[f.palette[value] & 1];
        }
    }
    return p;
}

}  // namespace somarik::host
