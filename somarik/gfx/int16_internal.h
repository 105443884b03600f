// Inside the library: 16-bit values as the system's coordinates, sizes and
// counts hold them, and the two ways a wider result is brought back to 16 bits.
#pragma once

#include <algorithm>
#include <cstdint>

namespace somarik {

// a + b cut to 16 bits, wrapping as 16-bit arithmetic does.
constexpr int16_t add16(int a, int b) { return static_cast<int16_t>(a + b); }

// v cut to 16 bits, wrapping.
constexpr int16_t wrap16(long v) { return static_cast<int16_t>(v); }

// v held inside the 16-bit range: a value beyond it becomes the nearer end.
constexpr int16_t clamp16(long v) { return static_cast<int16_t>(std::clamp<long>(v, INT16_MIN, INT16_MAX)); }

}  // namespace somarik
