// The window's title as a notice board: what the user must hear of that the
// program's screen cannot say (typed characters left out) shows after the
// window's own title for a few seconds, so that a user who started the
// program from a desktop, with no terminal, sees it too.
#pragma once

#include <cstdint>
#include <string>

#include <somarik/host/sdl/sdl_library.h>

namespace somarik::host {

class TitleNotice {
public:
    static constexpr uint32_t SHOWN_MS = 5000;

    explicit TitleNotice(SDL_Window* window) : window_(window) {}

    // The title is WINDOW_TITLE, a dash and the message until SHOWN_MS from now.
    void show(const std::string& message, uint64_t now_ms);
    // The window's own title again once the notice's time is up.
    void tick(uint64_t now_ms);

private:
    SDL_Window* window_;
    bool shown_ = false;
    uint64_t until_ms_ = 0;
};

// The title that shows a notice.
std::string notice_title(const std::string& message);

}  // namespace somarik::host
