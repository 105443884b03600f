// Running a program in the page: the host options (from the page's address),
// the font the page brought, the machine, and the end of the run.
#pragma once

#include <cstdint>
#include <string>

#include <somarik/host/run/options.h>
#include <somarik/host/run/runner.h>
#include <somarik/host/web/web_bridge.h>

namespace somarik::host {

// Where the page puts the double-byte font it fetched (a plain PCF file).
constexpr char WEB_FONT_FILE[] = "/fonts/j90-16.pcf";

// Parses the options the page passed and refuses those that need a file
// system or a terminal (--headless, --script, --screenshot, --font, --drive).
// On a bad option returns false with a message naming it.
bool parse_web_options(int argc, const char* const* argv, HostOptions* out, std::string* error);

// Runs the entry on a WebMachine: the font is used when the page brought it
// (else the system's fallback glyph), the clock starts at --clock or the
// page's local time. Returns the exit status, which the page is told too.
int run_web(const WebBridge& bridge, int argc, const char* const* argv, ProgramEntry entry, const char* program);

}  // namespace somarik::host
