/*
 * Loads SDL with dlopen and fills the shared function table, all or nothing. The define must
 * precede the include: it keeps the SDL names plain here, so that they can name the table's
 * members.
 */
#define SOMARIK_SDL_TABLE_BY_HAND
#include <somarik/host/sdl/sdl_library.h>

#include <dlfcn.h>

#include <type_traits>

namespace somarik::host {

SdlFunctions sdl_functions;

namespace {

struct OpenResult {
    bool ok = false;
    std::string error;
};

OpenResult open_library() {
    OpenResult r;
    void* library = dlopen(SDL_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        r.error = std::string("a window needs the SDL library (") + SDL_LIBRARY_FILE +
                  ", Debian's libsdl2-2.0-0), which cannot be opened: " + (why != nullptr ? why : "not found");
        return r;
    }
    // Filled aside and copied to sdl_functions only when every name was found, so a failed open
    // leaves the shared table untouched.
    SdlFunctions f;
    const char* missing = nullptr;
    const auto look_up = [&](auto& entry, const char* name) {
        void* symbol = dlsym(library, name);
        if (symbol == nullptr && missing == nullptr) missing = name;
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(symbol);
    };
#define SOMARIK_SDL_LOOK_UP(name) look_up(f.name, #name);
    SOMARIK_SDL_FUNCTIONS(SOMARIK_SDL_LOOK_UP)
#undef SOMARIK_SDL_LOOK_UP
    if (missing != nullptr) {
        r.error = std::string("the SDL library (") + SDL_LIBRARY_FILE + ") has no " + missing + ": SDL 2.26 or later is needed";
        dlclose(library);
        return r;
    }
    sdl_functions = f;  // the library stays open for the rest of the process
    r.ok = true;
    return r;
}

// Null until sdl_library_open is called, so sdl_library_is_open can answer without loading
// anything.
const OpenResult* opened = nullptr;

}  // namespace

bool sdl_library_open(std::string* error) {
    // The static runs open_library once and keeps a failure too: later calls report it without
    // trying again.
    static const OpenResult result = open_library();
    opened = &result;
    if (!result.ok && error != nullptr) *error = result.error;
    return result.ok;
}

bool sdl_library_is_open() { return opened != nullptr && opened->ok; }

}  // namespace somarik::host
