/*
 * Turns script text into input transitions, one line at a time and only as the caller asks for
 * them. ScriptReader::next first hands out what the current line still owes, then has next_line
 * fetch and parse lines until one yields something. A `type` line is played from its own text,
 * while the other actions queue one or two finished transitions. Pointer position, button state
 * and the running total carry over from line to line, so a line's effect depends on those before
 * it. The first fault is final: it is stored in error_ and next reports Failed from then on.
 */
#include <somarik/host/run/script.h>

#include <optional>

#include <somarik/host/picture/screenshot.h>
#include <somarik/host/run/keys.h>
#include <somarik/host/run/number.h>

namespace somarik::host {

namespace {

// A script's own text, fit to be quoted in a message: bytes outside
// printable ASCII are shown as \xNN.
std::string printable(std::string_view s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The loop variable is unsigned so that a byte above 0x7F gives an index of 0 to 15 below;
    // 0xC3 comes out as \xC3 (hex[12], hex[3]).
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The words are views into s, so they last only as long as the text behind it. Runs of blanks
// count as one separator, so no word is ever empty.
std::vector<std::string_view> split_words(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

std::string_view trimmed(std::string_view text) {
    // A carriage return is dropped only at the end, which lets CRLF scripts read like LF ones.
    // Blanks at the end go too, so a `type` line cannot end by typing spaces.
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    size_t first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) ++first;
    return text.substr(first);
}

// "missing argument: USAGE" or "too many arguments: USAGE" when the line's
// word count is outside lo..hi arguments; empty when it fits.
std::string arity_fault(const std::vector<std::string_view>& w, size_t lo, size_t hi, std::string_view usage) {
    // The action itself is w[0] and is not counted, so w must hold at least one word or the
    // subtraction wraps.
    size_t given = w.size() - 1;
    if (given >= lo && given <= hi) return {};
    return std::string(given < lo ? "missing argument" : "too many arguments") + ": " + std::string(usage);
}

constexpr NumberRange COORDINATE_RANGE = {INT16_MIN, INT16_MAX};
constexpr NumberRange HOLD_RANGE = {1, MAX_HOLD};
constexpr NumberRange WAIT_RANGE = {0, MAX_WAIT_MS};

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";  // some editors start UTF-8 text with it

}  // namespace

std::string script_error_text(const std::string& name, const ScriptError& error) {
    if (error.line <= 0) return name + ": " + error.message;
    return name + ":" + std::to_string(error.line) + ": " + error.message;
}

// A result with count 0 is the failure sign, and *why is filled only when the caller passed one.
// *i is moved by next_code_point, so calling again with the same index walks the text character by
// character.
CharKeys typed_keys(std::string_view text, size_t* i, std::string* why) {
    std::optional<uint32_t> cp = next_code_point(text, i);
    if (!cp) {
        if (why) *why = "type: the text is not UTF-8";
        return {};
    }
    std::optional<CharKeys> keys = keys_for_code_point(*cp);
    if (!keys) {
        if (why) *why = "type: " + describe_code_point(*cp) + " cannot be typed (the system has no code for it)";
        return {};
    }
    return *keys;
}

ScriptReader::ScriptReader(ScriptBytes& bytes) : lines_(bytes) {}

ScriptReader::Step ScriptReader::next(InputTransition* out) {
    for (;;) {
        if (failed_) return Step::Failed;
        // When the typed text has run out this is false and control falls through: a `type` line
        // queues nothing in pending_, so the next line is read.
        if (typing_ && typed_next(out)) return Step::Transition;
        if (pending_at_ < pending_count_) {
            *out = std::move(pending_[pending_at_++]);
            return Step::Transition;
        }
        // A false from next_line has three meanings, told apart by the flags it leaves: failed_,
        // then not_yet_, and with neither set the script is over.
        if (!next_line()) return failed_ ? Step::Failed : not_yet_ ? Step::NotYet : Step::End;
    }
}

bool ScriptReader::next_line() {
    // Whatever the previous line gave has been handed out by now. typing_ must be off before the
    // reader moves on, since typed_ points into the line about to be replaced.
    pending_count_ = pending_at_ = 0;
    typing_ = false;
    not_yet_ = false;
    for (;;) {
        std::string_view text;
        std::string why;
        LineReader::Result r = lines_.next(&text, &why);
        line_ = lines_.line_number();
        switch (r) {
        case LineReader::Result::End: return false;
        case LineReader::Result::NotYet: not_yet_ = true; return false;
        case LineReader::Result::ReadError: return fail(0, "cannot read: " + why);
        case LineReader::Result::Nul: return fail(line_, "not a text file (NUL byte)");
        case LineReader::Result::TooLong:
            return fail(line_, "the line is longer than " + std::to_string(LineReader::MAX_LINE_BYTES) + " bytes");
        case LineReader::Result::Line: break;
        }
        if (line_ > MAX_SCRIPT_LINES)
            return fail(line_, "the script has more than " + std::to_string(MAX_SCRIPT_LINES) + " lines");
        // Done before trimming and parsing, otherwise the mark would stick to the first word and a
        // leading `key` or # would not be recognised.
        if (line_ == 1 && text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
            text.remove_prefix(BYTE_ORDER_MARK.size());
        if (!parse(trimmed(text))) return false;
        // Blank and comment lines parse well but yield nothing, so the loop goes on to the next
        // line.
        if (typing_ || pending_count_ > 0) return true;
    }
}

// Returns false in every case so that a parsing step can end with `return fail(...)`. Emptying the
// queue and stopping the typing keeps any part of the bad line from going out.
bool ScriptReader::fail(int line, std::string message) {
    failed_ = true;
    typing_ = false;
    pending_count_ = pending_at_ = 0;
    error_.line = line;
    error_.message = std::move(message);
    return false;
}

bool ScriptReader::count(uint64_t transitions) {
    // Repeats are counted in full, before anything of the line is emitted. With 9999999 already
    // counted, `hold 1` reaches the limit exactly and passes, while `hold 2` makes 10000001 and is
    // refused.
    total_ += transitions;
    if (total_ <= MAX_TRANSITIONS) return true;
    return fail(line_, "the script asks for more than " + std::to_string(MAX_TRANSITIONS) + " input transitions");
}

bool ScriptReader::parse(std::string_view text) {
    if (text.empty() || text[0] == '#') return true;
    // The text is trimmed and not empty here, so there is at least one word and w[0] exists.
    std::vector<std::string_view> w = split_words(text);
    std::string_view action = w[0];
    if (action == "key") return key(w);
    // Gets the raw line instead of the words, because splitting would lose the spacing inside the
    // text to be typed.
    if (action == "type") return type(text);
    if (action == "alt") return alt(w);
    if (action == "move") return move(w);
    if (action == "press" || action == "release") return button(w);
    if (action == "hold") return hold(w);
    if (action == "wait") return wait(w);
    if (action == "shot") return shot(w);
    if (action == "close") return close(w);
    return fail(line_, "unknown action \"" + printable(action) +
                           "\" (key, type, alt, move, press, release, hold, wait, shot, close)");
}

void ScriptReader::emit(InputTransition t) {
    t.line = line_;
    t.after_wait = pending_count_ == 0;  // the rest of a line follows at once
    // pending_ has room for two and there is no bounds check; `alt` fills it, so an action that
    // emits more needs a larger array.
    pending_[pending_count_++] = std::move(t);
}

void ScriptReader::emit_mouse(uint32_t repeat) {
    InputTransition t;
    t.kind = InputKind::Mouse;
    t.x = x_;
    t.y = y_;
    t.buttons = buttons_;
    t.repeat = repeat;
    emit(std::move(t));
}

bool ScriptReader::point(std::string_view sx, std::string_view sy) {
    auto px = parse_number(sx, COORDINATE_RANGE);
    auto py = parse_number(sy, COORDINATE_RANGE);
    if (!px || !py)
        return fail(line_, "bad coordinates \"" + printable(sx) + " " + printable(sy) + "\" (whole numbers from " +
                               range_text(COORDINATE_RANGE) + ")");
    // The range check has already limited both values to 16 bits, so the casts lose nothing.
    x_ = static_cast<int16_t>(*px);
    y_ = static_cast<int16_t>(*py);
    return true;
}

bool ScriptReader::key(const std::vector<std::string_view>& w) {
    if (std::string f = arity_fault(w, 1, 1, "key NAME"); !f.empty()) return fail(line_, f);
    auto word = key_for_name(w[1]);
    if (!word) return fail(line_, "unknown key \"" + printable(w[1]) + "\"");
    if (!count(1)) return false;
    InputTransition t;
    t.kind = InputKind::Key;
    t.key = *word;
    emit(std::move(t));
    return true;
}

// The whole line is looked at first, so that nothing of a line that cannot
// be typed goes out and the limit is met before its first key; then its keys
// are handed out one by one, straight from the line.
bool ScriptReader::type(std::string_view text) {
    // Skips the four letters of the action, which parse has already matched.
    std::string_view rest = text.substr(4);
    if (rest.empty() || (rest[0] != ' ' && rest[0] != '\t') || rest.size() < 2)
        return fail(line_, "missing argument: type TEXT");
    // Only one separator is removed; any further blanks belong to the text, so `type` followed by
    // two spaces and ab types a space, a and b.
    rest.remove_prefix(1);
    uint64_t words = 0;
    for (size_t i = 0; i < rest.size();) {
        std::string why;
        CharKeys keys = typed_keys(rest, &i, &why);
        // Returning at once also keeps the loop from spinning on a character that did not move i.
        if (keys.count == 0) return fail(line_, why);
        words += keys.count;
    }
    if (!count(words)) return false;
    typing_ = true;
    typed_ = rest;
    typed_at_ = 0;
    // An empty character with typed_word_ at 0 looks used up, which makes the first typed_next
    // call fetch the first real one.
    typed_char_ = CharKeys{};
    typed_word_ = 0;
    typed_first_ = true;
    return true;
}

bool ScriptReader::typed_next(InputTransition* out) {
    // Every word of the current character has gone out. For a double-byte character, two calls
    // return words[0] and words[1], and the third comes through here to fetch the next character.
    if (typed_word_ == typed_char_.count) {
        if (typed_at_ >= typed_.size()) {
            typing_ = false;
            return false;
        }
        // No reason is asked for, since type has already run this same text through typed_keys
        // without a failure.
        typed_char_ = typed_keys(typed_, &typed_at_);
        typed_word_ = 0;
    }
    InputTransition t;
    t.kind = InputKind::Key;
    t.key = typed_char_.words[typed_word_++];
    t.line = line_;
    t.after_wait = typed_first_;  // the characters of one line follow each other at once
    typed_first_ = false;
    *out = std::move(t);
    return true;
}

bool ScriptReader::alt(const std::vector<std::string_view>& w) {
    if (std::string f = arity_fault(w, 0, 0, "alt"); !f.empty()) return fail(line_, f);
    // Both halves are counted together, so the limit can never let Alt go down without coming up
    // again.
    if (!count(2)) return false;
    InputTransition down;
    down.kind = InputKind::AltDown;
    emit(std::move(down));
    InputTransition up;
    up.kind = InputKind::AltUp;
    emit(std::move(up));
    return true;
}

bool ScriptReader::close(const std::vector<std::string_view>& w) {
    if (std::string f = arity_fault(w, 0, 0, "close"); !f.empty()) return fail(line_, f);
    if (!count(1)) return false;
    InputTransition t;
    t.kind = InputKind::Close;
    emit(std::move(t));
    return true;
}

bool ScriptReader::move(const std::vector<std::string_view>& w) {
    if (std::string f = arity_fault(w, 2, 2, "move X Y"); !f.empty()) return fail(line_, f);
    if (!point(w[1], w[2]) || !count(1)) return false;
    emit_mouse();
    return true;
}

bool ScriptReader::button(const std::vector<std::string_view>& w) {
    const std::string usage = std::string(w[0]) + " [X Y]";
    // One coordinate alone lies within the 0 to 2 arguments allowed below, so it has to be caught
    // separately.
    if (w.size() == 2) return fail(line_, "missing argument: " + usage);
    if (std::string f = arity_fault(w, 0, 2, usage); !f.empty()) return fail(line_, f);
    if (w.size() == 3 && !point(w[1], w[2])) return false;
    if (!count(1)) return false;
    // Only bit 0 changes and the new state is kept for later lines: after `press`, a `move` drags
    // with the button down until `release`.
    buttons_ = w[0] == "press" ? static_cast<uint8_t>(buttons_ | 1) : static_cast<uint8_t>(buttons_ & ~1);
    emit_mouse();
    return true;
}

bool ScriptReader::hold(const std::vector<std::string_view>& w) {
    if (std::string f = arity_fault(w, 1, 1, "hold N"); !f.empty()) return fail(line_, f);
    auto n = parse_number(w[1], HOLD_RANGE);
    if (!n) return fail(line_, "hold: N must be a whole number from " + range_text(HOLD_RANGE));
    if (!count(static_cast<uint64_t>(*n))) return false;
    // One transition carries the whole repeat count, so a long hold takes no more room in the
    // queue than a short one.
    emit_mouse(static_cast<uint32_t>(*n));
    return true;
}

bool ScriptReader::wait(const std::vector<std::string_view>& w) {
    if (std::string f = arity_fault(w, 1, 1, "wait MS"); !f.empty()) return fail(line_, f);
    auto ms = parse_number(w[1], WAIT_RANGE);
    if (!ms) return fail(line_, "wait: MS must be a whole number from " + range_text(WAIT_RANGE));
    if (!count(1)) return false;
    InputTransition t;
    t.kind = InputKind::Wait;
    t.ms = static_cast<uint32_t>(*ms);
    emit(std::move(t));
    return true;
}

bool ScriptReader::shot(const std::vector<std::string_view>& w) {
    if (std::string f = arity_fault(w, 1, 1, "shot FILE"); !f.empty()) return fail(line_, f);
    std::string file(w[1]);
    // A wrong ending is caught when the line is read, before a transition exists for it.
    if (!screenshot_extension_ok(file)) return fail(line_, "shot: the file name must end in .png or .pbm");
    if (!count(1)) return false;
    InputTransition t;
    t.kind = InputKind::Shot;
    t.file = std::move(file);
    emit(std::move(t));
    return true;
}

bool parse_script(std::string_view text, std::vector<InputTransition>* out, ScriptError* error) {
    TextBytes bytes(text);
    ScriptReader reader(bytes);
    // Collected apart from *out, which is replaced only once the whole text has parsed.
    std::vector<InputTransition> parsed;
    InputTransition t;
    for (ScriptReader::Step s = reader.next(&t); s != ScriptReader::Step::End; s = reader.next(&t)) {
        if (s == ScriptReader::Step::Failed) {
            *error = reader.error();
            return false;
        }
        parsed.push_back(std::move(t));
    }
    *out = std::move(parsed);
    return true;
}

}  // namespace somarik::host
