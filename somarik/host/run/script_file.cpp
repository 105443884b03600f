#include <somarik/host/run/script_file.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include <somarik/host/machine/devices.h>
#include <somarik/host/machine/run_end.h>

namespace somarik::host {

namespace {

// A file descriptor's bytes; the descriptor is closed with it unless it is
// standard input.
class FdBytes : public ScriptBytes {
public:
    FdBytes(int fd, bool owned) : fd_(fd), owned_(owned) {}
    ~FdBytes() override {
        if (owned_) ::close(fd_);
    }
    FdBytes(const FdBytes&) = delete;
    FdBytes& operator=(const FdBytes&) = delete;

    long read(char* buffer, size_t n, std::string* error) override {
        if (!waits_) {
            pollfd p{fd_, POLLIN, 0};
            int ready = 0;
            while ((ready = ::poll(&p, 1, 0)) < 0 && errno == EINTR) {
            }
            if (ready == 0) return NOT_YET;  // a failed poll: the read says why
        }
        for (;;) {
            ssize_t got = ::read(fd_, buffer, n);
            if (got >= 0) return static_cast<long>(got);
            // SIGTERM or SIGHUP ends the run: the script ends here, so that a
            // pipe that sends nothing more does not hold the end up.
            if (errno == EINTR && end_signal() != 0) return 0;
            if (errno == EINTR) continue;
            *error = std::strerror(errno);
            return -1;
        }
    }
    int fd() const { return fd_; }
    void set_waits(bool waits) { waits_ = waits; }

private:
    int fd_;
    bool owned_;
    bool waits_ = true;
};

// The line of the first NUL byte in what is left of bytes, 0 when there is
// none (or the rest cannot be read).
int first_nul_line(ScriptBytes& bytes, int line) {
    char chunk[64 * 1024];
    std::string ignored;
    for (long n = bytes.read(chunk, sizeof chunk, &ignored); n > 0; n = bytes.read(chunk, sizeof chunk, &ignored)) {
        for (long i = 0; i < n; ++i) {
            if (chunk[i] == '\0') return line;
            if (chunk[i] == '\n') ++line;
        }
    }
    return 0;
}

}  // namespace

struct ScriptFile::Open {
    Open(int fd, bool owned) : bytes(fd, owned) { reader.emplace(bytes); }
    FdBytes bytes;
    std::optional<ScriptReader> reader;

    // Reads every line once, from start; on a fault, says what the first one
    // is (a binary file is called that, however its first lines read).
    bool check(off_t start, ScriptError* error) {
        InputTransition t;
        ScriptReader::Step s = reader->next(&t);
        while (s == ScriptReader::Step::Transition) s = reader->next(&t);
        if (s == ScriptReader::Step::End) return true;
        *error = reader->error();
        if (error->line > 0 && lseek(bytes.fd(), start, SEEK_SET) == start) {
            if (int nul = first_nul_line(bytes, 1); nul > 0) *error = {nul, "not a text file (NUL byte)"};
        }
        return false;
    }
    // Back to the start for the run.
    bool rewind(off_t start, std::string* error) {
        if (lseek(bytes.fd(), start, SEEK_SET) != start) {
            *error = std::string("cannot read: ") + std::strerror(errno);
            return false;
        }
        reader.emplace(bytes);
        return true;
    }
};

ScriptFile::ScriptFile() = default;
ScriptFile::~ScriptFile() = default;

bool ScriptFile::open(const std::string& path, std::string* error) {
    bool from_stdin = path == "-";
    name_ = from_stdin ? "stdin" : path;
    int fd = from_stdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = name_ + ": cannot open: " + std::strerror(errno);
        return false;
    }
    open_ = std::make_unique<Open>(fd, !from_stdin);
    struct stat st{};
    off_t start = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? lseek(fd, 0, SEEK_CUR) : -1;
    if (start >= 0) {
        ScriptError fault;
        if (!open_->check(start, &fault)) {
            *error = script_error_text(name_, fault);
            return false;
        }
        std::string why;
        if (!open_->rewind(start, &why)) {
            *error = name_ + ": " + why;
            return false;
        }
        return true;
    }
    // A pipe or a device can be read once only: its first line now, the rest
    // as the program asks for it.
    ScriptReader::Step s = read(&first_, error);
    has_first_ = s == ScriptReader::Step::Transition;
    return s != ScriptReader::Step::Failed;
}

ScriptReader::Step ScriptFile::read(InputTransition* out, std::string* error) {
    if (has_first_) {
        has_first_ = false;
        *out = std::move(first_);
        return ScriptReader::Step::Transition;
    }
    if (!open_) return ScriptReader::Step::End;
    ScriptReader::Step s = open_->reader->next(out);
    if (s == ScriptReader::Step::Failed) *error = script_error_text(name_, open_->reader->error());
    return s;
}

void ScriptFile::stop_waiting() { waits_ = false; }

// Reads ahead without waiting: what comes is kept for next(), and an end or
// a fault is found again there.
bool ScriptFile::ready() {
    if (waits_ || has_first_ || !open_) return true;
    std::string error;
    open_->bytes.set_waits(false);
    const ScriptReader::Step s = read(&first_, &error);
    open_->bytes.set_waits(true);
    has_first_ = s == ScriptReader::Step::Transition;
    return s != ScriptReader::Step::NotYet;
}

bool ScriptFile::next(InputTransition* out) {
    std::string error;
    ScriptReader::Step s = read(out, &error);
    if (s == ScriptReader::Step::Failed) end_run(ScriptFailed{error});
    return s == ScriptReader::Step::Transition;
}

bool load_script(const std::string& path, std::vector<InputTransition>* out, std::string* error) {
    ScriptFile file;
    if (!file.open(path, error)) return false;
    std::vector<InputTransition> all;
    InputTransition t;
    for (ScriptReader::Step s = file.read(&t, error); s != ScriptReader::Step::End; s = file.read(&t, error)) {
        if (s == ScriptReader::Step::Failed) return false;
        all.push_back(std::move(t));
    }
    *out = std::move(all);
    return true;
}

}  // namespace somarik::host
