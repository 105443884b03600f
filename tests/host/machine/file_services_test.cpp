// The file service for applications on a folder tree that each test builds
// in its own temporary folder and maps as drive C:, called as a program
// calls it: with the DOS paths the file selector returns.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <somarik/host/machine/dos_files.h>
#include <somarik/host/machine/file_services.h>
#include <somarik/host/machine/open_files.h>

#include "tests/support/file_checks.h"
#include "tests/support/resolvers.h"
#include "tests/support/system_test.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unprivileged.h"

namespace somarik::host {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class FileServiceTest : public testing::SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        root_ = fs::canonical(temp_.path());
        drive_ = root_ / "drive";
        fs::create_directories(drive_);
    }
    void map_drive(Resolver resolver = Resolver::Kernel) {
        DosFilesSettings s;
        s.drives = {{'C', drive_.string()}};
        s.process_dir = drive_.string();
        s.report = false;
        s.resolver = resolver;
        ASSERT_TRUE(machine().dos.configure(s));
    }
    void file(const std::string& rel, const std::string& text = "x") { temp_.write("drive/" + rel, text); }
    static std::string content_of(const fs::path& path) { return testing::file_bytes(path); }
    std::string content(const std::string& rel) const { return content_of(drive_ / rel); }
    // The host names in a folder, so that a file left behind is seen.
    static Strings entries_of(const fs::path& folder) { return testing::names_in(folder); }
    Strings entries(const std::string& rel = "") const { return entries_of(drive_ / rel); }

    // The whole file through the service, read in pieces of `piece` bytes.
    static int16_t read_all(const char* path, std::string* out, uint32_t piece = 4096) {
        int16_t h = 0;
        int16_t r = dos_file_open(path, DOS_FILE_READ, &h);
        if (r != DOS_FILE_OK) return r;
        out->clear();
        std::vector<char> buffer(piece);
        for (;;) {
            uint32_t got = 0;
            r = dos_file_read(h, buffer.data(), piece, &got);
            if (r != DOS_FILE_OK || got == 0) break;
            out->append(buffer.data(), got);
        }
        const int16_t closed = dos_file_close(h);
        return r != DOS_FILE_OK ? r : closed;
    }
    // Writes text as the new content of path and closes (saves) it.
    static int16_t save(const char* path, const std::string& text, uint8_t mode = DOS_FILE_CREATE) {
        int16_t h = 0;
        int16_t r = dos_file_open(path, mode, &h);
        if (r != DOS_FILE_OK) return r;
        r = dos_file_write(h, text.data(), static_cast<uint32_t>(text.size()));
        const int16_t closed = dos_file_close(h);
        return r != DOS_FILE_OK ? r : closed;
    }

    testing::TempFolder temp_{"files"};
    fs::path root_;
    fs::path drive_;
};

// ---- reading what the selector returns

TEST_F(FileServiceTest, ReadsTheFileTheSelectorNamesWhateverItsLength) {
    std::string big;
    for (int i = 0; big.size() < 300000; ++i) big += "line " + std::to_string(i) + "\r\n";
    file("Notes Folder/meeting notes.txt", big);
    file("Notes Folder/plain.txt", "plain");
    file("empty.txt", "");
    map_drive();
    DosFind find;
    ASSERT_EQ(dos_findfirst("C:\\NOTESF~1\\*.*", &find, 0), 0);
    EXPECT_STREQ(find.name, "MEETIN~1.TXT");

    std::string text;
    EXPECT_EQ(read_all("C:\\NOTESF~1\\MEETIN~1.TXT  ", &text), DOS_FILE_OK);  // with the selector's blanks
    EXPECT_EQ(text, big);
    EXPECT_EQ(read_all("c:\\notesf~1\\meetin~1.txt", &text, 7), DOS_FILE_OK);
    EXPECT_EQ(text, big);
    EXPECT_EQ(read_all("NOTESF~1\\PLAIN.TXT", &text), DOS_FILE_OK);  // from the current drive and folder
    EXPECT_EQ(text, "plain");
    EXPECT_EQ(read_all("C:\\EMPTY.TXT", &text), DOS_FILE_OK);
    EXPECT_EQ(text, "");

    DosFileInfo info{};
    EXPECT_EQ(dos_file_info("C:\\NOTESF~1\\MEETIN~1.TXT", &info), DOS_FILE_OK);
    EXPECT_EQ(info.size, big.size());
    EXPECT_EQ(info.attribute, DOS_ATTR_ARCHIVE);
    EXPECT_EQ(dos_file_info("C:\\NOTESF~1", &info), DOS_FILE_OK);
    EXPECT_EQ(info.attribute, DOS_ATTR_DIRECTORY);
    EXPECT_EQ(dos_file_info("C:\\NOPE.TXT", &info), DOS_FILE_NOT_FOUND);
}

