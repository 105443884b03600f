/// @file
/// The machine's DOS file services: drives and their current directories,
/// the directory search (find-first/find-next) with attribute bytes and 8.3
/// names, and the run-time's path splitting and joining. Drives are folders
/// of the host file system; nothing here writes to it.
///
/// A failing disk call (a drive whose folder cannot be read, an I/O error)
/// consults the critical-error handler of host/machine/machine.h: retry tries again
/// (a few times at most), every other answer fails the call, which returns
/// its error result to the caller. Nothing ever prompts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace somarik::host {

// ---- attribute bytes
constexpr uint8_t DOS_ATTR_READ_ONLY = 0x01;  ///< the file's owner may not write it
constexpr uint8_t DOS_ATTR_HIDDEN = 0x02;  ///< a dot-file
constexpr uint8_t DOS_ATTR_SYSTEM = 0x04;  ///< never set here; a search may ask for it
constexpr uint8_t DOS_ATTR_DIRECTORY = 0x10;  ///< a directory
constexpr uint8_t DOS_ATTR_ARCHIVE = 0x20;  ///< every ordinary file

// ---- critical error codes handed to the handler
constexpr int16_t CRITICAL_NOT_READY = 0x02;  ///< the drive's folder cannot be read
constexpr int16_t CRITICAL_READ_FAULT = 0x0B;  ///< an I/O error while reading

// ---- run-time buffer sizes (terminating zero included)
constexpr size_t DOS_MAXDRIVE = 3;  ///< "C:"
constexpr size_t DOS_MAXDIR = 66;  ///< "\\DOC\\SUB\\"
constexpr size_t DOS_MAXFILE = 9;  ///< "README"
constexpr size_t DOS_MAXEXT = 5;  ///< ".TXT"
constexpr size_t DOS_MAXPATH = 80;  ///< a whole path

/// The search record of find-first/find-next.
struct DosFind {
    uint8_t attribute;  ///< of the entry found
    char name[13];  ///< its 8.3 name, upper case, zero-terminated
    ///@{
    /// The search in progress, kept by the machine between calls.
    uint16_t search_slot;
    uint32_t search_serial;
    ///@}
};

/// Current drive, 0 = A.
int16_t dos_getdisk();
/// Makes `drive` (0 = A) current when it is mapped; returns the number of
/// logical drives either way.
int16_t dos_setdisk(int16_t drive);
/// 0 when `drive` (1 = A, 0 = the current drive) is mapped and its current
/// directory can be read, else -1. `dir` (may be null) receives that
/// directory without drive and leading backslash ("" for a root, "DOC\\SUB");
/// when it does not fit in dir_size bytes the call fails and dir is emptied.
int16_t dos_getcurdir(int16_t drive, char* dir, size_t dir_size);
/// The current drive and directory as "C:\\DOC\\SUB" ("C:\\" for a root): 1, or
/// 0 with buf emptied when it does not fit in size bytes.
int16_t dos_getcwd(char* buf, size_t size);
/// Starts a search for "D:\\DIR\\...\\PATTERN" with DOS wildcards; the drive may
/// be left out (the current drive), and a directory without a leading
/// backslash is taken from the drive's current directory. Hidden, system and
/// directory entries are found only when `attribute` has their bits. 0 with
/// the first entry in *find, or -1 when nothing is found or the path cannot be
/// used.
int16_t dos_findfirst(const char* path, DosFind* find, uint8_t attribute);
/// Starts a search as dos_findfirst does, for a listing that needs of each
/// entry only its name and whether it is a directory: a plain file is taken
/// as its folder lists it, without a look of its own, so its read-only bit
/// is never set (and a file removed during the search may still be handed
/// out). Directories, links and the other entries are found as by
/// dos_findfirst. Continued with dos_findnext.
int16_t dos_findfirst_listing(const char* path, DosFind* find, uint8_t attribute);
/// The next entry of the search in *find: 0, or -1 at the end.
int16_t dos_findnext(DosFind* find);

// ---- path splitting and joining (no machine state)

// Flags of dos_fnsplit's result.
/// Flags of dos_fnsplit's result.
constexpr uint16_t FNSPLIT_WILDCARDS = 0x01;  ///< * or ? in the name or extension
constexpr uint16_t FNSPLIT_EXTENSION = 0x02;  ///< the path has an extension
constexpr uint16_t FNSPLIT_FILENAME = 0x04;  ///< it has a name
constexpr uint16_t FNSPLIT_DIRECTORY = 0x08;  ///< it has a directory
constexpr uint16_t FNSPLIT_DRIVE = 0x10;  ///< it has a drive
constexpr uint16_t FNSPLIT_CUT = 0x20;  ///< a part did not fit its buffer and was cut

/// Splits a DOS path into drive ("C:"), directory (with its leading and
/// trailing backslash), name and extension (with its dot). Each output may be
/// null; the others must hold DOS_MAXDRIVE, DOS_MAXDIR, DOS_MAXFILE and
/// DOS_MAXEXT bytes, and a part longer than that is cut (FNSPLIT_CUT).
uint16_t dos_fnsplit(const char* path, char* drive, char* dir, char* name, char* ext);
/// Joins the parts (null = empty) one after the other into path (size bytes):
/// a drive letter without its colon gets one, a directory without a trailing
/// backslash gets one when a name or extension follows, an extension without
/// its dot gets one. 1, or 0 when the result was cut to fit.
int16_t dos_fnmerge(char* path, size_t size, const char* drive, const char* dir, const char* name,
                    const char* ext);

}  // namespace somarik::host
