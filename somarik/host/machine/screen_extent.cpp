// The screen the mouse driver keeps its pointer inside, as the graphics
// kernel reports it (devices.h).
#include <somarik/host/machine/devices.h>

namespace somarik::host {

namespace {
// Installed by the graphics kernel; kept across runs (it names a function,
// not a screen), and set again by every gfx_device_reset_state.
ScreenExtentSource g_screen_extent_source = nullptr;
}  // namespace

void set_screen_extent_source(ScreenExtentSource source) { g_screen_extent_source = source; }

ScreenExtent screen_extent() {
    if (g_screen_extent_source != nullptr) return g_screen_extent_source();
    return {640, 200};
}

}  // namespace somarik::host
