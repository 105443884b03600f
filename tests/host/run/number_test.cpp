// The one parser of whole numbers that options, script lines and key names share.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include <somarik/host/run/number.h>

namespace somarik::host {
namespace {

// Feeds parse_number a table of texts, each with a range and a base, and expects either the value
// or nothing. The whole text has to be the number: a leading minus is read, but a plus, a blank or
// a trailing letter refuses it, and both ends of the range belong to it. Base 16 takes digits of
// either case without a prefix, so "4aF0" gives 0x4AF0. The second test covers how range_text
// words such a range.
TEST(NumberTest, OnlyAWholeNumberWithinTheRangeIsRead) {
    struct Case {
        std::string_view text;
        NumberRange range;
        int base;
        std::optional<int64_t> value;
        const char* what;
    };
    // The row of nines lies beyond INT64_MAX, so it has to come back empty, neither wrapped nor
    // cut down to the top of its range.
    const Case cases[] = {
        {"42", {0, 100}, 10, 42, "a plain number"},
        {"0", {0, 100}, 10, 0, "the low edge"},
        {"100", {0, 100}, 10, 100, "the high edge"},
        {"101", {0, 100}, 10, std::nullopt, "one past the high edge"},
        {"-32768", {INT16_MIN, INT16_MAX}, 10, INT16_MIN, "a negative number"},
        {"-1", {0, 100}, 10, std::nullopt, "a sign is read, then meets the range"},
        {"+1", {0, 100}, 10, std::nullopt, "no plus sign"},
        {"007", {0, 100}, 10, 7, "leading zeros"},
        {"", {0, 100}, 10, std::nullopt, "empty"},
        {" 1", {0, 100}, 10, std::nullopt, "a blank before"},
        {"1 ", {0, 100}, 10, std::nullopt, "a blank after"},
        {"2x", {0, 100}, 10, std::nullopt, "a letter after"},
        {"1.5", {0, 100}, 10, std::nullopt, "a fraction"},
        {"99999999999999999999", {0, INT64_MAX}, 10, std::nullopt, "past what 64 bits hold"},
        {"4aF0", {1, 0xFFFF}, 16, 0x4AF0, "hexadecimal of either case"},
        {"0x10", {1, 0xFFFF}, 16, std::nullopt, "no 0x of its own"},
        {"g", {0, 0xFFFF}, 16, std::nullopt, "no hexadecimal digit"},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_number(c.text, c.range, c.base), c.value) << c.what;
}

TEST(NumberTest, TheRangeIsSpelledForMessages) {
    EXPECT_EQ(range_text({INT16_MIN, INT16_MAX}), "-32768 to 32767");
    EXPECT_EQ(range_text({1, 8}), "1 to 8");
}

}  // namespace
}  // namespace somarik::host
