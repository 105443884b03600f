// The line editor: what each key does to the text and the caret, what ends
// the edit, the exclusive-or caret on the screen, and the length limits.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <somarik/gfx/context.h>
#include <somarik/gfx/pointer.h>
#include <somarik/input/edit.h>
#include <somarik/input/event.h>
#include <somarik/text/glyph.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

#include <somarik/host/machine/machine_core.h>
#include <somarik/host/run/keys.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::SystemTest;

// Fills the bytes of a Buffer after its NUL. None of the cases below types or stores this
// character, so a byte there that differs from it was written by the editor.
constexpr char SENTINEL = '#';

// Declared ahead because the fixture's member template names it in a parameter. Only a reference
// to an array of it is needed there; the body that reads its fields comes after the full
// definition.
struct KeyCase;

// Every test starts on an open screen with text style 0, which the picture comparisons rely on
// when they draw the expected text themselves. The pointer is not started here, so a test that
// uses presses calls ptr_init first.
class EditTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        open_screen();
        txt_set_style(0);
    }
    // Runs the edit on each case's text with its keys.
    template <size_t N>
    void expect_edits(int16_t (*edit)(int16_t, int16_t, char*, int16_t), const KeyCase (&cases)[N]);
};

// A buffer with the text, its NUL at len and sentinels after it, so that a
// write past the end shows.
struct Buffer {
    // Must hold the longest field, its NUL and some sentinels: with the 100 characters of the
    // long-field test the NUL is at index 100 and 27 sentinels follow.
    std::array<char, 128> bytes;
    int16_t len;

    // The order matters: the sentinels go in first, then the text, then the NUL, which lands on
    // top of them. Nothing is checked, so n must be below 128 and the text no longer than n. A
    // text shorter than n leaves sentinels inside the field: "AB" with n = 4 gives "AB##", and the
    // caller has to fill in cells 2 and 3.
    Buffer(const std::string& text, int16_t n) : len(n) {
        bytes.fill(SENTINEL);
        for (size_t i = 0; i < text.size(); ++i) bytes[i] = text[i];
        bytes[static_cast<size_t>(n)] = '\0';
    }
    // Takes len bytes whatever they are and does not stop at a NUL, so trailing blanks, or a NUL
    // stored inside the field by mistake, take part in the comparison.
    std::string text() const { return std::string(bytes.data(), static_cast<size_t>(len)); }
    // False when the closing NUL was overwritten or when a byte behind it changed. It looks only
    // at the side after the field; a write before the start of the buffer would not show here.
    bool tail_intact() const {
        if (bytes[static_cast<size_t>(len)] != '\0') return false;
        for (size_t i = static_cast<size_t>(len) + 1; i < bytes.size(); ++i)
            if (bytes[i] != SENTINEL) return false;
        return true;
    }
};

// Ends each entry with a newline, because a script holds one command per line. An entry may itself
// be a "type" line that stands for several keys.
std::string lines(std::initializer_list<std::string> keys) {
    std::string s;
    for (const std::string& k : keys) s += k + "\n";
    return s;
}

// A text, the keys typed on it, and what the edit leaves and returns.
struct KeyCase {
    const char* what;
    // Its size is also the field's length, so trailing blanks here are empty cells to type into.
    std::string start;
    // The last key has to be one that ends the edit, since expect_edits waits for the call to
    // return.
    std::string keys;
    std::string expected;
    // The code of the key that ended the edit, or 0 for Escape.
    int16_t result;
};

// The edit function is a parameter so that the ordinary and the replacing variant run through the
// same checks. The feed must be empty afterwards: an edit that ended too early would leave keys
// behind, and these would be read by the next case.
template <size_t N>
void EditTest::expect_edits(int16_t (*edit)(int16_t, int16_t, char*, int16_t), const KeyCase (&cases)[N]) {
    for (const KeyCase& c : cases) {
        Buffer b(c.start, static_cast<int16_t>(c.start.size()));
        script(c.keys);
        EXPECT_EQ(edit(16, 40, b.bytes.data(), b.len), c.result) << c.what;
        EXPECT_EQ(b.text(), c.expected) << c.what;
        EXPECT_TRUE(b.tail_intact()) << c.what;
        EXPECT_TRUE(machine().feed.empty()) << c.what;
    }
}

