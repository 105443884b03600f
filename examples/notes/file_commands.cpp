#include "notes/file_commands.h"

#include <cstdio>

#include <somarik/dlg/dialog.h>
#include <somarik/dlg/filesel.h>
#include <somarik/host/machine/file_services.h>

#include "notes/document.h"
#include "notes/line_text.h"
#include "notes/note_file.h"
#include "notes/recent.h"
#include "notes/recovery.h"
#include "notes/text_window.h"
#include "notes/tools_window.h"

namespace notes {

namespace {

using namespace somarik;

constexpr const char* PATTERN = "*.*";
constexpr const char* FIRST_NAME = "UNTITLED.TXT";

// What the file selector hands back, in buffers of the sizes it asks for.
struct Chosen {
    char name[FS_OUT_NAME_SIZE];
    char drive[FS_OUT_DRIVE_SIZE];
    char dir[FS_OUT_DIR_SIZE];
    char path[FS_OUT_PATH_SIZE];
};

// True when there is nothing to lose, or the user says to go on.
bool may_discard(const char* question) { return !notes_doc.changed || dlg_confirm(question) != 0; }

void say_failed(const char* what, int16_t result) {
    const std::string text = std::string(what) + note_file_result_text(result);
    dlg_notice(text.c_str());
}

// The file is the note's from now on: listed first among the recent files.
void file_taken(const std::string& path) {
    notes_doc.path = path;
    notes_doc.changed = false;
    recent_add(path);
    tools_window_recent_changed();
}

bool read_into_note(const std::string& path) {
    std::string bytes;
    int16_t result = note_file_read(path.c_str(), &bytes);
    Note note;
    if (result == host::DOS_FILE_OK && !note_read(&note, std::move(bytes))) result = NOTE_FILE_TOO_LARGE;
    if (result != host::DOS_FILE_OK) {
        say_failed("Can't open: ", result);
        return false;
    }
    notes_doc.note = std::move(note);
    text_window_reset_view();
    file_taken(path);
    recovery_offer(path);
    return true;
}

// Saves the note to path; what was saved is what the note holds from then
// on, read back from the bytes written (the view stays where it was).
bool save_to(const std::string& path, uint8_t mode) {
    std::string bytes = note_bytes(notes_doc.note);
    const int16_t result = note_file_write(path.c_str(), mode, bytes);
    if (result != host::DOS_FILE_OK && result != host::DOS_FILE_SAVED_NOT_SYNCED) {
        say_failed("Can't save: ", result);
        return false;
    }
    if (result == host::DOS_FILE_SAVED_NOT_SYNCED) dlg_notice("Saved, but the disk may not have it all yet");
    note_read(&notes_doc.note, std::move(bytes));
    file_taken(path);
    recovery_saved();
    text_window_refresh();
    return true;
}

Event open_event() {
    Event e;
    ev_set(&e, EV_COMMAND, CMD_OPEN);
    return e;
}

}  // namespace

bool notes_open_path(const std::string& path) {
    if (!may_discard("Open and lose changes ?")) return false;
    if (!read_into_note(path)) return false;
    text_window_refresh();
    return true;
}

int16_t notes_open(Event e) {
    (void)e;
    if (!may_discard("Open and lose changes ?")) return 0;
    Chosen c{};
    if (dlg_file_open(" Open a note ", PATTERN, c.name, c.drive, c.dir, c.path) == 0) return 0;
    if (!read_into_note(without_trailing_blanks(c.path))) return 0;  // the selector pads with blanks
    return text_window_proc(open_event());  // the note in front, to be read
}

int16_t notes_save(Event e) {
    if (notes_doc.path.empty()) return notes_save_as(e);
    return save_to(notes_doc.path, host::DOS_FILE_WRITE) ? 1 : 0;
}

int16_t notes_save_as(Event e) {
    (void)e;
    Chosen c{};
    std::snprintf(c.name, sizeof c.name, "%s", notes_doc.path.empty() ? FIRST_NAME : document_name(notes_doc).c_str());
    if (dlg_file_save(" Save as ", PATTERN, c.name, c.drive, c.dir, c.path) == 0) return 0;
    const std::string path = without_trailing_blanks(c.path);
    host::DosFileInfo info{};
    if (!same_dos_path(path, notes_doc.path) && host::dos_file_info(path.c_str(), &info) == host::DOS_FILE_OK) {
        const std::string question = "Replace " + without_trailing_blanks(c.name) + " ?";
        if (dlg_confirm(question.c_str()) == 0) return 0;
    }
    return save_to(path, host::DOS_FILE_CREATE) ? 1 : 0;
}

int16_t notes_quit(Event e) {
    (void)e;
    if (dlg_confirm(notes_doc.changed ? "Quit and lose changes ?" : "Quit OK ?") != 0) ev_post_cmd(CMD_QUIT);
    return 1;
}

int16_t notes_clear(Event e) {
    (void)e;
    if (!may_discard("Clear and lose changes ?")) return 0;
    if (!notes_doc.note.lines.empty()) {
        note_clear(&notes_doc.note);
        notes_doc.changed = true;
    }
    text_window_reset_view();
    return text_window_proc(open_event());
}

}  // namespace notes
