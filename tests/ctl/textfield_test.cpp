// The text field: its frame and text, and the edit a press inside the frame
// runs: which endings keep the edit, what is ignored, and texts longer than
// the frame or than one edit can take.
#include <somarik/ctl/textfield.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/ctl/ctl_fixture.h"

namespace somarik {
namespace {

using ctltest::CtlTest;
using ctltest::shows_text;

constexpr int16_t TX = 20;  // the frame's corner, origin-relative
constexpr int16_t TY = 20;

// The owner's text buffer with guard bytes after it, so that a write past
// what it holds shows.
struct Buffer {
    std::array<char, 160> bytes{};
    explicit Buffer(const std::string& text) {
        bytes.fill('#');
        text.copy(bytes.data(), text.size());
        bytes[text.size()] = '\0';
    }
    std::string text() const { return bytes.data(); }
    bool guard_intact(size_t from) const {
        for (size_t i = from; i < bytes.size(); ++i)
            if (bytes[i] != '#') return false;
        return true;
    }
};

class TextFieldTest : public CtlTest {
protected:
    TextField field(Buffer& b, uint16_t max_len = 14) {
        TextField f{};
        f.text = b.bytes.data();
        f.x = TX;
        f.y = TY;
        f.max_len = max_len;
        return f;
    }

