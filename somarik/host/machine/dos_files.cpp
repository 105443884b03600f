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

#include <somarik/host/machine/message_name.h>

namespace somarik::host {

namespace {

namespace fs = std::filesystem;

constexpr uint8_t SEARCHED_ONLY_WHEN_ASKED = DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;
constexpr int A_FOLDER = OPEN_PATH_ONLY | O_DIRECTORY;  // a folder held, not read
constexpr int READ_FOLDER = O_RDONLY | O_DIRECTORY;

// The host path below a drive's folder: "DOC/SUB", and a name after it.
std::string joined(const HostPath& path, std::string_view name = {}) {
    std::string out;
    for (const std::string& part : path) {
        if (!out.empty()) out += '/';
        out += part;
    }
    if (!name.empty()) {
        if (!out.empty()) out += '/';
        out += name;
    }
    return out;
}

bool canonical(const std::string& path, std::string* out) {
    std::error_code ec;
    fs::path p = fs::canonical(path, ec);
    if (ec) return false;
    *out = p.string();
    return true;
}

bool inside(const std::string& root, const std::string& path) {
    if (root == "/") return !path.empty() && path.front() == '/';
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            path[root.size()] == '/');
}

// A folder's entries as its directory gives them: host names, and beside
// each its directory entry's type (DT_REG, DT_DIR, DT_LNK ...).
struct HostEntries {
    std::vector<std::string> names;
    std::vector<uint8_t> kinds;
};

// The names of a folder open for reading (the descriptor is used up), each
// with its directory entry's type (DT_UNKNOWN where the file system keeps none).
DosError read_names(UniqueFd folder, HostEntries* entries) {
    DIR* dir = fdopendir(folder.get());
    if (dir == nullptr) return dos_error_from_errno(errno);
    folder.release();  // closedir closes it
    DosError result = DosError::None;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            if (errno == EIO) result = DosError::ReadFault;
            break;  // other errors end the listing where it stands
        }
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        entries->names.push_back(std::move(name));
        entries->kinds.push_back(entry->d_type);
    }
    closedir(dir);
    return result;
}

// Sorts the entries in the byte order of their names. A large folder's names
// are sorted by their first eight bytes as one number (the full names only
// where those are the same), moving each name once, not at every step of the
// sort.
void sort_names(HostEntries* entries) {
    struct Key {
        uint64_t prefix;  // the first 8 bytes, the first most significant, 0 past the end
        uint32_t index;
    };
    std::vector<std::string>& names = entries->names;
    std::vector<Key> keys(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        uint64_t prefix = 0;
        for (size_t k = 0; k < 8; ++k) prefix = prefix << 8 | (k < name.size() ? static_cast<uint8_t>(name[k]) : 0u);
        keys[i] = {prefix, static_cast<uint32_t>(i)};
    }
    std::sort(keys.begin(), keys.end(), [&names](const Key& a, const Key& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return names[a.index] < names[b.index];
    });
    HostEntries sorted;
    sorted.names.reserve(names.size());
    sorted.kinds.reserve(names.size());
    for (const Key& key : keys) {
        sorted.names.push_back(std::move(names[key.index]));
        sorted.kinds.push_back(entries->kinds[key.index]);
    }
    *entries = std::move(sorted);
}

// A folder the user may enter: looking up "." in it needs its search permission.
bool can_enter(int folder) {
    UniqueFd self(::openat(folder, ".", A_FOLDER | O_CLOEXEC));
    return self.valid();
}

// The error for a folder of a path that could not be opened.
DosError folder_error(int error) {
    const DosError e = dos_error_from_errno(error);
    return e == DosError::AccessDenied || e == DosError::ReadFault ? e : DosError::PathNotFound;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view without_trailing_blanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A file's attribute byte as far as its name tells: every file is archived,
// a dot-file hidden.
uint8_t named_file_attribute(const std::string& host) {
    uint8_t attribute = DOS_ATTR_ARCHIVE;
    if (!host.empty() && host.front() == '.') attribute |= DOS_ATTR_HIDDEN;
    return attribute;
}

uint8_t file_attribute(const struct stat& st, const std::string& host) {
    uint8_t attribute = named_file_attribute(host);
    if ((st.st_mode & S_IWUSR) == 0) attribute |= DOS_ATTR_READ_ONLY;
    return attribute;
}

}  // namespace

