/// @file
/// The machine's file service for applications: the files of the drives,
/// named by DOS paths such as the file selector returns, opened for reading,
/// for writing or for creating. Every path is resolved beneath its drive's
/// folder, so nothing outside a drive is ever read or written.
#pragma once

#include <cstdint>

namespace somarik::host {

// ---- results of the file calls: DOS_FILE_OK, or why the call failed (the
// numbers are DOS's extended error codes)

/// The call did what it was asked.
constexpr int16_t DOS_FILE_OK = 0;
/// No file by that name, or (opening with DOS_FILE_WRITE) it has gone.
constexpr int16_t DOS_FILE_NOT_FOUND = 2;
/// A folder of the path does not exist, cannot be entered, or is no folder.
constexpr int16_t DOS_FILE_PATH_NOT_FOUND = 3;
/// DOS_FILE_MAX_OPEN files are open already.
constexpr int16_t DOS_FILE_TOO_MANY_OPEN = 4;
/// The file may not be used so: the user has no permission, the file is
/// read-only (writing), it is a folder, a device or a symbolic link (writing),
/// or the handle was opened the other way (reading a handle opened for
/// writing, or writing one opened for reading).
constexpr int16_t DOS_FILE_NOT_ALLOWED = 5;
/// The handle is not open.
constexpr int16_t DOS_FILE_BAD_HANDLE = 6;
/// The path's drive is not mapped.
constexpr int16_t DOS_FILE_INVALID_DRIVE = 15;
/// The drive's folder cannot be read now (removed, no permission); the
/// program's critical-error handler was consulted first.
constexpr int16_t DOS_FILE_NOT_READY = 21;
/// The disk failed to read or write.
constexpr int16_t DOS_FILE_IO_ERROR = 31;
/// No room left on the disk (or in the user's quota) for what was written.
constexpr int16_t DOS_FILE_DISK_FULL = 39;
/// The path is no DOS path of a file: empty, wildcards, "." or "..", a name
/// that is no 8.3 name (for a new file), or longer than DOS_FILE_PATH_MAX.
constexpr int16_t DOS_FILE_BAD_NAME = 123;
/// dos_file_close only: the file is saved (its new content is on the disk in
/// its place), but putting its folder's record of it on the disk failed, so
/// a crash now could still show the old file. Not a failed save.
constexpr int16_t DOS_FILE_SAVED_NOT_SYNCED = 240;

// ---- the ways to open a file (dos_file_open)

/// Read an existing file from its start.
constexpr uint8_t DOS_FILE_READ = 0;
/// Write a new content for an existing file ("Save"): what is written
/// replaces the old content when the handle is closed, and only then.
constexpr uint8_t DOS_FILE_WRITE = 1;
/// As DOS_FILE_WRITE, for a file that may exist or not ("Save As"): a new
/// file is made under the name given, in the case it is given in.
constexpr uint8_t DOS_FILE_CREATE = 2;

/// Files open at once.
constexpr int16_t DOS_FILE_MAX_OPEN = 16;
/// Longest DOS path a call takes, trailing blanks not counted.
constexpr int16_t DOS_FILE_PATH_MAX = 79;

/// What dos_file_info reports about a file.
struct DosFileInfo {
    uint64_t size;  ///< in bytes
    uint8_t attribute;  ///< DOS attribute byte: 0x20 archive, + 0x01 read-only, + 0x02 hidden
};

/// Opens the file a DOS path names, for reading or writing (`mode`, one of
/// DOS_FILE_READ, DOS_FILE_WRITE, DOS_FILE_CREATE).
///
/// The path is taken as the file selector returns it: "C:\DOC\README.TXT"
/// with upper case 8.3 names or their aliases (LONGNA~1.TXT), and trailing
/// blanks, which are ignored. Names match in either case. Without a drive it
/// is on the current drive; a folder part that does not start with a
/// backslash starts at the drive's current folder.
///
/// Writing never touches the file until the handle is closed: the content
/// goes to a new hidden file in the same folder, and dos_file_close puts it in
/// the file's place in one step once every byte is safely on the disk. A
/// write that fails, or a handle given up with dos_file_abandon, leaves the
/// old file as it was and no partly written file behind. The file saved is
/// the file it was: its permissions, its owner and group (where this process
/// may give them), its extended attributes and ACLs are kept. Where a rename
/// cannot keep them (a file with several hard links, an owner or group this
/// process may not give) the new content is copied into the file itself,
/// its old content kept in a hidden copy beside it (".NAME.somarik-old-...")
/// until the new one is whole and on the disk. A symbolic link is not
/// written through.
///
/// Returns DOS_FILE_OK with the new handle in *handle (a positive number), or
/// an error with *handle set to 0.
int16_t dos_file_open(const char* path, uint8_t mode, int16_t* handle);

/// Reads up to `count` bytes of a file opened with DOS_FILE_READ into
/// `buffer`, from where the last read ended. DOS_FILE_OK with the number of
/// bytes read in *got: fewer than count only at the end of the file, 0 when
/// the end was reached. Any length of file can be read this way, piece by piece.
int16_t dos_file_read(int16_t handle, void* buffer, uint32_t count, uint32_t* got);

/// Appends `count` bytes to the new content of a file opened with
/// DOS_FILE_WRITE or DOS_FILE_CREATE: DOS_FILE_OK when all of them were
/// written. After an error (DOS_FILE_DISK_FULL, DOS_FILE_IO_ERROR) the handle
/// takes no more bytes, and closing it reports the error and leaves the old
/// file as it was.
int16_t dos_file_write(int16_t handle, const void* bytes, uint32_t count);

/// Closes a handle. For a file opened for writing this is the save: the new
/// content is flushed to the disk and put in the file's place, then the
/// folder is flushed too. DOS_FILE_OK only when every step succeeded;
/// DOS_FILE_SAVED_NOT_SYNCED when all but the folder's flush did (the file is
/// saved); on any other error the old file is left as it was (or, should a
/// copy into it fail and fail to be undone, its old content stays in the
/// kept copy beside it), the new content is removed, and the error is
/// returned. The handle is closed in every case.
int16_t dos_file_close(int16_t handle);

/// Closes a handle opened for writing without saving: the old file stays as
/// it was and the new content is removed. For a handle opened for reading,
/// the same as dos_file_close.
int16_t dos_file_abandon(int16_t handle);

/// Whether a DOS path (as for dos_file_open) names a file, and its size and
/// attribute byte: DOS_FILE_OK with *info filled in, DOS_FILE_NOT_FOUND, or
/// another error. A program asks this before a "Save As" replaces a file.
int16_t dos_file_info(const char* path, DosFileInfo* info);

/// Removes the file a DOS path (as for dos_file_open) names: DOS_FILE_OK, or
/// DOS_FILE_NOT_FOUND, DOS_FILE_NOT_ALLOWED (a folder, a device, a read-only
/// file, no permission), or another error. A symbolic link is removed
/// itself, never what it points to.
int16_t dos_file_delete(const char* path);

/// A short text for a result, for the user ("no such file", "not allowed",
/// "disk full" ...): at most 20 characters, never null.
const char* dos_file_result_text(int16_t result);

}  // namespace somarik::host
