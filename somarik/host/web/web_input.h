// The page's events into the input feed: keys become key words
// (web_keys.h), and LiveInput feeds them by the rules every real-time host
// shares (Alt presses, merged motion, order, a focus loss letting go of a
// held button). Text arrives as characters one by one: what the page pasted,
// and what an input method committed; a double-byte character becomes two
// keys (its Shift-JIS lead and trail bytes), what the system cannot show is
// left out and counted. What the input method is still composing comes as
// its text with the cursor or the segment being converted, for the machine
// to show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <somarik/host/machine/feed.h>
#include <somarik/host/machine/mouse_driver.h>
#include <somarik/host/picture/composition.h>
#include <somarik/host/run/live_input.h>

namespace somarik::host {

enum class WebEventKind : uint8_t {
    None,
    KeyDown,
    KeyUp,
    Char,  // one character of pasted or committed text
    MouseMove,
    MouseDown,
    MouseUp,
    Leave,  // the pointer left the screen
    FocusIn,  // the screen got the keyboard focus
    FocusOut,
    Close,  // the page's close button: a close request for the program
    Compose,  // what the input method composes now (text empty: it ended)
};

// One event as the page reports it.
struct WebEvent {
    WebEventKind kind = WebEventKind::None;
    std::string key;  // KeyDown, KeyUp: the DOM `key` and `code`
    std::string code;
    uint8_t mods = 0;  // dom_mod bits
    bool repeat = false;
    bool host_key = false;  // a press the page acted on itself (screenshot, paste)
    uint32_t code_point = 0;  // Char
    // Char: the page's number for the text it belongs to (one commit, one
    // paste); 0 for a character a key typed by itself.
    uint32_t run = 0;
    std::string text;  // Compose: the text, UTF-8
    int32_t cursor = 0;  // Compose: characters before the cursor or the segment being converted
    int32_t segment = 0;  // Compose: characters in that segment (0: a cursor only)
    int16_t x = 0, y = 0;  // mouse events: the screen pixel, kept inside the screen
    bool inside = false;  // the pointer lies on the screen
    uint8_t button = 0;  // DOM numbering: 0 left, 1 middle, 2 right
    uint32_t ms = 0;  // the event's time stamp
};

class WebInput {
public:
    static constexpr uint8_t DOM_LEFT = 0;
    static constexpr uint8_t DOM_RIGHT = 2;

    WebInput(InputFeed& feed, const MouseDriver& driver);

    void handle(const WebEvent& event);
    // The end of one batch of events: what was held back goes into the feed.
    void end_batch() { live_.settle(); }
    bool pointer_over_screen() const { return over_screen_; }
    // What the input method composes now (empty text: nothing).
    const Composition& composition() const { return composition_; }
    // Characters left out since the last call: the system cannot show them.
    size_t take_dropped() { return live_.take_dropped(); }

private:
    void key_down(const WebEvent& e);
    void key_up(const WebEvent& e);
    void mouse_motion(const WebEvent& e);
    void mouse_button(const WebEvent& e, bool down);
    void typed_char(const WebEvent& e);

    LiveInput live_;
    bool over_screen_ = false;
    uint32_t page_run_ = 0;  // the page's number of the last text
    uint32_t run_ = 0;  // the feed's number for it
    Composition composition_;
};

}  // namespace somarik::host
