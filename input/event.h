// Events and input polling. All input reaches the system as Event records
// taken from one 64-slot queue; every ev_get runs the idle hook, samples the
// mouse on one call in 64 and the keyboard through the BIOS. The Alt key
// cycles a window-key mode in which cursor keys are preceded by a command.
#pragma once

#include <cstdint>

#include <somarik/host/machine/machine.h>

namespace somarik {

struct Event {
    int16_t kind;
    int16_t code;
    int16_t x;
    int16_t y;
};

// ---- kinds
constexpr int16_t EV_NONE = 0;
constexpr int16_t EV_COMMAND = 1;
constexpr int16_t EV_KEY = 2;
constexpr int16_t EV_MOUSE = 3;

// ---- command codes
constexpr int16_t CMD_CLOSE = 3;
constexpr int16_t CMD_OPEN = 5;
constexpr int16_t CMD_LEAVE = 6;
constexpr int16_t CMD_HELP = 7;
constexpr int16_t CMD_ENTER = 8;
constexpr int16_t CMD_KEY_MOVE = 9;
constexpr int16_t CMD_KEY_RESIZE = 10;
constexpr int16_t CMD_KEY_VSCROLL = 11;
constexpr int16_t CMD_KEY_HSCROLL = 12;
constexpr int16_t CMD_NEXT_DRIVE = 17;
constexpr int16_t CMD_NAME_DONE = 18;
constexpr int16_t CMD_QUIT = 20;
constexpr int16_t CMD_MENU_RUN = 21;

// ---- mouse codes
constexpr int16_t MOUSE_PRESS = 1;
constexpr int16_t MOUSE_RELEASE = 2;
constexpr int16_t MOUSE_HELD = 3;
constexpr int16_t MOUSE_DOUBLE = 4;

// ---- key codes: the character when it is not zero, else the scan code * 256
constexpr int16_t KEY_BACKSPACE = 8;
constexpr int16_t KEY_TAB = 9;
constexpr int16_t KEY_SHIFT_TAB = 0x0F00;  // Tab with Shift: scan code 0Fh, no character
constexpr int16_t KEY_ENTER = 13;
constexpr int16_t KEY_ESC = 27;
constexpr int16_t KEY_SPACE = 32;
constexpr int16_t KEY_HOME = 0x4700;
constexpr int16_t KEY_UP = 0x4800;
constexpr int16_t KEY_PGUP = 0x4900;
constexpr int16_t KEY_LEFT = 0x4B00;
constexpr int16_t KEY_RIGHT = 0x4D00;
constexpr int16_t KEY_END = 0x4F00;
constexpr int16_t KEY_DOWN = 0x5000;
constexpr int16_t KEY_PGDN = 0x5100;
constexpr int16_t KEY_INS = 0x5200;
constexpr int16_t KEY_DEL = 0x5300;

constexpr int EV_QUEUE_SLOTS = 64;
constexpr uint32_t EV_DOUBLE_MS = 300;

// ---- queue state
extern Event ev_queue[EV_QUEUE_SLOTS];
extern uint16_t ev_queue_write;  // next slot to fill
extern uint16_t ev_queue_read;  // next slot to take
extern uint32_t ev_queue_drops;  // posts refused because the queue was full
extern Event ev_last_event;

// ---- window-key mode: 0 none, 1 "A" move, 2 "S" resize, 3 "C" scroll
extern uint16_t kbd_mode;
extern uint16_t kbd_flag_move;
extern uint16_t kbd_flag_resize;
extern uint16_t kbd_flag_scroll;
extern uint16_t kbd_alt_prev;
extern uint16_t kbd_alt_now;

// ---- mouse sampling
extern uint8_t mouse_poll_count;
extern uint16_t mouse_buttons_prev;
extern uint16_t mouse_buttons_now;
extern host::TimeOfDay mouse_last_press;
// 1 (the start value): each mouse press writes its position on the menu bar's
// right end; 0: presses write nothing there.
extern uint8_t mouse_press_echo;

Event* ev_get(Event* out, int16_t wait);
int16_t ev_is(const Event* e, int16_t kind, int16_t code);
Event* ev_set(Event* e, int16_t kind, int16_t code);
int16_t ev_post(int16_t kind, int16_t code, int16_t x, int16_t y);
int16_t ev_post_cmd(int16_t code);
int16_t ev_post_key(int16_t code);
int16_t ev_post_mouse(int16_t code);
void ev_flush();
Event* ev_last(Event* out);
int16_t ev_read_key(int16_t wait);
int16_t ev_quit_pending();
uint16_t kbd_read(int16_t wait);
void kbd_poll_shift();
void kbd_mode_reset();
void mouse_poll();
// Sets mouse_press_echo: non-zero writes each press position, 0 does not.
void mouse_set_press_echo(uint8_t on);
uint16_t snd_beep(uint16_t hz, uint16_t ms);

}  // namespace somarik
