// The emulated board: an Arm MPS2 board (AN385, Cortex-M3) under QEMU, the
// port of host/board/board_port.h. It has no keyboard, mouse or display of
// its own: it reads an input script encoded on the build machine (the feed
// file named on its command line) through Arm semihosting, keeps a virtual
// clock that moves only by the script's waits and the program's delays (as
// the headless host's does), and writes its screenshots and console through
// semihosting. A run ends by a semihosting exit with the program's status.
//
// Command line (QEMU's -semihosting-config arg=...): PROGRAM FEED [FINAL.pbm]
#include <cstdio>
#include <cstring>

#include <somarik/host/board/board_heap.h>
#include <somarik/host/board/board_machine.h>
#include <somarik/host/board/board_port.h>

extern "C" {
// From the linker script.
extern uint32_t __data_load[], __data_start[], __data_end[], __bss_start[], __bss_end[];
extern uint32_t __stack_limit[], __stack_top[];
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
// The program's main, called by the start-up code under another name (C++
// does not let a program call main itself).
int board_program_main() asm("main");
void Reset_Handler();
void Fault_Handler();
}

namespace somarik::host {

namespace {

// ---- semihosting
constexpr int SYS_OPEN = 0x01, SYS_CLOSE = 0x02, SYS_WRITE = 0x05, SYS_READ = 0x06, SYS_GET_CMDLINE = 0x15,
              SYS_EXIT_EXTENDED = 0x20;
constexpr int MODE_READ_BINARY = 1, MODE_WRITE_BINARY = 5, MODE_WRITE = 4;
constexpr uint32_t ADP_STOPPED_APPLICATION_EXIT = 0x20026;

int semihost(int op, const void* args) {
    register int r0 asm("r0") = op;
    register const void* r1 asm("r1") = args;
    asm volatile("bkpt 0xAB" : "+r"(r0) : "r"(r1) : "memory");
    return r0;
}

int sh_open(const char* name, int mode) {
    const uint32_t args[3] = {reinterpret_cast<uint32_t>(name), static_cast<uint32_t>(mode),
                              static_cast<uint32_t>(std::strlen(name))};
    return semihost(SYS_OPEN, args);
}
// Bytes moved (the call answers those it did not move).
size_t sh_transfer(int op, int handle, const void* bytes, size_t n) {
    const uint32_t args[3] = {static_cast<uint32_t>(handle), reinterpret_cast<uint32_t>(bytes),
                              static_cast<uint32_t>(n)};
    const int left = semihost(op, args);
    return left < 0 || static_cast<size_t>(left) > n ? 0 : n - static_cast<size_t>(left);
}
bool sh_close(int handle) {
    const uint32_t args[1] = {static_cast<uint32_t>(handle)};
    return semihost(SYS_CLOSE, args) == 0;
}

// ---- the run's settings and state
constexpr uint32_t CLOCK_START_MS = 9u * 3600u * 1000u;  // 09:00, as the headless host starts
constexpr uint32_t STACK_PAINT = 0x5AA5C33Cu;

char command_line[256];
const char* args[4];
int arg_count = 0;
int console = -1;
int feed_file = -1;
uint8_t feed_bytes[256];
size_t feed_have = 0;
bool feed_over = false;
uint64_t clock_ms = CLOCK_START_MS;

void read_command_line() {
    uint32_t call[2] = {reinterpret_cast<uint32_t>(command_line), sizeof command_line - 1};
    if (semihost(SYS_GET_CMDLINE, call) != 0) return;
    command_line[call[1] < sizeof command_line ? call[1] : sizeof command_line - 1] = 0;
    for (char* p = command_line; *p != 0 && arg_count < 4;) {
        while (*p == ' ') *p++ = 0;
        if (*p == 0) break;
        args[arg_count++] = p;
        while (*p != 0 && *p != ' ') ++p;
    }
}

// The lowest word of the stack that the run wrote.
uint32_t stack_peak_bytes() {
    const uint32_t* p = __stack_limit;
    while (p < __stack_top && *p == STACK_PAINT) ++p;
    return static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(__stack_top) - reinterpret_cast<const uint8_t*>(p));
}

[[noreturn]] void fail_feed(const char* why) {
    board_say(board_run_state.program);
    board_say(": the input feed ");
    board_say(why);
    board_say("\n");
    board_exit(2);
}

}  // namespace

// ---- input
bool board_next_input(BoardInput* out) {
    for (;;) {
        const size_t used = feed_have == 0 ? 0 : board_decode_input(feed_bytes, feed_have, out);
        if (used == BOARD_RECORD_BAD) fail_feed("holds a record that is no record");
        if (used != 0) {
            std::memmove(feed_bytes, feed_bytes + used, feed_have - used);
            feed_have -= used;
            return true;
        }
        if (feed_over || feed_file < 0) {
            if (feed_have != 0) fail_feed("ends inside a record");
            return false;
        }
        const size_t got = sh_transfer(SYS_READ, feed_file, feed_bytes + feed_have, sizeof feed_bytes - feed_have);
        if (got == 0) feed_over = true;
        feed_have += got;
    }
}