TEST_F(FileServiceTest, BadPathsAndFilesThatCannotBeUsedGiveClearResults) {
    file("docs/a.txt");
    file("ro.txt");
    fs::permissions(drive_ / "ro.txt", fs::perms::owner_write, fs::perm_options::remove);
    temp_.write("outside/secret.txt", "secret");
    fs::create_symlink(root_ / "outside" / "secret.txt", drive_ / "out.txt");
    fs::create_symlink("docs/a.txt", drive_ / "in.txt");
    ASSERT_EQ(mkfifo((drive_ / "pipe.txt").c_str(), 0600), 0);
    map_drive();
    struct Case {
        std::string path;
        uint8_t mode;
        int16_t result;
    };
    const Case cases[] = {
        {"", DOS_FILE_READ, DOS_FILE_BAD_NAME},
        {"   ", DOS_FILE_READ, DOS_FILE_BAD_NAME},
        {"C:\\", DOS_FILE_READ, DOS_FILE_BAD_NAME},
        {"C:\\*.TXT", DOS_FILE_READ, DOS_FILE_BAD_NAME},
        {"C:\\DOCS\\..", DOS_FILE_READ, DOS_FILE_BAD_NAME},
        {"C:\\" + std::string(80, 'A'), DOS_FILE_CREATE, DOS_FILE_BAD_NAME},
        {"C:\\MY NOTES.TXT", DOS_FILE_CREATE, DOS_FILE_BAD_NAME},  // a new file needs an 8.3 name
        {"C:\\LONGFILENAME.TXT", DOS_FILE_CREATE, DOS_FILE_BAD_NAME},
        {"Q:\\A.TXT", DOS_FILE_READ, DOS_FILE_INVALID_DRIVE},
        {"1:\\A.TXT", DOS_FILE_READ, DOS_FILE_INVALID_DRIVE},
        {"C:\\NOPE\\A.TXT", DOS_FILE_CREATE, DOS_FILE_PATH_NOT_FOUND},
        {"C:\\A.TXT\\B.TXT", DOS_FILE_READ, DOS_FILE_PATH_NOT_FOUND},
        {"C:\\..\\OUTSIDE\\SECRET.TXT", DOS_FILE_READ, DOS_FILE_PATH_NOT_FOUND},
        {"C:\\NONE.TXT", DOS_FILE_READ, DOS_FILE_NOT_FOUND},
        {"C:\\NONE.TXT", DOS_FILE_WRITE, DOS_FILE_NOT_FOUND},  // Save needs the file
        {"C:\\DOCS", DOS_FILE_READ, DOS_FILE_NOT_ALLOWED},
        {"C:\\DOCS", DOS_FILE_CREATE, DOS_FILE_NOT_ALLOWED},
        {"C:\\RO.TXT", DOS_FILE_WRITE, DOS_FILE_NOT_ALLOWED},  // read-only, for root too
        {"C:\\OUT.TXT", DOS_FILE_READ, DOS_FILE_NOT_ALLOWED},  // a link out of the drive
        {"C:\\IN.TXT", DOS_FILE_CREATE, DOS_FILE_NOT_ALLOWED},  // a link is not written through
        {"C:\\PIPE.TXT", DOS_FILE_READ, DOS_FILE_NOT_ALLOWED},  // no DOS file, and no hang
        {"C:\\DOCS\\A.TXT", 7, DOS_FILE_NOT_ALLOWED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " mode " + std::to_string(c.mode));
        int16_t h = 99;
        EXPECT_EQ(dos_file_open(c.path.c_str(), c.mode, &h), c.result);
        EXPECT_EQ(h, 0);
    }
    std::string text;
    EXPECT_EQ(read_all("C:\\IN.TXT", &text), DOS_FILE_OK);  // a link inside is read through
    EXPECT_EQ(text, "x");
    EXPECT_EQ(read_all("C:\\RO.TXT", &text), DOS_FILE_OK);
    EXPECT_EQ(content_of(root_ / "outside" / "secret.txt"), "secret");
    EXPECT_EQ(dos_file_open(nullptr, DOS_FILE_READ, nullptr), DOS_FILE_BAD_HANDLE);
    int16_t h = 0;
    EXPECT_EQ(dos_file_open(nullptr, DOS_FILE_READ, &h), DOS_FILE_BAD_NAME);
    for (int16_t r : {DOS_FILE_NOT_FOUND, DOS_FILE_NOT_ALLOWED, DOS_FILE_DISK_FULL, int16_t{-7}}) {
        const char* text_of = dos_file_result_text(r);
        ASSERT_NE(text_of, nullptr);
        EXPECT_LE(std::strlen(text_of), 20u);
    }
    EXPECT_STREQ(dos_file_result_text(DOS_FILE_DISK_FULL), "disk full");
}