// The field has a fixed width and typing overwrites, so the caret has nowhere to go after the last
// cell. "abcdef" typed on "ABCD" puts a, b and c in cells 0 to 2, then d, e and f one after the
// other in cell 3, which leaves "abcf".
TEST_F(EditTest, KeysChangeTheTextInPlace) {
    // A case whose name starts with "..." mostly repeats the one before it with an X typed at the
    // end, which makes the caret's position visible in the text. The literal "\xB1" "BCD" is split
    // because B, C and D are hex digits and would otherwise be read as part of the escape.
    const KeyCase cases[] = {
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
        {"Home goes to the start", "ABCD", lines({"type xy", "key Home", "key Z", "key Enter"}), "ZyCD", KEY_ENTER},
        {"End goes after the text's last character", "AB  ", lines({"key End", "key X", "key Enter"}), "ABX ",
         KEY_ENTER},
        {"End over inner blanks", "A B   ", lines({"key End", "key X", "key Enter"}), "A BX  ", KEY_ENTER},
        {"End in a full field stays on the last cell", "ABCD", lines({"key End", "key X", "key Enter"}), "ABCX",
         KEY_ENTER},
        {"End in a blank field is the start", "    ", lines({"key End", "key X", "key Enter"}), "X   ", KEY_ENTER},
        {"End after a double-byte character", "\x8A\xBF  ", lines({"key End", "key X", "key Enter"}),
         "\x8A\xBFX ", KEY_ENTER},
        {"Home is not a first key that clears", "ABCD", lines({"key Home", "key Space", "key Enter"}), " BCD",
         KEY_ENTER},
    };
    expect_edits(txt_edit_at, cases);
}

// The variant whose first typed character replaces the text, as a selected
// text is replaced; every key after the first, and a first key that is not
// a character, works as in the ordinary edit.
TEST_F(EditTest, TheFirstCharacterTypedReplacesTheTextInTheReplacingVariant) {
    // In "only the first key replaces", A leaves "A" and seven blanks with the caret at 1, Left
    // goes back to 0, and B overwrites the A. In the double-byte case the character arrives as two
    // bytes but counts as one first character: the second byte must not clear the field again, so
    // both bytes stay, followed by six blanks.
    const KeyCase cases[] = {
        {"a shorter name over a longer one", "UNTITLED.TXT", lines({"type mynote.txt", "key Enter"}),
         "mynote.txt  ", KEY_ENTER},
        {"one character", "NOTE.TXT", lines({"key X", "key Enter"}), "X       ", KEY_ENTER},
        {"a blank first empties the field, the caret at the start", "NOTE.TXT",
         lines({"key Space", "type AB", "key Enter"}), "AB      ", KEY_ENTER},
        {"a caret move first edits in place", "NOTE.TXT", lines({"key Right", "key X", "key Enter"}), "NXTE.TXT",
         KEY_ENTER},
        {"... Left at the start as well", "NOTE.TXT", lines({"key Left", "key X", "key Enter"}), "XOTE.TXT",
         KEY_ENTER},
        {"... and Delete", "NOTE.TXT", lines({"key Del", "key X", "key Enter"}), "XTE.TXT ", KEY_ENTER},
        {"only the first key replaces", "NOTE.TXT", lines({"key A", "key Left", "key B", "key Enter"}), "B       ",
         KEY_ENTER},
        {"Escape first keeps the text", "NOTE.TXT", lines({"key Esc"}), "NOTE.TXT", 0},
        {"Escape after a character keeps the replacement", "NOTE.TXT", lines({"key Q", "key Esc"}), "Q       ", 0},
        {"a double-byte character replaces it whole", "NOTE.TXT",
         lines({"type " + std::string("\xE6\xBC\xA2"), "key Enter"}), "\x8A\xBF      ", KEY_ENTER},
    };
    expect_edits(txt_edit_replace_at, cases);
}

