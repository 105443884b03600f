// The stacking table (slot 0 the bottom, occupied slots contiguous) and the
// " Window " menu, whose entries are keyed by window procedure.
#include <somarik/win/window.h>
#include <somarik/win/window_internal.h>

namespace somarik {

namespace {

bool entry_used(const MenuItem& item) { return item.label != nullptr; }

// Whether an entry is the window's: its handler is the window's procedure.
// Counting the menu gives entries without a handler menu_nop, so for a window
// without a procedure menu_nop counts as its handler too.
bool entry_of(const MenuItem& item, const Window* w) {
    return item.handler == w->proc || (w->proc == nullptr && item.handler == menu_nop);
}

}  // namespace

bool win_in_stack(const Window* w) {
    for (Window* slot : win_stack)
        if (slot == w) return true;
    return false;
}

bool win_shown_with_proc(const Window* w) {
    return w != nullptr && w->proc != nullptr && w->state != WIN_HIDDEN && win_in_stack(w);
}

int16_t win_stack_add(Window* w) {
    if (w == nullptr) return 0;
    if (win_in_stack(w)) {
        win_stack_raise(w);
        return 1;
    }
    for (int16_t i = 0; i < WIN_STACK_SLOTS; ++i) {
        if (win_stack[i] != nullptr) continue;
        win_stack[i] = w;
        win_top = i;
        return 1;
    }
    return 0;
}

// Only a window that is in the table is raised: one that is not would need a
// slot the table may not have.
void win_stack_raise(Window* w) {
    if (w == nullptr || !win_in_stack(w)) return;
    Window* order[WIN_STACK_SLOTS] = {};
    int16_t n = 0;
    for (Window* slot : win_stack)
        if (slot != nullptr && slot != w) order[n++] = slot;
    order[n] = w;
    win_top = n;
    for (int16_t i = 0; i < WIN_STACK_SLOTS; ++i) win_stack[i] = order[i];
}

void win_stack_remove(Window* w) {
    int16_t n = 0;
    for (int16_t i = 0; i < WIN_STACK_SLOTS; ++i) {
        Window* slot = win_stack[i];
        if (slot != nullptr && slot != w) win_stack[n++] = slot;
    }
    while (n < WIN_STACK_SLOTS) win_stack[n++] = nullptr;
}

int16_t win_menu_add(Window* w) {
    if (w == nullptr) return 0;
    for (int i = 0; i < WIN_MENU_ENTRIES; ++i) {
        MenuItem& item = win_menu_items[i];
        if (entry_used(item) && !entry_of(item, w)) continue;
        item.label = w->title;
        item.handler = w->proc;
        return 1;
    }
    return 0;
}

void win_menu_remove(Window* w) {
    if (w == nullptr) return;
    int n = 0;
    for (int i = 0; i < WIN_MENU_ENTRIES; ++i) {
        const MenuItem item = win_menu_items[i];
        if (entry_used(item) && !entry_of(item, w)) win_menu_items[n++] = item;
    }
    while (n <= WIN_MENU_ENTRIES) win_menu_items[n++] = MenuItem{nullptr, nullptr};
}

}  // namespace somarik
