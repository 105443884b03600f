// The line editor: what each key does to the text and the caret, what ends
// the edit, the exclusive-or caret on the screen, and the length limits.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <somarik/gfx/context.h>
#include <somarik/input/event.h>
#include <somarik/input/pointer.h>
#include <somarik/text/edit.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::SystemTest;

// Must not occur in the texts or the typed keys, or a stray write of the same character would go
// unseen.
constexpr char SENTINEL = '#';

class EditTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        open_screen();
        // The tests redraw the expected text with the writer and compare frames, which needs a
        // known style for both.
        txt_set_style(0);
    }
};

// A buffer with the text, its NUL at len and sentinels after it, so that a
// write past the end shows.
struct Buffer {
    // The longest field used here is 100 characters, which leaves room for its NUL and 27
    // sentinels.
    std::array<char, 128> bytes;
    int16_t len;

    // The NUL goes in last, at n, whatever the text's length. With a text shorter than n the
    // places between keep the sentinel: Buffer("AB", 4) holds "AB##" until the test fills them. n
    // must lie in 0 to 127, as nothing checks it.
    Buffer(const std::string& text, int16_t n) : len(n) {
        bytes.fill(SENTINEL);
        for (size_t i = 0; i < text.size(); ++i) bytes[i] = text[i];
        bytes[static_cast<size_t>(n)] = '\0';
    }
    // Takes len bytes without looking for a NUL, so one left inside the field shows up in the
    // comparison.
    std::string text() const { return std::string(bytes.data(), static_cast<size_t>(len)); }
    // The NUL at len must have survived as well as the sentinels, so an edit that moves the
    // terminator fails too.
    bool tail_intact() const {
        if (bytes[static_cast<size_t>(len)] != '\0') return false;
        for (size_t i = static_cast<size_t>(len) + 1; i < bytes.size(); ++i)
            if (bytes[i] != SENTINEL) return false;
        return true;
    }
};

std::string lines(std::initializer_list<const char*> keys) {
    std::string s;
    for (const char* k : keys) s += std::string(k) + "\n";
    return s;
}

TEST_F(EditTest, KeysChangeTheTextInPlace) {
    // Each script runs on a new buffer with the caret at 0. For "Backspace at 3 closes up", three
    // Rights put the caret on D, Backspace removes the C before it, D moves down and a blank fills
    // the end: "ABD ". The caret is then on D, which the next case proves by typing X over it. The
    // field keeps its length throughout.
    struct Case {
        const char* what;
        std::string start;
        std::string keys;
        std::string expected;
        // The key that ended the edit, or 0 for Escape. The text is changed in place as the keys
        // arrive, so Escape does not undo it.
        int16_t result;
    } cases[] = {
        {"a blank as the first key clears the field", "ABCD", lines({"key Space", "key Enter"}), "    ", KEY_ENTER},
        {"... and leaves the caret at the start", "ABCD", lines({"key Space", "key X", "key Enter"}), "X   ", KEY_ENTER},
        {"a later blank overwrites", "ABCD", lines({"key Right", "key Space", "key Enter"}), "A CD", KEY_ENTER},
        {"... and moves on", "ABCD", lines({"key Right", "key Space", "key X", "key Enter"}), "A XD", KEY_ENTER},
        {"any key ends the first-key rule", "ABCD", lines({"key F1", "key Space", "key Enter"}), " BCD", KEY_ENTER},
        {"typing overwrites", "ABCD", lines({"type xy", "key Enter"}), "xyCD", KEY_ENTER},
        {"typing stops at the last character", "ABCD", lines({"type abcdef", "key Enter"}), "abcf", KEY_ENTER},
        {"Left", "ABCD", lines({"type ab", "key Left", "key X", "key Enter"}), "aXCD", KEY_ENTER},
        {"Left at 0 stays", "ABCD", lines({"key Left", "key X", "key Enter"}), "XBCD", KEY_ENTER},
        {"Right at the last character stays", "ABCD",
         lines({"key Right", "key Right", "key Right", "key Right", "key Right", "key X", "key Enter"}), "ABCX",
         KEY_ENTER},
        {"Backspace at 0 does nothing", "ABCD", lines({"key Backspace", "key X", "key Enter"}), "XBCD", KEY_ENTER},
        {"Backspace at 3 closes up", "ABCD", lines({"key Right", "key Right", "key Right", "key Backspace", "key Enter"}),
         "ABD ", KEY_ENTER},
        {"... with the caret at 2", "ABCD",
         lines({"key Right", "key Right", "key Right", "key Backspace", "key X", "key Enter"}), "ABX ", KEY_ENTER},
        {"Delete at 0", "ABCD", lines({"key Del", "key Enter"}), "BCD ", KEY_ENTER},
        {"Delete keeps the caret", "ABCD", lines({"key Right", "key Del", "key X", "key Enter"}), "AXD ", KEY_ENTER},
        {"Delete at the end", "ABCD", lines({"key Right", "key Right", "key Right", "key Del", "key Enter"}), "ABC ",
         KEY_ENTER},
        {"Insert at 1 loses the last character", "ABCD", lines({"key Right", "key Ins", "key Enter"}), "A BC", KEY_ENTER},
        {"... and keeps the caret on the gap", "ABCD", lines({"key Right", "key Ins", "key X", "key Enter"}), "AXBC",
         KEY_ENTER},
        {"Insert at the end", "ABCD", lines({"key Right", "key Right", "key Right", "key Ins", "key Enter"}), "ABC ",
         KEY_ENTER},
        {"control characters are not stored", "ABCD", lines({"key 0x1E01", "key Enter"}), "ABCD", KEY_ENTER},
        {"bytes from 80h up are stored", "ABCD", lines({"key 0x00B1", "key Enter"}), "\xB1" "BCD", KEY_ENTER},
        {"Escape returns 0 and keeps the edits", "ABCD", lines({"key X", "key Esc"}), "XBCD", 0},
        {"Escape at once", "ABCD", lines({"key Esc"}), "ABCD", 0},
        {"Up ends the edit", "ABCD", lines({"key Z", "key Up"}), "ZBCD", KEY_UP},
        {"Down ends the edit", "ABCD", lines({"key Down"}), "ABCD", KEY_DOWN},
        {"Tab ends the edit", "ABCD", lines({"key Tab"}), "ABCD", KEY_TAB},
        {"a one-character field", "Q", lines({"key Right", "type ab", "key Enter"}), "b", KEY_ENTER},
    };
    for (const Case& c : cases) {
        Buffer b(c.start, static_cast<int16_t>(c.start.size()));
        script(c.keys);
        EXPECT_EQ(txt_edit_at(16, 40, b.bytes.data(), b.len), c.result) << c.what;
        EXPECT_EQ(b.text(), c.expected) << c.what;
        EXPECT_TRUE(b.tail_intact()) << c.what;
        // An empty feed means the edit read its script to the end and stopped at the last key. A
        // key left over would run into the next case.
        EXPECT_TRUE(machine().feed.empty()) << c.what;
    }
}

