// The invariant checks the fuzz targets and the soak run rely on: a sound
// state passes, and each way of breaking it is named.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/save.h>
#include <somarik/host/machine/machine.h>
#include <somarik/input/event.h>
#include <somarik/input/event_internal.h>
#include <somarik/menu/pull.h>
#include <somarik/win/window.h>
#include <somarik/win/window_internal.h>

#include "fuzz/invariants.h"
#include "tests/support/system_test.h"

namespace somarik::fuzz {
namespace {

// The blocks the heap check should find in use. It is a global because owned_for_test is a plain
// function and cannot reach the fixture; SetUp fills it and single cases add to it.
OwnedBlocks g_owned;
void owned_for_test(OwnedBlocks* out) { *out = g_owned; }

// Two procedures with the same body, because two menu entries sharing one procedure is itself a
// broken invariant.
int16_t proc_a(Event) { return 1; }
int16_t proc_b(Event) { return 1; }

// Sets up the smallest sound state with something to break: windows A and B, both in the window
// table and the window menu, with exactly one drawn active. Each case then spoils one thing and
// reads the message that the checks return.
class InvariantsTest : public testing::SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        open_screen();
        a_ = win_new_at("A", Rect{40, 60, 300, 150}, 0);
        b_ = win_new_at("B", Rect{100, 80, 400, 180}, 0);
        a_->proc = proc_a;
        b_->proc = proc_b;
        for (Window* w : {a_, b_}) {
            win_stack_add(w);
            win_menu_add(w);
        }
        // One window must be inactive, as two active ones are reported; B, added last, takes the
        // active place.
        a_->state = WIN_INACTIVE;
        b_->state = WIN_ACTIVE;
        // Both records are listed as kept blocks and as windows, and no box is open. A block
        // missing from these lists would be reported as belonging to nothing.
        g_owned = {{a_, b_}, {}, {a_, b_}};
    }
    void TearDown() override {
        g_owned = {};
        SystemTest::TearDown();
    }
    // A fresh machine and the same sound state again, for the next case.
    void restart() {
        // The test framework calls SetUp before and TearDown after the test body, so tearing down
        // first keeps the calls paired. a_ and b_ point to new windows afterwards; pointers taken
        // earlier must not be used.
        TearDown();
        SetUp();
    }
    // An empty string means that the state is sound; otherwise the text names what is broken.
    std::string always() { return check_always(machine(), rules_); }
    std::string settled(Settled how = Settled::AtMainLoop) { return check_settled(machine(), rules_, how); }

    Window* a_ = nullptr;
    Window* b_ = nullptr;
    HeapRules rules_ = {owned_for_test, 1};
};

TEST_F(InvariantsTest, ASoundStatePassesEveryCheck) {
    EXPECT_EQ(always(), "");
    EXPECT_EQ(settled(), "");
    Window* c = win_new_at("C", Rect{0, 20, 100, 100}, 0);  // a record out of the table, hidden
    // C never enters the table, so these lists are how the checks learn of it: as a block that has
    // an owner and as a window whose state is to be looked at.
    g_owned.kept.push_back(c);
    g_owned.windows.push_back(c);
    win_active = c;
    win_stack_remove(c);
    c->state = WIN_HIDDEN;  // closing the last window leaves it win_active
    EXPECT_EQ(always(), "");
}

