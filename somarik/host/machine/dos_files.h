// The machine's DOS file services on the host file system (the services of
// host/machine/dos_services.h and host/machine/file_services.h). A Machine
// owns one.
//
// Drives are host folders: C: is "/" unless mapped, `--drive X=DIR` maps
// others. Each drive's folder is held open from the moment it is mapped, and
// every path is resolved beneath it (host/machine/beneath.h): whatever is
// renamed, moved or replaced by a symbolic link meanwhile, no path leads out
// of the drive. A drive whose folder has been removed is not ready until a
// folder is back at its place. C:'s current directory is the process's
// current directory (when it lies inside C:'s folder), every other drive's
// is its root.
//
// Entries are shown as DOS shows them (host/machine/dos_names.h), in the byte
// order of their host names, and each name handed out keeps naming its host
// name for the rest of the run. ".." is refused in a DOS path. A symbolic
// link is followed only to a target inside the drive named relative to the
// link; other links are not listed. Entries that cannot be used (a folder the
// user may not enter, an entry that vanished or is a broken link, a device or
// pipe) are skipped quietly; a folder that may be entered but not read lists
// only its "." and ".." entries.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <somarik/host/machine/beneath.h>
#include <somarik/host/machine/dos_error.h>
#include <somarik/host/machine/dos_names.h>
#include <somarik/host/machine/dos_services.h>
#include <somarik/host/machine/drive_map.h>
#include <somarik/host/machine/file_services.h>
#include <somarik/host/machine/machine.h>
#include <somarik/host/machine/open_files.h>

namespace somarik::host {

struct DosFilesSettings {
    std::vector<DriveMap> drives;  // --drive X=DIR; C: is "/" unless mapped
    std::string process_dir;  // C:'s current directory; "" = the process's own
    // Configuration problems, and the first critical error met without a
    // handler, go to standard error as one line each.
    bool report = true;
    Resolver resolver = Resolver::Kernel;  // Walk: the openat walk even where the kernel has openat2
};

// The host names of a folder's path from its drive's folder down ({} for the root).
using HostPath = std::vector<std::string>;

class DosFiles {
public:
    static constexpr int DRIVES = 26;
    static constexpr int C_DRIVE = 2;
    static constexpr int MIN_DRIVE_COUNT = 3;  // A:, B: and C: always count
    static constexpr size_t SEARCHES = 16;  // searches in progress at once
    static constexpr int CRITICAL_ATTEMPTS = 3;  // a call is tried at most this often

    // C: is "/", its current directory the process's, mapped when a service
    // first needs a drive: a program that never asks for a file has the file
    // system looked at for none.
    DosFiles();
    explicit DosFiles(DosFilesSettings settings);

    // Maps the drives anew and resets (with the default settings on a
    // DosFiles whose default drives are not mapped yet, they stay so until
    // first needed). False when a drive could not be mapped (its folder does
    // not exist or is not a folder): that drive stays unmapped and
    // problems() says why.
    bool configure(DosFilesSettings settings);
    const std::vector<std::string>& problems() {
        settle();
        return problems_;
    }
    // Start values: current drive C:, no searches in progress, no files
    // open (a file being written is abandoned), no names handed out yet, no
    // handler.
    void reset();

    bool mapped(int drive) {  // 0 = A
        settle();
        return has_drive(drive);
    }
    const std::string& folder(int drive);  // the canonical host folder, "" when unmapped
    int16_t drive_count() {
        settle();
        return drive_count_;
    }

    // ---- the services (see host/machine/dos_services.h)
    int16_t getdisk() const { return static_cast<int16_t>(current_); }
    int16_t setdisk(int16_t drive);
    int16_t getcurdir(int16_t drive, char* dir, size_t dir_size);
    int16_t getcwd(char* buf, size_t size);
    int16_t findfirst(const char* path, DosFind* find, uint8_t attribute);
    int16_t findfirst_listing(const char* path, DosFind* find, uint8_t attribute);
    int16_t findnext(DosFind* find);

