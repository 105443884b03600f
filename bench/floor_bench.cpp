// The memory floor: what the plainest possible pass over one frame costs on
// this machine, measured in the same run as everything else.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "bench/groups.h"

namespace somarik::bench {

namespace {

constexpr size_t FRAME_BYTES = 640 / 8 * 200;

// A frame-sized destination in static storage and a source on the heap,
// filled once with fixed data: the same places as the device's frame and an
// image that putimage copies from.
struct Frames {
    alignas(64) std::array<uint8_t, FRAME_BYTES> a;
    std::vector<uint8_t> b = std::vector<uint8_t>(FRAME_BYTES);
    Frames() {
        Random rng(1);
        for (size_t i = 0; i < FRAME_BYTES; ++i) {
            a[i] = static_cast<uint8_t>(rng.next());
            b[i] = static_cast<uint8_t>(rng.next());
        }
    }
};

Frames& frames() {
    static Frames f;
    return f;
}

void floor_memset(benchmark::State& state) {
    Frames& f = frames();
    uint8_t value = 0;
    for (auto _ : state) {
        std::memset(f.a.data(), value++, FRAME_BYTES);
        benchmark::DoNotOptimize(f.a.data());
        benchmark::ClobberMemory();
    }
    set_units(state, FRAME_BYTES, "byte");
}

void floor_memcpy(benchmark::State& state) {
    Frames& f = frames();
    for (auto _ : state) {
        std::memcpy(f.a.data(), f.b.data(), FRAME_BYTES);
        benchmark::DoNotOptimize(f.a.data());
        benchmark::ClobberMemory();
    }
    set_units(state, FRAME_BYTES, "byte");
}

// a ^= b: a read-modify-write of the frame, as every put operation other
// than COPY_PUT is. The plainest loop with both pointers read once and
// declared apart, so the compiler makes of it the fastest pass it can (at
// -O3 on x86-64, 16-byte SSE2 loads, exclusive-ors and stores, four to a
// turn: unrolled, it is faster than the kernel's own runs, as a floor must be).
[[gnu::noinline]] void xor_pass(uint8_t* __restrict dst, const uint8_t* __restrict src, size_t n) {
#pragma GCC unroll 4
    for (size_t i = 0; i < n; ++i) dst[i] ^= src[i];
}

void floor_xor(benchmark::State& state) {
    Frames& f = frames();
    uint8_t* const dst = f.a.data();
    const uint8_t* const src = f.b.data();
    for (auto _ : state) {
        xor_pass(dst, src, FRAME_BYTES);
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    }
    set_units(state, FRAME_BYTES, "byte");
}

}  // namespace

void register_floor_benchmarks() {
    add_benchmark("floor/memset", floor_memset);
    add_benchmark("floor/memcpy", floor_memcpy);
    add_benchmark("floor/xor", floor_xor);
}

}  // namespace somarik::bench
