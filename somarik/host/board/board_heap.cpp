#include <somarik/host/board/board_heap.h>

#include <algorithm>

#ifndef SOMARIK_BOARD_HEAP_BYTES
#define SOMARIK_BOARD_HEAP_BYTES 65536
#endif

namespace somarik::host {

namespace {

// Each block starts with its header; sizes are in units of 8 bytes, header
// included, so that every block is aligned for any value.
struct Header {
    uint32_t units;  // the block's length, header included
    uint32_t held;  // bytes the program asked for, plus 1; 0 marks a free block
};
constexpr uint32_t UNIT = 8;
static_assert(sizeof(Header) == UNIT);
constexpr uint32_t ARENA_UNITS = SOMARIK_BOARD_HEAP_BYTES / UNIT;

alignas(UNIT) Header arena[ARENA_UNITS];  // zeroed: reset lays the first free block out
bool laid_out = false;
uint32_t used = 0, peak_used = 0, peak_reach = 0, refused_frees = 0;

void lay_out() {
    arena[0] = {ARENA_UNITS, 0};
    laid_out = true;
}

Header* next_of(Header* h) { return h + h->units; }
Header* arena_end() { return arena + ARENA_UNITS; }

// The block whose payload is p, or null when p is no allocated block's.
Header* block_of(void* p) {
    for (Header* h = arena; h < arena_end(); h = next_of(h))
        if (h + 1 == p) return h->held != 0 ? h : nullptr;
    return nullptr;
}

}  // namespace

void* board_heap_alloc(size_t bytes) {
    if (!laid_out) lay_out();
    if (bytes > SOMARIK_BOARD_HEAP_BYTES) return nullptr;
    const uint32_t units = static_cast<uint32_t>((std::max<size_t>(bytes, 1) + UNIT - 1) / UNIT + 1);
    for (Header* h = arena; h < arena_end(); h = next_of(h)) {
        if (h->held != 0) continue;
        while (next_of(h) < arena_end() && next_of(h)->held == 0) h->units += next_of(h)->units;  // merge free runs
        if (h->units < units) continue;
        if (h->units > units) *(h + units) = {h->units - units, 0};
        *h = {units, static_cast<uint32_t>(bytes) + 1};
        used += static_cast<uint32_t>(bytes);
        peak_used = std::max(peak_used, used);
        peak_reach = std::max(peak_reach, static_cast<uint32_t>(next_of(h) - arena) * UNIT);
        return h + 1;
    }
    return nullptr;
}

void board_heap_free(void* block) {
    if (block == nullptr) return;
    Header* h = block_of(block);
    if (h == nullptr) {
        ++refused_frees;  // a double free or a stray pointer: refused rather than corrupt the arena
        return;
    }
    used -= h->held - 1;
    h->held = 0;
}

uint32_t board_heap_free_bytes() { return SOMARIK_BOARD_HEAP_BYTES - std::min<uint32_t>(used, SOMARIK_BOARD_HEAP_BYTES); }

BoardHeapFigures board_heap_figures() { return {SOMARIK_BOARD_HEAP_BYTES, used, peak_used, peak_reach, refused_frees}; }

void board_heap_reset() {
    lay_out();
    used = peak_used = peak_reach = refused_frees = 0;
}

}  // namespace somarik::host
