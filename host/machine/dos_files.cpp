/*
 * Gives a DOS view of host folders: drive letters map to canonical folders, host names get 8.3
 * names, and searches and current directories work on those. configure builds the drives, then the
 * current directory of C:, and ends with reset. findfirst probes the drive, resolves the directory
 * and lists it inside on_drive, where the critical-error handler can ask for a retry. The listing
 * stays in a search slot, which findnext finds again through the slot number and serial kept in
 * the caller's DosFind. An empty folder text marks a drive as unmapped.
 */
#include <somarik/host/machine/dos_files.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace somarik::host {

namespace {

namespace fs = std::filesystem;

constexpr uint32_t MAX_ALIAS_NUMBER = 999999;  // "X~999999" still leaves one character
// An entry with one of these bits is handed out only when the search asked for that bit.
constexpr uint8_t SEARCHED_ONLY_WHEN_ASKED = DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;

// ---- DOS names

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upper(c);
    return out;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

// A character DOS allows in a name (lower case letters count: they are shown
// upper case).
bool dos_char(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return c != 0 && std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool all_dos_chars(std::string_view s) { return std::all_of(s.begin(), s.end(), dos_char); }

// The name upper case when it has the 8.3 form: 1 to 8 characters, then
// optionally a dot and 1 to 3 characters.
bool fits_8_3(std::string_view name, std::string* dos) {
    // Splitting at the first dot rejects names with two dots, since the second one lands in ext
    // and is no DOS character. A leading or trailing dot fails through the empty base or
    // extension.
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || !all_dos_chars(base)) return false;
    if (dot != std::string_view::npos && (ext.empty() || ext.size() > 3 || !all_dos_chars(ext))) return false;
    *dos = upper(name);
    return true;
}

// The parts an alias is made of: the name's DOS characters before its last
// dot (leading dots do not count) and the first three after it, upper case.
struct AliasParts {
    std::string base;
    std::string ext;
};

// Skips characters DOS does not allow instead of replacing them, so "my file" with limit 6 gives
// "MYFILE". The result is empty when none qualifies.
std::string dos_chars_of(std::string_view s, size_t limit) {
    std::string out;
    for (char c : s) {
        if (out.size() == limit) break;
        if (dos_char(c)) out += upper(c);
    }
    return out;
}

AliasParts alias_parts(std::string_view host) {
    while (!host.empty() && host.front() == '.') host.remove_prefix(1);
    // The last dot counts here: "my.long.name.text" gives base "MYLONG" and extension "TEX". A
    // name such as ".profile" has lost its dot by now and gets no extension.
    size_t dot = host.rfind('.');
    if (dot == std::string_view::npos) return {dos_chars_of(host, 6), ""};
    return {dos_chars_of(host.substr(0, dot), 6), dos_chars_of(host.substr(dot + 1), 3)};
}

// The base shrinks as the number grows, so that base and tail stay within 8 characters: "ABCDEF"
// gives "ABCDEF~1" for 1 and "ABCDE~10" for 10. An empty base still gives a usable name, "~1".
std::string alias_text(const AliasParts& parts, uint32_t n) {
    std::string tail(1, '~');
    tail += std::to_string(n);
    std::string out = parts.base.substr(0, std::min<size_t>(6, 8 - tail.size())) + tail;
    if (!parts.ext.empty()) out += "." + parts.ext;
    return out;
}

// DOS names for the sorted host names of one folder. The names that have the
// 8.3 form keep it (the first of several that differ only in case); the
// others get aliases with the lowest free numbers, in the same order.
std::vector<DosName> name_folder(const std::vector<std::string>& names) {
    std::vector<DosName> out(names.size());
    std::unordered_set<std::string> taken;
    std::vector<size_t> need_alias;
    // All names of 8.3 form are reserved before the first alias is made. Otherwise an alias could
    // take a name such as "REPORT~1.TXT" that a host file really has.
    for (size_t i = 0; i < names.size(); ++i) {
        out[i].host = names[i];
        std::string dos;
        if (fits_8_3(names[i], &dos) && taken.insert(dos).second)
            out[i].dos = dos;
        else
            need_alias.push_back(i);
    }
    std::unordered_map<std::string, uint32_t> next_number;  // per base and extension
    for (size_t i : need_alias) {
        AliasParts parts = alias_parts(names[i]);
        // Look-alikes go on from the number reached so far instead of starting at 1 each time. The
        // taken set is still needed, because shortened bases from different keys can give the same
        // alias.
        uint32_t& n = next_number.try_emplace(parts.base + "." + parts.ext, 1).first->second;
        for (; n <= MAX_ALIAS_NUMBER; ++n) {
            std::string alias = alias_text(parts, n);
            if (taken.insert(alias).second) {
                out[i].dos = alias;
                break;
            }
        }
    }
    // A name that found no free alias (only in a folder of a million
    // look-alikes) is not shown.
    std::erase_if(out, [](const DosName& e) { return e.dos.empty(); });
    return out;
}

// The DOS name of one host name without knowing its folder's other names.
std::string lone_dos_name(const std::string& host) {
    // The number 1 is an assumption: a listing of the folder may have given this name a higher
    // one.
    std::string dos;
    return fits_8_3(host, &dos) ? dos : alias_text(alias_parts(host), 1);
}

// ---- wildcards: both sides in the 11-character form of name and extension

using NameForm = std::array<char, 11>;

// Pads name and extension with blanks to 8 and 3 places and drops the dot, so "READ.ME" becomes
// "READ", four blanks, "ME" and one blank. "." and ".." are copied as they stand, because their
// dots separate nothing.
NameForm name_form(std::string_view dos) {
    NameForm form;
    form.fill(' ');
    if (dos == "." || dos == "..") {
        std::copy(dos.begin(), dos.end(), form.begin());
        return form;
    }
    size_t dot = dos.find('.');
    std::string_view base = dos.substr(0, std::min<size_t>(dot, 8));
    std::copy(base.begin(), base.end(), form.begin());
    if (dot != std::string_view::npos) {
        std::string_view ext = dos.substr(dot + 1, 3);
        std::copy(ext.begin(), ext.end(), form.begin() + 8);
    }
    return form;
}

// Fills one field of a pattern: '*' makes the rest of the field '?', and
// whatever follows it in the field is ignored.
void pattern_field(std::string_view text, char* field, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        if (i < text.size() && text[i] == '*') {
            std::fill(field + i, field + width, '?');
            return;
        }
        // Text shorter than the field is padded with blanks, which match only blanks in a name;
        // text beyond the field's width is ignored.
        field[i] = i < text.size() ? upper(text[i]) : ' ';
    }
}

