// The gallery's controls window: one control of every kind, each answering the
// mouse and, through the window's keyboard focus, the keys: Tab and Shift+Tab
// walk the controls, the focused one takes the keys it answers. Its procedure
// follows the window protocol: it is also the menu command that opens it.
#pragma once

#include <cstdint>

#include <somarik/ctl/button.h>
#include <somarik/ctl/focus.h>
#include <somarik/ctl/list.h>
#include <somarik/ctl/listview.h>
#include <somarik/ctl/slider.h>
#include <somarik/ctl/textfield.h>
#include <somarik/ctl/value.h>
#include <somarik/input/event.h>
#include <somarik/win/window.h>

namespace somarik {

// What the window holds. The records are made on the window's first call and
// live for the rest of the run. The fuzz checks account for every heap block
// a run keeps (gallery_owned_blocks in fuzz/programs.cpp): a record made on
// the heap here is listed there too, or the checks report it as a leak.
struct GalleryControls {
    Window* window;
    ValueField* decimal;
    ValueField* hex;
    ValueField* real;
    ValueField longint;
    ValueField choice;
    ValueField power;
    Slider* volume;
    Slider* balance;
    ListBox elements;
    ListView numbers;  // a million rows, each made when it is shown
    TextField name;
    Button* hints;  // check box; its spare field holds the mark (1 shown)
    Button* picture;  // picture button: a notice when it is clicked
    FocusRing focus;  // every control above, in Tab order
};

extern GalleryControls gallery_controls;

int16_t gallery_controls_window(Event e);

void gallery_controls_reset_state();

}  // namespace somarik
