// The part of a real-time host's input that feeds the input feed, once the
// host has turned its events into keys, Alt presses and mouse states. Alt
// presses go through the AltFilter and arrive as AltDown, AltUp (so Alt used
// with another key, or around a change of focus, never steps the window-key
// mode); the mouse becomes one sample per button change, in order, plus
// motion (the motions between two other transitions merged into the last);
// what was held back always goes in before what came after it. A focus loss
// lets go of a held button.
#pragma once

#include <cstdint>
#include <cstddef>
#include <optional>
#include <string>

#include <somarik/host/machine/feed.h>
#include <somarik/host/machine/mouse_driver.h>
#include <somarik/host/run/alt_filter.h>
#include <somarik/host/run/keys.h>

namespace somarik::host {

// Mouse button bits, as the feed's mouse states hold them.
constexpr uint8_t MOUSE_LEFT = 1;
constexpr uint8_t MOUSE_RIGHT = 2;

class LiveInput {
public:
    // The driver is read at each mouse event; it must outlive this object.
    LiveInput(InputFeed& feed, const MouseDriver& driver);

    // alt: 0 the left Alt key, 1 the right one.
    void alt_down(unsigned alt, uint32_t ms);
    void alt_up(unsigned alt);
    // A key other than Alt went down; which Alt keys the host says are down now.
    void other_key_down(bool left_alt_down, bool right_alt_down);
    // An Alt key is held, as the Alt filter sees it.
    bool alt_held() const { return alt_.held(); }
    // One key press into the feed; run is the text it belongs to (0: none).
    void key(uint16_t word, uint32_t run = 0);
    // Typed text (keys_for_text) or one typed character: the key words go into
    // the feed in order, a double-byte character as two; what the system cannot
    // show is left out and counted. The keys of one text share a text run
    // (InputTransition::text_run), so that a field can tell a commit or a
    // paste from keys pressed one at a time; type_char's are those of `run`.
    void type(const TextKeys& text);
    void type_char(uint32_t code_point, uint32_t run = 0);
    // A number for the next text typed in several parts.
    uint32_t new_run() { return ++runs_; }
    // Characters left out since the last call, for the host to report.
    size_t take_dropped();

    // The user asks to close the program: a close request at once.
    void close_request();

    void focus_gained(bool left_alt_down, bool right_alt_down, uint32_t ms);
    void focus_lost();

    // The pointer is on screen pixel (x, y), kept inside the screen. The mouse
    // does nothing without a driver installed.
    bool mouse_installed() const { return driver_.installed; }
    void motion(int16_t x, int16_t y);
    // bit: MOUSE_LEFT or MOUSE_RIGHT; other buttons give 0 and do nothing.
    void button(int16_t x, int16_t y, uint8_t bit, bool down);

    // Feeds what was held back: the merged motion, then finished Alt presses.
    // The host calls it at the end of each batch of events.
    void settle();

private:
    void push(InputTransition t);
    void mouse_sample(int16_t x, int16_t y, uint8_t buttons);

    InputFeed& feed_;
    const MouseDriver& driver_;
    AltFilter alt_;
    uint8_t buttons_ = 0;  // as fed so far
    int16_t last_x_ = 0, last_y_ = 0;
    std::optional<InputTransition> motion_;  // a motion not yet fed
    size_t dropped_ = 0;
    uint32_t runs_ = 0;  // text runs numbered so far
};

// What a host says on standard error about typed characters it left out.
std::string dropped_text_message(size_t dropped);

}  // namespace somarik::host