// "*.*" becomes eleven '?' and matches names without an extension too. "*" alone leaves the
// extension blank and so matches only names that have none.
NameForm pattern_form(std::string_view pattern) {
    if (pattern == "." || pattern == "..") return name_form(pattern);
    NameForm form;
    size_t dot = pattern.find('.');
    pattern_field(pattern.substr(0, dot), form.data(), 8);
    pattern_field(dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1), form.data() + 8, 3);
    return form;
}

// The name must already be upper case, as DosName::dos is; only the pattern was converted.
bool matches(const NameForm& pattern, std::string_view dos) {
    NameForm name = name_form(dos);
    for (size_t i = 0; i < name.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    return true;
}

// ---- host folders

DosError error_from_errno(int error) {
    // A missing folder falls under the default, as does an error without a case of its own.
    switch (error) {
    case EACCES:
    case EPERM: return DosError::AccessDenied;
    case EIO: return DosError::ReadFault;
    default: return DosError::PathNotFound;
    }
}

std::string join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Compares text only, so both paths must be canonical for links and ".." not to mislead it. The
// separator check keeps "/data/ab" from counting as inside "/data/a".
bool inside(const std::string& root, const std::string& path) {
    if (root == "/") return !path.empty() && path.front() == '/';
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            path[root.size()] == '/');
}

