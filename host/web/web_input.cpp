#include "host/web/web_input.h"

#include "host/keys.h"
#include "host/web/web_keys.h"

namespace somarik::host {

namespace {

constexpr uint8_t LEFT_BUTTON = 1;
constexpr uint8_t RIGHT_BUTTON = 2;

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

// The result holds views into the event's strings, so it must not outlive e.
DomKey dom_key(const WebEvent& e) { return {e.key, e.code, e.mods}; }

}  // namespace

WebInput::WebInput(InputFeed& feed, const MouseDriver& driver) : feed_(feed), driver_(driver) {}

void WebInput::handle(const WebEvent& e) {
    switch (e.kind) {
    case WebEventKind::None: break;
    case WebEventKind::KeyDown: key_down(e); break;
    case WebEventKind::KeyUp: key_up(e); break;
    case WebEventKind::Char: paste_char(e.code_point); break;
    case WebEventKind::MouseMove: mouse_motion(e); break;
    case WebEventKind::MouseDown: mouse_button(e, true); break;
    case WebEventKind::MouseUp: mouse_button(e, false); break;
    case WebEventKind::Leave: over_screen_ = false; break;
    case WebEventKind::FocusIn: alt_.focus_gained(false, false, e.ms); break;  // the page cannot see which keys are down
    case WebEventKind::FocusOut: focus_lost(); break;
    }
}

void WebInput::key_down(const WebEvent& e) {
    DomKey press = dom_key(e);
    settle();
    if (is_alt_key(press)) {
        alt_.alt_down(is_right_alt(press) ? 1 : 0, e.ms);
        return;
    }
    // The page reports only whether some Alt key is down.
    bool alt = (e.mods & dom_mod::ALT) != 0;
    alt_.forget_released(alt, alt);
    alt_.other_press();
    if (e.host_key) return;
    if (std::optional<uint16_t> word = key_word_for_dom(press, alt_.held())) push(key_transition(*word));
}

void WebInput::key_up(const WebEvent& e) {
    // A finished Alt press is fed by the next event, unless that is a focus loss.
    DomKey press = dom_key(e);
    if (is_alt_key(press)) alt_.alt_up(is_right_alt(press) ? 1 : 0);
}

void WebInput::paste_char(uint32_t code_point) {
    if (std::optional<uint16_t> word = key_for_code_point(code_point)) push(key_transition(*word));
}

void WebInput::focus_lost() {
    alt_.focus_lost();
    // The release of a button held now would go to another window.
    if (buttons_ != 0) mouse_sample(last_x_, last_y_, 0);
}

void WebInput::mouse_motion(const WebEvent& e) {
    over_screen_ = e.inside;
    if (!driver_.installed) return;
    if (e.x == last_x_ && e.y == last_y_) return;  // still on the same screen pixel
    if (alt_.has_presses()) settle();  // an Alt press came before this motion
    last_x_ = e.x;
    last_y_ = e.y;
    InputTransition t;
    t.kind = InputKind::Mouse;
    t.x = e.x;
    t.y = e.y;
    t.buttons = buttons_;
    if (driver_.resets == 0) {
        feed_.apply(t);  // the program has not started the driver: nobody samples yet
        return;
    }
    motion_ = t;
}

void WebInput::mouse_button(const WebEvent& e, bool down) {
    over_screen_ = e.inside;
    if (!driver_.installed) return;
    uint8_t bit = e.button == DOM_LEFT ? LEFT_BUTTON : e.button == DOM_RIGHT ? RIGHT_BUTTON : 0;
    if (bit == 0) return;
    settle();
    if (down) alt_.other_press();
    uint8_t buttons = down ? static_cast<uint8_t>(buttons_ | bit) : static_cast<uint8_t>(buttons_ & ~bit);
    if (buttons == buttons_) return;
    mouse_sample(e.x, e.y, buttons);
}

void WebInput::mouse_sample(int16_t x, int16_t y, uint8_t buttons) {
    buttons_ = buttons;
    last_x_ = x;
    last_y_ = y;
    InputTransition t;
    t.kind = InputKind::Mouse;
    t.x = x;
    t.y = y;
    t.buttons = buttons;
    if (driver_.resets == 0)
        feed_.apply(t);
    else
        push(t);
}

void WebInput::settle() {
    if (motion_) {
        feed_.push(*motion_);
        motion_.reset();
    }
    for (unsigned n = alt_.take_presses(); n > 0; --n) {
        feed_.push(shift_transition(InputKind::AltDown));
        feed_.push(shift_transition(InputKind::AltUp));
    }
}

void WebInput::push(InputTransition t) {
    settle();  // what was held back came first
    feed_.push(std::move(t));
}

}  // namespace somarik::host
