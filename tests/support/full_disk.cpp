/*
 * Runs a program in a forked child whose file size limit makes large writes fail, and gathers its
 * standard error and exit status in the parent. The limit and the ignored signal are set between
 * fork and exec: both survive execv, and the test process itself stays unlimited.
 */
#include "tests/support/full_disk.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "tests/support/unprivileged.h"

namespace somarik::testing {

void fail_writes_past(size_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    // Aborting keeps a test from passing without the limit in force.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::abort();
}

void drop_root() {
    if (running_as_root() && !give_up_root()) std::abort();
}

ProcessResult run_on_full_disk(const std::string& program, const std::vector<std::string>& args, size_t bytes) {
    ProcessResult r;
    int err[2];
    if (::pipe(err) != 0) return r;
    pid_t child = ::fork();
    if (child == 0) {
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(err[0]);
        fail_writes_past(bytes);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(err[1]);
    char buffer[4096];
    // Reads to end of file before waiting: a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) r.err.append(buffer, static_cast<size_t>(n));
    ::close(err[0]);
    int raw = 0;
    // A child killed by a signal leaves status at its initial value.
    if (child > 0 && ::waitpid(child, &raw, 0) == child && WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
    return r;
}

}  // namespace somarik::testing