TEST_F(FileServiceTest, HandlesAreCheckedAndLimited) {
    file("a.txt", "abc");
    map_drive();
    std::vector<int16_t> open;
    for (int i = 0; i < DOS_FILE_MAX_OPEN; ++i) {
        int16_t h = 0;
        ASSERT_EQ(dos_file_open("C:\\A.TXT", DOS_FILE_READ, &h), DOS_FILE_OK);
        EXPECT_GT(h, 0);
        open.push_back(h);
    }
    int16_t h = 0;
    EXPECT_EQ(dos_file_open("C:\\A.TXT", DOS_FILE_READ, &h), DOS_FILE_TOO_MANY_OPEN);
    EXPECT_EQ(dos_file_open("C:\\NEW.TXT", DOS_FILE_CREATE, &h), DOS_FILE_TOO_MANY_OPEN);
    EXPECT_EQ(entries(), Strings{"a.txt"});  // no temporary file left by the refusal
    char buffer[8];
    uint32_t got = 99;
    EXPECT_EQ(dos_file_write(open[0], "x", 1), DOS_FILE_NOT_ALLOWED);  // opened for reading
    EXPECT_EQ(dos_file_read(open[0], buffer, sizeof buffer, &got), DOS_FILE_OK);
    EXPECT_EQ(got, 3u);
    for (int16_t each : open) EXPECT_EQ(dos_file_close(each), DOS_FILE_OK);
    for (int16_t bad : {open[0], int16_t{0}, int16_t{-1}, int16_t{DOS_FILE_MAX_OPEN + 1}}) {
        EXPECT_EQ(dos_file_read(bad, buffer, sizeof buffer, &got), DOS_FILE_BAD_HANDLE) << bad;
        EXPECT_EQ(got, 0u);
        EXPECT_EQ(dos_file_write(bad, "x", 1), DOS_FILE_BAD_HANDLE) << bad;
        EXPECT_EQ(dos_file_close(bad), DOS_FILE_BAD_HANDLE) << bad;
        EXPECT_EQ(dos_file_abandon(bad), DOS_FILE_BAD_HANDLE) << bad;
    }
    ASSERT_EQ(dos_file_open("C:\\B.TXT", DOS_FILE_CREATE, &h), DOS_FILE_OK);
    EXPECT_EQ(dos_file_read(h, buffer, sizeof buffer, &got), DOS_FILE_NOT_ALLOWED);  // opened for writing
    EXPECT_EQ(dos_file_abandon(h), DOS_FILE_OK);
}

// ---- writing: Save and Save As

