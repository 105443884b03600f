// The little of a C++ run-time the window system needs on a board, built
// without exceptions and RTTI: no destructors are registered at exit (a
// board program never returns to anything), and a call of a pure virtual
// function ends the program, as does a check of the C++ library that would
// have thrown (a string_view cut past its end).
#include <somarik/host/machine/machine.h>

extern "C" {

void* __dso_handle = nullptr;

int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }
int __aeabi_atexit(void*, void (*)(void*), void*) { return 0; }

void __cxa_pure_virtual() { somarik::host::abort_program("a pure virtual function was called"); }

}

namespace std {
void __throw_out_of_range_fmt(const char*, ...) { somarik::host::abort_program("a C++ library check failed (out of range)"); }
}  // namespace std
