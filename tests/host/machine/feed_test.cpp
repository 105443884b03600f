// The input feed drawing on a source: what the source gives comes first, it is
// asked for one transition only when the head is wanted, and what is pushed
// meanwhile waits behind it.
#include <gtest/gtest.h>

#include <somarik/host/machine/feed.h>

#include "tests/support/host_fixtures.h"

namespace somarik::host {
namespace {

InputTransition key(uint16_t word) {
    InputTransition t;
    t.kind = InputKind::Key;
    t.key = word;
    return t;
}

// Gives the keys 1, 2, 3 ..., count of them, and counts how often it is asked.
struct CountingSource : TransitionSource {
    explicit CountingSource(int count) : left(count) {}
    bool next(InputTransition* out) override {
        ++asked;
        if (left == 0) return false;
        --left;
        *out = key(static_cast<uint16_t>(++given));
        return true;
    }
    int left;
    int given = 0;
    int asked = 0;
};

TEST(FeedSourceTest, TheSourceComesFirstAndIsAskedOnlyForTheHead) {
    InputFeed feed;
    CountingSource source(3);
    feed.draw_first_from(&source);
    feed.push(key(0x99));  // the user's input, behind the script
    EXPECT_EQ(source.asked, 0) << "nothing is read before it is wanted";
    ASSERT_NE(feed.head(), nullptr);
    EXPECT_EQ(feed.head()->key, 1);
    EXPECT_EQ(source.asked, 1) << "looking at the head twice reads one transition";
    EXPECT_EQ(feed.size(), 2u) << "the drawn head and the pushed key; the source's rest is not held";
    EXPECT_EQ(somarik::testing::take_fed(feed), "key 0001 key 0002 key 0003 key 0099");
    EXPECT_EQ(source.asked, 4) << "asked once more to find it used up, then never again";
    EXPECT_TRUE(feed.empty());
    EXPECT_EQ(source.asked, 4);
}

TEST(FeedSourceTest, ARepeatedTransitionFromTheSourceIsHandedOutItsNumberOfTimes) {
    struct HoldSource : TransitionSource {
        bool next(InputTransition* out) override {
            if (given) return false;
            given = true;
            out->kind = InputKind::Mouse;
            out->x = 7;
            out->repeat = 3;
            out->after_wait = true;
            return true;
        }
        bool given = false;
    } source;
    InputFeed feed;
    feed.draw_first_from(&source);
    std::vector<bool> paced;
    while (!feed.empty()) {
        InputTransition t = feed.pop();
        EXPECT_EQ(t.repeat, 1u);
        EXPECT_EQ(t.x, 7);
        paced.push_back(t.after_wait);
    }
    EXPECT_EQ(paced, (std::vector<bool>{true, false, false})) << "only the first of the repeats waits";
}

}  // namespace
}  // namespace somarik::host
