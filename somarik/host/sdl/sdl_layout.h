// Where the screen goes in the window: integer scaling with each pixel of the
// 200-line screen twice as tall as wide (the 400-line screen square), centred
// with black bars when the window's shape does not fit, and the mapping of
// window coordinates back to screen pixels.
#pragma once

#include <cstdint>

namespace somarik::host {

// Rows of real pixels per column of real pixels for one screen pixel.
int pixel_aspect(int screen_height);

struct ScreenBox {
    int x = 0, y = 0, w = 0, h = 0;  // in the window's real (drawable) pixels
};

// The largest integer scale that fits the drawable area, centred. A window too
// small for scale 1 gets the largest box of the same shape that fits.
ScreenBox fit_screen(int drawable_w, int drawable_h, int screen_w, int screen_h);

// The window's geometry as input mapping needs it.
struct View {
    int window_w = 1, window_h = 1;  // the window system's units for mouse events
    int drawable_w = 1, drawable_h = 1;  // real pixels (twice as many on a 200% display)
    int screen_w = 640, screen_h = 200;
    ScreenBox box;
};
View make_view(int window_w, int window_h, int drawable_w, int drawable_h, int screen_w, int screen_h);

struct ScreenPoint {
    int16_t x = 0, y = 0;  // kept inside the screen, as the mouse driver keeps the pointer
    bool inside = false;  // the window point lies on the screen, not on a bar
};
ScreenPoint window_to_screen(const View& view, int window_x, int window_y);

// A rectangle of screen pixels in the window's units (the reverse of
// window_to_screen), such as the line editor's caret for the input method.
struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
};
WindowRect screen_to_window(const View& view, int x, int y, int w, int h);

// The window size in real pixels for scale n.
struct PixelSize {
    int w = 0, h = 0;
};
PixelSize window_pixels(int scale, int screen_w, int screen_h);
// The default scale: the largest (up to 8) whose window takes at most 90% of
// the usable display area (real pixels), at least 1.
int default_scale(int usable_w, int usable_h, int screen_w, int screen_h);

}  // namespace somarik::host
