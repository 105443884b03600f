// The machine's heap: ordinary malloc/free underneath (so the sanitizers see
// every block) with a byte budget. An allocation that would pass the budget
// fails with null; the free count is the budget minus what is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace somarik::host {

class Heap {
public:
    static constexpr uint32_t DEFAULT_BUDGET = 262144;

    explicit Heap(uint32_t budget = DEFAULT_BUDGET) : budget_(budget) {}
    ~Heap() { release_all(); }
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;

    void* alloc(size_t bytes);
    void free(void* block);
    uint32_t free_bytes() const { return used_ >= budget_ ? 0 : budget_ - used_; }
    uint32_t budget() const { return budget_; }
    void set_budget(uint32_t budget) { budget_ = budget; }
    uint32_t used() const { return used_; }
    size_t blocks() const { return blocks_.size(); }
    size_t size_of(const void* block) const;
    // Frees refused because the block was not allocated here (a double free).
    uint32_t refused_frees() const { return refused_frees_; }
    // Frees every block still allocated (a run that was cut short).
    void release_all();

private:
    uint32_t budget_;
    uint32_t used_ = 0;
    uint32_t refused_frees_ = 0;
    std::unordered_map<void*, size_t> blocks_;
};

}  // namespace somarik::host
