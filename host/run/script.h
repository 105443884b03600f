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
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <somarik/host/run/feed.h>

namespace somarik::host {

struct ScriptError {
    int line = 0;
    std::string message;
};

// Parses a whole script. On a bad line returns false with the line number and
// what is wrong; nothing is half-parsed.
bool parse_script(std::string_view text, std::vector<InputTransition>* out, ScriptError* error);

}  // namespace somarik::host
