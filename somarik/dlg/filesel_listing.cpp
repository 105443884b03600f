// The listing of the dialog's directory: read in one walk of the two
// searches, in the order DOS gives the entries (directories first, then the
// pattern's files), then put in a heap block of exactly its rows, and freed
// before the next listing. Each row keeps the entry's 8.3 name in
// its 11-character form and its type; a row's text is made when it is shown.
#include <algorithm>
#include <cstring>
#include <vector>

#include <somarik/dlg/filesel.h>
#include <somarik/dlg/filesel_internal.h>

namespace somarik {

namespace {

constexpr char ALL_ENTRIES[] = "*.*";
constexpr char NO_FILES_TEXT[] = "* NO files *";
constexpr char THIS_DIR_TEXT[] = ".\\  this dir  ";
constexpr char PREV_DIR_TEXT[] = "..\\ prev dir  ";
constexpr uint8_t FILES_ONLY = 0;
constexpr size_t BASE_BYTES = 8;
constexpr size_t EXT_BYTES = FS_ROW_NAME_BYTES - BASE_BYTES;
constexpr size_t TYPE_AT = FS_ROW_NAME_BYTES;
// The most entries one listing holds; a larger directory shows its first ones.
constexpr int16_t MAX_ENTRIES = 32000;
constexpr int16_t PLACEHOLDER_ROWS = 2;

bool is_listed_directory(const host::DosFind& f) { return f.attribute == FS_TYPE_DIRECTORY; }

// Visits the entries the two searches give, at most `most` of them:
// directories with the attribute exactly 0x10, then every file of the pattern.
template <typename Visit>
void each_entry(const char* pattern, int16_t most, Visit visit) {
    int16_t seen = 0;
    host::DosFind f;
    for (int16_t r = dlg_file_find_first(ALL_ENTRIES, &f, FS_TYPE_DIRECTORY); r == 0 && seen < most;
         r = host::dos_findnext(&f))
        if (is_listed_directory(f)) visit(f), ++seen;
    for (int16_t r = dlg_file_find_first(pattern, &f, FILES_ONLY); r == 0 && seen < most;
         r = host::dos_findnext(&f))
        visit(f), ++seen;
}

// "README.TXT" into its row: "README  TXT" and the type.
void pack(uint8_t* row, const char* name, uint8_t type) {
    std::memset(row, ' ', FS_ROW_NAME_BYTES);
    const bool dot_entry = std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
    const char* dot = dot_entry ? nullptr : std::strchr(name, '.');
    const size_t base = dot != nullptr ? static_cast<size_t>(dot - name) : std::strlen(name);
    std::memcpy(row, name, std::min(base, BASE_BYTES));
    if (dot != nullptr) std::memcpy(row + BASE_BYTES, dot + 1, std::min(std::strlen(dot + 1), EXT_BYTES));
    row[TYPE_AT] = type;
}

void append_row(std::vector<uint8_t>* packed, const host::DosFind& f) {
    packed->resize(packed->size() + FS_ROW_BYTES);
    pack(packed->data() + packed->size() - FS_ROW_BYTES, f.name, f.attribute);
}

// The rows of every entry, packed as they come (the walk's own memory, not
// the system heap). A listed directory's attribute is its type
// (FS_TYPE_DIRECTORY). For every file ("*.*") one search gives both: the
// directory search's entries that are no directories are the very files the
// file search would give, in the same order (hidden and system ones are left
// out of both); the rows are then the directories and those files.
std::vector<uint8_t> read_packed_rows(const char* pattern) {
    std::vector<uint8_t> packed;
    if (std::strcmp(pattern, ALL_ENTRIES) != 0) {
        each_entry(pattern, MAX_ENTRIES, [&packed](const host::DosFind& f) { append_row(&packed, f); });
        return packed;
    }
    std::vector<uint8_t> files;
    host::DosFind f;
    for (int16_t r = dlg_file_find_first(ALL_ENTRIES, &f, FS_TYPE_DIRECTORY); r == 0; r = host::dos_findnext(&f)) {
        if (is_listed_directory(f))
            append_row(&packed, f);
        else if ((f.attribute & FS_TYPE_DIRECTORY) == 0)
            append_row(&files, f);
    }
    packed.insert(packed.end(), files.begin(), files.end());
    packed.resize(std::min(packed.size(), static_cast<size_t>(MAX_ENTRIES) * FS_ROW_BYTES));
    return packed;
}

// Appends the part of a row's name that is not padding.
char* unpack_field(const uint8_t* field, size_t width, char* out) {
    size_t n = width;
    while (n > 0 && field[n - 1] == ' ') --n;
    std::memcpy(out, field, n);
    return out + n;
}

const uint8_t* row_at(const FileListing& l, int16_t i) { return l.block + static_cast<size_t>(i) * FS_ROW_BYTES; }

// A subdirectory's listing starts with its "." and ".." entries.
bool lists_a_subdirectory(const FileListing& l) {
    if (l.n < PLACEHOLDER_ROWS) return false;
    const uint8_t* parent = row_at(l, 1);
    return parent[TYPE_AT] == FS_TYPE_DIRECTORY && parent[0] == '.' && parent[1] == '.' && parent[2] == ' ';
}

void set_placeholders(FileListing* l, const char* first) {
    fs_listing_free(l);
    *l = FileListing{PLACEHOLDER_ROWS, false, nullptr, first};
}

const FileListing& as_listing(const void* data) { return *static_cast<const FileListing*>(data); }

void listing_text(const void* data, int16_t i, char* out) { fs_listing_text(as_listing(data), i, out); }
uint8_t listing_type(const void* data, int16_t i) { return fs_listing_type(as_listing(data), i); }

}  // namespace

const char* const FS_NO_MEMORY_TEXT = "* NO memory *";

void fs_listing_build(FileListing* l, const char* pattern) {
    *l = FileListing{0, false, nullptr, nullptr};
    const std::vector<uint8_t> packed = read_packed_rows(pattern);
    if (packed.empty()) {
        set_placeholders(l, NO_FILES_TEXT);
        return;
    }
    l->block = static_cast<uint8_t*>(host::heap_alloc(packed.size()));
    if (l->block == nullptr) {
        set_placeholders(l, FS_NO_MEMORY_TEXT);
        return;
    }
    std::memcpy(l->block, packed.data(), packed.size());
    l->n = static_cast<int16_t>(packed.size() / FS_ROW_BYTES);
    l->in_subdirectory = lists_a_subdirectory(*l);
}

void fs_listing_free(FileListing* l) {
    host::heap_free(l->block);
    l->block = nullptr;
}

void fs_listing_text(const FileListing& l, int16_t i, char* out) {
    out[0] = 0;
    if (i < 0 || i >= l.n) return;
    if (l.block == nullptr) {
        fs_copy(out, FS_TEXT_SIZE, i == 0 ? l.placeholder : "");
    } else if (l.in_subdirectory && i < PLACEHOLDER_ROWS) {
        fs_copy(out, FS_TEXT_SIZE, i == 0 ? THIS_DIR_TEXT : PREV_DIR_TEXT);
    } else {
        const uint8_t* row = row_at(l, i);
        char* end = unpack_field(row, BASE_BYTES, out);
        if (row[BASE_BYTES] != ' ') {
            *end++ = '.';
            end = unpack_field(row + BASE_BYTES, EXT_BYTES, end);
        }
        if (row[TYPE_AT] == FS_TYPE_DIRECTORY) *end++ = '\\';
        *end = 0;
    }
    dlg_file_pad(out, FS_NAME_WIDTH);
}

uint8_t fs_listing_type(const FileListing& l, int16_t i) {
    if (i < 0 || i >= l.n || l.block == nullptr) return FS_TYPE_PLACEHOLDER;
    return row_at(l, i)[TYPE_AT];
}

FsRowSource fs_listing_source(const FileListing& l) { return FsRowSource{&l, l.n, listing_text, listing_type}; }

}  // namespace somarik
