/// @file
/// The keyboard focus inside a window: a ring of the controls the owner
/// registers, in the order Tab walks them (Shift+Tab walks back), one of them
/// focused and marked by a dotted frame drawn exclusive-or two pixels outside
/// it. The focused control takes the keys it answers through ctl_focus_key;
/// every other key is left to the owner. The owner keeps one ring with each
/// window (the ring belongs to the window's content, like its controls), draws
/// the mark after drawing the controls and takes it away before the window is
/// drawn inactive. A program that keeps no ring works as before: no control
/// answers a key.
///
/// Coordinates are relative to the drawing origin, as for the controls. The
/// controls must have been drawn before the mark is drawn or a key is
/// offered, under the same origin.
#pragma once

#include <cstdint>

#include <somarik/ctl/button.h>
#include <somarik/ctl/list.h>
#include <somarik/ctl/listview.h>
#include <somarik/ctl/slider.h>
#include <somarik/ctl/textfield.h>
#include <somarik/ctl/value.h>
#include <somarik/gfx/context.h>
#include <somarik/input/event.h>

namespace somarik {

// ---- kinds of focused control
constexpr int16_t CTL_FOCUS_BUTTON = 1;  ///< push button, check box or picture button
constexpr int16_t CTL_FOCUS_VALUE = 2;  ///< a value field
constexpr int16_t CTL_FOCUS_SLIDER = 3;  ///< a slider
constexpr int16_t CTL_FOCUS_LIST = 4;  ///< a list box
constexpr int16_t CTL_FOCUS_TEXT = 5;  ///< a text field
constexpr int16_t CTL_FOCUS_VIEW = 6;  ///< a list view

constexpr int CTL_FOCUS_MAX = 32;  ///< controls one ring holds
constexpr int16_t CTL_FOCUS_NONE = -1;  ///< current when no control has the focus
constexpr int16_t CTL_FOCUS_PAGE = 10;  ///< steps of PgUp and PgDn on a value field or a slider

/// One control of a focus ring.
struct FocusItem {
    int16_t kind;  ///< CTL_FOCUS_BUTTON ...
    void* control;  ///< the owner's record. Not owned
};

/// The controls of one window in Tab order, and which of them has the focus.
struct FocusRing {
    FocusItem items[CTL_FOCUS_MAX];  ///< in Tab order
    int16_t count;  ///< controls in the ring
    int16_t current;  ///< index of the focused control, or CTL_FOCUS_NONE
    int16_t shown;  ///< 1 from ctl_focus_draw to ctl_focus_hide: the mark follows the focus
    int16_t drawn;  ///< 1 while the mark is on the screen
    Rect mark;  ///< the mark's frame in screen coordinates, as last drawn
    Rect mark_clip;  ///< the clip rectangle it was drawn in
};

/// An empty ring: no controls, none focused, no mark.
void ctl_focus_init(FocusRing* ring);

///@{
/// Appends a control to the ring, after those added before. 1, or 0 (nothing
/// changed) for a null ring or control, or a full ring.
int16_t ctl_focus_add_button(FocusRing* ring, Button* b);
int16_t ctl_focus_add_value(FocusRing* ring, ValueField* f);
int16_t ctl_focus_add_slider(FocusRing* ring, Slider* s);
int16_t ctl_focus_add_list(FocusRing* ring, ListBox* l);
int16_t ctl_focus_add_text(FocusRing* ring, TextField* f);
int16_t ctl_focus_add_view(FocusRing* ring, ListView* v);
///@}

/// Gives the focus to control index (CTL_FOCUS_NONE: to none); the mark
/// moves along when it is shown. 0, with nothing changed, for an index
/// outside the ring.
int16_t ctl_focus_set(FocusRing* ring, int16_t index);
/// Gives the focus to a registered control, found by its record. 0 when the
/// control is not in the ring.
int16_t ctl_focus_set_control(FocusRing* ring, const void* control);
///@{
/// The next control (after the last, the first; with none focused, the first)
/// and the one before (before the first, the last; with none, the last).
/// 0 for an empty ring.
int16_t ctl_focus_next(FocusRing* ring);
int16_t ctl_focus_prev(FocusRing* ring);
///@}
/// 1 when control is the focused one.
int16_t ctl_focus_is(const FocusRing* ring, const void* control);

/// Shows the mark around the focused control, as on content that was just
/// drawn without it: call it after drawing the controls (each time the window
/// is drawn). From then on the mark follows the focus; with no control
/// focused nothing is drawn until one is. The mark is clipped to the clip
/// rectangle.
void ctl_focus_draw(FocusRing* ring);
/// Takes the mark away again, exactly where it was drawn, and stops showing it.
void ctl_focus_hide(FocusRing* ring);

/// Offers a key to the ring; 1 when it was taken, 0 when it is the owner's
/// (every event that is not a key, Escape and Backspace always are):
///   Tab, Shift+Tab: the focus moves to the next or the previous control;
///   a button: Space or Enter clicks it (a press and a release at its centre
///     go to ctl_button_event), which toggles a check box through its handler;
///   a value field: Up, Down one step; PgUp, PgDn CTL_FOCUS_PAGE steps; Home,
///     End its lowest and highest value (not for VF_LONG and VF_SWITCH, which
///     have none);
///   a slider: Up, Down one step; PgUp, PgDn CTL_FOCUS_PAGE; Home, End min, max;
///   a list box: Up, Down one item; PgUp, PgDn one page of rows; Home, End the
///     first and the last item;
///   a list view: the same, through ctl_view_key;
///   a text field: Enter starts an edit (ctl_text_edit); a character (20h to
///     FFh), Left, Right, Del or Ins starts one with that key as its first;
///     an edit that ends with Tab moves the focus on.
/// The controls are redrawn as they change; a value is shown normal, not
/// highlighted, after a step from the keyboard.
int16_t ctl_focus_key(FocusRing* ring, Event e);

}  // namespace somarik
