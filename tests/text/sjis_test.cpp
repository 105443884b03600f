#include <somarik/text/sjis.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace somarik {
namespace {

struct SjisCase {
    uint16_t sjis;
    uint16_t jis;
};

// The edges of both lead-byte ranges with the trail bytes where the rule
// changes step: 40h (first), 7Eh (before the gap at 7Fh), 80h (after it), 9Eh
// (last of the odd row) and 9Fh (first of the even row), FCh (last).
constexpr SjisCase CASES[] = {
    {0x8140, 0x2121}, {0x817E, 0x215F}, {0x8180, 0x2160}, {0x819E, 0x217E}, {0x819F, 0x2221}, {0x81FC, 0x227E},
    {0x889F, 0x3021}, {0x9F40, 0x5D21}, {0x9F7E, 0x5D5F}, {0x9F80, 0x5D60}, {0x9F9E, 0x5D7E}, {0x9F9F, 0x5E21},
    {0x9FFC, 0x5E7E}, {0xE040, 0x5F21}, {0xE07E, 0x5F5F}, {0xE080, 0x5F60}, {0xE09E, 0x5F7E}, {0xE09F, 0x6021},
    {0xE0FC, 0x607E}, {0xEF40, 0x7D21}, {0xEF9E, 0x7D7E}, {0xEF9F, 0x7E21}, {0xEFFC, 0x7E7E},
    // Common characters: hiragana a, katakana a, the kanji for "one" and "mouth".
    {0x82A0, 0x2422}, {0x8341, 0x2522}, {0x88EA, 0x306C}, {0x8CFB, 0x387D},
};

TEST(SjisToJis, ConvertsTheEdgesOfEveryRange) {
    for (const SjisCase& c : CASES)
        EXPECT_EQ(txt_sjis_to_jis(c.sjis), c.jis) << std::hex << "Shift-JIS " << c.sjis;
}

TEST(SjisToJis, EveryValidCodeGivesADistinctJisCodeInsideTheTable) {
    // 47 lead bytes x 188 trail bytes cover the 94 x 94 JIS table exactly once.
    static bool seen[0x80][0x80] = {};
    int count = 0;
    for (int lead = 0x81; lead <= 0xEF; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            uint16_t jis = txt_sjis_to_jis(static_cast<uint16_t>(lead << 8 | trail));
            int row = jis >> 8, cell = jis & 0xFF;
            ASSERT_TRUE(row >= 0x21 && row <= 0x7E && cell >= 0x21 && cell <= 0x7E)
                << std::hex << lead << trail << " -> " << jis;
            EXPECT_FALSE(seen[row][cell]) << std::hex << lead << trail;
            seen[row][cell] = true;
            ++count;
        }
    }
    EXPECT_EQ(count, 94 * 94);
}

TEST(JisToSjis, UndoesSjisToJisForEveryCode) {
    for (const SjisCase& c : CASES) EXPECT_EQ(txt_jis_to_sjis(c.jis), c.sjis) << std::hex << "JIS " << c.jis;
    for (int row = 0x21; row <= 0x7E; ++row) {
        for (int cell = 0x21; cell <= 0x7E; ++cell) {
            const auto jis = static_cast<uint16_t>(row << 8 | cell);
            ASSERT_EQ(txt_sjis_to_jis(txt_jis_to_sjis(jis)), jis) << std::hex << "JIS " << jis;
        }
    }
}

}  // namespace
}  // namespace somarik
