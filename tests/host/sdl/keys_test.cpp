// Real keys to BIOS key words: presses that type no character, presses with
// Alt or Ctrl, and typed or pasted text.
#include <gtest/gtest.h>

#include <SDL_keyboard.h>
#include <SDL_keycode.h>

#include <optional>
#include <vector>

#include <somarik/host/sdl/sdl_keys.h>

namespace somarik::host {
namespace {

struct PressCase {
    SDL_Keycode sym;
    KeyMods mods;
    std::optional<uint16_t> word;
};

constexpr KeyMods kNone{};
constexpr KeyMods kShift{true, false, false, false};
constexpr KeyMods kCtrl{false, true, false, false};
constexpr KeyMods kAlt{false, false, true, false};
constexpr KeyMods kNumLock{false, false, false, true};

TEST(SdlKeysTest, PressesGiveTheBiosKeyWords) {
    const PressCase cases[] = {
        {SDLK_RETURN, kNone, 0x1C0D},    {SDLK_KP_ENTER, kNone, 0x1C0D},  {SDLK_ESCAPE, kNone, 0x011B},
        {SDLK_BACKSPACE, kNone, 0x0E08}, {SDLK_TAB, kNone, 0x0F09},       {SDLK_TAB, kShift, 0x0F00},
        {SDLK_UP, kNone, 0x4800},        {SDLK_DOWN, kNone, 0x5000},      {SDLK_LEFT, kNone, 0x4B00},
        {SDLK_RIGHT, kNone, 0x4D00},     {SDLK_PAGEUP, kNone, 0x4900},    {SDLK_PAGEDOWN, kNone, 0x5100},
        {SDLK_HOME, kNone, 0x4700},      {SDLK_END, kNone, 0x4F00},       {SDLK_INSERT, kNone, 0x5200},
        {SDLK_DELETE, kNone, 0x5300},    {SDLK_F1, kNone, 0x3B00},        {SDLK_F5, kNone, 0x3F00},
        {SDLK_F10, kNone, 0x4400},       {SDLK_F11, kNone, 0x8500},
        // Cursor keys stay cursor keys with a modifier held.
        {SDLK_UP, kShift, 0x4800},       {SDLK_RIGHT, kAlt, 0x4D00},
        // The keypad: cursor keys without Num Lock, text (nothing here) with it.
        {SDLK_KP_8, kNone, 0x4800},      {SDLK_KP_3, kNone, 0x5100},      {SDLK_KP_PERIOD, kNone, 0x5300},
        {SDLK_KP_8, kNumLock, std::nullopt},
        // Printable keys type text: their characters come as text input.
        {SDLK_a, kNone, std::nullopt},   {SDLK_a, kShift, std::nullopt},  {SDLK_SPACE, kNone, std::nullopt},
        {SDLK_1, kNone, std::nullopt},
        // With Alt: the scan code alone; the top row has its own Alt codes.
        {SDLK_x, kAlt, 0x2D00},          {SDLK_a, kAlt, 0x1E00},          {SDLK_1, kAlt, 0x7800},
        {SDLK_EQUALS, kAlt, 0x8300},     {SDLK_SLASH, kAlt, 0x3500},
        // With Ctrl: a letter's control character.
        {SDLK_a, kCtrl, 0x1E01},         {SDLK_z, kCtrl, 0x2C1A},         {SDLK_1, kCtrl, std::nullopt},
        // Keys the system has no word for.
        {SDLK_LSHIFT, kNone, std::nullopt}, {SDLK_CAPSLOCK, kNone, std::nullopt}, {SDLK_F13, kNone, std::nullopt},
    };
    for (const PressCase& c : cases) {
        std::optional<uint16_t> got = key_word_for_press(c.sym, c.mods);
        EXPECT_EQ(got, c.word) << "key " << SDL_GetKeyName(c.sym) << " shift " << c.mods.shift << " ctrl "
                               << c.mods.ctrl << " alt " << c.mods.alt << " num " << c.mods.num_lock;
    }
}

TEST(SdlKeysTest, ModifierBitsAreRead) {
    KeyMods m = key_mods(KMOD_RSHIFT | KMOD_NUM, false);
    EXPECT_TRUE(m.shift);
    EXPECT_FALSE(m.ctrl);
    EXPECT_TRUE(m.num_lock);
    // Alt comes from the host's own tracking, not from SDL's modifier bits.
    EXPECT_FALSE(key_mods(KMOD_LALT, false).alt);
    EXPECT_TRUE(key_mods(KMOD_NONE, true).alt);
}

}  // namespace
}  // namespace somarik::host