// ---- configuration

DosFiles::DosFiles() : mapping_due_(true) { reset(); }
DosFiles::DosFiles(DosFilesSettings settings) { configure(std::move(settings)); }

bool DosFiles::configure(DosFilesSettings settings) {
    const bool same_as_default = settings.drives.empty() && settings.process_dir.empty() &&
                                 settings.resolver == DosFilesSettings{}.resolver;
    settings_ = std::move(settings);
    reset();
    // A machine is made, then its host configures it, often with nothing
    // to change: the default drives still wait until first needed.
    if (mapping_due_ && same_as_default) return true;
    map_drives();
    return problems_.empty();
}

void DosFiles::map_drives() {
    mapping_due_ = false;
    drives_ = {};
    problems_.clear();
    std::array<std::optional<std::string>, DRIVES> wanted;
    wanted[C_DRIVE] = "/";
    for (const DriveMap& m : settings_.drives) {
        char letter = dos_upper(m.letter);
        if (letter < 'A' || letter > 'Z')
            problems_.push_back(std::string("drive ") + m.letter + ": is not a drive letter (A to Z)");
        else
            wanted[letter - 'A'] = m.folder;
    }
    for (int d = 0; d < DRIVES; ++d)
        if (wanted[d]) map_drive(d, *wanted[d]);
    int highest = -1;
    for (int d = 0; d < DRIVES; ++d)
        if (has_drive(d)) highest = d;
    drive_count_ = static_cast<int16_t>(std::max(MIN_DRIVE_COUNT, highest + 1));
    set_process_dir(settings_.process_dir);
    if (settings_.report)
        for (const std::string& p : problems_) std::fprintf(stderr, "%s: %s\n", message_name(), p.c_str());
}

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
    UniqueFd held(open_folder_at(canon));
    if (!held.valid()) {
        problems_.push_back("drive " + where + ": cannot be opened (" + std::strerror(errno) +
                            "); the drive is not mapped");
        return;
    }
    drives_[drive].folder = canon;
    drives_[drive].fd = std::move(held);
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
    if (root.empty() || !canonical(process, &canon) || !inside(root, canon)) return;
    HostPath cwd;
    for (const auto& part : fs::path(canon.substr(root == "/" ? 1 : root.size())))
        if (!part.empty() && part != "/") cwd.push_back(part.string());
    UniqueFd there(open_in(C_DRIVE, cwd, {}, A_FOLDER));
    if (there.valid()) drives_[C_DRIVE].cwd = std::move(cwd);
}

void DosFiles::reset() {
    current_ = C_DRIVE;
    searches_ = {};
    files_.close_all();
    names_.clear();
    handler_ = nullptr;
    warned_ = false;
    critical_errors_ = 0;
    last_error_ = DosError::None;
}

bool DosFiles::has_drive(int drive) const { return drive >= 0 && drive < DRIVES && !drives_[drive].folder.empty(); }

const std::string& DosFiles::folder(int drive) {
    static const std::string none;
    return mapped(drive) ? drives_[drive].folder : none;
}

// Each component of the current directory as its folder lists it.
std::string DosFiles::cwd_text(int drive) {
    std::string text;
    HostPath path;
    for (const std::string& part : drives_[drive].cwd) {
        std::vector<DosName> ignored;
        list(drive, path, &ignored, nullptr);  // hands the folder's names out, when it can be read
        if (!text.empty()) text += '\\';
        text += names_of(drive, path).name_alone(part);
        path.push_back(part);
    }
    return text;
}

// ---- host folders beneath a drive