// Resolves links and "..", and fails when the path does not exist. *out is written only on
// success.
bool canonical(const std::string& path, std::string* out) {
    std::error_code ec;
    fs::path p = fs::canonical(path, ec);
    if (ec) return false;
    *out = p.string();
    return true;
}

DosError read_names(const std::string& folder, std::vector<std::string>* names) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return error_from_errno(errno);
    DosError result = DosError::None;
    for (;;) {
        // readdir returns null both at the end and on an error; errno tells them apart only if it
        // was cleared before the call.
        errno = 0;
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            if (errno == EIO) result = DosError::ReadFault;
            break;  // other errors end the listing where it stands
        }
        std::string name = entry->d_name;
        if (name != "." && name != "..") names->push_back(std::move(name));
    }
    closedir(dir);
    return result;
}

// Opening the folder is the test; its contents are not read. *error is set only on failure.
bool folder_readable(const std::string& folder, int* error) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        *error = errno;
        return false;
    }
    closedir(dir);
    return true;
}

// Cuts the text to fit and always ends it with a zero byte. size must be at least 1, or size - 1
// wraps around.
void copy_text(std::string_view text, char* out, size_t size) {
    size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

}  // namespace

// ---- configuration

DosFiles::DosFiles() : DosFiles(DosFilesSettings{}) {}
DosFiles::DosFiles(DosFilesSettings settings) { configure(std::move(settings)); }

bool DosFiles::configure(DosFilesSettings settings) {
    settings_ = std::move(settings);
    drives_ = {};
    problems_.clear();
    std::array<std::optional<std::string>, DRIVES> wanted;
    // C: is the whole host file system unless the settings name another folder. The last entry for
    // a letter wins, and a C: entry that cannot be mapped leaves C: unmapped, without a return to
    // "/".
    wanted[C_DRIVE] = "/";
    for (const DriveMap& m : settings_.drives) {
        char letter = upper(m.letter);
        if (letter < 'A' || letter > 'Z')
            problems_.push_back(std::string("drive ") + m.letter + ": is not a drive letter (A to Z)");
        else
            wanted[letter - 'A'] = m.folder;
    }
    for (int d = 0; d < DRIVES; ++d)
        if (wanted[d]) map_drive(d, *wanted[d]);
    int highest = -1;
    for (int d = 0; d < DRIVES; ++d)
        if (mapped(d)) highest = d;
    // The count covers the letters up to the highest mapped one, gaps included: with E: as the
    // highest, index 4, it is at least 5.
    drive_count_ = static_cast<int16_t>(std::max(MIN_DRIVE_COUNT, highest + 1));
    // Comes after the mapping, since the process directory is placed relative to the folder of C:.
    set_process_dir(settings_.process_dir);
    if (settings_.report)
        for (const std::string& p : problems_) std::fprintf(stderr, "somarik: %s\n", p.c_str());
    // Keeps the drives and current directories built above. The result is false after any problem,
    // yet the drives that could be mapped are usable.
    reset();
    return problems_.empty();
}

// Stores the canonical folder, which the later inside checks compare with. Each early return
// leaves the drive unmapped and adds one problem text.
void DosFiles::map_drive(int drive, const std::string& folder) {
    std::string letter(1, static_cast<char>('A' + drive));
    if (folder.empty()) {
        problems_.push_back("drive " + letter + ": no folder given; the drive is not mapped");
        return;
    }
    std::string where = letter + ": " + folder;
    std::error_code ec;
    fs::path absolute = fs::absolute(folder, ec);
    std::string canon;
    if (ec || !canonical(absolute.string(), &canon)) {
        problems_.push_back("drive " + where + ": no such folder; the drive is not mapped");
        return;
    }
    if (!fs::is_directory(canon, ec)) {
        problems_.push_back("drive " + where + ": not a folder; the drive is not mapped");
        return;
    }
    drives_[drive].folder = canon;
}

