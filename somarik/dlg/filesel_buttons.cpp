// The file selector's six buttons and their handlers. Five act on the mouse
// only and answer with a key or command that the list loop handles; the
// hidden sixth covers the save variant's name box and runs the name edit.
#include <cstring>

#include <somarik/dlg/filesel.h>
#include <somarik/dlg/filesel_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/input/edit.h>

namespace somarik {

namespace {

constexpr uint16_t LONG_FLASH_MS = 100;
constexpr uint16_t SHORT_FLASH_MS = 20;

constexpr int16_t BUTTONS_X = 340;
constexpr const char* NAME_BOX_LABEL = "                ";  // 16 blanks

constexpr Button INITIAL_BUTTONS[FS_BUTTONS] = {
    {BTN_ROUND_BOLD, "  OK  ", BUTTONS_X, 126, dlg_file_ok_click, 0, KEY_ENTER, 0, {0, 0, 0, 0}},
    {BTN_ROUND, "cancel", BUTTONS_X, 156, dlg_file_cancel_click, 0, KEY_ESC, 0, {0, 0, 0, 0}},
    {BTN_ROUND, " PgUp ", BUTTONS_X, 186, dlg_file_pgup_click, 0, KEY_PGDN, 0, {0, 0, 0, 0}},
    {BTN_ROUND, " PgDn ", BUTTONS_X, 216, dlg_file_pgdn_click, 0, KEY_PGUP, 0, {0, 0, 0, 0}},
    {BTN_ROUND, "drive ", BUTTONS_X, 246, dlg_file_drive_click, 0, 0, 0, {0, 0, 0, 0}},
    {BTN_FRAME, NAME_BOX_LABEL, 200, 284, dlg_file_name_edit, 0, KEY_TAB, 1, {0, 0, 0, 0}},
};

bool is_press_or_held(const Event& e) { return ev_is_press(&e) != 0 || ev_is_mouse(&e, MOUSE_HELD) != 0; }

void flash(Button* b, uint16_t ms) {
    ptr_guard(0);
    gfx_flash_rect(b->rect, ms);
    ptr_guard(1);
}

// A mouse button's answer: the button flashes and the list loop gets the key
// or command it stands for. Page Up and Page Down also repeat while held.
enum class Repeats : bool { No, WhileHeld };

int16_t answer(const Event& e, Button* b, Repeats repeats, uint16_t flash_ms, int16_t kind, int16_t code) {
    if (!(repeats == Repeats::WhileHeld ? is_press_or_held(e) : ev_is_press(&e))) return 0;
    flash(b, flash_ms);
    if (kind == EV_KEY)
        ev_post_key(code);
    else
        ev_post_cmd(code);
    return 1;
}

}  // namespace

Button fs_buttons[FS_BUTTONS] = {
    INITIAL_BUTTONS[0], INITIAL_BUTTONS[1], INITIAL_BUTTONS[2],
    INITIAL_BUTTONS[3], INITIAL_BUTTONS[4], INITIAL_BUTTONS[5],
};

int16_t dlg_file_ok_click(Event e, Button* b) { return answer(e, b, Repeats::No, LONG_FLASH_MS, EV_KEY, KEY_ENTER); }
int16_t dlg_file_cancel_click(Event e, Button* b) { return answer(e, b, Repeats::No, LONG_FLASH_MS, EV_KEY, KEY_ESC); }
int16_t dlg_file_pgup_click(Event e, Button* b) {
    return answer(e, b, Repeats::WhileHeld, SHORT_FLASH_MS, EV_KEY, KEY_PGUP);
}
int16_t dlg_file_pgdn_click(Event e, Button* b) {
    return answer(e, b, Repeats::WhileHeld, SHORT_FLASH_MS, EV_KEY, KEY_PGDN);
}
int16_t dlg_file_drive_click(Event e, Button* b) {
    return answer(e, b, Repeats::No, SHORT_FLASH_MS, EV_COMMAND, CMD_NEXT_DRIVE);
}

// Reached by any mouse event in the name box and by the Tab key. Key and
// command events carry no position of their own (a posted one keeps whatever
// its queue slot held), so only Tab among them opens the box.
int16_t dlg_file_name_edit(Event e, Button* b) {
    (void)b;
    if (e.kind != EV_MOUSE && !(e.kind == EV_KEY && e.code == KEY_TAB)) return 0;
    // The first character typed replaces the proposed name; a caret move
    // first edits it in place.
    const FsLayout& layout = *dlg_file_layout();
    if (txt_edit_replace_at(layout.name_x, layout.name_y, fs_name_edit, FS_NAME_WIDTH) != KEY_ENTER) return 0;
    fs_copy(fs_name, sizeof fs_name, fs_name_edit);
    ev_post_cmd(CMD_NAME_DONE);
    return 1;
}

void dlg_filesel_buttons_reset_state() {
    for (int i = 0; i < FS_BUTTONS; ++i) fs_buttons[i] = INITIAL_BUTTONS[i];
}

}  // namespace somarik
