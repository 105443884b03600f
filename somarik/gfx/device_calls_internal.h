// Inside the library, its tests and its tools: the graphics kernel's calls
// (namespace somarik::device) by their bare names, as the window system's
// own drawing code calls them.
#pragma once

#include <somarik/gfx/device.h>

namespace somarik {
using namespace device;
}  // namespace somarik
