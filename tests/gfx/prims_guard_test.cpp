// The pointer guard around the primitives: each guarded operation hides the
// pointer before it draws and shows it after; nested guarded calls end with
// the pointer visible; the unguarded ones leave the pointer alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <somarik/gfx/context.h>
#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/save.h>
#include <somarik/gfx/screen.h>
#include <somarik/host/machine/machine.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::SystemTest;

// The mouse driver's counter as each idle-hook call (one per guard) saw it.
std::vector<int> seen;
// The idle hook takes no arguments, so it reaches the machine through this pointer, which must be
// set before the hook is installed.
host::HeadlessMachine* guarded_machine = nullptr;
// Runs before the guard changes the counter, so a hide on a visible pointer records 0 and the show
// that follows records -1.
int16_t note_counter() {
    seen.push_back(guarded_machine->mouse.counter);
    return 0;
}

// Each number is followed by a space, so expected text ends in one too; an empty list gives an
// empty string.
std::string as_text(const std::vector<int>& v) {
    std::string s;
    for (int n : v) s += std::to_string(n) + " ";
    return s;
}

// Records the pointer counter at each guard call, so a primitive's guarding can be read as a
// sequence of numbers. Each test starts with the pointer visible and the record empty.
class GuardTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        open_screen();
        gfx_set_port(100, 50, 300, 150);
        // ptr_init leaves the counter at -2 and a single show raises it to 0. The hook is
        // installed last, so these set-up guards are not recorded.
        ptr_init();
        ptr_guard(1);  // the pointer is visible: counter 0
        guarded_machine = &machine();
        seen.clear();
        ev_set_idle(note_counter);
    }
};

// One guard: the hook sees the pointer visible, then hidden while drawing.
const std::vector<int> ONE_GUARD = {0, -1};

TEST_F(GuardTest, EachGuardedPrimitiveHidesThePointerOnceWhileItDraws) {
    struct Case {
        const char* name;
        void (*draw)();
        // The expected record for this case, distinct from the global of the same name that the
        // hook fills. For {0, -1, -2, 0}, the outer hide sees 0, the inner hide -1, the inner show
        // -2 and lifts it by two, so the outer show already sees 0. For {0, -1, 0, -1}, two
        // guarded drawings follow one another and the pointer is visible between them.
        std::vector<int> seen;
    } cases[] = {
        {"line_abs", [] { gfx_line_abs(110, 60, 200, 90); }, ONE_GUARD},
        {"line", [] { gfx_line(0, 0, 50, 50, 1); }, ONE_GUARD},
        {"line_dotted", [] { gfx_line_dotted(0, 0, 50, 0, 0); }, ONE_GUARD},
        {"line_styled", [] { gfx_line_styled(0, 0, 50, 0, 0xAAAA, 0); }, ONE_GUARD},
        {"line_color", [] { gfx_line_color(0, 0, 50, 0, 0, 0); }, ONE_GUARD},
        {"frame_abs 3", [] { gfx_frame_abs(110, 60, 200, 90, 3); }, ONE_GUARD},
        {"frame_abs 5", [] { gfx_frame_abs(110, 60, 200, 90, 5); }, ONE_GUARD},
        {"frame", [] { gfx_frame(0, 0, 50, 50, 2); }, ONE_GUARD},
        {"frame_color", [] { gfx_frame_color(0, 0, 50, 50, 1, 0); }, ONE_GUARD},
        {"frame_rect_abs", [] { gfx_frame_rect_abs({110, 60, 200, 90}, 1); }, ONE_GUARD},
        {"frame_rect", [] { gfx_frame_rect({0, 0, 50, 50}, 4); }, ONE_GUARD},
        {"clear_box_abs 0", [] { gfx_clear_box_abs(110, 60, 200, 90, 0); }, ONE_GUARD},
        {"clear_box 0", [] { gfx_clear_box(0, 0, 50, 50, 0); }, ONE_GUARD},
        {"clear_rect_abs 0", [] { gfx_clear_rect_abs({110, 60, 200, 90}, 0); }, ONE_GUARD},
        {"fill_box_abs 0", [] { gfx_fill_box_abs(110, 60, 200, 90, 1, 0); }, ONE_GUARD},
        {"pattern_box_abs", [] { gfx_pattern_box_abs(110, 60, 200, 90, GFX_FILL_DESKTOP); }, ONE_GUARD},
        {"shadow_abs", [] { gfx_shadow_abs(110, 60, 200, 90); }, ONE_GUARD},
        {"shadow", [] { gfx_shadow(0, 0, 50, 50); }, ONE_GUARD},
        {"round_box_abs", [] { gfx_round_box_abs(110, 60, 200, 90, 4, 1); }, ONE_GUARD},
        {"round_box", [] { gfx_round_box(0, 0, 60, 24, 4, 0); }, ONE_GUARD},
        {"invert_abs", [] { gfx_invert_abs(110, 60, 200, 90); }, ONE_GUARD},
        {"invert", [] { gfx_invert(0, 0, 50, 50); }, ONE_GUARD},
        {"invert_rect", [] { gfx_invert_rect({0, 0, 50, 50}); }, ONE_GUARD},
        {"restore_slot, empty", [] { gfx_restore_slot(); }, ONE_GUARD},
        // Composite operations: the inner guarded frame's show makes the pointer
        // visible again before the outer operation shows it.
        {"clear_box_abs 1", [] { gfx_clear_box_abs(110, 60, 200, 90, 1); }, {0, -1, -2, 0}},
        {"clear_box 3", [] { gfx_clear_box(0, 0, 50, 50, 3); }, {0, -1, -2, 0}},
        {"fill_box_abs 2", [] { gfx_fill_box_abs(110, 60, 200, 90, 0, 2); }, {0, -1, -2, 0}},
        {"flash_abs", [] { gfx_flash_abs(110, 60, 200, 90, 5); }, {0, -1, 0, -1}},
        {"flash_rect", [] { gfx_flash_rect({0, 0, 50, 50}, 5); }, {0, -1, 0, -1}},
        // Unguarded: the caller guards; the solid box's frame guards itself.
        {"grab_abs", [] {
             static uint8_t image[1024];
             gfx_grab_abs(110, 60, 120, 70, image);
         }, {}},
        {"pixel", [] { gfx_pixel(5, 5, 1); }, {}},
        {"outline_abs", [] { gfx_outline_abs(110, 60, 200, 90); }, {}},
        {"bar_abs", [] { gfx_bar_abs(110, 60, 200, 90); }, {}},
        {"arc_abs", [] { gfx_arc_abs(150, 80, 0, 360, 10); }, {}},
        {"solid_box_abs 0", [] { gfx_solid_box_abs(110, 60, 200, 90, 0); }, {}},
        {"solid_box_abs 1", [] { gfx_solid_box_abs(110, 60, 200, 90, 1); }, ONE_GUARD},
        {"round_box_abs, no ring", [] { gfx_round_box_abs(110, 60, 200, 90, 4, -1); }, {}},
    };
    for (const Case& c : cases) {
        seen.clear();
        c.draw();
        EXPECT_EQ(as_text(seen), as_text(c.seen)) << c.name;
        // A counter of 0 is also the starting point the next case's expected numbers rely on.
        EXPECT_EQ(machine().mouse.counter, 0) << c.name << ": the pointer is visible afterwards";
        EXPECT_TRUE(machine().interrupts_enabled) << c.name;
    }
}

