/*
 * Runs a complete menu-and-window program in one call: short_screen_main resets the globals, opens
 * the screen, builds the bar and the window's records, and hands over to menu_loop. The File
 * commands run their dialogs and pass a chosen path to add_answer, which fills the arrays that the
 * list box reads. The window's procedure is a loop of its own, fetching events until it is told to
 * leave. Menu handlers and that loop share short_program and the answer arrays, so reset_state has
 * to come before anything else.
 */
#include "tests/dlg/short_screen_program.h"

#include <array>
#include <cstdio>
#include <cstring>

#include <somarik/dlg/dialog.h>
#include <somarik/dlg/filesel.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/screen.h>
#include <somarik/host/machine/machine.h>
#include <somarik/text/style.h>
#include <somarik/win/loop.h>

namespace somarik::dlgtest {

ShortScreenProgram short_program{};

namespace {

constexpr Rect WINDOW_RECT = {16, 44, 623, 190};
constexpr int16_t WINDOW_MENU = 1;  // after " File "
constexpr int16_t LIST_X = 8;
constexpr int16_t LIST_Y = 6;
constexpr int8_t LIST_ROWS = 5;
constexpr int8_t LIST_WIDTH = 40;
constexpr int16_t CHECK_X = 400;
constexpr int16_t CHECK_Y = 10;

constexpr size_t ANSWERS = 8;
// Terminator included: the six characters of "Open: " or "Save: " leave 41 for the path, and
// snprintf cuts a longer one.
constexpr size_t ANSWER_CHARS = 48;
std::array<std::array<char, ANSWER_CHARS>, ANSWERS> answers{};
std::array<const char*, ANSWERS + 1> answer_items{};  // ends with a null entry
size_t answer_count = 0;
char save_name[FS_OUT_NAME_SIZE] = "UNTITLED.TXT";

int16_t open_file(Event e);
int16_t save_file(Event e);
int16_t quit(Event e);

MenuItem file_items[] = {
    {" Open...    ", open_file},
    {" Save As... ", save_file},
    {"------------", nullptr},
    {" Quit       ", quit},
    {nullptr, nullptr},
};
Menu file_menu = {" File ", file_items, 0, 0, 0};
Menu* bar[3] = {};

int16_t fail_quietly(int16_t) { return host::CRITICAL_FAIL; }

// Gives a length for "%.*s" and leaves the text itself alone: "A.TXT   " gives 5, an all-blank
// text 0.
size_t without_trailing_blanks(const char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') --n;
    return n;
}

// A new row of the list, selected; the window shows it at once.
void add_answer(const char* prefix, const char* path) {
    // A ninth answer is dropped. This also keeps the last entry of answer_items null, which ends
    // the list.
    if (answer_count == ANSWERS) return;
    std::snprintf(answers[answer_count].data(), ANSWER_CHARS, "%s%.*s", prefix,
                  static_cast<int>(without_trailing_blanks(path)), path);
    answer_items[answer_count] = answers[answer_count].data();
    short_program.chosen.selected = static_cast<int8_t>(answer_count);
    ++answer_count;
    win_redraw(short_program.window);
}

struct Chosen {
    char name[FS_OUT_NAME_SIZE];
    char drive[FS_OUT_DRIVE_SIZE];
    char dir[FS_OUT_DIR_SIZE];
    char path[FS_OUT_PATH_SIZE];
};

int16_t open_file(Event) {
    Chosen c{};
    // Zero means nothing was chosen, so the list stays as it was.
    if (dlg_file_open(" Open a file ", "*.*", c.name, c.drive, c.dir, c.path) == 0) return 0;
    add_answer("Open: ", c.path);
    return 1;
}

int16_t save_file(Event) {
    Chosen c{};
    // The dialog starts from the name last saved. save_name changes only after a successful
    // answer, so a cancelled dialog leaves it for the next try.
    std::snprintf(c.name, sizeof c.name, "%s", save_name);
    if (dlg_file_save(" Save as ", "*.*", c.name, c.drive, c.dir, c.path) == 0) return 0;
    std::snprintf(save_name, sizeof save_name, "%.*s", static_cast<int>(without_trailing_blanks(c.name)), c.name);
    add_answer("Save: ", c.path);
    return 1;
}

int16_t quit(Event) {
    // The handler only posts the command; the program ends later, when menu_loop returns.
    if (dlg_confirm("Quit OK ?") != 0) ev_post_cmd(CMD_QUIT);
    return 1;
}

// Only a press flips the mark, held in spare as 0 or 1; other events return 0 with nothing
// changed.
int16_t toggle_check(Event e, Button* b) {
    if (e.kind != EV_MOUSE || e.code != MOUSE_PRESS) return 0;
    b->spare = b->spare != 0 ? 0 : 1;
    ctl_button_draw(b, b->spare);
    return 1;
}

bool create_records(ShortScreenProgram& p) {
    p.window = win_new_at(" Files chosen ", WINDOW_RECT, 0);
    p.check = ctl_button_new(BTN_CHECK, "Keep a copy", CHECK_X, CHECK_Y, toggle_check, 0, 0, 0);
    if (p.window == nullptr || p.check == nullptr) return false;
    // The lambda captures nothing and reaches its records through short_program. Its argument is
    // ignored: each call begins with its own CMD_OPEN, which draws the window before the first
    // event is fetched.
    p.window->proc = [](Event) -> int16_t {
        ShortScreenProgram& q = short_program;
        Event e;
        ev_set(&e, EV_COMMAND, CMD_OPEN);
        for (;;) {
            if (e.kind == EV_COMMAND && e.code == CMD_OPEN) {
                if (win_open(q.window) == 0) return 1;
                // Clip and clear come before the controls, since clearing later would wipe them;
                // the focus mark is drawn last.
                win_content_clip(q.window);
                win_clear_content(q.window);
                ctl_list_draw(&q.chosen);
                ctl_button_draw(q.check, q.check->spare);
                ctl_focus_draw(&q.focus);
            } else if ((e.kind == EV_COMMAND && e.code == CMD_LEAVE) || (e.kind == EV_KEY && e.code == KEY_ESC)) {
                ctl_focus_hide(&q.focus);
                win_deactivate(q.window);
                return 1;
            } else if (e.kind == EV_KEY) {
                ctl_focus_key(&q.focus, e);
            } else if (e.kind == EV_MOUSE) {
                if (ctl_list_event(&e, &q.chosen) != 0) ctl_focus_set_control(&q.focus, &q.chosen);
                // A copy is converted to screen coordinates, so the check box keeps its own
                // rectangle unchanged for the next event.
                Rect check = q.check->rect;
                rect_to_abs(&check);
                if (e.code == MOUSE_PRESS && rect_contains(&check, e.x, e.y) != 0)
                    ctl_focus_set_control(&q.focus, q.check);
                ctl_button_event(e, q.check);
            }
            win_next_event(&e, q.window, 1);
        }
    };
    p.chosen = ListBox{};
    p.chosen.x = LIST_X;
    p.chosen.y = LIST_Y;
    p.chosen.title = "Chosen";
    // The list points at the static array itself, so rows stored later by add_answer need no new
    // assignment here.
    p.chosen.items = answer_items.data();
    p.chosen.rows = LIST_ROWS;
    p.chosen.width = LIST_WIDTH;
    ctl_focus_init(&p.focus);
    ctl_focus_add_list(&p.focus, &p.chosen);
    ctl_focus_add_button(&p.focus, p.check);
    ctl_focus_set_control(&p.focus, &p.chosen);
    return true;
}

// Globals outlive a run within the same process, so each run has to put back the answers, the save
// name and the menu's counted fields.
void reset_state() {
    short_program = ShortScreenProgram{};
    answers = {};
    answer_items = {};
    answer_count = 0;
    std::snprintf(save_name, sizeof save_name, "%s", "UNTITLED.TXT");
    file_menu.x = file_menu.y = file_menu.count = 0;
    file_items[2].handler = nullptr;  // the separator's, filled in when the menu is counted
    for (Menu*& m : bar) m = nullptr;
}

}  // namespace

int short_screen_main() {
    reset_state();
    gfx_platform = 1;  // the 640x200 screen
    menu_round_off = 0;
    host::dos_set_critical_error_handler(fail_quietly);
    gfx_open();
    txt_set_style(0);
    bar[0] = &file_menu;
    menu_bar_init(bar, 1);
    if (!create_records(short_program)) return 1;
    // The window drawn, then entered as if chosen from the Window menu.
    Event open;
    ev_set(&open, EV_COMMAND, CMD_OPEN);
    // Posted before the call because the procedure loops until it meets a leave command or Escape:
    // it draws, takes this event and returns. Posted afterwards, it would come too late to end the
    // loop.
    ev_post_cmd(CMD_LEAVE);
    short_program.window->proc(open);
    ev_post(EV_COMMAND, CMD_MENU_RUN, WINDOW_MENU, 0);
    ptr_init();
    menu_loop(bar);
    ptr_guard(0);
    gfx_close();
    return 0;
}

}  // namespace somarik::dlgtest
