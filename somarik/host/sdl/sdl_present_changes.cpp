/*
 * Compares a frame and pointer with a kept copy of what was last shown, and yields rectangles
 * whose corners are inclusive. When the copy is invalid or its layout, palette or mode differs,
 * the whole screen is the answer; otherwise up to three areas come out, and they may overlap.
 * remember_shown overwrites the copy, so it belongs after changed_areas, which would otherwise
 * find no difference.
 */
#include <somarik/host/sdl/sdl_present_changes.h>

#include <algorithm>
#include <cstring>

namespace somarik::host {

namespace {

ScreenArea whole_screen(const FrameView& f) { return {0, 0, f.width - 1, f.height - 1}; }

// Equal height and stride also let changed_bytes use the same offsets into both buffers.
bool same_screen(const ShownScreen& s, const FrameView& f) {
    return s.valid && s.width == f.width && s.height == f.height && s.stride == f.stride && s.graphics == f.graphics &&
           s.palette[0] == f.palette[0] && s.palette[1] == f.palette[1];
}

// The box around the frame bytes that differ from the shown ones.
ScreenArea changed_bytes(const ShownScreen& s, const FrameView& f) {
    ScreenArea box;
    // Left and top start beyond the far edges, so the first differing row replaces them.
    box.left = f.width;
    box.top = f.height;
    const size_t stride = static_cast<size_t>(f.stride), bytes = static_cast<size_t>((f.width + 7) / 8);
    for (int y = 0; y < f.height; ++y) {
        const uint8_t* now = f.bits + static_cast<size_t>(y) * stride;
        const uint8_t* was = s.bits.data() + static_cast<size_t>(y) * stride;
        if (std::memcmp(now, was, bytes) == 0) continue;
        // The scans need no bounds check: memcmp has just found a differing byte in this row.
        size_t first = 0, last = bytes - 1;
        while (now[first] == was[first]) ++first;
        while (now[last] == was[last]) --last;
        // Eight pixels share a byte: differing bytes 2 to 4 give columns 16 to 39. The right edge
        // is clamped because the last byte may extend past the width.
        box.left = std::min(box.left, static_cast<int>(8 * first));
        box.right = std::max(box.right, std::min(static_cast<int>(8 * last + 7), f.width - 1));
        box.top = std::min(box.top, y);
        box.bottom = y;
    }
    return box;
}

bool pointer_looks_alike(const PointerLook& a, const PointerLook& b) {
    return a.visible == b.visible && (!a.visible || a == b);  // an invisible pointer looks the same anywhere
}

}  // namespace

ScreenArea pointer_area(const PointerLook& p, int screen_w, int screen_h) {
    if (!p.visible) return {};
    const int left = p.x - p.hot_x, top = p.y - p.hot_y;
    // With x 3 and hot_x 5, left is -2 and becomes 0.
    ScreenArea a{std::max(left, 0), std::max(top, 0), std::min(left + POINTER_SIZE - 1, screen_w - 1),
                 std::min(top + POINTER_SIZE - 1, screen_h - 1)};
    return a.empty() ? ScreenArea{} : a;
}

void changed_areas(const ShownScreen& shown, const FrameView& frame, const PointerLook& pointer,
                   std::vector<ScreenArea>* areas) {
    areas->clear();
    if (!same_screen(shown, frame)) {
        areas->push_back(whole_screen(frame));
        return;
    }
    if (frame.graphics) {
        const ScreenArea bytes = changed_bytes(shown, frame);
        if (!bytes.empty()) areas->push_back(bytes);
    }
    if (frame.graphics && !pointer_looks_alike(shown.pointer, pointer)) {
        const ScreenArea was = pointer_area(shown.pointer, frame.width, frame.height);
        const ScreenArea is = pointer_area(pointer, frame.width, frame.height);
        if (!was.empty()) areas->push_back(was);
        if (!is.empty() && !(is == was)) areas->push_back(is);  // a new shape in the same place: once
    }
}

void remember_shown(ShownScreen& shown, const FrameView& frame, const PointerLook& pointer) {
    shown.valid = true;
    shown.width = frame.width;
    shown.height = frame.height;
    shown.stride = frame.stride;
    shown.graphics = frame.graphics;
    shown.palette[0] = frame.palette[0];
    shown.palette[1] = frame.palette[1];
    shown.pointer = pointer;
    // Copies whole strides, including any padding that changed_bytes leaves uncompared.
    shown.bits.assign(frame.bits, frame.bits + static_cast<size_t>(frame.stride) * static_cast<size_t>(frame.height));
}

}  // namespace somarik::host