// Until its first key the replacing variant shows the text selected: inverse,
// the caret under the first cell; a caret move shows it normal.
TEST_F(EditTest, TheReplacingVariantShowsTheTextSelectedUntilTheFirstKey) {
    // Draws the expected picture over the one the editor left and returns the difference, which is
    // empty when they agree. The frame has to be copied before anything is drawn, and the text has
    // to go before the caret, since the caret is laid exclusive-or over it.
    const auto shown_as = [](const char* text, uint16_t style, int16_t caret_x) {
        const std::vector<uint8_t> before = testing::frame_copy();
        txt_set_style(style);
        txt_goto_abs(100, 50);
        txt_draw_abs(text);
        txt_set_style(0);
        txt_draw_char_abs(caret_x, 50, 0x80, 5);
        const std::string difference = testing::frame_difference(before, testing::frame_copy());
        return difference;
    };
    Buffer b("ABCD", 4);
    // No key ends this edit, so it stops while waiting for input and the screen can be examined as
    // it looks in the middle of an edit. A normal return would already have removed the caret.
    EXPECT_TRUE(testing::waits_for_more_input([&] { txt_edit_replace_at(100, 50, b.bytes.data(), 4); }));
    EXPECT_EQ(shown_as("ABCD ", 4, 100), "");
    script(lines({"key Right"}));
    EXPECT_TRUE(testing::waits_for_more_input([&] { txt_edit_replace_at(100, 50, b.bytes.data(), 4); }));
    // Right moved the caret one cell of 8 pixels, from 100 to 108. The fifth character is the
    // blank that the editor draws after the four of the field.
    EXPECT_EQ(shown_as("ABCD ", 0, 108), "");
    EXPECT_EQ(txt_style, 0);
}

