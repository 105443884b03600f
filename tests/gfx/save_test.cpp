// Saving screen areas into heap images and putting them back, in both forms.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <somarik/gfx/context.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/save.h>
#include <somarik/gfx/screen.h>
#include <somarik/host/machine/machine.h>
#include <somarik/reset.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::count_set;
using testing::frame_copy;
using testing::frame_difference;
using testing::pixel;
using testing::region_is;
using testing::SystemTest;

// Saves screen areas into heap images and puts them back, through a pointer held by the caller or
// through the single shared slot. A save copies the area, then blanks and outlines it; a restore
// draws the image and frees it, so a pointer must not be used again afterwards. The tests compare
// whole frames, and compare the heap with the figures noted in SetUp to find lost images.
class SaveTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        open_screen();
        gfx_full_port();
        // Something other than the plain desktop in the area, to see it come back.
        gfx_frame_abs(120, 60, 200, 90, 3);
        gfx_line_abs(100, 150, 300, 50);
        // Taken after the screen is open and drawn, so that later differences come from saved
        // images alone.
        blocks = machine().heap.blocks();
        used = machine().heap.used();
    }
    // The area is blank inside a one-pixel outline on its edge.
    static ::testing::AssertionResult cleared_and_outlined(int l, int t, int r, int b) {
        int inside = count_set(l + 1, t + 1, r - 1, b - 1);
        int edge = count_set(l, t, r, b) - inside;
        // Top and bottom rows in full, and the two sides without the corners already counted. For
        // (100, 50) to (300, 150) that is 2 * 201 + 2 * 99 = 600. The box must be at least two
        // pixels each way.
        int edge_pixels = 2 * (r - l + 1) + 2 * (b - t - 1);
        if (inside == 0 && edge == edge_pixels) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << inside << " pixels set inside, " << edge << " of " << edge_pixels
                                             << " on the edge";
    }
    size_t blocks = 0;
    uint32_t used = 0;
};

TEST_F(SaveTest, SaveUnderThenRestoreGivesTheScreenBack) {
    std::vector<uint8_t> before = frame_copy();
    void* image = gfx_save_under_abs(100, 50, 300, 150);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(machine().heap.blocks(), blocks + 1);
    EXPECT_EQ(machine().heap.size_of(image), imagesize(100, 50, 300, 150));
    // 201 pixels need 26 bytes a row, and there are 101 rows after the 4 byte header: 2630 bytes.
    EXPECT_EQ(machine().heap.size_of(image), 4u + 26u * 101u);
    EXPECT_TRUE(cleared_and_outlined(100, 50, 300, 150));
    gfx_restore_under(100, 50, image);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
    // The restore has freed the image itself; the caller has nothing left to release.
    EXPECT_EQ(machine().heap.blocks(), blocks);
    EXPECT_EQ(machine().heap.used(), used);
}

TEST_F(SaveTest, SaveTouchesNothingOutsideTheArea) {
    std::vector<uint8_t> before = frame_copy();
    void* image = gfx_save_under_abs(100, 50, 300, 150);
    // Taken between save and restore, while the blanked box is on the screen. After the restore a
    // stray change might already be hidden again.
    std::vector<uint8_t> during = frame_copy();
    gfx_restore_under(100, 50, image);
    FrameView f = device_frame();
    int outside_changed = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (x >= 100 && x <= 300 && y >= 50 && y <= 150) continue;
            size_t i = static_cast<size_t>(y) * f.stride + (x >> 3);
            // Picks the bit of this one pixel out of the changed bits of its byte, highest bit
            // leftmost, and adds 1 if it differs.
            outside_changed += ((before[i] ^ during[i]) >> (7 - (x & 7))) & 1;
        }
    EXPECT_EQ(outside_changed, 0);
}