void DosFiles::set_process_dir(const std::string& dir) {
    std::string process = dir;
    if (process.empty()) {
        std::error_code ec;
        process = fs::current_path(ec).string();
        if (ec) return;  // the process's directory is gone: C: starts at its root
    }
    std::string canon;
    const std::string& root = drives_[C_DRIVE].folder;
    // A process directory outside the folder of C: is no error: cwd stays empty, which stands for
    // the root of the drive.
    if (root.empty() || !canonical(process, &canon) || !inside(root, canon)) return;
    // For root "/" and "/home/u" the rest is "home/u"; for root "/srv/c" and "/srv/c/doc" it is
    // "/doc", whose leading "/" the loop skips. cwd holds host names, not DOS names.
    std::string rest = canon.substr(root == "/" ? 1 : root.size());
    for (const auto& part : fs::path(rest))
        if (!part.empty() && part != "/") drives_[C_DRIVE].cwd.push_back(part.string());
}

// Leaves next_serial_ running, so that a DosFind filled before the reset does not match a new
// search that lands in the same slot.
void DosFiles::reset() {
    current_ = C_DRIVE;
    searches_ = {};
    handler_ = nullptr;
    warned_ = false;
    critical_errors_ = 0;
    last_error_ = DosError::None;
}

// Includes the range check, so callers can pass a drive number straight from their arguments.
bool DosFiles::mapped(int drive) const { return drive >= 0 && drive < DRIVES && !drives_[drive].folder.empty(); }

const std::string& DosFiles::folder(int drive) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return mapped(drive) ? drives_[drive].folder : none;
}

// Indexes drives_ without a check; the drive must be mapped.
std::string DosFiles::cwd_folder(int drive) const {
    std::string folder = drives_[drive].folder;
    for (const std::string& part : drives_[drive].cwd) folder = join(folder, part);
    return folder;
}

// Each component of the current directory as its folder lists it.
std::string DosFiles::cwd_text(int drive) const {
    std::string text;
    std::string folder = drives_[drive].folder;
    for (const std::string& part : drives_[drive].cwd) {
        std::vector<DosName> names;
        std::string dos;
        // An alias depends on the other names in its folder, so each level is listed again to get
        // the name a search would show. The walk itself goes on with host names.
        if (list_folder(folder, &names) == DosError::None) {
            auto it = std::find_if(names.begin(), names.end(), [&](const DosName& e) { return e.host == part; });
            if (it != names.end()) dos = it->dos;
        }
        if (dos.empty()) dos = lone_dos_name(part);  // its folder cannot be listed
        if (!text.empty()) text += '\\';
        text += dos;
        folder = join(folder, part);
    }
    return text;
}

DosError DosFiles::list_folder(const std::string& folder, std::vector<DosName>* out) {
    std::vector<std::string> names;
    DosError error = read_names(folder, &names);
    if (error != DosError::None) return error;
    // readdir gives no fixed order. Sorting makes the alias numbers the same for each listing of
    // an unchanged folder.
    std::sort(names.begin(), names.end());
    *out = name_folder(names);
    return DosError::None;
}

// ---- critical errors

// Runs op; when it meets a critical condition the handler decides: retry runs
// it again (CRITICAL_ATTEMPTS times at most), anything else fails the call.
template <typename Op>
DosError DosFiles::on_drive(int drive, Op op) {
    // op can run several times, so it must start afresh each time: resolve sets its folder anew
    // and list_folder replaces its output.
    for (int attempt = 1;; ++attempt) {
        DosError error = op();
        int16_t code = error == DosError::NotReady    ? CRITICAL_NOT_READY
                       : error == DosError::ReadFault ? CRITICAL_READ_FAULT
                                                      : int16_t{-1};
        // Success and ordinary errors such as PathNotFound end here without consulting the
        // handler.
        if (code < 0) return error;
        ++critical_errors_;
        // The handler is consulted after the last attempt too, but its answer can no longer bring
        // a retry.
        if (consult_handler(drive, code) != CRITICAL_RETRY || attempt >= CRITICAL_ATTEMPTS) return error;
    }
}

