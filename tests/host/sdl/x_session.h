// Programs on a virtual X display for the window host's end-to-end tests:
// Xvfb on a free display number, child processes with their own environment
// that are always ended and reaped, and short tool runs (xdotool) with a time
// limit. Nothing started here outlives the test: each child is killed when
// its owner goes, and when the test process dies.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace somarik::testing {

// A program of that name is on PATH.
bool on_path(const std::string& tool);

struct ChildSetup {
    std::vector<std::string> argv;  // argv[0] is looked up on PATH
    std::vector<std::string> env;  // "NAME=value" sets, "NAME" alone removes
    std::string folder;  // working folder ("" = this one)
    std::string out_file;  // standard output ("" = /dev/null)
    std::string err_file;  // standard error ("" = /dev/null)
    int keep_fd = -1;  // a descriptor the child keeps open
};

class Child {
public:
    Child() = default;
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool start(const ChildSetup& setup, std::string* error);
    // The exit status once it ends within ms; nothing if it is still running
    // then; -1 if it was ended by a signal.
    std::optional<int> wait(int ms);
    void signal(int sig);
    bool running() const { return pid_ > 0; }
    // CPU time used so far (utime + stime), in clock ticks; -1 when unknown.
    long long cpu_ticks() const;
    // Waits until the child has used no CPU for quiet_ms (it is waiting for
    // input), at most timeout_ms; false if it never settled.
    bool wait_until_idle(int quiet_ms, int timeout_ms) const;

private:
    pid_t pid_ = -1;
};

// Xvfb on a display number it picks itself.
class VirtualDisplay {
public:
    bool start(std::string* error);
    const std::string& name() const { return name_; }  // ":N"
    ~VirtualDisplay();

private:
    Child server_;
    std::string name_;
};

struct ToolRun {
    int status = -1;  // -1: killed at the time limit or by a signal
    std::string out;
};
// Runs a tool to its end on the display, at most timeout_ms.
ToolRun run_tool(const std::vector<std::string>& argv, const std::string& display, int timeout_ms);

}  // namespace somarik::testing
