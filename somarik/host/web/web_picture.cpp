#include <somarik/host/web/web_picture.h>

#include <somarik/host/picture/frame_picture.h>

namespace somarik::host {

namespace {

constexpr std::array<uint32_t, 2> kPhysical = {CANVAS_BLACK, CANVAS_WHITE};

}  // namespace

void frame_canvas(const FrameView& f, std::span<uint32_t> picture) { frame_picture(f, picture, kPhysical); }

CompositionCanvas composition_canvas(const FrameView& f, const CompositionPatch& patch) {
    CompositionCanvas c;
    if (!patch.visible || !f.graphics) return c;
    c.visible = true;
    c.left = patch.left;
    c.top = patch.top;
    c.width = patch.width;
    c.height = patch.height;
    c.pixels.resize(patch.values.size());
    for (size_t i = 0; i < patch.values.size(); ++i) c.pixels[i] = kPhysical[f.palette[patch.values[i] & 1] & 1];
    return c;
}

PointerPatch pointer_patch(const FrameView& f, const PointerLook& look) {
    PointerPatch p;
    if (!look.visible || !f.graphics) return p;
    p.visible = true;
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
            int value = (frame_pixel(f, x, y) & keep) ^ flip;
            out = kPhysical[f.palette[value] & 1];
        }
    }
    return p;
}

}  // namespace somarik::host
