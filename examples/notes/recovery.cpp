#include "notes/recovery.h"

#include <array>

#include <somarik/dlg/dialog.h>
#include <somarik/host/machine/file_services.h>

#include "notes/document.h"
#include "notes/note_file.h"

namespace notes {

namespace {

namespace host = somarik::host;
using somarik::dlg_confirm;
using somarik::dlg_notice;

constexpr const char* HEADER = "SOMARIK notes recovery: ";
constexpr const char* UNTITLED_NAME = "Untitled";
constexpr const char* UNTITLED_BASE = "UNTITLED";
constexpr std::array<const char*, 10> EXTENSIONS = {"RCV", "RC1", "RC2", "RC3", "RC4",
                                                    "RC5", "RC6", "RC7", "RC8", "RC9"};
// A recovery file holds its first line and a note's bytes.
constexpr size_t RECOVERY_BYTES_MAX = NOTE_BYTES_MAX + host::DOS_FILE_PATH_MAX + 64;

std::string header_of(const std::string& note_path) {
    return std::string(HEADER) + (note_path.empty() ? UNTITLED_NAME : note_path) + "\n";
}

// The recovery file's path with the extension given, beside the note.
std::string recovery_path(const std::string& note_path, const char* extension) {
    if (note_path.empty()) return std::string(UNTITLED_BASE) + "." + extension;
    const size_t slash = note_path.find_last_of("\\:");
    const size_t name_at = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = note_path.find('.', name_at);
    const std::string base = note_path.substr(0, dot == std::string::npos ? note_path.size() : dot);
    return base + "." + extension;
}

// Whose a recovery file is: true with its bytes when the file is there and is
// one (*note_path is the note it names).
bool read_recovery(const std::string& path, std::string* note_path, std::string* bytes) {
    std::string all;
    if (note_file_read(path.c_str(), &all, RECOVERY_BYTES_MAX) != host::DOS_FILE_OK) return false;
    const size_t end = all.find('\n');
    if (all.rfind(HEADER, 0) != 0 || end == std::string::npos) return false;
    *note_path = all.substr(std::string(HEADER).size(), end - std::string(HEADER).size());
    *bytes = all.substr(end + 1);
    return true;
}

bool is_for(const std::string& recorded, const std::string& note_path) {
    return note_path.empty() ? recorded == UNTITLED_NAME : same_dos_path(recorded, note_path);
}

// The note's recovery file that is there (found true), else the first free
// name for one ("" when every name is taken by another note's or by the note itself).
std::string find_slot(const std::string& note_path, bool* found, std::string* bytes) {
    *found = false;
    std::string free_slot;
    for (const char* extension : EXTENSIONS) {
        const std::string path = recovery_path(note_path, extension);
        if (same_dos_path(path, note_path)) continue;  // never over the note itself
        std::string recorded, held;
        host::DosFileInfo info{};
        if (read_recovery(path, &recorded, &held) && is_for(recorded, note_path)) {
            *found = true;
            if (bytes != nullptr) *bytes = std::move(held);
            return path;
        }
        if (free_slot.empty() && host::dos_file_info(path.c_str(), &info) == host::DOS_FILE_NOT_FOUND) free_slot = path;
    }
    return free_slot;
}

std::string restored_from;  // the recovery file the note came from, until it is saved

}  // namespace

void recovery_write() {
    if (!notes_doc.changed) return;
    bool found = false;
    const std::string path = find_slot(notes_doc.path, &found, nullptr);
    if (path.empty()) return;
    note_file_write(path.c_str(), host::DOS_FILE_CREATE, header_of(notes_doc.path) + note_bytes(notes_doc.note));
}

void recovery_offer(const std::string& note_path) {
    restored_from.clear();  // another note now: its recovery file is not this one's
    bool found = false;
    std::string bytes;
    const std::string path = find_slot(note_path, &found, &bytes);
    if (!found) return;
    Document named;
    named.path = note_path;
    const std::string question = "Restore unsaved " + document_name(named) + " ?";
    if (dlg_confirm(question.c_str()) == 0) {
        host::dos_file_delete(path.c_str());
        return;
    }
    Note note;
    if (!note_read(&note, std::move(bytes))) {
        dlg_notice("Can't restore: too large");
        return;
    }
    notes_doc.note = std::move(note);
    notes_doc.path = note_path;
    notes_doc.changed = true;
    restored_from = path;
}

void recovery_reset_state() { restored_from.clear(); }

void recovery_saved() {
    if (restored_from.empty()) return;
    host::dos_file_delete(restored_from.c_str());
    restored_from.clear();
}

}  // namespace notes
