// The machine's DOS file services on a folder tree that each test builds in
// its own temporary folder and maps as a drive.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <somarik/host/machine/dos_files.h>
#include <somarik/host/machine/message_name.h>

#include "tests/support/resolvers.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unprivileged.h"

namespace somarik::host {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using testing::as_unprivileged_user;

constexpr uint8_t ALL = DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;

// What the critical-error handlers of the tests saw and answer.
struct HandlerLog {
    int calls = 0;
    int16_t last_code = -1;
    int16_t answer = CRITICAL_FAIL;
    fs::path recreate;  // made again (with a file in it) on the first call, when set
};
HandlerLog g_handler;

int16_t logging_handler(int16_t code) {
    ++g_handler.calls;
    g_handler.last_code = code;
    if (!g_handler.recreate.empty() && g_handler.calls == 1) {
        fs::create_directories(g_handler.recreate);
        std::ofstream(g_handler.recreate / "back.txt") << "x";
    }
    return g_handler.answer;
}

// Goes back to the process's directory when the test is done with it.
class ProcessDirectory {
public:
    explicit ProcessDirectory(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }
    ~ProcessDirectory() { fs::current_path(saved_); }

private:
    fs::path saved_;
};

class DosFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_handler = HandlerLog{};
        root_ = fs::canonical(temp_.path());
        drive_ = root_ / "drive";
        fs::create_directories(drive_);
    }

    void file(const fs::path& rel, const std::string& text = "") {
        fs::create_directories((drive_ / rel).parent_path());
        std::ofstream(drive_ / rel) << text;
    }
    void dir(const fs::path& rel) { fs::create_directories(drive_ / rel); }

    // Drives C: and D: are the test's tree; C:'s current directory is
    // process_dir (the tree's root by default).
    DosFilesSettings settings(const fs::path& process_dir = {}) {
        DosFilesSettings s;
        s.drives = {{'C', drive_.string()}, {'D', drive_.string()}};
        s.process_dir = process_dir.empty() ? drive_.string() : process_dir.string();
        s.report = false;
        s.resolver = resolver_;
        return s;
    }

    // Every entry a search hands out, as "NAME attribute" (hex).
    static Strings listing(DosFiles& dos, const std::string& path, uint8_t attribute) {
        Strings out;
        DosFind find;
        for (int16_t r = dos.findfirst(path.c_str(), &find, attribute); r == 0; r = dos.findnext(&find)) {
            char attr[8];
            std::snprintf(attr, sizeof attr, " %02X", find.attribute);
            out.push_back(find.name + std::string(attr));
        }
        return out;
    }
    static Strings names(DosFiles& dos, const std::string& path, uint8_t attribute = 0) {
        Strings out;
        DosFind find;
        for (int16_t r = dos.findfirst(path.c_str(), &find, attribute); r == 0; r = dos.findnext(&find))
            out.push_back(find.name);
        return out;
    }

    testing::TempFolder temp_{"dos"};
    fs::path root_;
    fs::path drive_;
    Resolver resolver_ = Resolver::Kernel;
};

// The tests of confinement run with each way of resolving beneath a drive.
class DosConfinementTest : public DosFilesTest, public ::testing::WithParamInterface<Resolver> {
protected:
    void SetUp() override {
        DosFilesTest::SetUp();
        resolver_ = GetParam();
    }
};

// ---- listing

