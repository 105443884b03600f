// Images: size, layout, getimage past the viewport, the five put operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/gfx/device_art.h"

namespace somarik {
namespace {

using device_test::art_is;
using device_test::bit_in;
using device_test::clear_screen;
using device_test::count_set;
using device_test::DeviceTest;
using device_test::frame_copy;
using device_test::i16;
using device_test::Lcg;
using device_test::px;

// Exercises imagesize, getimage and putimage against hand-written art, pixel counts and bit-by-bit
// expectations. A buffer is either sized by imagesize and filled by getimage, or built in memory
// by image_from, and then putimage combines it with the screen. Both routes share one layout:
// width minus one and height minus one, low byte first, then rows of whole bytes with the leftmost
// pixel in the top bit. Viewport, colour and screen contents live in the device, so the order of
// the calls inside a test matters.
class DeviceImage : public DeviceTest {};

// An image built from ASCII art rows, padding bits set to `padding`.
std::vector<uint8_t> image_from(const std::vector<std::string>& rows, bool padding = false) {
    // The first row sets the width, so there must be at least one row and no later row may be
    // shorter than the first.
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    // Rounds up to whole bytes: 4 pixels take (4 + 7) / 8 = 1 byte, 40 pixels take 5.
    const int n = (w + 7) / 8;
    std::vector<uint8_t> image(4 + static_cast<size_t>(n * h), 0);
    image[0] = static_cast<uint8_t>(w - 1);
    image[1] = static_cast<uint8_t>((w - 1) >> 8);
    image[2] = static_cast<uint8_t>(h - 1);
    image[3] = static_cast<uint8_t>((h - 1) >> 8);
    // x runs over the padding bits as well; the test against w keeps the string lookup inside the
    // row and lets the flag decide the rest.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < n * 8; ++x) {
            const bool set = x < w ? rows[y][x] == '#' : padding;
            // Pixel 10 of a row goes to its byte 1 with mask 0x80 >> 2 = 0x20.
            if (set) image[4 + y * n + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    return image;
}

// Random pixels over the whole screen.
void scribble(uint32_t seed) {
    // The same seed gives the same picture. Zeros are written as well as ones, so nothing drawn
    // earlier survives.
    Lcg rng{seed};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x) putpixel(i16(x), i16(y), i16(rng.next(0, 1)));
}

TEST(DeviceImageSize, HeaderPlusWholeBytesPerRow) {
    struct Case {
        int l, t, r, b;
        uint16_t bytes;
    };
    // The size is 4 + bytes per row * rows: 331 pixels need 42 bytes, and 42 * 111 + 4 = 4666. The
    // last case is 65536 pixels wide, more than a signed 16-bit difference can hold, and must
    // still come out as 0xFFFF.
    const Case cases[] = {
        {0, 0, 330, 110, 4666},  // 331 x 111
        {330, 110, 0, 0, 4666},  // corners the other way round
        {0, 0, 0, 0, 5},
        {0, 0, 7, 0, 5},
        {0, 0, 8, 0, 6},
        {3, 0, 10, 1, 6},  // 8 wide from an odd x: still one byte a row
        {0, 0, 639, 199, 16004},
        {0, 0, 639, 399, 32004},
        {-100, -100, -91, -99, 8},  // off the screen is no matter
        {0, 0, 32000, 200, 0xFFFF},  // does not fit 16 bits
        {-32768, -32768, 32767, 32767, 0xFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imagesize(i16(c.l), i16(c.t), i16(c.r), i16(c.b)), c.bytes) << c.l << "," << c.t << "," << c.r << "," << c.b;
}

TEST_F(DeviceImage, LayoutIsSizesThenRowsWithZeroPadding) {
    bar(0, 0, 639, 199);  // every pixel set, so padding would show
    setcolor(0);
    line(3, 3, 13, 3);  // the middle row of the area cleared
    // The area is 11 pixels by 3 rows, so each row takes two bytes and leaves five padding bits.
    std::vector<uint8_t> image(imagesize(3, 2, 13, 4));
    ASSERT_EQ(image.size(), 4u + 2 * 3);
    getimage(3, 2, 13, 4, image.data());
    // Each full row is 0xFF and then 0xE0 for its last three pixels. Screen pixels 14 to 18 are
    // set too, but must not leak into the low five bits.
    const std::vector<uint8_t> expected = {10, 0, 2, 0, 0xFF, 0xE0, 0x00, 0x00, 0xFF, 0xE0};
    EXPECT_EQ(image, expected);

    std::vector<uint8_t> big(imagesize(0, 0, 330, 110));
    ASSERT_EQ(big.size(), 4666u);
    getimage(0, 0, 330, 110, big.data());
    EXPECT_EQ(big[0], 0x4A);  // 330 = 0x014A
    EXPECT_EQ(big[1], 0x01);
    EXPECT_EQ(big[2], 110);
    EXPECT_EQ(big[3], 0);
    // The last byte of a row holds pixels 328 to 330, so just its top three bits are set. The line
    // cleared earlier ends at x = 13 and does not reach it.
    for (int row = 0; row < 111; ++row) EXPECT_EQ(big[4 + row * 42 + 41], 0xE0) << row;  // 331 = 41 * 8 + 3
}

TEST_F(DeviceImage, GetimageReadsPastTheViewportAndZeroOffTheScreen) {
    bar(0, 0, 639, 199);
    setviewport(100, 50, 200, 100, 1);
    // The area begins left of and above the viewport. Reading is shifted by the viewport but not
    // clipped to it, so the lit pixels at x = 90 to 99 must appear.
    std::vector<uint8_t> image(imagesize(-10, -60, 5, -45));
    getimage(-10, -60, 5, -45, image.data());  // absolute (90..105, -10..5)
    const int n = 2;
    for (int row = 0; row < 16; ++row) {
        // Row 0 is absolute y = 50 - 60 = -10, so row 10 is the first one on the screen.
        const bool on_screen = row >= 10;
        EXPECT_EQ(image[4 + row * n], on_screen ? 0xFF : 0x00) << row;
        EXPECT_EQ(image[4 + row * n + 1], on_screen ? 0xFF : 0x00) << row;
    }
    // Left of the screen.
    setviewport(0, 0, 639, 199, 1);
    // Four of the eight pixels lie at negative x and read as zero, which leaves the low half of
    // the byte.
    std::vector<uint8_t> left(imagesize(-4, 0, 3, 0));
    getimage(-4, 0, 3, 0, left.data());
    EXPECT_EQ(left[4], 0x0F);
    // Only 636 to 639 exist, giving 0xF0; the second byte holds two pixels off the screen and six
    // padding bits.
    std::vector<uint8_t> right(imagesize(636, 0, 645, 0));
    getimage(636, 0, 645, 0, right.data());
    EXPECT_EQ(right[4], 0xF0);
    EXPECT_EQ(right[5], 0x00);
}

TEST_F(DeviceImage, GetimageRefusesAnAreaTooBigForAnImage) {
    // This is an area for which imagesize answers 0xFFFF. Not even the header may be written, and
    // the 16 marker bytes would show it if it were.
    std::vector<uint8_t> sentinel(16, 0xAB);
    getimage(0, 0, 32000, 200, sentinel.data());
    EXPECT_EQ(sentinel, std::vector<uint8_t>(16, 0xAB));
}

TEST_F(DeviceImage, GetAndPutRoundTripAtEveryBitOffset) {
    scribble(5);
    // Source rows 10 to 14 and target rows 60 to 64 do not overlap, so the snapshot stays true for
    // the source throughout the loops.
    const std::vector<uint8_t> screen = frame_copy();
    for (int from = 0; from < 8; ++from) {
        std::vector<uint8_t> image(imagesize(0, 0, 20, 4));
        getimage(i16(100 + from), 10, i16(120 + from), 14, image.data());
        for (int to = 0; to < 8; ++to) {
            // COPY_PUT replaces all 21 x 5 pixels, so what the previous offset left there does not
            // matter.
            putimage(i16(300 + to), 60, image.data(), COPY_PUT);
            int wrong = 0;
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 21; ++x)
                    wrong += px(300 + to + x, 60 + y) != bit_in(screen, 100 + from + x, 10 + y);
            ASSERT_EQ(wrong, 0) << "from offset " << from << " to offset " << to;
        }
    }
}

// The four image columns meet every pairing of screen and image bit: 0 with 0, 1 with 0, 0 with 1,
// 1 with 1. Each row is thus the operation's truth table, framed by pixels that must stay as they
// were.
struct PutCase {
    const char* name;
    int16_t op;
    const char* row;  // x - 1 .. x + 5: screen #.#.#.# under the image ..## at x
};
// GoogleTest picks this up to print a failing parameter by name instead of by its raw bytes.
void PrintTo(const PutCase& c, std::ostream* os) { *os << c.name; }

const PutCase PUT_CASES[] = {
    {"copy", COPY_PUT, "#..##.#"},
    {"xor", XOR_PUT, "#.##..#"},
    {"or", OR_PUT, "#.###.#"},
    {"and", AND_PUT, "#...#.#"},
    {"not", NOT_PUT, "###...#"},
};

class DevicePut : public DeviceImage, public ::testing::WithParamInterface<PutCase> {};

TEST_P(DevicePut, CombinesTheImageWithTheScreen) {
    const PutCase& c = GetParam();
    const std::vector<uint8_t> image = image_from({"..##"});
    for (int x : {5, 16}) {  // across a byte boundary, and byte-aligned
        clear_screen();
        // The pixels at x - 1 and x + 5 lie outside the image and must survive every operation.
        for (int dx : {-1, 1, 3, 5}) putpixel(i16(x + dx), 0, 1);
        putimage(i16(x), 0, image.data(), c.op);
        EXPECT_TRUE(art_is(x - 1, 0, c.row)) << c.name << " at " << x;
    }
}

// Case names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Ops, DevicePut, ::testing::ValuesIn(PUT_CASES),
                         [](const ::testing::TestParamInfo<PutCase>& i) { return std::string(i.param.name); });

TEST_F(DeviceImage, WideImagesCombineWholeBytes) {
    // 40 pixels of alternating bytes, put at an odd x with XOR over a solid bar.
    const std::string on(8, '#'), off(8, '.');
    const std::vector<std::string> rows = {on + off + on + off + on};
    const std::vector<uint8_t> image = image_from(rows);
    bar(0, 0, 60, 0);
    putimage(3, 0, image.data(), XOR_PUT);
    // Shifted by three, each image byte straddles two screen bytes. The set runs flip 3 to 10, 19
    // to 26 and 35 to 42; the bar beyond 42 stays lit up to 60.
    EXPECT_TRUE(art_is(0, 0, "###........########........########........##################......"));
}

TEST_F(DeviceImage, PaddingBitsNeverReachTheScreen) {
    for (bool padding : {false, true})
        for (int background : {0, 1}) {
            // Three pixels leave five padding bits, which would fall on x = 13 to 17. Both padding
            // values and both backgrounds are needed: AND with zero padding would clear lit
            // pixels, OR with set padding would light dark ones.
            const std::vector<uint8_t> image = image_from({"###", "#.#"}, padding);
            for (int16_t op : {COPY_PUT, XOR_PUT, OR_PUT, AND_PUT, NOT_PUT}) {
                clear_screen();
                if (background) bar(0, 0, 30, 5);
                putimage(10, 2, image.data(), op);
                const int around = count_set(0, 0, 30, 5) - count_set(10, 2, 12, 3);
                // The lit bar has 31 * 6 = 186 pixels; without the 6 under the image, 180 must
                // remain.
                EXPECT_EQ(around, background ? 31 * 6 - 6 : 0) << "op " << op << " padding " << padding;
            }
        }
}

TEST_F(DeviceImage, NotPutFlipsEveryPixelOfAGrabbedArea) {
    scribble(9);
    const std::vector<uint8_t> before = frame_copy();
    std::vector<uint8_t> image(imagesize(13, 7, 301, 150));
    getimage(13, 7, 301, 150, image.data());
    putimage(13, 7, image.data(), NOT_PUT);
    const std::vector<uint8_t> after = frame_copy();
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x) {
            const int was = bit_in(before, x, y), now = bit_in(after, x, y);
            const bool inside = x >= 13 && x <= 301 && y >= 7 && y <= 150;
            // Inside the area an unchanged pixel is an error, outside it a changed one is.
            wrong += inside ? was == now : was != now;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(DeviceImage, WholeScreenRowsCombineLikeAnyOtherArea) {
    scribble(21);
    const std::vector<uint8_t> source = frame_copy();
    std::vector<uint8_t> image(imagesize(0, 0, 639, 199));
    getimage(0, 0, 639, 199, image.data());
    // A full-width row is 80 bytes without padding, so the image after its header equals the frame
    // byte for byte.
    EXPECT_EQ(std::vector<uint8_t>(image.begin() + 4, image.end()), source);
    for (int16_t op : {COPY_PUT, XOR_PUT, OR_PUT, AND_PUT, NOT_PUT}) {
        scribble(static_cast<uint32_t>(30 + op));
        const std::vector<uint8_t> before = frame_copy();
        // Image rows 0 to 162 land on screen rows 37 to 199. Rows above 37 must keep their old
        // contents.
        putimage(0, 37, image.data(), op);  // the lower rows fall off the screen
        int wrong = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 640; ++x) {
                const int d = bit_in(before, x, y);
                int want = d;
                if (y >= 37) {
                    const int s = bit_in(source, x, y - 37);
                    switch (op) {
                        case COPY_PUT: want = s; break;
                        case XOR_PUT: want = d ^ s; break;
                        case OR_PUT: want = d | s; break;
                        case AND_PUT: want = d & s; break;
                        default: want = 1 - s; break;
                    }
                }
                wrong += px(x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << "op " << op;
    }
}

TEST_F(DeviceImage, PutimageUsesTheFullSixteenBitSizes) {
    // 800 x 2 pixels: wider than the screen, width - 1 needs both bytes.
    std::vector<uint8_t> image(4 + 100 * 2, 0);
    // 799 is 0x031F. If only the low byte counted, the image would be 32 pixels wide and lie
    // wholly off the left edge.
    image[0] = 799 & 0xFF;
    image[1] = 799 >> 8;
    image[2] = 1;
    image[4 + 700 / 8] = static_cast<uint8_t>(0x80 >> (700 % 8));  // pixel 700 of row 0
    image[4 + 100 + 99] = 0x01;  // pixel 799 of row 1
    putimage(-100, 0, image.data(), COPY_PUT);
    EXPECT_EQ(px(600, 0), 1);
    EXPECT_EQ(count_set(0, 0, 639, 1), 1);  // pixel 799 lands at 699, off the screen
}

TEST_F(DeviceImage, AnImageIsReadNoFurtherThanItsSize) {
    // Exactly sized buffers (the sanitizer catches any read past them), put
    // at every offset so that the last source byte is reached in every way.
    for (int w : {1, 7, 8, 9, 15, 16, 17, 33, 40, 41, 63, 64, 65, 129}) {
        std::vector<std::string> rows(3, std::string(static_cast<size_t>(w), '#'));
        const std::vector<uint8_t> image = image_from(rows);
        for (int x = -9; x < 9; ++x) {
            clear_screen();
            putimage(i16(x), 0, image.data(), COPY_PUT);
            // A 7 pixel image at -4 shows min(3, 640) - 0 = 3 columns; one pixel at -9 gives a
            // negative difference, which max turns into 0.
            const int visible = std::max(0, std::min(x + w, 640) - std::max(x, 0));
            ASSERT_EQ(count_set(0, 0, 639, 199), visible * 3) << "width " << w << " at " << x;
        }
        // Now the image hangs over the right edge and ends on the last screen row. XOR on a
        // cleared screen leaves the image itself, so counting still works.
        for (int x = 631; x < 640; ++x) {
            clear_screen();
            putimage(i16(x), 197, image.data(), XOR_PUT);
            ASSERT_EQ(count_set(0, 0, 639, 199), std::min(w, 640 - x) * 3) << "width " << w << " at " << x;
        }
    }
}

TEST_F(DeviceImage, PutimageClipsToTheViewportPixelByPixel) {
    const std::vector<uint8_t> image = image_from({"#####", "#####", "#####"});
    setviewport(10, 10, 20, 15, 1);
    // Absolute corner (8, 9), so just columns 10 to 12 of rows 10 and 11 are visible.
    putimage(-2, -1, image.data(), COPY_PUT);  // over the top-left corner
    // Absolute corner (18, 14), which leaves columns 18 to 20 of rows 14 and 15.
    putimage(8, 4, image.data(), COPY_PUT);  // over the bottom-right corner
    setviewport(0, 0, 639, 199, 1);
    EXPECT_TRUE(art_is(8, 8, R"(
        ..............
        ..............
        ..###.........
        ..###.........
        ..............
        ..............
        ..........###.
        ..........###.
        ..............)"));
}

}  // namespace
}  // namespace somarik
