// The board's input feed: what a user does, as a list of records that the
// board's machine takes one at a time (a key word, the Alt key, a mouse
// sample, the clock moved on, a screenshot asked for). The emulated board
// reads a script encoded on the build machine into this form, so that it
// needs no script reader and no Unicode table; a real board makes the same
// records from its keyboard and mouse as they come.
//
// A feed file starts with BOARD_FEED_MAGIC; then each record: kind (1 byte),
// flags (1 byte, bit 0 after_wait), script line (4 bytes), then by kind:
//   Key        the key word (2 bytes)
//   Mouse      x, y (2 bytes each), buttons (1 byte), repeat (4 bytes)
//   Wait       ms (4 bytes)
//   Shot       the name's length (1 byte), then the name
//   AltDown, AltUp: nothing.
// Numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace somarik::host {

enum class BoardInputKind : uint8_t { Key, AltDown, AltUp, Mouse, Wait, Shot, Close };

constexpr size_t BOARD_SHOT_NAME_MAX = 120;
constexpr char BOARD_FEED_MAGIC[4] = {'S', 'K', 'F', '1'};

struct BoardInput {
    BoardInputKind kind = BoardInputKind::Key;
    // Handed out only once the program has been seen waiting for a key.
    bool after_wait = false;
    uint16_t key = 0;  // scan code << 8 | character
    int16_t x = 0, y = 0;
    uint8_t buttons = 0;  // bit 0 left, bit 1 right
    uint32_t repeat = 1;  // a mouse sample handed out this many times in a row
    uint32_t ms = 0;
    uint32_t line = 0;  // the script line it came from, 0 if none
    char shot[BOARD_SHOT_NAME_MAX + 1] = {};  // the file a Shot writes
};

// The longest record.
constexpr size_t BOARD_RECORD_MAX = 6 + 1 + BOARD_SHOT_NAME_MAX;

// Encodes one record into out (BOARD_RECORD_MAX bytes): its size, or 0 when
// it cannot be encoded (a shot name longer than BOARD_SHOT_NAME_MAX).
size_t board_encode_input(const BoardInput& in, uint8_t* out);

// Decodes the record at the start of bytes[0, n): its size, 0 when n bytes do
// not hold all of it yet, and BOARD_RECORD_BAD when it is no record.
constexpr size_t BOARD_RECORD_BAD = static_cast<size_t>(-1);
size_t board_decode_input(const uint8_t* bytes, size_t n, BoardInput* out);

}  // namespace somarik::host
