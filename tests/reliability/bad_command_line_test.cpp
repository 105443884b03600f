// Bad input on the command line of the real programs: every host option with
// a wrong value, and every script action with missing, extra or wrong
// arguments. Each stops the program before it starts, with a message that
// names the option or the script line, the usage, and exit status 2. Values
// the host can only refuse once it runs (a font, a drive) get their message
// and the documented fallback instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/run_process.h"

namespace somarik {
namespace {

using testing::ProcessResult;
using testing::run_process;
using testing::temp_folder;
using testing::write_file;

namespace fs = std::filesystem;

std::vector<std::string> programs() {
    std::vector<std::string> p = {SOMARIK_DEMO_PATH};
#ifdef SOMARIK_GALLERY_PATH
    p.push_back(SOMARIK_GALLERY_PATH);
#endif
    return p;
}

std::string name_of(const std::string& path) { return fs::path(path).filename().string(); }

bool program_ran(const ProcessResult& r) {
    return r.err.find("input script ended") != std::string::npos || r.err.find("the program ended with exit status") != std::string::npos;
}

TEST(BadOptions, EveryOptionWithAWrongValueStopsBeforeTheProgramStarts) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"stray"}, "unknown option stray"},
        {{"-headless"}, "unknown option -headless"},
        {{"--script"}, "--script needs a value"},
        {{"--script", ""}, "--script needs a file name"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", "shot.gif"}, "--screenshot shot.gif: the file name must end in .png or .pbm"},
        {{"--screenshot", "shot"}, "--screenshot shot: the file name must end in .png or .pbm"},
        {{"--screenshot", ""}, "--screenshot : the file name must end in .png or .pbm"},
        {{"--heap"}, "--heap needs a value"},
        {{"--heap", "lots"}, "--heap lots: expected a byte count from 0 to 67108864"},
        {{"--heap", "-1"}, "--heap -1: expected a byte count"},
        {{"--heap", "67108865"}, "--heap 67108865: expected a byte count"},
        {{"--heap", "99999999999999999999"}, "--heap 99999999999999999999: expected"},
        {{"--heap", "0x4000"}, "--heap 0x4000: expected"},
        {{"--heap", "1e6"}, "--heap 1e6: expected"},
        {{"--heap", " 4096"}, "--heap  4096: expected"},
        {{"--heap", ""}, "--heap : expected"},
        {{"--font"}, "--font needs a value"},
        {{"--font", ""}, "--font needs a file name"},
        {{"--clock"}, "--clock needs a value"},
        {{"--clock", "9:00"}, "--clock 9:00: expected HH:MM:SS"},
        {{"--clock", "24:00:00"}, "--clock 24:00:00: the hour is out of range (00 to 23)"},
        {{"--clock", "25:00:00"}, "--clock 25:00:00: the hour is out of range"},
        {{"--clock", "12:60:00"}, "--clock 12:60:00: the minute is out of range (00 to 59)"},
        {{"--clock", "12:00:60"}, "--clock 12:00:60: the second is out of range (00 to 59)"},
        {{"--clock", "ab:cd:ef"}, "--clock ab:cd:ef"},
        {{"--clock", "12:00:00x"}, "--clock 12:00:00x"},
        {{"--clock", "-1:00:00"}, "--clock -1:00:00"},
        {{"--clock", "00:+1:00"}, "--clock 00:+1:00: expected HH:MM:SS"},
        {{"--clock", "00: 1:00"}, "--clock 00: 1:00: expected HH:MM:SS"},
        {{"--clock", "00:00:-1"}, "--clock 00:00:-1: expected HH:MM:SS"},
        {{"--clock", ""}, "--clock : expected"},
        {{"--scale"}, "--scale needs a value"},
        {{"--scale", "0"}, "--scale 0: expected 1 to 8"},
        {{"--scale", "9"}, "--scale 9: expected 1 to 8"},
        {{"--scale", "-1"}, "--scale -1"},
        {{"--scale", "2x"}, "--scale 2x"},
        {{"--scale", ""}, "--scale : expected"},
        {{"--drive"}, "--drive needs a value"},
        {{"--drive", "1=/tmp"}, "--drive 1=/tmp: expected a drive letter, = and a folder"},
        {{"--drive", "D/tmp"}, "--drive D/tmp"},
        {{"--drive", "D="}, "--drive D="},
        {{"--drive", ""}, "--drive : expected"},
    };
    const std::string dir = temp_folder("bad_options");
    const std::string never = dir + "/never.png";
    for (const std::string& program : programs()) {
        for (const Case& c : cases) {
            std::vector<std::string> args = {"--headless", "--screenshot", never};
            args.insert(args.end(), c.args.begin(), c.args.end());
            ProcessResult r = run_process(program, args);
            const std::string what = name_of(program) + " " + c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
            EXPECT_EQ(r.status, 2) << what << "\n" << r.err;
            EXPECT_NE(r.err.find(name_of(program) + ": " + c.says), std::string::npos) << what << "\n" << r.err;
            EXPECT_NE(r.err.find("usage: "), std::string::npos) << what;
            EXPECT_FALSE(program_ran(r)) << what << "\n" << r.err;
            EXPECT_FALSE(fs::exists(never)) << what << ": a program that did not start wrote a screenshot";
        }
    }
}

