/*
 * Builds a small folder tree on disk once per process, hands out the paths the two drives map to,
 * and deletes the tree at exit. The first call to file_fixture constructs the single static
 * Fixture, whose constructor makes the temporary folder, fills it and records the paths. Its
 * destructor removes the tree, but only in the process that built it.
 */
#include "fuzz/file_fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace somarik::fuzz {

namespace {

namespace fs = std::filesystem;

constexpr int PAGE_FILLERS = 30;

void touch(const fs::path& p) { std::ofstream(p) << p.filename().string() << '\n'; }

// The order matters: folders exist before files are put into them, and LOCKED gets its file before
// it loses its write bit, since an ordinary user could not create one there afterwards.
void make_tree(const fs::path& root, const fs::path& outside) {
    fs::create_directories(root / "DOCS" / "SUB" / "DEEPER");
    fs::create_directories(root / "EMPTY");
    fs::create_directories(root / "A folder with a long name");
    fs::create_directories(root / "LOCKED");
    fs::create_directories(outside);
    for (const char* name : {"README.TXT", "notes.txt", "A very long file name.document", "UPPER.DAT",
                             "two.dots.here", ".hidden", "DOCS/LETTER.DOC", "DOCS/SUB/DEEP.TXT", "LOCKED/KEPT.TXT"})
        touch(root / name);
    touch(outside / "SECRET.TXT");
    // The names run from F100.TXT to F129.TXT. Counting from 100 keeps each number three digits
    // long, so name order is also numeric order.
    for (int i = 0; i < PAGE_FILLERS; ++i) {
        std::string name(1, 'F');
        name += std::to_string(100 + i);
        touch(root / (name + ".TXT"));
    }
    std::error_code ignored;
    fs::permissions(root / "LOCKED", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, ignored);
    fs::create_directory_symlink(".", root / "SELF", ignored);
    fs::create_directory_symlink(outside, root / "OUT", ignored);
}

// A new folder of this process's own (mkdtemp) in the temporary folder.
fs::path make_own_folder() {
    std::string pattern = (fs::temp_directory_path() / "somarik-fuzz-files-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable copy with a terminating zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder from " + pattern + ": " + std::strerror(errno));
    return buffer.data();
}

class Fixture {
public:
    Fixture() : base_(make_own_folder()), owner_(::getpid()) {
        const fs::path c = base_ / "c";
        make_tree(c, base_ / "outside");
        files_.drive_c = c.string();
        files_.drive_d = (c / "DOCS").string();
    }
    ~Fixture() {
        std::error_code ignored;
        if (::getpid() != owner_) return;  // a forked child leaves it to its parent
        // An ordinary user cannot delete KEPT.TXT while its folder lacks the write bit, so the bit
        // comes back first. remove_all deletes the symbolic links themselves and does not follow
        // them.
        fs::permissions(base_ / "c" / "LOCKED", fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(base_, ignored);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    const FileFixture& files() const { return files_; }

private:
    fs::path base_;
    pid_t owner_;
    FileFixture files_;
};

}  // namespace

const FileFixture& file_fixture() {
    static const Fixture fixture;
    return fixture.files();
}

}  // namespace somarik::fuzz
