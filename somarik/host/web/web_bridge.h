// The page as the browser host's machine sees it: a few plain functions. In
// the browser the page's script provides them (web_page.cpp); tests provide
// fakes, so the machine's rules are tested without a browser.
#pragma once

#include <cstdint>
#include <string>

#include <somarik/host/web/web_input.h>
#include <somarik/host/web/web_picture.h>

namespace somarik::host {

// Why the machine waits; the page shows it to its tests (the program is
// settled when it waits for input with nothing owed).
enum class WaitReason : uint8_t {
    Idle = 0,  // the program waits for input and the frame shown is up to date
    PresentOwed = 1,  // waiting for the next display refresh to present
    Delay = 2,  // the program's own delay
    Yield = 3,  // a busy program gives the page its turn
};

// A wait's timeout that never comes: the wait ends with the page's next event.
constexpr uint32_t WAIT_FOR_EVENT = UINT32_MAX;

struct WebBridge {
    // Takes the page's next event into *out; false when none is waiting.
    bool (*next_event)(WebEvent* out) = nullptr;
    // Returns once an event is waiting or timeout_ms have passed (at once when
    // one is waiting; after the page's turn for a timeout of 0; only on an
    // event for WAIT_FOR_EVENT). The program is suspended meanwhile and the
    // page runs.
    void (*wait)(uint32_t timeout_ms, WaitReason why) = nullptr;
    double (*now_ms)() = nullptr;  // a steady clock in milliseconds
    uint32_t (*local_ms_of_day)() = nullptr;  // the local time of day now
    // A new frame for the screen's canvas: width * height pixels.
    void (*present)(const uint32_t* pixels, int width, int height) = nullptr;
    void (*show_pointer)(const PointerPatch& patch) = nullptr;
    // What the input method composes, over the frame and under the pointer.
    void (*show_composition)(const CompositionCanvas& composition) = nullptr;
    // The browser's own cursor over the screen (hidden while the driver's pointer is drawn).
    void (*system_cursor)(bool hidden) = nullptr;
    void (*tone)(uint16_t hz, uint16_t ms) = nullptr;  // plays without waiting
    // Where the caret is (the line editor's or a program's own, screen
    // pixels), so that the browser's input method puts its candidates there;
    // shown false once it is gone.
    void (*text_caret)(bool shown, int x, int y, int w, int h) = nullptr;
    void (*ended)(int status) = nullptr;  // the program's run is over
    // The program's Copy and Paste: writes the page's clipboard (as far as
    // the browser allows) and keeps the text; gives what was copied or
    // pasted into the page last. Null: the machine keeps a clipboard itself.
    void (*clipboard_write)(const std::string& utf8) = nullptr;
    std::string (*clipboard_text)() = nullptr;
};

}  // namespace somarik::host
