// The SDL library, opened at run time: the window host's only way to SDL.
//
// The programs do not link SDL: a run without a window (headless, a script,
// the tests) never loads it or the libraries it brings. The first window
// opens libSDL2-2.0.so.0 and looks up every function the host calls, listed
// once below; each SDL call in the host's files goes through that table
// (the names are macros for its entries), so the host reads as plain SDL.
// A function missing from the list fails the link, as SDL itself is not
// linked. Include this instead of <SDL.h>.
#pragma once

#include <SDL.h>

#include <string>

// Every SDL function the window host calls.
#define SOMARIK_SDL_FUNCTIONS(X)                                                                                  \
    X(SDL_CloseAudioDevice)                                                                                       \
    X(SDL_CreateWindow)                                                                                           \
    X(SDL_DestroyWindow)                                                                                          \
    X(SDL_FillRect)                                                                                               \
    X(SDL_free)                                                                                                   \
    X(SDL_GetClipboardText)                                                                                       \
    X(SDL_GetCurrentVideoDriver)                                                                                  \
    X(SDL_GetDisplayUsableBounds)                                                                                 \
    X(SDL_GetError)                                                                                               \
    X(SDL_GetKeyboardState)                                                                                       \
    X(SDL_GetNumVideoDrivers)                                                                                     \
    X(SDL_GetQueuedAudioSize)                                                                                     \
    X(SDL_GetTicks)                                                                                               \
    X(SDL_GetVideoDriver)                                                                                         \
    X(SDL_GetWindowDisplayIndex)                                                                                  \
    X(SDL_GetWindowDisplayMode)                                                                                   \
    X(SDL_GetWindowSize)                                                                                          \
    X(SDL_GetWindowSizeInPixels)                                                                                  \
    X(SDL_GetWindowSurface)                                                                                       \
    X(SDL_HasClipboardText)                                                                                       \
    X(SDL_InitSubSystem)                                                                                          \
    X(SDL_LockSurface)                                                                                            \
    X(SDL_MapRGB)                                                                                                 \
    X(SDL_OpenAudioDevice)                                                                                        \
    X(SDL_PauseAudioDevice)                                                                                       \
    X(SDL_PollEvent)                                                                                              \
    X(SDL_QueueAudio)                                                                                             \
    X(SDL_Quit)                                                                                                   \
    X(SDL_QuitSubSystem)                                                                                          \
    X(SDL_SetClipboardText)                                                                                       \
    X(SDL_SetHint)                                                                                                \
    X(SDL_SetTextInputRect)                                                                                       \
    X(SDL_SetWindowMinimumSize)                                                                                   \
    X(SDL_SetWindowPosition)                                                                                      \
    X(SDL_SetWindowSize)                                                                                          \
    X(SDL_ShowCursor)                                                                                             \
    X(SDL_ShowWindow)                                                                                             \
    X(SDL_StartTextInput)                                                                                         \
    X(SDL_UnlockSurface)                                                                                          \
    X(SDL_UpdateWindowSurfaceRects)                                                                               \
    X(SDL_WaitEventTimeout)

namespace somarik::host {

// The file the library is opened from: the name of Debian's libsdl2-2.0-0.
constexpr const char* SDL_LIBRARY_FILE = "libSDL2-2.0.so.0";

// One pointer for each listed function, as SDL declares it.
struct SdlFunctions {
#define SOMARIK_SDL_POINTER(name) decltype(&::name) name = nullptr;
    SOMARIK_SDL_FUNCTIONS(SOMARIK_SDL_POINTER)
#undef SOMARIK_SDL_POINTER
};

// The table the host's calls go through; filled by sdl_library_open. A
// program may replace entries after the open to watch the calls.
extern SdlFunctions sdl_functions;

// Opens the library and fills the table, once for the process; later calls
// say how the first went. On failure *error says what is missing (the
// library, or a function of it) and the table stays unusable.
bool sdl_library_open(std::string* error);
// Whether the table is filled.
bool sdl_library_is_open();

}  // namespace somarik::host

