/// @file
/// The dialog runner: a modal box of controls that runs until one of its
/// buttons gives an answer, and returns that answer. The program fills a
/// Dialog (the box, a function that draws its labels, its controls in Tab
/// order, which button Enter presses and which one Escape presses) and calls
/// dlg_run, which opens the box, draws the controls, keeps them in a focus
/// ring (Tab, Shift+Tab, and the mouse: the control pressed takes the focus),
/// and closes the box again, putting the screen back as it was. The
/// program's own records, its window's focus ring included, are left as they
/// were.
///
/// A focused text field is edited at once, as the focus comes to it: Enter
/// ends the edit and presses the default button, Escape throws the edit away
/// and presses the cancel button, Tab or Down move the focus on, Shift+Tab or
/// Up back, and a mouse press outside the field ends the edit (the text typed
/// so far kept) and goes on to where it was made. Enter on any other control
/// presses the default button (on a check box too: Space toggles that), and
/// so does a double press on a list view's selected row. Enter or Space on a
/// focused button with a result presses it. A button with a result answers when the mouse
/// button is pressed and released on it; one without a result gets every
/// mouse event on it for its handler (a check box) and the dialog goes on.
///
/// Controls are placed relative to the box's top-left corner (the box is the
/// drawing port while it runs). A box opened inside another nests whole (see
/// dlg_open): a handler may show dlg_notice, or run another dialog.
#pragma once

#include <cstdint>

#include <somarik/ctl/focus.h>
#include <somarik/gfx/context.h>

namespace somarik {

constexpr int DLG_ITEMS_MAX = CTL_FOCUS_MAX;  ///< controls one dialog holds
constexpr int16_t DLG_OK = 1;  ///< a result for an OK button (any result from 0 up may be used)
constexpr int16_t DLG_CANCEL = 0;  ///< a result for a cancel button
constexpr int16_t DLG_NO_RESULT = -1;  ///< a button that does not end the dialog; also "no button" for default_item
constexpr int16_t DLG_REFUSED = -2;  ///< dlg_run: nothing was run (no dialog, or no button that ends it)
constexpr int16_t DLG_QUIT = -3;  ///< dlg_run: a quit request ended a dialog that has no cancel button

/// Draws what the box shows besides its controls (labels, lines, a check
/// box's mark), with the box as the drawing port, after the controls are
/// drawn; user is the dialog's.
using DialogDraw = void (*)(void* user);

/// One control of a dialog.
struct DialogItem {
    int16_t kind;  ///< CTL_FOCUS_BUTTON ... CTL_FOCUS_VIEW
    void* control;  ///< the owner's record. Not owned
    int16_t result;  ///< a button: what dlg_run returns when it is pressed (0 up), or DLG_NO_RESULT
};

/// A dialog, filled in by dlg_init and the dlg_add calls.
struct Dialog {
    Rect box;  ///< the box in screen coordinates, inclusive edges
    DialogDraw draw;  ///< null: nothing but the controls
    void* user;  ///< handed to draw. Not owned
    DialogItem items[DLG_ITEMS_MAX];  ///< in Tab order
    int16_t count;  ///< controls in items
    int16_t default_item;  ///< the button Enter presses, or DLG_NO_RESULT
    int16_t cancel_item;  ///< the button Escape presses, or DLG_NO_RESULT
    int16_t focus;  ///< the control focused first; after dlg_run the one focused last
    FocusRing ring;  ///< the controls' focus ring while the dialog runs
};

/// An empty dialog over the box (screen coordinates): no controls, no
/// default or cancel button, the focus on the first control.
void dlg_init(Dialog* d, int16_t left, int16_t top, int16_t right, int16_t bottom);
///@{
/// Appends a control (coordinates relative to the box); the index it got, or
/// -1 (nothing changed) for a null dialog or control, or a full dialog.
/// dlg_add_button takes the result the button answers with (0 up), or
/// DLG_NO_RESULT for one whose handler alone acts.
int16_t dlg_add_button(Dialog* d, Button* b, int16_t result);
int16_t dlg_add_text(Dialog* d, TextField* f);
int16_t dlg_add_list(Dialog* d, ListBox* l);
int16_t dlg_add_view(Dialog* d, ListView* v);
int16_t dlg_add_value(Dialog* d, ValueField* f);
int16_t dlg_add_slider(Dialog* d, Slider* s);
///@}

/// Runs the dialog: opens the box, draws it (the controls, then draw, then
/// the focus mark), takes the input until a button with a result is pressed,
/// closes the box and returns that result. Escape gives the cancel button's
/// result and is passed over when there is none; a CMD_QUIT command gives the
/// cancel button's result too (DLG_QUIT without one) and is posted again for
/// the main loop. The text style, the drawing port and the screen are as they
/// were when it returns, and the window-key mode is off. DLG_REFUSED, with
/// nothing drawn, for a null dialog, one with no button that has a result,
/// one whose default_item or cancel_item (unless DLG_NO_RESULT) is not such
/// a button, or one whose focus names no control.
int16_t dlg_run(Dialog* d);

}  // namespace somarik