// The save sequence 0 -1 -2 -3 -1 0 comes from three nested hides that take the counter to -3,
// then a show to -1, a show to 0, and a last show that finds the pointer visible already. The
// cases run in order: save_slot fills the slot that restore_slot then uses, whereas the table in
// the test above restores an empty one. Restoring under a null image returns without touching the
// guard.
TEST_F(GuardTest, SavesAndRestoresGuardEveryPath) {
    struct Case {
        const char* name;
        void (*run)();
        std::vector<int> seen;
    } cases[] = {
        // Save: hide, the cleared box (hide), its frame (hide, show), shows.
        {"save_under", [] { host::heap_free(gfx_save_under_abs(110, 60, 200, 90)); }, {0, -1, -2, -3, -1, 0}},
        {"save_slot", [] { gfx_save_slot_abs(110, 60, 200, 90); }, {0, -1, -2, -3, -1, 0}},
        {"restore_slot", [] { gfx_restore_slot(); }, ONE_GUARD},
        {"restore_under", [] { gfx_restore_under(120, 70, gfx_save_under_abs(110, 60, 200, 90)); },
         {0, -1, -2, -3, -1, 0, 0, -1}},
        {"restore_under null", [] { gfx_restore_under(120, 70, nullptr); }, {}},
    };
    for (const Case& c : cases) {
        seen.clear();
        c.run();
        EXPECT_EQ(as_text(seen), as_text(c.seen)) << c.name;
        EXPECT_EQ(machine().mouse.counter, 0) << c.name;
    }
    // Without memory the save shows the pointer again before it gives up.
    machine().heap.set_budget(machine().heap.used());
    // The budget equals what is already in use, so neither save can get memory. Each records just
    // its own hide and show, 0 then -1, with no nested clearing or frame.
    seen.clear();
    EXPECT_EQ(gfx_save_under_abs(110, 60, 200, 90), nullptr);
    EXPECT_EQ(gfx_save_slot_abs(110, 60, 200, 90), 0);
    EXPECT_EQ(as_text(seen), "0 -1 0 -1 ");
    EXPECT_EQ(machine().mouse.counter, 0);
}

TEST_F(GuardTest, NestedGuardedCallsLeaveThePointerVisible) {
    ev_set_idle(nullptr);
    ptr_guard(0);  // a caller that hides the pointer around several primitives
    // The caller's hide gives -1 and the frame's own hide -2; the frame's show then adds two and
    // ends at 0. A caller that needs the pointer hidden across several primitives cannot rely on
    // one hide.
    gfx_frame_abs(110, 60, 200, 90, 1);
    EXPECT_TRUE(machine().mouse.visible()) << "one show undoes up to two hides";
    ptr_guard(0);
    ptr_guard(0);
    // Two hides give -2, the frame's hide -3 and its show -1, so the pointer stays hidden until
    // the caller's show.
    gfx_frame_abs(110, 60, 200, 90, 1);
    EXPECT_FALSE(machine().mouse.visible()) << "three hides need two shows";
    ptr_guard(1);
    EXPECT_TRUE(machine().mouse.visible());
}

TEST_F(GuardTest, WithoutAMouseDriverTheIdleHookStillRunsTwice) {
    machine().mouse.installed = false;
    ASSERT_EQ(ptr_init(), 0);
    // Counting from here leaves out anything recorded earlier. The frame and the inversion then
    // add two hook calls each, one for the hide and one for the show, which makes 4.
    int before = static_cast<int>(seen.size());
    gfx_frame_abs(110, 60, 200, 90, 2);
    gfx_invert_abs(110, 60, 200, 90);
    EXPECT_EQ(static_cast<int>(seen.size()) - before, 4);
}

}  // namespace
}  // namespace somarik
