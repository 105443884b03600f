// Showing the frame in the window: the frame's pixels (palette applied, plus
// the pointer) go into a streaming texture that is drawn scaled into the
// screen box. A present happens only when something shown changed (the
// frame's generation, the pointer, the window's size or an expose), and at
// most once per display refresh.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include <somarik/gfx/device.h>
#include <somarik/host/picture/pointer_look.h>
#include <somarik/host/sdl/sdl_handles.h>
#include <somarik/host/sdl/sdl_layout.h>

namespace somarik::host {

class Presenter {
public:
    static constexpr uint32_t BLACK = 0xFF000000u;  // ARGB8888
    static constexpr uint32_t WHITE = 0xFFFFFFFFu;

    Presenter(SDL_Window* window, SDL_Renderer* renderer);

    // Reads the window's size again; call after a resize and before mapping input.
    void update_view(int screen_w, int screen_h);
    const View& view() const { return view_; }
    // The window must be drawn again (an expose, a resize).
    void invalidate() { shown_valid_ = false; }
    // The renderer lost its textures: make them again at the next present.
    void renderer_reset() {
        texture_.reset();
        invalidate();
    }

    bool changed(const FrameView& frame, const PointerLook& pointer) const;
    // Milliseconds until a present is allowed (0: now).
    uint32_t wait_before_present(uint64_t now_ms) const;
    void present(const FrameView& frame, const PointerLook& pointer, uint64_t now_ms);

private:
    bool ensure_texture(int w, int h);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SdlTextureHandle texture_;
    int texture_w_ = 0, texture_h_ = 0;
    bool texture_failed_ = false;
    std::vector<uint32_t> picture_;
    View view_;
    uint32_t refresh_ms_;

    bool shown_valid_ = false;
    uint32_t shown_generation_ = 0;
    PointerLook shown_pointer_;
    bool has_presented_ = false;
    uint64_t last_present_ms_ = 0;
};

}  // namespace somarik::host
