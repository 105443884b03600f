/*
 * Runs the gallery inside the test process and turns what it leaves behind into coordinates,
 * script lines and verdicts. layout() plays a short script once and copies the control rectangles
 * out of the global gallery_controls, moved from window content to screen coordinates by
 * to_screen(). Tests pass those rectangles through centre() to press(), click() or held(), join
 * the text to a menu path and hand it to run_gallery(). notice_shows() then judges the screen of
 * the finished run, and fill_tree() supplies the folder that a run maps as a drive.
 */
#include "tests/gallery/gallery_run.h"

#include <filesystem>
#include <fstream>

#include "gallery/controls_window.h"
#include "gallery/gallery.h"
#include "tests/support/message_box.h"
#include "tests/support/run_process.h"
#include "tests/support/system_test.h"

namespace somarik::gallerytest {

namespace {

// Height of a text row. With it layout() puts the points of list_row 30, 46 and 62 pixels below
// the list's top: 16 for the line, 6 for the separator, 8 to reach the middle of the row, then 16
// for each further row.
constexpr int CELL_H = 16;

}  // namespace

GalleryRun run_gallery(std::string_view script, const RunOptions& options) {
    return testing::run_in_process(gallery_main, "somarik-gallery", script, options);
}

// The sums are computed as int, and braces refuse to narrow them silently, hence the casts.
Rect to_screen(Rect local, Point origin) {
    return {static_cast<int16_t>(local.left + origin.x), static_cast<int16_t>(local.top + origin.y),
            static_cast<int16_t>(local.right + origin.x), static_cast<int16_t>(local.bottom + origin.y)};
}

Point centre(const Rect& r) {
    return {static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
}

const Layout& layout() {
    // The first call does the probing and later calls return the same copy. If the window did not
    // open, the all-zero layout is what stays.
    static const Layout probed = [] {
        Layout l{};
        // The run must stay in scope while the controls are read, since their records live on its
        // machine's heap. Only plain numbers are copied out, so the layout outlives it.
        GalleryRun run = run_gallery("wait 10\n");
        const GalleryControls& c = gallery_controls;
        EXPECT_NE(c.window, nullptr) << "the controls window did not open at start";
        if (c.window == nullptr) return l;
        l.body = c.window->rect;
        l.content = {static_cast<int16_t>(c.window->rect.left + 2), static_cast<int16_t>(c.window->rect.top + 2)};
        // The order has to match that of value_up and value_down in Layout.
        const ValueField* fields[] = {c.decimal, c.hex, &c.longint, c.real, &c.choice, &c.power};
        for (int i = 0; i < 6; ++i) {
            l.value_up[i] = to_screen(fields[i]->up_rect, l.content);
            l.value_down[i] = to_screen(fields[i]->down_rect, l.content);
        }
        l.volume_up = to_screen(c.volume->up_rect, l.content);
        l.volume_down = to_screen(c.volume->down_rect, l.content);
        l.volume_knob = to_screen(c.volume->knob_rect, l.content);
        l.balance_up = to_screen(c.balance->up_rect, l.content);
        l.balance_down = to_screen(c.balance->down_rect, l.content);
        l.list_up = to_screen(c.elements.up_rect, l.content);
        l.list_down = to_screen(c.elements.down_rect, l.content);
        // Item row r starts a line and a separator below the box's top.
        for (int r = 0; r < 3; ++r)
            l.list_row[r] = {static_cast<int16_t>(l.content.x + c.elements.x + 40),
                             static_cast<int16_t>(l.content.y + c.elements.y + CELL_H + 6 + r * CELL_H + 8)};
        l.text = to_screen(c.name.frame_rect, l.content);
        l.hints = to_screen(c.hints->rect, l.content);
        l.picture = to_screen(c.picture->rect, l.content);
        return l;
    }();
    return probed;
}

std::string press(Point p) { return "press " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; }
std::string release(Point p) { return "release " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; }
// The pause after each keeps the next press from counting as a double press.
std::string click(Point p) { return press(p) + release(p) + "wait 400\n"; }
// With no samples there is no hold line, so it is a plain click.
std::string held(Point p, int samples) {
    if (samples == 0) return click(p);
    return press(p) + "hold " + std::to_string(samples) + "\n" + release(p) + "wait 400\n";
}

// After Escape the bar's current menu is the first one; " File " is next to it.
// Down opens a menu, a second Down highlights its first command, and Up from
// the top goes round to the last one.
const char* const LEAVE_WINDOW = "key Esc\n";
const char* const MENU_OPEN = "key Esc\nkey Right\nkey Down\nkey Down\nkey Enter\n";
const char* const MENU_SAVE_AS = "key Esc\nkey Right\nkey Down\nkey Down\nkey Down\nkey Enter\n";
// Going up from the first command wraps to the last, so the path does not depend on how many
// commands lie between.
const char* const MENU_QUIT = "key Esc\nkey Right\nkey Down\nkey Up\nkey Enter\n";

::testing::AssertionResult notice_shows(const GalleryRun& run, const std::string& text) {
    return testing::message_box_shows(run.machine.get(), text, 0);
}

bool no_notice() { return testing::no_message_box(); }

std::string make_tree(const std::string& name) {
    const std::string root = testing::temp_folder(name);
    fill_tree(root);
    return root;
}

void fill_tree(const std::string& root) {
    namespace fs = std::filesystem;
    // DOCS has to exist before the files below are written into it. A folder that is already there
    // is no error.
    fs::create_directories(fs::path(root) / "DOCS");
    fs::create_directories(fs::path(root) / "GAMES");
    testing::write_file(root, "AUTOEXEC.BAT", "@echo off\n");
    testing::write_file(root, "CONFIG.SYS", "files=20\n");
    testing::write_file(root + "/DOCS", "README.TXT", "read me\n");
    testing::write_file(root + "/DOCS", "NOTES.TXT", "notes\n");
}

}  // namespace somarik::gallerytest
