// Owning handles for SDL objects: each is released exactly once, in reverse
// order of creation, however the run ends.
#pragma once

#include <somarik/host/sdl/sdl_library.h>

#include <memory>

namespace somarik::host {

struct SdlWindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct SdlTextDeleter {
    void operator()(char* text) const { SDL_free(text); }
};

using SdlWindowHandle = std::unique_ptr<SDL_Window, SdlWindowDeleter>;
using SdlText = std::unique_ptr<char, SdlTextDeleter>;  // strings SDL hands out (clipboard)

// One SDL subsystem (video, audio), started by the constructor and shut down
// by the destructor when it started.
class SdlSubsystem {
public:
    explicit SdlSubsystem(Uint32 flags) : flags_(flags), ok_(SDL_InitSubSystem(flags) == 0) {}
    ~SdlSubsystem() {
        if (ok_) SDL_QuitSubSystem(flags_);
    }
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;
    bool ok() const { return ok_; }

private:
    Uint32 flags_;
    bool ok_;
};

}  // namespace somarik::host
