/*
 * Works out the mouse pointer's look and draws it over a picture of the frame. A look pairs a
 * position with the driver's own masks or the built-in arrow, whose masks are made from the text
 * art at compile time. draw_pointer asks pointer_pixel about each pixel of the square, which
 * combines the frame's value with the masks, and then applies the palette.
 */
#include <somarik/host/picture/pointer_look.h>

#include <string_view>

#include <somarik/host/picture/frame_picture.h>

namespace somarik::host {

namespace {

// 'X' the pointer (value set), 'o' its outline (value cleared), '.' the
// frame shows through.
constexpr std::array<std::string_view, POINTER_SIZE> kArrowArt = {{
    "o...............",
    "oo..............",
    "oXo.............",
    "oXXo............",
    "oXXXo...........",
    "oXXXXo..........",
    "oXXXXXo.........",
    "oXXXXXXo........",
    "oXXXXXXXo.......",
    "oXXXXXoooo......",
    "oXXoXXo.........",
    "oXo.oXXo........",
    "oo..oXXo........",
    "o....oXXo.......",
    ".....oXXo.......",
    "......oo........",
}};

// An outline pixel sets neither mask, which forces value 0. Row 2, "oXo" and then dots, gives
// screen mask 0x1FFF and pointer mask 0x4000. Screen words fill the first 16 entries, pointer
// words the last 16.
constexpr std::array<uint16_t, 2 * POINTER_SIZE> masks_from_art() {
    std::array<uint16_t, 2 * POINTER_SIZE> m{};
    for (int row = 0; row < POINTER_SIZE; ++row) {
        uint16_t screen = 0, pointer = 0;
        for (int col = 0; col < POINTER_SIZE; ++col) {
            auto bit = static_cast<uint16_t>(0x8000u >> col);
            char c = kArrowArt[static_cast<size_t>(row)][static_cast<size_t>(col)];
            if (c == '.') screen = static_cast<uint16_t>(screen | bit);
            if (c == 'X') pointer = static_cast<uint16_t>(pointer | bit);
        }
        m[static_cast<size_t>(row)] = screen;
        m[static_cast<size_t>(POINTER_SIZE + row)] = pointer;
    }
    return m;
}

constexpr std::array<uint16_t, 2 * POINTER_SIZE> kArrow = masks_from_art();

}  // namespace

const std::array<uint16_t, 2 * POINTER_SIZE>& default_arrow() { return kArrow; }

PointerLook pointer_look(const MouseDriver& driver, int16_t x, int16_t y) {
    PointerLook look;
    look.visible = driver.visible();
    look.x = x;
    look.y = y;
    // The arrow leaves the hot spot at its default (0, 0), which is its tip.
    if (driver.custom_shape) {
        look.hot_x = driver.hot_x;
        look.hot_y = driver.hot_y;
        look.masks = driver.masks;
    } else {
        look.masks = kArrow;
    }
    return look;
}

PointerLook machine_pointer(const Machine& machine) {
    PointerPosition at = machine.pointer_position();
    return pointer_look(machine.mouse, at.x, at.y);
}

PointerPixel pointer_pixel(const FrameView& f, const PointerLook& look, int col, int row) {
    PointerPixel p;
    int x = pointer_left(look) + col;
    int y = pointer_top(look) + row;
    // The square may hang over an edge of the screen; such pixels return with on_frame false,
    // before the frame's bits are read.
    if (x < 0 || x >= f.width || y < 0 || y >= f.height) return p;
    int shift = 15 - col;
    int keep = (look.masks[static_cast<size_t>(row)] >> shift) & 1;
    int flip = (look.masks[static_cast<size_t>(POINTER_SIZE + row)] >> shift) & 1;
    p.on_frame = true;
    p.frame_shows = keep && !flip;
    // The masks give four results: keep 0 and flip 0 clear the pixel, 0 and 1 set it, 1 and 0
    // leave it, 1 and 1 invert it.
    p.value = (frame_pixel(f, x, y) & keep) ^ flip;
    return p;
}

void draw_pointer(const FrameView& f, const PointerLook& look, std::span<uint32_t> picture,
                  const std::array<uint32_t, 2>& colours) {
    if (!look.visible) return;
    for (int row = 0; row < POINTER_SIZE; ++row) {
        for (int col = 0; col < POINTER_SIZE; ++col) {
            // The value comes from the frame's bits, not from picture, so the result does not
            // depend on what was drawn there before.
            PointerPixel p = pointer_pixel(f, look, col, row);
            if (!p.on_frame) continue;
            auto at = static_cast<size_t>(pointer_top(look) + row) * static_cast<size_t>(f.width) +
                      static_cast<size_t>(pointer_left(look) + col);
            picture[at] = colours[f.palette[p.value & 1] & 1];
        }
    }
}

}  // namespace somarik::host
