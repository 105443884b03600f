/*
 * Runs the demonstration as a child process and measures it from outside. run_demo writes the
 * script to a temporary file, forks, lets exec_quietly replace the child with the program, then
 * reaps it and collects time, memory and exit status. Nothing is thrown for a failed system call
 * or a bad exit: the reason goes into the result's error text, and ok stays false.
 */
#include "bench/demo_runs.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace somarik::bench {

namespace {

// A new file of this process's own (mkstemp) in the temporary folder, holding
// text; nothing is left behind when it cannot be written.
bool write_temp(const std::string& text, std::string* path) {
    std::string name = (std::filesystem::temp_directory_path() / "somarik-bench-XXXXXX").string();
    // mkstemp replaces the X's in place, so name holds the real path from here on.
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    // A short write counts as failure, while an empty script passes, as 0 bytes written equals
    // size 0. The result is kept so that the file is closed either way.
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (close(fd) != 0 || !written) {
        unlink(name.c_str());
        return false;
    }
    *path = name;
    return true;
}

[[noreturn]] void exec_quietly(const std::string& demo, const std::string& script, const std::vector<std::string>& extra) {
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    std::vector<std::string> args = {demo, "--headless", "--script", script};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // These pointers reach into args, which must therefore be complete before this loop and stay
    // alive until execv.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(demo.c_str(), argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and buffered output copied from
    // the parent, which then reports status 127.
    _exit(127);
}

}  // namespace

bool script_without_shots(const std::string& path, std::string* out) {
    std::ifstream in(path);
    if (!in) return false;
    std::ostringstream kept;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first;
        // Leading blanks are skipped, so an indented shot line is dropped too; a blank line leaves
        // first empty and is kept.
        words >> first;
        if (first != "shot") kept << line << '\n';
    }
    *out = kept.str();
    return true;
}

DemoRun run_demo(const std::string& demo, const std::string& script_text, const std::vector<std::string>& extra) {
    DemoRun r;
    std::string script;
    if (!write_temp(script_text, &script)) {
        r.error = "cannot write a temporary script";
        return r;
    }
    // Taken after the script is written, so the file's cost stays out of wall_ms.
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        r.error = std::string("fork: ") + std::strerror(errno);
    } else if (pid == 0) {
        exec_quietly(demo, script, extra);
    } else {
        int status = 0;
        struct rusage usage {};
        // wait4 gives the usage of this one child, so an earlier, larger run cannot raise the peak
        // memory reported here.
        if (wait4(pid, &status, 0, &usage) != pid) {
            r.error = std::string("wait4: ") + std::strerror(errno);
        } else {
            r.wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            // A child that exits with 3 gives 3; one ended by a signal has no exit status and
            // gives -1.
            r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            r.max_rss_kilobytes = usage.ru_maxrss;
            r.ok = r.status == 0;
            if (!r.ok) r.error = demo + " ended with status " + std::to_string(r.status);
        }
    }
    // The child has been reaped by now or was never started, so it no longer needs the script.
    unlink(script.c_str());
    return r;
}

}  // namespace somarik::bench
