// The window of the window host: SDL's video and one resizable window
// titled "SOMARIK Window System", sized in real pixels (so it is sharp and of
// the same size on a 200% display). The host draws into the window's own
// surface (sdl_present.h): no renderer.
#pragma once

#include <somarik/host/sdl/sdl_library.h>

#include <memory>
#include <string>

#include <somarik/host/sdl/sdl_handles.h>

namespace somarik::host {

constexpr const char* WINDOW_TITLE = "SOMARIK Window System";

class SdlWindow {
public:
    // scale 0 picks one that fits the display. False, with what is missing,
    // when there is no display to open a window on.
    bool open(int scale, std::string* error);

    SDL_Window* window() const { return window_.get(); }

private:
    std::unique_ptr<SdlSubsystem> video_;
    SdlWindowHandle window_;
};

// SDL's video drivers that show nothing on a display: chosen only when asked for.
bool is_off_screen_driver(const char* name);

}  // namespace somarik::host
