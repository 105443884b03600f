// The mouse driver of the machine: installed or not, its visibility counter,
// pointer shape and motion ratio, and position and buttons taken from the
// input feed. Two button-report variants exist: the first leaves BX alone on
// reset and reports the left button in AX and the right one in BX; the second
// (the common one) reports the number of buttons on reset and button bits in BX.
#pragma once

#include <array>
#include <cstdint>

namespace somarik::host {

class MouseDriver {
public:
    bool installed = true;
    int variant = 2;  // 1 or 2

    // Visibility counter: hide lowers it, show raises it but never above 0;
    // the pointer is visible only at 0. A reset sets it to -1.
    int16_t counter = -1;
    bool visible() const { return installed && counter == 0; }

    bool custom_shape = false;  // false: the default arrow
    int16_t hot_x = 0;
    int16_t hot_y = 0;
    std::array<uint16_t, 32> masks{};  // 16 words screen mask, 16 words pointer mask
    int16_t ratio_x = 8;
    int16_t ratio_y = 16;
    uint32_t resets = 0;

    void show() {
        if (counter < 0) ++counter;
    }
    void hide() { --counter; }
};

}  // namespace somarik::host
