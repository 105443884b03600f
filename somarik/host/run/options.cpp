#include <somarik/host/run/options.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <somarik/host/picture/screenshot.h>
#include <somarik/host/run/number.h>

namespace somarik::host {

namespace {

constexpr NumberRange HEAP_RANGE = {0, 64 * 1024 * 1024};
constexpr NumberRange SCALE_RANGE = {1, 8};

// Two digits, exactly: no sign, no blank.
bool two_digits(const char* s, unsigned* out) {
    if (!std::isdigit(static_cast<unsigned char>(s[0])) || !std::isdigit(static_cast<unsigned char>(s[1])))
        return false;
    *out = static_cast<unsigned>((s[0] - '0') * 10 + (s[1] - '0'));
    return true;
}

// A time of day as HH:MM:SS; on a fault, what is wrong with it.
bool parse_clock(const char* s, uint32_t* out_ms, std::string* fault) {
    unsigned h = 0, m = 0, sec = 0;
    if (std::strlen(s) != 8 || s[2] != ':' || s[5] != ':' || !two_digits(s, &h) || !two_digits(s + 3, &m) ||
        !two_digits(s + 6, &sec))
        return *fault = "expected HH:MM:SS, such as 09:00:00", false;
    if (h > 23) return *fault = "the hour is out of range (00 to 23)", false;
    if (m > 59) return *fault = "the minute is out of range (00 to 59)", false;
    if (sec > 59) return *fault = "the second is out of range (00 to 59)", false;
    *out_ms = ((h * 60 + m) * 60 + sec) * 1000;
    return true;
}

// One option as the command line gives it, and the options it sets.
struct Given {
    std::string_view name;
    const char* value;  // nullptr for an option that takes none
    HostOptions* options;
    std::string* error;