void board_idle() {}
void board_starved(const BoardInput* head) { board_end_run(head != nullptr, head != nullptr ? head->line : 0); }

// ---- clock
uint64_t board_clock_ms() { return clock_ms; }
void board_clock_advance(uint32_t ms) { clock_ms += ms; }
void board_delay(uint16_t ms) { clock_ms += ms; }
// The virtual clock stands still while the program waits: no timer can come due meanwhile.
void board_wake_after(uint32_t) {}

// ---- output
void board_present() {}  // no display: the screenshots show the frame

// The emulated board has no speaker: its tones go to the console.
void board_tone(uint16_t hz, uint16_t ms) {
    char line[40];
    std::snprintf(line, sizeof line, "tone %u Hz %u ms\n", static_cast<unsigned>(hz), static_cast<unsigned>(ms));
    board_say(line);
}

void board_console(const char* bytes, size_t n) {
    if (console < 0) console = sh_open(":tt", MODE_WRITE);
    if (console >= 0) sh_transfer(SYS_WRITE, console, bytes, n);
}

int board_file_create(const char* name) { return sh_open(name, MODE_WRITE_BINARY); }
bool board_file_write(int handle, const uint8_t* bytes, size_t n) {
    return sh_transfer(SYS_WRITE, handle, bytes, n) == n;
}
bool board_file_close(int handle) { return sh_close(handle); }

void board_interrupts(bool enabled) {
    if (enabled)
        asm volatile("cpsie i" ::: "memory");
    else
        asm volatile("cpsid i" ::: "memory");
}

void board_exit(int status) {
    // What the run took: the build's report reads these lines.
    const BoardHeapFigures heap = board_heap_figures();
    char line[160];
    std::snprintf(line, sizeof line, "board: peak heap %lu bytes (%lu with headers) of %lu; peak stack %lu bytes of %lu\n",
                  static_cast<unsigned long>(heap.peak_used), static_cast<unsigned long>(heap.peak_reach),
                  static_cast<unsigned long>(heap.arena), static_cast<unsigned long>(stack_peak_bytes()),
                  static_cast<unsigned long>(reinterpret_cast<uint8_t*>(__stack_top) -
                                             reinterpret_cast<uint8_t*>(__stack_limit)));
    board_say(line);
    const uint32_t block[2] = {ADP_STOPPED_APPLICATION_EXIT, static_cast<uint32_t>(status)};
    for (;;) semihost(SYS_EXIT_EXTENDED, block);
}

void board_start(ProgramEntry entry, const char* program) {
    read_command_line();
    if (arg_count < 2) {
        board_say(program);
        board_say(": usage: PROGRAM FEED [FINAL.pbm] (on the semihosting command line)\n");
        board_exit(2);
    }
    feed_file = sh_open(args[1], MODE_READ_BINARY);
    uint8_t magic[sizeof BOARD_FEED_MAGIC];
    if (feed_file < 0 || sh_transfer(SYS_READ, feed_file, magic, sizeof magic) != sizeof magic ||
        std::memcmp(magic, BOARD_FEED_MAGIC, sizeof magic) != 0) {
        board_say(program);
        board_say(": cannot read the input feed ");
        board_say(args[1]);
        board_say("\n");
        board_exit(2);
    }
    board_run_program(entry, program, arg_count >= 3 ? args[2] : nullptr);
}

}  // namespace somarik::host

// ---- start-up: the data copied from flash, the zeroed memory cleared, the
// stack painted (so that its peak can be read at the end), the constructors run.
extern "C" void Reset_Handler() {
    for (uint32_t *src = __data_load, *dst = __data_start; dst < __data_end;) *dst++ = *src++;
    for (uint32_t* p = __bss_start; p < __bss_end;) *p++ = 0;
    uint32_t* here;
    asm volatile("mov %0, sp" : "=r"(here));
    for (uint32_t* p = __stack_limit; p < here - 16;) *p++ = somarik::host::STACK_PAINT;
    for (void (**f)() = __init_array_start; f < __init_array_end; ++f) (*f)();
    board_program_main();
    somarik::host::board_exit(1);  // a board program's main does not return
}

// A fault (a bad address, an undefined instruction) ends the run.
extern "C" void Fault_Handler() {
    somarik::host::board_say("board: the processor faulted\n");
    somarik::host::board_exit(3);
}

// The vector table: the stack's top, then the handlers.
__attribute__((section(".vectors"), used)) void (*const vector_table[16])() = {
    reinterpret_cast<void (*)()>(__stack_top), Reset_Handler, Fault_Handler, Fault_Handler, Fault_Handler,
    Fault_Handler, Fault_Handler, nullptr, nullptr, nullptr, nullptr, Fault_Handler, Fault_Handler, nullptr,
    Fault_Handler, Fault_Handler,
};
