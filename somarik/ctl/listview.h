/// @file
/// The list view: a framed column of rows with a scroll bar along its right
/// edge, one row selected (shown inverse). The program keeps the rows: the
/// view asks for the text of each row it shows through a callback, so a list
/// of a million rows costs the view no memory of its own. The bar's arrows
/// scroll by a row (again while the button is held), a press in the track
/// scrolls by a page, the thumb follows the pointer while it is dragged. A
/// press on a row selects it, a double press chooses it; Up, Down, PgUp,
/// PgDn, Home and End move the selection (ctl_view_key; a focus ring offers
/// them to the focused view). The view is passive: its owner draws it,
/// offers it every mouse event and the keys, and reads selected.
///
/// Coordinates are relative to the drawing origin. The owner fills x, y,
/// width, rows, count, row_text, user, selected and top, then draws the view
/// before offering it events, under the same origin. The rows and the frame
/// are clipped to the clip rectangle; the bar is drawn as a window's bar is,
/// in screen coordinates, so the owner keeps the whole view inside its port.
#pragma once

#include <cstdint>

#include <somarik/gfx/context.h>
#include <somarik/input/event.h>
#include <somarik/win/window.h>

namespace somarik {

constexpr int16_t CTL_VIEW_MAX_WIDTH = 80;  ///< the widest row, in characters
constexpr int16_t CTL_VIEW_MIN_ROWS = 3;  ///< fewer visible rows are shown as this many (the bar needs them)
constexpr int16_t CTL_VIEW_CHOSEN = 2;  ///< ctl_view_event: a double press chose the selected row

/// Writes the text of row index (0 .. count - 1) into text, at most size - 1
/// bytes and a NUL (size is width + 1). user is the view's. A longer text is
/// cut at the row's end, a shorter one padded; control characters show as
/// blanks.
using ViewRowText = void (*)(int32_t index, char* text, int16_t size, void* user);

/// A list view, filled in by its owner and drawn by ctl_view_draw.
struct ListView {
    ///@{
    /// top-left corner of the frame
    int16_t x, y;
    ///@}
    int16_t width;  ///< characters of every row, 1 .. CTL_VIEW_MAX_WIDTH
    int16_t rows;  ///< visible rows, at least CTL_VIEW_MIN_ROWS
    int32_t count;  ///< rows the program has; 0 for an empty list
    ViewRowText row_text;  ///< supplies a row's text; null shows blank rows
    void* user;  ///< handed to row_text. Not owned
    int32_t selected;  ///< the selected row, or -1 for none
    int32_t top;  ///< the row shown first
    Rect frame_rect;  ///< the whole view, set by drawing: the focus mark's place
    Rect rows_rect;  ///< the rows, set by drawing
    ScrollBar bar;  ///< the scroll bar, in screen coordinates, set by drawing
    int16_t tracking;  ///< what a held button works on the bar; 0 when none
    int16_t grab;  ///< while the thumb is dragged: the pointer's distance from its top
};

/// Holds selected and top within the rows (selected -1 stays -1 when count is
/// 0), sets the rectangles and draws the frame, the rows and the bar. The
/// frame is (width x character width + 20) by (rows x line height + 3),
/// plus one pixel each way.
void ctl_view_draw(ListView* v);
/// Draws the visible rows and the bar again, for a view already drawn whose
/// rows or top changed (call ctl_view_draw after changing count).
void ctl_view_draw_rows(ListView* v);
/// Selects row index (held within the rows), scrolling as little as brings it
/// into view, and redraws. 1 when the selection moved; 0 when it stayed, and
/// for an empty list.
int16_t ctl_view_select(ListView* v, int32_t index);
/// The keys: Up, Down a row; PgUp, PgDn a page; Home, End the first and the
/// last row. 1 when the key is one of them (taken, even where the selection
/// could not move), else 0.
int16_t ctl_view_key(ListView* v, int16_t key);
/// A mouse event (screen coordinates): 1 when it was the view's (a press
/// inside the frame, or the held reports and the release of a press on the
/// bar), CTL_VIEW_CHOSEN for a double press on the selected row, 0 for every
/// other event, which changes nothing.
int16_t ctl_view_event(const Event* e, ListView* v);
/// The row under the screen point, or -1 when the point is on no row.
int32_t ctl_view_row_at(const ListView* v, int16_t x, int16_t y);

}  // namespace somarik
