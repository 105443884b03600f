// Turns an input script into the board's input feed (host/board/board_feed.h),
// on the build machine, so that the board needs no script reader:
//
//   somarik-board-feed SCRIPT FEED SHOT_FOLDER
// writes FEED; each `shot NAME` of the script writes SHOT_FOLDER/NAME on the
// board, with its extension made .pbm (the board writes PBM only).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <somarik/host/board/board_feed.h>
#include <somarik/host/run/script_file.h>

namespace {

using somarik::host::BoardInput;
using somarik::host::BoardInputKind;
using somarik::host::InputKind;
using somarik::host::InputTransition;

std::string pbm_name(const std::string& folder, const std::string& shot) {
    // The script's own folders are dropped and the board's folder is put in front: with folder
    // "out", "a/b/menu.png" becomes "out/menu.pbm".
    const size_t slash = shot.find_last_of('/');
    std::string name = slash == std::string::npos ? shot : shot.substr(slash + 1);
    // The dot is looked for only after the folders are cut off, so a dot in a folder name is not
    // taken for an extension. A name without a dot simply gains .pbm.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return folder + "/" + name + ".pbm";
}

// The record of one transition; false (with *error) when it has none.
bool record_of(const InputTransition& t, const std::string& shots, BoardInput* out, std::string* error) {
    *out = BoardInput{};
    // These two go into the record whatever its kind; the line number lets the board tell which
    // script line a run stopped at.
    out->after_wait = t.after_wait;
    out->line = static_cast<uint32_t>(t.line);
    switch (t.kind) {
    case InputKind::Key: out->kind = BoardInputKind::Key; out->key = t.key; break;
    case InputKind::AltDown: out->kind = BoardInputKind::AltDown; break;
    case InputKind::AltUp: out->kind = BoardInputKind::AltUp; break;
    case InputKind::Mouse:
        out->kind = BoardInputKind::Mouse;
        out->x = t.x;
        out->y = t.y;
        out->buttons = t.buttons;
        out->repeat = t.repeat;
        break;
    case InputKind::Wait: out->kind = BoardInputKind::Wait; out->ms = t.ms; break;
    case InputKind::Close: out->kind = BoardInputKind::Close; break;
    case InputKind::Shot: {
        out->kind = BoardInputKind::Shot;
        const std::string name = pbm_name(shots, t.file);
        // The length is tested before the copy below, which would otherwise run past the record's
        // name field. The limit applies to the whole path, folder and .pbm included.
        if (name.size() > somarik::host::BOARD_SHOT_NAME_MAX) {
            *error = "line " + std::to_string(t.line) + ": the shot's path is longer than the board takes: " + name;
            return false;
        }
        // Only the characters are copied, without a closing zero; the bytes after them stay as the
        // fresh record above set them.
        std::memcpy(out->shot, name.c_str(), name.size());
        break;
    }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: somarik-board-feed SCRIPT FEED SHOT_FOLDER\n", stderr);
        return 2;
    }
    std::vector<InputTransition> script;
    std::string error;
    if (!somarik::host::load_script(argv[1], &script, &error)) {
        std::fprintf(stderr, "somarik-board-feed: %s\n", error.c_str());
        return 1;
    }
    // The magic has to come first: the board compares it before it reads a record and ends the run
    // if it differs.
    std::vector<uint8_t> bytes(std::begin(somarik::host::BOARD_FEED_MAGIC), std::end(somarik::host::BOARD_FEED_MAGIC));
    for (const InputTransition& t : script) {
        BoardInput record;
        // The whole feed is built in memory before FEED is opened, so a shot name that is too long
        // ends the program with an earlier FEED file untouched.
        if (!record_of(t, argv[3], &record, &error)) {
            std::fprintf(stderr, "somarik-board-feed: %s: %s\n", argv[1], error.c_str());
            return 1;
        }
        uint8_t encoded[somarik::host::BOARD_RECORD_MAX];
        const size_t n = somarik::host::board_encode_input(record, encoded);
        // Only the n bytes the encoder used are appended, so records lie end to end without
        // padding, and the board finds the next one by the length its decoder returns.
        bytes.insert(bytes.end(), encoded, encoded + n);
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The flush pushes out what is still buffered, so a full disk is reported here as well as a
    // file that could not be opened.
    if (!out.flush()) {
        std::fprintf(stderr, "somarik-board-feed: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
