/*
 * Draws frames into an SDL window through one streaming texture. update_view recomputes the
 * mapping from screen to window and, when it differs, marks the shown picture stale. changed and
 * wait_before_present only read the record that present leaves behind: generation, pointer and
 * time. present writes that record, expands the frame into picture_, adds the pointer in graphics
 * frames, and uploads the result to be scaled into view_.box.
 */
#include <somarik/host/sdl/sdl_present.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include <somarik/host/picture/frame_picture.h>

namespace somarik::host {

namespace {

constexpr int DEFAULT_REFRESH_HZ = 60;

uint32_t refresh_interval_ms(SDL_Window* window) {
    SDL_DisplayMode mode;
    int hz = DEFAULT_REFRESH_HZ;
    // SDL reports a rate of 0 when the display's rate is unknown, so that case keeps the default
    // too.
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
    // Whole milliseconds, rounded down: 60 Hz gives 16, 144 Hz gives 6. The lower bound of 1 keeps
    // rates above 1000 Hz from giving 0.
    return static_cast<uint32_t>(std::max(1, 1000 / hz));
}

}  // namespace

Presenter::Presenter(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer), refresh_ms_(refresh_interval_ms(window)) {}

void Presenter::update_view(int screen_w, int screen_h) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Without an output size the drawable is taken to be as large as the window, one pixel per
    // window unit.
    if (SDL_GetRendererOutputSize(renderer_, &dw, &dh) != 0) {
        dw = ww;
        dh = wh;
    }
    View v = make_view(ww, wh, dw, dh, screen_w, screen_h);
    bool same = v.window_w == view_.window_w && v.window_h == view_.window_h && v.drawable_w == view_.drawable_w &&
                v.drawable_h == view_.drawable_h && v.screen_w == view_.screen_w && v.screen_h == view_.screen_h;
    if (!same) {
        view_ = v;
        shown_valid_ = false;
        refresh_ms_ = refresh_interval_ms(window_);  // the window may have moved to another display
    }
}

bool Presenter::changed(const FrameView& frame, const PointerLook& pointer) const {
    if (!shown_valid_) return true;
    if (frame.generation != shown_generation_) return true;
    // An invisible pointer looks the same wherever it is.
    if (pointer.visible != shown_pointer_.visible) return true;
    return pointer.visible && !(pointer == shown_pointer_);
}

uint32_t Presenter::wait_before_present(uint64_t now_ms) const {
    // With the last present at 1000 and a 16 ms interval, a call at 1010 returns 6 and one at 1016
    // returns 0.
    if (!has_presented_ || now_ms >= last_present_ms_ + refresh_ms_) return 0;
    return static_cast<uint32_t>(last_present_ms_ + refresh_ms_ - now_ms);
}

bool Presenter::ensure_texture(int w, int h) {
    if (texture_ && texture_w_ == w && texture_h_ == h) return true;
    texture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
    if (!texture_) {
        if (!texture_failed_) std::fprintf(stderr, "somarik: cannot make the screen texture: %s\n", SDL_GetError());
        texture_failed_ = true;  // said once; every present tries again
        return false;
    }
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);  // sharp pixels at every scale
    texture_w_ = w;
    texture_h_ = h;
    // Sized together with the texture, so that the row length present passes to SDL matches both.
    picture_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), BLACK);
    return true;
}

void Presenter::present(const FrameView& frame, const PointerLook& pointer, uint64_t now_ms) {
    constexpr std::array<uint32_t, 2> kColours = {BLACK, WHITE};
    has_presented_ = true;
    last_present_ms_ = now_ms;
    shown_valid_ = true;
    shown_generation_ = frame.generation;
    shown_pointer_ = pointer;
    if (!ensure_texture(frame.width, frame.height)) return;
    frame_picture(frame, picture_, kColours);
    if (frame.graphics) draw_pointer(frame, pointer, picture_, kColours);
    // The pitch is in bytes, four per pixel: a 640 pixel wide frame has rows of 2560.
    SDL_UpdateTexture(texture_.get(), nullptr, picture_.data(), frame.width * static_cast<int>(sizeof(uint32_t)));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Clearing paints whatever lies outside the box black.
    SDL_RenderClear(renderer_);
    SDL_Rect box = {view_.box.x, view_.box.y, view_.box.w, view_.box.h};
    SDL_RenderCopy(renderer_, texture_.get(), nullptr, &box);
    SDL_RenderPresent(renderer_);
}

}  // namespace somarik::host
