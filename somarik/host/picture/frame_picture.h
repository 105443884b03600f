// The frame as the hosts with a real screen show it: 32-bit colours, one per
// pixel, frame.width per row, with the palette applied.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include <somarik/gfx/device_calls_internal.h>

namespace somarik::host {

// The pixel value (0 or 1) at (x, y), which lies inside the frame.
inline int frame_pixel(const FrameView& f, int x, int y) {
    return (f.bits[static_cast<size_t>(y) * static_cast<size_t>(f.stride) + static_cast<size_t>(x >> 3)] >>
            (7 - (x & 7))) & 1;
}

// colours[0] and colours[1] are the physical black and white. Outside
// graphics mode (before the screen is opened, after it is closed) the
// picture is black.
void frame_picture(const FrameView& frame, std::span<uint32_t> picture, const std::array<uint32_t, 2>& colours);

// Screen pixels left..right of rows top..bottom, both edges included.
struct ScreenArea {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return left > right || top > bottom; }
    bool operator==(const ScreenArea&) const = default;
};

// The same for one area of the screen alone (inside the frame): the rest of
// the picture is left as it is.
void frame_picture_area(const FrameView& frame, std::span<uint32_t> picture, const std::array<uint32_t, 2>& colours,
                        const ScreenArea& area);

}  // namespace somarik::host