TEST(BadOptions, ValuesOnlyTheRunningHostCanRefuseGetTheirFallback) {
    const std::string dir = temp_folder("late_options");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--font", write_file(dir, "empty.pcf", "")}, "empty.pcf: the file is empty"},
        {{"--font", write_file(dir, "letter.pcf", "Dear reader,\n")}, "letter.pcf: not a PCF font"},
        {{"--drive", "D=" + dir + "/no-such-folder"}, "the drive is not mapped"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--script", "-", "--screenshot", dir + "/out.png"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProcessResult r = run_process(SOMARIK_DEMO_PATH, args, "key Enter\n");
        EXPECT_EQ(r.status, 0) << c.args[0] << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args[0] << "\n" << r.err;
        EXPECT_NE(r.err.find("input script ended"), std::string::npos) << c.args[0] << "\n" << r.err;
        EXPECT_TRUE(fs::exists(dir + "/out.png")) << c.args[0];
        fs::remove(dir + "/out.png");
    }
}

// A file the command line names that is not there at all is a mistake in the
// command, found before the program starts.
TEST(BadOptions, ANamedFileThatIsNotThereStopsBeforeTheProgramStarts) {
    const std::string dir = temp_folder("missing_named_files");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--font", dir + "/missing.pcf"}, "--font " + dir + "/missing.pcf: there is no such file"},
        {{"--font", dir + "/no/folder/f.pcf"}, "--font " + dir + "/no/folder/f.pcf: there is no such file"},
        {{"--script", dir + "/missing.script"}, dir + "/missing.script: cannot open: No such file or directory"},
    };
    for (const std::string& program : programs()) {
        for (const Case& c : cases) {
            std::vector<std::string> args = {"--headless"};
            args.insert(args.end(), c.args.begin(), c.args.end());
            ProcessResult r = run_process(program, args);
            EXPECT_EQ(r.status, 2) << c.args[0] << "\n" << r.err;
            EXPECT_NE(r.err.find(name_of(program) + ": " + c.says), std::string::npos) << r.err;
            EXPECT_FALSE(program_ran(r)) << r.err;
        }
    }
}

// A script that cannot be read is as bad as one that cannot be opened: a
// folder is not an empty script.
TEST(BadOptions, AScriptThatCannotBeReadStopsBeforeTheProgramStarts) {
    const std::string dir = temp_folder("unreadable_script");
    ProcessResult r = run_process(SOMARIK_DEMO_PATH, {"--headless", "--script", dir});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(dir + ": cannot read: Is a directory"), std::string::npos) << r.err;
    EXPECT_FALSE(program_ran(r)) << r.err;
}

// A screenshot asked for on the command line that cannot be written is found
// out before the run, not when the screen it should show is gone.
TEST(BadOptions, AScreenshotThatCannotBeWrittenIsRefusedBeforeTheRun) {
    const std::string dir = temp_folder("unwritable_shot");
    ProcessResult r = run_process(SOMARIK_DEMO_PATH,
                                  {"--headless", "--script", "-", "--screenshot", dir + "/no/such/folder/x.png"}, "");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("x.png"), std::string::npos) << r.err;
    EXPECT_FALSE(program_ran(r)) << r.err;
}

// ---- scripts

struct ScriptCase {
    const char* line;
    const char* says;
};

