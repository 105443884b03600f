// Bytes into input-feed transitions, for the fuzz targets, the soak run and
// their regression tests. Every byte string decodes to something: a machine
// set-up and a list of steps. A step is what the user does at one moment
// (one key, one mouse sample, a click, a burst typed ahead); it is handed to
// the program once the program has been seen waiting, the way a script line
// is.
//
// Byte 0 sets the machine up:
//   bits 0-1  heap budget: 0 and 3 the default; 1 tight, 5096 + 64 * byte 1;
//             2 starved, 40 * byte 1 (from too little to start at all)
//   bit 2     no mouse driver
//   bit 3     the first mouse button-report variant
// Then one operation a byte, some with argument bytes (a missing argument
// reads as 0):
//   00-5F, E0-FF  a key from the set the system uses (byte mod table size)
//   60-67 lo hi   any BIOS key word
//   68-6F c       the key of a character (printable ASCII or katakana)
//   70-73         Alt down, then Alt up (one step)
//   74-75 / 76-77 Alt down / Alt up alone
//   78-7F         burst: the next 2 to 9 operations, by the low bits, form
//                 one step (typed ahead, no waiting in between)
//   80-8F x y     pointer to (3x - 64, 2y - 28), on the screen and off it
//                 (both screens, 640x200 and 640x400)
//   90-97 x y     the same, with the left button down in the same sample
//   98-9F x y     the same, with the left button up
//   A0-A7 / A8-AF left button down / up where the pointer is
//   B0-B3         right button down or up (toggles)
//   B4-BB n       n mod 64 + 1 more samples of the mouse state (one step)
//   BC-BF 4 bytes pointer to an exact (x, y), little-endian signed 16-bit,
//                 in the same sample: BD left button down, BE left button up
//   C0-CF n       the clock moves on 4n milliseconds
//   D0-D3 lo hi   the clock moves on lo + 256 hi milliseconds
//   D4-DF x y     a click at (3x - 64, 2y - 28): down, then up, one step
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <somarik/host/machine/feed.h>
#include <somarik/host/machine/heap.h>

namespace somarik::fuzz {

struct MachineSetup {
    uint32_t heap = host::Heap::DEFAULT_BUDGET;
    bool mouse = true;
    int mouse_variant = 2;
};

using Step = std::vector<host::InputTransition>;

struct DecodedInput {
    MachineSetup setup;
    std::vector<Step> steps;
    size_t transitions = 0;
};

// The keys of the set the system uses, in the order the key operations index.
std::span<const uint16_t> system_keys();

// Decodes at most max_transitions transitions (the rest of the bytes is not
// read): the bound on how much one input can do.
DecodedInput decode_input(std::span<const uint8_t> bytes, size_t max_transitions);

// The bytes of a script's transitions in the format above, one step a script
// line as the script itself paces them (screenshots are left out): the seed
// corpus is made of the scene scripts this way.
std::vector<uint8_t> encode_transitions(const std::vector<host::InputTransition>& script);

}  // namespace somarik::fuzz
