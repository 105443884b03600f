// A run on the board: the program from a power-on state, screenshots as PBM
// files through the board, and the end of the run, which writes the final
// screenshot and exits through the board: nothing unwinds.
#include <cstdio>
#include <cstring>

#include <somarik/gfx/device.h>
#include <somarik/host/board/board_machine.h>
#include <somarik/host/board/board_port.h>
#include <somarik/host/machine/machine.h>
#include <somarik/reset.h>

namespace somarik::host {

namespace {

// Row y of the screen as a PBM row (1 = black): the palette applied to each pixel.
void pbm_row(const FrameView& f, int y, uint8_t* out) {
    const uint8_t* row = f.bits + static_cast<size_t>(y) * static_cast<size_t>(f.stride);
    const int bytes = (f.width + 7) / 8;
    // Pixel value v shows physical colour palette[v]; PBM's 1 is black (colour 0).
    const uint8_t ones = f.palette[1] == 0 ? 0xFF : 0x00;
    const uint8_t zeros = f.palette[0] == 0 ? 0xFF : 0x00;
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>((row[i] & ones) | (~row[i] & zeros));
    if (f.width % 8 != 0) out[bytes - 1] = static_cast<uint8_t>(out[bytes - 1] & (0xFF00 >> (f.width % 8)));
}

// The final screenshot and the failed shots decide a clean run's status.
[[noreturn]] void finish(int status) {
    bool written = board_run_state.screenshot == nullptr || board_write_screenshot(board_run_state.screenshot);
    if (!written) {
        board_say(board_run_state.program);
        board_say(": the final screenshot could not be written\n");
    }
    if (board_run_state.failed_shots != 0) {
        char text[96];
        std::snprintf(text, sizeof text, "%s: %lu shot(s) could not be written\n", board_run_state.program,
                      static_cast<unsigned long>(board_run_state.failed_shots));
        board_say(text);
    }
    if ((!written || board_run_state.failed_shots != 0) && status == 0) status = 1;
    board_exit(status);
}

}  // namespace

void board_say(const char* text) { board_console(text, std::strlen(text)); }

bool board_write_screenshot(const char* name) {
    const FrameView f = device_frame();
    const int handle = board_file_create(name);
    if (handle < 0) return false;
    char head[32];
    const int n = std::snprintf(head, sizeof head, "P4\n%d %d\n", f.width, f.height);
    bool ok = board_file_write(handle, reinterpret_cast<const uint8_t*>(head), static_cast<size_t>(n));
    // A row at a time: a screenshot costs one row of memory.
    uint8_t row[80];
    const size_t row_bytes = static_cast<size_t>((f.width + 7) / 8);
    for (int y = 0; ok && y < f.height && row_bytes <= sizeof row; ++y) {
        pbm_row(f, y, row);
        ok = board_file_write(handle, row, row_bytes);
    }
    return board_file_close(handle) && ok && row_bytes <= sizeof row;
}

void board_end_run(bool stuck, uint32_t line) {
    if (stuck) {
        char text[128];
        std::snprintf(text, sizeof text, "%s: input script stuck at line %lu: the program does not read that input\n",
                      board_run_state.program, static_cast<unsigned long>(line));
        board_say(text);
        finish(1);
    }
    board_say(board_run_state.program);
    board_say(": input script ended\n");
    finish(0);
}

void board_run_program(ProgramEntry entry, const char* program, const char* screenshot) {
    board_run_state.program = program;
    board_run_state.screenshot = screenshot;
    board_machine_reset();
    somarik_reset();
    const int status = entry();
    // A normal end (status 0, the screen given back) says nothing; anything
    // else says how the program ended, as the desktop hosts do.
    const bool screen_closed = board_run_state.text_mode_restored && !device_frame().graphics;
    if (status != 0 || !screen_closed) {
        char text[128];
        std::snprintf(text, sizeof text, "%s: the program ended with exit status %d%s\n", board_run_state.program, status,
                      screen_closed ? "" : " and left its screen in graphics mode");
        board_say(text);
    }
    finish(status);
}

void abort_program(const char* message) {
    board_say(board_run_state.program);
    board_say(": ");
    board_say(message);
    board_say("\n");
    board_exit(1);
}

}  // namespace somarik::host