int DosFiles::open_in(int drive, const HostPath& path, std::string_view name, int flags, mode_t mode) const {
    return open_beneath(drives_[drive].fd.get(), joined(path, name), flags, mode, settings_.resolver);
}

FolderNames& DosFiles::names_of(int drive, const HostPath& path) {
    return names_[std::string(1, static_cast<char>('A' + drive)) + ":/" + joined(path)];
}

// The entries of a folder with their DOS names, in host-name order ("." and
// ".." not included), and each one's directory entry type into *kinds (may
// be null). AccessDenied for a folder that may be entered but not read. The
// folder stays held in *folder (may be null) whenever it could be opened.
DosError DosFiles::list(int drive, const HostPath& path, std::vector<DosName>* out, UniqueFd* folder,
                        std::vector<uint8_t>* kinds) {
    UniqueFd held(open_in(drive, path, {}, A_FOLDER));
    if (!held.valid()) return folder_error(errno);
    UniqueFd readable(::openat(held.get(), ".", READ_FOLDER | O_CLOEXEC));
    const int error = errno;
    const bool enterable = readable.valid() || can_enter(held.get());
    if (folder != nullptr) *folder = std::move(held);
    if (!readable.valid()) return enterable ? folder_error(error) : DosError::PathNotFound;
    HostEntries entries;
    DosError result = read_names(std::move(readable), &entries);
    if (result != DosError::None) return result;
    sort_names(&entries);
    *out = names_of(drive, path).name(entries.names);
    if (kinds != nullptr) *kinds = std::move(entries.kinds);
    return DosError::None;
}

// The host name of the entry a DOS name stands for in a folder. In a folder
// that may be passed but not read, only the names handed out in it before and
// its plain 8.3 names (as given or lower case) can be found.
DosError DosFiles::find_host_name(int drive, const HostPath& path, std::string_view dos, std::string* host) {
    const std::string wanted = dos_upper(dos);
    std::vector<DosName> names;
    UniqueFd folder;
    DosError error = list(drive, path, &names, &folder);
    if (error == DosError::None) {
        auto it = std::find_if(names.begin(), names.end(), [&](const DosName& e) { return e.dos == wanted; });
        if (it == names.end() || it->dos == UNNAMED_DOS_NAME) return DosError::FileNotFound;  // it leads nowhere
        *host = it->host;
        return DosError::None;
    }
    if (error != DosError::AccessDenied || !folder.valid()) return error;
    std::vector<std::string> candidates;
    if (const std::string* known = names_of(drive, path).host_of(wanted)) candidates.push_back(*known);
    std::string form;
    if (fits_8_3(dos, &form)) candidates.insert(candidates.end(), {std::string(dos), lower(dos)});
    for (const std::string& name : candidates) {
        struct stat st;
        if (fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            *host = name;
            return DosError::None;
        }
    }
    return DosError::FileNotFound;
}

// The host folder of a DOS directory text ("\DOC\SUB\", "SUB\", "" ...),
// each component matched against the DOS names of its folder; every folder
// on the way must be one the user may enter.
DosError DosFiles::resolve(int drive, std::string_view dir, HostPath* path) {
    if (!dir.empty() && is_path_separator(dir.front())) {
        path->clear();
        dir.remove_prefix(1);
    } else {
        *path = drives_[drive].cwd;
    }
    while (!dir.empty()) {
        size_t end = 0;
        while (end < dir.size() && !is_path_separator(dir[end])) ++end;
        std::string_view component = dir.substr(0, end);
        dir.remove_prefix(std::min(end + 1, dir.size()));
        if (component.empty() || component == "..") return DosError::PathNotFound;
        if (component == ".") continue;
        std::string host;
        DosError error = find_host_name(drive, *path, component, &host);
        if (error != DosError::None) return error == DosError::FileNotFound ? DosError::PathNotFound : error;
        path->push_back(host);
        UniqueFd next(open_in(drive, *path, {}, A_FOLDER));
        if (!next.valid() || !can_enter(next.get())) return DosError::PathNotFound;
    }
    return DosError::None;
}

