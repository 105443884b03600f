/*
 * Reads whole files and lists folders for tests that compare results on disk.
 */
#include "tests/support/file_checks.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace somarik::testing {

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open equals the end iterator at once, which gives the empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // directory_iterator promises no order, so tests could not compare the list unsorted.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace somarik::testing
