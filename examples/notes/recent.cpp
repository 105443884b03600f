/*
 * Keeps the recent paths in one vector, newest at index 0, which recent_add reorders and the
 * readers index, so an index holds only until the next add or reset.
 */
#include "notes/recent.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "notes/document.h"

namespace notes {

namespace {

constexpr std::string_view ELLIPSIS = "...";

std::vector<std::string> paths;

// The path's end, so that the file's name stays in view.
std::string item_text(const std::string& path) {
    if (path.size() <= RECENT_ITEM_CHARS) return path;
    // A 40-character path keeps its last 23 characters, which with the three dots fill the 26.
    const size_t keep = RECENT_ITEM_CHARS - ELLIPSIS.size();
    return std::string(ELLIPSIS) + path.substr(path.size() - keep);
}

}  // namespace

void recent_add(const std::string& path) {
    // Dropped before the insert, so a path reopened moves up instead of appearing twice.
    paths.erase(std::remove_if(paths.begin(), paths.end(), [&](const std::string& p) { return same_dos_path(p, path); }),
                paths.end());
    paths.insert(paths.begin(), path);
    if (paths.size() > RECENT_MAX) paths.resize(RECENT_MAX);
}

size_t recent_count() { return paths.size(); }

const std::string& recent_path(size_t i) {
    // Static, so the reference returned for a bad index outlives the call.
    static const std::string none;
    return i < paths.size() ? paths[i] : none;
}

std::string recent_item(size_t i) { return i < paths.size() ? item_text(paths[i]) : std::string(); }

void recent_reset_state() { paths.clear(); }

}  // namespace notes
