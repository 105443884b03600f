#include <somarik/host/picture/image_file.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace somarik::host {

namespace {

namespace fs = std::filesystem;

std::string reason(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

// Where the file goes: path itself, or the file a symbolic link there names
// (which need not exist yet).
bool resolve_place(const std::string& path, fs::path* place, std::string* error) {
    constexpr int MAX_LINKS = 40;
    std::error_code ec;
    *place = path;
    for (int links = 0; fs::is_symlink(*place, ec); ++links) {
        fs::path target = fs::read_symlink(*place, ec);
        if (ec || links == MAX_LINKS) {
            *error = "cannot follow the symbolic link: " + (ec ? ec.message() : std::string("too many levels"));
            return false;
        }
        *place = target.is_absolute() ? target : place->parent_path() / target;
    }
    return true;
}

// What is at place already: nothing, or a regular file (its permissions in
// *mode); anything else is refused.
bool check_place(const fs::path& place, bool* exists, mode_t* mode, std::string* error) {
    struct stat st{};
    *exists = ::stat(place.c_str(), &st) == 0;
    if (!*exists) {
        if (errno == ENOENT) {
            fs::path folder = place.parent_path();
            std::error_code ec;
            if (folder.empty() || fs::is_directory(folder, ec)) return true;
            *error = "there is no folder " + folder.string();
            return false;
        }
        *error = reason("cannot look at it");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = "not a regular file";
        return false;
    }
    if (::access(place.c_str(), W_OK) != 0) {  // a file kept from being written stays as it is
        *error = reason("cannot write");
        return false;
    }
    *mode = st.st_mode & 07777;
    return true;
}

// A new file beside place, made by us alone (never one that was there, never
// through a link); -1 with *error set when none can be made.
int create_beside(const fs::path& place, fs::path* temp, std::string* error) {
    static unsigned made = 0;
    fs::path folder = place.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".%ld-%u.tmp", static_cast<long>(::getpid()), made++);
        *temp = folder / ("." + place.filename().string() + suffix);
        int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            *error = reason("cannot create a file in its folder");
            return -1;
        }
    }
    *error = "cannot create a file in its folder: every name tried is taken";
    return -1;
}

bool write_all(int fd, std::span<const uint8_t> bytes, std::string* error) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = n < 0 ? reason("cannot write") : "cannot write: the device takes no more";
            return false;
        }
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

// Fills the new file, puts it on the disk and closes it, every step checked.
bool fill(int fd, std::span<const uint8_t> bytes, bool keep_mode, mode_t mode, std::string* error) {
    bool ok = write_all(fd, bytes, error);
    if (ok && keep_mode && ::fchmod(fd, mode) != 0) {
        *error = reason("cannot set its permissions");
        ok = false;
    }
    if (ok && ::fsync(fd) != 0) {  // on the disk before it takes the old file's place
        *error = reason("cannot write");
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        *error = reason("cannot write");  // a delayed write error shows at the close
        ok = false;
    }
    return ok;
}

}  // namespace

bool image_file_place_ok(const std::string& path, std::string* error) {
    fs::path place;
    bool exists = false;
    mode_t mode = 0;
    return resolve_place(path, &place, error) && check_place(place, &exists, &mode, error);
}

bool write_image_file(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
    fs::path place;
    bool exists = false;
    mode_t mode = 0;
    if (!resolve_place(path, &place, error) || !check_place(place, &exists, &mode, error)) return false;
    fs::path temp;
    int fd = create_beside(place, &temp, error);
    if (fd < 0) return false;
    bool ok = fill(fd, bytes, exists, mode, error);
    if (ok && ::rename(temp.c_str(), place.c_str()) != 0) {
        *error = reason("cannot put it in place");
        ok = false;
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace somarik::host
