/// @file
/// Saving a screen area into a heap image (cleared and outlined for the
/// caller) and putting it back. The first form hands the image to the caller;
/// the second keeps it in one process-wide slot (used by the dialog box).
#pragma once

#include <cstdint>

namespace somarik {

/// The one saved area a dialog box keeps.
struct SaveSlot {
    void* image;  ///< null when empty
    int16_t x;  ///< the area's left edge on the screen
    int16_t y;  ///< its top edge
};
extern SaveSlot gfx_save_slot;  ///< the saved area of the open dialog box

/// Saves the screen box into a new heap image, then clears it and outlines
/// it for the caller. The image, or null when the heap has no room (nothing
/// is drawn then); gfx_restore_under frees it.
void* gfx_save_under_abs(int16_t left, int16_t top, int16_t right, int16_t bottom);
/// Puts a saved image back with its top-left corner at (x, y) and frees it; null does nothing.
void gfx_restore_under(int16_t x, int16_t y, void* image);
/// As gfx_save_under_abs, keeping the image in gfx_save_slot (an image
/// still in it is freed first). 1, or 0 when the heap has no room.
int16_t gfx_save_slot_abs(int16_t left, int16_t top, int16_t right, int16_t bottom);
/// Puts the slot's image back where it was and frees it. 1, or 0 when the slot is empty.
int16_t gfx_restore_slot();

}  // namespace somarik
