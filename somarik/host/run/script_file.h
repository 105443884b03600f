// A script for a run: a file, or standard input for "-", read as the program
// uses it (see host/run/script.h), so that its length costs no memory.
//
// What is found before the program starts: a file that cannot be opened; for
// a regular file (also one given on standard input), every line of it,
// checked from its first byte to its end (a bad line, a line too long, a NUL
// byte, a read that fails, more transitions than a script may ask for), then
// read again from the start for the run; for anything else (a pipe, a
// terminal, a device), its first line. What a pipe's later lines hold (or a
// file that changed since it was checked) is found when the line is reached:
// the run stops there with the same message and exit status 2.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <somarik/host/machine/feed.h>
#include <somarik/host/run/script.h>

namespace somarik::host {

class ScriptFile : public TransitionSource {
public:
    ScriptFile();
    ~ScriptFile() override;
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;

    // Opens path ("-" standard input) and checks what can be checked before
    // the run. False with "NAME:LINE: what is wrong" (or "NAME: what") in *error.
    bool open(const std::string& path, std::string* error);
    // The next transition into *out; on Failed, *error reads as open's do.
    ScriptReader::Step read(InputTransition* out, std::string* error);
    // The next transition; a fault found at its line ends the run
    // (ends the run with ScriptFailed, host/machine/run_end.h).
    bool next(InputTransition* out) override;
    // From now on ready() reads ahead without waiting for a pipe that has
    // sent nothing more (the window host stays alive meanwhile).
    void stop_waiting() override;
    bool ready() override;

private:
    struct Open;
    std::unique_ptr<Open> open_;
    std::string name_;  // for messages: the path, or "stdin"
    bool has_first_ = false;  // first_ was read ahead (before the run, or by ready())
    bool waits_ = true;
    InputTransition first_;
};

// Reads a whole script file ("-" = standard input) into transitions, for tools
// and tests that want it all at once. Errors read as ScriptFile::open's.
bool load_script(const std::string& path, std::vector<InputTransition>* out, std::string* error);

}  // namespace somarik::host
