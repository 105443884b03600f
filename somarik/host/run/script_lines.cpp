#include <somarik/host/run/script_lines.h>

#include <algorithm>
#include <cstring>

namespace somarik::host {

namespace {
constexpr size_t CHUNK_BYTES = 64 * 1024;
}

long TextBytes::read(char* buffer, size_t n, std::string*) {
    size_t taken = std::min(n, text_.size());
    std::memcpy(buffer, text_.data(), taken);
    text_.remove_prefix(taken);
    return static_cast<long>(taken);
}

LineReader::LineReader(ScriptBytes& bytes) : bytes_(bytes), chunk_(CHUNK_BYTES) {}

LineReader::Fill LineReader::fill(std::string* error) {
    at_ = end_ = 0;
    long n = bytes_.read(chunk_.data(), chunk_.size(), error);
    if (n == ScriptBytes::NOT_YET) return Fill::NotYet;
    if (n < 0) return Fill::Failed;
    end_ = static_cast<size_t>(n);
    at_end_ = n == 0;
    return Fill::Filled;
}

LineReader::Result LineReader::next(std::string_view* line, std::string* error) {
    if (stopped_) return Result::End;
    if (!resuming_) {
        line_.clear();
        started_ = false;
    }
    resuming_ = false;
    for (;;) {
        if (at_ == end_ && !at_end_) {
            const Fill f = fill(error);
            if (f == Fill::NotYet) {
                resuming_ = true;
                return Result::NotYet;
            }
            if (f == Fill::Failed) {
                stopped_ = true;
                ++number_;
                return Result::ReadError;
            }
        }
        if (at_ == end_) {
            stopped_ = true;  // the end: a last line without a line end is still a line
            if (!started_) return Result::End;
            ++number_;
            *line = line_;
            return Result::Line;
        }
        started_ = true;
        const char* from = chunk_.data() + at_;
        size_t left = end_ - at_;
        const char* newline = static_cast<const char*>(std::memchr(from, '\n', left));
        size_t piece = newline != nullptr ? static_cast<size_t>(newline - from) : left;
        bool nul = std::memchr(from, '\0', piece) != nullptr;
        if (nul || line_.size() + piece > MAX_LINE_BYTES) {
            stopped_ = true;
            ++number_;
            return nul ? Result::Nul : Result::TooLong;
        }
        line_.append(from, piece);
        at_ += piece;
        if (newline != nullptr) {
            ++at_;
            ++number_;
            *line = line_;
            return Result::Line;
        }
    }
}

}  // namespace somarik::host
