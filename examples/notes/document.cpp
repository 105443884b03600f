/*
 * Keeps the one note being edited and derives its display name, window title and path comparison
 * from the stored path and changed flag.
 */
#include "notes/document.h"

#include <algorithm>

namespace notes {

Document notes_doc;

std::string document_name(const Document& doc) {
    if (doc.path.empty()) return "Untitled";
    // The colon counts as well, so "A:NOTES.TXT" gives "NOTES.TXT".
    const size_t slash = doc.path.find_last_of("\\:");
    return slash == std::string::npos ? doc.path : doc.path.substr(slash + 1);
}

std::string document_title(const Document& doc) {
    return " " + document_name(doc) + (doc.changed ? " * " : " ");
}

bool same_dos_path(const std::string& a, const std::string& b) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    // With both ends given, paths of different lengths never match, even when one begins the
    // other.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return upper(x) == upper(y); });
}

void document_reset_state() { notes_doc = Document{}; }

}  // namespace notes
