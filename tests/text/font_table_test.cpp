// The built-in font table: record headers, the exact shapes the system relies
// on (blanks, blocks, line drawing that joins across cells), and the rules
// every drawn glyph keeps.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include <somarik/text/font.h>
#include <somarik/text/glyph.h>

namespace somarik {
namespace {

// Reads the built-in font txt_font directly, without drawing anything, and checks the bytes of its
// records. The helpers turn a character code into its 16 row bytes and those into single pixels or
// pixel counts over a rectangle, and the tests compare these with exact shapes or with rules for a
// range of codes. Codes FCh to FFh have all-zero records instead of 8 x 16 cells, so the shape
// tests leave them out.
constexpr int ROWS = 16;
constexpr int COLS = 8;
constexpr int LINE_ROW = 8;  // the row of single horizontal lines
constexpr int LINE_COL = 3;  // the column of vertical lines

// One byte for each of the 16 rows, from the top down, after the record's header. The code must be
// 0 to 255, as it is used as an index unchecked.
const uint8_t* rows_of(int code) { return txt_font.glyphs[code] + GLYPH_HEADER_BYTES; }
// Bit 7 is the leftmost column, so a row byte of 10h has its ink in column 3.
bool ink(int code, int col, int row) { return (rows_of(code)[row] >> (7 - col)) & 1; }

// Both corners belong to the rectangle: columns 0 to 3 of rows 0 to 7 are 4 * 8 = 32 pixels.
int ink_count(int code, int col0, int row0, int col1, int row1) {
    int n = 0;
    for (int row = row0; row <= row1; ++row)
        for (int col = col0; col <= col1; ++col) n += ink(code, col, row);
    return n;
}
int ink_count(int code) { return ink_count(code, 0, 0, COLS - 1, ROWS - 1); }

bool is_one_pixel_blank(int code) { return code >= 0xFC; }
// Full-size cells without ink, unlike the one-pixel blanks from FCh up. They look alike, so the
// tests for ink and for distinct shapes have to leave them out.
const std::set<int> BLANKS = {0x00, 0x20, 0x7F, 0xA0};

TEST(FontTableTest, RecordHeadersAndTrailingWords) {
    for (int code = 0; code < 256; ++code) {
        const uint8_t* g = txt_font.glyphs[code];
        if (is_one_pixel_blank(code)) {
            for (size_t i = 0; i < FONT_GLYPH_BYTES; ++i) EXPECT_EQ(g[i], 0) << std::hex << code << " byte " << i;
            // The header check below expects an 8 x 16 cell and would fail on these all-zero
            // records.
            continue;
        }
        // The first two bytes are the hot spot, here (0, 0). The 7 and the 15 are the width and
        // height less one, so a header of zeros means a glyph of 1 x 1.
        const uint8_t header[GLYPH_HEADER_BYTES] = {0, 0, 7, 0, 15, 0};
        for (int i = 0; i < GLYPH_HEADER_BYTES; ++i) EXPECT_EQ(g[i], header[i]) << std::hex << code << " byte " << i;
    }
    EXPECT_EQ(txt_font.char_width, 8);
    EXPECT_EQ(txt_font.line_height, 16);
    // The two size fields must follow the 256 records with no padding between.
    EXPECT_EQ(offsetof(FontTable, char_width), 256 * FONT_GLYPH_BYTES);
}

TEST(FontTableTest, LowerBlocksFillExactlyTheBottomRows) {
    for (int k = 0; k < 8; ++k) {
        // 80h fills the 2 bottom rows, 81h fills 4, and so on to 87h, which fills all 16.
        int filled = 2 * (k + 1);
        for (int row = 0; row < ROWS; ++row)
            EXPECT_EQ(rows_of(0x80 + k)[row], row >= ROWS - filled ? 0xFF : 0x00) << std::hex << 0x80 + k << " row " << std::dec << row;
    }
}

TEST(FontTableTest, LeftBlocksFillExactlyTheLeftColumns) {
    for (int k = 0; k < 7; ++k) {
        // The cast drops the bits shifted above the byte: 88h gives 80h, the left column alone,
        // and 8Eh gives FEh, seven columns. There is no eighth step because 87h is already the
        // full cell.
        uint8_t columns = static_cast<uint8_t>(0xFF << (7 - k));
        for (int row = 0; row < ROWS; ++row)
            EXPECT_EQ(rows_of(0x88 + k)[row], columns) << std::hex << 0x88 + k << " row " << std::dec << row;
    }
}

TEST(FontTableTest, BlanksAreEmptyAndEveryOtherGlyphHasInk) {
    for (int code = 0; code < 0xFC; ++code) {
        if (BLANKS.count(code))
            EXPECT_EQ(ink_count(code), 0) << std::hex << code;
        else
            EXPECT_GT(ink_count(code), 0) << std::hex << code;
    }
}

TEST(FontTableTest, NoTwoDrawnGlyphsAreAlike) {
    for (int a = 0; a < 0xFC; ++a) {
        if (BLANKS.count(a)) continue;
        // Starting at a + 1 compares each pair once and no glyph with itself.
        for (int b = a + 1; b < 0xFC; ++b) {
            if (BLANKS.count(b)) continue;
            bool same = true;
            // Stops at the first row that differs; same stays true only if all 16 rows agree.
            for (int row = 0; row < ROWS && same; ++row) same = rows_of(a)[row] == rows_of(b)[row];
            EXPECT_FALSE(same) << std::hex << a << " and " << b;
        }
    }
}

// Letters, digits, punctuation and kana leave the right column free so that
// neighbouring characters never touch; the underscore joins on purpose.
TEST(FontTableTest, TextGlyphsKeepTheirRightColumnFree) {
    // The printable ASCII codes without the space and the underscore, then the half-width kana
    // block A1h to DFh.
    std::vector<int> codes;
    for (int code = 0x21; code <= 0x7E; ++code)
        if (code != '_') codes.push_back(code);
    for (int code = 0xA1; code <= 0xDF; ++code) codes.push_back(code);
    for (int code : codes) EXPECT_EQ(ink_count(code, 7, 0, 7, ROWS - 1), 0) << std::hex << code;
}

// A control picture: the first letter in the upper left, the second in the
// lower right.
TEST(FontTableTest, ControlPicturesPlaceTheirLettersDiagonally) {
    for (int code = 0x01; code <= 0x1B; ++code) {
        // The upper letter needs ink in columns 0 to 3 and may reach column 4, but not 5 to 7. The
        // lower one needs ink in columns 4 to 7 and may start at column 2, but not in 0 or 1.
        EXPECT_GT(ink_count(code, 0, 0, 3, 7), 0) << std::hex << code;
        EXPECT_EQ(ink_count(code, 5, 0, 7, 7), 0) << std::hex << code;
        EXPECT_GT(ink_count(code, 4, 8, 7, 15), 0) << std::hex << code;
        EXPECT_EQ(ink_count(code, 0, 8, 1, 15), 0) << std::hex << code;
    }
}

// Line drawing: which edges of the cell each glyph's lines reach. A line that
// reaches an edge meets the neighbour's line there; nothing else touches an edge.
struct LineCase {
    int code;
    bool left, right, up, down;
    bool doubled;  // horizontal lines on rows 7 and 9 instead of row 8
};
const LineCase LINES[] = {
    {0x8F, 1, 1, 0, 0, 0}, {0x90, 0, 0, 1, 1, 0}, {0x91, 0, 1, 0, 1, 0}, {0x92, 1, 0, 0, 1, 0},
    {0x93, 0, 1, 1, 0, 0}, {0x94, 1, 0, 1, 0, 0}, {0x95, 0, 1, 1, 1, 0}, {0x96, 1, 0, 1, 1, 0},
    {0x97, 1, 1, 0, 1, 0}, {0x98, 1, 1, 1, 0, 0}, {0x99, 1, 1, 1, 1, 0}, {0x9C, 0, 1, 0, 1, 0},
    {0x9D, 1, 0, 0, 1, 0}, {0x9E, 0, 1, 1, 0, 0}, {0x9F, 1, 0, 1, 0, 0}, {0xE0, 1, 1, 0, 0, 1},
    {0xE1, 0, 1, 1, 1, 1}, {0xE2, 1, 0, 1, 1, 1}, {0xE3, 1, 1, 1, 1, 1},
};

TEST(FontTableTest, LinesReachTheEdgesWhereTheyJoinTheirNeighbours) {
    for (const LineCase& c : LINES) {
        // A doubled glyph has its horizontal lines on rows 7 and 9 and must leave row 8 empty at
        // the edges; its vertical line is still the single column 3.
        std::set<int> line_rows = c.doubled ? std::set<int>{LINE_ROW - 1, LINE_ROW + 1} : std::set<int>{LINE_ROW};
        for (int row = 0; row < ROWS; ++row) {
            bool on_line = line_rows.count(row) > 0;
            // Tests for ink and for its absence at once. For 91h (right and down) the right edge
            // may have ink on row 8 only, the bottom edge in column 3 only, and the left and top
            // edges none.
            EXPECT_EQ(ink(c.code, 0, row), on_line && c.left) << std::hex << c.code << " left edge, row " << std::dec << row;
            EXPECT_EQ(ink(c.code, 7, row), on_line && c.right) << std::hex << c.code << " right edge, row " << std::dec << row;
        }
        for (int col = 0; col < COLS; ++col) {
            bool on_line = col == LINE_COL;
            EXPECT_EQ(ink(c.code, col, 0), on_line && c.up) << std::hex << c.code << " top edge, column " << std::dec << col;
            EXPECT_EQ(ink(c.code, col, 15), on_line && c.down) << std::hex << c.code << " bottom edge, column " << std::dec << col;
        }
    }
}

TEST(FontTableTest, StraightLinesRunUnbrokenAcrossTheCell) {
    EXPECT_EQ(rows_of(0x8F)[LINE_ROW], 0xFF);
    // The total equals the full row, so nothing lies outside it. The vertical and the doubled line
    // are checked in the same way.
    EXPECT_EQ(ink_count(0x8F), COLS);
    EXPECT_EQ(ink_count(0x90, LINE_COL, 0, LINE_COL, ROWS - 1), ROWS);
    EXPECT_EQ(ink_count(0x90), ROWS);
    EXPECT_EQ(rows_of(0xE0)[LINE_ROW - 1], 0xFF);
    EXPECT_EQ(rows_of(0xE0)[LINE_ROW + 1], 0xFF);
    EXPECT_EQ(ink_count(0xE0), 2 * COLS);
    // The arms of the square corners, tees and the cross are straight too.
    for (const LineCase& c : LINES) {
        // Leaves out the corners 9Ch to 9Fh and the doubled glyphs, whose arms need not lie
        // straight on row 8 and column 3.
        if (c.code > 0x99) continue;
        if (c.left) {
            // An arm includes the pixel where the lines meet, at column 3, row 8. The left arm is
            // thus 4 pixels, the right one 5, the upper one 9 and the lower one 8.
            EXPECT_EQ(ink_count(c.code, 0, LINE_ROW, LINE_COL, LINE_ROW), LINE_COL + 1) << std::hex << c.code;
        }
        if (c.right) {
            EXPECT_EQ(ink_count(c.code, LINE_COL, LINE_ROW, 7, LINE_ROW), COLS - LINE_COL) << std::hex << c.code;
        }
        if (c.up) {
            EXPECT_EQ(ink_count(c.code, LINE_COL, 0, LINE_COL, LINE_ROW), LINE_ROW + 1) << std::hex << c.code;
        }
        if (c.down) {
            EXPECT_EQ(ink_count(c.code, LINE_COL, LINE_ROW, LINE_COL, 15), ROWS - LINE_ROW) << std::hex << c.code;
        }
    }
}

TEST(FontTableTest, DashedLinesLieOnTheSolidLines) {
    int horizontal = ink_count(0x9A);
    EXPECT_GT(horizontal, 0);
    EXPECT_LT(horizontal, COLS);
    // The count on the line's own row equals the count for the whole cell, so no dash lies
    // elsewhere; being below 8, it must have gaps.
    EXPECT_EQ(ink_count(0x9A, 0, LINE_ROW, 7, LINE_ROW), horizontal);
    int vertical = ink_count(0x9B);
    EXPECT_GT(vertical, 0);
    EXPECT_LT(vertical, ROWS);
    EXPECT_EQ(ink_count(0x9B, LINE_COL, 0, LINE_COL, 15), vertical);
}

// The diagonals run corner to corner without a gap, so that a diagonal run of
// cells draws one line.
TEST(FontTableTest, DiagonalsRunFromCornerToCorner) {
    struct Case {
        int code;
        bool rising, falling;
    } cases[] = {{0xEE, true, false}, {0xEF, false, true}, {0xF0, true, true}};
    for (const Case& c : cases) {
        // Rising joins the lower left corner to the upper right one, falling the upper left to the
        // lower right. F0h has both.
        EXPECT_EQ(ink(c.code, 0, 15) && ink(c.code, 7, 0), c.rising) << std::hex << c.code;
        EXPECT_EQ(ink(c.code, 0, 0) && ink(c.code, 7, 15), c.falling) << std::hex << c.code;
        int expected_per_row = c.rising && c.falling ? 2 : 1;
        // Marks that there is no row above to compare with.
        int previous_left = -1;
        for (int row = 0; row < ROWS; ++row) {
            EXPECT_EQ(ink_count(c.code, 0, row, 7, row), expected_per_row) << std::hex << c.code << " row " << std::dec << row;
            int left = 0;
            while (left < COLS && !ink(c.code, left, row)) ++left;
            if (previous_left >= 0) {
                // At most one column from row to row leaves no gap. In the crossed glyph this
                // follows the leftmost pixel, whichever of the two lines it belongs to.
                EXPECT_LE(std::abs(left - previous_left), 1) << std::hex << c.code << " row " << std::dec << row;
            }
            previous_left = left;
        }
    }
}

TEST(FontTableTest, TrianglesFillHalfTheCellAndOpposedOnesTile) {
    struct Pair {
        int a, b;
    } pairs[] = {{0xE4, 0xE6}, {0xE5, 0xE7}};
    for (const Pair& p : pairs) {
        // Half of the 128 pixels. The second triangle needs no count, because the exclusive-or
        // below gives each pixel to exactly one of the two.
        EXPECT_EQ(ink_count(p.a), ROWS * COLS / 2) << std::hex << p.a;
        for (int row = 0; row < ROWS; ++row)
            EXPECT_EQ(rows_of(p.a)[row] ^ rows_of(p.b)[row], 0xFF) << std::hex << p.a << " and " << p.b << " row " << std::dec << row;
    }
}

}  // namespace
}  // namespace somarik
