// The pointer guard's counting, the driver variants, and the idle hook.
#include <gtest/gtest.h>

#include <somarik/gfx/pointer.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::SystemTest;

// Drives the pointer calls against the simulated mouse driver and reads back the driver's state.
// The counter carries the visibility: 0 is visible, below 0 is hidden, and each guard hides by one
// or shows by up to two. Driver settings such as the variant must be in place before ptr_init,
// which looks the driver up.
class PointerTest : public SystemTest {};

int idle_calls = 0;
int16_t count_idle() {
    ++idle_calls;
    return 0;
}

TEST_F(PointerTest, InitFindsTheDriverAndHidesThePointer) {
    EXPECT_EQ(ptr_init(), 1);
    EXPECT_EQ(ptr_present, 0xFFFF);
    EXPECT_EQ(ptr_variant, 2);
    EXPECT_EQ(machine().mouse.resets, 2u);
    EXPECT_EQ(machine().mouse.counter, -2);  // reset leaves -1, the init hides once more
    EXPECT_TRUE(machine().interrupts_enabled);
    ptr_guard(1);
    EXPECT_TRUE(machine().mouse.visible());
}

TEST_F(PointerTest, FirstVariantIsRecognisedByAnUnchangedBx) {
    machine().mouse.variant = 1;
    EXPECT_EQ(ptr_init(), 1);
    EXPECT_EQ(ptr_variant, 1);
}

TEST_F(PointerTest, WithoutADriverNothingHappensButTheIdleHook) {
    machine().mouse.installed = false;
    ev_set_idle(count_idle);
    idle_calls = 0;
    // The hook is already set here, so the total of 2 below also shows that neither ptr_init nor
    // the coordinate reads call it.
    EXPECT_EQ(ptr_init(), 0);
    EXPECT_EQ(ptr_present, 0);
    EXPECT_EQ(ptr_x(), -1);
    EXPECT_EQ(ptr_y(), -1);
    ptr_guard(0);
    ptr_guard(1);
    EXPECT_EQ(idle_calls, 2);
    EXPECT_EQ(ptr_set_shape(0, 0, nullptr), -1);
}

TEST_F(PointerTest, OneShowUndoesUpToTwoHides) {
    ptr_init();
    ptr_guard(1);
    ASSERT_EQ(machine().mouse.counter, 0);
    struct Case {
        int hides;
        bool visible_after_one_show;
    } cases[] = {{1, true}, {2, true}, {3, false}};
    // Three hides take the counter from 0 to -3 and one show lifts it to -1, still hidden. The
    // second show brings it back to 0, where the next case starts.
    for (const Case& c : cases) {
        for (int i = 0; i < c.hides; ++i) ptr_guard(0);
        ptr_guard(1);
        EXPECT_EQ(machine().mouse.visible(), c.visible_after_one_show) << c.hides << " hides";
        ptr_guard(1);
        EXPECT_TRUE(machine().mouse.visible());
    }
}

TEST_F(PointerTest, DisablingHidesOnceAndSilencesTheGuard) {
    ptr_init();
    ptr_guard(1);
    ptr_pos = {12, 34};
    EXPECT_EQ(ptr_x(), 12);
    EXPECT_EQ(ptr_y(), 34);
    ptr_enable(0);
    EXPECT_EQ(machine().mouse.counter, -1);
    ptr_guard(1);
    EXPECT_EQ(machine().mouse.counter, -1);  // guards do nothing while disabled
    // The stored position survives disabling: reads give -1 meanwhile, and 12 again once the
    // pointer is enabled.
    EXPECT_EQ(ptr_x(), -1);
    ptr_enable(1);
    EXPECT_TRUE(machine().mouse.visible());
    EXPECT_EQ(ptr_x(), 12);
}

TEST_F(PointerTest, ShapeAndRatioReachTheDriver) {
    ptr_init();
    uint16_t mask[32] = {};
    mask[0] = 0x3FFF;
    // Word 16 opens the second half of the 32, so checking it shows that more than the first 16
    // words arrive.
    mask[16] = 0x8000;
    EXPECT_EQ(ptr_set_shape(1, 2, mask), 0);
    EXPECT_TRUE(machine().mouse.custom_shape);
    EXPECT_EQ(machine().mouse.hot_x, 1);
    EXPECT_EQ(machine().mouse.hot_y, 2);
    EXPECT_EQ(machine().mouse.masks[16], 0x8000);
    ptr_set_ratio(4);
    EXPECT_EQ(machine().mouse.ratio_x, 4);
    EXPECT_EQ(machine().mouse.ratio_y, 4);
}

TEST_F(PointerTest, IdleHookIsCalledByEachGuardAndCanBeRemoved) {
    ev_set_idle(count_idle);
    idle_calls = 0;
    ptr_guard(0);
    ptr_guard(1);
    ev_idle();
    EXPECT_EQ(idle_calls, 3);
    ev_set_idle(nullptr);
    ev_idle();
    EXPECT_EQ(idle_calls, 3);
}

}  // namespace
}  // namespace somarik
