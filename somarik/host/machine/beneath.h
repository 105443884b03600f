// Opening host files and folders beneath a folder held open. Every step of a
// path is resolved beneath that folder, by the kernel (openat2 with
// RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS) where it has openat2, otherwise by
// a walk of one openat with O_NOFOLLOW per step that follows relative
// symbolic links itself. Either way no ".." and no symbolic link leads out of
// the folder, however the tree is renamed meanwhile, and a link that names
// its target by an absolute path is not followed: the call fails with EXDEV.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace somarik::host {

// A file descriptor that closes itself.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// Open flags for a descriptor that only holds a place (a folder to resolve
// beneath or to look into), without the right to read it.
#ifdef O_PATH
constexpr int OPEN_PATH_ONLY = O_PATH;
#else
constexpr int OPEN_PATH_ONLY = O_RDONLY;
#endif

enum class Resolver : uint8_t {
    Kernel,  // openat2, or the walk where the kernel has no openat2
    Walk,  // the openat walk always
};

// Opens path (host names separated by '/'; "" is root itself) beneath the
// folder root with the open flags (O_CLOEXEC is added) and, with O_CREAT, the
// mode. The descriptor, or -1 with errno set (EXDEV: the path leads out).
int open_beneath(int root, std::string_view path, int flags, mode_t mode, Resolver resolver);

// Opens the folder at an absolute, canonical path as a path descriptor
// (O_PATH), refusing a symbolic link at any step: the folder that is at that
// very place now. -1 with errno set otherwise.
int open_folder_at(const std::string& absolute);

// Whether open_beneath with Resolver::Kernel uses openat2 in this process
// (false once the kernel has answered that it has none).
bool kernel_resolves_beneath();

}  // namespace somarik::host
