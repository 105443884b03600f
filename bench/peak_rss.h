// The peak resident memory of the headless demonstration: one child run of
// the real program on a scene script, its ru_maxrss read when it ends.
#pragma once

#include <string>

namespace somarik::bench {

struct PeakRss {
    bool ok = false;
    long kilobytes = 0;  // ru_maxrss: kibibytes on Linux
    int status = -1;  // the child's exit status
    std::string error;
};

// Runs `demo --headless --script SCRIPT`, SCRIPT being the scene script
// without its `shot` lines (written to a temporary file), standard output
// and error thrown away.
PeakRss demo_peak_rss(const std::string& demo, const std::string& scene_script);

}  // namespace somarik::bench
