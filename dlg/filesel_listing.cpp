// The listing of the dialog's directory: counted, allocated, filled in the
// order DOS gives the entries (directories first, then the pattern's files),
// padded, and freed before the next listing.
#include <cstring>

#include <somarik/dlg/filesel.h>
#include <somarik/dlg/filesel_internal.h>

namespace somarik {

namespace {

constexpr char ALL_ENTRIES[] = "*.*";
constexpr char NO_FILES_TEXT[] = "* NO files *";
constexpr char BLANK_ROW[] = "            ";  // 12 blanks
constexpr char THIS_DIR_TEXT[] = ".\\  this dir  ";
constexpr char PREV_DIR_TEXT[] = "..\\ prev dir  ";
constexpr char PARENT_PREFIX[] = "..\\";
constexpr uint8_t FILES_ONLY = 0;
// The most entries one listing holds; a larger directory shows its first ones.
constexpr int16_t MAX_ENTRIES = 32000;
constexpr int16_t PLACEHOLDER_ROWS = 2;

// The listing shown when its blocks cannot be had: two placeholder rows that
// need no memory.
char g_static_text[PLACEHOLDER_ROWS + 1][FS_TEXT_SIZE];
char* g_static_entries[PLACEHOLDER_ROWS + 1];
uint8_t g_static_types[2 * PLACEHOLDER_ROWS];

bool is_listed_directory(const host::DosFind& f) { return f.attribute == FS_TYPE_DIRECTORY; }

// Entries the two searches give: directories with the attribute exactly
// 0x10, then every file of the pattern.
int16_t count_entries(const char* pattern) {
    int count = 0;
    host::DosFind f;
    for (int16_t r = dlg_file_find_first(ALL_ENTRIES, &f, FS_TYPE_DIRECTORY); r == 0 && count < MAX_ENTRIES;
         r = host::dos_findnext(&f))
        if (is_listed_directory(f)) ++count;
    for (int16_t r = dlg_file_find_first(pattern, &f, FILES_ONLY); r == 0 && count < MAX_ENTRIES;
         r = host::dos_findnext(&f))
        ++count;
    return static_cast<int16_t>(count);
}

// Fills at most capacity entries; the directory may have changed since it
// was counted, so the searches are bounded by what was allocated.
int16_t fill_entries(FileListing* l, const char* pattern, int16_t capacity) {
    int16_t filled = 0;
    host::DosFind f;
    for (int16_t r = dlg_file_find_first(ALL_ENTRIES, &f, FS_TYPE_DIRECTORY); r == 0 && filled < capacity;
         r = host::dos_findnext(&f)) {
        if (!is_listed_directory(f)) continue;
        fs_copy(l->entries[filled], FS_TEXT_SIZE, f.name);
        std::strcat(l->entries[filled], "\\");
        l->types[filled++] = FS_TYPE_DIRECTORY;
    }
    for (int16_t r = dlg_file_find_first(pattern, &f, FILES_ONLY); r == 0 && filled < capacity;
         r = host::dos_findnext(&f)) {
        fs_copy(l->entries[filled], FS_TEXT_SIZE, f.name);
        l->types[filled++] = f.attribute;
    }
    return filled;
}

void set_placeholders(FileListing* l, const char* first) {
    fs_copy(l->entries[0], FS_TEXT_SIZE, first);
    fs_copy(l->entries[1], FS_TEXT_SIZE, BLANK_ROW);
    l->types[0] = FS_TYPE_PLACEHOLDER;
    l->types[1] = FS_TYPE_PLACEHOLDER;
    l->n = PLACEHOLDER_ROWS;
    l->empty = 1;
}

void static_listing(FileListing* l) {
    *l = FileListing{PLACEHOLDER_ROWS, g_static_entries, g_static_types, 1, nullptr, nullptr, nullptr};
    for (int i = 0; i <= PLACEHOLDER_ROWS; ++i) {
        g_static_entries[i] = g_static_text[i];
        g_static_text[i][0] = 0;
    }
    set_placeholders(l, FS_NO_MEMORY_TEXT);
    for (int i = 0; i < PLACEHOLDER_ROWS; ++i) dlg_file_pad(l->entries[i], FS_NAME_WIDTH);
}

// The blocks for n entries: 2n type bytes, n + 1 pointers and n + 1 emptied
// texts of 64 bytes. False, with nothing held, when the heap has no room.
bool allocate(FileListing* l, int16_t n) {
    const size_t count = static_cast<size_t>(n);
    l->type_block = static_cast<uint8_t*>(host::heap_alloc(2 * count));
    l->entry_block = static_cast<char**>(host::heap_alloc((count + 1) * sizeof(char*)));
    l->text_block = static_cast<char*>(host::heap_alloc((count + 1) * FS_TEXT_SIZE));
    if (l->type_block == nullptr || l->entry_block == nullptr || l->text_block == nullptr) {
        fs_listing_free(l);
        return false;
    }
    std::memset(l->type_block, 0, 2 * count);
    std::memset(l->text_block, 0, (count + 1) * FS_TEXT_SIZE);
    for (size_t i = 0; i <= count; ++i) l->entry_block[i] = l->text_block + i * FS_TEXT_SIZE;
    l->entries = l->entry_block;
    l->types = l->type_block;
    l->n = n;
    l->empty = 0;
    return true;
}

}  // namespace

const char* const FS_NO_MEMORY_TEXT = "* NO memory *";

void fs_listing_build(FileListing* l, const char* pattern) {
    *l = FileListing{0, nullptr, nullptr, 0, nullptr, nullptr, nullptr};
    int16_t n = count_entries(pattern);
    if (n < PLACEHOLDER_ROWS) n = PLACEHOLDER_ROWS;  // room for the placeholder rows
    if (!allocate(l, n)) {
        static_listing(l);
        return;
    }
    const int16_t filled = fill_entries(l, pattern, n);
    if (filled == 0)
        set_placeholders(l, NO_FILES_TEXT);
    else
        l->n = filled;
    for (int16_t i = 0; i < l->n; ++i) dlg_file_pad(l->entries[i], FS_NAME_WIDTH);
    if (l->n > 1 && std::strncmp(l->entries[1], PARENT_PREFIX, 3) == 0) {
        fs_copy(l->entries[0], FS_TEXT_SIZE, THIS_DIR_TEXT);
        fs_copy(l->entries[1], FS_TEXT_SIZE, PREV_DIR_TEXT);
    }
}

void fs_listing_free(FileListing* l) {
    host::heap_free(l->text_block);
    host::heap_free(l->entry_block);
    host::heap_free(l->type_block);
    l->text_block = nullptr;
    l->entry_block = nullptr;
    l->type_block = nullptr;
    l->entries = nullptr;
    l->types = nullptr;
}

}  // namespace somarik
