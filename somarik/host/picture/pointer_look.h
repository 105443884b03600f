// The mouse pointer as the hosts with a real screen show it over the frame:
// the shape the program last set (16 words of screen mask, 16 words of
// pointer mask, hot spot) or the host's own arrow, applied the way a mouse
// driver applies it to the pixel values (value AND screen mask, then XOR
// pointer mask), only in the picture that is shown. The frame buffer never
// holds the pointer.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/host/machine/machine_core.h>
#include <somarik/host/machine/mouse_driver.h>

namespace somarik::host {

constexpr int POINTER_SIZE = 16;

// Everything that decides how the pointer looks; two equal looks draw alike.
struct PointerLook {
    bool visible = false;
    int16_t x = 0, y = 0;  // the pointer position in screen pixels
    int16_t hot_x = 0, hot_y = 0;
    std::array<uint16_t, 2 * POINTER_SIZE> masks{};
    bool operator==(const PointerLook&) const = default;
};

// The host's arrow: screen mask then pointer mask, hot spot at its tip (0, 0).
const std::array<uint16_t, 2 * POINTER_SIZE>& default_arrow();

// The look of the driver's pointer at (x, y).
PointerLook pointer_look(const MouseDriver& driver, int16_t x, int16_t y);
// The machine's pointer where its driver has it, as the hosts that draw it show it.
PointerLook machine_pointer(const Machine& machine);

// The pointer's square on the screen: its top left pixel.
inline int pointer_left(const PointerLook& look) { return look.x - look.hot_x; }
inline int pointer_top(const PointerLook& look) { return look.y - look.hot_y; }

// What the pointer makes of the screen pixel at (col, row) of its square.
struct PointerPixel {
    bool on_frame = false;     // the square's pixel lies on the frame
    bool frame_shows = false;  // the screen mask keeps the frame's pixel and the pointer mask leaves it
    int value = 0;             // the pixel value before the palette: frame AND screen mask, XOR pointer mask
};
PointerPixel pointer_pixel(const FrameView& frame, const PointerLook& look, int col, int row);

// Draws the pointer into a picture of the frame: one 32-bit colour per pixel,
// frame.width per row; colours[0] and colours[1] are the physical black and white.
void draw_pointer(const FrameView& frame, const PointerLook& look, std::span<uint32_t> picture,
                  const std::array<uint32_t, 2>& colours);

}  // namespace somarik::host
