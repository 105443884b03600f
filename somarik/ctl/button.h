/// @file
/// Push buttons: a label, optionally framed in one of seven looks, with a
/// handler that the owner's event loop reaches through ctl_button_event. The
/// same record serves as a check box, a picture button, and (hidden) as an
/// invisible hit area that only routes events. Buttons run no loops of their
/// own: the dialog that owns them offers each event to each of its buttons.
///
/// Coordinates are relative to the drawing origin. A button must be drawn
/// (shown, or drawn hidden) before it is offered events, since drawing sets its
/// rectangle, and events must be offered under the same origin.
#pragma once

#include <cstdint>

#include <somarik/gfx/context.h>
#include <somarik/input/event.h>

namespace somarik {

struct Button;

/// Called by ctl_button_event; the result is not used by any caller.
using ButtonHandler = int16_t (*)(Event, Button*);

// ---- looks
constexpr int16_t BTN_PLAIN = 0;  ///< label only
constexpr int16_t BTN_ROUND = 1;  ///< rounded outline, radius 4, one pixel
constexpr int16_t BTN_ROUND_BOLD = 2;  ///< rounded outline, two pixels: a dialog's default answer
constexpr int16_t BTN_FRAME = 3;  ///< square frame, frame style 1
constexpr int16_t BTN_FRAME2 = 4;  ///< square frame, frame style 2
constexpr int16_t BTN_FRAME3 = 5;  ///< square frame, frame style 3
constexpr int16_t BTN_CHECK = 6;  ///< 12 x 12 double-line box with a mark, label to its right
constexpr int16_t BTN_ICON = 7;  ///< the glyph label points to, no text
// Any other value draws like BTN_PLAIN.

/// A push button, check box, picture button or hidden hit area.
struct Button {
    int16_t style;  ///< its look, BTN_PLAIN ... BTN_ICON
    const char* label;  ///< NUL-terminated text; for BTN_ICON a glyph. Not owned
    int16_t x;  ///< left edge
    int16_t y;  ///< top edge
    ButtonHandler handler;  ///< null: the button ignores every event
    int16_t spare;  ///< kept for the owner, read by nothing here
    int16_t key;  ///< key code that also calls the handler; 0 = none
    int16_t hidden;  ///< non-zero: never drawn, drawing only computes rect
    Rect rect;  ///< hit rectangle, set by every draw
};

/// A new button from the heap (rect all zero until the first draw), or null
/// with nothing written when no memory is left. The owner frees it with
/// host::heap_free.
Button* ctl_button_new(int16_t style, const char* label, int16_t x, int16_t y, ButtonHandler handler,
                       int16_t spare, int16_t key, int16_t hidden);

/// Computes rect and, unless hidden, draws the button. highlight non-zero
/// draws the label inverse, or for a check box draws it marked. The label is
/// measured in the current text style; after styles other than the check box
/// and the picture the text style is 0.
void ctl_button_draw(Button* b, int16_t highlight);
void ctl_button_show(Button* b);  ///< draw, not highlighted
void ctl_button_show_on(Button* b);  ///< draw, highlighted
void ctl_button_redraw(Button* b);  ///< draw, not highlighted, inside one pointer guard
void ctl_button_show_inverted(Button* b);  ///< draw, then invert rect
void ctl_button_flash(Button* b);  ///< invert rect for 100 ms

/// Calls the handler once when the event's point (screen coordinates) lies in
/// the rectangle, whatever the kind, and once more when it is a key event
/// whose code is the button's non-zero key.
void ctl_button_event(Event e, Button* b);
/// 1 after flashing the button when a mouse press lies in the rectangle or a
/// key event lies in it or carries the button's key; else 0.
int16_t ctl_button_hit(const Event* e, Button* b);

}  // namespace somarik