TEST_F(SaveTest, RestoreElsewhereMovesTheSavedPixels) {
    setfillstyle(EMPTY_FILL, 0);
    // Source and target are both blanked, so the comparison with the picture does not depend on
    // what was drawn there before.
    bar(10, 10, 30, 30);
    bar(400, 100, 420, 120);
    setfillstyle(SOLID_FILL, 1);
    gfx_line_abs(12, 12, 16, 12);
    gfx_line_abs(12, 13, 12, 14);
    constexpr const char* saved = R"(
        .........
        .........
        ..#####..
        ..#......
        ..#......
        .........
    )";
    ASSERT_TRUE(region_is(10, 10, saved));
    // Nine columns by six rows, the same size as the picture above.
    void* image = gfx_save_under_abs(10, 10, 18, 15);
    ASSERT_NE(image, nullptr);
    // The image carries its size but not its place, so the corner given here alone decides where
    // it lands.
    gfx_restore_under(400, 100, image);
    EXPECT_TRUE(region_is(400, 100, saved));
    EXPECT_TRUE(cleared_and_outlined(10, 10, 18, 15)) << "the old place keeps the cleared box";
    EXPECT_EQ(machine().heap.blocks(), blocks);
}

TEST_F(SaveTest, SlotSaveAndRestoreArePairedOnce) {
    std::vector<uint8_t> before = frame_copy();
    EXPECT_EQ(gfx_restore_slot(), 0) << "empty at start";
    EXPECT_EQ(frame_difference(before, frame_copy()), "") << "an empty slot draws nothing";
    ASSERT_EQ(gfx_save_slot_abs(100, 50, 300, 150), 1);
    EXPECT_NE(gfx_save_slot.image, nullptr);
    // The slot remembers the corner along with the image, because its restore takes no arguments.
    EXPECT_EQ(gfx_save_slot.x, 100);
    EXPECT_EQ(gfx_save_slot.y, 50);
    EXPECT_TRUE(cleared_and_outlined(100, 50, 300, 150));
    std::vector<uint8_t> during = frame_copy();
    EXPECT_EQ(gfx_restore_slot(), 1);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
    EXPECT_EQ(gfx_save_slot.image, nullptr);
    EXPECT_EQ(machine().heap.blocks(), blocks);
    // The first restore emptied the slot. A second one must report 0 and leave the screen alone,
    // rather than draw an image that was already freed.
    EXPECT_EQ(gfx_restore_slot(), 0);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
}

TEST_F(SaveTest, SecondSlotSaveGivesUpTheFirstImageInsteadOfLeakingIt) {
    ASSERT_EQ(gfx_save_slot_abs(100, 50, 300, 150), 1);
    gfx_frame_abs(150, 80, 250, 120, 2);  // the first box's content
    // This is the screen as the second save finds it, with the first box still open. It is what
    // the restore must give back, not the screen from before the first box.
    std::vector<uint8_t> first_box = frame_copy();
    ASSERT_EQ(gfx_save_slot_abs(140, 70, 260, 130), 1);
    EXPECT_EQ(machine().heap.blocks(), blocks + 1) << "one image in the slot, none lost";
    EXPECT_EQ(machine().heap.size_of(gfx_save_slot.image), imagesize(140, 70, 260, 130));
    EXPECT_EQ(gfx_restore_slot(), 1);
    EXPECT_EQ(frame_difference(first_box, frame_copy()), "") << "the second save is the one put back";
    // The first image was freed by the second save, so the slot holds one level only and there is
    // nothing more to put back.
    EXPECT_EQ(gfx_restore_slot(), 0);
    EXPECT_EQ(machine().heap.blocks(), blocks);
}

TEST_F(SaveTest, SavesWithoutMemoryFailCleanly) {
    uint16_t need = imagesize(100, 50, 300, 150);
    std::vector<uint8_t> before = frame_copy();
    // No room at all, room for one byte, and one byte less than the 2630 needed.
    for (uint32_t spare : {0u, 1u, static_cast<uint32_t>(need - 1)}) {
        machine().heap.set_budget(used + spare);
        EXPECT_EQ(gfx_save_under_abs(100, 50, 300, 150), nullptr) << spare;
        EXPECT_EQ(gfx_save_slot_abs(100, 50, 300, 150), 0) << spare;
        EXPECT_EQ(gfx_save_slot.image, nullptr) << spare;
        EXPECT_EQ(gfx_restore_slot(), 0) << spare;
        // A save must get its memory before it blanks the area, or a failure would wipe pixels
        // that nobody can restore.
        EXPECT_EQ(frame_difference(before, frame_copy()), "") << spare << ": nothing cleared or outlined";
        EXPECT_EQ(machine().heap.blocks(), blocks) << spare;
    }
    machine().heap.set_budget(used + need);
    EXPECT_EQ(gfx_save_slot_abs(100, 50, 300, 150), 1) << "exactly enough";
    EXPECT_EQ(gfx_restore_slot(), 1);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
}

