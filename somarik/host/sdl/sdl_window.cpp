#include <somarik/host/sdl/sdl_window.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <somarik/host/sdl/sdl_layout.h>

namespace somarik::host {

namespace {

constexpr int SCREEN_W = 640;  // the window starts shaped for the 640x200 screen (640x400 has the same shape)
constexpr int SCREEN_H = 200;
constexpr int MIN_WINDOW_PIXELS_W = 160;
constexpr int MIN_WINDOW_PIXELS_H = 100;

bool named_by_user(const char* driver) {
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    return wanted != nullptr && driver != nullptr && std::strstr(wanted, driver) != nullptr;
}

// Real pixels per window unit (2 on a 200% display where SDL scales windows).
double pixel_density(SDL_Window* window) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetWindowSizeInPixels(window, &dw, &dh);
    if (ww <= 0 || dw <= 0) return 1.0;
    return static_cast<double>(dw) / ww;
}

int units(int pixels, double density) { return std::max(1, static_cast<int>(std::lround(pixels / density))); }

int choose_scale(SDL_Window* window, double density) {
    SDL_Rect usable;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return 2;
    return default_scale(static_cast<int>(usable.w * density), static_cast<int>(usable.h * density), SCREEN_W,
                         SCREEN_H);
}

bool is_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// libwayland finds its server through XDG_RUNTIME_DIR, a socket named by a
// full path, or a socket it was handed; without any of them it can only fail,
// and it says so on standard error itself.
bool wayland_reachable() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return is_set("XDG_RUNTIME_DIR") || is_set("WAYLAND_SOCKET") || (display != nullptr && display[0] == '/');
}

// Leaves the Wayland driver out of the ones SDL tries when it cannot be
// reached, so that its stray line does not precede the host's own message.
// The user's SDL_VIDEODRIVER, when given, decides instead.
void skip_unreachable_video_drivers() {
    if (is_set("SDL_VIDEODRIVER") || wayland_reachable()) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (name == nullptr || std::strcmp(name, "wayland") == 0) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

}  // namespace

bool is_off_screen_driver(const char* name) {
    return name != nullptr && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
                               std::strcmp(name, "evdev") == 0);
}

bool SdlWindow::open(int scale, std::string* error) {
    if (!sdl_library_open(error)) return false;
    // SIGTERM and SIGHUP end the run without asking (the runner's own
    // handlers): SDL's would make them a close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the click that focuses the window counts
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");  // presents are paced by the host, never blocked
    skip_unreachable_video_drivers();
    video_ = std::make_unique<SdlSubsystem>(SDL_INIT_VIDEO);
    if (!video_->ok()) {
        *error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (is_off_screen_driver(driver) && !named_by_user(driver)) {
        *error = std::string("no display to open a window on (SDL found only its ") + driver + " video driver)";
        return false;
    }
    PixelSize start = window_pixels(1, SCREEN_W, SCREEN_H);
    window_.reset(SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, start.w, start.h,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // On X11 the window's own shared-memory image takes the screen's changes
    // a rectangle at a time; SDL would otherwise put a 3D renderer behind the
    // surface (a software one where the display has no graphics card) and
    // send the whole window for every change. Elsewhere SDL chooses.
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window_.get()) == nullptr) {
        *error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    double density = pixel_density(window_.get());
    if (scale <= 0) scale = choose_scale(window_.get(), density);
    PixelSize size = window_pixels(scale, SCREEN_W, SCREEN_H);
    SDL_SetWindowMinimumSize(window_.get(), units(MIN_WINDOW_PIXELS_W, density), units(MIN_WINDOW_PIXELS_H, density));
    SDL_SetWindowSize(window_.get(), units(size.w, density), units(size.h, density));
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
    SDL_SetWindowPosition(window_.get(), static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display)),
                          static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display)));
    SDL_ShowWindow(window_.get());
    SDL_StartTextInput();
    return true;
}

}  // namespace somarik::host