    // "NAME needs WHAT": false.
    bool needs(std::string_view what) const {
        *error = std::string(name) + " needs " + std::string(what);
        return false;
    }
    // "NAME VALUE: WHY": false.
    bool refuse(std::string_view why) const {
        *error = std::string(name) + " " + value + ": " + std::string(why);
        return false;
    }
};

bool set_headless(const Given& g) { return g.options->headless = true; }
bool set_no_mouse(const Given& g) { return g.options->no_mouse = true; }
bool set_help(const Given& g) { return g.options->help = true; }

bool set_file_name(const Given& g, std::string* file) {
    if (*g.value == 0) return g.needs("a file name");
    *file = g.value;
    return true;
}
bool set_script(const Given& g) { return set_file_name(g, &g.options->script); }
bool set_font(const Given& g) { return set_file_name(g, &g.options->font); }

bool set_screenshot(const Given& g) {
    if (!screenshot_extension_ok(g.value)) return g.refuse("the file name must end in .png or .pbm");
    g.options->screenshot = g.value;
    return true;
}

// The value as a number within range, or nothing with a message saying
// what was expected.
std::optional<int64_t> number_value(const Given& g, NumberRange range, const std::string& expected) {
    std::optional<int64_t> n = parse_number(g.value, range);
    if (!n) g.refuse("expected " + expected);
    return n;
}

bool set_heap(const Given& g) {
    std::optional<int64_t> bytes = number_value(g, HEAP_RANGE, "a byte count from " + range_text(HEAP_RANGE));
    if (bytes) g.options->heap = static_cast<uint32_t>(*bytes);
    return bytes.has_value();
}

bool set_clock(const Given& g) {
    std::string fault;
    if (!parse_clock(g.value, &g.options->clock_ms, &fault)) return g.refuse(fault);
    g.options->clock_given = true;
    return true;
}

bool set_scale(const Given& g) {
    std::optional<int64_t> scale = number_value(g, SCALE_RANGE, range_text(SCALE_RANGE));
    if (scale) g.options->scale = static_cast<int>(*scale);
    return scale.has_value();
}

bool set_drive(const Given& g) {
    const char* v = g.value;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
    if (letter < 'A' || letter > 'Z' || v[1] != '=' || v[2] == 0)
        return g.refuse("expected a drive letter, = and a folder (D=/tmp)");
    g.options->drives.push_back({letter, v + 2});
    return true;
}

// An option: its name, the name of the value it takes (nullptr: none), what
// its line in the usage says it does (empty: it is not listed) and what it sets.
struct Option {
    const char* name;
    const char* value;
    std::string description;
    bool (*set)(const Given& given);
};

using OptionTable = std::array<Option, 11>;

// Every option, in the order the usage lists them. Made afresh for each use
// rather than kept: some descriptions are built from the values they name,
// and a table kept would be one more object for the reset to mind.
OptionTable option_table() {
    return {{
        {"--headless", nullptr, "no window; input from --script only", set_headless},
        {"--script", "FILE", "feed input from FILE (- = standard input)", set_script},
        {"--screenshot", "FILE", "when the run ends, write the screen (.png or .pbm)", set_screenshot},
        {"--no-mouse", nullptr, "no mouse driver installed", set_no_mouse},
        {"--heap", "BYTES", "heap budget (default " + std::to_string(Heap::DEFAULT_BUDGET) + ")", set_heap},
        {"--font", "FILE", "16x16 double-byte font to use", set_font},
        {"--clock", "HH:MM:SS", "start time of the headless clock (default 09:00:00)", set_clock},
        {"--scale", "N", "window scale (" + range_text(SCALE_RANGE) + "; default: the largest that fits)", set_scale},
        {"--drive", "X=DIR", "map DOS drive X to the folder DIR (C: is / unless mapped)", set_drive},
        // Not listed: these ask for the usage itself.
        {"--help", nullptr, "", set_help},
        {"-h", nullptr, "", set_help},
    }};
}

const Option* find_option(const OptionTable& options, std::string_view name) {
    for (const Option& o : options)
        if (name == o.name) return &o;
    return nullptr;
}

// How the usage writes an option: its name, then its value's name.
std::string spelled(const Option& o) { return o.value ? std::string(o.name) + " " + o.value : o.name; }

constexpr std::string_view USAGE_LEAD = "usage: ";
constexpr size_t SYNOPSIS_WIDTH = 76;  // of options on a line, after the lead and the program's name
constexpr size_t DESCRIPTION_COLUMN = 20;  // where what an option does starts, after two blanks

// The listed options in brackets, wrapped at SYNOPSIS_WIDTH; the lines after
// the first are indented as far as the lead.
std::string synopsis(const OptionTable& options) {
    std::string out, line;
    for (const Option& o : options) {
        if (o.description.empty()) continue;
        const std::string item = "[" + spelled(o) + "]";
        if (!line.empty() && line.size() + 1 + item.size() > SYNOPSIS_WIDTH) {
            out += line + "\n" + std::string(USAGE_LEAD.size(), ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + item;
    }
    return out + line + "\n";
}

// A line for each listed option: its name and value, then what it does.
std::string descriptions(const OptionTable& options) {
    std::string out;
    for (const Option& o : options) {
        if (o.description.empty()) continue;
        std::string left = spelled(o);
        left.resize(std::max(left.size() + 1, DESCRIPTION_COLUMN), ' ');
        out += "  " + left + o.description + "\n";
    }
    return out;
}

}  // namespace

std::string options_usage(const char* program) {
    const OptionTable options = option_table();
    return std::string(USAGE_LEAD) + program + " " + synopsis(options) + descriptions(options) +
           "In a window: F12 writes a screenshot into the current folder; Shift+Insert or\n"
           "Ctrl+Shift+V types the clipboard's text.\n";
}

bool parse_options(int argc, const char* const* argv, HostOptions* out, std::string* error) {
    const OptionTable options = option_table();
    HostOptions o;
    for (int i = 1; i < argc; ++i) {
        const Option* option = find_option(options, argv[i]);
        if (!option) return *error = std::string("unknown option ") + argv[i], false;
        Given given{argv[i], nullptr, &o, error};
        if (option->value) {
            if (i + 1 >= argc) return given.needs("a value");
            given.value = argv[++i];
        }
        if (!option->set(given)) return false;
    }
    *out = std::move(o);
    return true;
}

}  // namespace somarik::host
