// The names DOS shows for host names: upper case 8.3 names, an alias such as
// LONGNA~1.TXT for a name that does not fit (too long, several dots, spaces,
// characters DOS forbids, bytes that are not printable ASCII, a leading dot,
// or a second name that differs only in case), DOS wildcard matching, and
// the small text helpers the DOS services share.
#pragma once

#include <array>
#include <cstdint>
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

// The DOS names handed out in one folder during a run. A name once handed
// out keeps naming its host name for the rest of the run, whatever appears
// beside it or vanishes meanwhile, and no other host name ever gets it: a
// path returned earlier never comes to name another entry.
class FolderNames {
public:
    // Names the folder's host names (sorted in byte order). Names handed out
    // before come back; of the others, those of 8.3 form keep it (the first
    // of several that differ only in case) and the rest get aliases with the
    // lowest free numbers, in that order. So a folder gives the same names in
    // every run that lists it as it stands.
    std::vector<DosName> name(const std::vector<std::string>& sorted_hosts);
    // The name of one host name of the folder while the others cannot be
    // known (the folder cannot be read): the name handed out before, else its
    // 8.3 form or its first alias not handed out yet, which it keeps.
    std::string name_alone(const std::string& host);
    // The host name a DOS name (upper case) was handed out for, or null.
    const std::string* host_of(const std::string& dos) const;
    // The DOS name handed out for a host name, or null.
    const std::string* dos_of(const std::string& host) const;

private:
    void remember(const std::string& host, const std::string& dos);

    std::unordered_map<std::string, std::string> dos_of_host_;
    std::unordered_map<std::string, std::string> host_of_dos_;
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
