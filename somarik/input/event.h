/// @file
/// Events and input polling. All input reaches the system as Event records
/// taken from one 64-slot queue; every ev_get runs the idle hook, samples the
/// mouse on one call in 64 and the keyboard through the BIOS. The Alt key
/// cycles a window-key mode in which cursor keys are preceded by a command.
#pragma once

#include <cstdint>

#include <somarik/host/machine/machine.h>

namespace somarik {

/// One input event or command: what happened, with the pointer's place for mouse events.
struct Event {
    int16_t kind;  ///< EV_NONE, EV_COMMAND, EV_KEY or EV_MOUSE
    int16_t code;  ///< the command code, the key code (KEY_...), or the mouse code (MOUSE_...)
    int16_t x;  ///< screen x of the pointer for a mouse event (a posted event: what the poster gave)
    int16_t y;  ///< screen y, likewise
};

// ---- kinds
constexpr int16_t EV_NONE = 0;  ///< nothing happened (ev_get without waiting found nothing)
constexpr int16_t EV_COMMAND = 1;  ///< a command between parts of the system (CMD_...)
constexpr int16_t EV_KEY = 2;  ///< a key press
constexpr int16_t EV_MOUSE = 3;  ///< a mouse press, release, held report or double press
constexpr int16_t EV_TIMER = 4;  ///< a timer is due; the code is its handle (<somarik/input/timer.h>)

// ---- command codes
constexpr int16_t CMD_CLOSE = 3;  ///< close the running window
constexpr int16_t CMD_OPEN = 5;  ///< open and draw the window whose procedure takes it; also what a menu command is called with
constexpr int16_t CMD_LEAVE = 6;  ///< leave the running window: draw it inactive and return
constexpr int16_t CMD_HELP = 7;  ///< run the menu bar's help function
constexpr int16_t CMD_ENTER = 8;  ///< the main loop runs the active window (win_run_active)
constexpr int16_t CMD_KEY_MOVE = 9;  ///< move the running window (a title bar press, or the "A" mode's cursor keys)
constexpr int16_t CMD_KEY_RESIZE = 10;  ///< resize the running window (a grow box press, or the "S" mode)
constexpr int16_t CMD_KEY_VSCROLL = 11;  ///< track the vertical scroll bar (a press on it, or the "C" mode's Up and Down)
constexpr int16_t CMD_KEY_HSCROLL = 12;  ///< track the horizontal scroll bar (a press on it, or the "C" mode's Left and Right)
constexpr int16_t CMD_NEXT_DRIVE = 17;  ///< the file selector's drive button: the next drive
constexpr int16_t CMD_NAME_DONE = 18;  ///< the file selector's name box: the save name was entered
constexpr int16_t CMD_QUIT = 20;  ///< the main loop ends at the end of its pass
constexpr int16_t CMD_MENU_RUN = 21;  ///< the main loop runs entry y of menu x of the bar (both from 0), as if chosen
/// The user asked the host to close the program's window (its close box, the
/// desktop's window menu, a script's `close` line). ev_get posts it; a running
/// window leaves for it (win_next_event); the main loop runs the program's
/// quit command (menu_set_quit), so a program that asks before it quits asks
/// now too; with none registered the main loop ends. A dialog box that is
/// open holds the input and does not take it: the request is dropped.
constexpr int16_t CMD_CLOSE_REQUEST = 22;

// ---- mouse codes
constexpr int16_t MOUSE_PRESS = 1;  ///< the left button went down
constexpr int16_t MOUSE_RELEASE = 2;  ///< it went up
constexpr int16_t MOUSE_HELD = 3;  ///< it is still down at a later sample
constexpr int16_t MOUSE_DOUBLE = 4;  ///< posted after a press that came less than EV_DOUBLE_MS after the one before

// ---- key codes: the character when it is not zero, else the scan code * 256
constexpr int16_t KEY_BACKSPACE = 8;  ///< Backspace: closes the running window
constexpr int16_t KEY_TAB = 9;  ///< Tab
constexpr int16_t KEY_SHIFT_TAB = 0x0F00;  ///< Tab with Shift: scan code 0Fh, no character
constexpr int16_t KEY_ENTER = 13;  ///< Enter
constexpr int16_t KEY_ESC = 27;  ///< Escape: leaves a window, cancels a box
constexpr int16_t KEY_SPACE = 32;  ///< the space bar
constexpr int16_t KEY_HOME = 0x4700;  ///< Home
constexpr int16_t KEY_UP = 0x4800;  ///< cursor up
constexpr int16_t KEY_PGUP = 0x4900;  ///< Page Up
constexpr int16_t KEY_LEFT = 0x4B00;  ///< cursor left
constexpr int16_t KEY_RIGHT = 0x4D00;  ///< cursor right
constexpr int16_t KEY_END = 0x4F00;  ///< End
constexpr int16_t KEY_DOWN = 0x5000;  ///< cursor down
constexpr int16_t KEY_PGDN = 0x5100;  ///< Page Down
constexpr int16_t KEY_INS = 0x5200;  ///< Insert
constexpr int16_t KEY_DEL = 0x5300;  ///< Delete

constexpr int EV_QUEUE_SLOTS = 64;  ///< slots of the event queue; one stays free, so it holds 63 events
constexpr uint32_t EV_DOUBLE_MS = 300;  ///< a second press within this many milliseconds is a double press

// ---- the queue
extern uint32_t ev_queue_drops;  ///< posts refused because the queue was full

// ---- window-key mode: 0 none, 1 "A" move, 2 "S" resize, 3 "C" scroll
extern uint16_t kbd_mode;  ///< the window-key mode: 0 none, 1 "A" move, 2 "S" resize, 3 "C" scroll
extern uint16_t kbd_flag_move;  ///< 1 in the "A" and "S" modes
extern uint16_t kbd_flag_resize;  ///< 1 in the "S" mode (the file selector's list also pages by it)
extern uint16_t kbd_flag_scroll;  ///< 1 in the "C" mode

// ---- mouse sampling
extern uint16_t mouse_buttons_now;  ///< the button bits of the last sample
/// 1 (the start value): each mouse press writes its position on the menu bar's
/// right end; 0: presses write nothing there.
extern uint8_t mouse_press_echo;

/// Takes the next event into *out and returns out. Each pass runs the idle
/// hook, polls the mouse (one call in 64 samples the driver) and, with the
/// queue empty, reads a key from the keyboard (in a window-key mode a cursor
/// key comes after its command). wait 0 gives an EV_NONE event when nothing
/// is there; any other wait polls until something comes. The event is also
/// kept as the last event (ev_last).
Event* ev_get(Event* out, int16_t wait);
/// 1 when the event has this kind and, unless code is 0, this code; else 0.
int16_t ev_is(const Event* e, int16_t kind, int16_t code);
/// 1 when the event is the command code (EV_COMMAND; code 0: any command), else 0.
int16_t ev_is_command(const Event* e, int16_t code);
/// 1 when the event is the key code (EV_KEY; code 0: any key), else 0.
int16_t ev_is_key(const Event* e, int16_t code);
/// 1 when the event is the mouse code (EV_MOUSE, MOUSE_...; code 0: any mouse event), else 0.
int16_t ev_is_mouse(const Event* e, int16_t code);
/// 1 when the event is a press of the left button (EV_MOUSE, MOUSE_PRESS), else 0.
int16_t ev_is_press(const Event* e);
/// Writes kind and code into the event (x and y mean nothing afterwards); returns e.
Event* ev_set(Event* e, int16_t kind, int16_t code);
/// Queues an event behind those waiting. 1, or 0 when the queue is full
/// (the event is dropped and counted in ev_queue_drops).
int16_t ev_post(int16_t kind, int16_t code, int16_t x, int16_t y);
/// Queues a command event (EV_COMMAND, code); its x and y keep what the slot held. 1, or 0 when full.
int16_t ev_post_cmd(int16_t code);
/// Queues a key event (EV_KEY, code); x and y as for ev_post_cmd. 1, or 0 when full.
int16_t ev_post_key(int16_t code);
/// Queues a mouse event with the pointer's position of the last poll. 1, or 0 when full.
int16_t ev_post_mouse(int16_t code);
/// Empties the queue and the keyboard's buffer of typed-ahead keys.
void ev_flush();
/// Copies the event ev_get gave last into *out; returns out.
Event* ev_last(Event* out);
/// The next key code, throwing away every other event until it comes.
/// wait 0: 0 when no event at all is there; otherwise it waits for a key.
int16_t ev_read_key(int16_t wait);
/// 1 when the next event is CMD_QUIT, else 0; the event, if any, is put back at the queue's tail.
int16_t ev_quit_pending();
/// The number of events waiting in the queue, counted without polling any
/// input: 0 to EV_QUEUE_SLOTS - 1.
uint16_t ev_queued();
/// Copies the event at the head of the queue into out without taking it and
/// without polling any input. Returns 1 when an event is queued, 0 (out left
/// as it was) when the queue is empty.
int16_t ev_peek(Event* out);
/// One BIOS keyboard read after a shift-state poll: the key word (the scan
/// code in the high byte, the character in the low one), or 0 when wait is 0
/// and no key is waiting.
uint16_t kbd_read(int16_t wait);
/// Samples the Alt key; each fresh press steps the window-key mode and writes its mark on the menu bar.
void kbd_poll_shift();
/// Back to no window-key mode; the mark on the menu bar is erased.
void kbd_mode_reset();
/// Counts one poll and, on one call in 64, samples the mouse driver and
/// queues a press (showing its position on the bar, see mouse_press_echo),
/// a release, a held report or a double press. Nothing without a mouse
/// driver or while the pointer is disabled.
void mouse_poll();
/// What a program does when its run must end without asking anyone (the
/// process got SIGTERM or SIGHUP): keep what would be lost, quickly, without
/// waiting for input or showing a box. ev_get runs it once, at its next
/// poll, and then the run ends (a run ended so exits with 128 + the signal).
using RescueHook = void (*)();
/// Installs the rescue function; null removes it (the run just ends).
void ev_set_rescue(RescueHook hook);

/// Sets mouse_press_echo: non-zero writes each press position, 0 does not.
void mouse_set_press_echo(uint8_t on);
/// Sounds the speaker at hz for ms milliseconds, then silences it; returns ms.
uint16_t snd_beep(uint16_t hz, uint16_t ms);

}  // namespace somarik
