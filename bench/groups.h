// The benchmark groups. Each registers its benchmarks under its own prefix
// ("floor/", "kernel/", "text/", "system/"); the main program runs them and
// reads the figures back by these names.
#pragma once

namespace somarik::bench {

// The memory floor of one 640x200 frame (16,000 bytes): memset, memcpy and
// the compiler's exclusive-or pass, the yardsticks every other figure is set against.
void register_floor_benchmarks();
void register_kernel_benchmarks();
void register_text_benchmarks();
void register_system_benchmarks();

}  // namespace somarik::bench
