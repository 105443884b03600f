/*
 * Fills a temporary folder with 20,000 empty files and times two ways of listing it: the file
 * selector's own code, called in this process on a headless machine, and `ls -f` in a child
 * process. The folder serves as the machine's drive C, and the selector's drive and directory
 * strings name its root. The two timings alternate, the selector's row count is checked in each
 * round, and the first failure ends the rounds. The three figures returned share one error text.
 */
#include "bench/listing_figures.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <somarik/dlg/filesel.h>
#include <somarik/dlg/filesel_internal.h>
#include <somarik/host/headless/headless.h>
#include <somarik/host/machine/machine_core.h>
#include <somarik/host/run/options.h>
#include <somarik/host/run/runner.h>
#include <somarik/reset.h>

namespace somarik::bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int ENTRIES = 20000;
constexpr int RUNS = 11;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A folder of its own under the build folder's temporary place, with
// ENTRIES empty files of 8.3 names (F0000000.TXT ...).
bool make_folder(fs::path* out, std::string* error) {
    std::string name = (fs::temp_directory_path() / "somarik-listing-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer. `*out` is set only once it
    // succeeds: a non-empty path tells the caller there is a folder to remove, even when creating
    // the files fails halfway.
    if (mkdtemp(name.data()) == nullptr) {
        *error = "cannot make a temporary folder";
        return false;
    }
    *out = name;
    for (int i = 0; i < ENTRIES; ++i) {
        char file[16];
        std::snprintf(file, sizeof file, "F%07d.TXT", i);
        const int fd = ::open((*out / file).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
            *error = "cannot make the folder's files";
            return false;
        }
        ::close(fd);
    }
    return true;
}

// `ls -f FOLDER` (no sorting, no look at each entry) to /dev/null, fork to end.
double ls_run_ms(const fs::path& folder) {
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // dup2 does not pass close-on-exec to the copy, so ls keeps its standard output while the
        // original descriptor closes at exec.
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        execlp("ls", "ls", "-f", folder.c_str(), static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit leaves alone the stdio buffers and exit handlers
        // copied from the parent, and the non-zero status makes the parent return -1.
        _exit(127);
    }
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms_since(start) : -1;
}

// The file selector's listing of the folder as drive C's root, "*.*".
double listing_run_ms(int16_t* rows) {
    const Clock::time_point start = Clock::now();
    FileListing l{};
    fs_listing_build(&l, "*.*");
    // Taken before the free, so releasing the rows is not timed.
    const double ms = ms_since(start);
    *rows = l.n;
    fs_listing_free(&l);
    return ms;
}

}  // namespace

std::vector<ExternalFigure> listing_figures() {
    ExternalFigure listing, ls, ratio;
    listing.name = "system/filesel/listing-20000";
    ls.name = "system/filesel/ls-f-20000";
    ratio.name = "system/filesel/listing-over-ls-f";
    listing.unit = ls.unit = "ms";
    ratio.unit = "x";
    fs::path folder;
    std::string error;
    if (make_folder(&folder, &error)) {
        host::HeadlessMachine machine;
        host::HostOptions options;
        options.headless = true;
        options.drives.push_back({'C', folder.string()});
        host::configure_machine(machine, options);
        machine.echo_stdout = false;
        host::set_current(&machine);
        somarik_reset();
        std::snprintf(fs_drive_str, sizeof fs_drive_str, "C:");
        std::snprintf(fs_dir_str, sizeof fs_dir_str, "\\");
        for (int i = 0; i < RUNS && error.empty(); ++i) {
            int16_t rows = 0;
            listing.samples.push_back(listing_run_ms(&rows));
            if (rows != ENTRIES) {
                char text[64];
                std::snprintf(text, sizeof text, "the listing holds %d rows, not %d", rows, ENTRIES);
                error = text;
            }
            const double l = ls_run_ms(folder);
            if (l < 0) error = "ls -f failed";
            ls.samples.push_back(l);
        }
        // The machine is destroyed at the end of this block, so the current pointer is cleared
        // first.
        host::set_current(nullptr);
    }
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
    listing.error = ls.error = ratio.error = error;
    // A single value without samples: medians of 30 ms and 10 ms give 3.
    if (error.empty()) ratio.value = median_of(listing.samples) / median_of(ls.samples);
    return {listing, ls, ratio};
}

}  // namespace somarik::bench
