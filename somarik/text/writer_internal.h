// Inside the library: the fit test that the local writers and the
// double-byte writer share.
#pragma once

#include <cstdint>

namespace somarik {

// The local writers' fit test for a cell of width pixels at the local cursor:
// 1 when it ends at least two pixels before the clip rectangle's right and
// bottom edges and the screen's, and starts at or below the clip top and the
// screen top (the left edge is not tested). The cell's absolute position goes
// to *ax, *ay either way.
int16_t txt_cell_fits(int16_t width, int16_t* ax, int16_t* ay);

}  // namespace somarik
