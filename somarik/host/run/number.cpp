/*
 * Reads whole numbers within a range and words that range for messages.
 */
#include <somarik/host/run/number.h>

#include <charconv>

namespace somarik::host {

std::optional<int64_t> parse_number(std::string_view text, NumberRange range, int base) {
    const char* end = text.data() + text.size();
    int64_t v = 0;
    auto [stop, ec] = std::from_chars(text.data(), end, v, base);
    // For 1 to 10, "10" passes, "10x" fails because parsing stops before the end, and "11" exceeds
    // hi.
    if (ec != std::errc() || stop != end || v < range.lo || v > range.hi) return std::nullopt;
    return v;
}

std::string range_text(NumberRange range) {
    return std::to_string(range.lo) + " to " + std::to_string(range.hi);
}

}  // namespace somarik::host