// ---- critical errors

// Runs op; when it meets a critical condition the handler decides: retry runs
// it again (CRITICAL_ATTEMPTS times at most), anything else fails the call.
template <typename Op>
DosError DosFiles::on_drive(int drive, Op op) {
    for (int attempt = 1;; ++attempt) {
        DosError error = op();
        int16_t code = error == DosError::NotReady    ? CRITICAL_NOT_READY
                       : error == DosError::ReadFault ? CRITICAL_READ_FAULT
                                                      : int16_t{-1};
        if (code < 0) return error;
        ++critical_errors_;
        if (consult_handler(drive, code) != CRITICAL_RETRY || attempt >= CRITICAL_ATTEMPTS) return error;
    }
}

// Without a handler DOS would ask "Abort, Retry, Fail?"; there is nobody to
// ask here, so the call fails, and the first time one line says so.
int16_t DosFiles::consult_handler(int drive, int16_t code) {
    if (handler_ != nullptr) return handler_(code);
    if (!warned_ && settings_.report)
        std::fprintf(stderr, "%s: %s drive %c: and no critical-error handler is installed; the call fails\n",
                     message_name(), code == CRITICAL_NOT_READY ? "cannot read" : "read fault on", 'A' + drive);
    warned_ = true;
    return CRITICAL_FAIL;
}

// Whether the drive's folder can be read. A folder that has been removed
// (the medium taken out) is looked for again at its place: a folder there,
// reached without a symbolic link, is the drive from then on.
DosError DosFiles::probe_drive(int drive) {
    if (!has_drive(drive)) return DosError::InvalidDrive;
    Drive& d = drives_[drive];
    struct stat st;
    if (fstat(d.fd.get(), &st) != 0 || st.st_nlink == 0) {
        UniqueFd again(open_folder_at(d.folder));
        if (!again.valid()) return DosError::NotReady;
        d.fd = std::move(again);
    }
    UniqueFd readable(open_in(drive, {}, {}, READ_FOLDER));
    if (readable.valid()) return DosError::None;
    return errno == EIO ? DosError::ReadFault : DosError::NotReady;
}

int16_t DosFiles::fail(DosError error) {
    last_error_ = error;
    return -1;
}

// ---- drives and directories

int16_t DosFiles::setdisk(int16_t drive) {
    if (mapped(drive)) current_ = drive;
    return drive_count_;
}

// A drive can be used when its folder can be read; its current directory is
// reported as it was left, even when that folder has gone since.
int16_t DosFiles::getcurdir(int16_t drive, char* dir, size_t dir_size) {
    if (dir != nullptr && dir_size > 0) dir[0] = 0;
    int d = drive == 0 ? current_ : drive - 1;
    if (!mapped(d)) return fail(DosError::InvalidDrive);
    DosError error = on_drive(d, [&] { return probe_drive(d); });
    if (error != DosError::None) return fail(error);
    if (dir != nullptr) {
        std::string text = cwd_text(d);
        if (text.size() >= dir_size) return fail(DosError::BufferTooSmall);
        copy_dos_text(text, dir, dir_size);
    }
    last_error_ = DosError::None;
    return 0;
}

int16_t DosFiles::getcwd(char* buf, size_t size) {
    if (buf == nullptr || size == 0) return 0;
    std::string text = std::string(1, static_cast<char>('A' + current_)) + ":\\";
    if (mapped(current_)) text += cwd_text(current_);
    if (text.size() >= size) {
        buf[0] = 0;
        return 0;
    }
    copy_dos_text(text, buf, size);
    return 1;
}

