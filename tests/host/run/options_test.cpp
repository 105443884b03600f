// The host options every program takes.
#include <gtest/gtest.h>

#include <vector>

#include <somarik/host/run/options.h>

namespace somarik::host {
namespace {

// Puts a program name in front of the arguments, as a real argv has, and hands them to
// parse_options; the tests then look at the filled HostOptions or at the error text. The list is
// taken by value, so the insertion leaves the caller's table alone. Between them the tests cover
// defaults and accepted values, refused values, and the usage text with the help option.
bool parse(std::vector<const char*> args, HostOptions* out, std::string* error) {
    args.insert(args.begin(), "prog");
    return parse_options(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(OptionsTest, DefaultsAndEveryOption) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, &o, &error));
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.heap, 262144u);
    // The clock is kept in milliseconds since midnight: 09:00:00 is 32,400,000.
    EXPECT_EQ(o.clock_ms, 9u * 3600u * 1000u);
    // The time alone cannot tell the default from a --clock 09:00:00, hence the separate flag.
    EXPECT_FALSE(o.clock_given);

    ASSERT_TRUE(parse({"--headless", "--script", "-", "--screenshot", "x.pbm", "--no-mouse", "--heap", "4096",
                       "--font", "f.pcf.gz", "--clock", "23:59:58", "--scale", "3", "--drive", "d=/tmp"},
                      &o, &error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.screenshot, "x.pbm");
    EXPECT_TRUE(o.no_mouse);
    EXPECT_EQ(o.heap, 4096u);
    EXPECT_EQ(o.font, "f.pcf.gz");
    // 82800 + 3540 + 58 = 86398 seconds, two short of midnight, with each field near its upper
    // limit.
    EXPECT_EQ(o.clock_ms, (23u * 3600u + 59u * 60u + 58u) * 1000u);
    EXPECT_TRUE(o.clock_given);
    EXPECT_EQ(o.scale, 3);
    // An ASSERT, because the next lines index drives[0], which must not be done on an empty list.
    ASSERT_EQ(o.drives.size(), 1u);
    // The letter was given as a small d and is stored as a capital; the folder is what follows the
    // equals sign.
    EXPECT_EQ(o.drives[0].letter, 'D');
    EXPECT_EQ(o.drives[0].folder, "/tmp");
}

TEST(OptionsTest, WrongValuesAreRefusedWithTheirName) {
    struct Case {
        std::vector<const char*> args;
        // A fragment looked for anywhere in the message. Some rows give the option with its
        // refused value, others only the option's name.
        const char* says;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--script"}, "--script needs a value"},
        {{"--script", ""}, "--script needs a file name"},
        {{"--screenshot", "a.gif"}, "--screenshot a.gif"},
        {{"--screenshot"}, "needs a value"},
        {{"--heap", "lots"}, "--heap lots"},
        {{"--heap", "-1"}, "--heap -1"},
        {{"--heap", "99999999999"}, "--heap"},
        {{"--heap", ""}, "--heap"},
        {{"--font", ""}, "--font needs a file name"},
        {{"--clock", "9:00"}, "--clock 9:00"},
        {{"--clock", "24:00:00"}, "--clock"},
        {{"--clock", "12:60:00"}, "--clock"},
        {{"--clock", "ab:cd:ef"}, "--clock"},
        {{"--clock", "00:+1:00"}, "--clock 00:+1:00"},  // two digits a field, no sign
        {{"--clock", "00: 1:00"}, "--clock 00: 1:00"},  // and no blank
        {{"--clock", "+1:00:00"}, "--clock +1:00:00"},
        {{"--scale", "0"}, "--scale 0"},
        {{"--scale", "9"}, "--scale"},
        {{"--scale", "2x"}, "--scale"},
        {{"--drive", "1=/tmp"}, "--drive"},
        {{"--drive", "D/tmp"}, "--drive"},
        {{"--drive", "D="}, "--drive"},
    };
    for (const Case& c : cases) {
        // Fresh options and a fresh error text for each row, so a message left by an earlier row
        // cannot satisfy a later one.
        HostOptions o;
        std::string error;
        EXPECT_FALSE(parse(c.args, &o, &error)) << c.args[0];
        EXPECT_NE(error.find(c.says), std::string::npos) << c.args[0] << " -> " << error;
    }
}

// The usage as it prints (made from the table the parser walks), and --help
// or -h, which it does not list.
TEST(OptionsTest, TheUsageAsItPrintsAndTheHelpOption) {
    // The text is compared whole, so a new option, a changed default or another line break in the
    // synopsis has to be carried over here.
    EXPECT_EQ(options_usage("prog"),
              "usage: prog [--headless] [--script FILE] [--screenshot FILE] [--no-mouse] [--heap BYTES]\n"
              "       [--font FILE] [--clock HH:MM:SS] [--scale N] [--drive X=DIR]\n"
              "  --headless          no window; input from --script only\n"
              "  --script FILE       feed input from FILE (- = standard input)\n"
              "  --screenshot FILE   when the run ends, write the screen (.png or .pbm)\n"
              "  --no-mouse          no mouse driver installed\n"
              "  --heap BYTES        heap budget (default 262144)\n"
              "  --font FILE         16x16 double-byte font to use\n"
              "  --clock HH:MM:SS    start time of the headless clock (default 09:00:00)\n"
              "  --scale N           window scale (1 to 8; default: the largest that fits)\n"
              "  --drive X=DIR       map DOS drive X to the folder DIR (C: is / unless mapped)\n"
              "In a window: F12 writes a screenshot into the current folder; Shift+Insert or\n"
              "Ctrl+Shift+V types the clipboard's text.\n");
    HostOptions o;
    std::string error;
    EXPECT_TRUE(parse({"--help"}, &o, &error) && o.help) << error;
    EXPECT_TRUE(parse({"-h"}, &o, &error) && o.help) << error;
    // The x is not swallowed as a value but read as an argument of its own, and a word without
    // dashes is refused in the same way as an unknown option.
    EXPECT_FALSE(parse({"--help", "x"}, &o, &error)) << "--help takes no value";
    EXPECT_EQ(error, "unknown option x");
}

}  // namespace
}  // namespace somarik::host