// Every action, with missing, extra and wrong arguments, and actions that do
// not exist.
const ScriptCase kBadLines[] = {
    {"key", "missing argument: key NAME"},
    {"key Enter Esc", "too many arguments: key NAME"},
    {"key Return", "unknown key \"Return\""},
    {"key F11", "unknown key \"F11\""},
    {"key 0x", "unknown key \"0x\""},
    {"key 0x12345", "unknown key \"0x12345\""},
    {"key 0xZZ", "unknown key \"0xZZ\""},
    {"type", "missing argument: type TEXT"},
    {"type ", "missing argument: type TEXT"},
    {"type caf\xC3\xA9", "type: U+00E9 \"\xC3\xA9\" cannot be typed (the system has no code for it)"},
    {"type tab\there", "type: U+0009 cannot be typed"},
    {"alt now", "too many arguments: alt"},
    {"move", "missing argument: move X Y"},
    {"move 10", "missing argument: move X Y"},
    {"move 10 20 30", "too many arguments: move X Y"},
    {"move ten 20", "bad coordinates \"ten 20\""},
    {"move 40000 1", "bad coordinates \"40000 1\""},
    {"move 1.5 2", "bad coordinates"},
    {"press 10", "missing argument: press [X Y]"},
    {"press 1 2 3", "too many arguments: press [X Y]"},
    {"press a b", "bad coordinates \"a b\""},
    {"release 10", "missing argument: release [X Y]"},
    {"release 1 2 3", "too many arguments: release [X Y]"},
    {"release 1 -40000", "bad coordinates"},
    {"hold", "missing argument: hold N"},
    {"hold 1 2", "too many arguments: hold N"},
    {"hold 0", "hold: N must be a whole number from 1 to 1000000"},
    {"hold -3", "hold: N must be"},
    {"hold 1000001", "hold: N must be"},
    {"hold many", "hold: N must be"},
    {"wait", "missing argument: wait MS"},
    {"wait 5 6", "too many arguments: wait MS"},
    {"wait -5", "wait: MS must be a whole number from 0 to 86400000"},
    {"wait 86400001", "wait: MS must be"},
    {"wait soon", "wait: MS must be"},
    {"shot", "missing argument: shot FILE"},
    {"shot a.png b.png", "too many arguments: shot FILE"},
    {"shot out.jpg", "shot: the file name must end in .png or .pbm"},
    {"shot out", "shot: the file name must end in .png or .pbm"},
    {"jump 3", "unknown action \"jump\""},
    {"KEY Enter", "unknown action \"KEY\""},
    {"keyEnter", "unknown action \"keyEnter\""},
};

TEST(BadScripts, EveryActionWithWrongArgumentsNamesItsLineAndStopsBeforeTheProgramStarts) {
    const std::string dir = temp_folder("bad_script_lines");
    for (const ScriptCase& c : kBadLines) {
        // The bad line is the third: a good line and a comment come first.
        const std::string script = write_file(dir, "bad.script", std::string("key Enter\n# a comment\n") + c.line +
                                                                      "\nkey Enter\n");
        ProcessResult r = run_process(SOMARIK_DEMO_PATH, {"--headless", "--script", script});
        EXPECT_EQ(r.status, 2) << c.line << "\n" << r.err;
        EXPECT_NE(r.err.find(script + ":3: " + c.says), std::string::npos) << c.line << "\n" << r.err;
        EXPECT_FALSE(program_ran(r)) << c.line << "\n" << r.err;
    }
}

TEST(BadScripts, EmptyBlankAndCommentOnlyScriptsRunTheProgramUntouched) {
    const std::string dir = temp_folder("empty_scripts");
    for (const char* text : {"", "\n\n\n", "# nothing but a comment\n   \n\t\n", "   # indented comment"}) {
        const std::string script = write_file(dir, "empty.script", text);
        ProcessResult r = run_process(SOMARIK_DEMO_PATH, {"--headless", "--script", script});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("input script ended"), std::string::npos) << r.err;
    }
    ProcessResult from_stdin = run_process(SOMARIK_DEMO_PATH, {"--headless", "--script", "-"}, "");
    EXPECT_EQ(from_stdin.status, 0) << from_stdin.err;
}

