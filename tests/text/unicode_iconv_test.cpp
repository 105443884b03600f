// The committed JIS X 0208 tables against the C library's iconv: every
// double-byte code both ways through its Shift-JIS converter, and the variant
// forms through the Windows code page they come from.
#include <somarik/text/unicode.h>

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace somarik {
namespace {

// Owns one iconv descriptor for its lifetime. Copying is deleted because two owners would close
// the same descriptor twice.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        // iconv_open signals failure with (iconv_t)-1, not null, and such a value must not reach
        // iconv_close.
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted, or nothing when iconv refuses any of it.
    std::optional<std::string> convert(std::string in) {
        // The call with null buffers puts the descriptor back in its initial state, so an input
        // refused halfway in one call can't affect the next.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Callers pass one character at a time, at most four bytes out as UTF-32, so 16 is ample;
        // an overflow would make iconv fail and end as nullopt.
        char out[16];
        char* in_p = in.data();
        char* out_p = out;
        size_t in_left = in.size(), out_left = sizeof out;
        if (iconv(cd_, &in_p, &in_left, &out_p, &out_left) == static_cast<size_t>(-1) || in_left != 0)
            return std::nullopt;
        return std::string(out, sizeof out - out_left);
    }

private:
    iconv_t cd_;
};

std::string utf32(uint32_t cp) {
    // Most significant byte first, to match UTF-32BE, which carries no byte order mark: U+3042
    // becomes 00 00 30 42.
    return std::string{static_cast<char>(cp >> 24), static_cast<char>(cp >> 16 & 0xFF), static_cast<char>(cp >> 8 & 0xFF),
                       static_cast<char>(cp & 0xFF)};
}

uint32_t from_utf32(const std::string& s) {
    uint32_t cp = 0;
    // Without the cast to uint8_t, a byte such as 9Ch would be sign-extended where char is signed
    // and set all the higher bits.
    for (char c : s) cp = cp << 8 | static_cast<uint8_t>(c);
    return cp;
}

TEST(JisTable, AgreesWithTheCLibrarysShiftJisForEveryDoubleByteCode) {
    Iconv decode("UTF-32BE", "SHIFT_JIS");
    Iconv encode("SHIFT_JIS", "UTF-32BE");
    if (!decode.ok() || !encode.ok()) GTEST_SKIP() << "this C library has no Shift-JIS converter";
    int characters = 0;
    for (int lead = 0x81; lead <= 0xEF; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const auto code = static_cast<uint16_t>(lead << 8 | trail);
            std::optional<std::string> theirs = decode.convert(std::string{static_cast<char>(lead), static_cast<char>(trail)});
            uint32_t ours = 0;
            const bool mapped = txt_sjis_to_unicode(code, &ours) == 1;
            // Both sides must also agree on what has no character. Only codes that both map go on
            // to the value and the way back.
            ASSERT_EQ(mapped, theirs.has_value()) << std::hex << "Shift-JIS " << code;
            if (!mapped) continue;
            ASSERT_EQ(ours, from_utf32(*theirs)) << std::hex << "Shift-JIS " << code;
            uint16_t back = 0;
            ASSERT_EQ(txt_unicode_to_sjis(ours, &back), 1) << std::hex << "U+" << ours;
            EXPECT_EQ(back, code) << std::hex << "U+" << ours;
            std::optional<std::string> their_bytes = encode.convert(utf32(ours));
            ASSERT_TRUE(their_bytes.has_value()) << std::hex << "U+" << ours;
            EXPECT_EQ(*their_bytes, (std::string{static_cast<char>(lead), static_cast<char>(trail)}));
            ++characters;
        }
    }
    // Guards against an empty pass: if both sides refused every code, the loop alone would find no
    // disagreement.
    EXPECT_EQ(characters, 6879);
}

TEST(JisTable, TakesTheWindowsFormsAsTheWindowsCodePageDoes) {
    Iconv encode("CP932", "UTF-32BE");
    if (!encode.ok()) GTEST_SKIP() << "this C library has no CP932 converter";
    // Only the direction to Shift-JIS is compared. These forms share a code with another
    // character, so decoding gives that one back: U+FF5E goes to 8160h, which decodes to U+301C.
    for (uint32_t cp : {0xFF5Eu, 0x2225u, 0xFF0Du, 0xFFE0u, 0xFFE1u, 0xFFE2u}) {
        std::optional<std::string> theirs = encode.convert(utf32(cp));
        ASSERT_TRUE(theirs.has_value() && theirs->size() == 2) << std::hex << "U+" << cp;
        uint16_t ours = 0;
        ASSERT_EQ(txt_unicode_to_sjis(cp, &ours), 1) << std::hex << "U+" << cp;
        EXPECT_EQ(ours, static_cast<uint16_t>(static_cast<uint8_t>((*theirs)[0]) << 8 | static_cast<uint8_t>((*theirs)[1])))
            << std::hex << "U+" << cp;
    }
}

}  // namespace
}  // namespace somarik
