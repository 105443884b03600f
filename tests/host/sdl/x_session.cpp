/*
 * Starts child processes with a chosen environment, output files and working folder, and waits
 * for, signals and reaps them by polling. A virtual display is such a child, whose display number
 * comes back through a pipe; a tool run is one that gets that number in DISPLAY and whose output
 * is read back from a temporary file. The stored pid is the shared state: it is positive from a
 * successful start until a wait reaps the child, and the other calls do nothing useful without it.
 */
#include "tests/host/sdl/x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace somarik::testing {

namespace {

constexpr int XVFB_START_MS = 15000;

// What every child gets whatever the caller's environment holds: a UTF-8
// locale, so that the X tools (xdotool, xclip) read and write the UTF-8 text
// the tests hand them even when the caller's locale is C, POSIX or unset.
const std::vector<std::string> kFixedEnvironment = {"LC_ALL=C.UTF-8", "LANG=C.UTF-8"};

// The environment for the child: this process's, with the fixed settings and
// then the setup's changes.
std::vector<std::string> child_environment(const std::vector<std::string>& setup_changes) {
    std::vector<std::string> changes = kFixedEnvironment;
    changes.insert(changes.end(), setup_changes.begin(), setup_changes.end());
    std::vector<std::string> env;
    // An entry without '=' is its own name, since find gives npos and substr then takes the whole
    // string. So "DISPLAY" and "DISPLAY=:5" both drop an inherited "DISPLAY=:0".
    auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        bool changed = false;
        for (const std::string& c : changes) changed = changed || name_of(c) == name_of(entry);
        if (!changed) env.push_back(entry);
    }
    // A bare name has done its work by keeping the inherited entry out, so it is not passed on.
    for (const std::string& c : changes)
        if (c.find('=') != std::string::npos) env.push_back(c);
    return env;
}

// The pointers borrow from the strings, which must stay alive and unchanged until exec; the null
// at the end is how exec finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

int open_output(const std::string& path) {
    return ::open(path.empty() ? "/dev/null" : path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// A file that cannot be opened reads as an empty string, which process_state relies on for a
// process that is gone.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

bool on_path(const std::string& tool) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + tool;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
    }
    return false;
}

// SIGKILL cannot be caught or ignored; the wait then reaps the child so that no zombie stays
// behind.
Child::~Child() {
    if (pid_ > 0) {
        signal(SIGKILL);
        wait(5000);
    }
}

// True means only that the fork worked. A failure after it shows up as an exit status from wait:
// 126 when the folder cannot be entered, 127 when the program cannot be run.
bool Child::start(const ChildSetup& setup, std::string* error) {
    // Everything the child needs is made before the fork.
    std::vector<std::string> argv = setup.argv;
    std::vector<std::string> env = child_environment(setup.env);
    std::vector<char*> argv_p = pointers(argv);
    std::vector<char*> env_p = pointers(env);
    int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    int out = open_output(setup.out_file);
    int err = open_output(setup.err_file);
    if (in < 0 || out < 0 || err < 0) {
        *error = "cannot open the child's files: " + std::string(std::strerror(errno));
        for (int fd : {in, out, err})
            if (fd >= 0) ::close(fd);
        return false;
    }
    pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // the test process died: so does the child
        // The parent may have died before prctl took effect, and then no death signal would come;
        // a changed parent pid reveals that.
        if (::getppid() != parent) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // Clears close-on-exec in the child's copy only, so other children started by this process
        // still do not inherit the descriptor.
        if (setup.keep_fd >= 0) ::fcntl(setup.keep_fd, F_SETFD, 0);
        if (!setup.folder.empty() && ::chdir(setup.folder.c_str()) != 0) ::_exit(126);
        ::execvpe(argv_p[0], argv_p.data(), env_p.data());
        ::_exit(127);
    }
    ::close(in);
    ::close(out);
    ::close(err);
    if (pid < 0) {
        *error = "fork failed: " + std::string(std::strerror(errno));
        return false;
    }
    pid_ = pid;
    return true;
}

