// What an input method is composing, as the hosts with a real screen show it
// at the caret: the text in the system's own font (the built-in 8x16 font
// for single-byte characters, the machine's 16x16 font for double-byte ones,
// the fallback box for a character the system cannot show), on the screen's
// paper, underlined, with the segment being converted inverted or, where the
// input method gives only a cursor, a bar at the cursor. Like the pointer it
// is laid over the picture that is shown: the frame buffer never holds it,
// so the screen is as it was once the composition ends.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <somarik/gfx/device.h>
#include <somarik/host/picture/frame_picture.h>

namespace somarik::host {

// The input method's text as it reports it.
struct Composition {
    std::string text;  // UTF-8; empty when nothing is being composed
    int32_t cursor = 0;  // characters before the cursor, or before the segment; below 0: none given (the end)
    int32_t segment = 0;  // characters in the segment being converted; 0 or less: a cursor only
    bool operator==(const Composition&) const = default;
};

// Where the composition goes: the caret's cell in screen pixels.
struct CompositionPlace {
    int16_t x = 0, y = 0;
};

// The composition as pixel values (0 paper, 1 ink, before the palette),
// width * height of them, its top left pixel at (left, top) on the screen.
struct CompositionPatch {
    bool visible = false;
    int16_t left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> values;
    bool operator==(const CompositionPatch&) const = default;
    // The screen pixels it covers (empty when not visible).
    ScreenArea area() const;
};

constexpr int16_t COMPOSITION_TEXT_H = 16;  // the text's rows
constexpr int16_t COMPOSITION_H = COMPOSITION_TEXT_H + 2;  // and a blank row and the underline

// The patch for a composition at a place on a screen of screen_w x screen_h
// pixels: it starts at the place and is moved left or up as far as it must
// to lie on the screen; a text wider than the screen loses characters at its
// start, never the ones at and after the cursor. Double-byte patterns come
// from the machine's font source (the current machine must be running).
CompositionPatch composition_patch(const Composition& composition, CompositionPlace place, int screen_w,
                                   int screen_h);

// What a host shows of the input method's composing, and where: at the
// caret while a program shows one, else where the last caret was (the
// bottom left of the screen before any).
class CompositionState {
public:
    // The input method's new text (empty: it ended). False when it is the same.
    bool compose(Composition composition);
    bool composing() const { return !composition_.text.empty(); }
    const Composition& composition() const { return composition_; }
    // The caret's cell is at (x, y) now.
    void caret_at(int16_t x, int16_t y);
    // The patch to show on a screen of that size (not visible while nothing
    // is composed); on the frame's screen (nothing outside graphics mode).
    CompositionPatch patch(int screen_w, int screen_h) const;
    CompositionPatch patch(const FrameView& frame) const;

private:
    Composition composition_;
    CompositionPlace place_;
    bool placed_ = false;
};

// Draws the patch into a picture of the frame (one colour per pixel,
// frame.width per row) with the frame's palette: colours[0] and colours[1]
// are the physical black and white. Nothing outside graphics mode.
void draw_composition(const FrameView& frame, const CompositionPatch& patch, std::span<uint32_t> picture,
                      const std::array<uint32_t, 2>& colours);

}  // namespace somarik::host
