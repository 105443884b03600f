#include <somarik/host/sdl/sdl_present.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include <somarik/host/machine/message_name.h>
#include <somarik/host/picture/frame_picture.h>

namespace somarik::host {

namespace {

constexpr int DEFAULT_REFRESH_HZ = 60;

uint32_t refresh_interval_ms(SDL_Window* window) {
    SDL_DisplayMode mode;
    int hz = DEFAULT_REFRESH_HZ;
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
    return static_cast<uint32_t>(std::max(1, 1000 / hz));
}

// The first surface column (or row) whose screen pixel is at least `screen`
// when the screen's `screen_size` pixels fill `box_size` from `box_start`.
int surface_start(int screen, int screen_size, int box_start, int box_size) {
    return box_start + static_cast<int>((static_cast<int64_t>(screen) * box_size + screen_size - 1) / screen_size);
}

// The screen pixel a surface column (or row) inside the box shows.
int screen_at(int surface, int screen_size, int box_start, int box_size) {
    return static_cast<int>(static_cast<int64_t>(surface - box_start) * screen_size / box_size);
}

}  // namespace

Presenter::Presenter(SDL_Window* window) : window_(window), refresh_ms_(refresh_interval_ms(window)) {}

void Presenter::update_view(int screen_w, int screen_h) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // The surface is what the picture goes into: its pixels are the drawable ones.
    int dw = ww, dh = wh;
    if (SDL_Surface* s = SDL_GetWindowSurface(window_)) {
        dw = s->w;
        dh = s->h;
    }
    View v = make_view(ww, wh, dw, dh, screen_w, screen_h);
    bool same = v.window_w == view_.window_w && v.window_h == view_.window_h && v.drawable_w == view_.drawable_w &&
                v.drawable_h == view_.drawable_h && v.screen_w == view_.screen_w && v.screen_h == view_.screen_h;
    if (!same) {
        view_ = v;
        invalidate();
        refresh_ms_ = refresh_interval_ms(window_);  // the window may have moved to another display
    }
}

bool Presenter::changed(const FrameView& frame, const PointerLook& pointer) const {
    if (!shown_.valid) return true;
    if (frame.generation != shown_generation_) return true;
    // An invisible pointer looks the same wherever it is.
    if (pointer.visible != shown_.pointer.visible) return true;
    return pointer.visible && !(pointer == shown_.pointer);
}

uint32_t Presenter::wait_before_present(uint64_t now_ms) const {
    if (!has_presented_ || now_ms >= last_present_ms_ + refresh_ms_) return 0;
    return static_cast<uint32_t>(last_present_ms_ + refresh_ms_ - now_ms);
}

void Presenter::update_picture(const FrameView& frame, const PointerLook& pointer,
                               const std::vector<ScreenArea>& areas) {
    const std::array<uint32_t, 2> colours = {colours_[0], colours_[1]};
    picture_.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height), colours_[0]);
    for (const ScreenArea& a : areas) frame_picture_area(frame, picture_, colours, a);
    if (frame.graphics) draw_pointer(frame, pointer, picture_, colours);
}

