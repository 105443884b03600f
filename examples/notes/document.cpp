#include "notes/document.h"

namespace notes {

Document notes_doc;

std::string document_name(const Document& doc) {
    if (doc.path.empty()) return "Untitled";
    const size_t slash = doc.path.find_last_of("\\:");
    return slash == std::string::npos ? doc.path : doc.path.substr(slash + 1);
}

std::string document_title(const Document& doc) {
    return " " + document_name(doc) + (doc.changed ? " * " : " ");
}

void document_reset_state() { notes_doc = Document{}; }

}  // namespace notes
