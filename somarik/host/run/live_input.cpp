/*
 * Orders keys, Alt presses and mouse states into the input feed. Motions and finished Alt presses
 * are held back, in motion_ and the Alt filter, and settle feeds them before whatever comes next.
 * Keys reach the feed through push, which settles first; mouse samples do so too once the driver
 * has been reset, and before that they are applied to the feed directly.
 */
#include <somarik/host/run/live_input.h>

namespace somarik::host {

namespace {

InputTransition key_transition(uint16_t word) {
    InputTransition t;
    t.kind = InputKind::Key;
    t.key = word;
    return t;
}

InputTransition shift_transition(InputKind kind) {
    InputTransition t;
    t.kind = kind;
    return t;
}

InputTransition mouse_transition(int16_t x, int16_t y, uint8_t buttons) {
    InputTransition t;
    t.kind = InputKind::Mouse;
    t.x = x;
    t.y = y;
    t.buttons = buttons;
    return t;
}

}  // namespace

LiveInput::LiveInput(InputFeed& feed, const MouseDriver& driver) : feed_(feed), driver_(driver) {}

void LiveInput::alt_down(unsigned alt, uint32_t ms) {
    // Another Alt press shows that no focus loss followed the last one, so that finished press can
    // go in now.
    settle();
    alt_.alt_down(alt, ms);
}

void LiveInput::alt_up(unsigned alt) {
    // A finished Alt press is fed by the next event, unless that is a focus loss.
    alt_.alt_up(alt);
}

void LiveInput::other_key_down(bool left_alt_down, bool right_alt_down) {
    settle();
    // Must come before other_press, which arms the filter again only when no Alt key is held; a
    // stale held bit would prevent that.
    alt_.forget_released(left_alt_down, right_alt_down);
    alt_.other_press();
}

void LiveInput::key(uint16_t word) { push(key_transition(word)); }

void LiveInput::type(const TextKeys& text) {
    for (uint16_t word : text.words) key(word);
    dropped_ += text.dropped;
}

void LiveInput::type_char(uint32_t code_point) {
    std::optional<CharKeys> keys = keys_for_code_point(code_point);
    if (!keys) {
        ++dropped_;
        return;
    }
    for (uint8_t i = 0; i < keys->count; ++i) key(keys->words[i]);
}

size_t LiveInput::take_dropped() {
    size_t n = dropped_;
    dropped_ = 0;
    return n;
}

std::string dropped_text_message(size_t dropped) {
    return std::to_string(dropped) + (dropped == 1 ? " character" : " characters") +
           " typed that the system cannot show " + (dropped == 1 ? "was" : "were") + " left out";
}

void LiveInput::focus_gained(bool left_alt_down, bool right_alt_down, uint32_t ms) {
    alt_.focus_gained(left_alt_down, right_alt_down, ms);
}

void LiveInput::close_request() { feed_.request_close(); }

void LiveInput::focus_lost() {
    alt_.focus_lost();
    // The release of a button held now would go to another window.
    if (buttons_ != 0) mouse_sample(last_x_, last_y_, 0);
}

void LiveInput::motion(int16_t x, int16_t y) {
    if (!driver_.installed) return;
    if (x == last_x_ && y == last_y_) return;  // still on the same screen pixel
    // settle feeds motion before Alt presses, so without this the new motion would overtake an Alt
    // press made earlier.
    if (alt_.has_presses()) settle();  // an Alt press came before this motion
    last_x_ = x;
    last_y_ = y;
    InputTransition t = mouse_transition(x, y, buttons_);
    if (driver_.resets == 0) {
        feed_.apply(t);  // the program has not started the driver: nobody samples yet
        return;
    }
    // Replaces a motion still waiting: moves to x 10, 11 and 12 with nothing between them feed one
    // sample, at 12.
    motion_ = t;
}

void LiveInput::button(int16_t x, int16_t y, uint8_t bit, bool down) {
    if (!driver_.installed || bit == 0) return;
    settle();
    if (down) alt_.other_press();
    // With left held (1), right going down gives 3, and left going up then gives 2.
    uint8_t buttons = down ? static_cast<uint8_t>(buttons_ | bit) : static_cast<uint8_t>(buttons_ & ~bit);
    // No change, no sample: the late release of a button that focus_lost already let go ends here.
    if (buttons == buttons_) return;
    mouse_sample(x, y, buttons);
}

void LiveInput::mouse_sample(int16_t x, int16_t y, uint8_t buttons) {
    buttons_ = buttons;
    last_x_ = x;
    last_y_ = y;
    InputTransition t = mouse_transition(x, y, buttons);
    if (driver_.resets == 0)
        feed_.apply(t);
    else
        push(t);
}

void LiveInput::settle() {
    if (motion_) {
        feed_.push(*motion_);
        motion_.reset();
    }
    // take_presses empties the count as it reads it, so a second settle feeds nothing twice.
    for (unsigned n = alt_.take_presses(); n > 0; --n) {
        feed_.push(shift_transition(InputKind::AltDown));
        feed_.push(shift_transition(InputKind::AltUp));
    }
}

void LiveInput::push(InputTransition t) {
    settle();  // what was held back came first
    feed_.push(std::move(t));
}

}  // namespace somarik::host
