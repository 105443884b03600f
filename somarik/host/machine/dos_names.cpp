/*
 * Turns the host names of a folder into 8.3 names and matches such names against wildcard
 * patterns. FolderNames keeps two maps, host name to DOS name and back, and each new name is
 * tested against the second before it is given out. A listing first returns the names already held
 * and retires those it did not see, then lets names of 8.3 form claim their own spelling, and only
 * then makes aliases, so an alias cannot take a name that a listed file has by itself. Matching
 * spreads pattern and name over eleven blank-padded positions and compares them one by one.
 */
#include <somarik/host/machine/dos_names.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace somarik::host {

namespace {

// A character DOS allows in a name (lower case letters count: they are shown
// upper case).
bool dos_char(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // Dot, space and bytes above 127 are not in this set, so a name holding one, other than the
    // single dot before an extension, fails the 8.3 test and gets an alias.
    return c != 0 && std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool all_dos_chars(std::string_view s) { return std::all_of(s.begin(), s.end(), dos_char); }

// The parts an alias is made of: the name's DOS characters before its last
// dot (leading dots do not count) and the first three after it, upper case.
struct AliasParts {
    std::string base;
    std::string ext;
};

// The limit counts the characters kept, not those read: "my long file" with limit 6 gives MYLONG.
std::string dos_chars_of(std::string_view s, size_t limit) {
    std::string out;
    for (char c : s) {
        if (out.size() == limit) break;
        if (dos_char(c)) out += dos_upper(c);
    }
    return out;
}

// For ".tar.old.gz" the leading dot goes, the last dot splits, and the parts are TAROLD and GZ. A
// name without a usable character leaves the base empty, and its alias is then just the tail, such
// as ~1.
AliasParts alias_parts(std::string_view host) {
    while (!host.empty() && host.front() == '.') host.remove_prefix(1);
    size_t dot = host.rfind('.');
    if (dot == std::string_view::npos) return {dos_chars_of(host, 6), ""};
    return {dos_chars_of(host.substr(0, dot), 6), dos_chars_of(host.substr(dot + 1), 3)};
}

std::string alias_text(const AliasParts& parts, uint32_t n) {
    std::string tail(1, '~');
    tail += std::to_string(n);
    // The base shrinks as the number grows: LONGNA~1, LONGN~10, L~999999. The number may have at
    // most seven digits, or 8 - tail.size() would wrap around and the result would exceed eight
    // characters.
    std::string out = parts.base.substr(0, std::min<size_t>(6, 8 - tail.size())) + tail;
    if (!parts.ext.empty()) out += "." + parts.ext;
    return out;
}

// The other form, once the numbers of a base run out: "~" and seven
// hexadecimal digits, with the extension.
std::string other_alias_text(const AliasParts& parts, uint32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "~%07X", static_cast<unsigned>(n));
    std::string out = text;
    if (!parts.ext.empty()) out += "." + parts.ext;
    return out;
}

NameForm name_form(std::string_view dos) {
    NameForm form;
    form.fill(' ');
    // Splitting these at their dot would leave nothing but blanks, so they are copied whole.
    if (dos == "." || dos == "..") {
        std::copy(dos.begin(), dos.end(), form.begin());
        return form;
    }
    size_t dot = dos.find('.');
    // Without a dot, find gives npos and the minimum is 8. README.TXT becomes "README", two blanks
    // and "TXT".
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
        field[i] = i < text.size() ? dos_upper(text[i]) : ' ';
    }
}

}  // namespace

char dos_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string dos_upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = dos_upper(c);
    return out;
}

bool fits_8_3(std::string_view name, std::string* dos) {
    // Splitting at the first dot puts a second one into the extension, where it is refused. A
    // trailing dot fails too, as the extension is empty. *dos is written only on success.
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || !all_dos_chars(base)) return false;
    if (dot != std::string_view::npos && (ext.empty() || ext.size() > 3 || !all_dos_chars(ext))) return false;
    *dos = dos_upper(name);
    return true;
}

