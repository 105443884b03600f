// The files a program has open through the file service
// (host/machine/file_services.h): a table of handles, each reading a host
// file or writing a new content for one. A new content goes to a hidden
// temporary file in the file's folder and takes the file's place only when
// the handle is closed and every step (write, fsync, then a rename or a
// copy into the file, see host/machine/file_keeping.h) has succeeded;
// otherwise the temporary file is removed and the old file stays.
#pragma once

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <string>

#include <somarik/host/machine/beneath.h>
#include <somarik/host/machine/dos_error.h>
#include <somarik/host/machine/file_keeping.h>
#include <somarik/host/machine/file_services.h>

namespace somarik::host {

class OpenFiles {
public:
    static constexpr int16_t SLOTS = DOS_FILE_MAX_OPEN;

    // sync_folder puts a folder's entries on the disk (host/machine/file_keeping.h;
    // another in tests).
    explicit OpenFiles(bool (*sync_folder)(int folder) = host::sync_folder) : sync_folder_(sync_folder) {}
    ~OpenFiles() { close_all(); }
    OpenFiles(const OpenFiles&) = delete;
    OpenFiles& operator=(const OpenFiles&) = delete;

    // A handle that reads the open file.
    DosError add_reader(UniqueFd file, int16_t* handle);
    // A handle that writes a new content for `name` in `folder` (a path
    // descriptor); `existing` is the file there now, or null for a new one.
    DosError add_writer(UniqueFd folder, const std::string& name, const struct stat* existing, int16_t* handle);

    DosError read(int16_t handle, void* buffer, uint32_t count, uint32_t* got);
    DosError write(int16_t handle, const void* bytes, uint32_t count);
    DosError close(int16_t handle);  // a writer saves
    DosError abandon(int16_t handle);  // a writer does not save
    // Every handle closed; writers are abandoned.
    void close_all();

private:
    enum class Use : uint8_t { Free, Reading, Writing };
    struct Slot {
        Use use = Use::Free;
        UniqueFd file;
        UniqueFd folder;  // writing: the folder of the file and its temporary file
        std::string name;  // writing: the file's host name
        std::string temporary;  // writing: the temporary file's host name
        DosError failed = DosError::None;  // writing: the first error, which stops it
    };

    int16_t free_handle() const;  // 0 when every slot is in use
    Slot* slot(int16_t handle);
    DosError save(Slot& s);
    DosError rename_into_place(Slot& s);
    void discard(Slot& s);

    std::array<Slot, SLOTS> slots_;
    bool (*sync_folder_)(int folder);
};

}  // namespace somarik::host
