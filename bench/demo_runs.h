// The headless demonstration as a child process: one run of the real
// program on a script, its peak resident memory (ru_maxrss) and how long it
// took from the fork to its end.
#pragma once

#include <string>
#include <vector>

namespace somarik::bench {

struct DemoRun {
    bool ok = false;
    long max_rss_kilobytes = 0;  // ru_maxrss: kibibytes on Linux
    double wall_ms = 0;
    int status = -1;  // the child's exit status
    std::string error;
};

// Runs `demo --headless --script SCRIPT [extra...]`, SCRIPT holding
// `script_text` (written to a temporary file), standard input, output and
// error thrown away.
DemoRun run_demo(const std::string& demo, const std::string& script_text, const std::vector<std::string>& extra = {});

// A scene script's text without the lines whose first word is `shot`
// (they would write files); false when it cannot be read.
bool script_without_shots(const std::string& path, std::string* out);

}  // namespace somarik::bench
