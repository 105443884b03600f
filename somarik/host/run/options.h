// Host options, parsed before the program's own entry runs (the program
// itself takes no arguments).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <somarik/host/machine/drive_map.h>
#include <somarik/host/machine/heap.h>

namespace somarik::host {

struct HostOptions {
    bool headless = false;
    std::string script;  // "" none, "-" standard input
    std::string screenshot;  // written when the run ends
    bool no_mouse = false;
    uint32_t heap = Heap::DEFAULT_BUDGET;
    std::string font;  // 16x16 double-byte font file
    uint32_t clock_ms = 9u * 3600u * 1000u;  // headless start time of day
    bool clock_given = false;  // --clock was given (a window host otherwise uses the local time)
    int scale = 0;  // window scale, 0 = host default
    std::vector<DriveMap> drives;
    bool help = false;
};

// Parses argv[1..]. On a bad option returns false with a message naming it.
bool parse_options(int argc, const char* const* argv, HostOptions* out, std::string* error);
std::string options_usage(const char* program);

}  // namespace somarik::host
