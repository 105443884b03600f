// What the page shows: the frame as canvas pixels (palette applied, physical
// colour 0 black and 1 white), and the mouse pointer as a separate 16x16
// patch that the page lays over the screen. The pointer is applied the way a
// mouse driver applies it (pixel value AND screen mask, then XOR pointer
// mask); where the screen mask keeps the frame and the pointer mask is clear,
// the patch is transparent. So the screen's canvas always holds exactly the
// screen, as a screenshot does, and the pointer floats above it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include <somarik/gfx/device_calls_internal.h>
#include <somarik/host/picture/pointer_look.h>

namespace somarik::host {

// Canvas colours: the bytes R, G, B, A of one pixel, read as a little-endian word.
constexpr uint32_t CANVAS_BLACK = 0xFF000000u;
constexpr uint32_t CANVAS_WHITE = 0xFFFFFFFFu;
constexpr uint32_t CANVAS_CLEAR = 0x00000000u;

// The frame's pixels, frame.width per row (picture holds width * height).
// Outside graphics mode (before the screen is opened, after it is closed)
// the picture is black.
void frame_canvas(const FrameView& frame, std::span<uint32_t> picture);

struct PointerPatch {
    bool visible = false;
    int16_t left = 0, top = 0;  // where the patch's top left pixel lies on the screen
    std::array<uint32_t, POINTER_SIZE * POINTER_SIZE> pixels{};
    bool operator==(const PointerPatch&) const = default;
};

// The pointer as the page lays it over the frame; not visible when the
// driver hides it or the screen is not in graphics mode.
PointerPatch pointer_patch(const FrameView& frame, const PointerLook& look);

}  // namespace somarik::host
