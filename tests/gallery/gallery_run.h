// Shared by the gallery's tests: the gallery run in-process on a headless
// machine from a script, where its controls are on the screen (read from the
// controls themselves, so that the tests click them without knowing the
// layout), and what a notice shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include <somarik/gfx/context.h>

#include "tests/support/program_run.h"

namespace somarik::gallerytest {

struct Point {
    int16_t x, y;
};

// One run; the machine stays alive with it, so the records the gallery made
// on its heap can be read afterwards.
using GalleryRun = testing::ProgramRun;
using RunOptions = testing::ProgramOptions;

// Runs the gallery with the script (paced as a script file is: each line
// waits until the program waits for input). The run ends with the script or
// with the program.
GalleryRun run_gallery(std::string_view script, const RunOptions& options = {});

// Where the first screen puts the controls, in screen coordinates.
struct Layout {
    Rect body;  // the window's rect; its title bar lies 20 pixels above it
    Point content;  // the content's top-left corner
    Rect value_up[6];  // decimal, hex, long, real, choice, switch
    Rect value_down[6];
    Rect volume_up, volume_down, volume_knob;
    Rect balance_up, balance_down;
    Rect list_up, list_down;
    Point list_row[3];  // a point in each of the first three item rows
    Rect text;
    Rect hints;  // the check box's hit rectangle
    Rect picture;
};
// Probed once, from a run without input.
const Layout& layout();

Point centre(const Rect& r);
Rect to_screen(Rect local, Point origin);

// Script lines.
std::string press(Point p);
std::string release(Point p);
// Each ends with a pause, so that the next press is not a double press.
std::string click(Point p);  // press and release at p
std::string held(Point p, int samples);  // press, samples more held, release

// Menu paths from the moment the controls window is open: leave the window,
// then walk to the command.
extern const char* const LEAVE_WINDOW;
extern const char* const MENU_OPEN;  // " File " then " Open... "
extern const char* const MENU_SAVE_AS;  // " File " then " Save As... "
extern const char* const MENU_QUIT;  // " File " then " Quit "

// True when the notice open at the end of the run shows exactly text, drawn
// as the normal style draws it. It draws the text elsewhere on the screen to
// compare: call it last.
::testing::AssertionResult notice_shows(const GalleryRun& run, const std::string& text);
// True when no message box is open over the screen's middle.
bool no_notice();

// A folder tree for the file selector: C:\ holds DOCS\ (with README.TXT and
// NOTES.TXT), GAMES\, AUTOEXEC.BAT and CONFIG.SYS.
std::string make_tree(const std::string& name);
// The same tree in an existing folder.
void fill_tree(const std::string& root);

}  // namespace somarik::gallerytest
