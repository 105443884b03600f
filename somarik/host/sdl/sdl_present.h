// Showing the frame in the window: the screen's pixels (palette applied,
// plus the pointer) are expanded straight into the window's own surface,
// scaled into the screen box, and only the parts that changed since the last
// present are expanded and handed to the display. A present happens only
// when something shown changed (the frame, the pointer, the window's size or
// an expose), and at most once per display refresh; a change that leaves
// every pixel as it was shows nothing at all.
#pragma once

#include <somarik/host/sdl/sdl_library.h>

#include <cstdint>
#include <vector>

#include <somarik/gfx/device_calls_internal.h>
#include <somarik/host/picture/pointer_look.h>
#include <somarik/host/sdl/sdl_layout.h>
#include <somarik/host/sdl/sdl_present_changes.h>

namespace somarik::host {

class Presenter {
public:
    explicit Presenter(SDL_Window* window);

    // Reads the window's size again; call after a resize and before mapping input.
    void update_view(int screen_w, int screen_h);
    const View& view() const { return view_; }
    // The window must be drawn anew, all of it (an expose, a resize, a lost surface).
    void invalidate() { shown_.valid = false; }

    bool changed(const FrameView& frame, const PointerLook& pointer) const;
    // Milliseconds until a present is allowed (0: now).
    uint32_t wait_before_present(uint64_t now_ms) const;
    void present(const FrameView& frame, const PointerLook& pointer, uint64_t now_ms);

private:
    // The screen's pixels, in the surface's colours, where the areas changed.
    void update_picture(const FrameView& frame, const PointerLook& pointer, const std::vector<ScreenArea>& areas);
    // One area of the picture scaled into the surface; its place in the window.
    SDL_Rect expand(SDL_Surface* surface, const ScreenArea& area);

    SDL_Window* window_;
    View view_;
    uint32_t refresh_ms_;

    ShownScreen shown_;
    uint32_t shown_generation_ = 0;
    std::vector<uint32_t> picture_;  // what the screen shows, one surface colour per screen pixel
    // A present's work lists, kept so that presents do not allocate: the
    // areas that changed, their rectangles in the window, and the screen
    // column of each surface column of the area being expanded.
    std::vector<ScreenArea> areas_;
    std::vector<SDL_Rect> rects_;
    std::vector<int> columns_;
    uint32_t colours_[2] = {0, 0};  // black and white in the surface's format
    SDL_Surface* surface_ = nullptr;  // the surface the picture was last expanded into
    int surface_w_ = 0, surface_h_ = 0;
    bool surface_failed_ = false;
    bool has_presented_ = false;
    uint64_t last_present_ms_ = 0;
};

}  // namespace somarik::host
