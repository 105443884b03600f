// The little of a C++ run-time the window system needs on a board, built
// without exceptions and RTTI: no destructors are registered at exit (a
// board program never returns to anything); C++ allocations (operator new,
// which std::vector uses) come from the machine's heap, so that the budgeted
// heap stays the only one and counts them; and what would have thrown (no
// memory for operator new, a library check such as a string_view cut past
// its end, a pure virtual call) ends the program with a message instead.
#include <cstddef>
#include <new>

#include <somarik/host/board/board_heap.h>
#include <somarik/host/machine/machine.h>

extern "C" {

void* __dso_handle = nullptr;

int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }
int __aeabi_atexit(void*, void (*)(void*), void*) { return 0; }

void __cxa_pure_virtual() { somarik::host::abort_program("a pure virtual function was called"); }

}

namespace {

void* take(std::size_t bytes) {
    void* block = somarik::host::board_heap_alloc(bytes);
    if (block == nullptr) somarik::host::abort_program("out of memory: the heap has no room for a C++ allocation");
    return block;
}

}  // namespace

void* operator new(std::size_t bytes) { return take(bytes); }
void* operator new[](std::size_t bytes) { return take(bytes); }
void operator delete(void* block) noexcept { somarik::host::board_heap_free(block); }
void operator delete[](void* block) noexcept { somarik::host::board_heap_free(block); }
void operator delete(void* block, std::size_t) noexcept { somarik::host::board_heap_free(block); }
void operator delete[](void* block, std::size_t) noexcept { somarik::host::board_heap_free(block); }

namespace std {
void __throw_out_of_range_fmt(const char*, ...) { somarik::host::abort_program("a C++ library check failed (out of range)"); }
void __throw_length_error(const char*) { somarik::host::abort_program("a C++ library check failed (length)"); }
void __throw_bad_alloc() { somarik::host::abort_program("out of memory: the heap has no room for a C++ allocation"); }
void __throw_bad_array_new_length() { somarik::host::abort_program("a C++ array of a bad length"); }
}  // namespace std
