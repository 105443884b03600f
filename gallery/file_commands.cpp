#include "gallery/file_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <somarik/dlg/dialog.h>
#include <somarik/dlg/filesel.h>
#include <somarik/host/machine/file_services.h>

namespace somarik {

namespace {

constexpr char FIRST_SAVE_NAME[] = "GALLERY.TXT";
constexpr char ELLIPSIS[] = "...";

char save_name[FS_OUT_NAME_SIZE] = {};

// What the file selector hands back, in buffers of the sizes it asks for.
struct Chosen {
    char name[FS_OUT_NAME_SIZE];
    char drive[FS_OUT_DRIVE_SIZE];
    char dir[FS_OUT_DIR_SIZE];
    char path[FS_OUT_PATH_SIZE];
};

size_t without_trailing_blanks(const char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') --n;
    return n;
}

// A notice closes on the next event of any kind. A choice made with the mouse
// still has its release to come (and perhaps a double press queued), which
// would close the notice at once: take them first.
void finish_mouse_gesture() {
    Event e;
    while ((mouse_buttons_now & 1) != 0) ev_get(&e, 1);
    ev_flush();
}

void notice(const char* text) {
    finish_mouse_gesture();
    dlg_notice(text);
}

void show_chosen(const char* prefix, const char* path) {
    char text[GALLERY_NOTICE_MAX + 1];
    gallery_notice_text(prefix, path, text, sizeof text);
    notice(text);
}

// Why a file cannot be opened, as a notice's prefix: "Not allowed: ".
void show_refused(int16_t result, const char* path) {
    char prefix[GALLERY_NOTICE_MAX + 1];
    std::snprintf(prefix, sizeof prefix, "%s: ", host::dos_file_result_text(result));
    if (prefix[0] >= 'a' && prefix[0] <= 'z') prefix[0] = static_cast<char>(prefix[0] - 'a' + 'A');
    show_chosen(prefix, path);
}

// Whether the chosen file can be opened for reading: the result of trying.
int16_t try_to_open(const char* path) {
    int16_t handle = 0;
    const int16_t result = host::dos_file_open(path, host::DOS_FILE_READ, &handle);
    if (result == host::DOS_FILE_OK) host::dos_file_close(handle);
    return result;
}

}  // namespace

void gallery_notice_text(const char* prefix, const char* path, char* out, size_t size) {
    if (size == 0) return;
    const size_t limit = std::min(size - 1, GALLERY_NOTICE_MAX);
    const size_t prefix_len = std::min(std::strlen(prefix), limit);
    size_t room = limit - prefix_len;
    size_t path_len = without_trailing_blanks(path);
    const char* mark = "";
    if (path_len > room && room >= sizeof ELLIPSIS - 1) {
        mark = ELLIPSIS;
        room -= sizeof ELLIPSIS - 1;
    }
    const char* tail = path + (path_len > room ? path_len - room : 0);
    path_len = std::min(path_len, room);
    std::snprintf(out, size, "%.*s%s%.*s", static_cast<int>(prefix_len), prefix, mark, static_cast<int>(path_len),
                  tail);
}

int16_t gallery_open_file(Event e) {
    (void)e;
    Chosen c{};
    if (dlg_file_open(" Open a file ", "*.*", c.name, c.drive, c.dir, c.path) == 0) {
        notice("Open cancelled");
        return 0;
    }
    const int16_t result = try_to_open(c.path);
    if (result != host::DOS_FILE_OK) {
        show_refused(result, c.path);
        return 0;
    }
    show_chosen("Open: ", c.path);
    return 1;
}

int16_t gallery_save_file(Event e) {
    (void)e;
    Chosen c{};
    std::snprintf(c.name, sizeof c.name, "%s", save_name);
    if (dlg_file_save(" Save as ", "*.*", c.name, c.drive, c.dir, c.path) == 0) {
        notice("Save As cancelled");
        return 0;
    }
    // The next Save As... proposes this name again.
    std::snprintf(save_name, sizeof save_name, "%.*s", static_cast<int>(without_trailing_blanks(c.name)), c.name);
    show_chosen("Save as: ", c.path);
    return 1;
}

const char* gallery_save_name() { return save_name; }

void gallery_files_reset_state() { std::snprintf(save_name, sizeof save_name, "%s", FIRST_SAVE_NAME); }

}  // namespace somarik