// SDL's names, for the host's files, are the table's entries (not in a
// file that uses the table by hand, such as the one that fills it).
#ifndef SOMARIK_SDL_TABLE_BY_HAND
#define SDL_CloseAudioDevice ::somarik::host::sdl_functions.SDL_CloseAudioDevice
#define SDL_CreateWindow ::somarik::host::sdl_functions.SDL_CreateWindow
#define SDL_DestroyWindow ::somarik::host::sdl_functions.SDL_DestroyWindow
#define SDL_FillRect ::somarik::host::sdl_functions.SDL_FillRect
#define SDL_free ::somarik::host::sdl_functions.SDL_free
#define SDL_GetClipboardText ::somarik::host::sdl_functions.SDL_GetClipboardText
#define SDL_GetCurrentVideoDriver ::somarik::host::sdl_functions.SDL_GetCurrentVideoDriver
#define SDL_GetDisplayUsableBounds ::somarik::host::sdl_functions.SDL_GetDisplayUsableBounds
#define SDL_GetError ::somarik::host::sdl_functions.SDL_GetError
#define SDL_GetKeyboardState ::somarik::host::sdl_functions.SDL_GetKeyboardState
#define SDL_GetNumVideoDrivers ::somarik::host::sdl_functions.SDL_GetNumVideoDrivers
#define SDL_GetQueuedAudioSize ::somarik::host::sdl_functions.SDL_GetQueuedAudioSize
#define SDL_GetTicks ::somarik::host::sdl_functions.SDL_GetTicks
#define SDL_GetVideoDriver ::somarik::host::sdl_functions.SDL_GetVideoDriver
#define SDL_GetWindowDisplayIndex ::somarik::host::sdl_functions.SDL_GetWindowDisplayIndex
#define SDL_GetWindowDisplayMode ::somarik::host::sdl_functions.SDL_GetWindowDisplayMode
#define SDL_GetWindowSize ::somarik::host::sdl_functions.SDL_GetWindowSize
#define SDL_GetWindowSizeInPixels ::somarik::host::sdl_functions.SDL_GetWindowSizeInPixels
#define SDL_GetWindowSurface ::somarik::host::sdl_functions.SDL_GetWindowSurface
#define SDL_HasClipboardText ::somarik::host::sdl_functions.SDL_HasClipboardText
#define SDL_InitSubSystem ::somarik::host::sdl_functions.SDL_InitSubSystem
#define SDL_LockSurface ::somarik::host::sdl_functions.SDL_LockSurface
#define SDL_MapRGB ::somarik::host::sdl_functions.SDL_MapRGB
#define SDL_OpenAudioDevice ::somarik::host::sdl_functions.SDL_OpenAudioDevice
#define SDL_PauseAudioDevice ::somarik::host::sdl_functions.SDL_PauseAudioDevice
#define SDL_PollEvent ::somarik::host::sdl_functions.SDL_PollEvent
#define SDL_QueueAudio ::somarik::host::sdl_functions.SDL_QueueAudio
#define SDL_Quit ::somarik::host::sdl_functions.SDL_Quit
#define SDL_QuitSubSystem ::somarik::host::sdl_functions.SDL_QuitSubSystem
#define SDL_SetClipboardText ::somarik::host::sdl_functions.SDL_SetClipboardText
#define SDL_SetHint ::somarik::host::sdl_functions.SDL_SetHint
#define SDL_SetTextInputRect ::somarik::host::sdl_functions.SDL_SetTextInputRect
#define SDL_SetWindowMinimumSize ::somarik::host::sdl_functions.SDL_SetWindowMinimumSize
#define SDL_SetWindowPosition ::somarik::host::sdl_functions.SDL_SetWindowPosition
#define SDL_SetWindowSize ::somarik::host::sdl_functions.SDL_SetWindowSize
#define SDL_ShowCursor ::somarik::host::sdl_functions.SDL_ShowCursor
#define SDL_ShowWindow ::somarik::host::sdl_functions.SDL_ShowWindow
#define SDL_StartTextInput ::somarik::host::sdl_functions.SDL_StartTextInput
#define SDL_UnlockSurface ::somarik::host::sdl_functions.SDL_UnlockSurface
#define SDL_UpdateWindowSurfaceRects ::somarik::host::sdl_functions.SDL_UpdateWindowSurfaceRects
#define SDL_WaitEventTimeout ::somarik::host::sdl_functions.SDL_WaitEventTimeout
#endif
