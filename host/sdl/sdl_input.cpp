/*
 * Translates SDL events into transitions for the input feed and tells the caller through
 * HostAction what else to do. Pointer motion and finished Alt presses are held back: motion_ keeps
 * just the latest position, and settle pushes it and then the Alt presses before a key, text or
 * button goes in, so the feed keeps the order of the events. Until the mouse driver has been
 * reset, mouse states are applied at once instead of queued. end_batch has to follow the handled
 * events, or a last motion stays held back.
 */
#include "host/sdl/sdl_input.h"

#include "host/sdl/sdl_keys.h"

namespace somarik::host {

namespace {

// Bits of the button state, not SDL's button numbers, in which the right button is 3.
constexpr uint8_t LEFT_BUTTON = 1;
constexpr uint8_t RIGHT_BUTTON = 2;

bool is_alt(SDL_Keycode sym) { return sym == SDLK_LALT || sym == SDLK_RALT; }
// Tells the two Alt keys apart for alt_: 0 is left, 1 is right.
unsigned alt_key(SDL_Keycode sym) { return sym == SDLK_RALT ? 1 : 0; }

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

HostAction window_action(const SDL_WindowEvent& w) {
    switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE: return HostAction::Close;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: return HostAction::Redraw;
    default: return HostAction::None;
    }
}

}  // namespace

SdlInput::SdlInput(InputFeed& feed, const MouseDriver& driver, const View& view)
    : feed_(feed), driver_(driver), view_(view) {}

HostAction SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: return HostAction::Close;
    case SDL_KEYDOWN: return key_down(e.key);
    case SDL_KEYUP: key_up(e.key); return HostAction::None;
    case SDL_TEXTINPUT: text(e.text.text); return HostAction::None;
    case SDL_MOUSEMOTION: mouse_motion(e.motion.x, e.motion.y); return HostAction::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        mouse_button(e.button.x, e.button.y, e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
        return HostAction::None;
    case SDL_RENDER_TARGETS_RESET: return HostAction::Redraw;
    case SDL_RENDER_DEVICE_RESET: return HostAction::RendererReset;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            // An Alt key can already be down when the window gets the focus, without a key event
            // for it, so the present state is read from SDL.
            const Uint8* keys = SDL_GetKeyboardState(nullptr);
            focus_gained(keys[SDL_SCANCODE_LALT] != 0, keys[SDL_SCANCODE_RALT] != 0, e.window.timestamp);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            focus_lost();
        } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
            // The pointer is outside now and sends no more motion events that would clear this.
            over_screen_ = false;
        }
        return window_action(e.window);
    default: return HostAction::None;
    }
}

HostAction SdlInput::key_down(const SDL_KeyboardEvent& k) {
    SDL_Keycode sym = k.keysym.sym;
    uint16_t mod = k.keysym.mod;
    // Pushes the older motion and Alt presses before this key changes the state of alt_.
    settle();
    if (is_alt(sym)) {
        alt_.alt_down(alt_key(sym), k.timestamp);
        return HostAction::None;
    }
    // The event's own modifiers tell which Alt keys are down; alt_ gets them before held() is
    // asked below.
    alt_.forget_released((mod & KMOD_LALT) != 0, (mod & KMOD_RALT) != 0);
    alt_.other_press();
    bool shift = (mod & KMOD_SHIFT) != 0;
    bool ctrl = (mod & KMOD_CTRL) != 0;
    // Holding the key down gives one screenshot: its repeats end here and do not go on to the feed
    // as key words. Paste below does the same.
    if (sym == SDLK_F12) return k.repeat ? HostAction::None : HostAction::Screenshot;
    if ((sym == SDLK_INSERT && shift && !ctrl) || (sym == SDLK_v && shift && ctrl))
        return k.repeat ? HostAction::None : HostAction::Paste;
    if (std::optional<uint16_t> word = key_word_for_press(sym, key_mods(mod, alt_.held())))
        push(key_transition(*word));
    return HostAction::None;
}