// The modeless edit ends on a press outside its area, which stays queued;
// a press on the line moves the caret; Shift+Tab ends it too.
TEST_F(EditTest, TheModelessEditEndsOnAPressOutsideAndLeavesItQueued) {
    ASSERT_EQ(ptr_init(), 1);
    // The line itself covers x 16 to 47 (four cells of 8) and y 40 to 55, and this area reaches
    // beyond it on all sides. Hence 10, 58 is inside the area but off the line, and 300, 150 is
    // outside both. On the line the cell is (x - 16) / 8 rounded down: 34 gives cell 2 and 47
    // gives cell 3.
    const Rect keep = {8, 36, 100, 60};
    struct Case {
        const char* what;
        std::string keys;
        std::string expected;
        int16_t result;
        // Whether the press that ended the edit must still be the next event in the queue, so that
        // whoever reads the queue afterwards can act on it.
        bool press_queued;
    } cases[] = {
        {"a press outside ends it, the edit kept", lines({"type xy", "press 300 150"}), "xyCD", TXT_EDIT_ENDED, true},
        {"a press inside the area but off the line is passed over", lines({"press 10 58", "release", "type Q", "key Enter"}),
         "QBCD", KEY_ENTER, false},
        {"a press on the third cell puts the caret there", lines({"press 34 44", "release", "type Q", "key Enter"}),
         "ABQD", KEY_ENTER, false},
        {"a press on the last cell's last column", lines({"press 47 44", "release", "type Q", "key Tab"}),
         "ABCQ", KEY_TAB, false},
        {"Shift+Tab ends it", lines({"type z", "key ShiftTab"}), "zBCD", KEY_SHIFT_TAB, false},
        {"Escape still returns 0", lines({"type z", "key Esc"}), "zBCD", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves its press in the queue on purpose; without the flush that press
        // would end the next case's edit at once.
        ev_flush();
        Buffer b("ABCD", 4);
        script(c.keys);
        EXPECT_EQ(txt_edit_modeless(16, 40, b.bytes.data(), b.len, &keep), c.result);
        EXPECT_EQ(b.text(), c.expected);
        Event e{};
        // Peeks so that the event stays where it is. The fields of e are looked at only if there
        // was an event, so an empty queue counts as no press queued.
        EXPECT_EQ(ev_peek(&e) == 1 && e.kind == EV_MOUSE && e.code == MOUSE_PRESS, c.press_queued);
        if (c.press_queued) {
            // The press keeps its own position, which tells its reader where the user pressed.
            EXPECT_EQ(e.x, 300);
        }
    }
    // A quit command ends it and stays queued; without a keep area the line is the area.
    ev_flush();
    Buffer b("ABCD", 4);
    ev_post_cmd(CMD_QUIT);
    EXPECT_EQ(txt_edit_modeless(16, 40, b.bytes.data(), b.len, nullptr), TXT_EDIT_ENDED);
    Event e{};
    ASSERT_EQ(ev_peek(&e), 1);
    EXPECT_EQ(e.code, CMD_QUIT);
    // The quit command is still queued, having only been peeked at, and would end the next edit
    // before its press was read.
    ev_flush();
    // This point is inside the area used by the cases above but left of the line's first column,
    // 16. With no area given it therefore counts as outside and ends the edit.
    script(lines({"press 10 44"}));
    EXPECT_EQ(txt_edit_modeless(16, 40, b.bytes.data(), b.len, nullptr), TXT_EDIT_ENDED);
}

// Shift-JIS bytes of the characters the mixed-text cases use, and their
// UTF-8 for the script's type lines.
constexpr const char* KAN = "\x8A\xBF";  // U+6F22
constexpr const char* JI = "\x8E\x9A";  // U+5B57
constexpr const char* HIRA_A = "\x82\xA0";  // U+3042
const std::string KAN_UTF8 = "\xE6\xBC\xA2";
const std::string JI_UTF8 = "\xE5\xAD\x97";
const std::string HIRA_A_UTF8 = "\xE3\x81\x82";
const std::string KANA_A_UTF8 = "\xEF\xBD\xB1";  // half-width katakana a: byte B1h

// Joining separate parts keeps an escape such as "\xBF" apart from a following "A" or "B", which
// would be taken as more hex digits. Each part is a C string, so it cannot contain a NUL.
std::string sjis(std::initializer_list<const char*> parts) {
    std::string s;
    for (const char* p : parts) s += p;
    return s;
}

// What each key does to mixed text (ASCII, half-width katakana, double-byte
// characters): the buffer's bytes, and where the caret stands while the
// editor waits for the next key (its first cell and how many cells it covers).
TEST_F(EditTest, DoubleByteCharactersAreEditedWhole) {
    // The bytes alone are ambiguous: BFh, the second byte of KAN, is also the code of a half-width
    // katakana, so what a byte is depends on the one before it. Typing JI on "A", KAN, "B" covers
    // the A and KAN's first byte; the BFh left in cell 2 becomes a blank and the caret goes to 2.
    // Insert at the start of "AB", KAN pushes KAN's second byte out, so its first byte is blanked
    // too and " AB " remains.
    struct Case {
        const char* what;
        std::string start;
        std::string keys;
        std::string expected;
        // Also the byte offset in the buffer, because a double-byte character takes two bytes and
        // two cells.
        int16_t caret;  // cell
        int16_t caret_cells;
    } cases[] = {
        {"the caret covers a double-byte character", sjis({KAN, JI, "AB"}), "", sjis({KAN, JI, "AB"}), 0, 2},
        {"Right steps over it", sjis({KAN, JI, "AB"}), lines({"key Right"}), sjis({KAN, JI, "AB"}), 2, 2},
        {"Left steps back over it", sjis({KAN, JI, "AB"}), lines({"key Right", "key Right", "key Left"}),
         sjis({KAN, JI, "AB"}), 2, 2},
        {"Right stops at the last character", sjis({"AB", KAN}), lines({"key Right", "key Right", "key Right", "key Right"}),
         sjis({"AB", KAN}), 2, 2},
        {"a kanji typed over ASCII takes two cells", "ABCD", lines({"type " + KAN_UTF8}), sjis({KAN, "CD"}), 2, 1},
        {"ASCII typed over a kanji blanks its other cell", sjis({KAN, JI, "AB"}), lines({"type x"}),
         sjis({"x ", JI, "AB"}), 1, 1},
        {"... which the next character fills", sjis({KAN, JI, "AB"}), lines({"type xy"}), sjis({"xy", JI, "AB"}), 2, 2},
        {"a kanji over a kanji", sjis({KAN, JI, "AB"}), lines({"key Right", "type " + HIRA_A_UTF8}),
         sjis({KAN, HIRA_A, "AB"}), 4, 1},
        {"a kanji over ASCII and half a kanji blanks the other half", sjis({"A", KAN, "B"}), lines({"type " + JI_UTF8}),
         sjis({JI, " B"}), 2, 1},
        {"half-width katakana is one cell", sjis({KAN, JI}), lines({"type " + KANA_A_UTF8}), sjis({"\xB1 ", JI}), 1, 1},
        {"a kanji over half-width katakana", "\xB1\xB2\xB3", lines({"key Right", "type " + KAN_UTF8}),
         sjis({"\xB1", KAN}), 1, 2},
        {"the last two cells take a kanji", "ABCD", lines({"key Right", "key Right", "type " + KAN_UTF8}),
         sjis({"AB", KAN}), 2, 2},
        {"a kanji does not fit the last cell", "ABC", lines({"key Right", "key Right", "type " + KAN_UTF8}), "ABC", 2, 1},
        {"Delete removes both bytes", sjis({KAN, JI, "AB"}), lines({"key Del"}), sjis({JI, "AB  "}), 0, 2},
        {"Delete of the last kanji", sjis({"AB", KAN}), lines({"key Right", "key Right", "key Del"}), "AB  ", 2, 1},
        {"Backspace after a kanji removes it", sjis({KAN, JI, "AB"}), lines({"key Right", "key Right", "key Backspace"}),
         sjis({KAN, "AB  "}), 2, 1},
        {"Insert before a kanji shifts it whole", sjis({KAN, JI, "AB"}), lines({"key Right", "key Ins"}),
         sjis({KAN, " ", JI, "A"}), 2, 1},
        {"a kanji pushed half out falls off whole", sjis({"AB", KAN}), lines({"key Ins"}), " AB ", 0, 1},
        {"Insert at a kanji in the last two cells", sjis({"AB", KAN}), lines({"key Right", "key Right", "key Ins"}),
         "AB  ", 2, 1},
        {"a blank as the first key still clears the field", sjis({KAN, JI}), lines({"key Space"}), "    ", 0, 1},
        {"a lead byte and then no trail byte is dropped", "ABCD", lines({"key 0x0088", "key Right"}), "ABCD", 1, 1},
        {"... and so is one before a character that is no trail byte", "ABCD", lines({"key 0x0088", "type !"}), "!BCD",
         1, 1},
        {"a lead byte waits for its trail byte", "ABCD", lines({"key 0x0088"}), "ABCD", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer b(c.start, static_cast<int16_t>(c.start.size()));
        script(c.keys);
        // The output collects over the cases, so a beep from an earlier one would be counted here.
        machine().stdout_bytes.clear();
        EXPECT_TRUE(testing::waits_for_more_input([&] { txt_edit_at(16, 40, b.bytes.data(), b.len); }));
        EXPECT_EQ(b.text(), c.expected);
        EXPECT_TRUE(b.tail_intact());
        // The caret position that the machine reports, in pixels. It can be read because the edit
        // is still waiting; with the caret on cell 2 over a double-byte character, x is 16 + 2 * 8
        // = 32 and w is 16.
        const host::TextCaret& caret = machine().text_caret();
        EXPECT_TRUE(caret.shown);
        EXPECT_EQ(caret.x, 16 + c.caret * 8) << "caret at cell " << (caret.x - 16) / 8;
        EXPECT_EQ(caret.w, c.caret_cells * 8);
        EXPECT_EQ(caret.y, 40);
        EXPECT_EQ(caret.h, 16);
        // The expected beep depends on the wording of the case's name: renaming that case, or
        // using "does not fit" in another, changes what is checked. A lead byte that is dropped
        // for lack of a trail byte makes no sound.
        const bool refused = std::string(c.what).find("does not fit") != std::string::npos;
        EXPECT_EQ(machine().stdout_bytes, refused ? "\a" : "") << "a BEL only for the kanji that does not fit";
    }
}

// The caret covers both cells of a double-byte character on the screen, a
// lead byte without its trail byte shows as a blank (it never pairs with the
// blank drawn after the text), and the input method's caret is gone after.
TEST_F(EditTest, TheScreenShowsDoubleByteCharactersWholeAndTheCaretUnderBothCells) {
    // Four bytes: A, the two of KAN, and a lead byte in the last cell with nothing to pair with.
    // If it were drawn as it stands, it would take the blank after the field as its second half.
    Buffer b(sjis({"A", KAN, "\x88"}), 4);
    script(lines({"key Right"}));
    EXPECT_TRUE(testing::waits_for_more_input([&] { txt_edit_at(100, 50, b.bytes.data(), 4); }));
    std::vector<uint8_t> shown = testing::frame_copy();
    txt_goto_abs(100, 50);
    // Of the two blanks, the first stands for the lone lead byte in cell 3 and the second is the
    // one drawn after the field.
    txt_draw_abs(sjis({"A", KAN, "  "}).c_str());
    // After Right the caret is on KAN in cells 1 and 2, which start at 100 + 8 and 100 + 16, so
    // its one-cell glyph is drawn twice.
    for (int16_t x : {int16_t{108}, int16_t{116}}) txt_draw_char_abs(x, 50, 0x80, 5);
    EXPECT_EQ(testing::frame_difference(shown, testing::frame_copy()), "");

    script(lines({"key Enter"}));
    // The edit above never returned, so a second one on the same buffer is ended with Enter to see
    // the caret withdrawn.
    EXPECT_EQ(txt_edit_at(100, 50, b.bytes.data(), 4), KEY_ENTER);
    EXPECT_FALSE(machine().text_caret().shown);
}

// Right stops at a NUL inside the field.
TEST_F(EditTest, RightStopsAtTheEndOfAShorterText) {
    Buffer b("AB", 4);
    // Buffer leaves sentinels in cells 2 and 3 for this shorter text; they become the NUL under
    // test and a blank. The first two Rights reach cell 2, on the NUL, and the third must stay
    // there, so the X lands in cell 2. One step further would have put it in cell 3.
    b.bytes[2] = '\0';
    b.bytes[3] = ' ';
    script(lines({"key Right", "key Right", "key Right", "key X", "key Enter"}));
    EXPECT_EQ(txt_edit_at(16, 40, b.bytes.data(), 4), KEY_ENTER);
    EXPECT_EQ(b.text(), "ABX ");
}

TEST_F(EditTest, TheScreenShowsTheTextAndOneBlankWithTheCaretGone) {
    // Four characters and one blank end before column 140, so the three cells from there on are
    // not covered by the text drawn for the comparison below. They are checked against this copy,
    // which has to be taken before the edit.
    std::string beyond = testing::region_art(100 + 5 * 8, 50, 100 + 8 * 8, 65);
    Buffer b("ABCD", 4);
    script(lines({"key Right", "key X", "key Enter"}));
    txt_edit_at(100, 50, b.bytes.data(), 4);
    std::vector<uint8_t> shown = testing::frame_copy();
    // The expected line is drawn over the editor's without a caret, so a caret left on the screen
    // shows up as a difference.
    txt_goto_abs(100, 50);
    txt_draw_abs("AXCD ");
    EXPECT_EQ(testing::frame_difference(shown, testing::frame_copy()), "");
    EXPECT_EQ(testing::region_art(100 + 5 * 8, 50, 100 + 8 * 8, 65), beyond) << "more than one blank was drawn";
}

// The caret is character 80h (the two bottom rows) drawn exclusive-or under
// the current character; it is there while the editor waits and gone after.
struct CaretWatch {
    // Both start outside the possible range of 0 to 16 pixels, so the first sample replaces them.
    // If the idle hook never ran they would keep these values and the test would fail.
    int least_in_cell0 = 1000;
    int most_in_cell1 = -1;
};
CaretWatch caret_watch;

// Counts the set pixels in the bottom two rows, 14 and 15, of a cell on the line at 100, 50: at
// most 8 * 2 = 16.
int caret_rows(int cell) { return testing::count_set(100 + cell * 8, 50 + 14, 100 + cell * 8 + 7, 50 + 15); }

int16_t watch_caret() {
    int c0 = caret_rows(0), c1 = caret_rows(1);
    if (c0 < caret_watch.least_in_cell0) caret_watch.least_in_cell0 = c0;
    if (c1 > caret_watch.most_in_cell1) caret_watch.most_in_cell1 = c1;
    return 0;
}

// Cell 0 holds the caret's own glyph, so its 16 bottom pixels drop to 0 while the caret is on it;
// a caret that was merely painted would leave them at 16. On the blank cell 1 the same caret sets
// 16. After the return both cells must be back at 16 and 0.
TEST_F(EditTest, TheCaretIsExclusiveOrAndGoneAfterReturn) {
    caret_watch = CaretWatch{};
    Buffer b("\x80   ", 4);  // cell 0 has its two bottom rows set
    script(lines({"key Right", "key Enter"}));
    ev_set_idle(watch_caret);
    txt_edit_at(100, 50, b.bytes.data(), 4);
    // The hook is global to the event code, so it is taken out again before other tests wait for
    // input.
    ev_set_idle(nullptr);
    EXPECT_EQ(caret_watch.least_in_cell0, 0) << "the caret on cell 0 did not flip its bottom rows";
    EXPECT_EQ(caret_watch.most_in_cell1, 16) << "the caret never showed on cell 1";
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
    // Makes sure that the edit drew something at all before its position is compared.
    EXPECT_NE(testing::frame_difference(before, shown), "");
    // The cursor is set again so that the expected text starts where the edit was told to start,
    // wherever the edit left it.
    txt_goto_abs(200, 100);
    txt_draw_abs("ABCD ");
    EXPECT_EQ(testing::frame_difference(shown, testing::frame_copy()), "");
}

// A length of zero or less, or no buffer, returns 0 without drawing or reading input. The caller
// gets the same value as for Escape. The one scripted key is still in the feed after all three
// calls.
TEST_F(EditTest, NoFieldMeansNoEdit) {
    Buffer b("ABCD", 4);
    script("key X");
    std::vector<uint8_t> before = testing::frame_copy();
    for (int16_t len : {int16_t{0}, int16_t{-3}}) EXPECT_EQ(txt_edit_at(16, 40, b.bytes.data(), len), 0) << len;
    EXPECT_EQ(txt_edit_at(16, 40, nullptr, 4), 0);
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "");
    EXPECT_EQ(machine().feed.size(), 1u);  // no key was read
    EXPECT_EQ(b.text(), "ABCD");
}

// A field longer than the editor takes is edited in its first 82 characters;
// nothing after them is touched.
TEST_F(EditTest, LongFieldsAreEditedInTheirFirst82Characters) {
    std::string original;
    // Neighbouring letters always differ, so a shift by one cell anywhere in the field shows in
    // the comparison.
    for (int i = 0; i < 100; ++i) original += static_cast<char>('A' + i % 26);
    auto first = [&](int n) { return original.substr(0, static_cast<size_t>(n)); };
    auto from = [&](int n) { return original.substr(static_cast<size_t>(n)); };
    // More steps than the 82 cells the editor works on, so the caret has to be stopped by the
    // limit at 81.
    std::string rights;
    for (int i = 0; i < 90; ++i) rights += "key Right\n";
    // Insert in 100 moves characters 0 to 80 to cells 1 to 81, drops character 81 and leaves 82 to
    // 99 in place: 1 + 81 + 18 = 100. Delete moves 1 to 81 down by one and puts the blank in cell
    // 81, not at the end of the buffer. With a length of exactly 82 the NUL follows directly, so a
    // step too far would hit it.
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
        EXPECT_EQ(txt_edit_at(0, 100, b.bytes.data(), c.len), KEY_ENTER) << c.what;
        EXPECT_EQ(b.text(), c.expected) << c.what;
        EXPECT_TRUE(b.tail_intact()) << c.what;
    }
}

