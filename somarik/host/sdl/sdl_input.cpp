#include <somarik/host/sdl/sdl_input.h>

#include <optional>

#include <somarik/host/run/keys.h>
#include <somarik/host/sdl/sdl_keys.h>

namespace somarik::host {

namespace {

bool is_alt(SDL_Keycode sym) { return sym == SDLK_LALT || sym == SDLK_RALT; }
unsigned alt_key(SDL_Keycode sym) { return sym == SDLK_RALT ? 1 : 0; }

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
    : live_(feed, driver), view_(view) {}

HostAction SdlInput::handle(const SDL_Event& e) {
    if (e.type != SDL_TEXTINPUT) type_pending_text();
    switch (e.type) {
    case SDL_QUIT: return HostAction::Close;
    case SDL_KEYDOWN: return key_down(e.key);
    case SDL_KEYUP: key_up(e.key); return HostAction::None;
    case SDL_TEXTINPUT:
        text(e.text.text);
        return editing("", 0, 0);  // the committed text takes the composition's place
    case SDL_TEXTEDITING: return editing(e.edit.text, e.edit.start, e.edit.length);
    case SDL_TEXTEDITING_EXT: {
        HostAction action = editing(e.editExt.text != nullptr ? e.editExt.text : "", e.editExt.start,
                                    e.editExt.length);
        SDL_free(e.editExt.text);
        return action;
    }
    case SDL_MOUSEMOTION: mouse_motion(e.motion.x, e.motion.y); return HostAction::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        mouse_button(e.button.x, e.button.y, e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
        return HostAction::None;
    case SDL_RENDER_TARGETS_RESET: return HostAction::Redraw;
    case SDL_RENDER_DEVICE_RESET: return HostAction::RendererReset;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            const Uint8* keys = SDL_GetKeyboardState(nullptr);
            focus_gained(keys[SDL_SCANCODE_LALT] != 0, keys[SDL_SCANCODE_RALT] != 0, e.window.timestamp);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            focus_lost();
            return editing("", 0, 0);  // the input method lets go of what it composed
        } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
            over_screen_ = false;
        }
        return window_action(e.window);
    default: return HostAction::None;
    }
}

HostAction SdlInput::key_down(const SDL_KeyboardEvent& k) {
    SDL_Keycode sym = k.keysym.sym;
    uint16_t mod = k.keysym.mod;
    if (is_alt(sym)) {
        live_.alt_down(alt_key(sym), k.timestamp);
        return HostAction::None;
    }
    live_.other_key_down((mod & KMOD_LALT) != 0, (mod & KMOD_RALT) != 0);
    bool shift = (mod & KMOD_SHIFT) != 0;
    bool ctrl = (mod & KMOD_CTRL) != 0;
    if (sym == SDLK_F12) return k.repeat ? HostAction::None : HostAction::Screenshot;
    if ((sym == SDLK_INSERT && shift && !ctrl) || (sym == SDLK_v && shift && ctrl))
        return k.repeat ? HostAction::None : HostAction::Paste;
    if (std::optional<uint16_t> word = key_word_for_press(sym, key_mods(mod, live_.alt_held()))) live_.key(*word);
    return HostAction::None;
}

void SdlInput::key_up(const SDL_KeyboardEvent& k) {
    if (is_alt(k.keysym.sym)) live_.alt_up(alt_key(k.keysym.sym));
}

void SdlInput::end_batch() {
    type_pending_text();
    live_.settle();
}

void SdlInput::text(const char* utf8) {
    live_.settle();
    if (live_.alt_held()) return;  // Alt with a key gave its Alt word at the press
    pending_text_ += utf8;
}

HostAction SdlInput::editing(const char* utf8, int32_t start, int32_t length) {
    composition_ = {utf8, start, length};
    return HostAction::Compose;
}

void SdlInput::type_pending_text() {
    if (pending_text_.empty()) return;
    live_.type(keys_for_text(pending_text_));
    pending_text_.clear();
}

size_t SdlInput::paste(std::string_view utf8, size_t max_chars) {
    type_pending_text();
    TextKeys keys = keys_for_text(utf8, max_chars);
    live_.type(keys);
    return keys.characters;
}

void SdlInput::focus_gained(bool left_alt_held, bool right_alt_held, uint32_t ms) {
    live_.focus_gained(left_alt_held, right_alt_held, ms);
}

void SdlInput::focus_lost() { live_.focus_lost(); }

void SdlInput::mouse_motion(int x, int y) {
    if (!live_.mouse_installed()) return;
    ScreenPoint p = window_to_screen(view_, x, y);
    over_screen_ = p.inside;
    live_.motion(p.x, p.y);
}

void SdlInput::mouse_button(int x, int y, uint8_t button, bool down) {
    if (!live_.mouse_installed()) return;
    uint8_t bit = button == SDL_BUTTON_LEFT ? MOUSE_LEFT : button == SDL_BUTTON_RIGHT ? MOUSE_RIGHT : 0;
    if (bit == 0) return;
    ScreenPoint p = window_to_screen(view_, x, y);
    over_screen_ = p.inside;
    live_.button(p.x, p.y, bit, down);
}

}  // namespace somarik::host