// Without a handler DOS would ask "Abort, Retry, Fail?"; there is nobody to
// ask here, so the call fails, and the first time one line says so.
int16_t DosFiles::consult_handler(int drive, int16_t code) {
    if (handler_ != nullptr) return handler_(code);
    if (!warned_ && settings_.report)
        std::fprintf(stderr, "somarik: %s drive %c: and no critical-error handler is installed; the call fails\n",
                     code == CRITICAL_NOT_READY ? "cannot read" : "read fault on", 'A' + drive);
    warned_ = true;
    return CRITICAL_FAIL;
}

// Tests the drive's root folder apart from the path below it. A root that cannot be opened is a
// critical condition, NotReady or ReadFault, while a missing subfolder is an ordinary
// PathNotFound.
DosError DosFiles::probe_drive(int drive) const {
    if (!mapped(drive)) return DosError::InvalidDrive;
    int error = 0;
    if (folder_readable(drives_[drive].folder, &error)) return DosError::None;
    return error == EIO ? DosError::ReadFault : DosError::NotReady;
}

// Lets a call record its error and return -1 in one statement.
int16_t DosFiles::fail(DosError error) {
    last_error_ = error;
    return -1;
}

// ---- drives and directories

int16_t DosFiles::setdisk(int16_t drive) {
    // A drive that is not mapped leaves the current one in place. The return value is the drive
    // count either way, so it does not tell whether the change happened.
    if (mapped(drive)) current_ = drive;
    return drive_count_;
}

int16_t DosFiles::getcurdir(int16_t drive, char* dir, size_t dir_size) {
    // Emptied first, so that a failing call leaves an empty string and not the buffer's old
    // contents.
    if (dir != nullptr && dir_size > 0) dir[0] = 0;
    // 0 means the current drive, 1 is A: and 3 is C:, while drives_ counts from 0.
    int d = drive == 0 ? current_ : drive - 1;
    if (!mapped(d)) return fail(DosError::InvalidDrive);
    DosError error = on_drive(d, [&] {
        DosError e = probe_drive(d);
        if (e != DosError::None) return e;
        int why = 0;
        // Opens the current directory as well, since it may have gone or become unreadable after
        // it was set.
        return folder_readable(cwd_folder(d), &why) ? DosError::None : error_from_errno(why);
    });
    if (error != DosError::None) return fail(error);
    if (dir != nullptr) {
        std::string text = cwd_text(d);
        // The zero byte needs room too: a text of 10 characters takes a buffer of 11. The text has
        // neither drive nor leading backslash.
        if (text.size() >= dir_size) return fail(DosError::BufferTooSmall);
        copy_text(text, dir, dir_size);
    }
    last_error_ = DosError::None;
    return 0;
}

// Returns 1 or 0, not 0 or -1 as getcurdir does, and leaves last_error_ alone. It does not go
// through on_drive, so the critical-error handler is not consulted.
int16_t DosFiles::getcwd(char* buf, size_t size) {
    if (buf == nullptr || size == 0) return 0;
    std::string text = std::string(1, static_cast<char>('A' + current_)) + ":\\";
    if (mapped(current_)) text += cwd_text(current_);
    if (text.size() >= size) {
        buf[0] = 0;
        return 0;
    }
    copy_text(text, buf, size);
    return 1;
}

// The host folder of a DOS directory text ("\DOC\SUB\", "SUB\", "" ...),
// each component matched against the DOS names of its folder.
DosError DosFiles::resolve(int drive, std::string_view dir, std::string* folder) const {
    // A leading separator starts at the drive's root, anything else at its current directory.
    // "\DOC\SUB\" steps into DOC and then SUB, and "\" alone stays at the root.
    if (!dir.empty() && is_separator(dir.front())) {
        *folder = drives_[drive].folder;
        dir.remove_prefix(1);
    } else {
        *folder = cwd_folder(drive);
    }
    while (!dir.empty()) {
        size_t end = 0;
        while (end < dir.size() && !is_separator(dir[end])) ++end;
        std::string_view component = dir.substr(0, end);
        // Drops the component with its separator; the minimum covers a last component without one.
        dir.remove_prefix(std::min(end + 1, dir.size()));
        // A doubled separator gives an empty component and is refused, and so is "..".
        if (component.empty() || component == "..") return DosError::PathNotFound;
        if (component == ".") continue;
        DosError error = step_into(drive, component, folder);
        if (error != DosError::None) return error;
    }
    return DosError::None;
}

