/*
 * Makes a uniquely named folder, writes files into it and deletes the whole tree at the end, after
 * giving the owner's rights back. The process id stored at construction decides in the destructor
 * whether this process may delete.
 */
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace somarik::testing {

namespace {

namespace fs = std::filesystem;

// Gives the owner back every right on the folders inside, so that the
// removal can reach whatever a test made unreadable or unwritable.
void open_up(const fs::path& root) {
    std::error_code ec;
    ::chmod(root.c_str(), S_IRWXU);
    std::vector<fs::path> folders{root};
    while (!folders.empty()) {
        fs::path folder = folders.back();
        folders.pop_back();
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            // chmod follows links, so a link is skipped; otherwise the rights of something outside
            // the tree would change.
            if (it->is_symlink(ec) || !it->is_directory(ec)) continue;
            ::chmod(it->path().c_str(), S_IRWXU);
            folders.push_back(it->path());
        }
        // An error in one folder ends only that folder's listing; the stack goes on with the
        // others.
        ec.clear();
    }
}

}  // namespace

TempFolder::TempFolder(std::string_view label) : owner_(::getpid()) {
    std::string pattern = (fs::path(::testing::TempDir()) / ("somarik-" + std::string(label) + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer that ends in a
    // zero byte.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    path_ = buffer.data();
}

TempFolder::~TempFolder() {
    if (::getpid() != owner_) return;
    std::error_code ec;
    open_up(path_);
    fs::remove_all(path_, ec);
}

std::string TempFolder::write(std::string_view name, std::string_view text) const {
    fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file.string();
}

}  // namespace somarik::testing
