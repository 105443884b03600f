// A note of 10,000 lines (and one of 40,000) in the text window: the keys
// and the scroll bar move the view, and a move draws only what changes: rows
// that stay in view are moved on the screen, not drawn again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/host/machine/machine.h>
#include <somarik/win/window.h>

#include "notes/notes.h"
#include "notes/text_window.h"
#include "tests/notes/notes_run.h"
#include "tests/support/system_test.h"

namespace somarik::notestest {
namespace {

constexpr int LINES = 10000;
constexpr int ROWS = 9;  // rows the text window shows
constexpr int PAGE = ROWS - 1;  // a page keeps one line of the one before in view
constexpr size_t LAST_TOP = LINES - ROWS;
constexpr int ROW_H = 16;

std::string keys(const std::string& name, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += "key " + name + "\n";
    return s;
}

struct Long {
    Drive c;
    explicit Long(int lines = LINES) { c.write("LONG.TXT", numbered_lines(lines)); }
    NotesRun run(const std::string& script) { return run_notes(open_row(0) + script, c.options()); }
};

struct MoveCase {
    const char* what;
    std::string keys;
    size_t top, current;
};

TEST(NotesScroll, TheKeysMoveTheCurrentLineAndTheViewFollows) {
    const MoveCase cases[] = {
        {"nothing", "", 0, 0},
        {"Down in the view", keys("Down", ROWS - 1), 0, ROWS - 1},
        {"Down past the last row", keys("Down", ROWS), 1, ROWS},
        {"Up at the top", "key Up\n", 0, 0},
        {"Ctrl+End", "key CtrlEnd\n", LAST_TOP, LINES - 1},
        {"Down at the end", "key CtrlEnd\nkey Down\n", LAST_TOP, LINES - 1},
        {"Ctrl+End, Ctrl+Home", "key CtrlEnd\nkey CtrlHome\n", 0, 0},
        {"PgDn", "key PgDn\n", PAGE, PAGE},
        {"PgDn from the sixth line", keys("Down", 5) + "key PgDn\n", PAGE, PAGE + 5},
        {"PgDn, PgDn, PgUp", "key PgDn\nkey PgDn\nkey PgUp\n", PAGE, PAGE},
        {"PgUp at the end", "key CtrlEnd\nkey PgUp\n", LAST_TOP - PAGE, LINES - 1 - PAGE},
        {"Up past the first row", "key CtrlEnd\n" + keys("Up", ROWS), LAST_TOP - 1, LAST_TOP - 1},
    };
    Long note;
    for (const MoveCase& mc : cases) {
        SCOPED_TRACE(mc.what);
        NotesRun run = note.run(mc.keys);
        EXPECT_EQ(notes::notes_view.top, mc.top);
        EXPECT_EQ(notes::notes_view.current, mc.current);
        EXPECT_EQ(notes::notes_view.window->vbar.max, static_cast<int16_t>(LAST_TOP));
        EXPECT_EQ(notes::notes_view.window->vbar.value, static_cast<int16_t>(mc.top)) << "the bar shows the view";
    }
}

// Where the bar's parts are, from a run that opened the note.
struct Bar {
    ScrollBar sb;
};

Bar probe_bar(Long& note) {
    NotesRun run = note.run("");
    return {notes::notes_view.window->vbar};
}

std::string at(const char* action, int x, int y) {
    return std::string(action) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

int mid_x(const Rect& r) { return (r.left + r.right) / 2; }
int mid_y(const Rect& r) { return (r.top + r.bottom) / 2; }

// The thumb dragged from its middle to the end of the track: the first held
// report (a pixel down) starts the drag, the outline follows the pointer from
// there and stops with its top 30 pixels above the bar's end; the drop counts
// when the release lies inside the outline.
std::string thumb_to_the_end(const ScrollBar& sb) {
    const int x = mid_x(sb.thumb), y = mid_y(sb.thumb);
    const int end = sb.bar.bottom - 30 + (y + 1 - sb.thumb.top);
    return at("press", x, y) + at("move", x, y + 1) + at("move", x, end) + at("release", x, end);
}

TEST(NotesScroll, TheScrollBarMovesTheView) {
    Long note;
    const Bar bar = probe_bar(note);
    {
        // The "C" mode (Alt three times): Down steps the bar, Enter ends.
        NotesRun run = note.run("alt\nalt\nalt\nkey Down\nkey Down\nkey Enter\n");
        EXPECT_EQ(notes::notes_view.top, 2u);
        EXPECT_EQ(notes::notes_view.current, 2u) << "the current line stays in view";
    }
    {
        // The button held on the down arrow: a step for each held report.
        const Rect& a = bar.sb.arrow_inc;
        NotesRun run = note.run(at("press", mid_x(a), mid_y(a)) + "hold 9\n" + at("release", mid_x(a), mid_y(a)));
        EXPECT_EQ(notes::notes_view.top, 9u);
    }
    {
        // The thumb dragged to the track's end: the view at the end.
        NotesRun run = note.run(thumb_to_the_end(bar.sb));
        EXPECT_EQ(notes::notes_view.top, LAST_TOP);
        EXPECT_EQ(notes::notes_view.current, LAST_TOP) << "the current line came along to the view's first row";
    }
}

// Past 32,767 positions the bar's value is the view scaled: its ends are the
// note's ends, and the keys still move line by line.
TEST(NotesScroll, ANoteOfFortyThousandLinesScrollsAllTheWayWithTheBar) {
    constexpr int MANY = 40000;
    Long note(MANY);
    const Bar bar = probe_bar(note);
    const size_t last_top = MANY - ROWS;
    {
        NotesRun run = note.run("key CtrlEnd\nkey Up\n");
        EXPECT_EQ(notes::notes_view.current, static_cast<size_t>(MANY - 2));
        EXPECT_EQ(notes::notes_view.window->vbar.max, INT16_MAX);
        EXPECT_EQ(notes::notes_view.window->vbar.value, INT16_MAX);
    }
    {
        NotesRun run = note.run(thumb_to_the_end(bar.sb));
        EXPECT_EQ(notes::notes_view.top, last_top);
    }
    {
        // One step of the bar: the view moves by the lines one value stands for.
        NotesRun run = note.run("alt\nalt\nalt\nkey Down\nkey Enter\n");
        EXPECT_EQ(notes::notes_view.top, notes::text_top_for_bar(1, last_top));
        EXPECT_GE(notes::notes_view.top, 1u);
    }
}

// The rows a scroll keeps in view are moved, not drawn again: a pixel of a
// row's margin (where no text is drawn) turned round after the note was drawn
// goes with its row, and is put right when the row is drawn again. It is
// turned round by the
// idle hook at the first input poll after the clock passes MARK_MS, which a
// long wait in the script brings about while the program waits for a key.
constexpr uint32_t MARK_MS = 9u * 3600u * 1000u + 50000u;
constexpr int MARK_ROW = 5;
// Enough for the windows and the file selector, too little for the picture
// of the rows of the text window that move (about 10,000 bytes).
constexpr uint32_t SMALL_HEAP = 12000;
bool marked = false;

uint32_t now_ms() {
    const host::TimeOfDay t = host::clock_time_of_day();
    return t.seconds * 1000u + t.milliseconds;
}

Rect text_area() { return win_text_rect(notes::notes_view.window); }

// The mark's pixel and the one right of it, in a row of the text area: the
// same but where the mark is (left of where the caret's bar can be).
int mark_x() { return text_area().left; }
int mark_y(int row) { return text_area().top + row * ROW_H + 8; }

int16_t mark_a_row() {
    if (marked || notes::notes_view.window == nullptr || now_ms() < MARK_MS) return 0;
    const int y = mark_y(MARK_ROW);
    putpixel(static_cast<int16_t>(mark_x()), static_cast<int16_t>(y), testing::pixel(mark_x() + 1, y) == 0 ? 1 : 0);
    marked = true;
    return 0;
}

int notes_with_a_marked_row() {
    marked = false;
    ev_set_idle(mark_a_row);
    return notes::notes_main();
}

// The row of the text area whose margin holds the mark, or -1.
int marked_row() {
    for (int row = 0; row < ROWS; ++row)
        if (testing::pixel(mark_x(), mark_y(row)) != testing::pixel(mark_x() + 1, mark_y(row))) return row;
    return -1;
}

struct RedrawCase {
    const char* what;
    std::string before;  // keys before the mark is set
    std::string after;  // keys after
    int row;  // where the mark is then
};

TEST(NotesScroll, RowsThatStayInViewAreMovedNotDrawnAgain) {
    const RedrawCase cases[] = {
        {"the mark moves in the view", "", keys("Down", 3), MARK_ROW},
        {"a scroll down by a line", keys("Down", ROWS - 1), "key Down\n", MARK_ROW - 1},
        {"a scroll up by a line", "key PgDn\n", "key Up\n", MARK_ROW + 1},
        {"three lines up", "key PgDn\n", keys("Up", 3), MARK_ROW + 3},
        {"a page: every row new", "", "key PgDn\n", -1},
        {"the current row itself", keys("Down", MARK_ROW), "key Down\n", -1},
    };
    Long note;
    for (const RedrawCase& rc : cases) {
        SCOPED_TRACE(rc.what);
        RunOptions o = note.c.options();
        o.entry = notes_with_a_marked_row;
        NotesRun run = run_notes(open_row(0) + rc.before + "wait 60000\n" + rc.after, o);
        ASSERT_TRUE(marked) << "the mark was never set";
        EXPECT_EQ(marked_row(), rc.row);
    }
}

// Without room on the heap for the picture of the rows that move, every row
// is drawn instead; the screen is the same.
TEST(NotesScroll, WithoutMemoryToMoveRowsItDrawsThemAll) {
    Long note;
    RunOptions o = note.c.options();
    o.entry = notes_with_a_marked_row;
    o.heap = SMALL_HEAP;
    NotesRun run = run_notes(open_row(0) + keys("Down", ROWS - 1) + "wait 60000\nkey Down\n", o);
    ASSERT_TRUE(marked) << "the mark was never set";
    EXPECT_EQ(marked_row(), -1) << "every row was drawn again";
    EXPECT_EQ(notes::notes_view.top, 1u);
    const Rect t = text_area();
    const std::string small = testing::region_art(t.left, t.top, t.right, t.bottom);
    NotesRun drawn = note.run(keys("Down", ROWS));
    EXPECT_EQ(testing::region_art(t.left, t.top, t.right, t.bottom), small);
}

// What the moved rows show is what drawing the whole window shows.
TEST(NotesScroll, AScrolledViewLooksAsTheWholeWindowDrawnThere) {
    Long note;
    for (const std::string& moves : {keys("Down", 20), "key CtrlEnd\n" + keys("Up", 17), keys("Down", 30) + keys("Up", 20)}) {
        SCOPED_TRACE(moves);
        std::string moved, drawn;
        {
            NotesRun run = note.run(moves);
            const Rect t = text_area();
            moved = testing::region_art(t.left, t.top, t.right, t.bottom);
        }
        {
            NotesRun run = note.run(moves + window_command(TEXT_WINDOW));
            const Rect t = text_area();
            drawn = testing::region_art(t.left, t.top, t.right, t.bottom);
        }
        EXPECT_EQ(moved, drawn);
    }
}

}  // namespace
}  // namespace somarik::notestest
