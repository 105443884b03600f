#include <somarik/host/machine/beneath.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <vector>

#if defined(__linux__) && defined(SYS_openat2) && __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#define SOMARIK_HAVE_OPENAT2 1
#endif

namespace somarik::host {

namespace {

constexpr int MAX_LINKS = 40;  // links followed in one resolution, as the kernel allows
constexpr int RACE_RETRIES = 8;  // openat2 gives up on a race with a rename now and then

std::atomic<bool> g_kernel_has_openat2{true};

#ifdef SOMARIK_HAVE_OPENAT2
// -1 with errno ENOSYS when the kernel has no openat2.
int kernel_open(int root, const char* path, int flags, mode_t mode) {
    open_how how{};
    how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
    how.mode = (flags & O_CREAT) != 0 ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    long fd = -1;
    for (int attempt = 0; attempt < RACE_RETRIES; ++attempt) {
        fd = syscall(SYS_openat2, root, path, &how, sizeof how);
        if (fd >= 0 || (errno != EAGAIN && errno != EINTR)) break;
    }
    return static_cast<int>(fd);
}
#endif

// The components of path, pushed so that the first comes off the back first.
void push_reversed(std::string_view path, std::vector<std::string>* todo) {
    size_t end = path.size();
    while (end > 0) {
        const size_t slash = path.rfind('/', end - 1);
        const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
        if (end > start) todo->emplace_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        end = slash;
    }
}

// With O_PATH and O_NOFOLLOW a link opens as itself rather than failing.
bool is_link_itself(int fd, int flags) {
    struct stat st;
    return OPEN_PATH_ONLY != O_RDONLY && (flags & OPEN_PATH_ONLY) != 0 && fstat(fd, &st) == 0 && S_ISLNK(st.st_mode);
}

bool is_link(int folder, const std::string& name) {
    struct stat st;
    return fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// The walk: one step at a time with O_NOFOLLOW, the folders entered held
// open, ".." going back to the folder held before (never above root), and a
// relative link's target walked in its place.
class Walk {
public:
    explicit Walk(int root) : root_(root) {}

    int open(std::string_view path, int flags, mode_t mode) {
        if (!path.empty() && path.front() == '/') return fail(EXDEV);
        push_reversed(path, &todo_);
        while (!todo_.empty()) {
            std::string name = std::move(todo_.back());
            todo_.pop_back();
            if (name == ".") continue;
            if (name == "..") {
                if (entered_.empty()) return fail(EXDEV);
                entered_.pop_back();
                continue;
            }
            const int result = todo_.empty() ? open_last(name, flags, mode) : enter(name);
            if (result != CONTINUE) return result;
        }
        return ::openat(here(), ".", (flags & ~(O_CREAT | O_EXCL)) | O_CLOEXEC);  // the path ended in a folder
    }

private:
    static constexpr int CONTINUE = -2;

    int here() const { return entered_.empty() ? root_ : entered_.back().get(); }
    static int fail(int error) {
        errno = error;
        return -1;
    }

    // A folder on the way (or a link, followed).
    int enter(const std::string& name) {
        UniqueFd fd(::openat(here(), name.c_str(), OPEN_PATH_ONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd.valid()) return -1;
        struct stat st;
        if (fstat(fd.get(), &st) != 0) return -1;
        if (S_ISLNK(st.st_mode)) return follow(name);
        if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR);
        entered_.push_back(std::move(fd));
        return CONTINUE;
    }

    // The last step, opened as asked unless it is a link.
    int open_last(const std::string& name, int flags, mode_t mode) {
        const int fd = ::openat(here(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            if (!is_link_itself(fd, flags)) return fd;
            ::close(fd);
            return follow(name);
        }
        const int error = errno;
        if ((error == ELOOP || error == ENOTDIR || error == EMLINK) && is_link(here(), name)) return follow(name);
        return fail(error);
    }

    // Walks a relative link's target in place of the link.
    int follow(const std::string& name) {
        if (++links_ > MAX_LINKS) return fail(ELOOP);
        std::string target(PATH_MAX, '\0');
        const ssize_t n = readlinkat(here(), name.c_str(), target.data(), target.size());
        if (n < 0) return -1;
        if (static_cast<size_t>(n) >= target.size()) return fail(ENAMETOOLONG);
        target.resize(static_cast<size_t>(n));
        if (target.empty()) return fail(ENOENT);
        if (target.front() == '/') return fail(EXDEV);
        push_reversed(target, &todo_);
        return CONTINUE;
    }

    int root_;
    std::vector<UniqueFd> entered_;
    std::vector<std::string> todo_;  // the steps still to go, the next one last
    int links_ = 0;
};

}  // namespace

void UniqueFd::reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

int open_beneath(int root, std::string_view path, int flags, mode_t mode, Resolver resolver) {
#ifdef SOMARIK_HAVE_OPENAT2
    if (resolver == Resolver::Kernel && g_kernel_has_openat2.load(std::memory_order_relaxed)) {
        const std::string p = path.empty() ? std::string(".") : std::string(path);
        const int fd = kernel_open(root, p.c_str(), flags, mode);
        if (fd >= 0 || errno != ENOSYS) return fd;
        g_kernel_has_openat2.store(false, std::memory_order_relaxed);
    }
#else
    (void)resolver;
#endif
    return Walk(root).open(path, flags, mode);
}

int open_folder_at(const std::string& absolute) {
    if (absolute.empty() || absolute.front() != '/') {
        errno = EINVAL;
        return -1;
    }
    UniqueFd here(::open("/", OPEN_PATH_ONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<std::string> steps;
    push_reversed(absolute, &steps);
    while (here.valid() && !steps.empty()) {
        UniqueFd next(::openat(here.get(), steps.back().c_str(), OPEN_PATH_ONLY | O_NOFOLLOW | O_CLOEXEC));
        steps.pop_back();
        struct stat st;
        if (next.valid() && (fstat(next.get(), &st) != 0 || !S_ISDIR(st.st_mode))) {
            errno = ENOTDIR;
            return -1;
        }
        here = std::move(next);
    }
    return here.release();
}

bool kernel_resolves_beneath() {
#ifdef SOMARIK_HAVE_OPENAT2
    return g_kernel_has_openat2.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

}  // namespace somarik::host
