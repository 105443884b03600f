// The window host: runs a program in a real SDL window. Host keys (the
// program never sees them): F12 writes a screenshot (somarik-NNN.png in the
// current folder), Shift+Insert or Ctrl+Shift+V types the clipboard's text.
// Closing the window ends the run with exit status 0; without a display the
// host says so, gives the whole --headless command, and returns EXIT_NO_DISPLAY.
#pragma once

#include <somarik/host/machine/feed.h>
#include <somarik/host/run/options.h>
#include <somarik/host/run/runner.h>

namespace somarik::host {

// The script (null for none) plays first, as the program asks for input.
int run_sdl(const HostOptions& options, TransitionSource* script, ProgramEntry entry, const char* program);

}  // namespace somarik::host
