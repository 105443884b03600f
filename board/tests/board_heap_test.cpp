// The board's heap: blocks from its arena, the free count as the desktop
// heap's (the arena less what the program asked for), merging, and refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <somarik/host/board/board_heap.h>

namespace somarik::host {
namespace {

class BoardHeap : public ::testing::Test {
protected:
    void SetUp() override { board_heap_reset(); }
    const uint32_t arena = board_heap_figures().arena;
};

TEST_F(BoardHeap, CountsWhatTheProgramAskedForAndGivesItBack) {
    void* a = board_heap_alloc(100);
    void* b = board_heap_alloc(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);
    EXPECT_EQ(board_heap_free_bytes(), arena - 100);
    std::memset(a, 0xAB, 100);  // the whole block is the program's
    board_heap_free(a);
    board_heap_free(b);
    board_heap_free(nullptr);
    EXPECT_EQ(board_heap_free_bytes(), arena);
    EXPECT_EQ(board_heap_figures().peak_used, 100u);
    EXPECT_EQ(board_heap_figures().refused_frees, 0u);
}

TEST_F(BoardHeap, FailsWhenTheArenaIsFullAndMergesFreedNeighbours) {
    std::vector<void*> blocks;
    while (void* p = board_heap_alloc(1000)) blocks.push_back(p);
    ASSERT_GT(blocks.size(), 4u);
    EXPECT_EQ(board_heap_alloc(1000), nullptr);
    EXPECT_EQ(board_heap_alloc(arena + 1), nullptr);
    // Two neighbours freed make room for a block larger than either.
    board_heap_free(blocks[1]);
    board_heap_free(blocks[2]);
    void* big = board_heap_alloc(1900);
    EXPECT_EQ(big, blocks[1]);
    for (size_t i = 0; i < blocks.size(); ++i)
        if (i != 1 && i != 2) board_heap_free(blocks[i]);
    board_heap_free(big);
    EXPECT_EQ(board_heap_free_bytes(), arena);
    // Everything freed: the whole arena is one block again, less its header.
    EXPECT_NE(board_heap_alloc(arena - 8), nullptr);
}

TEST_F(BoardHeap, RefusesFreesOfBlocksItDidNotHandOut) {
    void* a = board_heap_alloc(40);
    int outside = 0;
    board_heap_free(&outside);
    board_heap_free(static_cast<char*>(a) + 8);  // inside a block, not its start
    board_heap_free(a);
    board_heap_free(a);  // twice
    EXPECT_EQ(board_heap_figures().refused_frees, 3u);
    EXPECT_EQ(board_heap_free_bytes(), arena);
}

}  // namespace
}  // namespace somarik::host
