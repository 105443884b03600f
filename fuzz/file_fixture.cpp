#include "fuzz/file_fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace somarik::fuzz {

namespace {

namespace fs = std::filesystem;

constexpr int PAGE_FILLERS = 30;

void touch(const fs::path& p) { std::ofstream(p) << p.filename().string() << '\n'; }

void make_tree(const fs::path& root) {
    fs::create_directories(root / "DOCS" / "SUB" / "DEEPER");
    fs::create_directories(root / "EMPTY");
    fs::create_directories(root / "A folder with a long name");
    for (const char* name : {"README.TXT", "notes.txt", "A very long file name.document", "UPPER.DAT",
                             "two.dots.here", ".hidden", "DOCS/LETTER.DOC", "DOCS/SUB/DEEP.TXT"})
        touch(root / name);
    for (int i = 0; i < PAGE_FILLERS; ++i) {
        std::string name(1, 'F');
        name += std::to_string(100 + i);
        touch(root / (name + ".TXT"));
    }
    std::error_code ignored;
    fs::create_directory_symlink(".", root / "SELF", ignored);
}

// A new folder of this process's own (mkdtemp) in the temporary folder.
fs::path make_unique_folder() {
    std::string pattern = (fs::temp_directory_path() / "somarik-fuzz-files-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder from " + pattern + ": " + std::strerror(errno));
    return pattern;
}

class Fixture {
public:
    Fixture() : root_(make_unique_folder()), owner_(::getpid()) {
        make_tree(root_);
        files_.drive_c = root_.string();
        files_.drive_d = (root_ / "DOCS").string();
    }
    ~Fixture() {
        if (::getpid() != owner_) return;  // a forked child leaves it to its parent
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    const FileFixture& files() const { return files_; }

private:
    fs::path root_;
    pid_t owner_;
    FileFixture files_;
};

}  // namespace

const FileFixture& file_fixture() {
    static const Fixture fixture;
    return fixture.files();
}

}  // namespace somarik::fuzz
