// The frame as the hosts with a real screen show it: 32-bit colours, one per
// pixel, frame.width per row, with the palette applied.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include <somarik/gfx/device.h>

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

}  // namespace somarik::host
