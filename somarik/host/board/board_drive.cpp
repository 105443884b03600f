// The DOS services on the board's read-only drive image (host/board/board_drive.h).
#include <somarik/host/board/board_drive.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include <somarik/host/machine/dos_names.h>
#include <somarik/host/machine/dos_services.h>
#include <somarik/host/machine/file_services.h>
#include <somarik/host/machine/machine.h>

namespace somarik::host {

namespace {

constexpr int C_DRIVE = 2;
constexpr int16_t DRIVE_COUNT = 3;  // A:, B: and C: always count
// An entry with one of these bits is listed only if the search names that bit; other bits, such as
// read-only, do not hide it.
constexpr uint8_t SEARCHED_ONLY_WHEN_ASKED = DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;
constexpr uint16_t ROOT = 0;
// These stand in for entry numbers in a listing, so real entries must stay below them.
constexpr uint16_t DOT = 0xFFFE, DOT_DOT = 0xFFFD;  // the dots a subfolder's listing starts with
constexpr size_t SEARCHES = 8;

// The state of a running search stays here; the caller's DosFind carries only a slot number and a
// serial to find it again.
struct Search {
    uint32_t serial = 0;  // 0: free
    uint32_t last_use = 0;
    uint16_t folder = ROOT;
    uint16_t next = 0;  // position in the folder's listing (dots first)
    NameForm pattern{};
    uint8_t attribute = 0;
    bool read_only_bit = true;  // false: a listing, which leaves a file's read-only bit out
};

struct OpenFile {
    bool open = false;
    uint16_t entry = 0;
    uint32_t at = 0;
};

Search searches[SEARCHES];
OpenFile files[DOS_FILE_MAX_OPEN];
uint32_t next_serial = 1, use_clock = 0;
CriticalErrorHandler handler = nullptr;  // nothing on the image can fail: kept for the program

const BoardDriveEntry& entry(uint16_t i) { return board_drive_entries[i]; }
bool is_folder(uint16_t i) { return (entry(i).attribute & DOS_ATTR_DIRECTORY) != 0; }

bool same_name(std::string_view dos, const char* name) {
    // Comparing lengths first keeps name[i] inside the stored name. Only the caller's text is
    // turned to upper case, so the image's names must already be in upper case to be found.
    if (dos.size() != std::strlen(name)) return false;
    for (size_t i = 0; i < dos.size(); ++i)
        if (dos_upper(dos[i]) != name[i]) return false;
    return true;
}

// The entry named `name` in folder, or -1.
int child_named(uint16_t folder, std::string_view name) {
    for (uint16_t i = 0; i < board_drive_entry_count; ++i)
        if (entry(i).parent == folder && same_name(name, entry(i).name)) return i;
    return -1;
}

// The folder of a DOS directory text ("\DOCS\", "DOCS\", ""), from the root:
// the current folder of C: is always its root, there being no call to change it.
bool resolve(std::string_view dir, uint16_t* folder) {
    *folder = ROOT;
    if (!dir.empty() && is_path_separator(dir.front())) dir.remove_prefix(1);
    while (!dir.empty()) {
        size_t end = 0;
        while (end < dir.size() && !is_path_separator(dir[end])) ++end;
        const std::string_view component = dir.substr(0, end);
        // The last component may have no separator after it, hence the limit. "DOCS\SUB" first
        // drops 5 characters, then min(4, 3) = 3.
        dir.remove_prefix(std::min(end + 1, dir.size()));
        if (component == ".") continue;
        // A doubled separator gives an empty component, which is refused just like ".."; only "."
        // is skipped.
        const int i = component.empty() || component == ".." ? -1 : child_named(*folder, component);
        if (i < 0 || !is_folder(static_cast<uint16_t>(i))) return false;
        *folder = static_cast<uint16_t>(i);
    }
    return true;
}

// "D:\DIR\NAME" into its folder on C: and its name; false with the error.
bool split(std::string_view p, uint16_t* folder, std::string_view* name, int16_t* error) {
    // A path without a drive letter is taken to be on C:, the only letter accepted.
    if (p.size() >= 2 && p[1] == ':') {
        if (dos_upper(p[0]) != 'A' + C_DRIVE) {
            *error = DOS_FILE_INVALID_DRIVE;
            return false;
        }
        p.remove_prefix(2);
    }
    // The separator stays with the folder part: "\DOCS\A.TXT" splits into "\DOCS\" and "A.TXT". A
    // path that ends in a separator gives an empty name, which the callers have to refuse.
    const size_t cut = p.find_last_of("\\/");
    *name = cut == std::string_view::npos ? p : p.substr(cut + 1);
    if (!resolve(cut == std::string_view::npos ? std::string_view() : p.substr(0, cut + 1), folder)) {
        *error = DOS_FILE_PATH_NOT_FOUND;
        return false;
    }
    return true;
}

// The listing's entry at position `at` of folder (the dots first in a subfolder).
uint16_t listed(uint16_t folder, uint16_t at, uint16_t* from) {
    // Past the dots, the cursor in from picks the entry, not at. A caller must start it at 0 and
    // ask for positions in rising order, as hand_out does.
    if (folder != ROOT && at == 0) return DOT;
    if (folder != ROOT && at == 1) return DOT_DOT;
    for (uint16_t i = *from; i < board_drive_entry_count; ++i)
        if (entry(i).parent == folder) {
            *from = static_cast<uint16_t>(i + 1);
            return i;
        }
    *from = board_drive_entry_count;
    return BOARD_DRIVE_NO_PARENT;
}

bool hand_out(Search& s, DosFind* find) {
    // Where the listing stands: the dots, then the folder's entries in order.
    uint16_t from = 0;
    // Only the position is kept between calls, so the listing is walked again from its start and
    // what was already passed is skipped.
    for (uint16_t at = 0;; ++at) {
        const uint16_t i = listed(s.folder, at, &from);
        if (i == BOARD_DRIVE_NO_PARENT) return false;
        if (at < s.next) continue;
        // Moved on before the tests, so a rejected entry is not tried again. In a subfolder
        // holding X and Y, a pattern that fits only Y finds it at position 3 and leaves next at 4.
        s.next = static_cast<uint16_t>(at + 1);
        const char* name = i == DOT ? "." : i == DOT_DOT ? ".." : entry(i).name;
        const uint8_t attribute = i == DOT || i == DOT_DOT ? DOS_ATTR_DIRECTORY : entry(i).attribute;
        if (!matches(s.pattern, name)) continue;
        // What remains are the hiding bits the entry has and the search did not ask for. A hidden
        // entry is passed over with attribute 0 and handed out with DOS_ATTR_HIDDEN.
        if (attribute & SEARCHED_ONLY_WHEN_ASKED & ~s.attribute) continue;
        find->attribute = s.read_only_bit ? attribute : static_cast<uint8_t>(attribute & ~DOS_ATTR_READ_ONLY);
        copy_dos_text(name, find->name, sizeof find->name);
        return true;
    }
}

Search* live_search(const DosFind& find) {
    // Slots count from 1, so 0 means no search. The serial tells a DosFind whose slot has since
    // gone to another search from the slot's present owner.
    if (find.search_slot == 0 || find.search_slot > SEARCHES) return nullptr;
    Search* s = &searches[find.search_slot - 1];
    return s->serial != 0 && s->serial == find.search_serial ? s : nullptr;
}

// A free slot, else the one left alone longest.
Search* take_search(DosFind* find) {
    Search* slot = std::find_if(std::begin(searches), std::end(searches), [](const Search& s) { return s.serial == 0; });
    if (slot == std::end(searches))
        slot = std::min_element(std::begin(searches), std::end(searches),
                                [](const Search& a, const Search& b) { return a.last_use < b.last_use; });
    *slot = Search{};
    // A search that loses its slot this way simply ends: its next dos_findnext no longer matches
    // the serial and returns -1.
    slot->serial = next_serial++;
    // Serial 0 marks a free slot, so the counter skips it when it wraps.
    if (next_serial == 0) next_serial = 1;
    slot->last_use = ++use_clock;
    find->search_slot = static_cast<uint16_t>(slot - searches + 1);
    find->search_serial = slot->serial;
    return slot;
}

void end_search(Search* s, DosFind* find) {
    *s = Search{};
    find->search_slot = 0;
    find->search_serial = 0;
}

std::string_view without_trailing_blanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The file a DOS path names: its entry, or an error.
int16_t locate(const char* path, uint16_t* found) {
    if (path == nullptr) return DOS_FILE_BAD_NAME;
    const std::string_view text = without_trailing_blanks(path);
    if (text.empty() || text.size() > static_cast<size_t>(DOS_FILE_PATH_MAX)) return DOS_FILE_BAD_NAME;
    uint16_t folder = ROOT;
    std::string_view name;
    int16_t error = DOS_FILE_OK;
    if (!split(text, &folder, &name, &error)) return error;
    // The root itself has no name and ends here too, so "C:\" can be neither opened nor described.
    if (name.empty() || name == "." || name == ".." || has_wildcards(name)) return DOS_FILE_BAD_NAME;
    const int i = child_named(folder, name);
    if (i < 0) return DOS_FILE_NOT_FOUND;
    *found = static_cast<uint16_t>(i);
    return DOS_FILE_OK;
}

OpenFile* open_file(int16_t handle) {
    // Handles are the table index plus one, which leaves 0 free to mean no file.
    if (handle < 1 || handle > DOS_FILE_MAX_OPEN || !files[handle - 1].open) return nullptr;
    return &files[handle - 1];
}

}  // namespace

void board_drive_reset() {
    // next_serial keeps counting across a reset, so a DosFind from before it does not match a
    // search started afterwards.
    std::fill(std::begin(searches), std::end(searches), Search{});
    std::fill(std::begin(files), std::end(files), OpenFile{});
    handler = nullptr;
}

void dos_set_critical_error_handler(CriticalErrorHandler h) { handler = h; }

int16_t dos_getdisk() { return C_DRIVE; }
int16_t dos_setdisk(int16_t) { return DRIVE_COUNT; }  // C: is the only drive, and stays current

int16_t dos_getcurdir(int16_t drive, char* dir, size_t dir_size) {
    if (dir != nullptr && dir_size > 0) dir[0] = 0;
    // Drives count from 1 here, with 0 for the current one, whereas dos_getdisk counts from 0: C:
    // is 3 here and 2 there.
    return drive == 0 || drive == C_DRIVE + 1 ? 0 : -1;  // C:'s current folder is its root: ""
}

int16_t dos_getcwd(char* buf, size_t size) {
    if (buf == nullptr || size == 0) return 0;
    // "C:\" and its terminator need four bytes. Success is 1 and failure 0, unlike the searches,
    // which return 0 and -1.
    if (size < 4) {
        buf[0] = 0;
        return 0;
    }
    copy_dos_text("C:\\", buf, size);
    return 1;
}

namespace {

int16_t start_search(const char* path, DosFind* find, uint8_t attribute, bool read_only_bit) {
    if (find == nullptr) return -1;
    // Starting again with the same DosFind gives its old slot back first, so an unfinished search
    // does not hold one of the eight.
    if (Search* old = live_search(*find)) *old = Search{};
    find->search_slot = 0;
    find->search_serial = 0;
    if (path == nullptr) return -1;
    uint16_t folder = ROOT;
    std::string_view name;
    int16_t error = DOS_FILE_OK;
    // The reason from split is dropped: a bad path, an empty pattern and no match all come out as
    // -1.
    if (!split(path, &folder, &name, &error) || name.empty()) return -1;
    Search* s = take_search(find);
    s->folder = folder;
    s->pattern = pattern_form(name);
    s->attribute = attribute;
    s->read_only_bit = read_only_bit;
    if (hand_out(*s, find)) return 0;
    end_search(s, find);
    return -1;
}

}  // namespace

int16_t dos_findfirst(const char* path, DosFind* find, uint8_t attribute) {
    return start_search(path, find, attribute, true);
}

// The image's entries cost nothing to look at; the listing differs from the
// search only as the service promises (no read-only bit).
int16_t dos_findfirst_listing(const char* path, DosFind* find, uint8_t attribute) {
    return start_search(path, find, attribute, false);
}

int16_t dos_findnext(DosFind* find) {
    Search* s = find == nullptr ? nullptr : live_search(*find);
    if (s == nullptr) return -1;
    // Marks the search as recently used, so that take_search reclaims others before it.
    s->last_use = ++use_clock;
    if (hand_out(*s, find)) return 0;
    end_search(s, find);
    return -1;
}

int16_t dos_file_open(const char* path, uint8_t mode, int16_t* handle) {
    if (handle == nullptr) return DOS_FILE_BAD_HANDLE;
    *handle = 0;
    if (mode != DOS_FILE_READ && mode != DOS_FILE_WRITE && mode != DOS_FILE_CREATE) return DOS_FILE_NOT_ALLOWED;
    uint16_t i = 0;
    const int16_t error = locate(path, &i);
    // A name that exists and one that could be created are both refused because the drive is
    // read-only, while a faulty path keeps its own error: creating "C:\NEW.TXT" gives
    // DOS_FILE_NOT_ALLOWED, "D:\NEW.TXT" DOS_FILE_INVALID_DRIVE.
    if (mode != DOS_FILE_READ) return error == DOS_FILE_OK || error == DOS_FILE_NOT_FOUND ? DOS_FILE_NOT_ALLOWED : error;
    if (error != DOS_FILE_OK) return error;
    if (is_folder(i)) return DOS_FILE_NOT_ALLOWED;
    OpenFile* f = std::find_if(std::begin(files), std::end(files), [](const OpenFile& o) { return !o.open; });
    if (f == std::end(files)) return DOS_FILE_TOO_MANY_OPEN;
    *f = {true, i, 0};
    *handle = static_cast<int16_t>(f - files + 1);
    return DOS_FILE_OK;
}

int16_t dos_file_read(int16_t handle, void* buffer, uint32_t count, uint32_t* got) {
    if (got != nullptr) *got = 0;
    OpenFile* f = open_file(handle);
    if (f == nullptr) return DOS_FILE_BAD_HANDLE;
    const BoardDriveEntry& e = entry(f->entry);
    // at grows only by what was read, so it never passes the size and the subtraction cannot wrap.
    // With size 100, at 90 and count 20, n is 10; the next read returns DOS_FILE_OK with 0 bytes,
    // which is how the end of the file shows.
    const uint32_t n = std::min(count, e.size - f->at);
    if (n > 0 && buffer == nullptr) return DOS_FILE_NOT_ALLOWED;
    if (n > 0) std::memcpy(buffer, board_drive_bytes + e.offset + f->at, n);
    f->at += n;
    if (got != nullptr) *got = n;
    return DOS_FILE_OK;
}

// Every handle of the image is open for reading.
int16_t dos_file_write(int16_t handle, const void*, uint32_t) {
    return open_file(handle) == nullptr ? DOS_FILE_BAD_HANDLE : DOS_FILE_NOT_ALLOWED;
}

int16_t dos_file_close(int16_t handle) {
    OpenFile* f = open_file(handle);
    if (f == nullptr) return DOS_FILE_BAD_HANDLE;
    *f = OpenFile{};
    return DOS_FILE_OK;
}
// With nothing written there is nothing to discard, so abandoning is the same as closing.
int16_t dos_file_abandon(int16_t handle) { return dos_file_close(handle); }

// The drive is read-only: nothing can be removed from it.
int16_t dos_file_delete(const char* path) {
    uint16_t i = 0;
    const int16_t error = locate(path, &i);
    return error == DOS_FILE_OK ? DOS_FILE_NOT_ALLOWED : error;
}

int16_t dos_file_info(const char* path, DosFileInfo* info) {
    if (info == nullptr) return DOS_FILE_BAD_HANDLE;
    uint16_t i = 0;
    const int16_t error = locate(path, &i);
    // A folder is reported with size 0 and the directory bit alone, whatever other bits its entry
    // has.
    if (error != DOS_FILE_OK) return error;
    *info = is_folder(i) ? DosFileInfo{0, DOS_ATTR_DIRECTORY} : DosFileInfo{entry(i).size, entry(i).attribute};
    return DOS_FILE_OK;
}

}  // namespace somarik::host