TEST_F(SaveTest, FailedSlotSaveOverAFullSlotLeavesItEmpty) {
    ASSERT_EQ(gfx_save_slot_abs(100, 50, 300, 150), 1);
    // Too little room for the second image even with the first one given back.
    machine().heap.set_budget(used + imagesize(10, 10, 90, 40) - 1);
    // The old image is given up before the new one is allocated, so this failure loses both. The
    // screen under the first box can no longer be restored from the slot.
    EXPECT_EQ(gfx_save_slot_abs(10, 10, 90, 40), 0);
    EXPECT_EQ(gfx_save_slot.image, nullptr);
    EXPECT_EQ(machine().heap.blocks(), blocks);
    EXPECT_EQ(gfx_restore_slot(), 0);
}

TEST_F(SaveTest, RestoreUnderFreesAnImageTheCallerGrabbedItself) {
    std::vector<uint8_t> before = frame_copy();
    // The restore frees whatever image it is given, so a block the caller fills itself must come
    // from this same heap.
    void* image = host::heap_alloc(imagesize(47, 18, 154, 102));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(gfx_grab_abs(47, 18, 154, 102, image), 1);
    // The box ends at (152, 100) but the grab reached (154, 102), which leaves two columns and two
    // rows for the shadow. A shadow pixel beyond that would survive the restore and show in the
    // comparison.
    gfx_clear_box_abs(47, 18, 152, 100, 1);  // a menu box with its shadow
    gfx_shadow_abs(47, 18, 152, 100);
    gfx_restore_under(47, 18, image);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
    EXPECT_EQ(machine().heap.blocks(), blocks);
    EXPECT_EQ(machine().heap.used(), used);
}

TEST_F(SaveTest, RestoringANullImageDoesNothing) {
    std::vector<uint8_t> before = frame_copy();
    gfx_restore_under(10, 10, nullptr);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
}

TEST_F(SaveTest, RefusedGrabLeavesADefinedImageToRestore) {
    // A save under a narrowed viewport whose corner lies outside it: the grab
    // refuses, and the restore puts back the zeroed image (one blank pixel)
    // rather than whatever the heap block held.
    gfx_set_viewport(200, 100, 639, 199);
    void* image = gfx_save_under_abs(100, 50, 300, 150);
    // A refused grab does not make the save fail: the caller still gets an image and still has to
    // restore it to free the block.
    ASSERT_NE(image, nullptr);
    gfx_full_viewport();
    std::vector<uint8_t> after_save = frame_copy();
    const uint8_t* bytes = static_cast<const uint8_t*>(image);
    size_t size = machine().heap.size_of(image);
    int nonzero = 0;
    // Every byte is checked, the size header included, because the restore reads the header to
    // know how much to draw.
    for (size_t i = 0; i < size; ++i) nonzero += bytes[i] != 0;
    EXPECT_EQ(nonzero, 0);
    int before_pixel = pixel(100, 50);
    gfx_restore_under(100, 50, image);
    // A zeroed header means width - 1 = 0 and height - 1 = 0, so a single blank pixel is drawn.
    // That shows as a difference only if the pixel at (100, 50) was set.
    EXPECT_EQ(frame_difference(after_save, frame_copy()), before_pixel ? "1 pixels differ, first at (100,50)" : "");
    EXPECT_EQ(pixel(100, 50), 0);
    EXPECT_EQ(machine().heap.blocks(), blocks);
}

TEST_F(SaveTest, LibraryResetEmptiesTheSlot) {
    ASSERT_EQ(gfx_save_slot_abs(100, 50, 300, 150), 1);
    somarik_reset();
    // The slot is global state and would otherwise carry an image pointer and a corner over the
    // reset.
    EXPECT_EQ(gfx_save_slot.image, nullptr);
    EXPECT_EQ(gfx_save_slot.x, 0);
    EXPECT_EQ(gfx_save_slot.y, 0);
}

}  // namespace
}  // namespace somarik
