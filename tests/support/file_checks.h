// What a test looks at on disk after a run: a file's bytes, a folder's names.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace somarik::testing {

// The file's bytes ("" when it cannot be read).
std::string file_bytes(const std::filesystem::path& path);
// The names of what a folder holds, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder);

}  // namespace somarik::testing
