// SDL events into the input feed. Keys become key words (sdl_keys.h); Alt
// presses go through the AltFilter and arrive as AltDown, AltUp; the mouse
// becomes one sample per button change, in order, plus motion (the motions
// between two other transitions merged into the last). Host keys and window events come
// back as actions for the host to carry out:
//   F12                          screenshot of the screen into the current folder
//   Shift+Insert, Ctrl+Shift+V   paste the clipboard's text as key presses
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "host/feed.h"
#include "host/mouse_driver.h"
#include "host/alt_filter.h"
#include "host/sdl/sdl_layout.h"

namespace somarik::host {

enum class HostAction : uint8_t {
    None,
    Screenshot,
    Paste,
    Redraw,  // the window's size changed or it was uncovered
    RendererReset,  // the renderer lost its textures
    Close,  // the user closed the window
};

class SdlInput {
public:
    // The view is read at each mouse event; it must outlive this object.
    SdlInput(InputFeed& feed, const MouseDriver& driver, const View& view);

    HostAction handle(const SDL_Event& event);
    // The end of one batch of events: a merged motion goes into the feed.
    void end_batch();

    void push_keys(const std::vector<uint16_t>& words);
    // The window system's pointer lies over the screen (not a bar or outside).
    bool pointer_over_screen() const { return over_screen_; }

    // Parts of handle(), for window events whose state comes from SDL.
    void focus_gained(bool left_alt_held, bool right_alt_held, uint32_t ms);
    void focus_lost();

private:
    HostAction key_down(const SDL_KeyboardEvent& key);
    void key_up(const SDL_KeyboardEvent& key);
    void text(const char* utf8);
    void mouse_motion(int x, int y);
    void mouse_button(int x, int y, uint8_t button, bool down);
    // Feeds what was held back: the merged motion, then finished Alt presses.
    void settle();
    void push(InputTransition t);
    void mouse_sample(const ScreenPoint& p, uint8_t buttons);

    InputFeed& feed_;
    const MouseDriver& driver_;
    const View& view_;
    AltFilter alt_;
    uint8_t buttons_ = 0;  // as fed so far
    ScreenPoint last_point_;
    std::optional<InputTransition> motion_;  // a motion not yet fed
    bool over_screen_ = false;
};

}  // namespace somarik::host
