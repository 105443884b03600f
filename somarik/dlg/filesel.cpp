// The file selector's dialog: the box with its title and buttons over a
// saved screen area, the listing repeated after every change of directory or
// drive, and what a chosen entry means (go up, go in, or the answer).
#include <somarik/dlg/filesel.h>

#include <algorithm>
#include <cstring>

#include <somarik/dlg/filesel_internal.h>
#include <somarik/gfx/int16_internal.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/save.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>
#include <somarik/win/window.h>

namespace somarik {

namespace {

// A title wider than the box starts here, just inside the box's frame, and
// is cut to the width inside it.
constexpr int16_t TITLE_MARGIN = 4;
constexpr char DEFAULT_PATTERN[] = "*.*";

void draw_title(const FsLayout& layout, const char* title) {
    if (title == nullptr) title = "";
    const int left = layout.box.left;
    const int width = layout.box.right - left;
    const int room = (width - 2 * TITLE_MARGIN) / txt_char_w;  // characters inside the frame
    char shown[FS_TEXT_SIZE];
    fs_copy(shown, std::min(static_cast<size_t>(room) + 1, sizeof shown), title);
    const int spare = width - static_cast<int>(std::strlen(title)) * txt_char_w;
    const int x = spare < 2 * TITLE_MARGIN ? left + TITLE_MARGIN : left + spare / 2;
    txt_goto_abs(wrap16(x), layout.title_y);
    txt_draw_abs(shown);
}

void draw_name_box(const FsLayout& layout) {
    gfx_frame_rect_abs(layout.name_frame, GFX_FRAME_SINGLE);
    txt_goto_abs(layout.name_x, layout.name_y);
    txt_set_style(TXT_STYLE_INVERSE);
    txt_draw_abs(fs_name);
    txt_set_style(TXT_STYLE_NORMAL);
}

// The box over a saved screen area (null when there was no memory to save
// it: the box is drawn all the same), its buttons where the layout puts them.
void* open_box(const FsLayout& layout, const char* title, int16_t save) {
    txt_set_style(TXT_STYLE_NORMAL);
    const Rect& box = layout.box;
    const int16_t bottom = save != 0 ? layout.save_bottom : box.bottom;
    void* under = gfx_save_under_abs(box.left, box.top, box.right, bottom);
    gfx_clear_box_abs(box.left, box.top, box.right, bottom, GFX_FRAME_TRIPLE);
    if (save != 0) draw_name_box(layout);
    draw_title(layout, title);
    gfx_full_port();
    for (int i = 0; i < FS_BUTTONS; ++i) {
        fs_buttons[i].x = layout.button_x[i];
        fs_buttons[i].y = layout.button_y[i];
        ctl_button_show(&fs_buttons[i]);
    }
    return under;
}

// The header of the next listing: the directory with its trailing backslash.
// Should the text not fit, the previous header stays.
void refresh_dir(char* dir) {
    if (dlg_file_dir_text(dir, FS_DIR_TEXT_MAX) == 0) return;
    const size_t n = std::strlen(dir);
    if (n > 0 && dir[n - 1] != '\\' && n < static_cast<size_t>(FS_DIR_TEXT_MAX)) {
        dir[n] = '\\';
        dir[n + 1] = 0;
    }
}

// One level up: "C:\A\B" becomes "C:\A", "C:\A" becomes "C:\".
void go_up() {
    char dir[FS_DIR_TEXT_MAX + 1];
    if (dlg_file_dir_text(dir, FS_DIR_TEXT_MAX) == 0) return;
    const size_t n = std::strlen(dir);
    if (n > 0 && dir[n - 1] != '\\') {
        char* last = std::strrchr(dir + 1, '\\');
        if (last != nullptr) *last = 0;
    }
    if (std::strlen(dir) < 3) {
        dir[2] = '\\';
        dir[3] = 0;
    }
    dlg_file_set_dir(dir);
}

// Whether a directory can still be listed: every subdirectory has its "."
// entry, so a search for directories finds at least that one.
bool can_list(const char* path) {
    char pattern[FS_DIR_TEXT_MAX + 8];
    fs_copy(pattern, sizeof pattern, path);
    std::strcat(pattern, "\\*.*");
    host::DosFind find{};
    return host::dos_findfirst(pattern, &find, FS_TYPE_DIRECTORY) == 0;
}

// Into the subdirectory whose entry is chosen ("SUB\" and blanks), unless
// its text would pass the dialog's limit or it cannot be listed (it has gone
// since the listing, or may not be read): then the dialog stays where it is.
void go_into(const char* dir, const char* chosen) {
    char name[FS_TEXT_SIZE];
    fs_copy(name, sizeof name, chosen);
    for (size_t i = 1; i < sizeof name && name[i] != 0; ++i)
        if (name[i] == '\\') name[i] = 0;
    // The new text with its trailing backslash: dir + name + "\".
    if (std::strlen(dir) + std::strlen(name) + 1 > static_cast<size_t>(FS_DIR_TEXT_MAX)) return;
    char path[FS_DIR_TEXT_MAX + 1];
    fs_copy(path, sizeof path, dir);
    std::strcat(path, name);
    if (!can_list(path)) return;
    dlg_file_set_dir(path);
}

void write_outputs(const char* chosen_name, const char* dir_text, char* name, char* dir, char* drive) {
    const char drive_text[] = {static_cast<char>('A' + fs_drive), ':', '\\', 0};
    fs_copy(name, FS_OUT_NAME_SIZE, chosen_name);
    fs_copy(dir, FS_OUT_DIR_SIZE, dir_text);
    fs_copy(drive, FS_OUT_DRIVE_SIZE, drive_text);
}

// A row of an empty listing ("* NO files *" and the blank row) or the
// ".\  this dir" row: choosing it in the save variant saves under the name in
// the name box, into the directory listed.
bool names_no_file(const char* chosen, bool empty) { return empty || (chosen[0] == '.' && chosen[1] != '.'); }

// A name the caller can be given: its joined path fits the path buffer.
bool path_fits(const char* name) {
    char path[FS_OUT_PATH_SIZE];
    return fs_join_path(path, name) != 0;
}

// The directory may have gone or become unreadable since it was entered (or
// since an earlier use): the dialog lists the nearest one above it that can
// still be listed, so that it never shows a folder without a way up (a root
// has no "." entry to find, and is taken as it is).
void settle_on_a_listable_dir() {
    char dir[FS_DIR_TEXT_MAX + 1];
    for (int level = 0; level < FS_DIR_TEXT_MAX; ++level) {
        if (dlg_file_dir_text(dir, FS_DIR_TEXT_MAX) == 0) return;
        if (std::strlen(dir) <= 3 || can_list(dir)) return;
        go_up();
    }
}

// What the user did with one listing.
struct ListingOutcome {
    enum Kind { Cancelled, ListAgain, NameEntered, Chosen } kind = Cancelled;
    char chosen[FS_TEXT_SIZE] = "";  // Chosen: the entry's text as listed
    uint8_t type = 0;  // Chosen: the entry's type
    bool empty = false;  // Chosen: the listing had only its placeholder rows
};

// Where the dialog goes after a listing: on to the next one, or to its end
// with an answer or without one.
enum class Next { List, Cancel, Answer };

// Lists the dialog's directory, runs the list loop over it and frees it.
ListingOutcome run_listing(const FsLayout& layout, const char* pattern, const char* dir_text, int16_t save) {
    FileListing listing;
    fs_listing_build(&listing, pattern);
    int16_t r = fs_run_list(layout.list_x, layout.list_y, fs_listing_source(listing), dir_text, fs_drive_count, save);
    ListingOutcome out;
    if (r == 0) {
        out.kind = ListingOutcome::Cancelled;
    } else if (r == FS_NAME_ENTERED) {
        out.kind = ListingOutcome::NameEntered;
    } else if (r < 0) {
        out.kind = ListingOutcome::ListAgain;  // FS_LIST_AGAIN: the drive changed
    } else {
        if (r > listing.n) r = listing.n;
        out.kind = ListingOutcome::Chosen;
        fs_listing_text(listing, wrap16(r - 1), out.chosen);
        out.type = fs_listing_type(listing, wrap16(r - 1));
        out.empty = fs_listing_empty(listing);
    }
    fs_listing_free(&listing);
    return out;
}

// The dialog's answer, when its path fits the caller's buffer; else the
// dialog lists again.
Next answer_with(const char* chosen, char* answer) {
    if (!path_fits(chosen)) return Next::List;
    fs_copy(answer, FS_NAME_SIZE, chosen);
    return Next::Answer;
}

// A chosen entry: the directory above or one below to list next, this
// directory again, or a file, which is the answer. In the save variant a row
// that names no file saves under the name in the name box.
Next follow_entry(const ListingOutcome& o, const char* dir_text, int16_t save, char* answer) {
    if (save != 0 && names_no_file(o.chosen, o.empty)) {
        fs_copy(fs_name, sizeof fs_name, fs_name_edit);  // as Enter in the name box
        return answer_with(fs_name, answer);
    }
    if (o.empty) return Next::List;
    if (std::strncmp(o.chosen, "..", 2) == 0) go_up();
    if (o.chosen[0] == '.') return Next::List;
    if (o.type == FS_TYPE_DIRECTORY) {
        go_into(dir_text, o.chosen);
        return Next::List;
    }
    const Next next = answer_with(o.chosen, answer);
    if (next == Next::Answer && save != 0) fs_copy(fs_name, sizeof fs_name, o.chosen);
    return next;
}

// Where the outcome of a listing leads.
Next follow(const ListingOutcome& o, const char* dir_text, int16_t save, char* answer) {
    switch (o.kind) {
    case ListingOutcome::Cancelled:
        return Next::Cancel;
    case ListingOutcome::NameEntered:
        return answer_with(fs_name, answer);
    case ListingOutcome::Chosen:
        return follow_entry(o, dir_text, save, answer);
    case ListingOutcome::ListAgain:
        break;
    }
    return Next::List;
}

}  // namespace

int16_t dlg_file_run(const char* title, const char* pattern, char* name, char* dir, char* drive, int16_t save) {
    if (pattern == nullptr || pattern[0] == 0) pattern = DEFAULT_PATTERN;
    const FsLayout& layout = *dlg_file_layout();
    void* under = open_box(layout, title, save);
    char dir_text[FS_DIR_TEXT_MAX + 1] = "";
    char answer[FS_NAME_SIZE] = "";
    Next next = Next::List;
    while (next == Next::List) {
        settle_on_a_listable_dir();
        refresh_dir(dir_text);
        next = follow(run_listing(layout, pattern, dir_text, save), dir_text, save, answer);
    }
    gfx_restore_under(layout.box.left, layout.box.top, under);
    win_modal_closed();
    if (next != Next::Answer) return 0;
    write_outputs(answer, dir_text, name, dir, drive);
    return 1;
}

namespace {

// The answer of either entry point: the name and its joined path, for 1 only.
int16_t deliver(int16_t result, const char* chosen, char* name, char* path) {
    if (result != 1) return 0;
    fs_copy(name, FS_OUT_NAME_SIZE, chosen);
    if (path != nullptr) fs_join_path(path, chosen);
    return 1;
}

}  // namespace

int16_t dlg_file_open(const char* title, const char* pattern, char* name, char* drive, char* dir, char* path) {
    dlg_file_init();
    char chosen[FS_NAME_SIZE] = "";
    return deliver(dlg_file_run(title, pattern, chosen, dir, drive, 0), chosen, name, path);
}

int16_t dlg_file_save(const char* title, const char* pattern, char* name, char* drive, char* dir, char* path) {
    dlg_file_init();
    if (name != nullptr) {
        fs_copy(fs_name, sizeof fs_name, name);
        dlg_file_pad(fs_name, FS_NAME_WIDTH);
    }
    // The name box shows the committed name, and edits it from there.
    fs_copy(fs_name_edit, sizeof fs_name_edit, fs_name);
    char chosen[FS_NAME_SIZE] = "";
    return deliver(dlg_file_run(title, pattern, chosen, dir, drive, 1), chosen, name, path);
}

}  // namespace somarik