    // Presses inside the frame through the mouse, types the keys, and
    // offers the press to the field as its owner would.
    int16_t edit(TextField* f, const std::string& keys) {
        script("wait 1000\n" + at("press", TX + 30, TY + 10) + at("release", TX + 30, TY + 10) + keys);
        Event e;
        do ev_get(&e, 1);
        while (e.kind != EV_MOUSE);
        return ctl_text_event(e, f);
    }
};

TEST_F(TextFieldTest, AFourteenCharacterTextFillsAFieldOfFourteen) {
    Buffer b("Fourteen chars");
    TextField f = field(b);
    gfx_pixel(TX + 2, TY + 22, 1);  // inside the frame, not under the text
    ctl_text_draw(&f);
    EXPECT_EQ(f.frame_rect, (Rect{TX, TY, TX + 128, TY + 24}));
    EXPECT_EQ(f.text_x, TX + 8);
    EXPECT_EQ(f.text_y, TY + 4);
    EXPECT_EQ(b.text(), "Fourteen chars");
    EXPECT_TRUE(shows_text(ax(TX + 8), ay(TY + 4), "Fourteen chars", 0));
    EXPECT_EQ(testing::count_set(ax(TX), ay(TY), ax(TX + 128), ay(TY)), 129) << "the frame's top edge";
    EXPECT_EQ(testing::count_set(ax(TX), ay(TY + 1), ax(TX), ay(TY + 23)), 23) << "its left edge";
    EXPECT_EQ(testing::pixel(ax(TX + 2), ay(TY + 22)), 1) << "the inside is not cleared";
}

TEST_F(TextFieldTest, ATextLongerThanTheFrameIsCutToMaxLen) {
    Buffer b("This is far too long");
    TextField f = field(b, 10);
    ctl_text_draw(&f);
    EXPECT_EQ(b.text(), "This is fa");
    EXPECT_TRUE(b.guard_intact(21));
    EXPECT_EQ(f.frame_rect.right, TX + 12 * 8);
    EXPECT_TRUE(shows_text(ax(TX + 8), ay(TY + 4), "This is fa", 0));
}

TEST_F(TextFieldTest, EscapeThrowsTheEditAwayAndEveryOtherEndingKeepsIt) {
    struct Case {
        const char* keys;
        const char* text;
        int16_t end_key;  // how the field says the edit ended
    };
    const std::vector<Case> cases = {
        {"key Esc\n", "Fourteen chars", KEY_ESC},
        {"type abc\nkey Esc\n", "Fourteen chars", KEY_ESC},
        {"type abc\nkey Enter\n", "abcrteen chars", KEY_ENTER},
        {"type abc\nkey Tab\n", "abcrteen chars", KEY_TAB},
        {"type abc\nkey Up\n", "abcrteen chars", KEY_UP},
        {"type abc\nkey Down\n", "abcrteen chars", KEY_DOWN},
        {"key Del\nkey Enter\n", "ourteen chars ", KEY_ENTER},  // the length stays: a blank fills the end
        {"key Right\nkey Ins\nkey Enter\n", "F ourteen char", KEY_ENTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Buffer b("Fourteen chars");
        TextField f = field(b);
        ctl_text_draw(&f);
        EXPECT_EQ(f.end_key, 0) << "no edit yet";
        EXPECT_EQ(edit(&f, c.keys), 1);
        EXPECT_EQ(f.end_key, c.end_key);
        EXPECT_EQ(b.text(), c.text);
        EXPECT_TRUE(b.guard_intact(15));
        // The redraw covers the old glyphs exactly, without clearing first.
        EXPECT_TRUE(shows_text(ax(TX + 8), ay(TY + 4), c.text, 0));
        EXPECT_TRUE(machine().feed.empty());
        gfx_clear_box_abs(0, 0, 639, 199, 0);
    }
}

TEST_F(TextFieldTest, AnEditFromTheKeyboardRunsWithoutAPress) {
    Buffer b("Fourteen chars");
    TextField f = field(b);
    ctl_text_draw(&f);
    script("type Ein\nkey Enter\ntype xyz\nkey Esc\n");
    EXPECT_EQ(ctl_text_edit(&f), KEY_ENTER);
    EXPECT_EQ(b.text(), "Einrteen chars");
    EXPECT_EQ(ctl_text_edit(&f), KEY_ESC);
    EXPECT_EQ(f.end_key, KEY_ESC);
    EXPECT_EQ(b.text(), "Einrteen chars");
    EXPECT_TRUE(shows_text(ax(TX + 8), ay(TY + 4), "Einrteen chars", 0));
    EXPECT_EQ(ctl_text_edit(nullptr), 0);
}

TEST_F(TextFieldTest, EverythingButAPressInsideTheFrameIsIgnored) {
    Buffer b("Fourteen chars");
    TextField f = field(b);
    ctl_text_draw(&f);
    const std::vector<uint8_t> before = testing::frame_copy();
    script("type abc\nkey Enter\n");  // keys an edit would take
    EXPECT_EQ(ctl_text_event(mouse(MOUSE_PRESS, TX + 129, TY + 10), &f), 0) << "right of the frame";
    EXPECT_EQ(ctl_text_event(mouse(MOUSE_PRESS, TX + 30, TY + 25), &f), 0) << "below it";
    EXPECT_EQ(ctl_text_event(mouse(MOUSE_RELEASE, TX + 30, TY + 10), &f), 0);
    EXPECT_EQ(ctl_text_event(mouse(MOUSE_HELD, TX + 30, TY + 10), &f), 0);
    EXPECT_EQ(ctl_text_event(mouse(MOUSE_DOUBLE, TX + 30, TY + 10), &f), 0);
    EXPECT_EQ(ctl_text_event(Event{EV_KEY, 'x', ax(TX + 30), ay(TY + 10)}, &f), 0);
    EXPECT_EQ(b.text(), "Fourteen chars");
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "");
    EXPECT_EQ(machine().feed.size(), 4u) << "no key was read";
    EXPECT_EQ(ctl_text_event(mouse(MOUSE_PRESS, TX, TY + 24), &f), 1) << "the frame's corner belongs to it";
    EXPECT_EQ(b.text(), "abcrteen chars");
}

TEST_F(TextFieldTest, ATextBeyondOneEditKeepsTheRestUntouched) {
    std::string long_text(90, 'a');
    for (size_t i = 79; i < 90; ++i) long_text[i] = static_cast<char>('0' + i % 10);
    Buffer b(long_text);
    TextField f = field(b, 100);
    ctl_text_draw(&f);
    ASSERT_EQ(b.text(), long_text) << "within max_len: not cut";
    EXPECT_EQ(edit(&f, "type Z\nkey Enter\n"), 1);
    std::string expected = long_text;
    expected[0] = 'Z';
    EXPECT_EQ(b.text(), expected) << "only the first 79 characters were edited";
    EXPECT_TRUE(b.guard_intact(91));
}

// A cut never leaves half a double-byte character: where max_len, or the 79
// bytes one edit takes, falls between its two bytes, it comes a byte earlier.
TEST_F(TextFieldTest, DoubleByteTextIsCutAndEditedInWholeCharacters) {
    const std::string kan = "\x8A\xBF";  // U+6F22, two bytes and two cells
    {
        Buffer b("abc" + kan + kan);  // 7 bytes
        TextField f = field(b, 6);
        ctl_text_draw(&f);
        EXPECT_EQ(b.text(), "abc" + kan) << "cut to 5, not into the second kanji";
    }
    {
        Buffer b("abc" + kan + kan + "d");
        TextField f = field(b, 7);
        ctl_text_draw(&f);
        EXPECT_EQ(b.text(), "abc" + kan + kan) << "max_len itself where it falls between characters";
    }
    {
        std::string text(78, 'a');
        text += kan + "tail";  // the kanji takes bytes 78 and 79
        Buffer b(text);
        TextField f = field(b, 100);
        ctl_text_draw(&f);
        ASSERT_EQ(b.text(), text);
        // The edit takes 78 bytes: Insert pushes the last of them out, a kanji
        // typed at the start covers the gap and one letter, and the kanji
        // after the edited bytes stays whole.
        EXPECT_EQ(edit(&f, "key Ins\ntype \xE5\xAD\x97\nkey Enter\n"), 1);
        EXPECT_EQ(b.text(), "\x8E\x9A" + std::string(76, 'a') + kan + "tail");
    }
}

TEST_F(TextFieldTest, AnEmptyOrMissingTextHasNothingToEdit) {
    Buffer b("");
    TextField f = field(b);
    ctl_text_draw(&f);
    EXPECT_EQ(edit(&f, ""), 1);
    EXPECT_EQ(b.text(), "");
    TextField none = field(b);
    none.text = nullptr;
    ctl_text_draw(&none);
    EXPECT_EQ(none.frame_rect, (Rect{TX, TY, TX + 128, TY + 24}));
    EXPECT_EQ(ctl_text_event(mouse(MOUSE_PRESS, TX + 30, TY + 10), &none), 0);
}

}  // namespace
}  // namespace somarik