std::vector<DosName> FolderNames::name(const std::vector<std::string>& hosts) {
    // Counted up first, so that a held name whose listed value equals the counter was seen in this
    // very listing.
    ++listings_;
    std::vector<DosName> out(hosts.size());
    std::vector<size_t> unnamed;
    for (size_t i = 0; i < hosts.size(); ++i) {
        out[i].host = hosts[i];
        auto it = by_host_.find(hosts[i]);
        if (it == by_host_.end()) {
            unnamed.push_back(i);
            continue;
        }
        Held& held = it->second;
        held.listed = listings_;
        if (held.gone) {  // back again, under its old name
            gone_.erase(held.gone_at);
            held.gone = false;
        }
        out[i].dos = held.dos;
    }
    // What this listing did not see is gone; beyond the last few, forgotten.
    std::vector<std::pair<const std::string*, Held*>> vanished;
    for (auto& [host, held] : by_host_)
        if (!held.gone && held.listed != listings_) vanished.emplace_back(&host, &held);
    // The hash map's order is unspecified, and the order of retiring decides which names are
    // forgotten first.
    std::sort(vanished.begin(), vanished.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
    for (auto& [host, held] : vanished) mark_gone(*host, *held);  // in name order, so that runs agree
    while (gone_.size() > limits_.gone_kept) forget_oldest_gone();

    std::vector<size_t> need_alias;
    for (size_t i : unnamed) {
        std::string dos;
        // host_of also finds names kept for files that are gone, so a new file does not take over
        // one of those. A file really called ~NONAME~ is sent on to get the alias ~NONAM~1.
        if (fits_8_3(hosts[i], &dos) && dos != UNNAMED_DOS_NAME && host_of(dos) == nullptr) {
            out[i].dos = dos;
            remember(hosts[i], dos);
        } else {
            need_alias.push_back(i);
        }
    }
    std::unordered_map<std::string, uint32_t> next_number;  // per base and extension
    std::unordered_map<std::string, uint32_t> next_other;  // per extension
    for (size_t i : need_alias) {
        const AliasParts parts = alias_parts(hosts[i]);
        // Look-alikes share one counter, so each search resumes at the number given last, finds it
        // taken and moves on, instead of starting again at 1.
        uint32_t& n = next_number.try_emplace(parts.base + "." + parts.ext, 1).first->second;
        uint32_t& other = next_other.try_emplace(parts.ext, 0).first->second;
        out[i].dos = free_alias(hosts[i], &n, &other);
        // The placeholder is not remembered: several files may carry it, and looking it up must
        // yield no host name.
        if (out[i].dos != UNNAMED_DOS_NAME) remember(hosts[i], out[i].dos);
    }
    return out;
}

std::string FolderNames::name_alone(const std::string& host) {
    if (const std::string* dos = dos_of(host)) return *dos;
    std::string dos;
    if (!fits_8_3(host, &dos) || dos == UNNAMED_DOS_NAME || host_of(dos) != nullptr) {
        uint32_t n = 1, other = 0;
        dos = free_alias(host, &n, &other);
        if (dos == UNNAMED_DOS_NAME) return dos;
    }
    // The listing counter is not advanced here, so the next full listing retires this name if it
    // does not see the file.
    remember(host, dos);
    return dos;
}

std::string FolderNames::free_alias(const std::string& host, uint32_t* next_number, uint32_t* next_other) {
    const AliasParts parts = alias_parts(host);
    // Once the numbers run out the counter stays past the limit, and later names with the same
    // base and extension go straight to the other form.
    for (; *next_number <= limits_.alias_numbers; ++*next_number) {
        std::string alias = alias_text(parts, *next_number);
        if (host_of(alias) == nullptr) return alias;
    }
    for (; *next_other < limits_.other_aliases; ++*next_other) {
        std::string alias = other_alias_text(parts, *next_other);
        if (host_of(alias) == nullptr) return alias;
    }
    return UNNAMED_DOS_NAME;
}

const std::string* FolderNames::host_of(const std::string& dos) const {
    auto it = host_of_dos_.find(dos);
    return it == host_of_dos_.end() ? nullptr : &it->second;
}

const std::string* FolderNames::dos_of(const std::string& host) const {
    auto it = by_host_.find(host);
    return it == by_host_.end() ? nullptr : &it->second.dos;
}

void FolderNames::remember(const std::string& host, const std::string& dos) {
    Held held;
    held.dos = dos;
    held.listed = listings_;
    by_host_.emplace(host, std::move(held));
    host_of_dos_.emplace(dos, host);
}

void FolderNames::mark_gone(const std::string& host, Held& held) {
    held.gone = true;
    // The stored iterator lets a returning file leave the list without a search; list iterators
    // stay valid while other elements come and go.
    held.gone_at = gone_.insert(gone_.end(), host);
}

void FolderNames::forget_oldest_gone() {
    auto it = by_host_.find(gone_.front());
    gone_.pop_front();
    if (it == by_host_.end()) return;
    // The DOS name is read from the entry, so the reverse map must be cleared before the entry
    // itself is erased.
    host_of_dos_.erase(it->second.dos);
    by_host_.erase(it);
}

NameForm pattern_form(std::string_view pattern) {
    if (pattern == "." || pattern == "..") return name_form(pattern);
    NameForm form;
    size_t dot = pattern.find('.');
    pattern_field(pattern.substr(0, dot), form.data(), 8);
    // Without a dot the extension field is blank, so "*" matches only names that have no
    // extension, while "*.*" matches names with or without one.
    pattern_field(dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1), form.data() + 8, 3);
    return form;
}

// A '?' also matches the blank padding, so "A?" matches A as well as AB. The name is not converted
// here and must already be upper case.
bool matches(const NameForm& pattern, std::string_view dos) {
    NameForm name = name_form(dos);
    for (size_t i = 0; i < name.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    return true;
}

bool has_wildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

bool is_path_separator(char c) { return c == '\\' || c == '/'; }

void copy_dos_text(std::string_view text, char* out, size_t size) {
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

}  // namespace somarik::host
