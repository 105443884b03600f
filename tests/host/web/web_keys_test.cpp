// Browser key presses to BIOS key words: named keys, characters by the US
// scan codes, Alt words by the physical key, and the presses that belong to
// the browser (Ctrl and Meta combinations) giving nothing.
#include <gtest/gtest.h>

#include <optional>

#include <somarik/host/web/web_keys.h>

namespace somarik::host {
namespace {

using namespace dom_mod;

// One press and the word it must give. `alt_held` is passed apart from the modifier bits because
// the two can disagree: in the AltGr row ALT is set in `mods` while `alt_held` is false, and the
// press still types its character.
struct KeyCase {
    const char* key;
    const char* code;
    uint8_t mods;
    bool alt_held;
    // The high byte is the scan code and the low byte the character: 0x1E61 is scan code 1Eh with
    // 'a' (61h). An empty value means the press gives no key word at all, which is not the same as
    // a word of 0.
    std::optional<uint16_t> word;
    const char* what;
};

// Rows that differ in one field show which input decides. Without Alt, `key` picks the character:
// "z" on KeyY gives 2C7Ah. With Alt held, `code` picks the word: KeyX gives 2D00h for "x" and for
// another character alike. The Alt words have a zero low byte; the half-width kana has a zero scan
// code instead.
constexpr KeyCase kKeyCases[] = {
    {"Enter", "Enter", 0, false, 0x1C0D, "Enter"},
    {"Enter", "NumpadEnter", 0, false, 0x1C0D, "the keypad's Enter"},
    {"Escape", "Escape", 0, false, 0x011B, "Escape"},
    {"Backspace", "Backspace", 0, false, 0x0E08, "Backspace"},
    {"Tab", "Tab", 0, false, 0x0F09, "Tab"},
    {"Tab", "Tab", SHIFT, false, 0x0F00, "Shift+Tab: scan code only"},
    {"ArrowUp", "ArrowUp", 0, false, 0x4800, "Up"},
    {"ArrowDown", "ArrowDown", SHIFT, false, 0x5000, "Shift+Down is still Down"},
    {"ArrowLeft", "ArrowLeft", 0, false, 0x4B00, "Left"},
    {"ArrowRight", "ArrowRight", 0, false, 0x4D00, "Right"},
    {"ArrowUp", "Numpad8", 0, false, 0x4800, "keypad 8 with Num Lock off"},
    {"8", "Numpad8", 0, false, 0x0938, "keypad 8 with Num Lock on types 8"},
    {"PageUp", "PageUp", 0, false, 0x4900, "PgUp"},
    {"PageDown", "PageDown", 0, false, 0x5100, "PgDn"},
    {"Home", "Home", 0, false, 0x4700, "Home"},
    {"End", "End", 0, false, 0x4F00, "End"},
    {"Insert", "Insert", 0, false, 0x5200, "Ins"},
    {"Delete", "Delete", 0, false, 0x5300, "Del"},
    {"F1", "F1", 0, false, 0x3B00, "F1"},
    {"F10", "F10", 0, false, 0x4400, "F10"},
    {"F11", "F11", 0, false, 0x8500, "F11"},
    {"F12", "F12", 0, false, std::nullopt, "F12 is the page's screenshot key"},
    {"F13", "F13", 0, false, std::nullopt, "no F13 on the machine"},
    {"a", "KeyA", 0, false, 0x1E61, "a"},
    {"A", "KeyA", SHIFT, false, 0x1E41, "Shift+A"},
    {"@", "Digit2", SHIFT, false, 0x0340, "@ on Shift+2"},
    {" ", "Space", 0, false, 0x3920, "Space"},
    {"z", "KeyY", 0, false, 0x2C7A, "the layout decides the character (a German Y key types z)"},
    {"\xEF\xBD\xB1", "KeyA", 0, false, 0x00B1, "half-width katakana A (U+FF71) is byte B1h"},
    {"\xC3\xA9", "KeyE", 0, false, std::nullopt, "a character the machine cannot type"},
    {"Dead", "BracketLeft", 0, false, std::nullopt, "a dead key"},
    {"Unidentified", "", 0, false, std::nullopt, "an unknown key"},
    {"Shift", "ShiftLeft", SHIFT, false, std::nullopt, "a modifier alone"},
    {"Alt", "AltLeft", ALT, false, std::nullopt, "Alt alone (the Alt filter takes it)"},
    {"a", "KeyA", CTRL, false, std::nullopt, "Ctrl+A is the browser's"},
    {"v", "KeyV", CTRL | SHIFT, false, std::nullopt, "Ctrl+Shift+V is the paste key"},
    {"PageDown", "PageDown", CTRL, false, std::nullopt, "Ctrl+PgDn switches tabs"},
    {"ArrowLeft", "ArrowLeft", META, false, std::nullopt, "Cmd+Left"},
    {"@", "KeyQ", CTRL | ALT | ALT_GRAPH, false, 0x0340, "AltGr+Q types @ (AltGr reports Ctrl and Alt)"},
    {"x", "KeyX", ALT, true, 0x2D00, "Alt+X: its Alt word"},
    {"\xE2\x89\x88", "KeyX", ALT, true, 0x2D00, "Alt+X by the physical key, whatever Option types"},
    {"1", "Digit1", ALT, true, 0x7800, "Alt+1: the top row's own Alt words"},
    {"=", "Equal", ALT, true, 0x8300, "Alt+="},
    {"[", "BracketLeft", ALT, true, 0x1A00, "Alt+["},
    {"ArrowUp", "ArrowUp", ALT, true, 0x4800, "Alt+Up is Up"},
    {" ", "Space", ALT, true, std::nullopt, "Alt+Space gives nothing"},
};

TEST(WebKeys, PressesGiveTheirKeyWords) {
    for (const KeyCase& c : kKeyCases) {
        DomKey press{c.key, c.code, c.mods};
        // Both sides are optionals, so a row fails when a press that should give nothing gives a
        // word, and the other way round.
        EXPECT_EQ(key_word_for_dom(press, c.alt_held), c.word) << c.what;
    }
}

// AltGr reports the same `code` as the right Alt key, AltRight, so the side alone cannot identify
// Alt; the `key` name tells them apart.
TEST(WebKeys, AltKeysAreKnownByTheirNameAndSide) {
    EXPECT_TRUE(is_alt_key({"Alt", "AltLeft", ALT}));
    EXPECT_TRUE(is_alt_key({"Alt", "AltRight", ALT}));
    EXPECT_FALSE(is_right_alt({"Alt", "AltLeft", ALT}));
    EXPECT_TRUE(is_right_alt({"Alt", "AltRight", ALT}));
    EXPECT_FALSE(is_alt_key({"AltGraph", "AltRight", ALT_GRAPH})) << "AltGr types characters";
    EXPECT_FALSE(is_alt_key({"Meta", "MetaLeft", META}));
}

TEST(WebKeys, AKeyValueHoldsOneCodePointOrNone) {
    struct Case {
        const char* utf8;
        std::optional<uint32_t> cp;
    };
    // A good sequence joins its payload bits: C3 A9 gives 3 * 64 + 29h = E9h. Some refused ones
    // would give a number that way too: C0 AF gives 2Fh, ED A0 80 gives D800h and F4 90 80 80
    // gives 110000h. Joining bits is therefore not enough; shortest form and range count as well.
    const Case cases[] = {
        {"a", 0x61},
        {"\xC3\xA9", 0xE9},
        {"\xF0\x9F\x98\x80", 0x1F600},
        {"", std::nullopt},
        {"ab", std::nullopt},  // two characters
        {"Enter", std::nullopt},  // a key name
        {"\xC3", std::nullopt},  // cut short
        {"\xC0\xAF", std::nullopt},  // an overlong '/'
        {"\xED\xA0\x80", std::nullopt},  // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt},  // past U+10FFFF
        {"\xE2\x28\xA1", std::nullopt},  // a broken continuation byte
    };
    for (const Case& c : cases) EXPECT_EQ(single_code_point(c.utf8), c.cp) << c.utf8;
}

TEST(WebKeys, PhysicalKeysTypeTheirUsCharacter) {
    EXPECT_EQ(us_char_for_code("KeyQ"), 'q');
    EXPECT_EQ(us_char_for_code("Digit0"), '0');
    EXPECT_EQ(us_char_for_code("Slash"), '/');
    EXPECT_EQ(us_char_for_code("Backquote"), '`');
    // The name has to match in case and length, with one capital letter after "Key". 0 means no
    // character, and a keypad digit gives it too.
    EXPECT_EQ(us_char_for_code("Keya"), 0);
    EXPECT_EQ(us_char_for_code("KeyAB"), 0);
    EXPECT_EQ(us_char_for_code("Numpad1"), 0);
    EXPECT_EQ(us_char_for_code(""), 0);
}

}  // namespace
}  // namespace somarik::host
