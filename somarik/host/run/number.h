// Whole numbers as a command line or a script line writes them, read by one
// parser so that every option and action accepts the same spellings and says
// in its message the same range it checks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace somarik::host {

// The numbers a value may take, lo to hi (both included).
struct NumberRange {
    int64_t lo;
    int64_t hi;
};

// The whole number all of text spells in the given base (10, or 16 for
// hexadecimal digits of either case, without 0x), when it lies within range.
// Nothing for any other text: empty, a blank, a + sign, a fraction, a
// trailing letter, a number outside range (a - sign is read, and then meets
// the range).
std::optional<int64_t> parse_number(std::string_view text, NumberRange range, int base = 10);

// "LO to HI" in decimal, for a message saying what a value must be.
std::string range_text(NumberRange range);

}  // namespace somarik::host
