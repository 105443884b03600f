#include "fuzz/programs.h"

#include <string_view>

#include <somarik/gfx/screen.h>
#include <somarik/gfx/screen_internal.h>

#include "app/app.h"
#include "app/demo_windows.h"

#ifdef SOMARIK_HAVE_GALLERY
#include "gallery/clock_window.h"
#include "gallery/controls_window.h"
#include "gallery/gallery.h"
#endif

namespace somarik::fuzz {

namespace {

constexpr uint32_t STARTUP_BYTES = static_cast<uint32_t>(GFX_GLYPH_IMAGE_BYTES + 2 * GFX_GLYPH_WORK_BYTES);

// A window that does not exist yields null and is skipped. The others go into both lists: kept
// accounts for the record's memory, windows has its state checked. A record missing here would
// show up in the heap check as a block without an owner.
void demo_owned_blocks(OwnedBlocks* out) {
    for (WindowProc p : {demo_message1, demo_message2, demo_message3, demo_window_move, demo_window_resize})
        if (const Window* w = demo_window_of(p)) {
            out->kept.push_back(w);
            out->windows.push_back(w);
        }
}

// A pull-down menu's saved area, held by the menu alone while it is open.
constexpr size_t DEMO_OPEN_BLOCKS = 1;

#ifdef SOMARIK_HAVE_GALLERY
// Every heap block the gallery keeps for its run: the records of
// GalleryControls (gallery/controls_window.h) made on the heap, and a
// slider's label. A block the gallery adds is listed here too.
void gallery_owned_blocks(OwnedBlocks* out) {
    const GalleryControls& c = gallery_controls;
    for (const void* b : {static_cast<const void*>(c.window), static_cast<const void*>(c.decimal),
                          static_cast<const void*>(c.hex), static_cast<const void*>(c.real),
                          static_cast<const void*>(c.hints), static_cast<const void*>(c.picture)})
        if (b != nullptr) out->kept.push_back(b);
    for (const Slider* s : {c.volume, c.balance})
        if (s != nullptr) {
            out->kept.push_back(s);
            if (s->label != nullptr) out->kept.push_back(s->label);
        }
    if (c.window != nullptr) out->windows.push_back(c.window);
    if (const Window* clock = gallery_clock_record()) {
        out->kept.push_back(clock);
        out->windows.push_back(clock);
    }
}

// A pull-down menu's area, or the file selector's: its saved area and the
// three blocks of its listing, all held by the selector alone.
constexpr size_t GALLERY_OPEN_BLOCKS = 4;
#endif

// The demonstration must stay first, because demo_program returns row 0.
const ProgramUnderTest kPrograms[] = {
    {"somarik-demo", app_main, app_reset_state, demo_owned_blocks, 200, STARTUP_BYTES, DEMO_OPEN_BLOCKS},
#ifdef SOMARIK_HAVE_GALLERY
    {"somarik-gallery", gallery_main, gallery_reset_state, gallery_owned_blocks, 400, STARTUP_BYTES,
     GALLERY_OPEN_BLOCKS},
#endif
};

}  // namespace

ProgramUnderTest demo_program() { return kPrograms[0]; }

const ProgramUnderTest* program_named(std::string_view name) {
    for (const ProgramUnderTest& p : kPrograms)
        if (name == p.name) return &p;
    return nullptr;
}

std::span<const ProgramUnderTest> programs() { return kPrograms; }

}  // namespace somarik::fuzz
