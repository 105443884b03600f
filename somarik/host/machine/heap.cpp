/*
 * Hands out malloc blocks against a byte budget, with blocks_ recording each block's size so that
 * freeing gives back exactly what was charged.
 */
#include <somarik/host/machine/heap.h>
#include <somarik/host/machine/message_name.h>

#include <cstdio>
#include <cstdlib>

namespace somarik::host {

void* Heap::alloc(size_t bytes) {
    // The size is tested alone first, so that a huge one cannot wrap the sum. With 262000 of
    // 262144 used, 144 bytes fit and 145 fail.
    if (bytes > budget_ || used_ + bytes > budget_) return nullptr;
    // An empty request still gets a block of its own, charged as 0 bytes.
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block == nullptr) return nullptr;
    blocks_.emplace(block, bytes);
    used_ += static_cast<uint32_t>(bytes);
    return block;
}

void Heap::free(void* block) {
    if (block == nullptr) return;
    auto it = blocks_.find(block);
    if (it == blocks_.end()) {
        // Not ours: a double free or a stray pointer. Refuse rather than corrupt.
        std::fprintf(stderr, "%s: heap: free of a block that is not allocated (%p)\n", message_name(), block);
        ++refused_frees_;
        return;
    }
    used_ -= static_cast<uint32_t>(it->second);
    blocks_.erase(it);
    std::free(block);
}

size_t Heap::size_of(const void* block) const {
    auto it = blocks_.find(const_cast<void*>(block));
    return it == blocks_.end() ? 0 : it->second;
}

void Heap::release_all() {
    for (auto& [block, size] : blocks_) std::free(block);
    blocks_.clear();
    used_ = 0;
}

}  // namespace somarik::host
