/*
 * Works out the window's geometry in integer arithmetic, with no stored state. make_view has
 * fit_screen place the picture, and the resulting View drives both mappings: window_to_screen for
 * points coming in, screen_to_window for rectangles going out. pixel_aspect shapes both the box
 * and the window sizes that default_scale tries, so the two agree. Screen sizes must be positive,
 * because they serve as divisors.
 */
#include <somarik/host/sdl/sdl_layout.h>

#include <algorithm>

namespace somarik::host {

namespace {

constexpr int TALL_SCREEN_ROWS = 200;  // screens of up to 200 rows have tall pixels
constexpr int MAX_SCALE = 8;

// Floor division, right for negative numerators too.
int floor_div(long long a, long long b) {
    long long q = a / b;
    // C++ division drops the fraction: -1 / 4 gives 0, which this lowers to -1. Without it a point
    // just left of the box would count as inside.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return static_cast<int>(q);
}

int16_t clamp_to(int v, int size) { return static_cast<int16_t>(std::clamp(v, 0, size - 1)); }

}  // namespace

int pixel_aspect(int screen_height) { return screen_height <= TALL_SCREEN_ROWS ? 2 : 1; }

ScreenBox fit_screen(int drawable_w, int drawable_h, int screen_w, int screen_h) {
    int natural_w = screen_w;
    int natural_h = screen_h * pixel_aspect(screen_h);
    ScreenBox b;
    // A 1000x700 area and a 640x200 screen (natural size 640x400) give n = 1 and a 640x400 box at
    // 180, 150. When n is 0 the tighter side is filled: 320x300 gives a 320x200 box.
    int n = std::min(drawable_w / natural_w, drawable_h / natural_h);
    if (n >= 1) {
        b.w = natural_w * n;
        b.h = natural_h * n;
    } else if (static_cast<long long>(drawable_w) * natural_h <= static_cast<long long>(drawable_h) * natural_w) {
        b.w = std::max(drawable_w, 1);
        b.h = std::max(static_cast<int>(static_cast<long long>(b.w) * natural_h / natural_w), 1);
    } else {
        b.h = std::max(drawable_h, 1);
        b.w = std::max(static_cast<int>(static_cast<long long>(b.h) * natural_w / natural_h), 1);
    }
    b.x = (drawable_w - b.w) / 2;
    b.y = (drawable_h - b.h) / 2;
    return b;
}

View make_view(int window_w, int window_h, int drawable_w, int drawable_h, int screen_w, int screen_h) {
    View v;
    // At least 1, since the mappings divide by the window and drawable sizes.
    v.window_w = std::max(window_w, 1);
    v.window_h = std::max(window_h, 1);
    v.drawable_w = std::max(drawable_w, 1);
    v.drawable_h = std::max(drawable_h, 1);
    v.screen_w = screen_w;
    v.screen_h = screen_h;
    v.box = fit_screen(v.drawable_w, v.drawable_h, screen_w, screen_h);
    return v;
}

ScreenPoint window_to_screen(const View& v, int window_x, int window_y) {
    // Window units to real pixels, then to screen pixels through the box.
    long long px = static_cast<long long>(window_x) * v.drawable_w / v.window_w;
    long long py = static_cast<long long>(window_y) * v.drawable_h / v.window_h;
    int sx = floor_div((px - v.box.x) * v.screen_w, v.box.w);
    int sy = floor_div((py - v.box.y) * v.screen_h, v.box.h);
    ScreenPoint p;
    p.inside = sx >= 0 && sx < v.screen_w && sy >= 0 && sy < v.screen_h;
    p.x = clamp_to(sx, v.screen_w);
    p.y = clamp_to(sy, v.screen_h);
    return p;
}

WindowRect screen_to_window(const View& v, int x, int y, int w, int h) {
    // Screen pixels to real pixels through the box, then to window units.
    auto across = [&](long long sx) { return (v.box.x + sx * v.box.w / v.screen_w) * v.window_w / v.drawable_w; };
    auto down = [&](long long sy) { return (v.box.y + sy * v.box.h / v.screen_h) * v.window_h / v.drawable_h; };
    const long long left = across(x), top = down(y);
    // Sizes are differences of mapped edges, so neighbouring rectangles meet without a gap; a
    // narrow one can shrink to 0 in a small box.
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(across(static_cast<long long>(x) + w) - left),
            static_cast<int>(down(static_cast<long long>(y) + h) - top)};
}

PixelSize window_pixels(int scale, int screen_w, int screen_h) {
    return {screen_w * scale, screen_h * pixel_aspect(screen_h) * scale};
}

int default_scale(int usable_w, int usable_h, int screen_w, int screen_h) {
    for (int n = MAX_SCALE; n > 1; --n) {
        PixelSize s = window_pixels(n, screen_w, screen_h);
        // For a 640x200 screen and 1920x1080 usable, scale 3 needs 1920x1200 and fails; scale 2
        // needs 1280x800 and fits.
        if (s.w * 10 <= usable_w * 9 && s.h * 10 <= usable_h * 9) return n;
    }
    return 1;
}

}  // namespace somarik::host
