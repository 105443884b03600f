// SDL events into the input feed: keys become key words (sdl_keys.h), window
// points become screen pixels (sdl_layout.h), and LiveInput feeds them by the
// rules every real-time host shares (Alt presses, merged motion, order).
// Host keys and window events come back as actions for the host to carry out:
//   F12                          screenshot of the screen into the current folder
//   Shift+Insert, Ctrl+Shift+V   paste the clipboard's text as key presses
// Typed text, including what a desktop input method commits, becomes keys; a
// double-byte character two (its Shift-JIS lead and trail bytes). SDL hands
// a long commit over in parts, one text event after the other: the parts of
// one run of text events are typed as one text. What the input method is
// still composing comes as editing events (SDL_TEXTEDITING, and
// SDL_TEXTEDITING_EXT for a long text, whose text handle() frees): the host
// shows it (host/picture/composition.h).
#pragma once

#include <somarik/host/sdl/sdl_library.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <somarik/host/machine/feed.h>
#include <somarik/host/machine/mouse_driver.h>
#include <somarik/host/picture/composition.h>
#include <somarik/host/run/live_input.h>
#include <somarik/host/sdl/sdl_layout.h>

namespace somarik::host {

enum class HostAction : uint8_t {
    None,
    Screenshot,
    Paste,
    Redraw,  // the window's size changed or it was uncovered
    RendererReset,  // the renderer lost its textures
    Compose,  // what the input method composes came anew (composition())
    Close,  // the user asks to close the window: a close request for the program
};

class SdlInput {
public:
    // The view is read at each mouse event; it must outlive this object.
    SdlInput(InputFeed& feed, const MouseDriver& driver, const View& view);

    HostAction handle(const SDL_Event& event);
    // The end of one batch of events: what was held back goes into the feed.
    void end_batch();

    // Pasted text, at most max_chars characters of it, typed as keys; returns
    // how many characters the whole text has.
    size_t paste(std::string_view utf8, size_t max_chars);
    // Typed or pasted characters left out since the last call: the system
    // cannot show them.
    size_t take_dropped() { return live_.take_dropped(); }
    // What the input method is composing now (empty text: nothing).
    const Composition& composition() const { return composition_; }
    // The window system's pointer lies over the screen (not a bar or outside).
    bool pointer_over_screen() const { return over_screen_; }

    // Parts of handle(), for window events whose state comes from SDL.
    void focus_gained(bool left_alt_held, bool right_alt_held, uint32_t ms);
    void focus_lost();

private:
    HostAction key_down(const SDL_KeyboardEvent& key);
    void key_up(const SDL_KeyboardEvent& key);
    void text(const char* utf8);
    // The input method's text so far (Compose: the machine shows it).
    HostAction editing(const char* utf8, int32_t start, int32_t length);
    void type_pending_text();
    void mouse_motion(int x, int y);
    void mouse_button(int x, int y, uint8_t button, bool down);

    LiveInput live_;
    const View& view_;
    bool over_screen_ = false;
    std::string pending_text_;  // the text events of the run so far
    Composition composition_;
};

}  // namespace somarik::host