DosError DosFiles::step_into(int drive, std::string_view component, std::string* folder) const {
    // Listed DOS names are upper case, so the comparison ignores the case of the caller's text.
    std::string wanted = upper(component);
    std::string host;
    std::vector<DosName> names;
    DosError error = list_folder(*folder, &names);
    if (error == DosError::None) {
        auto it = std::find_if(names.begin(), names.end(), [&](const DosName& e) { return e.dos == wanted; });
        if (it != names.end()) host = it->host;
    } else if (error == DosError::AccessDenied) {
        // A folder that may be passed but not read: only its plain 8.3 names
        // (as given or lower case) can be reached.
        std::string dos;
        if (fits_8_3(component, &dos)) {
            std::string lower_case(component);
            for (char& c : lower_case) c = lower(c);
            for (const std::string& name : {std::string(component), lower_case}) {
                // lstat needs only the right to pass through the folder, not to read it. The
                // spelling as given is tried before the lower case one.
                struct stat st;
                if (lstat(join(*folder, name).c_str(), &st) == 0) {
                    host = name;
                    break;
                }
            }
        }
    } else {
        return error;
    }
    if (host.empty()) return DosError::PathNotFound;
    std::string next;
    std::error_code ec;
    // The host name may be a link, so its target is checked: it must be a folder within the drive.
    // *folder changes only after these checks and stays canonical for the next step.
    if (!canonical(join(*folder, host), &next) || !inside(drives_[drive].folder, next) ||
        !fs::is_directory(next, ec))
        return DosError::PathNotFound;
    *folder = next;
    return DosError::None;
}

// ---- the search

int16_t DosFiles::findfirst(const char* path, DosFind* find, uint8_t attribute) {
    if (find == nullptr) return fail(DosError::PathNotFound);
    // Reads the record's slot and serial before they are cleared below, so that a search left
    // unfinished by the same record gives its slot back.
    if (Search* old = live_search(*find)) *old = Search{};  // the record starts a new search
    find->search_slot = 0;
    find->search_serial = 0;
    if (path == nullptr) return fail(DosError::PathNotFound);
    std::string_view p(path);
    int drive = current_;
    if (p.size() >= 2 && p[1] == ':') {
        char letter = upper(p[0]);
        if (letter < 'A' || letter > 'Z') return fail(DosError::InvalidDrive);
        drive = letter - 'A';
        p.remove_prefix(2);
    }
    if (!mapped(drive)) return fail(DosError::InvalidDrive);
    // The separator stays with the directory: "\DOC\*.TXT" splits into "\DOC\" and "*.TXT". A path
    // ending in a separator, or a drive alone, has no pattern and finds nothing.
    size_t cut = p.find_last_of("\\/");
    std::string_view dir = cut == std::string_view::npos ? std::string_view() : p.substr(0, cut + 1);
    std::string_view pattern = cut == std::string_view::npos ? p : p.substr(cut + 1);
    if (pattern.empty()) return fail(DosError::FileNotFound);

    std::string folder;
    std::vector<DosName> entries;
    // Probe, resolve and listing form one operation, so a retry begins again with the probe and
    // not in the middle.
    DosError error = on_drive(drive, [&] {
        DosError e = probe_drive(drive);
        if (e == DosError::None) e = resolve(drive, dir, &folder);
        if (e == DosError::None) e = list_folder(folder, &entries);
        return e;
    });
    if (error != DosError::None) return fail(error);

    // Taken only once the listing has succeeded, because taking a slot can end another record's
    // search.
    Search* s = take_search(find);
    s->drive = drive;
    s->folder = folder;
    s->entries.clear();
    // The root of a drive has no "." and ".." entries. In other folders they come first and pass
    // through the same pattern and attribute tests as the rest.
    if (folder != drives_[drive].folder) s->entries = {{".", "."}, {"..", ".."}};
    s->entries.insert(s->entries.end(), entries.begin(), entries.end());
    s->next = 0;
    s->pattern = pattern_form(pattern);
    s->attribute = attribute;
    // The names are fixed by now; attributes are read when an entry is handed out. A search
    // without a first match gives its slot back at once.
    if (!hand_out(*s, find)) {
        end_search(s, find);
        return fail(DosError::FileNotFound);
    }
    last_error_ = DosError::None;
    return 0;
}

