// The board's heap: blocks from one static arena in zeroed memory, first fit,
// neighbours merged again when freed. Its budget is the arena: an
// allocation that does not fit fails with null, as the desktop heap's does
// past its budget, and the free count is the arena less what is allocated.
#pragma once

#include <cstddef>
#include <cstdint>

namespace somarik::host {

struct BoardHeapFigures {
    uint32_t arena;  // bytes of the arena
    uint32_t used;  // bytes the program holds now (as it asked for them)
    uint32_t peak_used;  // the most it held at once
    uint32_t peak_reach;  // the highest arena offset ever handed out, headers included
    uint32_t refused_frees;  // frees of blocks that are not allocated here
};

void* board_heap_alloc(size_t bytes);
void board_heap_free(void* block);  // null is ignored; a block not allocated here is refused
uint32_t board_heap_free_bytes();
BoardHeapFigures board_heap_figures();
// Forgets every block (a new run).
void board_heap_reset();

}  // namespace somarik::host
