#include <somarik/host/run/options.h>

#include <cctype>
#include <cstring>
#include <string>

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

}  // namespace

std::string options_usage(const char* program) {
    return std::string("usage: ") + program +
           " [--headless] [--script FILE] [--screenshot FILE] [--no-mouse] [--heap BYTES]\n"
           "       [--font FILE] [--clock HH:MM:SS] [--scale N] [--drive X=DIR]\n"
           "  --headless          no window; input from --script only\n"
           "  --script FILE       feed input from FILE (- = standard input)\n"
           "  --screenshot FILE   when the run ends, write the screen (.png or .pbm)\n"
           "  --no-mouse          no mouse driver installed\n"
           "  --heap BYTES        heap budget (default " +
           std::to_string(Heap::DEFAULT_BUDGET) +
           ")\n"
           "  --font FILE         16x16 double-byte font to use\n"
           "  --clock HH:MM:SS    start time of the headless clock (default 09:00:00)\n"
           "  --scale N           window scale (1 to 8; default: the largest that fits)\n"
           "  --drive X=DIR       map DOS drive X to the folder DIR (C: is / unless mapped)\n"
           "In a window: F12 writes a screenshot into the current folder; Shift+Insert or\n"
           "Ctrl+Shift+V types the clipboard's text.\n";
}

bool parse_options(int argc, const char* const* argv, HostOptions* out, std::string* error) {
    HostOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        auto value = [&](const char** v) {
            if (i + 1 >= argc) {
                *error = opt + " needs a value";
                return false;
            }
            *v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (opt == "--headless") {
            o.headless = true;
        } else if (opt == "--no-mouse") {
            o.no_mouse = true;
        } else if (opt == "--help" || opt == "-h") {
            o.help = true;
        } else if (opt == "--script") {
            if (!value(&v)) return false;
            if (*v == 0) return *error = "--script needs a file name", false;
            o.script = v;
        } else if (opt == "--screenshot") {
            if (!value(&v)) return false;
            if (!screenshot_extension_ok(v))
                return *error = std::string("--screenshot ") + v + ": the file name must end in .png or .pbm", false;
            o.screenshot = v;
        } else if (opt == "--heap") {
            if (!value(&v)) return false;
            std::optional<int64_t> bytes = parse_number(v, HEAP_RANGE);
            if (!bytes)
                return *error = std::string("--heap ") + v + ": expected a byte count from " + range_text(HEAP_RANGE),
                       false;
            o.heap = static_cast<uint32_t>(*bytes);
        } else if (opt == "--font") {
            if (!value(&v)) return false;
            if (*v == 0) return *error = "--font needs a file name", false;
            o.font = v;
        } else if (opt == "--clock") {
            if (!value(&v)) return false;
            std::string fault;
            if (!parse_clock(v, &o.clock_ms, &fault)) return *error = std::string("--clock ") + v + ": " + fault, false;
            o.clock_given = true;
        } else if (opt == "--scale") {
            if (!value(&v)) return false;
            std::optional<int64_t> scale = parse_number(v, SCALE_RANGE);
            if (!scale) return *error = std::string("--scale ") + v + ": expected " + range_text(SCALE_RANGE), false;
            o.scale = static_cast<int>(*scale);
        } else if (opt == "--drive") {
            if (!value(&v)) return false;
            char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
            if (letter < 'A' || letter > 'Z' || v[1] != '=' || v[2] == 0)
                return *error = std::string("--drive ") + v + ": expected a drive letter, = and a folder (D=/tmp)",
                       false;
            o.drives.push_back({letter, v + 2});
        } else {
            *error = "unknown option " + opt;
            return false;
        }
    }
    *out = std::move(o);
    return true;
}

}  // namespace somarik::host
