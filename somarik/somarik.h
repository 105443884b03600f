/// @file
/// The whole public interface of SOMARIK in one include. Each part has its
/// own header too (<somarik/win/window.h> ...), which is all a file needs when
/// it uses one part only.
#pragma once

#include <somarik/ctl/button.h>
#include <somarik/ctl/focus.h>
#include <somarik/ctl/list.h>
#include <somarik/ctl/listview.h>
#include <somarik/ctl/slider.h>
#include <somarik/ctl/textfield.h>
#include <somarik/ctl/value.h>
#include <somarik/dlg/dialog.h>
#include <somarik/dlg/filesel.h>
#include <somarik/dlg/runner.h>
#include <somarik/gfx/context.h>
#include <somarik/gfx/device.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/save.h>
#include <somarik/gfx/screen.h>
#include <somarik/host/machine/dos_services.h>
#include <somarik/host/machine/file_services.h>
#include <somarik/host/machine/machine.h>
#include <somarik/host/main.h>
#include <somarik/input/drag.h>
#include <somarik/input/edit.h>
#include <somarik/input/event.h>
#include <somarik/input/timer.h>
#include <somarik/menu/menu.h>
#include <somarik/menu/pull.h>
#include <somarik/reset.h>
#include <somarik/text/clipboard.h>
#include <somarik/text/dbcs.h>
#include <somarik/text/font.h>
#include <somarik/text/glyph.h>
#include <somarik/text/kept_text.h>
#include <somarik/text/sjis.h>
#include <somarik/text/style.h>
#include <somarik/text/unicode.h>
#include <somarik/text/writer.h>
#include <somarik/win/loop.h>
#include <somarik/win/window.h>

/// @namespace somarik
/// The window system: its records, its calls and its process-wide state.
/// Plain records and free functions; results are 16-bit, 1 for done, chosen
/// or true and 0 for refused, cancelled or false; nothing throws.

/// @namespace somarik::host
/// The machine the window system runs on, and the entry of a program
/// (somarik_main): the services an application may call besides the window
/// system's own (clock, heap, DOS files and critical errors).
