// What a save keeps of the file it replaces (host/machine/open_files.h):
// the new content, written to a temporary file beside it, either takes the
// file's place by a rename once it has been given everything the file is
// (permissions, owner and group, extended attributes, ACLs), or, where a
// rename cannot keep the file (several hard links, an owner or group this
// process may not give, an attribute it may not set), is copied into the
// file itself, with the old content kept in a copy beside it until the new
// one is whole and on the disk.
#pragma once

#include <sys/stat.h>

#include <string>

#include <somarik/host/machine/dos_error.h>

namespace somarik::host {

// Gives the new file `to` what the old one is: its owner and group (where
// this process may), its permissions, and its extended attributes and ACLs
// as read from `from` (-1 when the old file cannot be read: its attributes
// cannot be known and are left alone). True when the new file now has all
// that could be known of it, so that a rename keeps the file as it was.
bool take_over_file(int to, int from, const struct stat& old);

// Puts a folder's entries on the disk: false when that fails. A folder that
// may be written but not read cannot be opened for it, and counts as done.
bool sync_folder(int folder);

// The new content (the whole of `content`, readable from its start) copied
// into the old file `name` of `folder`, which `old_file` reads: first the old
// content is copied to a hidden file beside it and put on the disk, then the
// file is written and put on the disk, then the copy is removed. On an error
// before the file was touched, nothing has changed; on one while it was
// written, the old content is copied back and, if that fails too, the kept
// copy (".NAME.somarik-old-XXXXXXXX") stays beside it.
DosError copy_into_place(int folder, const std::string& name, int old_file, const struct stat& old, int content);

}  // namespace somarik::host
