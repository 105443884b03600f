// The board's input feed: each kind of record encoded and decoded back, a
// record cut short waits for its remaining bytes, and what is no record is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <somarik/host/board/board_feed.h>

namespace somarik::host {
namespace {

BoardInput record(BoardInputKind kind) {
    BoardInput r;
    r.kind = kind;
    r.after_wait = true;
    r.line = 70000;  // more than 16 bits
    r.key = 0x1C0D;
    r.x = -5;
    r.y = 399;
    r.buttons = 3;
    r.repeat = 100000;
    r.ms = 86400000;
    std::strcpy(r.shot, "/work/out/01-about.pbm");
    return r;
}

TEST(BoardFeed, EveryKindComesBackAsItWent) {
    for (BoardInputKind kind : {BoardInputKind::Key, BoardInputKind::AltDown, BoardInputKind::AltUp,
                                BoardInputKind::Mouse, BoardInputKind::Wait, BoardInputKind::Shot,
                                BoardInputKind::Close}) {
        const BoardInput in = record(kind);
        uint8_t bytes[BOARD_RECORD_MAX];
        const size_t n = board_encode_input(in, bytes);
        ASSERT_GT(n, 0u);
        BoardInput out;
        ASSERT_EQ(board_decode_input(bytes, n, &out), n) << static_cast<int>(kind);
        EXPECT_EQ(out.kind, kind);
        EXPECT_TRUE(out.after_wait);
        EXPECT_EQ(out.line, 70000u);
        switch (kind) {
        case BoardInputKind::Key: EXPECT_EQ(out.key, 0x1C0D); break;
        case BoardInputKind::Mouse:
            EXPECT_EQ(out.x, -5);
            EXPECT_EQ(out.y, 399);
            EXPECT_EQ(out.buttons, 3);
            EXPECT_EQ(out.repeat, 100000u);
            break;
        case BoardInputKind::Wait: EXPECT_EQ(out.ms, 86400000u); break;
        case BoardInputKind::Shot: EXPECT_STREQ(out.shot, "/work/out/01-about.pbm"); break;
        default: break;
        }
        // Any shorter piece of it is not yet a record.
        for (size_t cut = 0; cut < n; ++cut) EXPECT_EQ(board_decode_input(bytes, cut, &out), 0u) << cut;
    }
}

TEST(BoardFeed, RefusesWhatIsNoRecord) {
    BoardInput mouse = record(BoardInputKind::Mouse);
    uint8_t good[BOARD_RECORD_MAX];
    const size_t n = board_encode_input(mouse, good);
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    };
    const Case cases[] = {
        {"an unknown kind", 0, 7},  // one past Close
        {"unknown flags", 1, 2},
        {"a mouse sample given no times", 11, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(good, good + n);
        if (c.at == 11) std::memset(&bytes[11], 0, 4);  // the repeat's four bytes
        else bytes[c.at] = c.value;
        BoardInput out;
        EXPECT_EQ(board_decode_input(bytes.data(), bytes.size(), &out), BOARD_RECORD_BAD) << c.what;
    }
    // A shot name longer than the board takes is neither encoded nor decoded.
    BoardInput shot = record(BoardInputKind::Shot);
    std::memset(shot.shot, 'x', sizeof shot.shot);
    uint8_t bytes[BOARD_RECORD_MAX + 8];
    EXPECT_EQ(board_encode_input(shot, bytes), 0u);
    const uint8_t long_name[] = {static_cast<uint8_t>(BoardInputKind::Shot), 0, 0, 0, 0, 0, BOARD_SHOT_NAME_MAX + 1};
    BoardInput out;
    EXPECT_EQ(board_decode_input(long_name, sizeof long_name, &out), BOARD_RECORD_BAD);
}

}  // namespace
}  // namespace somarik::host