void SdlInput::key_up(const SDL_KeyboardEvent& k) {
    // A finished Alt press is fed by the next event, unless that is a focus loss.
    if (is_alt(k.keysym.sym)) alt_.alt_up(alt_key(k.keysym.sym));
}

void SdlInput::text(const char* utf8) {
    settle();
    if (alt_.held()) return;  // Alt with a key gave its Alt word at the press
    push_keys(key_words_for_text(utf8));
}

void SdlInput::push_keys(const std::vector<uint16_t>& words) {
    // The first push settles what was held back; the later ones find nothing left to settle.
    for (uint16_t w : words) push(key_transition(w));
}

void SdlInput::focus_gained(bool left_alt_held, bool right_alt_held, uint32_t ms) {
    alt_.focus_gained(left_alt_held, right_alt_held, ms);
}

void SdlInput::focus_lost() {
    // alt_ has to hear of the loss first, because the mouse sample below may settle and push the
    // Alt presses it still has.
    alt_.focus_lost();
    // The release of a button held now would go to another window.
    if (buttons_ != 0) mouse_sample(last_point_, 0);
}

void SdlInput::mouse_motion(int x, int y) {
    if (!driver_.installed) return;
    ScreenPoint p = window_to_screen(view_, x, y);
    // Noted before the early return, so it stays right even when the screen pixel has not changed.
    over_screen_ = p.inside;
    if (p.x == last_point_.x && p.y == last_point_.y) return;  // still on the same screen pixel
    // settle pushes motion_ ahead of the Alt presses, so motion_ must be older than they are. For
    // move A, Alt, move B this pushes A, Alt down and Alt up, and B is held back afterwards.
    if (alt_.has_presses()) settle();  // an Alt press came before this motion
    last_point_ = p;
    InputTransition t;
    t.kind = InputKind::Mouse;
    t.x = p.x;
    t.y = p.y;
    t.buttons = buttons_;
    if (driver_.resets == 0) {
        feed_.apply(t);  // the program has not started the driver: nobody samples yet
        return;
    }
    // Replaces a motion still held back: of A, B and C with nothing between them only C reaches
    // the feed.
    motion_ = t;
}

void SdlInput::mouse_button(int x, int y, uint8_t button, bool down) {
    if (!driver_.installed) return;
    uint8_t bit = button == SDL_BUTTON_LEFT ? LEFT_BUTTON : button == SDL_BUTTON_RIGHT ? RIGHT_BUTTON : 0;
    if (bit == 0) return;
    settle();
    if (down) alt_.other_press();
    ScreenPoint p = window_to_screen(view_, x, y);
    over_screen_ = p.inside;
    uint8_t buttons = down ? static_cast<uint8_t>(buttons_ | bit) : static_cast<uint8_t>(buttons_ & ~bit);
    // If focus_lost has already reported the left button as up, its late release gives 0 & ~1 = 0,
    // the state already known, and no second sample.
    if (buttons == buttons_) return;
    mouse_sample(p, buttons);
}

void SdlInput::mouse_sample(const ScreenPoint& p, uint8_t buttons) {
    // Kept even if the sample is only applied, so later motions carry the right buttons.
    buttons_ = buttons;
    last_point_ = p;
    InputTransition t;
    t.kind = InputKind::Mouse;
    t.x = p.x;
    t.y = p.y;
    t.buttons = buttons;
    if (driver_.resets == 0)
        feed_.apply(t);
    else
        push(t);
}

void SdlInput::settle() {
    if (motion_) {
        // Goes to feed_ directly: push would call settle again with motion_ still set, without
        // end.
        feed_.push(*motion_);
        motion_.reset();
    }
    for (unsigned n = alt_.take_presses(); n > 0; --n) {
        feed_.push(shift_transition(InputKind::AltDown));
        feed_.push(shift_transition(InputKind::AltUp));
    }
}

void SdlInput::push(InputTransition t) {
    settle();  // what was held back came first
    feed_.push(std::move(t));
}

void SdlInput::end_batch() { settle(); }

}  // namespace somarik::host
