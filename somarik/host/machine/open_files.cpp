#include <somarik/host/machine/open_files.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace somarik::host {

namespace {

constexpr int NAME_ATTEMPTS = 32;  // temporary names tried before giving up
constexpr mode_t NEW_FILE_MODE = 0666;  // less the umask
constexpr mode_t PERMISSION_BITS = 0777;

// A hidden name (a dot-file: no file search of the selector lists it).
std::string temporary_name() {
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(getpid())};
    char name[32];
    std::snprintf(name, sizeof name, ".somarik-%012llx", static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    return name;
}

}  // namespace

int16_t OpenFiles::free_handle() const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].use == Use::Free) return static_cast<int16_t>(i + 1);
    return 0;
}

OpenFiles::Slot* OpenFiles::slot(int16_t handle) {
    if (handle < 1 || handle > SLOTS) return nullptr;
    Slot* s = &slots_[static_cast<size_t>(handle - 1)];
    return s->use == Use::Free ? nullptr : s;
}

DosError OpenFiles::add_reader(UniqueFd file, int16_t* handle) {
    const int16_t h = free_handle();
    if (h == 0) return DosError::TooManyOpen;
    Slot& s = slots_[static_cast<size_t>(h - 1)];
    s = Slot{};
    s.use = Use::Reading;
    s.file = std::move(file);
    *handle = h;
    return DosError::None;
}

DosError OpenFiles::add_writer(UniqueFd folder, const std::string& name, const struct stat* existing,
                               int16_t* handle) {
    const int16_t h = free_handle();
    if (h == 0) return DosError::TooManyOpen;
    const mode_t mode = existing != nullptr ? existing->st_mode & PERMISSION_BITS : NEW_FILE_MODE;
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        std::string temporary = temporary_name();
        // Read and write: a copy into the file's place reads it back.
        UniqueFd file(
            ::openat(folder.get(), temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!file.valid()) {
            if (errno == EEXIST) continue;
            return file_error_from_errno(errno);
        }
        Slot& s = slots_[static_cast<size_t>(h - 1)];
        s = Slot{};
        s.use = Use::Writing;
        s.file = std::move(file);
        s.folder = std::move(folder);
        s.name = name;
        s.temporary = std::move(temporary);
        *handle = h;
        return DosError::None;
    }
    return DosError::GeneralFailure;
}

DosError OpenFiles::read(int16_t handle, void* buffer, uint32_t count, uint32_t* got) {
    if (got != nullptr) *got = 0;
    Slot* s = slot(handle);
    if (s == nullptr) return DosError::InvalidHandle;
    if (s->use != Use::Reading) return DosError::AccessDenied;
    if (count > 0 && buffer == nullptr) return DosError::InvalidHandle;
    uint32_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(s->file.get(), static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return file_error_from_errno(errno);
        if (n == 0) break;  // the end of the file
        done += static_cast<uint32_t>(n);
    }
    if (got != nullptr) *got = done;
    return DosError::None;
}

DosError OpenFiles::write(int16_t handle, const void* bytes, uint32_t count) {
    Slot* s = slot(handle);
    if (s == nullptr) return DosError::InvalidHandle;
    if (s->use != Use::Writing) return DosError::AccessDenied;
    if (s->failed != DosError::None) return s->failed;
    if (count > 0 && bytes == nullptr) return DosError::InvalidHandle;
    uint32_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(s->file.get(), static_cast<const char*>(bytes) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            s->failed = n == 0 ? DosError::DiskFull : file_error_from_errno(errno);
            return s->failed;
        }
        done += static_cast<uint32_t>(n);
    }
    return DosError::None;
}

// Every step checked: the content on the disk, then in the file's place and
// made the file it replaces (see host/machine/file_keeping.h).
DosError OpenFiles::save(Slot& s) {
    if (s.failed != DosError::None) return s.failed;
    if (fsync(s.file.get()) != 0) return file_error_from_errno(errno);
    struct stat old;
    if (fstatat(s.folder.get(), s.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? rename_into_place(s) : file_error_from_errno(errno);
    if (!S_ISREG(old.st_mode)) return DosError::AccessDenied;
    // The old file read, for its attributes and its kept copy.
    UniqueFd old_file(::openat(s.folder.get(), s.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened;
    if (old_file.valid() &&
        (fstat(old_file.get(), &opened) != 0 || opened.st_ino != old.st_ino || opened.st_dev != old.st_dev))
        return DosError::AccessDenied;  // another file took its place meanwhile
    if (take_over_file(s.file.get(), old_file.get(), old) && old.st_nlink == 1) return rename_into_place(s);
    // A file that may be written but not read cannot be kept while it is copied into.
    if (!old_file.valid()) return DosError::AccessDenied;
    return copy_into_place(s.folder.get(), s.name, old_file.get(), old, s.file.get());
}

// The new content renamed over the file; a folder whose record of it cannot
// be put on the disk leaves the file saved, and says so.
DosError OpenFiles::rename_into_place(Slot& s) {
    if (::close(s.file.release()) != 0) return file_error_from_errno(errno);
    if (renameat(s.folder.get(), s.temporary.c_str(), s.folder.get(), s.name.c_str()) != 0)
        return file_error_from_errno(errno);
    s.temporary.clear();  // it is the file now
    return sync_folder_(s.folder.get()) ? DosError::None : DosError::SavedNotSynced;
}

void OpenFiles::discard(Slot& s) {
    s.file.reset();
    if (!s.temporary.empty()) unlinkat(s.folder.get(), s.temporary.c_str(), 0);
    s = Slot{};
}

DosError OpenFiles::close(int16_t handle) {
    Slot* s = slot(handle);
    if (s == nullptr) return DosError::InvalidHandle;
    const DosError result = s->use == Use::Writing ? save(*s) : DosError::None;
    discard(*s);
    return result;
}

DosError OpenFiles::abandon(int16_t handle) {
    Slot* s = slot(handle);
    if (s == nullptr) return DosError::InvalidHandle;
    discard(*s);
    return DosError::None;
}

void OpenFiles::close_all() {
    for (Slot& s : slots_)
        if (s.use != Use::Free) discard(s);
}

}  // namespace somarik::host
