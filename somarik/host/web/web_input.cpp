/*
 * Sorts the page's events into calls on one LiveInput, which feeds the machine. A key press is
 * first told apart as an Alt key or another key; the others become a key word through web_keys.h
 * or, failing that, a character. Mouse moves and buttons refresh over_screen_ from the event
 * itself, and Leave clears it.
 */
#include <somarik/host/web/web_input.h>

#include <optional>

#include <somarik/host/web/web_keys.h>

namespace somarik::host {

namespace {

// The result only views the event's strings, so it must not outlive e.
DomKey dom_key(const WebEvent& e) { return {e.key, e.code, e.mods}; }

}  // namespace

WebInput::WebInput(InputFeed& feed, const MouseDriver& driver) : live_(feed, driver) {}

void WebInput::handle(const WebEvent& e) {
    switch (e.kind) {
    case WebEventKind::None: break;
    case WebEventKind::KeyDown: key_down(e); break;
    case WebEventKind::KeyUp: key_up(e); break;
    case WebEventKind::Char: live_.type_char(e.code_point); break;
    case WebEventKind::MouseMove: mouse_motion(e); break;
    case WebEventKind::MouseDown: mouse_button(e, true); break;
    case WebEventKind::MouseUp: mouse_button(e, false); break;
    case WebEventKind::Leave: over_screen_ = false; break;
    case WebEventKind::FocusIn: live_.focus_gained(false, false, e.ms); break;  // the page cannot see which keys are down
    case WebEventKind::FocusOut: live_.focus_lost(); break;
    case WebEventKind::Close: live_.close_request(); break;
    }
}

void WebInput::key_down(const WebEvent& e) {
    DomKey press = dom_key(e);
    if (is_alt_key(press)) {
        live_.alt_down(is_right_alt(press) ? 1 : 0, e.ms);
        return;
    }
    // The page reports only whether some Alt key is down.
    bool alt = (e.mods & dom_mod::ALT) != 0;
    // Comes before the host_key return, so LiveInput also hears of presses the page acted on
    // itself.
    live_.other_key_down(alt, alt);
    if (e.host_key) return;
    if (std::optional<uint16_t> word = key_word_for_dom(press, live_.alt_held()))
        live_.key(*word);
    else if (std::optional<uint32_t> cp = typed_code_point(press, live_.alt_held()))
        live_.type_char(*cp);  // a character one key word does not type: two, or none
}

void WebInput::key_up(const WebEvent& e) {
    DomKey press = dom_key(e);
    // Releases of other keys are dropped: a key word is fed on the press alone.
    if (is_alt_key(press)) live_.alt_up(is_right_alt(press) ? 1 : 0);
}

void WebInput::mouse_motion(const WebEvent& e) {
    over_screen_ = e.inside;
    live_.motion(e.x, e.y);
}

void WebInput::mouse_button(const WebEvent& e, bool down) {
    over_screen_ = e.inside;
    // The middle button gives bit 0; its position still goes on.
    uint8_t bit = e.button == DOM_LEFT ? MOUSE_LEFT : e.button == DOM_RIGHT ? MOUSE_RIGHT : 0;
    live_.button(e.x, e.y, bit, down);
}

}  // namespace somarik::host