// Checks before it looks at the deadline, so wait(0) is a single poll. The status is handed out
// once: after that pid_ is -1 and further calls return nothing.
std::optional<int> Child::wait(int ms) {
    if (pid_ <= 0) return std::nullopt;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        // An interrupted call is retried; after another error there is no child left to wait for,
        // so the pid is dropped.
        if (r < 0 && errno != EINTR) {
            pid_ = -1;
            return -1;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

namespace {

struct ProcessState {
    char state = '?';  // R running or runnable, S sleeping ...
    long long cpu_ticks = -1;  // utime + stime of all its threads
};

ProcessState process_state(pid_t pid) {
    ProcessState p;
    std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
    // The name stands in parentheses and may itself hold spaces or ')', so the fields are counted
    // from the last ')'.
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return p;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    // After the name: the state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 3) p.state = field[0];
        if (i == 14) utime = std::stoll(field);
        if (i == 15) stime = std::stoll(field);
    }
    p.cpu_ticks = utime + stime;
    return p;
}

}  // namespace

long long Child::cpu_ticks() const { return pid_ > 0 ? process_state(pid_).cpu_ticks : -1; }

// Samples every 100 ms and starts over at each sign of activity: with quiet_ms 250 it takes three
// quiet samples in a row (100, 200, 300). A child that has exited but is not reaped is not in
// state S, so it never counts as idle.
bool Child::wait_until_idle(int quiet_ms, int timeout_ms) const {
    constexpr int STEP_MS = 100;
    if (pid_ <= 0) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    long long last = cpu_ticks();
    int quiet = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(STEP_MS));
        ProcessState now = process_state(pid_);
        if (now.cpu_ticks < 0) return false;
        // Asleep and no CPU used: waiting. Runnable but not run (a busy
        // machine) does not count.
        quiet = now.cpu_ticks == last && now.state == 'S' ? quiet + STEP_MS : 0;
        last = now.cpu_ticks;
        if (quiet >= quiet_ms) return true;
    }
    return false;
}

void Child::signal(int sig) {
    // The guard matters: kill with pid -1 would signal every process this user may signal.
    if (pid_ > 0) ::kill(pid_, sig);
}

bool VirtualDisplay::start(std::string* error) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        *error = "pipe failed";
        return false;
    }
    ChildSetup setup;
    // -displayfd: Xvfb finds a free display number and writes it to the pipe.
    setup.argv = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    // Only the write end passes to Xvfb. This process closes its own copy after the start, so that
    // read reports the end of the pipe if Xvfb exits.
    setup.keep_fd = fds[1];
    bool started = server_.start(setup, error);
    ::close(fds[1]);
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(XVFB_START_MS);
    // The number may arrive in pieces, such as "1" and then "2\n"; only the newline shows that it
    // is complete.
    while (started && number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        // The short poll lets the loop look at its deadline even when Xvfb writes nothing.
        if (::poll(&p, 1, 100) <= 0) continue;
        char buf[16];
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;  // Xvfb ended without a display
        number.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    if (!started) return false;
    if (number.find('\n') == std::string::npos) {
        *error = "Xvfb did not start a display";
        return false;
    }
    name_ = ":" + number.substr(0, number.find('\n'));
    return true;
}

VirtualDisplay::~VirtualDisplay() {
    server_.signal(SIGTERM);
    // After a SIGKILL here the destructor of server_ does the reaping. If no server is running,
    // wait returns nothing and the signal has no effect.
    if (!server_.wait(5000)) server_.signal(SIGKILL);
}

ToolRun run_tool(const std::vector<std::string>& argv, const std::string& display, int timeout_ms) {
    const TempFolder folder("tool");
    const std::string out = (folder / "out").string();
    ChildSetup setup;
    setup.argv = argv;
    setup.env = {"DISPLAY=" + display};
    setup.out_file = out;
    ToolRun run;
    // Declared after the folder and so destroyed before it: a tool still running at the time limit
    // is killed and reaped while its output file's folder object still exists.
    Child tool;
    std::string error;
    if (!tool.start(setup, &error)) return run;
    std::optional<int> status = tool.wait(timeout_ms);
    // A timeout leaves no status and becomes -1; what the tool had written by then is still
    // returned.
    run.status = status.value_or(-1);
    run.out = slurp(out);
    return run;
}

}  // namespace somarik::testing
