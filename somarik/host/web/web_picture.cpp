/*
 * Turns two-valued frame pixels into canvas words for the whole screen, a composition patch and
 * the pointer patch, with kPhysical as the shared last step from physical colour to canvas word.
 */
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
    // Two lookups: a value of 1 with palette[1] equal to 0 gives CANVAS_BLACK. The outer mask
    // keeps the index within kPhysical's two entries.
    for (size_t i = 0; i < patch.values.size(); ++i) c.pixels[i] = kPhysical[f.palette[patch.values[i] & 1] & 1];
    return c;
}

PointerPatch pointer_patch(const FrameView& f, const PointerLook& look) {
    PointerPatch p;
    if (!look.visible || !f.graphics) return p;
    p.visible = true;
    p.left = static_cast<int16_t>(pointer_left(look));
    p.top = static_cast<int16_t>(pointer_top(look));
    for (int row = 0; row < POINTER_SIZE; ++row) {
        for (int col = 0; col < POINTER_SIZE; ++col) {
            PointerPixel px = pointer_pixel(f, look, col, row);
            // Row 1, column 2 lands at index 18. Pixels off the frame are cleared too, so the
            // patch keeps its full size at the screen's edges.
            p.pixels[static_cast<size_t>(row * POINTER_SIZE + col)] =
                !px.on_frame || px.frame_shows ? CANVAS_CLEAR : kPhysical[f.palette[px.value & 1] & 1];
        }
    }
    return p;
}

}  // namespace somarik::host
