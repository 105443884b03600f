/*
 * Reads the library's global state and the machine's heap while a program is stopped, and returns
 * the first broken rule as text, or an empty string. Both entry points ask the program under test
 * which blocks and windows it owns, then pass one collector through a row of checks that report
 * into it and carry on. The settled check first runs the whole waiting-for-input check and adds
 * its stricter rules only if that found nothing. Heap checks work by accounting: known blocks are
 * summed and compared with the heap's own totals, so a leak shows up as a remainder.
 */
#include "fuzz/invariants.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include <somarik/gfx/context.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/save.h>
#include <somarik/gfx/screen.h>
#include <somarik/gfx/screen_internal.h>
#include <somarik/input/event.h>
#include <somarik/input/event_internal.h>
#include <somarik/menu/pull.h>
#include <somarik/win/window.h>

namespace somarik::fuzz {

namespace {

// Collects the first thing that is wrong.
class Findings {
public:
    template <typename... Parts>
    void fail(const Parts&... parts) {
        // Later findings are dropped, as they may only follow from the first. A failure does not
        // stop the caller, so code after a call must still cope with the bad state.
        if (!text_.empty()) return;
        std::ostringstream s;
        (s << ... << parts);
        text_ = s.str();
    }
    bool ok() const { return text_.empty(); }
    std::string text() const { return text_; }

private:
    std::string text_;
};

std::string rect_text(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
    return s.str();
}

// The length of the unbroken run of windows from slot 0. With slots A, null, B it returns 1, so
// loops bounded by it never meet a null pointer, and B is left for check_stack to report.
int stack_count() {
    int n = 0;
    while (n < WIN_STACK_SLOTS && win_stack[n] != nullptr) ++n;
    return n;
}

// Searches every slot, also those above a gap. Empty slots hold null, so a null argument would
// count as found wherever a slot is free; callers pass real windows.
bool in_stack(const Window* w) {
    return std::find(std::begin(win_stack), std::end(win_stack), w) != std::end(win_stack);
}

void check_stack(Findings* f) {
    int n = stack_count();
    for (int i = n; i < WIN_STACK_SLOTS; ++i)
        if (win_stack[i] != nullptr) f->fail("win_stack: slot ", i, " is used above the empty slot ", n);
    if (win_top < 0 || win_top >= WIN_STACK_SLOTS) f->fail("win_top ", win_top, " is out of range");
    // Only a lower bound: with 3 windows, win_top may be 2 or any higher slot in range, and with
    // no windows any slot in range passes.
    if (n > 0 && win_top < n - 1) f->fail("win_top ", win_top, " is below the highest window, slot ", n - 1);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (win_stack[i] == win_stack[j]) f->fail("win_stack: slots ", i, " and ", j, " hold the same window");
}

// Slots are searched from 0 up, so of two windows whose titles match the label, the lower slot is
// returned.
const Window* window_of_entry(const MenuItem& item) {
    for (int i = 0; i < stack_count(); ++i)
        if (win_stack[i]->title == item.label) return win_stack[i];
    return nullptr;
}

void check_window_menu(Findings* f) {
    int n = 0;
    while (n < WIN_MENU_ENTRIES && win_menu_items[n].label != nullptr) ++n;
    // The bound is inclusive because the table has an end entry after its WIN_MENU_ENTRIES usable
    // ones. With a full menu this loop looks at that entry alone.
    for (int i = n; i <= WIN_MENU_ENTRIES; ++i)
        if (win_menu_items[i].label != nullptr) f->fail("Window menu: entry ", i, " is used after the empty entry ", n);
    for (int i = 0; i < n; ++i) {
        const MenuItem& item = win_menu_items[i];
        for (int j = i + 1; j < n; ++j)
            if (win_menu_items[j].handler == item.handler)
                f->fail("Window menu: entries ", i, " and ", j, " have the same procedure");
        const Window* w = window_of_entry(item);
        if (w == nullptr) {
            f->fail("Window menu: entry ", i, " \"", item.label, "\" names no window in the table");
            // The tests below read the window's fields, so an entry without a window must skip
            // them.
            continue;
        }
        // A window without a procedure of its own is accepted whatever the entry runs.
        if (w->proc != nullptr && w->proc != item.handler)
            f->fail("Window menu: entry ", i, " \"", w->title, "\" runs another procedure than its window's");
        if (w->state == WIN_HIDDEN) f->fail("Window menu: entry ", i, " \"", w->title, "\" names a hidden window");
    }
    if (n == WIN_MENU_ENTRIES) return;  // a full menu leaves the newest windows out
    // The opposite direction, from windows to entries. It matches by procedure, not by title, so
    // windows without one are passed over, as hidden ones are.
    for (int i = 0; i < stack_count(); ++i) {
        const Window* w = win_stack[i];
        if (w->state == WIN_HIDDEN || w->proc == nullptr) continue;
        bool listed = false;
        for (int j = 0; j < n; ++j) listed = listed || win_menu_items[j].handler == w->proc;
        if (!listed) f->fail("Window menu: the window \"", w->title, "\" is shown but has no entry");
    }
}

void check_windows(const OwnedBlocks& owned, Findings* f) {
    int active = 0;
    for (int i = 0; i < stack_count(); ++i) {
        const Window* w = win_stack[i];
        if (w->state != WIN_ACTIVE && w->state != WIN_INACTIVE && w->state != WIN_HIDDEN)
            f->fail("window \"", w->title, "\" has the state ", w->state);
        if (w->state == WIN_ACTIVE) ++active;
    }
    if (active > 1) f->fail(active, " windows are drawn active at once");
    // Closing the last window leaves it win_active: every use of win_active
    // looks at its state, so out of the table it must be hidden.
    if (win_active != nullptr && !in_stack(win_active) && win_active->state != WIN_HIDDEN)
        f->fail("win_active \"", win_active->title, "\" is out of the table but not hidden");
    // The loop over the table cannot see a window that has left it, so these come from the
    // program's own list. The records are read here, so the list may hold only live ones.
    for (const Window* w : owned.windows)
        if (!in_stack(w) && w->state != WIN_HIDDEN)
            f->fail("window \"", w->title, "\" is out of the table but not hidden (state ", w->state, ")");
}

void check_indices(Findings* f) {
    if (gfx_clip_top >= GFX_CLIP_RING) f->fail("gfx_clip_top ", gfx_clip_top, " is out of range");
    if (ev_queue_read >= EV_QUEUE_SLOTS) f->fail("ev_queue_read ", ev_queue_read, " is out of range");
    if (ev_queue_write >= EV_QUEUE_SLOTS) f->fail("ev_queue_write ", ev_queue_write, " is out of range");
    if (ev_queue_drops != 0) f->fail(ev_queue_drops, " events were refused for a full queue: input was lost");
}

// Byte totals are kept apart by owner because the settled check expects only the first two to
// remain; the block count covers all four.
struct HeapAccount {
    size_t startup = 0;  // bytes of the start-up buffers
    size_t kept = 0;
    size_t open = 0;
    size_t slot = 0;
    size_t blocks = 0;  // blocks accounted for
};

// Null means the owner holds nothing now and adds nothing. A block listed twice is counted twice,
// which would make the account exceed what the heap has in use.
void account(const host::Heap& heap, const void* block, size_t* bytes, size_t* blocks, const char* what,
             Findings* f) {
    if (block == nullptr) return;
    size_t size = heap.size_of(block);
    if (size == 0) {
        f->fail(what, " is not a block of the heap");
        return;
    }
    *bytes += size;
    ++*blocks;
}

HeapAccount account_heap(const host::Machine& m, const OwnedBlocks& owned, Findings* f) {
    HeapAccount a;
    for (const void* b : {static_cast<const void*>(gfx_glyph_image), static_cast<const void*>(gfx_glyph_work_a),
                          static_cast<const void*>(gfx_glyph_work_b)})
        account(m.heap, b, &a.startup, &a.blocks, "a glyph buffer", f);
    for (const void* b : owned.kept) account(m.heap, b, &a.kept, &a.blocks, "a record kept for the run", f);
    for (const void* b : owned.open) account(m.heap, b, &a.open, &a.blocks, "a block an open box holds", f);
    account(m.heap, gfx_save_slot.image, &a.slot, &a.blocks, "the save slot's image", f);
    return a;
}

size_t accounted_bytes(const HeapAccount& a) { return a.startup + a.kept + a.open + a.slot; }

void check_heap_always(const host::Machine& m, const OwnedBlocks& owned, size_t open_max, Findings* f) {
    if (m.heap.refused_frees() != 0) f->fail("heap: ", m.heap.refused_frees(), " frees of blocks not allocated");
    HeapAccount a = account_heap(m, owned, f);
    // Must come before the subtractions below: they are unsigned, and 5 blocks in use less 6
    // accounted for would wrap to a huge remainder.
    if (m.heap.blocks() < a.blocks || m.heap.used() < accounted_bytes(a)) {
        f->fail("heap: fewer blocks in use than the program and the library hold");
        return;
    }
    size_t extra_blocks = m.heap.blocks() - a.blocks;
    size_t extra_bytes = m.heap.used() - accounted_bytes(a);
    if (extra_blocks == 0) return;
    size_t menu_area = imagesize(menu_box.left, menu_box.top, menu_box.right, menu_box.bottom);
    if (extra_blocks == 1 && extra_bytes == menu_area) return;  // an open pull-down menu's saved area
    // With a limit of 1, a lone extra block has to match the menu area's size above. With a limit
    // of 4, one to four extra blocks of any size pass and a fifth is reported.
    if (open_max > 1 && extra_blocks <= open_max) return;  // an open box's own blocks
    f->fail("heap: ", extra_blocks, " blocks of ", extra_bytes, " bytes belong to nothing (an open menu's area ",
            "would be one block of ", menu_area, " bytes for menu_box ", rect_text(menu_box), ")");
}

// Asked afresh for each check, since the program makes and frees blocks between steps. A program
// without a callback owns nothing extra.
OwnedBlocks owned_now(OwnedBlocksOf owned) {
    OwnedBlocks o;
    if (owned != nullptr) owned(&o);
    return o;
}

}  // namespace

std::string check_always(const host::Machine& machine, const HeapRules& rules) {
    Findings f;
    OwnedBlocks o = owned_now(rules.owned);
    // The order decides which finding is reported when several hold. The table comes first because
    // the menu and window checks walk it only up to its first gap.
    check_stack(&f);
    check_window_menu(&f);
    check_windows(o, &f);
    check_indices(&f);
    check_heap_always(machine, o, rules.open_blocks_max, &f);
    return f.text();
}

std::string check_settled(const host::Machine& machine, const HeapRules& rules, Settled how) {
    std::string always = check_always(machine, rules);
    if (!always.empty()) return always;
    Findings f;
    OwnedBlocks o = owned_now(rules.owned);
    if (gfx_save_slot.image != nullptr) f.fail("the save slot still holds an image with every box closed");
    if (!o.open.empty()) f.fail(o.open.size(), " blocks of a closed box are still allocated");
    HeapAccount a = account_heap(machine, o, &f);
    // Open-box blocks and the slot's image are left out of the bytes yet counted in a.blocks. That
    // does no harm: if either exists, one of the two tests above has already recorded its finding.
    size_t expected_used = a.startup + a.kept;
    // Exact equality, with no allowance for an open menu. If three glyph buffers and five kept
    // records make 8 blocks, a ninth of the menu area's size passes check_always but fails here.
    if (machine.heap.used() != expected_used || machine.heap.blocks() != a.blocks)
        f.fail("heap: ", machine.heap.used(), " bytes in ", machine.heap.blocks(), " blocks are in use with every ",
               "menu and box closed; the start-up buffers and the kept records are ", expected_used, " bytes in ",
               a.blocks, " blocks");
    if (gfx_clip_top != 0) f.fail("gfx_clip_top is ", gfx_clip_top, " with every box closed (a push without its pop)");
    if (win_exposed.left != 0 || win_exposed.top != 0 || win_exposed.right != 0 || win_exposed.bottom != 0)
        f.fail("win_exposed is ", rect_text(win_exposed), " with no hide running");
    if (how == Settled::AtMainLoop && ev_queue_read != ev_queue_write)
        f.fail("the event queue holds events nobody took");
    return f.text();
}

}  // namespace somarik::fuzz