    // ---- the file service (see host/machine/file_services.h)
    int16_t file_open(const char* path, uint8_t mode, int16_t* handle);
    int16_t file_read(int16_t handle, void* buffer, uint32_t count, uint32_t* got);
    int16_t file_write(int16_t handle, const void* bytes, uint32_t count);
    int16_t file_close(int16_t handle);
    int16_t file_abandon(int16_t handle);
    int16_t file_info(const char* path, DosFileInfo* info);
    int16_t file_delete(const char* path);

    void set_critical_error_handler(CriticalErrorHandler handler) { handler_ = handler; }
    CriticalErrorHandler critical_error_handler() const { return handler_; }
    DosError last_error() const { return last_error_; }
    uint32_t critical_errors() const { return critical_errors_; }  // critical conditions met so far

private:
    struct Drive {
        std::string folder;  // canonical; "" = not mapped
        UniqueFd fd;  // the folder, held open (a path descriptor)
        HostPath cwd;  // the current directory
    };
    struct Search {
        uint32_t serial = 0;  // 0 = free
        uint64_t last_use = 0;
        int drive = 0;
        HostPath path;
        UniqueFd folder;  // the folder searched (a path descriptor)
        std::vector<DosName> entries;
        std::vector<uint8_t> kinds;  // each entry's directory entry type (DT_REG ...)
        size_t next = 0;
        NameForm pattern{};
        uint8_t attribute = 0;
        bool read_only_bit = true;  // false: a listing, whose plain files are taken as the folder lists them
    };
    // A DOS path split: the drive, its folder part and its last name.
    struct DosPath {
        int drive = 0;
        std::string_view dir;
        std::string_view name;
    };
    // A file a DOS path names: the host folder it is in and its host name there.
    struct HostFile {
        int drive = 0;
        HostPath folder;
        std::string name;
        bool exists = false;
    };

    // The drives of the settings mapped now, when the default constructor
    // left them for later.
    void settle() {
        if (mapping_due_) map_drives();
    }
    void map_drives();
    bool has_drive(int drive) const;
    void map_drive(int drive, const std::string& folder);
    void set_process_dir(const std::string& dir);
    std::string cwd_text(int drive);  // "DOC\SUB", "" for a root

    template <typename Op>
    DosError on_drive(int drive, Op op);
    int16_t consult_handler(int drive, int16_t code);
    DosError probe_drive(int drive);
    DosError split_path(std::string_view path, DosPath* out) const;

    // ---- host folders beneath a drive
    int open_in(int drive, const HostPath& path, std::string_view name, int flags, mode_t mode = 0) const;
    FolderNames& names_of(int drive, const HostPath& path);
    DosError list(int drive, const HostPath& path, std::vector<DosName>* out, UniqueFd* folder,
                  std::vector<uint8_t>* kinds = nullptr);
    DosError find_host_name(int drive, const HostPath& path, std::string_view dos, std::string* host);
    DosError resolve(int drive, std::string_view dir, HostPath* path);
    DosError locate(const char* path, HostFile* file);

    // ---- the search
    int16_t start_search(const char* path, DosFind* find, uint8_t attribute, bool read_only_bit);
    Search* live_search(const DosFind& find);
    Search* take_search(DosFind* find);
    void end_search(Search* search, DosFind* find);
    bool hand_out(Search& search, DosFind* find);
    bool entry_attribute(const Search& search, size_t i, uint8_t* attribute) const;

    // ---- the file service
    DosError open_for_reading(const HostFile& file, int16_t* handle);
    DosError open_for_writing(const HostFile& file, uint8_t mode, int16_t* handle);
    int16_t fail(DosError error);
    int16_t file_result(DosError error);

    DosFilesSettings settings_;
    bool mapping_due_ = false;  // the default drives are not mapped yet
    std::array<Drive, DRIVES> drives_;
    std::vector<std::string> problems_;
    int16_t drive_count_ = MIN_DRIVE_COUNT;
    int current_ = C_DRIVE;
    std::array<Search, SEARCHES> searches_;
    uint32_t next_serial_ = 1;
    uint64_t clock_ = 0;
    std::unordered_map<std::string, FolderNames> names_;  // per drive and host folder
    OpenFiles files_;
    CriticalErrorHandler handler_ = nullptr;
    bool warned_ = false;
    uint32_t critical_errors_ = 0;
    DosError last_error_ = DosError::None;
};

}  // namespace somarik::host