int16_t DosFiles::findnext(DosFind* find) {
    Search* s = find == nullptr ? nullptr : live_search(*find);
    // A null record, a finished search and a slot since given to another search all end the same
    // way.
    if (s == nullptr) return fail(DosError::NoMoreFiles);
    // Marks the search as recently used, which puts it behind idle ones when take_search needs a
    // slot.
    s->last_use = ++clock_;
    if (!hand_out(*s, find)) {
        end_search(s, find);
        return fail(DosError::NoMoreFiles);
    }
    last_error_ = DosError::None;
    return 0;
}

// The search a record is in, or null when it has ended or given its slot up.
DosFiles::Search* DosFiles::live_search(const DosFind& find) {
    // Slot numbers in records count from 1, leaving 0 for "no search".
    if (find.search_slot == 0 || find.search_slot > SEARCHES) return nullptr;
    Search* s = &searches_[find.search_slot - 1];
    // The serial tells whether the slot still belongs to this record or has gone to a later
    // search.
    return s->serial != 0 && s->serial == find.search_serial ? s : nullptr;
}

// A slot for a new search: a free one, else the one left alone longest (its
// record's next findnext then ends).
DosFiles::Search* DosFiles::take_search(DosFind* find) {
    Search* slot = nullptr;
    for (Search& s : searches_)
        if (s.serial == 0) {
            slot = &s;
            break;
        }
    if (slot == nullptr)
        slot = &*std::min_element(searches_.begin(), searches_.end(),
                                  [](const Search& a, const Search& b) { return a.last_use < b.last_use; });
    slot->serial = next_serial_++;
    // Serial 0 marks a free slot, so the counter skips it when it wraps around.
    if (next_serial_ == 0) next_serial_ = 1;
    slot->last_use = ++clock_;
    find->search_slot = static_cast<uint16_t>(slot - searches_.data() + 1);
    find->search_serial = slot->serial;
    return slot;
}

void DosFiles::end_search(Search* search, DosFind* find) {
    *search = Search{};
    // Clears the record too, so that another findnext on it fails at the first check.
    find->search_slot = 0;
    find->search_serial = 0;
}

bool DosFiles::hand_out(Search& search, DosFind* find) {
    while (search.next < search.entries.size()) {
        // The position moves on before the tests, so a skipped entry is not looked at again and
        // the next call starts behind the one handed out.
        const DosName& entry = search.entries[search.next++];
        if (!matches(search.pattern, entry.dos)) continue;
        uint8_t attribute = 0;
        if (!entry_attribute(search, entry, &attribute)) continue;
        // Each of the special bits must have been asked for: a hidden folder needs both hidden and
        // directory. The read-only and archive bits do not keep an entry out.
        if (attribute & SEARCHED_ONLY_WHEN_ASKED & ~search.attribute) continue;
        find->attribute = attribute;
        copy_text(entry.dos, find->name, sizeof find->name);
        return true;
    }
    return false;
}

