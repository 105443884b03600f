// The machine's DOS file services on the host file system (the services of
// host/machine/dos_services.h). A Machine owns one.
//
// Drives are host folders: C: is "/" unless mapped, `--drive X=DIR` maps
// others; every folder is made absolute and canonical when the drives are
// configured. C:'s current directory is the process's current directory
// (when it lies inside C:'s folder), every other drive's is its root.
//
// Entries are shown as DOS shows them: upper case 8.3 names, and a name that
// does not fit (too long, several dots, spaces, characters DOS forbids,
// bytes that are not printable ASCII, a leading dot, or a second name that
// differs only in case) gets an alias such as LONGNA~1.TXT. Aliases are
// given in each folder in the byte order of the host names, so the same
// folder gives the same aliases every time, and an alias leads back to its
// host name in a path. Entries come in that same order.
//
// No path reaches outside its drive's folder: ".." is refused, and every
// folder a path passes through (symbolic links resolved) must lie inside the
// drive's folder; a symbolic link to a place outside it is not listed.
// Entries that cannot be used (a folder that cannot be read, an entry that
// vanished or is a broken link, a device or pipe) are skipped quietly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <somarik/host/machine/dos_services.h>
#include <somarik/host/machine/machine.h>
#include <somarik/host/run/options.h>

namespace somarik::host {

struct DosFilesSettings {
    std::vector<DriveMap> drives;  // --drive X=DIR; C: is "/" unless mapped
    std::string process_dir;  // C:'s current directory; "" = the process's own
    // Configuration problems, and the first critical error met without a
    // handler, go to standard error as one line each.
    bool report = true;
};

// Why the last call failed (DOS extended error codes).
enum class DosError : uint8_t {
    None = 0,
    FileNotFound = 2,  // no entry matches
    PathNotFound = 3,  // a directory of the path does not exist or may not be used
    AccessDenied = 5,  // a folder that cannot be read
    InvalidDrive = 15,  // the drive is not mapped
    NoMoreFiles = 18,  // the search has ended
    NotReady = 21,  // the drive's folder cannot be read (critical)
    ReadFault = 30,  // an I/O error (critical)
    BufferTooSmall = 122,  // the caller's buffer cannot hold the answer
};

// One entry of a host folder with the name DOS shows for it.
struct DosName {
    std::string host;  // "." and ".." for the entries of a subdirectory
    std::string dos;
};

class DosFiles {
public:
    static constexpr int DRIVES = 26;
    static constexpr int C_DRIVE = 2;
    static constexpr int MIN_DRIVE_COUNT = 3;  // A:, B: and C: always count
    static constexpr size_t SEARCHES = 16;  // searches in progress at once
    static constexpr int CRITICAL_ATTEMPTS = 3;  // a call is tried at most this often

    DosFiles();  // C: is "/", its current directory the process's
    explicit DosFiles(DosFilesSettings settings);

    // Maps the drives anew and resets. False when a drive could not be
    // mapped (its folder does not exist or is not a folder): that drive stays
    // unmapped and problems() says why.
    bool configure(DosFilesSettings settings);
    const std::vector<std::string>& problems() const { return problems_; }
    // Start values: current drive C:, no searches in progress, no handler.
    void reset();

    bool mapped(int drive) const;  // 0 = A
    const std::string& folder(int drive) const;  // the canonical host folder, "" when unmapped
    int16_t drive_count() const { return drive_count_; }

    // ---- the services (see host/machine/dos_services.h)
    int16_t getdisk() const { return static_cast<int16_t>(current_); }
    int16_t setdisk(int16_t drive);
    int16_t getcurdir(int16_t drive, char* dir, size_t dir_size);
    int16_t getcwd(char* buf, size_t size);
    int16_t findfirst(const char* path, DosFind* find, uint8_t attribute);
    int16_t findnext(DosFind* find);

    void set_critical_error_handler(CriticalErrorHandler handler) { handler_ = handler; }
    CriticalErrorHandler critical_error_handler() const { return handler_; }
    DosError last_error() const { return last_error_; }
    uint32_t critical_errors() const { return critical_errors_; }  // critical conditions met so far

    // The entries of a host folder with their DOS names, in host-name order
    // ("." and ".." not included).
    static DosError list_folder(const std::string& folder, std::vector<DosName>* out);

private:
    struct Drive {
        std::string folder;  // canonical; "" = not mapped
        std::vector<std::string> cwd;  // host names from the folder down to the current directory
    };
    struct Search {
        uint32_t serial = 0;  // 0 = free
        uint64_t last_use = 0;
        int drive = 0;
        std::string folder;
        std::vector<DosName> entries;
        size_t next = 0;
        std::array<char, 11> pattern{};  // name and extension, '?' for any character
        uint8_t attribute = 0;
    };

    void map_drive(int drive, const std::string& folder);
    void set_process_dir(const std::string& dir);
    std::string cwd_folder(int drive) const;
    std::string cwd_text(int drive) const;  // "DOC\SUB", "" for a root

    template <typename Op>
    DosError on_drive(int drive, Op op);
    int16_t consult_handler(int drive, int16_t code);
    DosError probe_drive(int drive) const;
    DosError resolve(int drive, std::string_view dir, std::string* folder) const;
    DosError step_into(int drive, std::string_view component, std::string* folder) const;

    Search* live_search(const DosFind& find);
    Search* take_search(DosFind* find);
    void end_search(Search* search, DosFind* find);
    bool hand_out(Search& search, DosFind* find);
    bool entry_attribute(const Search& search, const DosName& entry, uint8_t* attribute) const;
    int16_t fail(DosError error);

    DosFilesSettings settings_;
    std::array<Drive, DRIVES> drives_;
    std::vector<std::string> problems_;
    int16_t drive_count_ = MIN_DRIVE_COUNT;
    int current_ = C_DRIVE;
    std::array<Search, SEARCHES> searches_;
    uint32_t next_serial_ = 1;
    uint64_t clock_ = 0;
    CriticalErrorHandler handler_ = nullptr;
    bool warned_ = false;
    uint32_t critical_errors_ = 0;
    DosError last_error_ = DosError::None;
};

}  // namespace somarik::host