// Right stops at a NUL inside the field.
TEST_F(EditTest, RightStopsAtTheEndOfAShorterText) {
    Buffer b("AB", 4);
    b.bytes[2] = '\0';
    b.bytes[3] = ' ';
    // The caret goes from 0 to 1 to 2 and the third Right leaves it on the NUL. It can still be
    // typed over there, so X replaces the NUL and joins the blank at 3 to the text.
    script(lines({"key Right", "key Right", "key Right", "key X", "key Enter"}));
    EXPECT_EQ(txt_edit_at(16, 40, b.bytes.data(), 4), KEY_ENTER);
    EXPECT_EQ(b.text(), "ABX ");
}

TEST_F(EditTest, TheScreenShowsTheTextAndOneBlankWithTheCaretGone) {
    // Four characters and one blank cover five cells, x 100 to 139. This is the area from x 140
    // on, copied before the edit.
    std::string beyond = testing::region_art(100 + 5 * 8, 50, 100 + 8 * 8, 65);
    Buffer b("ABCD", 4);
    script(lines({"key Right", "key X", "key Enter"}));
    txt_edit_at(100, 50, b.bytes.data(), 4);
    std::vector<uint8_t> shown = testing::frame_copy();
    // Drawing the expected text over the editor's own output must change nothing. A caret left on
    // the screen, or a cell not redrawn after the X, would make the frames differ.
    txt_goto_abs(100, 50);
    txt_draw_abs("AXCD ");
    EXPECT_EQ(testing::frame_difference(shown, testing::frame_copy()), "");
    EXPECT_EQ(testing::region_art(100 + 5 * 8, 50, 100 + 8 * 8, 65), beyond) << "more than one blank was drawn";
}

// The caret is character 80h (the two bottom rows) drawn exclusive-or under
// the current character; it is there while the editor waits and gone after.
struct CaretWatch {
    // Both starting values lie outside the possible counts of 0 to 16, so the test fails if the
    // idle function is never called.
    int least_in_cell0 = 1000;
    int most_in_cell1 = -1;
};
// At file scope because the idle function takes no argument through which it could be handed.
CaretWatch caret_watch;

// Rows 14 and 15 of a cell, so a full caret on a blank cell gives 2 * 8 = 16.
int caret_rows(int cell) { return testing::count_set(100 + cell * 8, 50 + 14, 100 + cell * 8 + 7, 50 + 15); }

// Called by the event code while the editor waits for a key. It keeps the extremes, not the last
// values, because the caret is on each cell for only part of the edit.
int16_t watch_caret() {
    int c0 = caret_rows(0), c1 = caret_rows(1);
    if (c0 < caret_watch.least_in_cell0) caret_watch.least_in_cell0 = c0;
    if (c1 > caret_watch.most_in_cell1) caret_watch.most_in_cell1 = c1;
    return 0;
}

