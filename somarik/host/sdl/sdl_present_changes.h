// What the window shows, and the parts of the screen that differ from it:
// the window host presents only those.
#pragma once

#include <cstdint>
#include <vector>

#include <somarik/gfx/device_calls_internal.h>
#include <somarik/host/picture/frame_picture.h>
#include <somarik/host/picture/pointer_look.h>

namespace somarik::host {

// The screen as the window last showed it.
struct ShownScreen {
    bool valid = false;  // false: nothing shown yet, or the window must be drawn anew
    std::vector<uint8_t> bits;  // the frame's rows as they were shown
    int16_t width = 0, height = 0, stride = 0;
    uint8_t palette[2] = {0, 1};
    bool graphics = false;
    PointerLook pointer;
};

// The areas of the screen whose pixels may show differently now, into
// *areas (emptied first; its storage is kept from present to present): the
// box around every frame byte that changed, and where the pointer was and is
// when its look changed (once when it changed only its shape). The whole
// screen when nothing valid is shown or the screen's size, palette or mode
// changed. None when nothing changed.
void changed_areas(const ShownScreen& shown, const FrameView& frame, const PointerLook& pointer,
                   std::vector<ScreenArea>* areas);

// Where the pointer covers the screen (empty when it is hidden or off the screen).
ScreenArea pointer_area(const PointerLook& pointer, int screen_w, int screen_h);

// Takes the frame and pointer as the window now shows them.
void remember_shown(ShownScreen& shown, const FrameView& frame, const PointerLook& pointer);

}  // namespace somarik::host
