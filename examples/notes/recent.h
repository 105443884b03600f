// The files opened or saved during the run, the latest first, as the rows
// of a list view. The list lives for the run only: the program writes no file
// of its own to keep it.
#pragma once

#include <cstddef>
#include <string>

namespace notes {

constexpr size_t RECENT_MAX = 8;
// Characters of an item: a path longer than that shows its end, after "...".
constexpr size_t RECENT_ITEM_CHARS = 26;

// Puts a DOS path first; the same path further down goes, and the oldest
// goes when there are RECENT_MAX already.
void recent_add(const std::string& path);
size_t recent_count();
// The path of item i (0 the latest); "" outside the list.
const std::string& recent_path(size_t i);
// The text of item i as a row shows it: the path, or its end after "..."
// when it is longer than RECENT_ITEM_CHARS; "" outside the list.
std::string recent_item(size_t i);

void recent_reset_state();

}  // namespace notes
