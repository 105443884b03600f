/// @file
/// Sliders: a vertical scale for a 16-bit integer. A thick track with a knob
/// on it, the value printed above the track, the label centred below it and a
/// pair of arrows under the track; the value grows upwards. The user drags the
/// knob or holds the button on an arrow; each runs a short modal loop of its
/// own until the mouse button is released.
///
/// Coordinates are relative to the drawing origin. The knob is drawn
/// exclusive-or: the first ctl_slider_draw on a clean area shows it, a second
/// one without a change of value removes it. Draw a slider once after clearing
/// its area and change it afterwards only through these operations.
#pragma once

#include <cstdint>

#include <somarik/gfx/context.h>
#include <somarik/input/event.h>

namespace somarik {

constexpr int16_t CTL_SLIDER_KIND = 7;  ///< the kind every slider record carries
constexpr int CTL_SLIDER_LABEL_MAX = 31;  ///< longer labels are cut to it

/// A slider: a vertical scale for a 16-bit integer, made by ctl_slider_new.
struct Slider {
    int16_t kind;  ///< CTL_SLIDER_KIND
    char* label;  ///< the slider's own 32-byte copy, freed with the slider
    int16_t x;  ///< the track's centre line
    int16_t y;  ///< the track's top end
    uint16_t length;  ///< the track runs from y to y + length
    ///@{
    /// the range; max > min
    int16_t min, max;
    ///@}
    int16_t value;  ///< the value, kept within min and max by the operations here
    Rect knob_rect;  ///< the knob's hit rectangle, set by drawing
    Rect up_rect;  ///< the right half of the arrows: step up
    Rect down_rect;  ///< the left half: step down
};

/// A new slider with its own copy of the label (null: an empty one), or null
/// with nothing written when no memory is left. Free it with ctl_slider_free.
Slider* ctl_slider_new(const char* label, int16_t x, int16_t y, uint16_t length, int16_t min, int16_t max,
                       int16_t value);
/// Frees the label's copy and the slider (null is ignored).
void ctl_slider_free(Slider* s);

/// The knob's offset from y: length at min, 0 at max, computed without
/// overflow. A value outside the range puts the knob at the nearer end; a range
/// with max <= min puts it at the bottom.
int32_t ctl_slider_knob_offset(const Slider* s);

void ctl_slider_draw(Slider* s);  ///< track, value, label, arrows and (toggled) knob
/// The value text (inverse when highlight is non-zero) and the knob, toggled.
/// Leaves the text style as it set it.
void ctl_slider_draw_knob(Slider* s, int16_t highlight);
/// The value text only, inverse when highlight is non-zero; text style 0 after.
void ctl_slider_draw_value(Slider* s, int16_t highlight);
void ctl_slider_up(Slider* s);  ///< one step up, not above max, redrawn
void ctl_slider_down(Slider* s);  ///< one step down, not below min, redrawn
/// Steps once for every event over an arrow until the mouse release; every
/// other event, keys too, is consumed.
void ctl_slider_repeat(Slider* s);
/// The knob follows the pointer as a dotted outline until the release; the
/// value is taken from where it ends.
void ctl_slider_drag(Slider* s);
/// A mouse event over an arrow runs the arrow loop, over the knob the drag
/// (1); anything else is left alone (0). The point is in screen coordinates.
int16_t ctl_slider_event(Event e, Slider* s);

}  // namespace somarik
