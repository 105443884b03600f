// Alt presses for the window-key mode. A press is held back until Alt goes up
// again, and it counts only when no other key or mouse button was pressed
// meanwhile and the window kept the focus throughout: so Alt used with another
// key (Alt+X, Alt+drag, Alt+Tab to another window) never steps the mode, nor
// do the Alt transitions the window system reports around a focus change
// (it sends Alt's release just before the focus loss, so a finished press is
// kept until the next event shows that no focus loss follows it). The host
// then feeds one AltDown and one AltUp, however short the press was, and the
// Alt state of the input feed always ends up.
#pragma once

#include <cstdint>

namespace somarik::host {

class AltFilter {
public:
    static constexpr uint32_t FOCUS_SETTLE_MS = 100;  // Alt pressed this soon after gaining focus came with it

    // key: 0 left Alt, 1 right Alt. Repeats while held are harmless.
    void alt_down(unsigned key, uint32_t ms);
    void alt_up(unsigned key);
    // The whole Alt presses that count, finished since the last call; call it
    // when the next event is not a focus loss, or when no event follows.
    unsigned take_presses();
    bool has_presses() const { return finished_ > 0; }
    // Any other key or a mouse button was pressed.
    void other_press();
    // Which Alt keys the window system says are down now.
    void focus_gained(bool left_held, bool right_held, uint32_t ms);
    void focus_lost();
    // Forgets an Alt key the window system says is up (its release went astray).
    void forget_released(bool left_held, bool right_held);

    bool held() const { return held_ != 0; }

private:
    uint8_t held_ = 0;  // bits of the Alt keys down
    bool pending_ = false;  // a press that may count is under way
    unsigned finished_ = 0;  // presses that count, unless a focus loss follows at once
    bool armed_ = true;  // a new press may count: Alt was seen up while the window had the focus
    bool focus_known_ = false;
    uint32_t focus_ms_ = 0;
};

}  // namespace somarik::host
