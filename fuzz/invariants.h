// The invariants of the running system, checked between inputs by the fuzz
// targets, the soak run and their regression tests. Each check returns ""
// when everything holds, else what is wrong.
//
// Always, whenever the program waits for input:
//   - win_stack: occupied slots contiguous from 0, no window twice, win_top
//     in range and not below the highest occupied slot;
//   - the Window menu: used entries contiguous from the first, the end entry
//     empty, at most one entry a procedure, each naming the title of a window
//     in the table that has that procedure and is not hidden, and (unless
//     the menu is full) an entry for every shown window with a procedure;
//   - windows: every state one of the three, a window of the program's
//     outside the table hidden, at most one window drawn active, win_active
//     in the table or hidden (closing the last window leaves it there);
//   - the clip ring index and the event queue indices in range, and no event
//     ever refused for a full queue (nothing lost);
//   - the heap: every block accounted for: the start-up buffers, the records
//     the program keeps for the whole run, the save slot's image, and the few
//     blocks an open menu or box holds in its local variables (see HeapRules).
//
// Settled, once the program is back at its main loop with every menu and box
// closed (or has ended): nothing saved (the save slot empty, no pull-down
// area), the heap's free count back to its start-up value less the records
// kept for the run, the clip ring back at 0, nothing being uncovered, and
// while it waits at the main loop, the event queue empty (a program that has
// ended leaves its quit command there).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <somarik/host/machine/machine_core.h>
#include <somarik/win/window.h>

namespace somarik::fuzz {

// The heap blocks a program holds now beyond the start-up buffers, the save
// slot and a pull-down menu's area: those it keeps for the whole run (window
// and control records), and those an open box holds (a file list) that must
// be gone once it has returned.
struct OwnedBlocks {
    std::vector<const void*> kept;
    std::vector<const void*> open;
    std::vector<const Window*> windows;  // the program's window records, kept or not
};
using OwnedBlocksOf = void (*)(OwnedBlocks* out);

// What the heap may hold for a program: its own blocks, and how many blocks
// an open menu or box may hold that nothing else names (a menu's saved area
// is a local of the menu; a file selector's listing is a local of the
// selector). With one such block allowed, its size must be the open menu's.
struct HeapRules {
    OwnedBlocksOf owned;
    size_t open_blocks_max;
};

std::string check_always(const host::Machine& machine, const HeapRules& rules);
// At the main loop with nothing left to read, the program ended, or back
// from every menu and box in the middle of a run (where a command may still
// be queued for the main loop).
enum class Settled : uint8_t { AtMainLoop, Ended, MidRun };
std::string check_settled(const host::Machine& machine, const HeapRules& rules, Settled how);

}  // namespace somarik::fuzz