// Text typed at once (what an input method commits, a paste: keys of one
// text run) keeps its leading characters that fit and leaves out the rest
// with one beep; keys typed one at a time at the end still overwrite the
// last character; a double-byte character is never halved.
TEST_F(EditTest, ACommitOrPasteKeepsItsLeadingCharactersThatFit) {
    // Eleven double-byte characters need 22 cells, more than any field here has, so each commit of
    // it is cut.
    const std::string sentence = "\xE3\x81\x8D\xE3\x82\x87\xE3\x81\x86\xE3\x81\xAF\xE3\x81\x84\xE3\x81\x84"
                                 "\xE5\xA4\xA9\xE6\xB0\x97\xE3\x81\xA7\xE3\x81\x99\xE3\x81\xAD";  // kyou wa ii tenki desu ne
    const std::string kyou = "\x82\xAB\x82\xE5\x82\xA4";  // its first three characters in Shift-JIS
    // Four characters of two bytes, which fill the field of 8 exactly. After "ab" only 6 cells are
    // left and kyou fits; in the field of 7 there are 5, so two characters go in and the odd cell
    // stays blank.
    const std::string kyouha = kyou + "\x82\xCD";
    struct Step {
        const char* script;  // keys typed one at a time ("" for none)
        std::string text;  // then this text as one run ("" for none)
    };
    struct Case {
        const char* what;
        std::string start;
        std::vector<Step> steps;
        std::string expected;
        // The exact output: one BEL for a text that was cut, however many characters were left
        // out, and nothing when all of it fitted.
        std::string bells;
    } cases[] = {
        {"a commit into 6 cells left keeps what fits", "        ", {{"type ab", sentence}}, "ab" + kyou, "\a"},
        {"... into the whole field", "        ", {{"", sentence}}, kyouha, "\a"},
        {"... into 5 cells: the kanji that does not fit is not halved", "       ", {{"type ab", sentence}},
         "ab" + kyou.substr(0, 4) + " ", "\a"},
        {"a commit that fits beeps not", "ABCDEFGH", {{"", "\xE6\xBC\xA2" "a"}}, "\x8A\xBF" "aDEFGH", ""},
        {"one that fits exactly neither", "ABCD", {{"", "wxyz"}}, "wxyz", ""},
        {"a paste past the end", "ABCD", {{"", "pasted text"}}, "past", "\a"},
        {"a second text at the end overwrites the last character, then stops", "ABCD",
         {{"", "wxyz"}, {"", "123"}}, "wxy1", "\a"},
        {"keys one at a time at the end overwrite as before", "ABCD", {{"type abcdef", ""}}, "abcf", ""},
        {"... and a key between two texts starts afresh", "ABCD", {{"", "wxyz"}, {"type 1", "23"}}, "wxy2", "\a"},
    };
    // Both edits must treat a text run alike, so each case runs through both with a fresh buffer.
    for (const bool modeless : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(modeless ? "txt_edit_modeless" : "txt_edit_at");
            Buffer b(c.start, static_cast<int16_t>(c.start.size()));
            uint32_t run = 0;
            for (const Step& step : c.steps) {
                script(step.script);
                const host::TextKeys keys = host::keys_for_text(step.text);
                // Every step gets its own number, which is how two texts in a row are told apart.
                // After "wxyz" the caret stays on the last cell; the 1 of "123" begins a new run
                // and may overwrite the z, while 2 and 3 belong to the same run and are left out,
                // which gives "wxy1" and one beep.
                ++run;
                // The keys go into the feed directly because they need the run number; the
                // script's "type" lines serve here as keys typed one at a time.
                for (uint16_t word : keys.words) {
                    host::InputTransition t;
                    t.key = word;
                    t.text_run = run;
                    machine().feed.push(t);
                }
            }
            // Queued last, behind all steps, so that one call of the edit takes the whole case and
            // then returns.
            script("key Enter");
            machine().stdout_bytes.clear();
            EXPECT_EQ(modeless ? txt_edit_modeless(16, 40, b.bytes.data(), b.len, nullptr)
                               : txt_edit_at(16, 40, b.bytes.data(), b.len),
                      KEY_ENTER);
            EXPECT_EQ(b.text(), c.expected);
            EXPECT_TRUE(b.tail_intact());
            EXPECT_EQ(machine().stdout_bytes, c.bells);
        }
    }
}

}  // namespace
}  // namespace somarik
