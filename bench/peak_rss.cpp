/*
 * Measures the peak memory of one child process. A filtered copy of the scene script goes to a
 * temporary file, a forked child replaces itself with the demo on that file, and the parent waits
 * and takes the kernel's usage record. Failures come back in the error text with `ok` left false,
 * and the temporary file is removed on each path after it is written.
 */
#include "bench/peak_rss.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace somarik::bench {

namespace {

// The script's text without the lines whose first word is `shot`.
bool script_without_shots(const std::string& path, std::string* out) {
    std::ifstream in(path);
    if (!in) return false;
    std::ostringstream kept;
    for (std::string line; std::getline(in, line);) {
        // Extraction skips leading blanks, so an indented `shot` is dropped too, while an empty
        // line leaves `first` empty and is kept.
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first != "shot") kept << line << '\n';
    }
    *out = kept.str();
    return true;
}

// A new file of this process's own (mkstemp) in the temporary folder, holding
// text; nothing is left behind when it cannot be written.
bool write_temp(const std::string& text, std::string* path) {
    std::string name = (std::filesystem::temp_directory_path() / "somarik-bench-XXXXXX").string();
    // mkstemp replaces the X's inside `name`, which from here on holds the real path.
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    // A short write counts as failure, since a cut script would measure a different run.
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (close(fd) != 0 || !written) {
        unlink(name.c_str());
        return false;
    }
    *path = name;
    return true;
}

[[noreturn]] void exec_quietly(const std::string& demo, const std::string& script) {
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    execl(demo.c_str(), demo.c_str(), "--headless", "--script", script.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent; the parent sees status 127.
    _exit(127);
}

}  // namespace

PeakRss demo_peak_rss(const std::string& demo, const std::string& scene_script) {
    PeakRss r;
    std::string text, script;
    if (!script_without_shots(scene_script, &text)) {
        r.error = "cannot read " + scene_script;
        return r;
    }
    if (!write_temp(text, &script)) {
        r.error = "cannot write a temporary script";
        return r;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        r.error = std::string("fork: ") + std::strerror(errno);
    } else if (pid == 0) {
        exec_quietly(demo, script);
    } else {
        int status = 0;
        struct rusage usage {};
        // wait4 gives the usage of this child, where getrusage for children would give the largest
        // of all those waited for.
        if (wait4(pid, &status, 0, &usage) != pid) {
            r.error = std::string("wait4: ") + std::strerror(errno);
        } else {
            // A child ended by a signal has no exit status and is recorded as -1.
            r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            r.kilobytes = usage.ru_maxrss;
            r.ok = r.status == 0;
            if (!r.ok) r.error = demo + " ended with status " + std::to_string(r.status);
        }
    }
    unlink(script.c_str());
    return r;
}

}  // namespace somarik::bench
