/*
 * Puts a notice in the window title with a deadline, which later tick calls check before restoring
 * the plain title.
 */
#include <somarik/host/sdl/sdl_title.h>

#include <somarik/host/sdl/sdl_window.h>

namespace somarik::host {

std::string notice_title(const std::string& message) { return std::string(WINDOW_TITLE) + " \xE2\x80\x94 " + message; }

void TitleNotice::show(const std::string& message, uint64_t now_ms) {
    SDL_SetWindowTitle(window_, notice_title(message).c_str());
    shown_ = true;
    // A newer notice replaces the current one and restarts its time.
    until_ms_ = now_ms + SHOWN_MS;
}

void TitleNotice::tick(uint64_t now_ms) {
    if (!shown_ || now_ms < until_ms_) return;
    SDL_SetWindowTitle(window_, WINDOW_TITLE);
    shown_ = false;
}

}  // namespace somarik::host