// The attribute byte of an entry as it is now; false for an entry to skip.
bool DosFiles::entry_attribute(const Search& search, const DosName& entry, uint8_t* attribute) const {
    if (entry.host == "." || entry.host == "..") {
        *attribute = DOS_ATTR_DIRECTORY;
        return true;
    }
    std::string path = join(search.folder, entry.host);
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return false;  // gone since the listing
    if (S_ISLNK(st.st_mode)) {
        std::string target;
        // A link that is broken or leads out of the drive is not shown, in keeping with step_into,
        // which refuses to enter one.
        if (!canonical(path, &target) || !inside(drives_[search.drive].folder, target)) return false;
        // From here st describes the link's target, so a link to a folder counts as a folder.
        if (stat(path.c_str(), &st) != 0) return false;
    }
    if (S_ISDIR(st.st_mode)) {
        // A folder the process cannot both read and enter is skipped. AT_EACCESS checks with the
        // effective user and group IDs.
        if (faccessat(AT_FDCWD, path.c_str(), R_OK | X_OK, AT_EACCESS) != 0) return false;
        *attribute = DOS_ATTR_DIRECTORY;
    } else if (S_ISREG(st.st_mode)) {
        *attribute = DOS_ATTR_ARCHIVE;
    } else {
        return false;  // devices, pipes and sockets are no DOS files
    }
    // Goes by the owner's write bit alone, not by whether this process may write.
    if ((st.st_mode & S_IWUSR) == 0) *attribute |= DOS_ATTR_READ_ONLY;
    // Judged by the entry's own name, so a link called ".x" is hidden whatever its target is
    // called.
    if (entry.host.front() == '.') *attribute |= DOS_ATTR_HIDDEN;
    return true;
}

// ---- path splitting and joining

uint16_t dos_fnsplit(const char* path, char* drive, char* dir, char* name, char* ext) {
    // The outputs are emptied before anything else, so parts the path lacks, or a null path, leave
    // empty strings. Null outputs are skipped.
    for (char* out : {drive, dir, name, ext})
        if (out != nullptr) out[0] = 0;
    if (path == nullptr) return 0;
    uint16_t flags = 0;
    auto put = [&flags](std::string_view part, char* out, size_t size, uint16_t flag) {
        if (part.empty()) return;
        // The flag is set even when the caller passed no buffer, so a path can be examined for its
        // parts alone.
        flags |= flag;
        if (out == nullptr) return;
        if (part.size() >= size) flags |= FNSPLIT_CUT;
        copy_text(part, out, size);
    };
    std::string_view p(path);
    if (p.size() >= 2 && p[1] == ':') {
        put(p.substr(0, 2), drive, DOS_MAXDRIVE, FNSPLIT_DRIVE);
        p.remove_prefix(2);
    }
    size_t cut = p.find_last_of("\\/");
    if (cut != std::string_view::npos) {
        put(p.substr(0, cut + 1), dir, DOS_MAXDIR, FNSPLIT_DIRECTORY);
        p.remove_prefix(cut + 1);
    }
    // Without this test "." and ".." would be taken for extensions. Otherwise the last dot
    // divides, and it stays with the extension: "C:\DOC\A.TXT" gives "C:", "\DOC\", "A" and
    // ".TXT".
    size_t dot = p == "." || p == ".." ? std::string_view::npos : p.rfind('.');
    std::string_view base = p.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view() : p.substr(dot);
    if (p.find_first_of("*?") != std::string_view::npos) flags |= FNSPLIT_WILDCARDS;
    put(base, name, DOS_MAXFILE, FNSPLIT_FILENAME);
    put(extension, ext, DOS_MAXEXT, FNSPLIT_EXTENSION);
    return flags;
}

int16_t dos_fnmerge(char* path, size_t size, const char* drive, const char* dir, const char* name,
                    const char* ext) {
    if (path == nullptr || size == 0) return 0;
    auto text = [](const char* s) { return s == nullptr ? std::string_view() : std::string_view(s); };
    std::string_view d = text(drive), folder = text(dir), base = text(name), extension = text(ext);
    std::string out(d);
    // Accepts a bare letter: "C" becomes "C:".
    if (d.size() == 1) out += ':';
    out += folder;
    // No separator follows an empty directory, since "C:" with "A.TXT" must stay "C:A.TXT", a name
    // in the drive's current directory. None is added when no name follows either.
    if (!folder.empty() && !is_separator(folder.back()) && !(base.empty() && extension.empty())) out += '\\';
    out += base;
    if (!extension.empty() && extension.front() != '.') out += '.';
    out += extension;
    copy_text(out, path, size);
    // The result is 0 when the path was cut to fit; the cut text is still written and ends with a
    // zero byte.
    return out.size() < size ? 1 : 0;
}

}  // namespace somarik::host
