#include <somarik/host/machine/file_keeping.h>

#include <fcntl.h>
#ifndef __EMSCRIPTEN__
#include <sys/xattr.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include <somarik/host/machine/beneath.h>

namespace somarik::host {

namespace {

constexpr mode_t MODE_BITS = 07777;
constexpr size_t COPY_PIECE = 64 * 1024;

#ifdef __EMSCRIPTEN__
// The browser's file system keeps no extended attributes.
bool copy_attributes(int, int) { return true; }
#else
// The names of a file's extended attributes (ACLs among them); false when
// they cannot be read. A file system without them has none.
bool attribute_names(int fd, std::vector<std::string>* names) {
    names->clear();
    std::vector<char> list;
    for (;;) {
        const ssize_t size = flistxattr(fd, nullptr, 0);
        if (size < 0) return errno == ENOTSUP;
        list.resize(static_cast<size_t>(size));
        const ssize_t got = size == 0 ? 0 : flistxattr(fd, list.data(), list.size());
        if (got < 0 && errno == ERANGE) continue;  // grew meanwhile
        if (got < 0) return false;
        for (size_t at = 0; at < static_cast<size_t>(got); at += std::strlen(list.data() + at) + 1)
            names->emplace_back(list.data() + at);
        return true;
    }
}

bool attribute_value(int fd, const std::string& name, std::vector<char>* value) {
    for (;;) {
        const ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) return false;
        value->resize(static_cast<size_t>(size));
        const ssize_t got = size == 0 ? 0 : fgetxattr(fd, name.c_str(), value->data(), value->size());
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return false;
        value->resize(static_cast<size_t>(got));
        return true;
    }
}

// The new file gets exactly the old one's attributes: each copied, and any
// it had of its own (an ACL inherited from the folder) removed.
bool copy_attributes(int to, int from) {
    std::vector<std::string> wanted, had;
    if (!attribute_names(from, &wanted) || !attribute_names(to, &had)) return false;
    bool kept = true;
    for (const std::string& name : had)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() && fremovexattr(to, name.c_str()) != 0)
            kept = false;
    std::vector<char> value;
    for (const std::string& name : wanted)
        if (!attribute_value(from, name, &value) || fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            kept = false;
    return kept;
}
#endif

// Every byte of `from` (from its start) written over `to` (from its start),
// `to` cut to that length and put on the disk.
DosError copy_content(int from, int to) {
    std::vector<char> piece(COPY_PIECE);
    off_t at = 0;
    for (;;) {
        const ssize_t got = pread(from, piece.data(), piece.size(), at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return file_error_from_errno(errno);
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t n = pwrite(to, piece.data() + done, static_cast<size_t>(got - done), at + done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return n == 0 ? DosError::DiskFull : file_error_from_errno(errno);
            done += n;
        }
        at += got;
    }
    if (ftruncate(to, at) != 0 || fsync(to) != 0) return file_error_from_errno(errno);
    return DosError::None;
}

// A hidden copy of the old content beside the file, on the disk with its
// folder entry; readable by its owner only, whatever the file allows.
DosError keep_old_content(int folder, const std::string& name, int old_file, std::string* kept) {
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(getpid())};
    for (int attempt = 0; attempt < 32; ++attempt) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".somarik-old-%08llx",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFull));
        const std::string copy = "." + name.substr(0, 200) + suffix;
        UniqueFd fd(::openat(folder, copy.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.valid() && errno == EEXIST) continue;
        if (!fd.valid()) return file_error_from_errno(errno);
        *kept = copy;
        DosError e = copy_content(old_file, fd.get());
        if (e == DosError::None && !sync_folder(folder)) e = file_error_from_errno(errno);
        if (e != DosError::None) {
            unlinkat(folder, copy.c_str(), 0);
            kept->clear();
        }
        return e;
    }
    return DosError::GeneralFailure;
}

}  // namespace

bool sync_folder(int folder) {
    UniqueFd self(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return !self.valid() || fsync(self.get()) == 0 || errno == EINVAL;
}

bool take_over_file(int to, int from, const struct stat& old) {
    struct stat now;
    if (fstat(to, &now) != 0) return false;
    bool kept = true;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && fchown(to, old.st_uid, old.st_gid) != 0)
        kept = false;  // an owner or group this process may not give
    if (fchmod(to, old.st_mode & MODE_BITS) != 0) kept = false;
    if (from >= 0 && !copy_attributes(to, from)) kept = false;
    // The kernel drops a set-group-ID bit this process may not give silently.
    if (fstat(to, &now) != 0 || (now.st_mode & MODE_BITS) != (old.st_mode & MODE_BITS)) kept = false;
    return kept;
}

DosError copy_into_place(int folder, const std::string& name, int old_file, const struct stat& old, int content) {
    std::string kept;
    if (DosError e = keep_old_content(folder, name, old_file, &kept); e != DosError::None) return e;
    UniqueFd file(::openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st;
    DosError e = DosError::None;
    if (!file.valid())
        e = file_error_from_errno(errno);
    else if (fstat(file.get(), &st) != 0 || st.st_dev != old.st_dev || st.st_ino != old.st_ino)
        e = DosError::AccessDenied;  // another file has taken its place meanwhile
    if (e != DosError::None) {  // not touched
        unlinkat(folder, kept.c_str(), 0);
        return e;
    }
    e = copy_content(content, file.get());
    if (e != DosError::None) {
        UniqueFd copy(::openat(folder, kept.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!copy.valid() || copy_content(copy.get(), file.get()) != DosError::None) return e;  // the copy stays
    }
    unlinkat(folder, kept.c_str(), 0);
    (void)sync_folder(folder);  // only the copy's removal is left to reach the disk
    return e;
}

}  // namespace somarik::host
