// The file selector's own drive and directory: taken from DOS once, changed
// by the dialog, turned into texts and searches. Also the text helpers.
#include <cstring>

#include <somarik/dlg/filesel.h>
#include <somarik/dlg/filesel_internal.h>
#include <somarik/reset_parts_internal.h>

namespace somarik {

namespace {

constexpr char INITIAL_DRIVE_STR[] = "::::::";
constexpr char INITIAL_NAME[] = "UNTITLE           ";  // "UNTITLE" and 11 blanks
constexpr char ROOT_DIR[] = "\\";
constexpr size_t CWD_SIZE = 256;
constexpr size_t SEARCH_PATH_SIZE = 160;

bool ends_in_backslash(const char* s) {
    const size_t n = std::strlen(s);
    return n > 0 && s[n - 1] == '\\';
}

// Appends a backslash when s (of size bytes) does not end in one; false when
// there is no room.
bool add_backslash(char* s, size_t size) {
    if (ends_in_backslash(s)) return true;
    const size_t n = std::strlen(s);
    if (n + 1 >= size) return false;
    s[n] = '\\';
    s[n + 1] = 0;
    return true;
}

// Splits "C:\DOC\" into the dialog's drive and directory parts.
void split_into_state(const char* dir_path) {
    char drive[host::DOS_MAXDRIVE];
    char dir[host::DOS_MAXDIR];
    host::dos_fnsplit(dir_path, drive, dir, nullptr, nullptr);
    fs_copy(fs_drive_str, sizeof fs_drive_str, drive);
    fs_copy(fs_dir_str, sizeof fs_dir_str, dir[0] != 0 ? dir : ROOT_DIR);
}

// The process's current directory as "C:\DOC\" within the dialog's limit: a
// deeper directory gives way to its deepest ancestor that fits, a directory
// DOS cannot report to the current drive's root.
void current_directory(char* out, size_t size) {
    char cwd[CWD_SIZE];
    if (host::dos_getcwd(cwd, sizeof cwd) == 0 || std::strlen(cwd) < 3 || cwd[1] != ':') {
        cwd[0] = static_cast<char>('A' + (fs_drive >= 0 ? fs_drive : 0));
        cwd[1] = ':';
        cwd[2] = 0;
    }
    add_backslash(cwd, sizeof cwd);
    while (std::strlen(cwd) > static_cast<size_t>(FS_DIR_TEXT_MAX)) {
        char* last = std::strrchr(cwd, '\\');
        *last = 0;  // drop the trailing backslash ...
        last = std::strrchr(cwd, '\\');
        last[1] = 0;  // ... and the deepest directory with it
    }
    fs_copy(out, size, cwd);
}

}  // namespace

int16_t fs_ready = 1;
int16_t fs_drive = -1;
int16_t fs_drive_count = 0;
char fs_drive_str[FS_DRIVE_STR_SIZE] = "::::::";
char fs_dir_str[FS_DIR_STR_SIZE] = "";
char fs_name[FS_NAME_SIZE] = "UNTITLE           ";
char fs_name_edit[FS_NAME_SIZE] = "UNTITLE           ";

void fs_copy(char* dst, size_t size, const char* src) {
    if (dst == nullptr || size == 0) return;
    size_t n = 0;
    if (src != nullptr)
        while (n + 1 < size && src[n] != 0) {
            dst[n] = src[n];
            ++n;
        }
    dst[n] = 0;
}

void dlg_file_init() {
    if (fs_ready == 0) return;
    fs_drive = host::dos_getdisk();
    fs_drive_count = host::dos_setdisk(fs_drive);
    char dir_path[FS_DIR_TEXT_MAX + 1];
    current_directory(dir_path, sizeof dir_path);
    split_into_state(dir_path);
    fs_ready = 0;
}

int16_t dlg_file_set_drive(int16_t d) {
    if (d < 0 || d > fs_drive_count || d == fs_drive) return fs_drive_count;
    fs_drive = d;
    fs_drive_str[0] = static_cast<char>('A' + d);
    fs_drive_str[1] = ':';
    fs_drive_str[2] = 0;
    fs_copy(fs_dir_str, sizeof fs_dir_str, ROOT_DIR);
    return fs_drive_count;
}

int16_t dlg_file_set_dir(const char* path) {
    if (path == nullptr || std::strlen(path) < 2 || path[1] != ':') return 0;
    char copy[FS_DIR_TEXT_MAX + 1];
    if (std::strlen(path) > static_cast<size_t>(FS_DIR_TEXT_MAX)) return 0;
    fs_copy(copy, sizeof copy, path);
    if (!add_backslash(copy, sizeof copy)) return 0;
    split_into_state(copy);
    return 1;
}

int16_t dlg_file_dir_text(char* out, int16_t limit) {
    char joined[FS_DRIVE_STR_SIZE + FS_DIR_STR_SIZE];
    fs_copy(joined, sizeof joined, fs_drive_str);
    std::strncat(joined, fs_dir_str, sizeof joined - std::strlen(joined) - 1);
    size_t n = std::strlen(joined);
    if (out == nullptr || limit < 0 || n > static_cast<size_t>(limit)) return 0;
    if (n > 0 && joined[n - 1] == '\\') joined[--n] = 0;
    fs_copy(out, static_cast<size_t>(limit) + 1, joined);
    return 1;
}

int16_t dlg_file_find_first(const char* pattern, host::DosFind* find, uint8_t attribute) {
    if (std::strcmp(fs_dir_str, "\\\\") == 0) fs_copy(fs_dir_str, sizeof fs_dir_str, ROOT_DIR);
    if (pattern == nullptr) return -1;
    char path[SEARCH_PATH_SIZE];
    const size_t need = std::strlen(fs_drive_str) + std::strlen(fs_dir_str) + std::strlen(pattern);
    if (need >= sizeof path) return -1;  // no such path can name an entry
    fs_copy(path, sizeof path, fs_drive_str);
    std::strcat(path, fs_dir_str);
    std::strcat(path, pattern);
    return host::dos_findfirst_listing(path, find, attribute);
}

void dlg_file_pad(char* text, int16_t width) {
    size_t n = std::strlen(text);
    while (n < static_cast<size_t>(width)) text[n++] = ' ';
    text[n] = 0;
}

int16_t fs_join_path(char* out, const char* name) {
    char trimmed[FS_TEXT_SIZE];
    fs_copy(trimmed, sizeof trimmed, name);
    const size_t fixed = std::strlen(fs_drive_str) + std::strlen(fs_dir_str);
    size_t n = std::strlen(trimmed);
    while (fixed + n > static_cast<size_t>(FS_PATH_MAX) && n > 0 && trimmed[n - 1] == ' ') trimmed[--n] = 0;
    if (fixed + n > static_cast<size_t>(FS_PATH_MAX) ||
        host::dos_fnmerge(out, FS_OUT_PATH_SIZE, fs_drive_str, fs_dir_str, trimmed, nullptr) == 0) {
        out[0] = 0;
        return 0;
    }
    return 1;
}

void dlg_filesel_reset_state() {
    fs_ready = 1;
    fs_drive = -1;
    fs_drive_count = 0;
    fs_copy(fs_drive_str, sizeof fs_drive_str, INITIAL_DRIVE_STR);
    reset_to_default(fs_dir_str);
    fs_copy(fs_name, sizeof fs_name, INITIAL_NAME);
    fs_copy(fs_name_edit, sizeof fs_name_edit, INITIAL_NAME);
    dlg_filesel_buttons_reset_state();
}

}  // namespace somarik
