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

// a ^= b, 64 bits at a time (the compiler may use wider registers): a
// read-modify-write of the frame, as every put operation other than
// COPY_PUT is.
void floor_xor(benchmark::State& state) {
    Frames& f = frames();
    for (auto _ : state) {
        for (size_t i = 0; i < FRAME_BYTES; i += sizeof(uint64_t)) {
            uint64_t d, s;
            std::memcpy(&d, f.a.data() + i, sizeof d);
            std::memcpy(&s, f.b.data() + i, sizeof s);
            d ^= s;
            std::memcpy(f.a.data() + i, &d, sizeof d);
        }
        benchmark::DoNotOptimize(f.a.data());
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
