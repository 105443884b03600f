// A script file for a run: what is found before the program starts (all of a
// regular file, the first line of anything else) and what only when its line
// is reached.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include <somarik/host/machine/run_end.h>
#include <somarik/host/run/script_file.h>

#include "tests/support/temp_folder.h"

namespace somarik::host {
namespace {

using somarik::testing::TempFolder;

std::string open_fault(const std::string& path) {
    ScriptFile file;
    std::string error;
    EXPECT_FALSE(file.open(path, &error)) << path;
    return error;
}

TEST(ScriptFileTest, ARegularFileIsCheckedWholeBeforeTheRun) {
    TempFolder dir("script_file");
    std::string many;
    for (int i = 0; i < 5000; ++i) many += "key Down\n";
    struct Case {
        std::string text;
        std::string says;  // after the file's name
    } cases[] = {
        {many + "fly away\n", ":5001: unknown action \"fly\""},
        {many + "#" + std::string(LineReader::MAX_LINE_BYTES, 'x') + "\n", ":5001: the line is longer than 1048576 bytes"},
        // A binary file is called that, however its first line reads.
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), ":3: not a text file (NUL byte)"},
    };
    for (const Case& c : cases) {
        std::string path = dir.write("bad.script", c.text);
        EXPECT_EQ(open_fault(path).rfind(path + c.says, 0), 0u) << c.says;
    }
    EXPECT_EQ(open_fault(dir.str()), dir.str() + ": cannot read: Is a directory");
    EXPECT_EQ(open_fault(dir.str() + "/none.script"), dir.str() + "/none.script: cannot open: No such file or directory");
    EXPECT_EQ(open_fault("/proc/self/mem"), "/proc/self/mem: cannot read: Input/output error");
}

TEST(ScriptFileTest, ACheckedFileIsReadAgainFromItsStartForTheRun) {
    TempFolder dir("script_file_good");
    std::string path = dir.write("good.script", "key a\n\nalt\nhold 3\n");
    ScriptFile file;
    std::string error;
    ASSERT_TRUE(file.open(path, &error)) << error;
    std::vector<InputKind> kinds;
    InputTransition t;
    while (file.next(&t)) kinds.push_back(t.kind);
    EXPECT_EQ(kinds, (std::vector<InputKind>{InputKind::Key, InputKind::AltDown, InputKind::AltUp, InputKind::Mouse}));
    EXPECT_EQ(t.repeat, 3u);
}

// A pipe can be read once only: its first line is checked before the run,
// a later bad line ends the run when it is reached.
TEST(ScriptFileTest, APipesLaterLinesAreCheckedWhenTheyAreReached) {
    struct Case {
        const char* text;
        bool opens;
        const char* says;  // after the name
        int handed;
    } cases[] = {
        {"key a\nkey b\njump\nkey c\n", true, ":3: unknown action \"jump\"", 2},
        {"# first\n\nmove 1\n", false, ":3: missing argument: move X Y", 0},
        {"\0\0\0", false, ":1: not a text file (NUL byte)", 0},
    };
    for (const Case& c : cases) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        std::string text = c.text[0] == 0 ? std::string(3, '\0') : std::string(c.text);
        ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(ends[1]);
        const std::string name = "/dev/fd/" + std::to_string(ends[0]);
        ScriptFile file;
        std::string error;
        EXPECT_EQ(file.open(name, &error), c.opens) << c.text;
        ::close(ends[0]);  // the script keeps its own descriptor
        if (!c.opens) {
            EXPECT_EQ(error.rfind(name + c.says, 0), 0u) << error;
            continue;
        }
        int handed = 0;
        std::string failed;
        try {
            InputTransition t;
            while (file.next(&t)) ++handed;
        } catch (const ScriptFailed& f) {
            failed = f.message;
        }
        EXPECT_EQ(handed, c.handed);
        EXPECT_EQ(failed.rfind(name + c.says, 0), 0u) << failed;
    }
}

}  // namespace
}  // namespace somarik::host