// What a program sees of a script must not depend on how its lines end.
TEST(BadScripts, WindowsLineEndsAndAMissingLastNewlineReadAsUsual) {
    const std::string dir = temp_folder("line_ends");
    const std::string lines = "key Enter\nkey Right\nkey Down\nkey Down\nkey Enter";
    std::vector<std::string> shots;
    int i = 0;
    for (const std::string& text : {lines + "\n", std::string("key Enter\r\nkey Right\r\nkey Down\r\nkey Down\r\nkey Enter\r\n"),
                                    lines}) {
        const std::string script = write_file(dir, "s" + std::to_string(i) + ".script", text);
        const std::string shot = dir + "/s" + std::to_string(i++) + ".pbm";
        ProcessResult r = run_process(SOMARIK_DEMO_PATH, {"--headless", "--script", script, "--screenshot", shot});
        EXPECT_EQ(r.status, 0) << r.err;
        std::ifstream in(shot, std::ios::binary);
        shots.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(shots[0].empty());
    EXPECT_EQ(shots[1], shots[0]) << "CRLF line ends";
    EXPECT_EQ(shots[2], shots[0]) << "no newline at the end";
}

TEST(BadScripts, ABinaryFileIsNotAScript) {
    const std::string dir = temp_folder("binary_scripts");
    const std::string nul_first = write_file(dir, "nul.script", std::string("key Enter\n\0\x01\x02", 13));
    ProcessResult r = run_process(SOMARIK_DEMO_PATH, {"--headless", "--script", nul_first});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(nul_first + ":2: not a text file (NUL byte)"), std::string::npos) << r.err;
    EXPECT_FALSE(program_ran(r));

    std::string noise;
    for (int b = 1; b < 256; ++b) noise += static_cast<char>(b == '\n' ? 1 : b);
    // A PNG is called a binary file at the line of its first NUL byte, however
    // its first line reads; bytes without a NUL are refused at their first line.
    struct Binary {
        std::string bytes;
        const char* says;
    } binaries[] = {
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), ":3: not a text file (NUL byte)"},
        {noise, ":1: "},
    };
    for (const Binary& b : binaries) {
        const std::string script = write_file(dir, "binary.script", b.bytes);
        r = run_process(SOMARIK_DEMO_PATH, {"--headless", "--script", script});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(script + b.says), std::string::npos) << r.err;
        EXPECT_FALSE(program_ran(r));
    }
}

// A message about a script line is one line of printable text, however odd
// the line's bytes are: control characters and raw bytes are not copied to
// the terminal, a binary file (a PNG, whose NUL bytes come after its first
// line) is called what it is, and a UTF-8 byte-order mark does not hide the
// first action.
TEST(BadScripts, MessagesAboutOddBytesArePrintable) {
    const std::string dir = temp_folder("odd_bytes");
    const std::string with_mark = write_file(dir, "mark.script", "\xEF\xBB\xBFkey Enter\n");
    ProcessResult marked = run_process(SOMARIK_DEMO_PATH, {"--headless", "--script", with_mark});
    EXPECT_EQ(marked.status, 0) << "a byte-order mark is not part of the first action\n" << marked.err;
    for (const std::string& text : {std::string("\x1b[2J\x07\xff\xfe garbage\n"),
                                    std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)}) {
        const std::string script = write_file(dir, "odd.script", text);
        ProcessResult r = run_process(SOMARIK_DEMO_PATH, {"--headless", "--script", script});
        EXPECT_EQ(r.status, 2) << r.err;
        size_t first = r.err.find(script);
        ASSERT_NE(first, std::string::npos) << r.err;
        std::string message = r.err.substr(first, r.err.find('\n', first) - first);
        for (unsigned char c : message) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int(c) << " in " << message;
    }
}

// A short script must not be able to exhaust the host's memory or keep it
// busy for hours: 40 lines of "hold 1000000" (520 bytes) ask for 40 million
// mouse samples, more than a script may, and are refused at the line that
// passes the limit.
TEST(BadScripts, AScriptThatAsksForMoreInputThanTheHostCanHoldIsRefused) {
    const std::string dir = temp_folder("huge_script");
    std::string text;
    for (int i = 0; i < 40; ++i) text += "hold 1000000\n";
    const std::string script = write_file(dir, "huge.script", text);
    // Under the sanitizers no address-space limit can be set: the run is
    // bounded in time instead.
    ProcessResult r = run_process("timeout", {"60", SOMARIK_DEMO_PATH, "--headless", "--script", script});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(script + ":"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace somarik
