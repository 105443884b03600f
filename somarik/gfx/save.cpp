// Saving screen areas under menus and boxes into heap images, and putting
// them back. A saved image is owned by the caller (first form) or by the save
// slot (second form) until the restore frees it.
#include <somarik/gfx/save.h>

#include <cstring>

#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/host/machine/machine.h>
#include <somarik/reset_parts_internal.h>

namespace somarik {

SaveSlot gfx_save_slot = {nullptr, 0, 0};

namespace {

// The area's image buffer, zeroed: should the grab refuse the area, the
// restore puts back a defined image (one background pixel) instead of
// whatever the heap block held before.
void* new_image(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    size_t bytes = imagesize(left, top, right, bottom);
    void* image = host::heap_alloc(bytes);
    if (image != nullptr) std::memset(image, 0, bytes);
    return image;
}

// Grabs the area into the image, then clears it and outlines it once.
void save_and_clear(int16_t left, int16_t top, int16_t right, int16_t bottom, void* image) {
    gfx_grab_abs(left, top, right, bottom, image);
    gfx_clear_box_abs(left, top, right, bottom, GFX_FRAME_SINGLE);
}

// The position goes to the device as it is: saves and restores are made with
// the full viewport, where it is the absolute position.
void put_back(int16_t x, int16_t y, void* image) {
    putimage(x, y, image, COPY_PUT);
    host::heap_free(image);
}

}  // namespace

void* gfx_save_under_abs(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    ptr_guard(0);
    void* image = new_image(left, top, right, bottom);
    if (image == nullptr) {
        ptr_guard(1);
        return nullptr;
    }
    save_and_clear(left, top, right, bottom, image);
    ptr_guard(1);
    return image;
}

void gfx_restore_under(int16_t x, int16_t y, void* image) {
    if (image == nullptr) return;
    ptr_guard(0);
    put_back(x, y, image);
    ptr_guard(1);
}

int16_t gfx_save_slot_abs(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    ptr_guard(0);
    // The slot holds one image: one still in it is given up rather than leaked.
    host::heap_free(gfx_save_slot.image);
    gfx_save_slot.image = new_image(left, top, right, bottom);
    if (gfx_save_slot.image == nullptr) {
        ptr_guard(1);
        return 0;
    }
    gfx_save_slot.x = left;
    gfx_save_slot.y = top;
    save_and_clear(left, top, right, bottom, gfx_save_slot.image);
    ptr_guard(1);
    return 1;
}

int16_t gfx_restore_slot() {
    ptr_guard(0);
    if (gfx_save_slot.image == nullptr) {
        ptr_guard(1);
        return 0;
    }
    put_back(gfx_save_slot.x, gfx_save_slot.y, gfx_save_slot.image);
    gfx_save_slot.image = nullptr;
    ptr_guard(1);
    return 1;
}

// The images belong to the heap of the machine that ran the program.
void gfx_save_reset_state() { reset_to_default(gfx_save_slot); }

}  // namespace somarik
