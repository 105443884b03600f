// The input script of the headless host (and of --script in a window): one
// action a line, turned into input-feed transitions. Blank lines and lines
// starting with # are skipped.
//
//   key NAME         one key press (see key_for_name)
//   type TEXT        each character of TEXT as its key (a double-byte one as two)
//   alt              Alt down, then Alt up
//   move X Y         pointer to (X, Y), buttons unchanged
//   press [X Y]      left button down (pointer moved first if X Y given)
//   release [X Y]    left button up
//   hold N           N more samples of the current mouse state
//   wait MS          the clock moves on MS milliseconds
//   shot FILE        write the screen as it is now
//
// A script is read a line at a time as its transitions are asked for, so its
// length costs no memory: a line is at most LineReader::MAX_LINE_BYTES long,
// a `type` line gives its keys one by one, and a `hold` is one transition
// handed out N times.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <somarik/host/machine/feed.h>
#include <somarik/host/run/keys.h>
#include <somarik/host/run/script_lines.h>

namespace somarik::host {

constexpr uint32_t MAX_HOLD = 1000000;
constexpr uint32_t MAX_WAIT_MS = 86400000;  // a day
// More input than any run can take in (a mouse sample is taken once in 64
// polls): a script that asks for more is refused rather than played for hours.
constexpr uint64_t MAX_TRANSITIONS = 10000000;
// Lines of any kind, blank and comment lines too: a script of nothing but
// blank lines asks for no input, and would otherwise be read for ever.
constexpr int MAX_SCRIPT_LINES = 10000000;

struct ScriptError {
    int line = 0;  // 0: the fault is the whole script's (it cannot be read)
    std::string message;
};

// "NAME:LINE: what is wrong", or "NAME: what is wrong" for a fault of no line.
std::string script_error_text(const std::string& name, const ScriptError& error);

// The key words for the UTF-8 character of text at *i (one, or a double-byte
// character's lead and trail), moving *i past it; none (count 0) when it
// cannot be typed, with *why (when given) saying why.
CharKeys typed_keys(std::string_view text, size_t* i, std::string* why = nullptr);

class ScriptReader {
public:
    explicit ScriptReader(ScriptBytes& bytes);

    enum class Step { Transition, End, Failed, NotYet };
    // The next transition into *out. A bad line, or a read that fails, ends
    // the script with Failed (error() says what and where); nothing of a bad
    // line is handed out. NotYet when the bytes said NOT_YET (ScriptBytes):
    // asked again, it goes on where it stopped.
    Step next(InputTransition* out);
    const ScriptError& error() const { return error_; }

private:
    bool next_line();  // reads up to the next line that gives transitions
    bool parse(std::string_view text);
    bool fail(int line, std::string message);
    bool count(uint64_t transitions);

    // One line's actions
    bool key(const std::vector<std::string_view>& w);
    bool type(std::string_view text);
    bool alt(const std::vector<std::string_view>& w);
    bool close(const std::vector<std::string_view>& w);
    bool move(const std::vector<std::string_view>& w);
    bool button(const std::vector<std::string_view>& w);
    bool hold(const std::vector<std::string_view>& w);
    bool wait(const std::vector<std::string_view>& w);
    bool shot(const std::vector<std::string_view>& w);
    bool point(std::string_view sx, std::string_view sy);
    void emit(InputTransition t);
    void emit_mouse(uint32_t repeat = 1);
    bool typed_next(InputTransition* out);

    LineReader lines_;
    ScriptError error_;
    bool failed_ = false;
    bool not_yet_ = false;  // the last line has not come whole yet
    int line_ = 0;
    uint64_t total_ = 0;  // transitions with their repeats
    int16_t x_ = 0, y_ = 0;
    uint8_t buttons_ = 0;

    std::array<InputTransition, 2> pending_;  // what the line read last gives
    size_t pending_count_ = 0, pending_at_ = 0;

    // A type line being handed out, a key at a time.
    bool typing_ = false;
    std::string_view typed_;  // in the line reader's line, kept until the next line is read
    size_t typed_at_ = 0;  // the next character's first byte
    CharKeys typed_char_;
    size_t typed_word_ = 0;  // the next word of typed_char_
    bool typed_first_ = true;
};

// Parses a whole text held in memory (a test's, a tool's). On a bad line
// returns false with the line and what is wrong, and leaves *out alone.
bool parse_script(std::string_view text, std::vector<InputTransition>* out, ScriptError* error);

}  // namespace somarik::host