SDL_Rect Presenter::expand(SDL_Surface* s, const ScreenArea& a) {
    const ScreenBox& box = view_.box;
    const int sw = view_.screen_w, sh = view_.screen_h;
    const int x0 = std::max(surface_start(a.left, sw, box.x, box.w), 0);
    const int x1 = std::min(surface_start(a.right + 1, sw, box.x, box.w), s->w) - 1;
    const int y0 = std::max(surface_start(a.top, sh, box.y, box.h), 0);
    const int y1 = std::min(surface_start(a.bottom + 1, sh, box.y, box.h), s->h) - 1;
    if (x0 > x1 || y0 > y1) return SDL_Rect{0, 0, 0, 0};
    const int bytes = s->format->BytesPerPixel;
    // Each surface column's screen pixel, or, at a whole-number scale, each
    // screen pixel's run of `wide` surface columns from the area's left edge.
    const bool whole_scale = bytes == 4 && box.w % sw == 0 && x0 == box.x + a.left * (box.w / sw) &&
                             x1 == box.x + (a.right + 1) * (box.w / sw) - 1;
    const int wide = box.w / sw;
    std::vector<int>& column = columns_;
    column.clear();
    if (!whole_scale) {
        column.resize(static_cast<size_t>(x1 - x0 + 1));
        for (int x = x0; x <= x1; ++x) column[static_cast<size_t>(x - x0)] = screen_at(x, sw, box.x, box.w);
    }
    auto* pixels = static_cast<uint8_t*>(s->pixels);
    const size_t line_bytes = static_cast<size_t>(x1 - x0 + 1) * static_cast<size_t>(bytes);
    int last_row = -1;
    const uint8_t* last_line = nullptr;
    for (int y = y0; y <= y1; ++y) {
        const int row = screen_at(y, sh, box.y, box.h);
        uint8_t* line = pixels + static_cast<ptrdiff_t>(y) * s->pitch + static_cast<ptrdiff_t>(x0) * bytes;
        if (row == last_row) {
            // A screen row more than one surface row high: the row again.
            std::memcpy(line, last_line, line_bytes);
            continue;
        }
        const uint32_t* from = picture_.data() + static_cast<size_t>(row) * static_cast<size_t>(sw);
        if (whole_scale) {
            auto* out = reinterpret_cast<uint32_t*>(line);
            for (int x = a.left; x <= a.right; ++x, out += wide) std::fill(out, out + wide, from[x]);
        } else if (bytes == 4) {
            auto* out = reinterpret_cast<uint32_t*>(line);
            for (size_t i = 0; i < column.size(); ++i) out[i] = from[column[i]];
        } else {
            for (size_t i = 0; i < column.size(); ++i)
                std::memcpy(line + i * static_cast<size_t>(bytes), &from[column[i]], static_cast<size_t>(bytes));
        }
        last_row = row;
        last_line = line;
    }
    return SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void Presenter::present(const FrameView& frame, const PointerLook& pointer, uint64_t now_ms) {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (s == nullptr) {
        if (!surface_failed_) std::fprintf(stderr, "%s: cannot draw in the window: %s\n", message_name(), SDL_GetError());
        surface_failed_ = true;  // said once; every present tries again
        remember_shown(shown_, frame, pointer);
        shown_generation_ = frame.generation;
        return;
    }
    surface_failed_ = false;
    if (s != surface_ || s->w != surface_w_ || s->h != surface_h_) {
        // A new surface (a resize): its colours, and everything drawn anew.
        surface_ = s;
        surface_w_ = s->w;
        surface_h_ = s->h;
        colours_[0] = SDL_MapRGB(s->format, 0, 0, 0);
        colours_[1] = SDL_MapRGB(s->format, 0xFF, 0xFF, 0xFF);
        invalidate();
    }
    const bool whole = !shown_.valid;
    SDL_LockSurface(s);
    changed_areas(shown_, frame, pointer, &areas_);
    update_picture(frame, pointer, areas_);
    if (whole) SDL_FillRect(s, nullptr, colours_[0]);  // the bars beside the screen box
    std::vector<SDL_Rect>& rects = rects_;
    rects.clear();
    for (const ScreenArea& a : areas_) {
        const SDL_Rect r = expand(s, a);
        if (r.w > 0 && r.h > 0) rects.push_back(r);
    }
    SDL_UnlockSurface(s);
    remember_shown(shown_, frame, pointer);
    shown_generation_ = frame.generation;
    if (whole) {
        rects.assign(1, SDL_Rect{0, 0, s->w, s->h});
    } else if (rects.empty()) {
        return;  // every pixel shows as it did: nothing to hand over
    }
    has_presented_ = true;
    last_present_ms_ = now_ms;
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace somarik::host
