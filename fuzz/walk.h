// The soak run's random walk, in the byte format of fuzz/input_decoder.h: a
// user's mix of operations rather than uniform bytes, so that the walk gets
// deep into the programs (menus opened and chosen from, windows opened,
// moved, resized, scrolled and closed, boxes answered) and out again.
// Mostly cursor keys and Enter, now and then Escape or Backspace, Alt,
// clicks, drags and holds over the screen (and a little past its edges),
// waits, a burst typed ahead, and any key at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace somarik::fuzz {

// ops operations after the set-up byte (the default machine) for a program
// whose screen is screen_height rows high.
std::vector<uint8_t> walk_bytes(std::mt19937_64& rng, size_t ops, int16_t screen_height);

}  // namespace somarik::fuzz
