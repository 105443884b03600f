// Saving a screen area into a heap image (cleared and outlined for the
// caller) and putting it back. The first form hands the image to the caller;
// the second keeps it in one process-wide slot (used by the dialog box).
#pragma once

#include <cstdint>

namespace somarik {

struct SaveSlot {
    void* image;  // null when empty
    int16_t x;
    int16_t y;
};
extern SaveSlot gfx_save_slot;

void* gfx_save_under_abs(int16_t left, int16_t top, int16_t right, int16_t bottom);
void gfx_restore_under(int16_t x, int16_t y, void* image);
int16_t gfx_save_slot_abs(int16_t left, int16_t top, int16_t right, int16_t bottom);
int16_t gfx_restore_slot();

}  // namespace somarik