// "D:\DIR\NAME" into its drive (the current one when left out), its folder
// part with the last backslash, and the name after it.
DosError DosFiles::split_path(std::string_view p, DosPath* out) const {
    out->drive = current_;
    if (p.size() >= 2 && p[1] == ':') {
        char letter = dos_upper(p[0]);
        if (letter < 'A' || letter > 'Z') return DosError::InvalidDrive;
        out->drive = letter - 'A';
        p.remove_prefix(2);
    }
    if (!has_drive(out->drive)) return DosError::InvalidDrive;
    size_t cut = p.find_last_of("\\/");
    out->dir = cut == std::string_view::npos ? std::string_view() : p.substr(0, cut + 1);
    out->name = cut == std::string_view::npos ? p : p.substr(cut + 1);
    return DosError::None;
}

// ---- the search

int16_t DosFiles::findfirst(const char* path, DosFind* find, uint8_t attribute) {
    return start_search(path, find, attribute, true);
}

int16_t DosFiles::findfirst_listing(const char* path, DosFind* find, uint8_t attribute) {
    return start_search(path, find, attribute, false);
}

int16_t DosFiles::start_search(const char* path, DosFind* find, uint8_t attribute, bool read_only_bit) {
    settle();
    if (find == nullptr) return fail(DosError::PathNotFound);
    if (Search* old = live_search(*find)) *old = Search{};  // the record starts a new search
    find->search_slot = 0;
    find->search_serial = 0;
    if (path == nullptr) return fail(DosError::PathNotFound);
    DosPath p;
    if (DosError e = split_path(path, &p); e != DosError::None) return fail(e);
    if (p.name.empty()) return fail(DosError::FileNotFound);

    HostPath folder_path;
    std::vector<DosName> entries;
    std::vector<uint8_t> kinds;
    UniqueFd folder;
    DosError error = on_drive(p.drive, [&] {
        DosError e = probe_drive(p.drive);
        if (e == DosError::None) e = resolve(p.drive, p.dir, &folder_path);
        if (e == DosError::None) e = list(p.drive, folder_path, &entries, &folder, &kinds);
        // A subdirectory that may be entered but not read still has its dots.
        if (e == DosError::AccessDenied && !folder_path.empty() && folder.valid()) e = DosError::None;
        return e;
    });
    if (error != DosError::None) return fail(error);

    Search* s = take_search(find);
    s->drive = p.drive;
    s->path = std::move(folder_path);
    s->folder = std::move(folder);
    s->entries.clear();
    s->kinds.clear();
    if (!s->path.empty()) {
        s->entries = {{".", "."}, {"..", ".."}};
        s->kinds = {DT_DIR, DT_DIR};
    }
    s->entries.insert(s->entries.end(), std::make_move_iterator(entries.begin()),
                      std::make_move_iterator(entries.end()));
    s->kinds.insert(s->kinds.end(), kinds.begin(), kinds.end());
    s->next = 0;
    s->pattern = pattern_form(p.name);
    s->attribute = attribute;
    s->read_only_bit = read_only_bit;
    if (!hand_out(*s, find)) {
        end_search(s, find);
        return fail(DosError::FileNotFound);
    }
    last_error_ = DosError::None;
    return 0;
}

int16_t DosFiles::findnext(DosFind* find) {
    Search* s = find == nullptr ? nullptr : live_search(*find);
    if (s == nullptr) return fail(DosError::NoMoreFiles);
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
    if (find.search_slot == 0 || find.search_slot > SEARCHES) return nullptr;
    Search* s = &searches_[find.search_slot - 1];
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
    *slot = Search{};
    slot->serial = next_serial_++;
    if (next_serial_ == 0) next_serial_ = 1;
    slot->last_use = ++clock_;
    find->search_slot = static_cast<uint16_t>(slot - searches_.data() + 1);
    find->search_serial = slot->serial;
    return slot;
}

void DosFiles::end_search(Search* search, DosFind* find) {
    *search = Search{};
    find->search_slot = 0;
    find->search_serial = 0;
}