TEST_F(DosFilesTest, ListingComesInHostNameOrderWithDosAttributes) {
    file("beta");
    file("alpha.txt");
    file("ro.txt");
    fs::permissions(drive_ / "ro.txt", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    file(".profile");
    dir("docs");
    dir(".git");
    file("locked/in.txt");
    fs::permissions(drive_ / "locked", fs::perms::owner_write, fs::perm_options::remove);
    DosFiles dos(settings());
    // A folder without its write bit (mode 555, like much of /proc) is a
    // plain directory: the read-only bit is for files.
    EXPECT_EQ(listing(dos, "D:\\*.*", ALL), (Strings{"GIT~1 12", "PROFIL~1 22", "ALPHA.TXT 20", "BETA 20",
                                                      "DOCS 10", "LOCKED 10", "RO.TXT 21"}));
    EXPECT_EQ(names(dos, "D:\\LOCKED\\*.*"), (Strings{"IN.TXT"}));
}

TEST_F(DosFilesTest, SearchAttributeFindsHiddenAndDirectoriesOnlyWhenAsked) {
    file("plain.txt");
    file("ro.txt");
    fs::permissions(drive_ / "ro.txt", fs::perms::owner_write, fs::perm_options::remove);
    file(".hidden");
    dir("sub");
    dir(".hdir");
    DosFiles dos(settings());
    struct Case {
        uint8_t attribute;
        Strings expected;
    };
    const Case cases[] = {
        {0x00, {"PLAIN.TXT", "RO.TXT"}},
        {0x01, {"PLAIN.TXT", "RO.TXT"}},
        {0x20, {"PLAIN.TXT", "RO.TXT"}},
        {0x10, {"PLAIN.TXT", "RO.TXT", "SUB"}},
        {0x02, {"HIDDEN~1", "PLAIN.TXT", "RO.TXT"}},
        {0x04, {"PLAIN.TXT", "RO.TXT"}},
        {0x12, {"HDIR~1", "HIDDEN~1", "PLAIN.TXT", "RO.TXT", "SUB"}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(dos, "D:\\*.*", c.attribute), c.expected) << int(c.attribute);
}

// The listing search gives what the search gives, entry for entry, except
// the read-only bit: plain files are taken from the folder's own records.
TEST_F(DosFilesTest, ListingSearchGivesTheSearchesEntriesWithoutTheReadOnlyBit) {
    file("plain.txt");
    file("ro.txt");
    fs::permissions(drive_ / "ro.txt", fs::perms::owner_write, fs::perm_options::remove);
    file(".hidden");
    dir("sub/inner");
    file("sub/note.txt");
    dir(".hdir");
    fs::create_symlink("plain.txt", drive_ / "tofile");
    fs::create_symlink("sub", drive_ / "todir");
    fs::create_symlink(drive_ / "nowhere", drive_ / "dangling");
    fs::create_symlink(root_, drive_ / "outside");
    ASSERT_EQ(mkfifo((drive_ / "pipe").c_str(), 0600), 0);
    DosFiles dos(settings());
    auto listed = [&dos](const char* path, uint8_t attribute) {
        Strings out;
        DosFind find;
        for (int16_t r = dos.findfirst_listing(path, &find, attribute); r == 0; r = dos.findnext(&find)) {
            char attr[8];
            std::snprintf(attr, sizeof attr, " %02X", find.attribute);
            out.push_back(find.name + std::string(attr));
        }
        return out;
    };
    EXPECT_EQ(listing(dos, "D:\\*.*", ALL), (Strings{"HDIR~1 12", "HIDDEN~1 22", "PLAIN.TXT 20", "RO.TXT 21",
                                                      "SUB 10", "TODIR 10", "TOFILE 20"}));
    for (const char* path : {"D:\\*.*", "D:\\SUB\\*.*", "D:\\*.TXT", "D:\\TO*"})
        for (uint8_t attribute : {uint8_t{0}, uint8_t{0x10}, ALL}) {
            Strings expected = listing(dos, path, attribute);
            for (std::string& e : expected)
                if (e == "RO.TXT 21") e = "RO.TXT 20";
            EXPECT_EQ(listed(path, attribute), expected) << path << " " << int(attribute);
        }
    DosFind find;
    ASSERT_EQ(dos.findfirst("D:\\NONE\\*.*", &find, ALL), -1);
    const DosError error = dos.last_error();
    EXPECT_EQ(dos.findfirst_listing("D:\\NONE\\*.*", &find, ALL), -1);
    EXPECT_EQ(dos.last_error(), error);
}

TEST_F(DosFilesTest, DotEntriesComeFirstInSubdirectoriesOnly) {
    file("docs/readme.txt");
    dir("docs/inner");
    DosFiles dos(settings());
    EXPECT_EQ(listing(dos, "D:\\DOCS\\*.*", 0x10), (Strings{". 10", ".. 10", "INNER 10", "README.TXT 20"}));
    EXPECT_EQ(listing(dos, "D:\\*.*", 0x10), (Strings{"DOCS 10"}));
    EXPECT_EQ(names(dos, "D:\\DOCS\\*.*", 0), (Strings{"README.TXT"}));  // directories not asked for
    EXPECT_EQ(names(dos, "D:\\DOCS\\*.TXT", 0x10), (Strings{"README.TXT"}));
    EXPECT_EQ(names(dos, "D:\\DOCS\\.", 0x10), (Strings{"."}));
}

TEST_F(DosFilesTest, WildcardsMatchNameAndExtensionSeparately) {
    for (const char* name : {"ab.txt", "abc", "abc.txt", "abcd.txt", "axc.doc", "notes.text", "readme"}) file(name);
    DosFiles dos(settings());
    struct Case {
        const char* pattern;
        Strings expected;
    };
    const Case cases[] = {
        {"*.TXT", {"AB.TXT", "ABC.TXT", "ABCD.TXT"}},
        {"*.txt", {"AB.TXT", "ABC.TXT", "ABCD.TXT"}},
        {"A?C.*", {"ABC", "ABC.TXT", "AXC.DOC"}},
        {"AB?.*", {"AB.TXT", "ABC", "ABC.TXT"}},  // ? also matches nothing at the end
        {"*.*", {"AB.TXT", "ABC", "ABC.TXT", "ABCD.TXT", "AXC.DOC", "NOTES~1.TEX", "README"}},
        {"*", {"ABC", "README"}},  // no extension
        {"A*D.*", {"AB.TXT", "ABC", "ABC.TXT", "ABCD.TXT", "AXC.DOC"}},  // after * nothing counts
        {"*.T?T", {"AB.TXT", "ABC.TXT", "ABCD.TXT"}},
        {"*.TEX", {"NOTES~1.TEX"}},
        {"ABC.TXT", {"ABC.TXT"}},
        {"ZZZ.*", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(dos, std::string("D:\\") + c.pattern), c.expected) << c.pattern;
    DosFind find;
    EXPECT_EQ(dos.findfirst("D:\\ZZZ.*", &find, 0), -1);
    EXPECT_EQ(dos.last_error(), DosError::FileNotFound);
    EXPECT_EQ(dos.findfirst("D:\\", &find, 0x10), -1);  // no pattern
}

// ---- long names and their aliases

TEST_F(DosFilesTest, NamesThatDoNotFitGetAliasesThatLeadBack) {
    for (const char* name : {"longname_one.txt", "longname_two.txt", "archive.tar.gz", "x.html", "readme.txt"})
        file(fs::path("long") / name);
    file("long/README.TXT");
    file("long/Long Name Folder/inner.txt");
    DosFiles dos(settings());
    Strings expected = {"LONGNA~1 10", "README.TXT 20", "ARCHIV~1.GZ 20", "LONGNA~1.TXT 20",
                        "LONGNA~2.TXT 20", "README~1.TXT 20", "X~1.HTM 20"};
    Strings all = listing(dos, "D:\\LONG\\*.*", 0x10);
    ASSERT_EQ(all.size(), expected.size() + 2);
    EXPECT_EQ(Strings(all.begin() + 2, all.end()), expected);
    DosFiles again(settings());  // a second configuration gives the same aliases
    EXPECT_EQ(listing(again, "D:\\LONG\\*.*", 0x10), all);

    EXPECT_EQ(names(dos, "D:\\LONG\\LONGNA~1\\*.*"), (Strings{"INNER.TXT"}));
    EXPECT_EQ(names(dos, "d:\\long\\longna~1\\inner.*"), (Strings{"INNER.TXT"}));
    EXPECT_EQ(names(dos, "D:\\LONG\\Long Name Folder\\*.*"), Strings{});  // the host name is no DOS name
}

TEST_F(DosFilesTest, AliasesDoNotDependOnTheOrderNamesWereMade) {
    const Strings made = {"summary_2024.txt", "summary_2023.txt", "Summary-final.txt", "summa.txt"};
    for (const std::string& name : made) file("one/" + name);
    for (auto it = made.rbegin(); it != made.rend(); ++it) file("two/" + *it);
    DosFiles dos(settings());
    Strings one = names(dos, "D:\\ONE\\*.*");
    EXPECT_EQ(one, (Strings{"SUMMAR~1.TXT", "SUMMA.TXT", "SUMMAR~2.TXT", "SUMMAR~3.TXT"}));
    EXPECT_EQ(names(dos, "D:\\TWO\\*.*"), one);
}

// A name handed out keeps naming its host name for the rest of the run:
// neither a newcomer that sorts first nor a name that vanished in between
// moves it, so a path returned earlier never names another entry.
TEST_F(DosFilesTest, NamesHandedOutKeepTheirHostNamesForTheRun) {
    file("longfolder_b/b.txt");
    file("Data");
    DosFiles dos(settings());
    EXPECT_EQ(names(dos, "C:\\*.*", 0x10), (Strings{"DATA", "LONGFO~1"}));

    file("longfolder_a/a.txt");  // sorts first and would have taken LONGFO~1
    file("DATA");  // sorts before Data, which has DATA already
    EXPECT_EQ(names(dos, "C:\\*.*", 0x10), (Strings{"DATA~1", "DATA", "LONGFO~2", "LONGFO~1"}));
    EXPECT_EQ(names(dos, "C:\\LONGFO~1\\*.*"), (Strings{"B.TXT"}));
    EXPECT_EQ(names(dos, "C:\\LONGFO~2\\*.*"), (Strings{"A.TXT"}));

    // Gone and made again: the same name comes back; no newcomer takes it meanwhile.
    fs::remove_all(drive_ / "longfolder_b");
    file("longfolder_c/c.txt");
    EXPECT_EQ(names(dos, "C:\\*.*", 0x10), (Strings{"DATA~1", "DATA", "LONGFO~2", "LONGFO~3"}));
    DosFind find;
    EXPECT_EQ(dos.findfirst("C:\\LONGFO~1\\*.*", &find, 0), -1);
    file("longfolder_b/again.txt");
    EXPECT_EQ(names(dos, "C:\\LONGFO~1\\*.*"), (Strings{"AGAIN.TXT"}));

    // A new run names the folder afresh, in host-name order.
    DosFiles fresh(settings());
    EXPECT_EQ(names(fresh, "C:\\*.*", 0x10), (Strings{"DATA", "DATA~1", "LONGFO~1", "LONGFO~2", "LONGFO~3"}));
    dos.reset();  // and so does a reset
    EXPECT_EQ(names(dos, "C:\\LONGFO~1\\*.*"), (Strings{"A.TXT"}));
}

TEST_F(DosFilesTest, AliasNumbersSkipTakenNamesAndShortenThePrefix) {
    file("taken/longna~1.txt");  // a real 8.3 name keeps it
    file("taken/longname_one.txt");
    for (int i = 1; i <= 11; ++i) file("many/longname_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt");
    dir("case/DATA");
    file("case/DATA/upper.txt");
    dir("case/Data");
    file("case/Data/mixed.txt");
    DosFiles dos(settings());
    // longname_one.txt sorts before longna~1.txt, whose own name it may not take.
    EXPECT_EQ(names(dos, "D:\\TAKEN\\*.*"), (Strings{"LONGNA~2.TXT", "LONGNA~1.TXT"}));
    Strings many = names(dos, "D:\\MANY\\*.*");
    ASSERT_EQ(many.size(), 11u);
    EXPECT_EQ(many[0], "LONGNA~1.TXT");
    EXPECT_EQ(many[8], "LONGNA~9.TXT");
    EXPECT_EQ(many[9], "LONGN~10.TXT");
    EXPECT_EQ(many[10], "LONGN~11.TXT");
    // Names that differ only in case: the first keeps the name, each reaches its own folder.
    EXPECT_EQ(names(dos, "D:\\CASE\\*.*", 0x10), (Strings{".", "..", "DATA", "DATA~1"}));
    EXPECT_EQ(names(dos, "D:\\CASE\\DATA\\*.*"), (Strings{"UPPER.TXT"}));
    EXPECT_EQ(names(dos, "D:\\CASE\\DATA~1\\*.*"), (Strings{"MIXED.TXT"}));
}

TEST_F(DosFilesTest, NamesWithOddBytesAreAliasedInPrintableAscii) {
    file("odd/caf\xC3\xA9.txt");
    file("odd/a b.txt");
    file("odd/new\nline");
    file("odd/back\\slash.txt");
    file("odd/semi;colon");
    file("odd/\xE6\x97\xA5\xE6\x9C\xAC/x.txt");
    DosFiles dos(settings());
    EXPECT_EQ(names(dos, "D:\\ODD\\*.*", 0x10),
              (Strings{".", "..", "AB~1.TXT", "BACKSL~1.TXT", "CAF~1.TXT", "NEWLIN~1", "SEMICO~1", "~1"}));
    EXPECT_EQ(names(dos, "D:\\ODD\\~1\\*.*"), (Strings{"X.TXT"}));
}

// ---- what is skipped

TEST_F(DosFilesTest, EntriesThatVanishOrCannotBeUsedAreSkipped) {
    file("a.txt");
    file("b.txt");
    file("c.txt");
    fs::create_symlink(drive_ / "nowhere", drive_ / "dangling");
    ASSERT_EQ(mkfifo((drive_ / "pipe").c_str(), 0600), 0);
    DosFiles dos(settings());
    DosFind find;
    ASSERT_EQ(dos.findfirst("D:\\*.*", &find, ALL), 0);
    EXPECT_STREQ(find.name, "A.TXT");
    fs::remove(drive_ / "b.txt");
    ASSERT_EQ(dos.findnext(&find), 0);
    EXPECT_STREQ(find.name, "C.TXT");
    EXPECT_EQ(dos.findnext(&find), -1);  // neither the broken link nor the pipe
    EXPECT_EQ(dos.last_error(), DosError::NoMoreFiles);
    EXPECT_EQ(dos.findnext(&find), -1);
}

// Run as a user without privileges: root may read and enter any folder.
TEST_F(DosFilesTest, FoldersThatCannotBeEnteredAreSkippedAndPassOnlyOnesShowTheirDots) {
    file("secret/x.txt");
    file("names/y.txt");
    file("open.txt");
    file("pass/inner/f.txt");
    file("pass/Long Inner/g.txt");
    fs::permissions(drive_ / "secret", fs::perms::none);
    fs::permissions(drive_ / "names", fs::perms::owner_read);  // may be read, not entered
    fs::permissions(drive_ / "pass", fs::perms::owner_write | fs::perms::owner_exec);  // entered, not read
    as_unprivileged_user(
        [&] {
            DosFiles dos(settings(drive_ / "pass" / "Long Inner"));
            dos.set_critical_error_handler(logging_handler);
            EXPECT_EQ(listing(dos, "D:\\*.*", 0x10), (Strings{"OPEN.TXT 20", "PASS 10"}));
            DosFind find;
            for (const char* path : {"D:\\SECRET\\*.*", "D:\\NAMES\\*.*"}) {
                EXPECT_EQ(dos.findfirst(path, &find, 0x10), -1) << path;
                EXPECT_EQ(dos.last_error(), DosError::PathNotFound) << path;
            }
            // A folder that may be entered but not read: its dots, so that
            // there is a way back up, and its plain names lead on.
            EXPECT_EQ(names(dos, "D:\\PASS\\*.*", 0x10), (Strings{".", ".."}));
            EXPECT_EQ(names(dos, "D:\\PASS\\*.*", 0), Strings{});
            EXPECT_EQ(names(dos, "D:\\PASS\\INNER\\*.*"), (Strings{"F.TXT"}));
            EXPECT_EQ(g_handler.calls, 0);  // a subfolder is no drive failure

            // The current directory is reached through it: its alias, once
            // handed out, leads back.
            char cwd[256];
            ASSERT_EQ(dos.getcwd(cwd, sizeof cwd), 1);
            EXPECT_STREQ(cwd, "C:\\PASS\\LONGIN~1");
            EXPECT_EQ(dos.getcurdir(3, nullptr, 0), 0);
            EXPECT_EQ(names(dos, "C:*.*"), (Strings{"G.TXT"}));
            EXPECT_EQ(names(dos, "C:\\PASS\\LONGIN~1\\*.*"), (Strings{"G.TXT"}));
        },
        root_);
}

// ---- paths that would leave the drive

TEST_P(DosConfinementTest, PathsCannotLeaveTheDrive) {
    file("docs/in.txt");
    file("etc/mine.txt");
    temp_.write("outside/secret.txt", "x");
    DosFiles dos(settings());
    for (const std::string& path : Strings{"D:\\..\\*.*", "D:\\DOCS\\..\\*.*", "D:\\DOCS\\..\\..\\*.*", "D:..\\*.*",
                                   "D:\\DOCS\\\\*.*", "D:/../outside/*.*", "D:\\etc\\passwd",
                                   "D:" + root_.string() + "/*.*"}) {
        DosFind find;
        EXPECT_EQ(dos.findfirst(path.c_str(), &find, ALL), -1) << path;
    }
    // Host-looking paths are read inside the drive's folder.
    EXPECT_EQ(names(dos, "D:/etc/*.*"), (Strings{"MINE.TXT"}));
    EXPECT_EQ(names(dos, "D:\\.\\DOCS\\.\\*.*"), (Strings{"IN.TXT"}));
    EXPECT_EQ(names(dos, "D:DOCS\\*.*"), (Strings{"IN.TXT"}));  // from the drive's current directory
}

TEST_P(DosConfinementTest, SymbolicLinksOutsideTheDriveAreRefused) {
    file("docs/in.txt");
    temp_.write("outside/secret.txt", "x");
    fs::create_directory_symlink(root_ / "outside", drive_ / "out");
    fs::create_symlink(root_ / "outside" / "secret.txt", drive_ / "outfile");
    fs::create_directory_symlink("docs", drive_ / "in");
    fs::create_directory_symlink("../..", drive_ / "docs" / "escape");
    fs::create_directory_symlink(drive_ / "docs", drive_ / "absolute");  // inside, but named from the root
    DosFiles dos(settings());
    EXPECT_EQ(listing(dos, "D:\\*.*", ALL), (Strings{"DOCS 10", "IN 10"}));
    EXPECT_EQ(names(dos, "D:\\IN\\*.*", 0x10), (Strings{".", "..", "IN.TXT"}));
    for (const char* path : {"D:\\OUT\\*.*", "D:\\OUT\\SECRET.TXT", "D:\\DOCS\\ESCAPE\\*.*", "D:\\IN\\ESCAPE\\*.*",
                             "D:\\ABSOLUTE\\*.*"}) {
        DosFind find;
        EXPECT_EQ(dos.findfirst(path, &find, ALL), -1) << path;
    }
    EXPECT_EQ(names(dos, "D:\\DOCS\\*.*", ALL), (Strings{".", "..", "IN.TXT"}));
}

// The drive's folder is renamed and a link to another place put where it
// was; then one of its folders is swapped for links out. What was outside
// stays outside.
TEST_P(DosConfinementTest, TheDriveStaysItsFolderWhateverTakesItsPlace) {
    file("docs/in.txt");
    file("top.txt");
    temp_.write("outside/secret.txt", "x");
    DosFiles dos(settings(drive_ / "docs"));
    const fs::path moved = root_ / "moved";
    fs::rename(drive_, moved);
    fs::create_directory_symlink(root_ / "outside", drive_);
    EXPECT_EQ(names(dos, "C:\\*.*", 0x10), (Strings{"DOCS", "TOP.TXT"}));
    EXPECT_EQ(names(dos, "C:*.*"), (Strings{"IN.TXT"}));
    EXPECT_EQ(names(dos, "C:\\SECRET.TXT"), Strings{});

    fs::rename(moved / "docs", moved / "docs_old");
    for (const fs::path& target : {root_ / "outside", fs::path("../outside")}) {
        SCOPED_TRACE(target.string());
        fs::remove(moved / "docs");
        fs::create_directory_symlink(target, moved / "docs");
        EXPECT_EQ(names(dos, "C:\\*.*", 0x10), (Strings{"DOCS_OLD", "TOP.TXT"}));
        DosFind find;
        EXPECT_EQ(dos.findfirst("C:\\DOCS\\*.*", &find, ALL), -1);
        EXPECT_EQ(dos.findfirst("C:*.*", &find, ALL), -1);  // the current directory was there
    }

    // The drive's folder itself removed, with the link in its place: the
    // drive is not ready, and the link is not taken for it.
    fs::remove_all(moved);
    DosFind find;
    EXPECT_EQ(dos.findfirst("C:\\*.*", &find, ALL), -1);
    EXPECT_EQ(dos.last_error(), DosError::NotReady);
}

INSTANTIATE_TEST_SUITE_P(BothResolvers, DosConfinementTest, BOTH_RESOLVERS, resolver_test_name);

// ---- drives and current directories

TEST_F(DosFilesTest, GetcwdShowsTheProcessDirectoryInDosForm) {
    dir("Long Name Folder/sub");
    fs::create_directories(root_ / "outside");
    // Folders whose names start as the drive's folder's does; the drive holds
    // folders named as the rest, which a check of the prefix alone would enter.
    dir("2/sub");
    dir(".d");
    fs::create_directories(root_ / "drive2" / "sub");
    fs::create_directories(root_ / "drive.d");
    struct Case {
        fs::path process_dir;
        const char* expected;
    };
    const Case cases[] = {
        {drive_, "C:\\"},
        {drive_ / "Long Name Folder" / "sub", "C:\\LONGNA~1\\SUB"},
        {drive_ / "Long Name Folder" / ".." / "Long Name Folder", "C:\\LONGNA~1"},
        {root_ / "outside", "C:\\"},  // outside C:'s folder: its root
        {root_ / "drive2" / "sub", "C:\\"},  // only a name prefix in common: outside too
        {root_ / "drive.d", "C:\\"},
    };
    for (const Case& c : cases) {
        DosFiles dos(settings(c.process_dir));
        char buf[256];
        ASSERT_EQ(dos.getcwd(buf, sizeof buf), 1);
        EXPECT_STREQ(buf, c.expected);
    }
    DosFiles dos(settings(drive_ / "Long Name Folder" / "sub"));
    char exact[15];
    EXPECT_EQ(dos.getcwd(exact, sizeof exact), 0);  // 15 characters need 16 bytes
    EXPECT_STREQ(exact, "");
    char fits[16];
    EXPECT_EQ(dos.getcwd(fits, sizeof fits), 1);
    EXPECT_STREQ(fits, "C:\\LONGNA~1\\SUB");
    dos.setdisk(3);
    EXPECT_EQ(dos.getcwd(fits, sizeof fits), 1);
    EXPECT_STREQ(fits, "D:\\");
}

TEST_F(DosFilesTest, GetcwdTextLeadsBackToTheProcessDirectory) {
    file("Long Name Folder/here.txt");
    ProcessDirectory in(drive_ / "Long Name Folder");
    DosFilesSettings s;  // C: is "/", the process's own directory
    s.report = false;
    DosFiles dos(s);
    EXPECT_EQ(dos.folder(2), "/");
    char buf[256];
    ASSERT_EQ(dos.getcwd(buf, sizeof buf), 1);
    EXPECT_EQ(std::string(buf).rfind("C:\\", 0), 0u) << buf;
    EXPECT_EQ(names(dos, std::string(buf) + "\\*.*"), (Strings{"HERE.TXT"})) << buf;
    EXPECT_EQ(names(dos, "*.*"), (Strings{"HERE.TXT"}));  // no drive, no directory: the current ones
}

// A machine's own DosFiles, configured again with nothing to change, maps
// its drives when a service first needs one: C: then starts in the
// directory the process is in at that moment.
TEST_F(DosFilesTest, TheDefaultDrivesAreMappedWhenFirstNeeded) {
    file("Long Name Folder/here.txt");
    DosFiles dos;
    DosFilesSettings s;
    s.report = false;
    EXPECT_TRUE(dos.configure(s));
    ProcessDirectory in(drive_ / "Long Name Folder");
    EXPECT_EQ(names(dos, "*.*"), (Strings{"HERE.TXT"}));
    EXPECT_EQ(dos.folder(2), "/");
    EXPECT_EQ(dos.drive_count(), DosFiles::MIN_DRIVE_COUNT);
    EXPECT_TRUE(dos.problems().empty());
}

TEST_F(DosFilesTest, GetcurdirSucceedsOnlyForUsableDrives) {
    dir("Long Name Folder/sub");
    DosFiles dos(settings(drive_ / "Long Name Folder" / "sub"));
    dos.set_critical_error_handler(logging_handler);
    char dir[66];
    EXPECT_EQ(dos.getcurdir(0, dir, sizeof dir), 0);
    EXPECT_STREQ(dir, "LONGNA~1\\SUB");
    EXPECT_EQ(dos.getcurdir(3, dir, sizeof dir), 0);
    EXPECT_STREQ(dir, "LONGNA~1\\SUB");
    EXPECT_EQ(dos.getcurdir(4, dir, sizeof dir), 0);
    EXPECT_STREQ(dir, "");
    EXPECT_EQ(dos.getcurdir(3, nullptr, 0), 0);
    for (int16_t drive : std::initializer_list<int16_t>{1, 2, 5, 26, 27, -1}) {
        EXPECT_EQ(dos.getcurdir(drive, dir, sizeof dir), -1) << drive;
        EXPECT_EQ(dos.last_error(), DosError::InvalidDrive);
    }
    char small[5] = "xxxx";
    EXPECT_EQ(dos.getcurdir(3, small, sizeof small), -1);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(dos.last_error(), DosError::BufferTooSmall);
    EXPECT_EQ(g_handler.calls, 0);
}

// A drive can be used while its folder can be read, whatever became of its
// current directory: a program that left the drive can come back to it.
TEST_F(DosFilesTest, GetcurdirDependsOnTheDriveNotOnItsCurrentDirectory) {
    dir("Long Name Folder/sub");
    dir("locked/inner");
    as_unprivileged_user(
        [&] {
            DosFiles dos(settings(drive_ / "locked" / "inner"));
            dos.set_critical_error_handler(logging_handler);
            fs::permissions(drive_ / "locked", fs::perms::none);  // the current directory cannot be reached
            char dir[66];
            EXPECT_EQ(dos.getcurdir(3, dir, sizeof dir), 0);
            EXPECT_STREQ(dir, "LOCKED\\INNER");
            DosFind find;
            EXPECT_EQ(dos.findfirst("C:*.*", &find, ALL), -1);

            DosFiles gone(settings(drive_ / "Long Name Folder" / "sub"));
            fs::remove(drive_ / "Long Name Folder" / "sub");
            EXPECT_EQ(gone.getcurdir(3, dir, sizeof dir), 0);
            EXPECT_STREQ(dir, "LONGNA~1\\SUB");
            EXPECT_EQ(g_handler.calls, 0);
        },
        root_);
}

TEST_F(DosFilesTest, SetdiskCountsUpToTheHighestMappedDrive) {
    struct Case {
        std::vector<DriveMap> drives;
        int16_t count;
    };
    const Case cases[] = {
        {{}, 3},
        {{{'A', drive_.string()}}, 3},
        {{{'D', drive_.string()}, {'F', drive_.string()}}, 6},
        {{{'Z', drive_.string()}}, 26},
        {{{'E', (root_ / "missing").string()}}, 3},
    };
    for (const Case& c : cases) {
        DosFilesSettings s;
        s.drives = c.drives;
        s.report = false;
        DosFiles dos(s);
        EXPECT_EQ(dos.setdisk(2), c.count);
        EXPECT_EQ(dos.drive_count(), c.count);
    }
    DosFiles dos(settings());
    EXPECT_EQ(dos.getdisk(), 2);
    for (int16_t unmapped : std::initializer_list<int16_t>{0, 4, 25, 26, -1}) {
        EXPECT_EQ(dos.setdisk(unmapped), 4);
        EXPECT_EQ(dos.getdisk(), 2) << unmapped;
    }
    EXPECT_EQ(dos.setdisk(3), 4);
    EXPECT_EQ(dos.getdisk(), 3);
    dos.reset();
    EXPECT_EQ(dos.getdisk(), 2);
}

TEST_F(DosFilesTest, ConfigurationMakesFoldersCanonicalAndReportsMissingOnes) {
    file("plain.txt");
    fs::create_directory_symlink(drive_, root_ / "link");
    ProcessDirectory in(root_);
    DosFilesSettings s;
    s.drives = {{'E', "drive/../drive"}, {'F', "link"}, {'G', "missing"}, {'H', "drive/plain.txt"}, {'i', ""}};
    s.report = true;
    ::testing::internal::CaptureStderr();
    DosFiles dos;
    EXPECT_FALSE(dos.configure(s));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(dos.folder(4), drive_.string());
    EXPECT_EQ(dos.folder(5), drive_.string());
    EXPECT_EQ(dos.folder(2), "/");
    EXPECT_FALSE(dos.mapped(6));
    EXPECT_FALSE(dos.mapped(7));
    EXPECT_FALSE(dos.mapped(8));
    ASSERT_EQ(dos.problems().size(), 3u);
    EXPECT_NE(dos.problems()[0].find("G: missing: no such folder"), std::string::npos) << dos.problems()[0];
    EXPECT_NE(dos.problems()[1].find("H: drive/plain.txt: not a folder"), std::string::npos) << dos.problems()[1];
    EXPECT_EQ(dos.problems()[2], "drive I: no folder given; the drive is not mapped");
    const std::string name = std::string(message_name()) + ": ";
    EXPECT_EQ(err, name + dos.problems()[0] + "\n" + name + dos.problems()[1] + "\n" + name + dos.problems()[2] + "\n");
    EXPECT_EQ(dos.getcurdir(7, nullptr, 0), -1);
    EXPECT_EQ(names(dos, "E:\\*.*"), (Strings{"PLAIN.TXT"}));
}

// ---- critical errors

TEST_F(DosFilesTest, DriveThatCannotBeReadConsultsTheHandlerAndFailsQuietly) {
    dir("removable");
    DosFilesSettings s = settings();
    s.drives.push_back({'E', (drive_ / "removable").string()});
    s.report = true;
    DosFiles dos(s);
    fs::remove(drive_ / "removable");  // the medium is taken out
    dos.set_critical_error_handler(logging_handler);
    ::testing::internal::CaptureStderr();
    char dir[66];
    DosFind find;
    EXPECT_EQ(dos.getcurdir(5, dir, sizeof dir), -1);
    EXPECT_EQ(g_handler.calls, 1);
    EXPECT_EQ(g_handler.last_code, CRITICAL_NOT_READY);
    EXPECT_EQ(dos.findfirst("E:\\*.*", &find, ALL), -1);
    EXPECT_EQ(dos.last_error(), DosError::NotReady);
    EXPECT_EQ(g_handler.calls, 2);
    g_handler.answer = CRITICAL_IGNORE;
    EXPECT_EQ(dos.findfirst("E:\\*.*", &find, ALL), -1);
    g_handler.answer = CRITICAL_ABORT;  // nothing ends the program from inside a search
    EXPECT_EQ(dos.findfirst("E:\\*.*", &find, ALL), -1);
    EXPECT_EQ(g_handler.calls, 4);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    // Failures that are no drive failures do not consult it.
    EXPECT_EQ(dos.getcurdir(1, dir, sizeof dir), -1);
    EXPECT_EQ(dos.findfirst("D:\\NOPE\\*.*", &find, ALL), -1);
    EXPECT_EQ(g_handler.calls, 4);
    EXPECT_EQ(dos.critical_errors(), 4u);

    // Retry tries again, a few times at most.
    g_handler = HandlerLog{};
    g_handler.answer = CRITICAL_RETRY;
    EXPECT_EQ(dos.getcurdir(5, dir, sizeof dir), -1);
    EXPECT_EQ(g_handler.calls, DosFiles::CRITICAL_ATTEMPTS);
    g_handler = HandlerLog{};
    g_handler.answer = CRITICAL_RETRY;
    g_handler.recreate = drive_ / "removable";  // the medium is put back
    ASSERT_EQ(dos.findfirst("E:\\*.*", &find, ALL), 0);
    EXPECT_STREQ(find.name, "BACK.TXT");
    EXPECT_EQ(g_handler.calls, 1);
    EXPECT_EQ(dos.getcurdir(5, dir, sizeof dir), 0);
}

TEST_F(DosFilesTest, WithoutAHandlerTheCallFailsAndOneLineSaysSo) {
    dir("removable");
    DosFilesSettings s = settings();
    s.drives.push_back({'E', (drive_ / "removable").string()});
    s.report = true;
    DosFiles dos(s);
    fs::remove(drive_ / "removable");
    ::testing::internal::CaptureStderr();
    DosFind find;
    EXPECT_EQ(dos.findfirst("E:\\*.*", &find, ALL), -1);
    EXPECT_EQ(dos.getcurdir(5, nullptr, 0), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string(message_name()) +
                  ": cannot read drive E: and no critical-error handler is installed; the call fails\n");
}

TEST_F(DosFilesTest, DriveFolderWithoutReadPermissionIsACriticalError) {
    dir("locked");
    DosFilesSettings s = settings();
    s.drives.push_back({'E', (drive_ / "locked").string()});
    as_unprivileged_user(
        [&] {
            DosFiles dos(s);
            fs::permissions(drive_ / "locked", fs::perms::none);
            dos.set_critical_error_handler(logging_handler);
            EXPECT_EQ(dos.getcurdir(5, nullptr, 0), -1);
            EXPECT_EQ(g_handler.calls, 1);
            EXPECT_EQ(g_handler.last_code, CRITICAL_NOT_READY);
            DosFind find;
            EXPECT_EQ(dos.findfirst("E:\\*.*", &find, ALL), -1);
            EXPECT_EQ(dos.last_error(), DosError::NotReady);
        },
        root_);
}

// ---- searches in progress

TEST_F(DosFilesTest, SearchesRunSideBySideAndAbandonedOnesMakeRoom) {
    file("a.txt");
    file("b.txt");
    file("sub/c.txt");
    DosFiles dos(settings());
    DosFind outer, inner;
    ASSERT_EQ(dos.findfirst("D:\\*.*", &outer, 0), 0);
    ASSERT_EQ(dos.findfirst("D:\\SUB\\*.*", &inner, 0), 0);
    EXPECT_STREQ(inner.name, "C.TXT");
    ASSERT_EQ(dos.findnext(&outer), 0);
    EXPECT_STREQ(outer.name, "B.TXT");
    EXPECT_EQ(dos.findnext(&inner), -1);

    // Many searches left unfinished: the oldest gives its place up.
    std::vector<DosFind> abandoned(DosFiles::SEARCHES + 1);
    for (DosFind& f : abandoned) ASSERT_EQ(dos.findfirst("D:\\*.*", &f, 0), 0);
    EXPECT_EQ(dos.findnext(&abandoned.back()), 0);
    EXPECT_EQ(dos.findnext(&outer), -1);  // the oldest
    DosFind restarted = abandoned.back();  // a record used again starts afresh
    ASSERT_EQ(dos.findfirst("D:\\SUB\\*.*", &restarted, 0), 0);
    EXPECT_STREQ(restarted.name, "C.TXT");
    DosFind never{};
    EXPECT_EQ(dos.findnext(&never), -1);
    EXPECT_EQ(dos.findnext(nullptr), -1);
    EXPECT_EQ(dos.findfirst(nullptr, &never, 0), -1);
}

// ---- splitting and joining paths

// Buffers of exactly the documented sizes on the heap, so that a byte past
// the end is caught.
struct SplitBuffers {
    std::unique_ptr<char[]> drive = std::make_unique<char[]>(DOS_MAXDRIVE);
    std::unique_ptr<char[]> dir = std::make_unique<char[]>(DOS_MAXDIR);
    std::unique_ptr<char[]> name = std::make_unique<char[]>(DOS_MAXFILE);
    std::unique_ptr<char[]> ext = std::make_unique<char[]>(DOS_MAXEXT);
    uint16_t split(const std::string& path) {
        return dos_fnsplit(path.c_str(), drive.get(), dir.get(), name.get(), ext.get());
    }
    Strings parts() const { return {drive.get(), dir.get(), name.get(), ext.get()}; }
};

TEST(DosPathsTest, FnsplitGivesTheFourPartsAndCutsWhatDoesNotFit) {
    const std::string long_dir = "\\" + std::string(100, 'D') + "\\";
    constexpr uint16_t DRV = FNSPLIT_DRIVE, DIR = FNSPLIT_DIRECTORY, NAME = FNSPLIT_FILENAME,
                       EXT = FNSPLIT_EXTENSION;
    struct Case {
        std::string path;
        Strings parts;
        uint16_t flags;
    };
    const Case cases[] = {
        {"C:\\DOC\\README.TXT", {"C:", "\\DOC\\", "README", ".TXT"}, DRV | DIR | NAME | EXT},
        {"C:\\DOC\\", {"C:", "\\DOC\\", "", ""}, DRV | DIR},
        {"C:\\", {"C:", "\\", "", ""}, DRV | DIR},
        {"A:NAME", {"A:", "", "NAME", ""}, DRV | NAME},
        {"*.*", {"", "", "*", ".*"}, FNSPLIT_WILDCARDS | NAME | EXT},
        {"C:\\A\\..", {"C:", "\\A\\", "..", ""}, DRV | DIR | NAME},
        {"", {"", "", "", ""}, 0},
        {"C:" + long_dir + "F.TXT", {"C:", long_dir.substr(0, DOS_MAXDIR - 1), "F", ".TXT"},
         DRV | DIR | NAME | EXT | FNSPLIT_CUT},
        {"VERYLONGNAME.TEXT", {"", "", "VERYLONG", ".TEX"}, NAME | EXT | FNSPLIT_CUT},
        {"ARCHIVE.TAR.GZ", {"", "", "ARCHIVE.", ".GZ"}, NAME | EXT | FNSPLIT_CUT},
    };
    for (const Case& c : cases) {
        SplitBuffers b;
        EXPECT_EQ(b.split(c.path), c.flags) << c.path;
        EXPECT_EQ(b.parts(), c.parts) << c.path;
    }
    // Outputs may be left out; what is not written cannot be cut.
    auto dir = std::make_unique<char[]>(DOS_MAXDIR);
    EXPECT_EQ(dos_fnsplit("C:\\DOC\\VERYLONGNAME.TXT", nullptr, dir.get(), nullptr, nullptr), DRV | DIR | NAME | EXT);
    EXPECT_STREQ(dir.get(), "\\DOC\\");
    SplitBuffers b;
    b.split("C:\\X\\Y.Z");
    EXPECT_EQ(dos_fnsplit(nullptr, b.drive.get(), b.dir.get(), b.name.get(), b.ext.get()), 0);
    EXPECT_EQ(b.parts(), (Strings{"", "", "", ""}));
}

TEST(DosPathsTest, FnmergeJoinsThePartsIntoTheCallersBuffer) {
    struct Case {
        const char *drive, *dir, *name, *ext;
        size_t size;
        const char* expected;
        int16_t result;
    };
    const Case cases[] = {
        {"C:", "\\DOC\\", "README", ".TXT", DOS_MAXPATH, "C:\\DOC\\README.TXT", 1},
        {"C:", "\\DOC\\", "FILE.TXT      ", "", DOS_MAXPATH, "C:\\DOC\\FILE.TXT      ", 1},
        {"C", "\\DOC", "README", "TXT", DOS_MAXPATH, "C:\\DOC\\README.TXT", 1},
        {"C:", "\\", nullptr, nullptr, DOS_MAXPATH, "C:\\", 1},
        {"C:", "\\DOC", nullptr, nullptr, DOS_MAXPATH, "C:\\DOC", 1},
        {nullptr, nullptr, "NAME", nullptr, DOS_MAXPATH, "NAME", 1},
        {"C:", "\\DOC\\", "README", ".TXT", 18, "C:\\DOC\\README.TXT", 1},
        {"C:", "\\DOC\\", "README", ".TXT", 17, "C:\\DOC\\README.TX", 0},
        {"C:", "\\DOC\\", "README", ".TXT", 8, "C:\\DOC\\", 0},
        {"C:", "\\DOC\\", "README", ".TXT", 1, "", 0},
    };
    for (const Case& c : cases) {
        auto path = std::make_unique<char[]>(c.size);
        EXPECT_EQ(dos_fnmerge(path.get(), c.size, c.drive, c.dir, c.name, c.ext), c.result) << c.expected;
        EXPECT_STREQ(path.get(), c.expected);
    }
    EXPECT_EQ(dos_fnmerge(nullptr, 80, "C:", "\\", "X", ".Y"), 0);
    // Split and joined again, a path comes back whole.
    SplitBuffers b;
    b.split("C:\\DOC\\SUB\\README.TXT");
    char joined[DOS_MAXPATH];
    EXPECT_EQ(dos_fnmerge(joined, sizeof joined, b.drive.get(), b.dir.get(), b.name.get(), b.ext.get()), 1);
    EXPECT_STREQ(joined, "C:\\DOC\\SUB\\README.TXT");
}

}  // namespace
}  // namespace somarik::host
