/*
 * Turns the text of an input script into a list of feed transitions. parse_script cuts the text
 * into lines and gives them in turn to Parser::line_of, which checks a whole action before it
 * emits anything and reports errors through fail. The parser carries the pointer position and
 * buttons from line to line, because a mouse transition holds the full mouse state: a press
 * without coordinates happens where the last move left the pointer. The list is built aside and
 * reaches the caller only when the whole script has been accepted.
 */
#include <somarik/host/run/script.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

#include <somarik/host/run/keys.h>

namespace somarik::host {

namespace {

// Limit for one hold line. Ten such lines come to exactly MAX_TRANSITIONS and pass; one transition
// more is refused.
constexpr uint32_t MAX_HOLD = 1000000;
// More input than any run can take in (a mouse sample is taken once in 64
// polls): a script that asks for more is refused rather than played for hours.
constexpr uint64_t MAX_TRANSITIONS = 10000000;
constexpr uint32_t MAX_WAIT_MS = 86400000;  // a day

// A script's own text, fit to be quoted in a message: bytes outside
// printable ASCII are shown as \xNN.
std::string printable(std::string_view s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // As unsigned char the byte E3h stays positive, so the shift and the mask index the digits E
    // and 3.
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

// The words are views into s, which must outlive them. Runs of blanks give no empty words.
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

std::optional<long> parse_int(std::string_view s, long lo, long hi) {
    long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use, so without the test of end "12x"
    // would pass as 12. It takes a minus sign, but no plus sign or leading blank.
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

// The key words for the UTF-8 character of TEXT at *i, moving *i past it;
// nothing with *why set when it cannot be typed.
std::optional<CharKeys> next_text_keys(std::string_view text, size_t* i, std::string* why) {
    std::optional<uint32_t> cp = next_code_point(text, i);
    if (!cp) {
        *why = "type: the text is not UTF-8";
        return std::nullopt;
    }
    std::optional<CharKeys> keys = keys_for_code_point(*cp);
    if (!keys) *why = "type: " + describe_code_point(*cp) + " cannot be typed (the system has no code for it)";
    return keys;
}

// State kept across the lines of one script. The pointer starts at (0, 0) with no button down.
struct Parser {
    std::vector<InputTransition>* out;
    ScriptError* error;
    int line = 0;
    int16_t x = 0, y = 0;
    uint8_t buttons = 0;

    // Returns false in every case, so a caller can report and leave with "return fail(...)".
    bool fail(std::string message) {
        error->line = line;
        error->message = std::move(message);
        return false;
    }
    size_t line_start = 0;  // first transition of the line being parsed

    uint64_t total = 0;  // transitions with their repeats

    void emit(InputTransition t) {
        // A hold of 500 is one entry in out but counts as 500 here, so the limit in parse_script
        // measures the input played and not the length of the list.
        total += t.repeat;
        t.line = line;
        t.after_wait = out->size() == line_start;  // the rest of a line follows at once
        out->push_back(std::move(t));
    }
    void emit_mouse(uint32_t repeat = 1) {
        InputTransition t;
        t.kind = InputKind::Mouse;
        t.x = x;
        t.y = y;
        t.buttons = buttons;
        t.repeat = repeat;
        emit(t);
    }
    void emit_key(uint16_t word) {
        InputTransition t;
        t.kind = InputKind::Key;
        t.key = word;
        emit(t);
    }
    bool arity(const std::vector<std::string_view>& w, size_t lo, size_t hi, const char* usage) {
        // w[0] is the action itself, so w must not be empty and the arguments number one less than
        // the words.
        if (w.size() - 1 < lo || w.size() - 1 > hi)
            return fail(std::string(w.size() - 1 < lo ? "missing argument" : "too many arguments") + ": " + usage);
        return true;
    }
    bool point(std::string_view sx, std::string_view sy) {
        auto px = parse_int(sx, INT16_MIN, INT16_MAX);
        auto py = parse_int(sy, INT16_MIN, INT16_MAX);
        // Both numbers are checked before either is stored, so a bad Y does not leave a new X
        // behind.
        if (!px || !py) return fail("bad coordinates \"" + printable(sx) + " " + printable(sy) +
                                    "\" (whole numbers from -32768 to 32767)");
        x = static_cast<int16_t>(*px);
        y = static_cast<int16_t>(*py);
        return true;
    }

    bool line_of(std::string_view text) {
        // Takes off the \r of a \r\n line end and trailing blanks with it, so the text of a type
        // line cannot end in a space.
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        size_t first = 0;
        while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) ++first;
        text.remove_prefix(first);
        if (text.empty() || text[0] == '#') return true;
        // Has to be set before the first emit of the line: "type ab" gives a with after_wait set
        // and b without.
        line_start = out->size();
        std::vector<std::string_view> w = split_words(text);
        // The text is not blank at this point, so there is a first word.
        std::string_view action = w[0];
        if (action == "key") {
            if (!arity(w, 1, 1, "key NAME")) return false;
            auto word = key_for_name(w[1]);
            if (!word) return fail("unknown key \"" + printable(w[1]) + "\"");
            emit_key(*word);
        } else if (action == "type") {
            // Works on the line and not on the split words, which have lost their blanks. One
            // blank separates the text from the action and the rest is typed: with two blanks
            // before "a", a space and then a.
            std::string_view rest = text.substr(4);
            if (rest.empty() || (rest[0] != ' ' && rest[0] != '\t') || rest.size() < 2)
                return fail("missing argument: type TEXT");
            rest.remove_prefix(1);
            // Collected first, so a character that cannot be typed further on fails the line
            // before any key is emitted.
            std::vector<uint16_t> keys;
            for (size_t i = 0; i < rest.size();) {
                std::string why;
                auto typed = next_text_keys(rest, &i, &why);
                if (!typed) return fail(why);
                // Only the first count entries of words belong to this character.
                keys.insert(keys.end(), typed->words.begin(), typed->words.begin() + typed->count);
            }
            for (uint16_t k : keys) emit_key(k);
        } else if (action == "alt") {
            if (!arity(w, 0, 0, "alt")) return false;
            InputTransition down;
            down.kind = InputKind::AltDown;
            emit(down);
            InputTransition up;
            up.kind = InputKind::AltUp;
            emit(up);
        } else if (action == "move") {
            if (!arity(w, 2, 2, "move X Y") || !point(w[1], w[2])) return false;
            emit_mouse();
        } else if (action == "press" || action == "release") {
            // Two words mean an X without a Y, which the range 0 to 2 below would let through.
            if (w.size() == 2) return fail("missing argument: " + std::string(action) + " [X Y]");
            if (!arity(w, 0, 2, "press [X Y]")) return false;
            if (w.size() == 3 && !point(w[1], w[2])) return false;
            // Changes bit 0, the left button, and keeps the others. The new state also goes into
            // later move and hold lines, so press, move, release makes a drag.
            buttons = action == "press" ? static_cast<uint8_t>(buttons | 1) : static_cast<uint8_t>(buttons & ~1);
            emit_mouse();
        } else if (action == "hold") {
            if (!arity(w, 1, 1, "hold N")) return false;
            auto n = parse_int(w[1], 1, MAX_HOLD);
            if (!n) return fail("hold: N must be a whole number from 1 to " + std::to_string(MAX_HOLD));
            // One transition with repeat N; InputFeed::pop hands it out as N single samples.
            emit_mouse(static_cast<uint32_t>(*n));
        } else if (action == "wait") {
            if (!arity(w, 1, 1, "wait MS")) return false;
            auto ms = parse_int(w[1], 0, MAX_WAIT_MS);
            if (!ms) return fail("wait: MS must be a whole number from 0 to " + std::to_string(MAX_WAIT_MS));
            InputTransition t;
            t.kind = InputKind::Wait;
            t.ms = static_cast<uint32_t>(*ms);
            emit(t);
        } else if (action == "shot") {
            if (!arity(w, 1, 1, "shot FILE")) return false;
            std::string file(w[1]);
            size_t dot = file.rfind('.');
            // From the last dot on, and compared in lower case: "a.b.PNG" passes, and the
            // transition keeps the name as written. A name without a dot fails.
            std::string ext = dot == std::string::npos ? "" : file.substr(dot);
            for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (ext != ".png" && ext != ".pbm") return fail("shot: the file name must end in .png or .pbm");
            InputTransition t;
            t.kind = InputKind::Shot;
            t.file = file;
            emit(t);
        } else {
            return fail("unknown action \"" + printable(action) +
                        "\" (key, type, alt, move, press, release, hold, wait, shot)");
        }
        return true;
    }
};

}  // namespace

bool parse_script(std::string_view text, std::vector<InputTransition>* out, ScriptError* error) {
    // On success this replaces what *out held; nothing is appended.
    std::vector<InputTransition> parsed;
    Parser p{&parsed, error};
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";  // some editors start UTF-8 text with it
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) text.remove_prefix(BYTE_ORDER_MARK.size());
    if (size_t nul = text.find('\0'); nul != std::string_view::npos) {
        // A binary file: say so, rather than what its first line looks like.
        p.line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n'));
        return p.fail("not a text file (NUL byte)");
    }
    size_t pos = 0;
    // The equal case is the empty line after a final newline, which is skipped as blank. An empty
    // text runs the loop once and gives an empty list and true.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        ++p.line;
        std::string_view line = text.substr(pos, end - pos);
        if (!p.line_of(line)) return false;
        // Checked after each line, which is soon enough: a hold line adds at most MAX_HOLD.
        if (p.total > MAX_TRANSITIONS)
            return p.fail("the script asks for more than " + std::to_string(MAX_TRANSITIONS) + " input transitions");
        if (end == text.size()) break;
        pos = end + 1;
    }
    *out = std::move(parsed);
    return true;
}

}  // namespace somarik::host
