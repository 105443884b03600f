// Opening beneath a folder held open, by the kernel's openat2 and by the
// openat walk that stands in for it, on a tree with links of every kind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <somarik/host/machine/beneath.h>

#include "tests/support/resolvers.h"
#include "tests/support/temp_folder.h"

namespace somarik::host {

namespace {

namespace fs = std::filesystem;

// drive/                      outside/secret.txt
//   a/b/file.txt  ("inside")
//   a/up -> ..                a/sideways -> ../c
//   c/                        file_link -> a/b/file.txt
//   abs -> <drive>/c          out -> ../outside
//   sneaky -> a/../../outside loop -> loop
class BeneathTest : public ::testing::TestWithParam<Resolver> {
protected:
    // Builds the tree drawn above, then opens drive/ itself. Link targets are stored as written
    // and resolved from the folder that holds the link, so ".." in a/up means drive/ and "../c" in
    // a/sideways means drive/c.
    void SetUp() override {
        root_ = fs::canonical(temp_.path());
        drive_ = root_ / "drive";
        // These writes come first because they bring drive/a into being, and the links below are
        // placed in it.
        temp_.write("drive/a/b/file.txt", "inside");
        temp_.write("outside/secret.txt", "secret");
        fs::create_directories(drive_ / "c");
        fs::create_directory_symlink("..", drive_ / "a" / "up");
        fs::create_directory_symlink("../c", drive_ / "a" / "sideways");
        fs::create_symlink("a/b/file.txt", drive_ / "file_link");
        fs::create_directory_symlink(drive_ / "c", drive_ / "abs");
        fs::create_directory_symlink("../outside", drive_ / "out");
        fs::create_directory_symlink("a/../../outside", drive_ / "sneaky");
        fs::create_symlink("loop", drive_ / "loop");
        // The leading :: is needed here, as the fixture's own open() would otherwise hide the
        // system call.
        held_ = UniqueFd(::open(drive_.c_str(), OPEN_PATH_ONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(held_.valid());
    }

    // Runs the resolver under test from the held folder. The descriptor comes back bare, so
    // callers wrap it in a UniqueFd; mode matters only when flags contain O_CREAT.
    int open(const std::string& path, int flags, mode_t mode = 0) {
        return open_beneath(held_.get(), path, flags, mode, GetParam());
    }
    // Whether fd is the entry at path.
    static bool same(int fd, const fs::path& path) {
        // An inode number is unique only within one file system, so the device is compared too. A
        // descriptor that is not open makes fstat fail and the answer false.
        struct stat a, b;
        return fstat(fd, &a) == 0 && stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    }

    testing::TempFolder temp_{"beneath"};
    fs::path root_;
    fs::path drive_;
    UniqueFd held_;
};

// Leaving is judged step by step, not by where the path ends. For "a/../../outside/secret.txt" the
// first ".." returns to drive/ and the second would climb above it, which gives EXDEV although the
// file exists. In "a/up/a/up/file_link" each "up" only climbs back to drive/, so the open
// succeeds.
TEST_P(BeneathTest, OpensWhatLiesBeneathAndRefusesWhatLeadsOut) {
    constexpr int FOLDER = OPEN_PATH_ONLY | O_DIRECTORY;
    struct Case {
        const char* path;
        int flags;
        const char* lands_on;  // below drive/, or null when the open must fail ...
        int error;  // ... with this errno
    };
    const Case cases[] = {
        {"", FOLDER, ".", 0},
        {"a/b/file.txt", O_RDONLY, "a/b/file.txt", 0},
        {"a/../c", FOLDER, "c", 0},
        {"a/up/c", FOLDER, "c", 0},  // a link to the folder above, inside
        {"a/sideways", FOLDER, "c", 0},
        {"file_link", O_RDONLY, "a/b/file.txt", 0},
        {"a/up/a/up/file_link", O_RDONLY, "a/b/file.txt", 0},
        {"..", FOLDER, nullptr, EXDEV},
        {"a/../../outside/secret.txt", O_RDONLY, nullptr, EXDEV},
        {"out/secret.txt", O_RDONLY, nullptr, EXDEV},
        {"sneaky/secret.txt", O_RDONLY, nullptr, EXDEV},
        {"abs", FOLDER, nullptr, EXDEV},  // absolute, even though it names a folder inside
        {"/etc/passwd", O_RDONLY, nullptr, EXDEV},
        {"loop", O_RDONLY, nullptr, ELOOP},
        {"missing", O_RDONLY, nullptr, ENOENT},
        {"a/b/file.txt/x", O_RDONLY, nullptr, ENOTDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared so that a value left by the previous case cannot pass for this one's error.
        errno = 0;
        UniqueFd fd(open(c.path, c.flags));
        if (c.lands_on != nullptr) {
            ASSERT_TRUE(fd.valid()) << std::strerror(errno);
            EXPECT_TRUE(same(fd.get(), drive_ / c.lands_on));
        } else {
            EXPECT_FALSE(fd.valid());
            EXPECT_EQ(errno, c.error) << std::strerror(errno);
        }
    }
}

TEST_P(BeneathTest, CreatesBeneathOnlyAndNeverThroughALinkOut) {
    UniqueFd made(open("c/new.txt", O_WRONLY | O_CREAT | O_EXCL, 0600));
    ASSERT_TRUE(made.valid()) << std::strerror(errno);
    EXPECT_TRUE(fs::exists(drive_ / "c" / "new.txt"));
    fs::create_symlink("../outside/planted.txt", drive_ / "dangling");
    // The three paths would all land on outside/planted.txt, so the one check after the loop
    // covers them together.
    for (const char* path : {"out/planted.txt", "dangling", "sneaky/planted.txt"}) {
        SCOPED_TRACE(path);
        // O_EXCL is left out on purpose of the check: with it, the existing link "dangling" would
        // be refused with EEXIST whatever its target. With O_CREAT alone, a plain open would
        // follow the link and create the file outside.
        UniqueFd fd(open(path, O_WRONLY | O_CREAT, 0600));
        EXPECT_FALSE(fd.valid());
    }
    // A failed open is not enough; nothing may have been created before it failed.
    EXPECT_FALSE(fs::exists(root_ / "outside" / "planted.txt"));
}

// The descriptor refers to the folder, not to its name. After the rename, the old name leads to
// outside/, so a resolver that went back to the path would find secret.txt there and miss
// a/b/file.txt.
TEST_P(BeneathTest, TheHeldFolderStaysTheRootWhateverTakesItsPlace) {
    fs::rename(drive_, root_ / "moved");
    fs::create_directory_symlink(root_ / "outside", drive_);
    UniqueFd inside(open("a/b/file.txt", O_RDONLY));
    EXPECT_TRUE(inside.valid());
    UniqueFd secret(open("secret.txt", O_RDONLY));
    EXPECT_FALSE(secret.valid());
    // ENOENT shows that the search took place in the moved folder, which has no secret.txt.
    EXPECT_EQ(errno, ENOENT);
}

// The kernel follows these links by jumping straight to the target object instead of walking the
// link's text, so checking the text for ".." or a leading slash would not contain them.
TEST_P(BeneathTest, MagicLinksOfProcAreNotFollowed) {
    UniqueFd proc(::open("/proc/self", OPEN_PATH_ONLY | O_DIRECTORY | O_CLOEXEC));
    if (!proc.valid()) GTEST_SKIP() << "no /proc here";
    for (const char* path : {"root/etc/hostname", "cwd", "exe"}) {
        SCOPED_TRACE(path);
        // Called directly because the fixture's open() starts from drive/, and this search has to
        // start from /proc/self.
        UniqueFd fd(open_beneath(proc.get(), path, O_RDONLY, 0, GetParam()));
        EXPECT_FALSE(fd.valid());
    }
}

// Gives the TEST_P bodies above their parameter, so each of them runs once per resolver.
INSTANTIATE_TEST_SUITE_P(BothResolvers, BeneathTest, BOTH_RESOLVERS, resolver_test_name);

TEST(OpenFolderAtTest, OpensTheFolderAtItsPlaceWithoutALinkOnTheWay) {
    testing::TempFolder temp("exact");
    // Links in the temporary path itself are resolved first; otherwise the first open could be
    // refused for a link that this test did not make.
    const fs::path root = fs::canonical(temp.path());
    fs::create_directories(root / "real" / "inner");
    fs::create_directory_symlink(root / "real", root / "link");
    UniqueFd real(open_folder_at((root / "real" / "inner").string()));
    EXPECT_TRUE(real.valid());
    // The link stands in the middle of the path. O_NOFOLLOW on a single open would not notice it,
    // as that flag looks only at the last component.
    UniqueFd through_link(open_folder_at((root / "link" / "inner").string()));
    EXPECT_FALSE(through_link.valid());
    temp.write("file", "x");
    UniqueFd file(open_folder_at((root / "file").string()));
    EXPECT_FALSE(file.valid());
    UniqueFd relative(open_folder_at("real"));
    EXPECT_FALSE(relative.valid());
}

}  // namespace
}  // namespace somarik::host
