// The window host's clipboard for the program's Copy and Paste: the desktop's
// own, through SDL.
#include <string>

#include <somarik/host/sdl/sdl_handles.h>
#include <somarik/host/sdl/sdl_machine.h>

namespace somarik::host {

bool SdlMachine::clipboard_put(std::string_view utf8) {
    const std::string text(utf8);
    return SDL_SetClipboardText(text.c_str()) == 0;
}

bool SdlMachine::clipboard_get(std::string* utf8) {
    utf8->clear();
    if (!SDL_HasClipboardText()) return false;
    SdlText text(SDL_GetClipboardText());
    if (!text) return false;
    utf8->assign(text.get());
    return !utf8->empty();
}

}  // namespace somarik::host
