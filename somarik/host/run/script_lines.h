// A script's lines, read a piece at a time from wherever its bytes come from,
// so that its length costs no memory: a line may be at most MAX_LINE_BYTES
// long, and a line with a NUL byte is the sign of a file that is not text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace somarik::host {

// Where a script's bytes come from: a file, standard input, a text in memory.
class ScriptBytes {
public:
    virtual ~ScriptBytes() = default;
    // What read gives when it was asked not to wait and nothing has come yet.
    static constexpr long NOT_YET = -2;
    // Reads up to n bytes into buffer: how many (0 at the end), or -1 with
    // what went wrong in *error (or NOT_YET, see above).
    virtual long read(char* buffer, size_t n, std::string* error) = 0;
};

// The bytes of a text in memory (which must outlive the reader).
class TextBytes : public ScriptBytes {
public:
    explicit TextBytes(std::string_view text) : text_(text) {}
    long read(char* buffer, size_t n, std::string* error) override;

private:
    std::string_view text_;
};

class LineReader {
public:
    static constexpr size_t MAX_LINE_BYTES = size_t{1} << 20;  // 1 MB

    enum class Result {
        Line,  // *line is the next line, without its line end
        End,  // no more lines
        TooLong,  // the line passes MAX_LINE_BYTES; nothing more is read
        Nul,  // the line has a NUL byte; nothing more is read
        ReadError,  // *error says why; nothing more is read
        NotYet,  // the bytes said NOT_YET: the line goes on at the next call
    };

    explicit LineReader(ScriptBytes& bytes);
    // *line stays good until the next call.
    Result next(std::string_view* line, std::string* error);
    // The number of the line last returned (or refused), from 1.
    int line_number() const { return number_; }

private:
    enum class Fill { Filled, NotYet, Failed };
    Fill fill(std::string* error);

    ScriptBytes& bytes_;
    std::vector<char> chunk_;
    size_t at_ = 0, end_ = 0;  // what of chunk_ is not taken yet
    bool at_end_ = false;
    bool stopped_ = false;
    bool resuming_ = false;  // line_ holds the start of a line that has not come whole
    bool started_ = false;  // a line has begun, even an empty one cut off by the end
    std::string line_;
    int number_ = 0;
};

}  // namespace somarik::host
