// Inside the library: the idle hook reached without a call, for the event
// poll's every pass.
#pragma once

#include <somarik/gfx/pointer.h>

namespace somarik {

extern IdleHook ev_idle_hook;  // ev_set_idle's hook, or null

// ev_idle inline: the hook looked at in place, called only when one is set.
inline void ev_idle_pass() {
    if (ev_idle_hook != nullptr) ev_idle_hook();
}

}  // namespace somarik
