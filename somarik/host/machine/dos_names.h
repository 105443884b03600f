// The names DOS shows for host names: upper case 8.3 names, an alias such as
// LONGNA~1.TXT for a name that does not fit (too long, several dots, spaces,
// characters DOS forbids, bytes that are not printable ASCII, a leading dot,
// or a second name that differs only in case), DOS wildcard matching, and
// the small text helpers the DOS services share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace somarik::host {

// One entry of a host folder with the name DOS shows for it.
struct DosName {
    std::string host;  // "." and ".." for the entries of a subdirectory
    std::string dos;
};

// The name a file is listed under when every alias form is taken (only in
// a folder of hundreds of millions of look-alikes): it says the file could
// not be named, and never leads to a file.
constexpr const char* UNNAMED_DOS_NAME = "~NONAME~";

// The DOS names handed out in one folder during a run. A name handed out
// keeps naming its host name while that file is in the folder, and for the
// last GONE_KEPT names gone from it (so that a name on the screen, or just
// returned by the file selector, still means its file); no other host name
// gets it meanwhile. Older names gone are forgotten, so the memory stays
// bounded however many names come and go.
class FolderNames {
public:
    static constexpr size_t GONE_KEPT = 1000;
    static constexpr uint32_t ALIAS_NUMBERS = 999999;  // LONGNA~1 .. L~999999
    static constexpr uint32_t OTHER_ALIASES = 1u << 28;  // ~0000000 .. ~FFFFFFF

    // The bounds above, smaller in tests.
    struct Limits {
        size_t gone_kept = GONE_KEPT;
        uint32_t alias_numbers = ALIAS_NUMBERS;  // of the form BASE~N per base and extension
        uint32_t other_aliases = OTHER_ALIASES;  // of the form ~XXXXXXX (hexadecimal) per extension
    };

    FolderNames() = default;
    explicit FolderNames(const Limits& limits) : limits_(limits) {}

    // Names the folder's host names (all of them, sorted in byte order); a
    // name handed out before and missing now counts as gone. Names handed
    // out before come back; of the others, those of 8.3 form keep it (the
    // first of several that differ only in case) and the rest get aliases
    // with the lowest free numbers, in that order, then the other alias
    // form, then UNNAMED_DOS_NAME: every host name is listed. So a folder
    // gives the same names in every run that lists it as it stands.
    std::vector<DosName> name(const std::vector<std::string>& sorted_hosts);
    // The name of one host name of the folder while the others cannot be
    // known (the folder cannot be read): the name handed out before, else its
    // 8.3 form or its first alias not handed out yet, which it keeps.
    std::string name_alone(const std::string& host);
    // The host name a DOS name (upper case) was handed out for, or null.
    const std::string* host_of(const std::string& dos) const;
    // The DOS name handed out for a host name, or null.
    const std::string* dos_of(const std::string& host) const;
    // How many names are held: the files listed last, and the names gone kept.
    size_t held() const { return by_host_.size(); }

private:
    struct Held {
        std::string dos;
        uint64_t listed = 0;  // the listing that last saw it
        bool gone = false;
        std::list<std::string>::iterator gone_at;  // in gone_, when gone
    };

    // The first free name of the alias forms, or UNNAMED_DOS_NAME;
    // *next_number (per base and extension) is where the search starts.
    std::string free_alias(const std::string& host, uint32_t* next_number, uint32_t* next_other);
    void remember(const std::string& host, const std::string& dos);
    void mark_gone(const std::string& host, Held& held);
    void forget_oldest_gone();

    Limits limits_;
    std::unordered_map<std::string, Held> by_host_;
    std::unordered_map<std::string, std::string> host_of_dos_;
    std::list<std::string> gone_;  // host names gone, the oldest first
    uint64_t listings_ = 0;
};

char dos_upper(char c);
std::string dos_upper(std::string_view s);
// The name upper case when it has the 8.3 form: 1 to 8 DOS characters, then
// optionally a dot and 1 to 3 more.
bool fits_8_3(std::string_view name, std::string* dos);

// Wildcard matching in the 11-character form of name and extension.
using NameForm = std::array<char, 11>;
// A pattern's form: '*' fills the rest of its field with '?'.
NameForm pattern_form(std::string_view pattern);
bool matches(const NameForm& pattern, std::string_view dos);
bool has_wildcards(std::string_view name);

// A backslash or a slash: DOS takes either between the names of a path.
bool is_path_separator(char c);
// Copies text into out (size > 0 bytes), cut to size - 1 bytes, and a zero.
void copy_dos_text(std::string_view text, char* out, size_t size);

}  // namespace somarik::host
