/*
 * Moves a whole file between the drives and a string, and hands the file service's result codes on
 * to the caller. Once a file is open, each way out closes or abandons it.
 */
#include "notes/note_file.h"

#include <somarik/host/machine/file_services.h>

#include "notes/note.h"

namespace notes {

namespace {

namespace host = somarik::host;

constexpr uint32_t PIECE = 64 * 1024;

}  // namespace

int16_t note_file_read(const char* path, std::string* bytes, size_t limit) {
    int16_t file = 0;
    int16_t result = host::dos_file_open(path, host::DOS_FILE_READ, &file);
    if (result != host::DOS_FILE_OK) return result;
    bytes->clear();
    // Piece by piece into the end of bytes, one piece past the limit at most.
    for (;;) {
        const size_t have = bytes->size();
        // Makes room for a full piece, reads straight into it, then cuts the string back to the
        // bytes that came.
        bytes->resize(have + PIECE);
        uint32_t got = 0;
        result = host::dos_file_read(file, bytes->data() + have, PIECE, &got);
        bytes->resize(have + (result == host::DOS_FILE_OK ? got : 0));
        if (result != host::DOS_FILE_OK || got == 0) break;
        // A file of exactly limit bytes passes; one byte more is refused.
        if (bytes->size() > limit) {
            result = NOTE_FILE_TOO_LARGE;
            break;
        }
    }
    host::dos_file_close(file);
    return result;
}

int16_t note_file_write(const char* path, uint8_t mode, const std::string& bytes) {
    int16_t file = 0;
    const int16_t opened = host::dos_file_open(path, mode, &file);
    if (opened != host::DOS_FILE_OK) return opened;
    const int16_t written = host::dos_file_write(file, bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (written != host::DOS_FILE_OK) {
        host::dos_file_abandon(file);
        return written;
    }
    // The result of closing is the result of the save, so an error there reaches the caller too.
    return host::dos_file_close(file);
}

const char* note_file_result_text(int16_t result) {
    return result == NOTE_FILE_TOO_LARGE ? "too large" : host::dos_file_result_text(result);
}

}  // namespace notes
