// The board's drive C:, built from board/drive (C:\AUTOEXEC.BAT, CONFIG.SYS,
// DOCS\README.TXT, DOCS\NOTES.TXT, GAMES\): listed, searched and read through
// the DOS services, and every write refused as on a write-protected disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <somarik/host/board/board_drive.h>
#include <somarik/host/machine/dos_services.h>
#include <somarik/host/machine/file_services.h>

namespace somarik::host {
namespace {

// Runs the DOS-style search, file and drive calls against the fixed contents of the board's drive
// and checks both the results and what each call leaves in its out parameters. Searches are mostly
// flattened by listing() into strings that a table can compare, while file tests carry one handle
// from open to read, write or close. The fixture resets the drive before each test, which matters
// because HasSoManyHandles ends with its handles still open.
class BoardDrive : public ::testing::Test {
protected:
    void SetUp() override { board_drive_reset(); }
};

using FindFirst = int16_t (*)(const char*, DosFind*, uint8_t);

// "NAME attribute" of every entry a search finds.
std::vector<std::string> listing(const char* pattern, uint8_t attribute, FindFirst first = dos_findfirst) {
    std::vector<std::string> found;
    DosFind find{};
    // Any nonzero result ends the loop, so a missing folder, a wrong drive and a pattern without
    // matches all come out as an empty list.
    for (int16_t r = first(pattern, &find, attribute); r == 0; r = dos_findnext(&find))
        found.push_back(std::string(find.name) + " " + std::to_string(find.attribute));
    return found;
}

using List = std::vector<std::string>;

TEST_F(BoardDrive, ListsItsFoldersAsTheDesktopDrivesDo) {
    struct Case {
        const char* pattern;
        uint8_t attribute;
        List expected;
    };
    // The directory attribute adds folders to the files instead of selecting them alone: C:\*.*
    // gives two entries with 0 and four with it. Entries are expected in exactly this order; 32 is
    // the archive bit and 16 the directory bit.
    const Case cases[] = {
        {"C:\\*.*", 0, {"AUTOEXEC.BAT 32", "CONFIG.SYS 32"}},
        {"C:\\*.*", DOS_ATTR_DIRECTORY, {"AUTOEXEC.BAT 32", "CONFIG.SYS 32", "DOCS 16", "GAMES 16"}},
        {"\\DOCS\\*.TXT", 0, {"NOTES.TXT 32", "README.TXT 32"}},
        {"c:\\docs\\*.*", DOS_ATTR_DIRECTORY, {". 16", ".. 16", "NOTES.TXT 32", "README.TXT 32"}},
        {"C:\\GAMES\\*.*", DOS_ATTR_DIRECTORY, {". 16", ".. 16"}},  // its placeholder for git is left out
        {"C:\\?ONFIG.*", 0, {"CONFIG.SYS 32"}},
        {"C:\\*.EXE", 0, {}},
        {"C:\\NOPE\\*.*", DOS_ATTR_DIRECTORY, {}},
        {"C:\\DOCS\\..\\*.*", DOS_ATTR_DIRECTORY, {}},  // no way up out of a folder by name
        {"A:\\*.*", DOS_ATTR_DIRECTORY, {}},
        {"C:\\", DOS_ATTR_DIRECTORY, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(listing(c.pattern, c.attribute), c.expected) << c.pattern;
        // The image's files are not read-only: the listing search gives the same.
        EXPECT_EQ(listing(c.pattern, c.attribute, dos_findfirst_listing), c.expected) << c.pattern;
    }
}

TEST_F(BoardDrive, KeepsSearchesApartAndEndsThem) {
    DosFind a{}, b{};
    ASSERT_EQ(dos_findfirst("C:\\*.*", &a, 0), 0);
    ASSERT_EQ(dos_findfirst("C:\\DOCS\\*.*", &b, 0), 0);
    EXPECT_STREQ(a.name, "AUTOEXEC.BAT");
    EXPECT_STREQ(b.name, "NOTES.TXT");
    ASSERT_EQ(dos_findnext(&a), 0);
    EXPECT_STREQ(a.name, "CONFIG.SYS");
    EXPECT_EQ(dos_findnext(&a), -1);
    EXPECT_EQ(dos_findnext(&a), -1);  // ended: stays ended
    // The position belongs to each DosFind, so b goes on from NOTES.TXT although a has been run to
    // its end in between.
    ASSERT_EQ(dos_findnext(&b), 0);
    EXPECT_STREQ(b.name, "README.TXT");
    // A zeroed record that no first search has filled counts as ended.
    DosFind never{};
    EXPECT_EQ(dos_findnext(&never), -1);
}

TEST_F(BoardDrive, ReadsFilesPieceByPiece) {
    int16_t handle = 0;
    // Lower case and trailing blanks must not matter: the file selector pads the names it hands
    // back.
    ASSERT_EQ(dos_file_open("C:\\DOCS\\readme.txt   ", DOS_FILE_READ, &handle), DOS_FILE_OK);
    ASSERT_GT(handle, 0);
    char buffer[16] = {};
    uint32_t got = 0;
    ASSERT_EQ(dos_file_read(handle, buffer, 4, &got), DOS_FILE_OK);
    EXPECT_EQ(got, 4u);
    // Asks for 11 bytes where 4 of the file's 8 remain: a short read is still OK, and only the
    // count tells. The last byte of the buffer stays zero, which ends the string compared below.
    ASSERT_EQ(dos_file_read(handle, buffer + 4, sizeof buffer - 5, &got), DOS_FILE_OK);
    EXPECT_EQ(got, 4u);
    EXPECT_STREQ(buffer, "read me\n");
    EXPECT_EQ(dos_file_read(handle, buffer, 4, &got), DOS_FILE_OK);
    EXPECT_EQ(got, 0u);  // the end
    EXPECT_EQ(dos_file_close(handle), DOS_FILE_OK);
    EXPECT_EQ(dos_file_read(handle, buffer, 4, &got), DOS_FILE_BAD_HANDLE);
    EXPECT_EQ(dos_file_close(handle), DOS_FILE_BAD_HANDLE);

    DosFileInfo info{};
    ASSERT_EQ(dos_file_info("AUTOEXEC.BAT", &info), DOS_FILE_OK);  // the current drive and folder: C:\ .
    EXPECT_EQ(info.size, 10u);
    EXPECT_EQ(info.attribute, DOS_ATTR_ARCHIVE);
    ASSERT_EQ(dos_file_info("C:\\DOCS", &info), DOS_FILE_OK);
    EXPECT_EQ(info.attribute, DOS_ATTR_DIRECTORY);
}

TEST_F(BoardDrive, RefusesEveryWriteAndWhatNamesNoFile) {
    struct Case {
        const char* path;
        uint8_t mode;
        int16_t result;
    };
    // The folder is looked up before the write is refused: NEW.TXT is not allowed in the root, but
    // under the missing NOPE it is a path not found.
    const Case cases[] = {
        {"C:\\CONFIG.SYS", DOS_FILE_WRITE, DOS_FILE_NOT_ALLOWED},
        {"C:\\NEW.TXT", DOS_FILE_CREATE, DOS_FILE_NOT_ALLOWED},
        {"C:\\NOPE\\NEW.TXT", DOS_FILE_CREATE, DOS_FILE_PATH_NOT_FOUND},
        {"C:\\DOCS", DOS_FILE_READ, DOS_FILE_NOT_ALLOWED},  // a folder
        {"C:\\NONE.TXT", DOS_FILE_READ, DOS_FILE_NOT_FOUND},
        {"C:\\NOPE\\A.TXT", DOS_FILE_READ, DOS_FILE_PATH_NOT_FOUND},
        {"D:\\A.TXT", DOS_FILE_READ, DOS_FILE_INVALID_DRIVE},
        {"C:\\*.SYS", DOS_FILE_READ, DOS_FILE_BAD_NAME},
        {"C:\\DOCS\\", DOS_FILE_READ, DOS_FILE_BAD_NAME},
        {"", DOS_FILE_READ, DOS_FILE_BAD_NAME},
        {"C:\\CONFIG.SYS", 7, DOS_FILE_NOT_ALLOWED},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that the 0 expected below proves a failed open sets the handle itself.
        int16_t handle = -1;
        EXPECT_EQ(dos_file_open(c.path, c.mode, &handle), c.result) << c.path;
        EXPECT_EQ(handle, 0) << c.path;
    }
    int16_t handle = 0;
    ASSERT_EQ(dos_file_open("C:\\CONFIG.SYS", DOS_FILE_READ, &handle), DOS_FILE_OK);
    EXPECT_EQ(dos_file_write(handle, "x", 1), DOS_FILE_NOT_ALLOWED);
    // The refused write leaves the handle open, so it can still be given up.
    EXPECT_EQ(dos_file_abandon(handle), DOS_FILE_OK);
}

TEST_F(BoardDrive, HasSoManyHandles) {
    int16_t handle = 0;
    for (int i = 0; i < DOS_FILE_MAX_OPEN; ++i) ASSERT_EQ(dos_file_open("C:\\CONFIG.SYS", DOS_FILE_READ, &handle), DOS_FILE_OK);
    EXPECT_EQ(dos_file_open("C:\\CONFIG.SYS", DOS_FILE_READ, &handle), DOS_FILE_TOO_MANY_OPEN);
    // Handles run up to DOS_FILE_MAX_OPEN itself; once this one is closed it is the only one free,
    // so the next open must return it.
    EXPECT_EQ(dos_file_close(DOS_FILE_MAX_OPEN), DOS_FILE_OK);
    EXPECT_EQ(dos_file_open("C:\\CONFIG.SYS", DOS_FILE_READ, &handle), DOS_FILE_OK);
    EXPECT_EQ(handle, DOS_FILE_MAX_OPEN);
}

TEST_F(BoardDrive, ItsOnlyDriveIsCAtItsRoot) {
    EXPECT_EQ(dos_getdisk(), 2);
    // Drives count from 0 for A:, so this asks for A: and the current drive stays 2, C:.
    EXPECT_EQ(dos_setdisk(0), 3);
    EXPECT_EQ(dos_getdisk(), 2);
    char dir[8] = "junk";
    // Here 0 means the current drive and 1 means A:. The root comes back as an empty string,
    // replacing the junk.
    EXPECT_EQ(dos_getcurdir(0, dir, sizeof dir), 0);
    EXPECT_STREQ(dir, "");
    EXPECT_EQ(dos_getcurdir(1, dir, sizeof dir), -1);
    char cwd[8];
    EXPECT_EQ(dos_getcwd(cwd, sizeof cwd), 1);
    EXPECT_STREQ(cwd, "C:\\");
    // "C:\" needs four bytes with its ending zero; with three the call fails and empties the
    // buffer.
    EXPECT_EQ(dos_getcwd(cwd, 3), 0);
    EXPECT_STREQ(cwd, "");
}

}  // namespace
}  // namespace somarik::host
