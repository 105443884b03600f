/// @file
/// The list box: a scrollable column of text items with one selected, under a
/// small title bar of its own with a title and two arrow buttons (down, then
/// up) that move the selection by one item, scrolling the rows when the
/// selection leaves them. A press on an item selects it. The list box is
/// passive: its owner draws it, offers it events and reads selected.
///
/// Coordinates are relative to the drawing origin. The owner fills x, y,
/// title, items, rows, width, selected and top, then draws the box once before
/// offering it events, under the same origin.
#pragma once

#include <cstdint>

#include <somarik/gfx/context.h>
#include <somarik/input/event.h>

namespace somarik {

constexpr int CTL_LIST_SCAN = 256;  ///< entries looked at for the ending null
constexpr int CTL_LIST_MAX_ITEMS = 128;  ///< items a list shows: indices 0 to 127
constexpr int CTL_LIST_MAX_WIDTH = 127;  ///< the widest item field, in characters

/// A list box, filled in by its owner and drawn by ctl_list_draw.
struct ListBox {
    ///@{
    /// top-left corner of the box
    int16_t x, y;
    ///@}
    const char* title;  ///< null = none. Not owned
    const char* const* items;  ///< item texts, ended by a null entry. Not owned
    int8_t rows;  ///< visible item rows
    int8_t width;  ///< characters of every item's field
    int8_t selected;  ///< index of the selected item
    int8_t top;  ///< index of the item in the first visible row
    uint16_t count;  ///< number of items, set by drawing
    Rect list_rect;  ///< the box without its bottom 6 pixels: where presses are taken
    Rect up_rect;  ///< the up arrow at the right end of the title bar
    Rect down_rect;  ///< the down arrow left of it
};

/// Draws the whole box, sets count and the three rectangles, and corrects
/// selected and top: above count (or negative) they become 0.
void ctl_list_draw(ListBox* list);
/// Writes item index in its row in the current text style; nothing for an
/// index outside the items or a row outside the box.
void ctl_list_draw_item(ListBox* list, int16_t index);
/// 1 when a mouse press fell inside list_rect and was handled: the arrows
/// step the selection, a press elsewhere selects the item of its row. 0 for
/// every other event, and for presses on an empty list.
int16_t ctl_list_event(const Event* e, ListBox* list);
/// The item whose row lies under the point (x, y) in screen coordinates, as
/// a mouse event gives them (the drawing origin is taken off, as
/// ctl_list_event does): its index, or -1 on the title bar, on a row without
/// an item, and outside the list. The box must have been drawn.
int16_t ctl_list_item_at(const ListBox* list, int16_t x, int16_t y);
/// Selects item index (held within the items), scrolling the rows as little as
/// brings it into view, and redraws what changed: the rows when they scroll,
/// else the old and the new selected item. The box must have been drawn.
/// 1 when the selection moved; 0 when it stayed, and for an empty list.
int16_t ctl_list_select(ListBox* list, int16_t index);

}  // namespace somarik
