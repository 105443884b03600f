/*
 * Carries one run from the page's arguments to an exit status. run_web settles the options, font
 * and start time, then configures the machine before the entry runs on it; each return path first
 * reports its status through bridge.ended.
 */
#include <somarik/host/web/web_run.h>

#include <cstdio>
#include <filesystem>

#include <somarik/host/web/web_machine.h>

namespace somarik::host {

namespace {

// The first match wins: with both a script and a font given, the message names --script.
const char* refused_option(const HostOptions& o) {
    if (o.headless) return "--headless";
    if (!o.script.empty()) return "--script";
    if (!o.screenshot.empty()) return "--screenshot";
    if (!o.font.empty()) return "--font";
    if (!o.drives.empty()) return "--drive";
    return nullptr;
}

}  // namespace

// Parses into a local, so *out is untouched on failure.
bool parse_web_options(int argc, const char* const* argv, HostOptions* out, std::string* error) {
    HostOptions o;
    if (!parse_options(argc, argv, &o, error)) return false;
    if (const char* refused = refused_option(o)) {
        *error = std::string(refused) + " is not available in the browser: the page has no files or terminal of its own";
        return false;
    }
    *out = std::move(o);
    return true;
}

int run_web(const WebBridge& bridge, int argc, const char* const* argv, ProgramEntry entry, const char* program) {
    HostOptions options;
    std::string error;
    if (!parse_web_options(argc, argv, &options, &error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        bridge.ended(2);
        return 2;
    }
    if (options.help) {
        std::fputs(options_usage(program).c_str(), stdout);
        bridge.ended(0);
        return 0;
    }
    std::error_code ec;
    // The error_code form returns false on a failed lookup instead of throwing; options.font then
    // stays empty, since --font was refused.
    if (std::filesystem::is_regular_file(WEB_FONT_FILE, ec)) options.font = WEB_FONT_FILE;
    // Testing clock_given keeps an explicit clock_ms of 0.
    uint32_t start = options.clock_given ? options.clock_ms : bridge.local_ms_of_day();
    WebMachine machine(bridge, start);
    configure_machine(machine, options);
    int status = run_on_machine(machine, options, entry, program);
    bridge.ended(status);
    return status;
}

}  // namespace somarik::host