// A sits in slot 0 and B in slot 1, which the expected messages rely on: emptying slot 0 leaves
// slot 1 used above it, and a win_top of 0 lies below B. The limits themselves are out of range,
// so with 16 slots the highest valid win_top is 15.
TEST_F(InvariantsTest, EachBrokenInvariantIsNamed) {
    struct Case {
        const char* name;
        // The windows come in as arguments because each restart makes new ones, after this table
        // has been built.
        std::function<void(Window*, Window*)> breaks;
        const char* says;
    } cases[] = {
        {"gap", [](Window*, Window*) { win_stack[0] = nullptr; }, "slot 1 is used above the empty slot 0"},
        {"top", [](Window*, Window*) { win_top = WIN_STACK_SLOTS; }, "win_top 16 is out of range"},
        {"low top", [](Window*, Window*) { win_top = 0; }, "below the highest window"},
        {"twice", [](Window* a, Window*) { win_stack[1] = a; }, "hold the same window"},
        {"menu gap", [](Window*, Window*) { win_menu_items[0] = {nullptr, nullptr}; }, "used after the empty entry"},
        {"menu twice", [](Window*, Window*) { win_menu_items[1].handler = win_menu_items[0].handler; },
         "have the same procedure"},
        {"menu stray", [](Window*, Window*) { win_menu_items[1].label = "nobody"; }, "names no window"},
        {"menu hidden", [](Window* a, Window*) { a->state = WIN_HIDDEN; }, "names a hidden window"},
        {"menu missing", [](Window* a, Window*) { win_menu_remove(a); }, "\"A\" is shown but has no entry"},
        {"state", [](Window* a, Window*) { a->state = 7; }, "has the state 7"},
        {"two active", [](Window* a, Window*) { a->state = WIN_ACTIVE; }, "2 windows are drawn active at once"},
        {"out but shown", [](Window*, Window* b) { win_stack_remove(b), win_menu_remove(b); },
         "out of the table but not hidden"},
        {"clip ring", [](Window*, Window*) { gfx_clip_top = GFX_CLIP_RING; }, "gfx_clip_top 32 is out of range"},
        {"queue read", [](Window*, Window*) { ev_queue_read = EV_QUEUE_SLOTS; }, "ev_queue_read 64 is out of range"},
        {"queue write", [](Window*, Window*) { ev_queue_write = EV_QUEUE_SLOTS; }, "ev_queue_write 64"},
        {"queue full", [](Window*, Window*) {
             // The queue has 64 slots but takes 63 events, so posting 64 has exactly one refused.
             for (int i = 0; i < EV_QUEUE_SLOTS; ++i) ev_post_cmd(CMD_LEAVE);
         }, "1 events were refused for a full queue"},
        {"leak", [](Window*, Window*) { host::heap_alloc(100); }, "1 blocks of 100 bytes belong to nothing"},
        {"two menus", [](Window*, Window*) {
             // One block of the size of menu_box's image passes as the area under an open menu;
             // the second of the same size is what breaks the rule.
             menu_box = {10, 10, 50, 50};
             size_t area = imagesize(10, 10, 50, 50);
             host::heap_alloc(area);
             host::heap_alloc(area);
         }, "2 blocks of"},
    };
    for (const Case& c : cases) {
        restart();
        c.breaks(a_, b_);
        std::string what = always();
        // Searching for a part of the message also fails when the check returns nothing, as none
        // of the expected texts is empty.
        EXPECT_NE(what.find(c.says), std::string::npos) << c.name << ": " << what;
    }
}

// The block is not in g_owned. It is accepted because its size matches the image of menu_box, and
// only while a menu may be open: the settled check counts the same block as a leftover.
TEST_F(InvariantsTest, AnOpenMenusAreaPassesUntilEverythingShouldBeClosed) {
    menu_box = {15, 18, 89, 69};
    ASSERT_NE(host::heap_alloc(imagesize(15, 18, 89, 69)), nullptr);
    EXPECT_EQ(always(), "");
    EXPECT_NE(settled().find("blocks are in use with every menu and box closed"), std::string::npos) << settled();
}

// These leftovers are judged by the settled check, at the main loop, where no menu or box should
// be open. The block in the last case is listed as open, so it has an owner and is still reported.
TEST_F(InvariantsTest, WhatMustBeGoneOnceEveryBoxIsClosedIsNamed) {
    struct Case {
        const char* name;
        std::function<void()> leaves;
        const char* says;
    } cases[] = {
        {"slot", [] { gfx_save_slot_abs(100, 50, 300, 150); }, "the save slot still holds an image"},
        {"clip", [] { gfx_push_clip(); }, "a push without its pop"},
        {"exposed", [] { win_exposed = {1, 2, 3, 4}; }, "win_exposed is (1, 2, 3, 4)"},
        {"queue", [] { ev_post_cmd(CMD_ENTER); }, "the event queue holds events nobody took"},
        {"box blocks", [] { g_owned.open.push_back(host::heap_alloc(10)); }, "blocks of a closed box"},
    };
    for (const Case& c : cases) {
        restart();
        c.leaves();
        std::string what = settled();
        EXPECT_NE(what.find(c.says), std::string::npos) << c.name << ": " << what;
    }
    // Clears what the last case left, so that the quit command is the only thing out of place.
    restart();
    ev_post_cmd(CMD_QUIT);  // an ended program leaves its quit command behind
    EXPECT_EQ(settled(Settled::Ended), "");
    // A check in the middle of a run also accepts a command still waiting in the queue.
    EXPECT_EQ(settled(Settled::MidRun), "");
}

}  // namespace
}  // namespace somarik::fuzz
