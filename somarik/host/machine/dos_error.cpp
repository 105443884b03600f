/*
 * Turns host errno values into DOS error codes, broadly for path and folder calls and more
 * narrowly for calls on a file's content, and gives file-call results a short English text.
 */
#include <somarik/host/machine/dos_error.h>

#include <cerrno>

#include <somarik/host/machine/file_services.h>

namespace somarik::host {

DosError dos_error_from_errno(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EISDIR:  // a folder where a file was to go
    case ENOTEMPTY: return DosError::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DosError::DiskFull;
    case EIO: return DosError::ReadFault;
    case EMFILE:
    case ENFILE: return DosError::TooManyOpen;
    // ENOENT and ENOTDIR land here, and so does 0: the result is never None, so call this only
    // after a failure.
    default: return DosError::PathNotFound;
    }
}

DosError file_error_from_errno(int error) {
    const DosError e = dos_error_from_errno(error);
    // EIO, for example, arrives as ReadFault, which is not kept here, and leaves as
    // GeneralFailure; ENOENT does the same by way of PathNotFound.
    return e == DosError::AccessDenied || e == DosError::DiskFull || e == DosError::TooManyOpen
               ? e
               : DosError::GeneralFailure;
}

const char* dos_file_result_text(int16_t result) {
    switch (result) {
    case DOS_FILE_OK: return "done";
    case DOS_FILE_NOT_FOUND: return "no such file";
    case DOS_FILE_PATH_NOT_FOUND: return "no such folder";
    case DOS_FILE_TOO_MANY_OPEN: return "too many files open";
    case DOS_FILE_NOT_ALLOWED: return "not allowed";
    case DOS_FILE_BAD_HANDLE: return "file not open";
    case DOS_FILE_INVALID_DRIVE: return "no such drive";
    case DOS_FILE_NOT_READY: return "drive not ready";
    case DOS_FILE_IO_ERROR: return "disk error";
    case DOS_FILE_DISK_FULL: return "disk full";
    case DOS_FILE_BAD_NAME: return "not a DOS file name";
    case DOS_FILE_SAVED_NOT_SYNCED: return "saved; sync failed";
    // Any other code gets this text, so the result is never null; all are string literals, not to
    // be freed.
    default: return "failed";
    }
}

}  // namespace somarik::host
