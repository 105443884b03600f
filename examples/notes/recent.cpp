/*
 * Keeps the paths and, beside them, the shortened texts and the pointer table a list box reads.
 * The pointers lead into item_texts, so each change to paths is followed by fill_items.
 */
#include "notes/recent.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "notes/document.h"

namespace notes {

namespace {

constexpr std::string_view ELLIPSIS = "...";

std::vector<std::string> paths;
std::array<std::string, RECENT_MAX> item_texts;
std::array<const char*, RECENT_MAX + 1> items{};  // ends with a null entry

// The path's end, so that the file's name stays in view.
std::string item_text(const std::string& path) {
    if (path.size() <= RECENT_ITEM_CHARS) return path;
    // A path of 30 characters keeps its last 23, which with the dots makes 26.
    const size_t keep = RECENT_ITEM_CHARS - ELLIPSIS.size();
    return std::string(ELLIPSIS) + path.substr(path.size() - keep);
}

void fill_items() {
    // Clearing first leaves a null after the last item, also when the list has shrunk.
    items.fill(nullptr);
    for (size_t i = 0; i < paths.size(); ++i) {
        item_texts[i] = item_text(paths[i]);
        items[i] = item_texts[i].c_str();
    }
}

}  // namespace

void recent_add(const std::string& path) {
    // Taken out before the insert, so that opening a listed file again doesn't push out the
    // oldest.
    paths.erase(std::remove_if(paths.begin(), paths.end(), [&](const std::string& p) { return same_dos_path(p, path); }),
                paths.end());
    paths.insert(paths.begin(), path);
    if (paths.size() > RECENT_MAX) paths.resize(RECENT_MAX);
    fill_items();
}

size_t recent_count() { return paths.size(); }

const std::string& recent_path(size_t i) {
    static const std::string none;
    return i < paths.size() ? paths[i] : none;
}

const char* const* recent_items() { return items.data(); }

void recent_reset_state() {
    paths.clear();
    fill_items();
}

}  // namespace notes
