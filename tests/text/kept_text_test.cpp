// Kept text: a UTF-8 line shown as Shift-JIS with numbered stand-ins for what
// has no code, and the shown text written back with each stand-in's piece.
#include <somarik/text/kept_text.h>

#include <gtest/gtest.h>

#include <string>

namespace somarik {
namespace {

const std::string E_ACUTE = "\xc3\xa9";  // é: no Shift-JIS code
const std::string EURO = "\xe2\x82\xac";
const std::string KANJI_UTF8 = "\xe4\xba\x9c";
const std::string KANJI_SJIS = "\x88\x9f";
const std::string FIRST = "\x85\x40";  // the first stand-in, then the second
const std::string SECOND = "\x85\x41";

// The string is cut to r.written bytes, so the NUL the call may leave in the buffer is not part of
// the result. The counters go back through result when a test passes one.
std::string shown_of(const std::string& utf8, size_t max_columns = 1000, TxtShown* result = nullptr) {
    char out[256];
    const TxtShown r = txt_shown_from_utf8(utf8.data(), utf8.size(), max_columns, out, sizeof out);
    if (result != nullptr) *result = r;
    return std::string(out, r.written);
}

std::string written_back(const std::string& shown, const std::string& original) {
    char out[256];
    const TxtConversion r = txt_utf8_from_shown(shown.data(), shown.size(), original.data(), original.size(), out,
                                                sizeof out);
    return std::string(out, r.written);
}

TEST(KeptText, WhatHasNoCodeShowsAsNumberedStandInsAndTabsAsBlanks) {
    struct Case {
        const char* what;
        std::string utf8;
        std::string shown;
        size_t columns, stand_ins;
    } cases[] = {
        {"ASCII and kanji", "ab" + KANJI_UTF8, "ab" + KANJI_SJIS, 4, 0},
        {"two characters without codes", "caf" + E_ACUTE + " " + EURO, "caf" + FIRST + " " + SECOND, 8, 2},
        {"a tab to column 8", "ab\tc", "ab      c", 9, 0},
        {"a control character and bytes that are no UTF-8", "a\x01\xff", "a" + FIRST + SECOND, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TxtShown r{};
        EXPECT_EQ(shown_of(c.utf8, 1000, &r), c.shown);
        EXPECT_EQ(r.columns, c.columns);
        EXPECT_EQ(r.stand_ins, c.stand_ins);
        EXPECT_EQ(r.complete, 1);
        EXPECT_EQ(r.read, c.utf8.size());
        EXPECT_EQ(written_back(c.shown, c.utf8), c.utf8.find('\t') == std::string::npos ? c.utf8 : "ab      c")
            << "shown and written back unchanged: the bytes again (a tab as its blanks)";
        EXPECT_EQ(txt_is_stand_in(static_cast<uint16_t>(0x8540)), 1);
    }
}

TEST(KeptText, AnEditedTextPutsEveryPieceBackWhereverItMoved) {
    const std::string original = "caf" + E_ACUTE + " " + EURO;
    // The two stand-ins swapped, text typed between them, a kanji added.
    EXPECT_EQ(written_back(SECOND + "x" + FIRST + KANJI_SJIS, original), EURO + "x" + E_ACUTE + KANJI_UTF8);
    // A stand-in with no piece behind it (the third of a line with two) is U+FFFD.
    char out[32];
    const std::string third = "\x85\x42";
    const TxtConversion r = txt_utf8_from_shown(third.data(), third.size(), original.data(), original.size(), out,
                                                sizeof out);
    EXPECT_EQ(std::string(out, r.written), "\xef\xbf\xbd");
    EXPECT_EQ(r.unconverted, 1u);
}

TEST(KeptText, AShownLineStopsAtItsColumnsOrItsRoomAndCountsWithoutRoom) {
    const std::string utf8 = "ab" + KANJI_UTF8 + "c";
    TxtShown r{};
    // "ab" takes two columns and the kanji would need columns 3 and 4, past the limit of 3. The
    // line therefore stops after two bytes read, short of the limit.
    EXPECT_EQ(shown_of(utf8, 3, &r), "ab") << "a double-byte character is never cut";
    EXPECT_EQ(r.complete, 0);
    EXPECT_EQ(r.read, 2u);
    // With the kanji the text would need 2 + 2 bytes and a NUL, five in all, one more than there
    // is.
    char small[4];
    r = txt_shown_from_utf8(utf8.data(), utf8.size(), 1000, small, sizeof small);
    EXPECT_EQ(std::string(small), "ab") << "room for two bytes and the NUL, not the kanji";
    // A null buffer of size 0 asks for the size only: 2 + 2 + 1 = 5 bytes, the NUL not counted.
    r = txt_shown_from_utf8(utf8.data(), utf8.size(), 1000, nullptr, 0);
    EXPECT_EQ(r.written, 5u) << "what the whole line needs";
    EXPECT_EQ(r.complete, 1);
    const TxtConversion back = txt_utf8_from_shown(KANJI_SJIS.data(), 2, nullptr, 0, nullptr, 0);
    EXPECT_EQ(back.written, 3u);
}

}  // namespace
}  // namespace somarik