bool DosFiles::hand_out(Search& search, DosFind* find) {
    while (search.next < search.entries.size()) {
        const size_t i = search.next++;
        const DosName& entry = search.entries[i];
        if (!matches(search.pattern, entry.dos)) continue;
        uint8_t attribute = 0;
        if (!entry_attribute(search, i, &attribute)) continue;
        if (attribute & SEARCHED_ONLY_WHEN_ASKED & ~search.attribute) continue;
        find->attribute = attribute;
        copy_dos_text(entry.dos, find->name, sizeof find->name);
        return true;
    }
    return false;
}

// The attribute byte of entry i as it is now; false for an entry to skip. A
// folder is a directory whenever the user may enter it, whatever its write
// permission; a link counts as what it leads to inside the drive. A listing
// takes a plain file as its directory entry says, without a look at it.
bool DosFiles::entry_attribute(const Search& search, size_t i, uint8_t* attribute) const {
    const DosName& entry = search.entries[i];
    if (entry.host == "." || entry.host == "..") {
        *attribute = DOS_ATTR_DIRECTORY;
        return true;
    }
    if (!search.read_only_bit && search.kinds[i] == DT_REG) {
        *attribute = named_file_attribute(entry.host);
        return true;
    }
    struct stat st;
    if (fstatat(search.folder.get(), entry.host.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;  // gone
    UniqueFd target;
    if (S_ISLNK(st.st_mode) || S_ISDIR(st.st_mode)) {
        target.reset(open_in(search.drive, search.path, entry.host, OPEN_PATH_ONLY));
        if (!target.valid() || fstat(target.get(), &st) != 0) return false;  // broken, or leads out
    }
    if (S_ISDIR(st.st_mode)) {
        if (!can_enter(target.get())) return false;
        *attribute = DOS_ATTR_DIRECTORY;
        if (entry.host.front() == '.') *attribute |= DOS_ATTR_HIDDEN;
        return true;
    }
    if (!S_ISREG(st.st_mode)) return false;  // devices, pipes and sockets are no DOS files
    *attribute = file_attribute(st, entry.host);
    return true;
}

// ---- the file service

// The file a DOS path names. For a name not in its folder the host name a
// new file would get: the host name the DOS name was handed out for earlier
// in the run, else the name as given when it is an 8.3 name.
DosError DosFiles::locate(const char* path, HostFile* file) {
    settle();
    if (path == nullptr) return DosError::BadName;
    const std::string_view text = without_trailing_blanks(path);
    if (text.empty() || text.size() > static_cast<size_t>(DOS_FILE_PATH_MAX)) return DosError::BadName;
    DosPath p;
    if (DosError e = split_path(text, &p); e != DosError::None) return e;
    if (p.name.empty() || p.name == "." || p.name == ".." || has_wildcards(p.name)) return DosError::BadName;
    file->drive = p.drive;
    DosError error = on_drive(p.drive, [&] {
        DosError e = probe_drive(p.drive);
        if (e == DosError::None) e = resolve(p.drive, p.dir, &file->folder);
        if (e == DosError::None) e = find_host_name(p.drive, file->folder, p.name, &file->name);
        return e;
    });
    file->exists = error == DosError::None;
    if (error != DosError::FileNotFound) return error;
    std::string dos;
    if (const std::string* known = names_of(p.drive, file->folder).host_of(dos_upper(p.name)))
        file->name = *known;
    else if (fits_8_3(p.name, &dos))
        file->name = std::string(p.name);
    else
        return DosError::BadName;
    return DosError::None;
}

DosError DosFiles::open_for_reading(const HostFile& file, int16_t* handle) {
    if (!file.exists) return DosError::FileNotFound;
    // Not blocking: a pipe put in the file's place must not hang the call.
    UniqueFd fd(open_in(file.drive, file.folder, file.name, O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) return errno == ENOENT ? DosError::FileNotFound : DosError::AccessDenied;
    struct stat st;
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return DosError::AccessDenied;
    fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return files_.add_reader(std::move(fd), handle);
}

// Only a plain file that is not read-only and that the user may write can be
// replaced; a link is not written through.
DosError DosFiles::open_for_writing(const HostFile& file, uint8_t mode, int16_t* handle) {
    UniqueFd folder(open_in(file.drive, file.folder, {}, A_FOLDER));
    if (!folder.valid()) return DosError::PathNotFound;
    struct stat st;
    const bool exists = fstatat(folder.get(), file.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists) {
        if (mode == DOS_FILE_WRITE) return DosError::FileNotFound;
        return files_.add_writer(std::move(folder), file.name, nullptr, handle);
    }
    if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0 ||
        faccessat(folder.get(), file.name.c_str(), W_OK, AT_EACCESS) != 0)
        return DosError::AccessDenied;
    return files_.add_writer(std::move(folder), file.name, &st, handle);
}

int16_t DosFiles::file_result(DosError error) {
    last_error_ = error;
    if (error == DosError::ReadFault) return DOS_FILE_IO_ERROR;
    return static_cast<int16_t>(error);
}

int16_t DosFiles::file_open(const char* path, uint8_t mode, int16_t* handle) {
    if (handle == nullptr) return file_result(DosError::InvalidHandle);
    *handle = 0;
    if (mode != DOS_FILE_READ && mode != DOS_FILE_WRITE && mode != DOS_FILE_CREATE)
        return file_result(DosError::AccessDenied);
    HostFile file;
    DosError error = locate(path, &file);
    if (error == DosError::None)
        error = mode == DOS_FILE_READ ? open_for_reading(file, handle) : open_for_writing(file, mode, handle);
    if (error != DosError::None) *handle = 0;
    return file_result(error);
}

int16_t DosFiles::file_read(int16_t handle, void* buffer, uint32_t count, uint32_t* got) {
    return file_result(files_.read(handle, buffer, count, got));
}

int16_t DosFiles::file_write(int16_t handle, const void* bytes, uint32_t count) {
    return file_result(files_.write(handle, bytes, count));
}

// Only a plain file that is not read-only goes, or a link, taken away itself
// and never followed; a folder is not removed.
int16_t DosFiles::file_delete(const char* path) {
    HostFile file;
    DosError error = locate(path, &file);
    if (error != DosError::None) return file_result(error);
    UniqueFd folder(open_in(file.drive, file.folder, {}, A_FOLDER));
    if (!folder.valid()) return file_result(DosError::PathNotFound);
    if (!file.exists) return file_result(DosError::FileNotFound);
    struct stat st;
    if (fstatat(folder.get(), file.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return file_result(DosError::FileNotFound);
    const bool plain = S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) != 0;
    if (!plain && !S_ISLNK(st.st_mode)) return file_result(DosError::AccessDenied);
    if (unlinkat(folder.get(), file.name.c_str(), 0) != 0)
        return file_result(errno == ENOENT ? DosError::FileNotFound : DosError::AccessDenied);
    return file_result(DosError::None);
}

int16_t DosFiles::file_close(int16_t handle) { return file_result(files_.close(handle)); }
int16_t DosFiles::file_abandon(int16_t handle) { return file_result(files_.abandon(handle)); }

int16_t DosFiles::file_info(const char* path, DosFileInfo* info) {
    if (info == nullptr) return file_result(DosError::InvalidHandle);
    HostFile file;
    DosError error = locate(path, &file);
    if (error == DosError::None && !file.exists) error = DosError::FileNotFound;
    if (error != DosError::None) return file_result(error);
    UniqueFd fd(open_in(file.drive, file.folder, file.name, OPEN_PATH_ONLY));
    struct stat st;
    if (!fd.valid() || fstat(fd.get(), &st) != 0) return file_result(DosError::FileNotFound);
    if (S_ISDIR(st.st_mode)) {
        *info = {0, DOS_ATTR_DIRECTORY};
    } else if (S_ISREG(st.st_mode)) {
        *info = {static_cast<uint64_t>(st.st_size), file_attribute(st, file.name)};
    } else {
        return file_result(DosError::AccessDenied);
    }
    return file_result(DosError::None);
}

}  // namespace somarik::host
