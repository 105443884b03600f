// The run-time's DOS path splitting and joining (host/machine/dos_services.h):
// text only, no machine state.
#include <algorithm>
#include <string_view>

#include <somarik/host/machine/dos_names.h>
#include <somarik/host/machine/dos_services.h>

namespace somarik::host {

// Takes the parts off the front in turn: C:\DOC\README.TXT gives "C:", "\DOC\", "README" and
// ".TXT", with flags 0x1E.
uint16_t dos_fnsplit(const char* path, char* drive, char* dir, char* name, char* ext) {
    for (char* out : {drive, dir, name, ext})
        if (out != nullptr) out[0] = 0;
    if (path == nullptr) return 0;
    uint16_t flags = 0;
    // A part sets its flag even when its output is null. Sizes include the zero, so a name of
    // eight characters fits DOS_MAXFILE and one of nine is cut.
    auto put = [&flags](std::string_view part, char* out, size_t size, uint16_t flag) {
        if (part.empty()) return;
        flags |= flag;
        if (out == nullptr) return;
        if (part.size() >= size) flags |= FNSPLIT_CUT;
        copy_dos_text(part, out, size);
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
    // The last dot counts: A.B.C splits into "A.B" and ".C". The two directory entries stay whole
    // as names.
    size_t dot = p == "." || p == ".." ? std::string_view::npos : p.rfind('.');
    std::string_view base = p.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view() : p.substr(dot);
    if (has_wildcards(p)) flags |= FNSPLIT_WILDCARDS;
    put(base, name, DOS_MAXFILE, FNSPLIT_FILENAME);
    put(extension, ext, DOS_MAXEXT, FNSPLIT_EXTENSION);
    return flags;
}

// The parts are read while path is being written, so a part stored inside path could be
// overwritten before it is copied.
int16_t dos_fnmerge(char* path, size_t size, const char* drive, const char* dir, const char* name,
                    const char* ext) {
    if (path == nullptr || size == 0) return 0;
    auto text = [](const char* s) { return s == nullptr ? std::string_view() : std::string_view(s); };
    std::string_view d = text(drive), folder = text(dir), base = text(name), extension = text(ext);
    // Written straight into path, cut to size - 1 bytes: no memory is taken.
    size_t length = 0;
    // The length keeps counting after the buffer is full, which is how the cut is noticed: four
    // characters into size 4 store three and a zero, and the result is 0.
    auto add = [&](std::string_view part) {
        for (char c : part) {
            if (length + 1 < size) path[length] = c;
            ++length;
        }
    };
    add(d);
    if (d.size() == 1) add(":");
    add(folder);
    // With neither name nor extension the directory stays as given, so "\DOC" gets no separator
    // added.
    if (!folder.empty() && !is_path_separator(folder.back()) && !(base.empty() && extension.empty())) add("\\");
    add(base);
    if (!extension.empty() && extension.front() != '.') add(".");
    add(extension);
    path[std::min(length, size - 1)] = 0;
    return length < size ? 1 : 0;
}

}  // namespace somarik::host