TEST_F(FileServiceTest, SavingReplacesTheFileOnlyWhenClosed) {
    file("notes/todo.txt", "old content");
    fs::permissions(drive_ / "notes" / "todo.txt", fs::perms::owner_read | fs::perms::owner_write |
                                                       fs::perms::group_read);
    map_drive();
    int16_t h = 0;
    ASSERT_EQ(dos_file_open("C:\\NOTES\\TODO.TXT      ", DOS_FILE_WRITE, &h), DOS_FILE_OK);
    ASSERT_EQ(dos_file_write(h, "new ", 4), DOS_FILE_OK);
    EXPECT_EQ(content("notes/todo.txt"), "old content");  // nothing is touched before the close
    ASSERT_EQ(dos_file_write(h, "content", 7), DOS_FILE_OK);
    ASSERT_EQ(dos_file_close(h), DOS_FILE_OK);
    EXPECT_EQ(content("notes/todo.txt"), "new content");
    EXPECT_EQ(entries("notes"), Strings{"todo.txt"});  // no temporary file behind
    EXPECT_EQ(fs::status(drive_ / "notes" / "todo.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // Given up: the old file stays as it was.
    ASSERT_EQ(dos_file_open("C:\\NOTES\\TODO.TXT", DOS_FILE_CREATE, &h), DOS_FILE_OK);
    ASSERT_EQ(dos_file_write(h, "half", 4), DOS_FILE_OK);
    EXPECT_EQ(dos_file_abandon(h), DOS_FILE_OK);
    EXPECT_EQ(content("notes/todo.txt"), "new content");
    EXPECT_EQ(entries("notes"), Strings{"todo.txt"});

    // Left open at the end of the run: given up too.
    ASSERT_EQ(dos_file_open("C:\\NOTES\\TODO.TXT", DOS_FILE_CREATE, &h), DOS_FILE_OK);
    ASSERT_EQ(dos_file_write(h, "never saved", 11), DOS_FILE_OK);
    machine().dos.reset();
    EXPECT_EQ(content("notes/todo.txt"), "new content");
    EXPECT_EQ(entries("notes"), Strings{"todo.txt"});
}

TEST_F(FileServiceTest, SaveAsMakesANewFileUnderTheNameGiven) {
    file("old.txt", "old");
    file("longname_one.txt", "long one");
    map_drive();
    EXPECT_EQ(save("C:\\REPORT.TXT", "report"), DOS_FILE_OK);
    EXPECT_EQ(save("C:\\notes.txt    ", "notes"), DOS_FILE_OK);
    EXPECT_EQ(save("C:\\OLD.TXT", "replaced"), DOS_FILE_OK);  // the existing file, in either case
    EXPECT_EQ(entries(), (Strings{"REPORT.TXT", "longname_one.txt", "notes.txt", "old.txt"}));
    EXPECT_EQ(content("old.txt"), "replaced");
    std::string text;
    EXPECT_EQ(read_all("C:\\NOTES.TXT", &text), DOS_FILE_OK);
    EXPECT_EQ(text, "notes");

    // An alias once handed out keeps naming its host name, also when that
    // file is saved again after it was removed.
    DosFind find;
    ASSERT_EQ(dos_findfirst("C:\\LONGNA~1.TXT", &find, 0), 0);
    fs::remove(drive_ / "longname_one.txt");
    EXPECT_EQ(save("C:\\LONGNA~1.TXT", "back"), DOS_FILE_OK);
    EXPECT_EQ(content("longname_one.txt"), "back");
    EXPECT_FALSE(fs::exists(drive_ / "LONGNA~1.TXT"));
}

// The failures a save can meet on the way: the old file stays whole and no
// partly written file is left behind.
TEST_F(FileServiceTest, ASaveThatFailsLeavesTheOldFileAndNothingElse) {
    file("keep.txt", "precious");
    map_drive();
    // No room: a file size limit makes the disk full after 1000 bytes.
    struct sigaction ignore{}, before{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &before);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int16_t h = 0;
    ASSERT_EQ(dos_file_open("C:\\KEEP.TXT", DOS_FILE_WRITE, &h), DOS_FILE_OK);
    const std::string lots(4000, 'z');
    const int16_t wrote = dos_file_write(h, lots.data(), static_cast<uint32_t>(lots.size()));
    const int16_t again = dos_file_write(h, "z", 1);
    const int16_t closed = dos_file_close(h);
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &before, nullptr);
    EXPECT_EQ(wrote, DOS_FILE_DISK_FULL);
    EXPECT_EQ(again, DOS_FILE_DISK_FULL);  // a failed file takes no more
    EXPECT_EQ(closed, DOS_FILE_DISK_FULL);  // and its close says so
    EXPECT_EQ(content("keep.txt"), "precious");
    EXPECT_EQ(entries(), Strings{"keep.txt"});

    // The place cannot be taken: a folder was put where the file was.
    ASSERT_EQ(dos_file_open("C:\\KEEP.TXT", DOS_FILE_WRITE, &h), DOS_FILE_OK);
    ASSERT_EQ(dos_file_write(h, "new", 3), DOS_FILE_OK);
    fs::rename(drive_ / "keep.txt", root_ / "keep.txt");
    temp_.write("drive/keep.txt/inside", "a folder now");
    EXPECT_EQ(dos_file_close(h), DOS_FILE_NOT_ALLOWED);
    EXPECT_EQ(entries(), Strings{"keep.txt"});
    EXPECT_EQ(entries("keep.txt"), Strings{"inside"});
}

// Run as a user without privileges: root may write anywhere.
TEST_F(FileServiceTest, PermissionsOfTheUserHold) {
    file("private.txt", "private");
    file("shelf/book.txt", "book");
    fs::permissions(drive_ / "private.txt", fs::perms::none);
    fs::permissions(drive_ / "shelf", fs::perms::owner_write, fs::perm_options::remove);
    testing::as_unprivileged_user(
        [&] {
            map_drive();
            std::string text;
            EXPECT_EQ(read_all("C:\\PRIVATE.TXT", &text), DOS_FILE_NOT_ALLOWED);
            EXPECT_EQ(save("C:\\PRIVATE.TXT", "mine"), DOS_FILE_NOT_ALLOWED);
            EXPECT_EQ(save("C:\\SHELF\\BOOK.TXT", "rewritten"), DOS_FILE_NOT_ALLOWED);
            EXPECT_EQ(save("C:\\SHELF\\NEW.TXT", "new"), DOS_FILE_NOT_ALLOWED);
            EXPECT_EQ(read_all("C:\\SHELF\\BOOK.TXT", &text), DOS_FILE_OK);
            EXPECT_EQ(text, "book");
            EXPECT_EQ(entries("shelf"), Strings{"book.txt"});
        },
        root_);
}

// ---- a save keeps the file it replaces

// What a file is, beyond its content: what a save must keep.
struct FileFacts {
    ino_t inode = 0;
    nlink_t links = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    std::string content;
    std::string attribute;  // user.somarik, or empty
    std::string acl;  // system.posix_acl_access as the kernel keeps it, or empty
};

std::string attribute_of(const fs::path& path, const char* name) {
    char value[4096];
    const ssize_t n = getxattr(path.c_str(), name, value, sizeof value);
    return n > 0 ? std::string(value, static_cast<size_t>(n)) : std::string();
}

FileFacts facts_of(const fs::path& path) {
    FileFacts f;
    struct stat st{};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    f = {st.st_ino, st.st_nlink, st.st_uid, st.st_gid, st.st_mode & 07777, testing::file_bytes(path),
         attribute_of(path, "user.somarik"), attribute_of(path, "system.posix_acl_access")};
    return f;
}

uid_t nobody_id() {
    const passwd* pw = getpwnam("nobody");
    return pw != nullptr ? pw->pw_uid : 65534;
}

// Why ACLs cannot be tested here, or empty when they can: setfacl gives
// `path` an entry for another user. (Run through the shell, not
// run_process: this runs as an ordinary user too.)
std::string cannot_set_acl(const fs::path& path, const std::string& entry = "u:12345:rw") {
    const std::string command = "setfacl -m '" + entry + "' '" + path.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    if (status == 0) return {};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        return "setfacl is missing (Debian's acl package: scripts/deps.sh test)";
    return "the file system takes no ACLs (setfacl failed on " + path.string() + ")";
}

// Runs part as this process's user and, when that is root, again as an
// ordinary user (over a fresh drive folder of that user's).
void as_root_and_user(const fs::path& tree, const std::function<void()>& part) {
    part();
    if (testing::running_as_root()) testing::as_unprivileged_user(part, tree);
}

TEST_F(FileServiceTest, ASaveKeepsPermissionsOwnerExtendedAttributesAndAcls) {
    int round = 0;
    as_root_and_user(root_, [&] {
        const std::string name = "kept" + std::to_string(round++) + ".txt";
        file(name, "old");
        const fs::path path = drive_ / name;
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        const bool attributes = setxattr(path.c_str(), "user.somarik", "kept", 4, 0) == 0;
        const int attribute_error = errno;
        const std::string no_acl = cannot_set_acl(path);
        const FileFacts before = facts_of(path);
        map_drive();
        ASSERT_EQ(save(("C:\\" + name).c_str(), "new content", DOS_FILE_WRITE), DOS_FILE_OK);
        const FileFacts after = facts_of(path);
        EXPECT_EQ(after.content, "new content");
        EXPECT_EQ(after.mode, before.mode);  // 0640, the group's bits the ACL's mask
        EXPECT_EQ(after.owner, before.owner);
        EXPECT_EQ(after.group, before.group);
        EXPECT_EQ(after.attribute, before.attribute);
        EXPECT_EQ(after.acl, before.acl);
        if (attributes) {
            EXPECT_EQ(after.attribute, "kept");
        } else {
            std::printf("extended attributes not tested: the file system takes none (%s)\n",
                        std::strerror(attribute_error));
        }
        if (no_acl.empty()) {
            EXPECT_FALSE(after.acl.empty());
        } else {
            std::printf("ACLs not tested: %s\n", no_acl.c_str());
        }
        fs::remove(path);
    });
}

// A folder's default ACL is inherited by the new content: the file saved
// keeps its own (none) all the same.
TEST_F(FileServiceTest, ASaveInAFolderWithADefaultAclKeepsTheFilesOwn) {
    file("acl/plain.txt", "old");
    const std::string why = cannot_set_acl(drive_ / "acl", "d:u:12345:r");
    if (!why.empty()) GTEST_SKIP() << why;
    map_drive();
    ASSERT_EQ(save("C:\\ACL\\PLAIN.TXT", "new", DOS_FILE_WRITE), DOS_FILE_OK);
    EXPECT_EQ(facts_of(drive_ / "acl" / "plain.txt").acl, "");
    EXPECT_EQ(content("acl/plain.txt"), "new");
}

// A file with several names is saved into itself: every name shows the new
// content, and nothing is left beside it.
TEST_F(FileServiceTest, AFileWithSeveralHardLinksKeepsThemAll) {
    int round = 0;
    as_root_and_user(root_, [&] {
        const std::string folder = "links" + std::to_string(round++);
        file(folder + "/linked.txt", "old content");
        file(folder + "/other/keep.txt");
        const fs::path path = drive_ / folder / "linked.txt";
        fs::create_hard_link(path, drive_ / folder / "other" / "alias.txt");
        ASSERT_EQ(chmod(path.c_str(), 0604), 0);
        const FileFacts before = facts_of(path);
        map_drive();
        ASSERT_EQ(save(("C:\\" + folder + "\\LINKED.TXT").c_str(), "new", DOS_FILE_WRITE), DOS_FILE_OK);
        const FileFacts after = facts_of(path);
        EXPECT_EQ(after.inode, before.inode);
        EXPECT_EQ(after.links, 2u);
        EXPECT_EQ(after.mode, 0604u);
        EXPECT_EQ(content(folder + "/other/alias.txt"), "new");
        EXPECT_EQ(after.content, "new");
        EXPECT_EQ(entries(folder), (Strings{"linked.txt", "other"})) << "no temporary file or kept copy behind";
    });
}

// Root saving a user's file keeps its owner by a rename; a user saving a file
// of root's that it may write cannot give the owner, and saves into it.
TEST_F(FileServiceTest, AFileOfAnotherOwnerKeepsItsOwner) {
    if (!testing::running_as_root()) GTEST_SKIP() << "only root can make a file that another user owns";
    file("users.txt", "old");
    const fs::path users = drive_ / "users.txt";
    ASSERT_EQ(chown(users.c_str(), nobody_id(), nobody_id()), 0);
    ASSERT_EQ(chmod(users.c_str(), 0664), 0);
    map_drive();
    ASSERT_EQ(save("C:\\USERS.TXT", "saved by root", DOS_FILE_WRITE), DOS_FILE_OK);
    FileFacts f = facts_of(users);
    EXPECT_EQ(f.owner, nobody_id());
    EXPECT_EQ(f.group, nobody_id());
    EXPECT_EQ(f.mode, 0664u);
    EXPECT_EQ(f.content, "saved by root");

    testing::as_unprivileged_user([] {}, root_);  // the tree is the user's now ...
    file("roots.txt", "old");  // ... but this file root's, and anyone may write it
    const fs::path roots = drive_ / "roots.txt";
    ASSERT_EQ(chmod(roots.c_str(), 0666), 0);
    const FileFacts before = facts_of(roots);
    testing::as_unprivileged_user([&] {
        map_drive();
        EXPECT_EQ(save("C:\\ROOTS.TXT", "saved by a user", DOS_FILE_WRITE), DOS_FILE_OK);
    });
    f = facts_of(roots);
    EXPECT_EQ(f.owner, 0u);
    EXPECT_EQ(f.inode, before.inode);
    EXPECT_EQ(f.mode, 0666u);
    EXPECT_EQ(f.content, "saved by a user");
    EXPECT_EQ(entries(), (Strings{"roots.txt", "users.txt"}));
}

// A copy into the file that fails half way puts the old content back from
// its kept copy; one that cannot even keep the copy never touches the file.
TEST_F(FileServiceTest, ACopyIntoTheFileThatFailsLeavesTheOldContent) {
    struct Case {
        size_t old_bytes, new_bytes;  // the disk takes 1000 bytes a file at the save
    } cases[] = {{100, 4000}, {3000, 10}};
    struct sigaction ignore{}, before{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &before);
    for (const Case& c : cases) {
        const std::string old_content(c.old_bytes, 'o');
        file("full/linked.txt", old_content);
        fs::create_hard_link(drive_ / "full" / "linked.txt", root_ / "outside-link.txt");
        map_drive();
        int16_t h = 0;
        ASSERT_EQ(dos_file_open("C:\\FULL\\LINKED.TXT", DOS_FILE_WRITE, &h), DOS_FILE_OK);
        const std::string lots(c.new_bytes, 'n');
        ASSERT_EQ(dos_file_write(h, lots.data(), static_cast<uint32_t>(lots.size())), DOS_FILE_OK);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 1000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const int16_t closed = dos_file_close(h);
        setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(closed, DOS_FILE_DISK_FULL) << c.old_bytes;
        EXPECT_EQ(content("full/linked.txt"), old_content) << c.old_bytes;
        EXPECT_EQ(content_of(root_ / "outside-link.txt"), old_content);
        EXPECT_EQ(entries("full"), Strings{"linked.txt"}) << c.old_bytes;
        fs::remove(root_ / "outside-link.txt");
    }
    sigaction(SIGXFSZ, &before, nullptr);
}

// The folder's flush after the rename is the last step: when it fails the
// file is saved all the same, and the result says what happened.
TEST_F(FileServiceTest, AFolderThatCannotBeFlushedAfterTheRenameLeavesTheFileSaved) {
    file("doc.txt", "old");
    struct stat st{};
    ASSERT_EQ(stat((drive_ / "doc.txt").c_str(), &st), 0);
    OpenFiles files([](int) { return false; });
    int16_t h = 0;
    ASSERT_EQ(files.add_writer(UniqueFd(open(drive_.c_str(), O_RDONLY | O_DIRECTORY)), "doc.txt", &st, &h),
              DosError::None);
    ASSERT_EQ(files.write(h, "new", 3), DosError::None);
    EXPECT_EQ(files.close(h), DosError::SavedNotSynced);
    EXPECT_EQ(content("doc.txt"), "new");
    EXPECT_EQ(entries(), Strings{"doc.txt"});
    EXPECT_EQ(static_cast<int16_t>(DosError::SavedNotSynced), DOS_FILE_SAVED_NOT_SYNCED);
    EXPECT_STREQ(dos_file_result_text(DOS_FILE_SAVED_NOT_SYNCED), "saved; sync failed");
}

// A plain file goes; a folder, a read-only file and a missing one do not; a
// link goes itself and what it points to stays.
TEST_F(FileServiceTest, DeleteRemovesAPlainFileOnly) {
    file("gone.txt");
    file("ro.txt", "kept");
    file("docs/a.txt");
    temp_.write("outside/target.txt", "target");
    fs::permissions(drive_ / "ro.txt", fs::perms::owner_write, fs::perm_options::remove);
    fs::create_symlink(root_ / "outside" / "target.txt", drive_ / "link.txt");
    map_drive();
    EXPECT_EQ(dos_file_delete("C:\\GONE.TXT"), DOS_FILE_OK);
    EXPECT_EQ(dos_file_delete("C:\\GONE.TXT"), DOS_FILE_NOT_FOUND);
    EXPECT_EQ(dos_file_delete("C:\\RO.TXT"), DOS_FILE_NOT_ALLOWED);
    EXPECT_EQ(dos_file_delete("C:\\DOCS"), DOS_FILE_NOT_ALLOWED);
    DosFileInfo info{};
    EXPECT_EQ(dos_file_delete("C:\\NOPE\\A.TXT"), dos_file_info("C:\\NOPE\\A.TXT", &info)) << "as the info says";
    EXPECT_EQ(dos_file_delete("C:\\*.TXT"), DOS_FILE_BAD_NAME);
    EXPECT_EQ(dos_file_delete("C:\\LINK.TXT"), DOS_FILE_OK);
    EXPECT_EQ(entries(), (Strings{"docs", "ro.txt"}));
    EXPECT_EQ(content_of(root_ / "outside" / "target.txt"), "target");
}

// ---- never outside the drive

class FileServiceConfinementTest : public FileServiceTest, public ::testing::WithParamInterface<Resolver> {};

TEST_P(FileServiceConfinementTest, NothingIsReadOrWrittenOutsideTheDrive) {
    file("docs/letter.txt", "letter");
    temp_.write("outside/secret.txt", "secret");
    map_drive(GetParam());
    int16_t h = 0;
    ASSERT_EQ(dos_file_open("C:\\DOCS\\LETTER.TXT", DOS_FILE_WRITE, &h), DOS_FILE_OK);
    ASSERT_EQ(dos_file_write(h, "saved", 5), DOS_FILE_OK);
    // While it is written, the drive's folder is moved away and a link to
    // another place is put where it was, and DOCS is swapped for a link too.
    const fs::path moved = root_ / "moved";
    fs::rename(drive_, moved);
    fs::create_directory_symlink(root_ / "outside", drive_);
    ASSERT_EQ(dos_file_close(h), DOS_FILE_OK);
    EXPECT_EQ(content_of(moved / "docs" / "letter.txt"), "saved");
    EXPECT_EQ(entries_of(root_ / "outside"), Strings{"secret.txt"});

    fs::rename(moved / "docs", moved / "docs_old");
    fs::create_directory_symlink(root_ / "outside", moved / "docs");
    std::string text;
    EXPECT_EQ(read_all("C:\\DOCS\\SECRET.TXT", &text), DOS_FILE_PATH_NOT_FOUND);
    EXPECT_EQ(save("C:\\DOCS\\PLANTED.TXT", "x"), DOS_FILE_PATH_NOT_FOUND);
    EXPECT_EQ(save("C:\\SECRET.TXT", "x"), DOS_FILE_OK);  // made in the drive's own folder
    EXPECT_EQ(content_of(moved / "SECRET.TXT"), "x");
    EXPECT_EQ(content_of(root_ / "outside" / "secret.txt"), "secret");
    EXPECT_EQ(entries_of(root_ / "outside"), Strings{"secret.txt"});
}

INSTANTIATE_TEST_SUITE_P(BothResolvers, FileServiceConfinementTest, BOTH_RESOLVERS, resolver_test_name);

}  // namespace
}  // namespace somarik::host