TEST_F(EditTest, TheCaretIsExclusiveOrAndGoneAfterReturn) {
    caret_watch = CaretWatch{};
    // The two cells show both directions of the exclusive-or: on cell 0 the caret clears 16 set
    // pixels, on the blank cell 1 it sets 16. A caret drawn by copying could not give 0 on cell 0.
    Buffer b("\x80   ", 4);  // cell 0 has its two bottom rows set
    script(lines({"key Right", "key Enter"}));
    ev_set_idle(watch_caret);
    txt_edit_at(100, 50, b.bytes.data(), 4);
    // Removed before the checks, so that it does not stay installed for later tests.
    ev_set_idle(nullptr);
    EXPECT_EQ(caret_watch.least_in_cell0, 0) << "the caret on cell 0 did not flip its bottom rows";
    EXPECT_EQ(caret_watch.most_in_cell1, 16) << "the caret never showed on cell 1";
    // Drawing the caret a second time must bring back what was there: the set rows on cell 0 and
    // none on cell 1.
    EXPECT_EQ(caret_rows(0), 16);
    EXPECT_EQ(caret_rows(1), 0);
}

TEST_F(EditTest, TxtEditWorksAtTheAbsoluteTextCursor) {
    Buffer b("ABCD", 4);
    script("key Enter");
    txt_goto_abs(200, 100);
    std::vector<uint8_t> before = testing::frame_copy();
    EXPECT_EQ(txt_edit(b.bytes.data(), 4), KEY_ENTER);
    std::vector<uint8_t> shown = testing::frame_copy();
    // Shows that the editor drew something at all, without which the comparison below would say
    // little.
    EXPECT_NE(testing::frame_difference(before, shown), "");
    // Set again, so that the check does not depend on where the edit left the cursor.
    txt_goto_abs(200, 100);
    txt_draw_abs("ABCD ");
    EXPECT_EQ(testing::frame_difference(shown, testing::frame_copy()), "");
}

// The length and the pointer are tested before the screen or the keyboard is touched. The result 0
// is the same as for Escape, so a caller cannot tell the two apart.
TEST_F(EditTest, NoFieldMeansNoEdit) {
    Buffer b("ABCD", 4);
    script("key X");
    std::vector<uint8_t> before = testing::frame_copy();
    for (int16_t len : {int16_t{0}, int16_t{-3}}) EXPECT_EQ(txt_edit_at(16, 40, b.bytes.data(), len), 0) << len;
    EXPECT_EQ(txt_edit_at(16, 40, nullptr, 4), 0);
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "");
    // The one scripted key is still waiting.
    EXPECT_EQ(machine().feed.size(), 1u);  // no key was read
    EXPECT_EQ(b.text(), "ABCD");
}

// A field longer than the editor takes is edited in its first 82 characters;
// nothing after them is touched.
TEST_F(EditTest, LongFieldsAreEditedInTheirFirst82Characters) {
    std::string original;
    // Neighbouring letters differ, so a shift by one place shows at every position.
    for (int i = 0; i < 100; ++i) original += static_cast<char>('A' + i % 26);
    auto first = [&](int n) { return original.substr(0, static_cast<size_t>(n)); };
    auto from = [&](int n) { return original.substr(static_cast<size_t>(n)); };
    std::string rights;
    // More than the 81 steps to the last place that can be reached, so the caret is held there by
    // the limit.
    for (int i = 0; i < 90; ++i) rights += "key Right\n";
    // Insert in 100 moves characters 0 to 80 up by one, drops number 81 and leaves 82 to 99 as
    // they are. Delete moves 1 to 81 down and puts its blank at 81, not at the end of the field.
    struct Case {
        const char* what;
        int16_t len;
        std::string keys;
        std::string expected;
    } cases[] = {
        {"Insert in 100", 100, lines({"key Ins", "key Enter"}), " " + first(81) + from(82)},
        {"Delete in 100", 100, lines({"key Del", "key Enter"}), original.substr(1, 81) + " " + from(82)},
        {"Right stops at 81 of 100", 100, rights + lines({"key X", "key Enter"}), first(81) + "X" + from(82)},
        {"Insert in 82", 82, lines({"key Ins", "key Enter"}), " " + first(81)},
        {"Right stops at 81 of 82", 82, rights + lines({"key X", "key Enter"}), first(81) + "X"},
    };
    for (const Case& c : cases) {
        Buffer b(first(c.len), c.len);
        script(c.keys);
        // 82 cells need 656 columns, more than the screen has, so this test looks at the result
        // and the buffer only.
        EXPECT_EQ(txt_edit_at(0, 100, b.bytes.data(), c.len), KEY_ENTER) << c.what;
        EXPECT_EQ(b.text(), c.expected) << c.what;
        // In the fields of 82 the NUL comes directly after the last character edited, so one step
        // too far would overwrite it.
        EXPECT_TRUE(b.tail_intact()) << c.what;
    }
}

}  // namespace
}  // namespace somarik
