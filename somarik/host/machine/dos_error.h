// Why a DOS file call failed: DOS's extended error codes, as the machine's
// file services report them (host/machine/dos_files.h).
#pragma once

#include <cstdint>

namespace somarik::host {

enum class DosError : uint8_t {
    None = 0,
    FileNotFound = 2,  // no entry matches
    PathNotFound = 3,  // a directory of the path does not exist or may not be used
    TooManyOpen = 4,  // every file handle is in use
    AccessDenied = 5,  // no permission, a read-only file, a folder, the handle's other way
    InvalidHandle = 6,
    InvalidDrive = 15,  // the drive is not mapped
    NoMoreFiles = 18,  // the search has ended
    NotReady = 21,  // the drive's folder cannot be read (critical)
    ReadFault = 30,  // an I/O error while reading a folder (critical)
    GeneralFailure = 31,  // an I/O error on a file
    DiskFull = 39,
    BufferTooSmall = 122,  // the caller's buffer cannot hold the answer
    BadName = 123,  // no DOS name of a file
    SavedNotSynced = 240,  // the file is saved, but its folder's record of it may not be on the disk yet
};

// The error of a failed host call, from its errno.
DosError dos_error_from_errno(int error);
// The same for a call on a file's content: one of the disk's own errors, or
// what the call was refused for; anything else is GeneralFailure.
DosError file_error_from_errno(int error);

}  // namespace somarik::host
