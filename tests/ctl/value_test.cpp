// Value fields: the stepping limits of every kind, the formatted text and its
// blanked area, the spin arrows and their answer to the mouse (with the
// waits of the repetition on the machine's clock), and the constructors.
#include <somarik/ctl/value.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <string>
#include <vector>

#include <somarik/host/headless/headless.h>
#include <somarik/host/machine/machine.h>

#include "tests/ctl/ctl_fixture.h"

namespace somarik {
namespace {

using ctltest::CtlTest;
using ctltest::shows_text;

constexpr int16_t FX = 10;  // every field's label cell, origin-relative
constexpr int16_t FY = 10;
// The style a highlighted value is drawn in. It is compared both with txt_style and with the style
// shows_text finds on the screen.
constexpr uint16_t INVERSE = 4;

// Each text is six characters long, its blanks included, so the tests below can place a choice's
// arrows at six cells, 48 pixels, after the label whichever entry is shown.
const char* const WAVES[] = {" Saw  ", " Tri  ", " Rect "};

// Starts from a field with every member zero or null, so whatever a helper does not set is known:
// no format, empty rectangles, limits of 0. A width of 5 gives an integer field six cells, as one
// more is blanked than the width says.
ValueField base(int16_t kind, const char* label) {
    ValueField f{};
    f.kind = kind;
    f.label = label;
    f.x = FX;
    f.y = FY;
    f.width = 5;
    f.arrows = 1;
    return f;
}
// The value is stored as given, not brought into min..max, which lets a test start outside the
// limits, such as 1200 in a field of 0 to 999.
ValueField int_field(int16_t min, int16_t max, int16_t value) {
    ValueField f = base(VF_INT, "N:");
    f.min.i = min;
    f.max.i = max;
    f.value.i = value;
    return f;
}
// Limits and value go into the unsigned members, so 0x8000 to 0xFFFF is a rising range here, while
// the same bits in the signed members would be negative.
ValueField hex_field(uint16_t min, uint16_t max, uint16_t value) {
    ValueField f = base(VF_HEX, "H:");
    f.min.u = min;
    f.max.u = max;
    f.value.u = value;
    return f;
}
// The width of 11 is the length of "-2147483648", the longest text a 32-bit value can have.
ValueField long_field(int32_t value) {
    ValueField f = base(VF_LONG, "L:");
    f.width = 11;
    f.value.l = value;  // min and max are not looked at
    return f;
}
// The one-decimal format concerns only what the field shows. value_of reads the same value with
// two decimals, so 9.5 stepped up by 1 is "10.00" there and "10.0" on the screen.
ValueField real_field(float min, float max, float value) {
    ValueField f = base(VF_REAL, "R:");
    f.min.r = min;
    f.max.r = max;
    f.value.r = value;
    f.format = "%.1f";
    return f;
}
// The limits stay 0 from base, and a switch still turns on: a step in either direction swaps 0
// (OFF) and 1 (ON).
ValueField switch_field(int16_t value) {
    ValueField f = base(VF_SWITCH, "S:");
    f.value.i = value;
    return f;
}
// The list takes the place of the lower limit, so a step down ends at index 0 by itself. max.i is
// the last valid index, not the number of entries, and must follow WAVES if that grows.
ValueField choice_field(int16_t value, const char* label = "W:") {
    ValueField f = base(VF_CHOICE, label);
    f.min.choices = WAVES;
    f.max.i = 2;
    f.value.i = value;
    return f;
}

// The value in the member of its kind, as text.
std::string value_of(const ValueField& f) {
    // Room enough for the longest case: FLT_MAX with two decimals and a sign takes 43 characters
    // and the terminator.
    char text[64];
    // Reading by kind matters because a helper fills only its own member. The default serves
    // decimals, switches and choices, which all keep their value in value.i. The casts make each
    // argument the type its conversion expects.
    switch (f.kind) {
    case VF_HEX: std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(f.value.u)); break;
    case VF_LONG: std::snprintf(text, sizeof text, "%ld", static_cast<long>(f.value.l)); break;
    case VF_REAL: std::snprintf(text, sizeof text, "%.2f", static_cast<double>(f.value.r)); break;
    default: std::snprintf(text, sizeof text, "%d", f.value.i); break;
    }
    return text;
}

// Screen point of the first value cell: right after the label.
int value_ax(const ValueField& f) {
    // A cell is 8 pixels wide, so the label "N:" moves the value 16 pixels right. A null label is
    // tested for first, since a std::string must not be built from a null pointer.
    const int label = f.label != nullptr ? static_cast<int>(std::string(f.label).size()) : 0;
    return ctltest::ORIGIN_X + f.x + label * 8;
}
int value_ay(const ValueField& f) { return ctltest::ORIGIN_Y + f.y; }

// A point inside the upper or the lower half of the arrows, as a screen point.
Event on_up(int16_t code, const ValueField& f) {
    // The field must have been drawn with arrows before this is called, as drawing is what fills
    // up_rect. An offset of 6 is the middle column of the glyph.
    return Event{EV_MOUSE, code, static_cast<int16_t>(f.up_rect.left + 6 + ctltest::ORIGIN_X),
                 static_cast<int16_t>(f.up_rect.top + 3 + ctltest::ORIGIN_Y)};
}
Event on_down(int16_t code, const ValueField& f) {
    // Counted from the bottom edge to stay clear of the row both halves share, where a press would
    // step up as well as down.
    return Event{EV_MOUSE, code, static_cast<int16_t>(f.down_rect.left + 6 + ctltest::ORIGIN_X),
                 static_cast<int16_t>(f.down_rect.bottom - 3 + ctltest::ORIGIN_Y)};
}

class ValueTest : public CtlTest {};

// A step up looks only at max and a step down only at min. From 1200 in 0 to 999, down gives 1199,
// still too high, while up gives 999; from -5, up gives -4 and down gives 0.
TEST_F(ValueTest, EachKindStepsWithinItsOwnLimitOnly) {
    struct Case {
        const char* name;
        ValueField field;
        bool up;
        const char* value;  // as value_of writes it
        const char* text;  // as the field shows it
    };
    // Several rows sit at the ends of their types, where a plain addition or subtraction would
    // wrap: FFFF + 1 would be 0 in 16 bits. A long has no limits of its own, yet it also stops at
    // its two ends.
    const std::vector<Case> cases = {
        {"decimal at max", int_field(0, 999, 999), true, "999", "999"},
        {"decimal at min", int_field(0, 999, 0), false, "0", "0"},
        {"decimal inside", int_field(0, 999, 500), true, "501", "501"},
        {"decimal at 32767", int_field(0, 32767, 32767), true, "32767", "32767"},
        {"decimal at -32768", int_field(-32768, 0, -32768), false, "-32768", "-32768"},
        {"decimal above max, up", int_field(0, 999, 1200), true, "999", "999"},
        {"decimal above max, down", int_field(0, 999, 1200), false, "1199", "1199"},
        {"decimal below min, up", int_field(0, 999, -5), true, "-4", "-4"},
        {"decimal below min, down", int_field(0, 999, -5), false, "0", "0"},
        {"hex at min 0", hex_field(0, 0xFFFF, 0), false, "0", "0"},
        {"hex at max FFFF", hex_field(0, 0xFFFF, 0xFFFF), true, "FFFF", "FFFF"},
        {"hex unsigned limit", hex_field(0x10, 0x9000, 0x8FFF), true, "9000", "9000"},
        {"hex above 7FFF, down", hex_field(0x8000, 0xFFFF, 0x8000), false, "8000", "8000"},
        {"long has no limit, up", long_field(100000), true, "100001", "100001"},
        {"long has no limit, down", long_field(-100000), false, "-100001", "-100001"},
        {"long at its top", long_field(INT32_MAX), true, "2147483647", "2147483647"},
        {"long at its bottom", long_field(INT32_MIN), false, "-2147483648", "-2147483648"},
        {"real up to max", real_field(0, 10, 9.5f), true, "10.00", "10.0"},
        {"real down to min", real_field(0, 10, 0.5f), false, "0.00", "0.0"},
        {"real inside", real_field(0, 10, 5), true, "6.00", "6.0"},
        {"switch off, up", switch_field(0), true, "1", "ON "},
        {"switch on, up", switch_field(1), true, "0", "OFF"},
        {"switch off, down", switch_field(0), false, "1", "ON "},
        {"switch on, down", switch_field(1), false, "0", "OFF"},
        {"choice at max", choice_field(2), true, "2", " Rect "},
        {"choice at 0", choice_field(0), false, "0", " Saw  "},
        {"choice inside", choice_field(1), true, "2", " Rect "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the step changes the field and the table is const.
        ValueField f = c.field;
        // This first draw is in the normal style, so the highlighted text checked below can only
        // come from the step's own redraw.
        ctl_value_show(&f);
        if (c.up)
            ctl_value_up(&f);
        else
            ctl_value_down(&f);
        EXPECT_EQ(value_of(f), c.value);
        EXPECT_TRUE(shows_text(value_ax(f), value_ay(f), c.text, INVERSE)) << "drawn highlighted";
        EXPECT_EQ(txt_style, 0) << "the redraw leaves style 0";
        // All cases draw at the same place; clearing the 640 by 200 screen keeps one case's pixels
        // out of the next one's check.
        gfx_clear_box_abs(0, 0, 639, 199, 0);
    }
}

TEST_F(ValueTest, TheRealStepIsSharedByEveryRealField) {
    EXPECT_EQ(ctl_real_step, 1.0f) << "a fresh machine steps by 1.0";
    ValueField a = real_field(0, 10, 1);
    ValueField b = real_field(-5, 5, 0);
    b.y = 40;
    // One call changes the step of both fields. 0.25 is exact in binary, so the results carry no
    // rounding: a goes from 1 to 1.25, b from 0 through -0.25 to -0.50.
    ctl_set_real_step(0.25f);
    ctl_value_show(&a);
    ctl_value_show(&b);
    ctl_value_up(&a);
    ctl_value_down(&b);
    ctl_value_down(&b);
    EXPECT_EQ(value_of(a), "1.25");
    EXPECT_EQ(value_of(b), "-0.50");
    // With one decimal the quarter would not show; two are needed to see -0.50 + 0.25 as "-0.25".
    b.format = "%.2f";
    ctl_value_up(&b);
    EXPECT_TRUE(shows_text(value_ax(b), value_ay(b), "-0.25", INVERSE));
}

TEST_F(ValueTest, TheBlankedAreaFollowsWidthForIntegersAndTheTextForReals) {
    ValueField d = int_field(0, 999, 7);
    d.width = 5;  // six cells: the arrows come 48 pixels after the label
    ctl_value_draw(&d, 1);
    // The label "N:" takes 16 pixels and the six cells 48. The lower half begins on the row where
    // the upper one ends, FY + 8.
    EXPECT_EQ(d.up_rect, (Rect{FX + 16 + 48, FY, FX + 16 + 48 + 12, FY + 8}));
    EXPECT_EQ(d.down_rect, (Rect{FX + 16 + 48, FY + 8, FX + 16 + 48 + 12, FY + 16}));
    // The dark bar of the highlight covers all six cells, the first one with the digit.
    EXPECT_EQ(testing::count_set(value_ax(d) + 8, value_ay(d), value_ax(d) + 47, value_ay(d) + 15), 5 * 128);
    // ctl_value_draw leaves the highlight style set, so it is put back by hand before the next
    // draws.
    txt_set_style(0);

    struct Case {
        const char* format;
        const char* text;
    };
    // Blanks and text around the number count towards the length: "%6.2f" gives six characters,
    // hence seven cells. "%%" is no conversion, so "%.1f%%" still takes exactly one double and is
    // used as it stands.
    const std::vector<Case> cases = {
        {"%.1f", "2.5"},
        {"%6.2f", "  2.50"},
        {"%.1f%%", "2.5%"},
        {"Gain %.2f dB", "Gain 2.50 dB"},
        {"%.30e", "2.50000000000000000000000000000"},  // 36 characters, cut to 31
        {nullptr, "2.5"},  // no format, or one that takes anything but one double: "%g"
        {"%s", "2.5"},
        {"%d", "2.5"},
        {"%f %f", "2.5"},
        {"%*f", "2.5"},
        {"%Lf", "2.5"},
        {"no conversion", "2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format != nullptr ? c.format : "(null)");
        ValueField r = real_field(0, 10, 2.5f);
        r.width = 20;  // not used by reals
        r.format = c.format;
        ctl_value_show(&r);
        const int n = static_cast<int>(std::string(c.text).size());
        EXPECT_TRUE(shows_text(value_ax(r), value_ay(r), c.text, 0));
        // For "2.5", n is 3: the arrows start at 10 + 16 + 4 * 8 = 58. The cut text counts with
        // its 31 characters, not the 36 it would have had.
        EXPECT_EQ(r.up_rect.left, FX + 16 + (n + 1) * 8) << "n + 1 cells, n the formatted length";
        gfx_clear_box_abs(0, 0, 639, 199, 0);
    }
}

TEST_F(ValueTest, TheSpinGlyphSitsRightAfterTheValueArea) {
    ValueField f = int_field(0, 9, 3);
    // A width of 1 means two cells, hence the 16 pixels between the start of the value and the
    // glyph.
    f.width = 1;
    ctl_value_show(&f);
    const int x = ctltest::ORIGIN_X + f.up_rect.left;
    const int y = ctltest::ORIGIN_Y + f.up_rect.top;
    EXPECT_EQ(x, value_ax(f) + 16);
    // The picture is 13 by 17 pixels although the two rectangles together measure 12 by 16,
    // because their right and bottom edges belong to them. The full line in the middle is the row
    // the halves share.
    EXPECT_TRUE(testing::region_is(x, y, R"(
        ..#########..
        .#.........#.
        #...........#
        #.....#.....#
        #....###....#
        #...#####...#
        #..#######..#
        #...........#
        #############
        #...........#
        #..#######..#
        #...#####...#
        #....###....#
        #.....#.....#
        #...........#
        .#.........#.
        ..#########..
    )"));
}

TEST_F(ValueTest, AChoiceIsWrittenUnblankedWithItsArrowsAfterLabelAndText) {
    ValueField labelled = choice_field(1, "Wave:");
    ctl_value_draw(&labelled, 0);
    EXPECT_TRUE(shows_text(value_ax(labelled), value_ay(labelled), " Tri  ", 0));
    // Five label cells and six text cells, with no spare cell after the text as number fields
    // have.
    EXPECT_EQ(labelled.up_rect.left, FX + (5 + 6) * 8);

    ValueField bare = choice_field(2, nullptr);
    bare.y = 40;
    ctl_value_draw(&bare, 1);
    EXPECT_TRUE(shows_text(value_ax(bare), value_ay(bare), " Rect ", INVERSE));
    EXPECT_EQ(txt_style, INVERSE) << "the draw leaves the style it set";
    EXPECT_EQ(bare.up_rect.left, FX + 6 * 8) << "no label adds nothing";
    EXPECT_EQ(bare.up_rect.top, 40);
    txt_set_style(0);

    // An index outside the list draws no text rather than reading past it:
    // the arrows follow the label at once, and nothing comes after them.
    ValueField wrong = choice_field(7, "Wave:");
    wrong.y = 70;
    ctl_value_show(&wrong);
    EXPECT_EQ(wrong.up_rect.left, FX + 5 * 8);
    // The glyph is 13 pixels wide and starts right after the label, so the search begins at 13 and
    // runs to 47, the last column a six-character text would have covered.
    EXPECT_EQ(testing::count_set(value_ax(wrong) + 13, value_ay(wrong), value_ax(wrong) + 47, value_ay(wrong) + 16), 0);

    // Without arrows a choice leaves its rectangles as they were.
    Rect before = labelled.up_rect;
    labelled.arrows = 0;
    ctl_value_show(&labelled);
    EXPECT_EQ(labelled.up_rect, before);
}

TEST_F(ValueTest, APressWhereTheHalvesMeetStepsUpThenDown) {
    struct Case {
        int16_t value;
        const char* after;
    };
    // At the top the up step is held by the limit, so the down step shows.
    for (const Case& c : {Case{500, "500"}, Case{999, "998"}, Case{0, "0"}}) {
        SCOPED_TRACE(c.value);
        ValueField f = int_field(0, 999, c.value);
        ctl_value_show(&f);
        // The press below relies on this shared row: only there do both halves contain the point.
        ASSERT_EQ(f.up_rect.bottom, f.down_rect.top);
        Event e = mouse(MOUSE_PRESS, f.up_rect.left + 6, f.up_rect.bottom);
        // Two steps are run but the answer is still 1. From 500 the value goes to 501 and back,
        // from 0 to 1 and back; 999 cannot rise and ends at 998.
        EXPECT_EQ(ctl_value_event(e, &f), 1);
        EXPECT_EQ(value_of(f), c.after);
        EXPECT_TRUE(shows_text(value_ax(f), value_ay(f), c.after, INVERSE));
    }
}

TEST_F(ValueTest, AFieldWithoutArrowsIgnoresEverything) {
    ValueField* f = ctl_int_new("N:", FX, FY, 3, 0, 99, 50, 0);
    ASSERT_NE(f, nullptr);
    ctl_value_show(f);
    EXPECT_EQ(f->up_rect, (Rect{0, 0, 0, 0}));
    EXPECT_EQ(f->down_rect, (Rect{0, 0, 0, 0}));
    const std::vector<uint8_t> before = testing::frame_copy();
    const uint64_t clock = machine().clock_ms();
    // The zero rectangles contain the origin itself; nothing may answer there.
    for (int16_t code : {MOUSE_PRESS, MOUSE_HELD, MOUSE_RELEASE, MOUSE_DOUBLE}) {
        EXPECT_EQ(ctl_value_event(mouse(code, 0, 0), f), 0);
        // Where the arrows would be if the field had them: 16 pixels of label, then 32 for the
        // four cells of a width of 3.
        EXPECT_EQ(ctl_value_event(mouse(code, FX + 16 + 32 + 6, FY + 4), f), 0);
    }
    EXPECT_EQ(f->value.i, 50);
    EXPECT_EQ(machine().clock_ms(), clock) << "no waits";
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "");
    // The constructor takes the field from the machine's heap, and the caller has to give it back.
    host::heap_free(f);
}

TEST_F(ValueTest, OnlyPressesAndHeldEventsOverTheArrowsStep) {
    ValueField f = int_field(0, 99, 50);
    ctl_value_show(&f);
    const std::vector<uint8_t> before = testing::frame_copy();
    Event key = on_up(MOUSE_PRESS, f);
    key.kind = EV_KEY;  // a key that happens to carry the arrows' point
    EXPECT_EQ(ctl_value_event(key, &f), 0);
    EXPECT_EQ(ctl_value_event(on_up(MOUSE_DOUBLE, f), &f), 0);
    Event beside = on_up(MOUSE_PRESS, f);
    beside.x = static_cast<int16_t>(beside.x + 10);  // one pixel right of the arrows
    EXPECT_EQ(ctl_value_event(beside, &f), 0);
    EXPECT_EQ(f.value.i, 50);
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "");

    // A held event steps even with no press before it. The three events take 50 to 51, back to 50
    // and on to 49.
    EXPECT_EQ(ctl_value_event(on_up(MOUSE_HELD, f), &f), 1);
    EXPECT_EQ(ctl_value_event(on_down(MOUSE_PRESS, f), &f), 1);
    EXPECT_EQ(ctl_value_event(on_down(MOUSE_HELD, f), &f), 1);
    EXPECT_EQ(f.value.i, 49);
}

TEST_F(ValueTest, TheReleaseOverTheArrowsDrawsTheValueNormally) {
    ValueField f = int_field(0, 999, 999);
    ctl_value_show(&f);
    // The answer is 1 and the highlight appears even though the limit keeps the value at 999.
    EXPECT_EQ(ctl_value_event(on_up(MOUSE_PRESS, f), &f), 1);
    EXPECT_TRUE(shows_text(value_ax(f), value_ay(f), "999", INVERSE));
    // The release redraws the field but answers 0, so the answer tells an owner about steps, not
    // about drawing.
    EXPECT_EQ(ctl_value_event(on_up(MOUSE_RELEASE, f), &f), 0);
    EXPECT_EQ(f.value.i, 999);
    EXPECT_TRUE(shows_text(value_ax(f), value_ay(f), "999", 0));
    EXPECT_EQ(testing::count_set(value_ax(f) + 24, value_ay(f), value_ax(f) + 47, value_ay(f) + 15), 0)
        << "the bar is gone";
}

// What the idle hook saw of the machine's clock.
host::HeadlessMachine* watched = nullptr;
// Global, like the pointer above, because the idle hook is a plain function without arguments and
// has no other way to reach the test.
std::vector<uint64_t> idle_times;
int16_t note_idle() {
    idle_times.push_back(watched->clock_ms());
    return 0;
}

TEST_F(ValueTest, APressWaits60MsBeforeTheIdleHookAndEveryStep10MsAfterIt) {
    ValueField f = int_field(0, 99, 10);
    ctl_value_show(&f);
    // Must be set before the hook is installed, since note_idle uses the pointer without checking
    // it.
    watched = &machine();

    idle_times.clear();
    ev_set_idle(note_idle);
    const uint64_t t0 = machine().clock_ms();
    ASSERT_EQ(ctl_value_event(on_up(MOUSE_PRESS, f), &f), 1);
    // 60 ms of first delay and 10 ms after the step.
    EXPECT_EQ(machine().clock_ms(), t0 + 70);
    ASSERT_FALSE(idle_times.empty());
    EXPECT_EQ(idle_times.front(), t0) << "the step is drawn at once";
    EXPECT_NE(std::find(idle_times.begin(), idle_times.end(), t0 + 60), idle_times.end())
        << "the idle hook runs between the two waits";
    EXPECT_EQ(idle_times.back(), t0 + 70);

    idle_times.clear();
    const uint64_t t1 = machine().clock_ms();
    ASSERT_EQ(ctl_value_event(on_up(MOUSE_HELD, f), &f), 1);
    EXPECT_EQ(machine().clock_ms(), t1 + 10) << "held events repeat without the first delay";
    for (uint64_t t : idle_times) EXPECT_TRUE(t == t1 || t == t1 + 10) << t - t1;
    // The hook is taken out again so that it cannot run later with a pointer to this test's
    // machine.
    ev_set_idle(nullptr);
    EXPECT_EQ(f.value.i, 12);
}

TEST_F(ValueTest, HoldingTheButtonOnAnArrowRepeatsTheStepUntilTheRelease) {
    ValueField f = int_field(0, 99, 10);
    ctl_value_show(&f);
    const int ux = f.up_rect.left + 6;
    const int uy = f.up_rect.top + 3;
    // "hold 3" supplies three held events between the press and the release, so four events step
    // the field: 10 becomes 14.
    script("wait 1000\n" + at("press", ux, uy) + "hold 3\n" + at("release", ux, uy));
    const uint64_t t0 = machine().clock_ms();
    int steps = 0;
    for (;;) {  // the owner's loop
        Event e;
        ev_get(&e, 1);
        if (e.kind != EV_MOUSE) continue;
        // The answers are added up as a count of steps; the release adds 0.
        steps += ctl_value_event(e, &f);
        // Leaves only after the field has been offered the release, as that is what draws the
        // value normally again.
        if (e.code == MOUSE_RELEASE) break;
    }
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(f.value.i, 14);
    // The second before the press, one first delay of 60 ms, and 10 ms for each of the four steps:
    // 1100 ms in all.
    EXPECT_EQ(machine().clock_ms(), t0 + 1000 + 60 + 4 * 10);
    EXPECT_TRUE(shows_text(value_ax(f), value_ay(f), "14", 0)) << "normal again after the release";
}

TEST_F(ValueTest, ConstructorsStoreTheirFieldsOrNothingWhenTheHeapIsFull) {
    ValueField* d = ctl_int_new("A:", 1, 2, 3, -4, 5, 6, 1);
    ValueField* h = ctl_hex_new("B:", 7, 8, 9, 0x10, 0xFFFF, 0xABCD, 0);
    ValueField* r = ctl_real_new("C:", 9, 10, 11, -1e300, 1e300, 0.5, 1, "%.3f");
    ASSERT_NE(d, nullptr);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(d->kind, VF_INT);
    EXPECT_STREQ(d->label, "A:");
    EXPECT_EQ(d->x, 1);
    EXPECT_EQ(d->y, 2);
    EXPECT_EQ(d->width, 3);
    EXPECT_EQ(d->min.i, -4);
    EXPECT_EQ(d->max.i, 5);
    EXPECT_EQ(d->value.i, 6);
    EXPECT_EQ(d->arrows, 1);
    EXPECT_EQ(d->format, nullptr);
    EXPECT_EQ(d->up_rect, (Rect{0, 0, 0, 0}));
    EXPECT_EQ(h->kind, VF_HEX);
    EXPECT_EQ(h->min.u, 0x10);
    EXPECT_EQ(h->max.u, 0xFFFF);
    EXPECT_EQ(h->value.u, 0xABCD);
    EXPECT_EQ(h->arrows, 0);
    EXPECT_EQ(r->kind, VF_REAL);
    EXPECT_EQ(r->min.r, -FLT_MAX) << "beyond single precision: its largest value";
    EXPECT_EQ(r->max.r, FLT_MAX);
    EXPECT_EQ(r->value.r, 0.5f);
    EXPECT_STREQ(r->format, "%.3f");
    host::heap_free(d);
    host::heap_free(h);
    host::heap_free(r);

    // One byte short of a single field, so each constructor's allocation must fail. The fields
    // above are freed first, and the budget is counted from what is still in use.
    machine().heap.set_budget(machine().heap.used() + sizeof(ValueField) - 1);
    const uint32_t used = machine().heap.used();
    EXPECT_EQ(ctl_int_new("A:", 1, 2, 3, 0, 9, 5, 1), nullptr);
    EXPECT_EQ(ctl_hex_new("A:", 1, 2, 3, 0, 9, 5, 1), nullptr);
    EXPECT_EQ(ctl_real_new("A:", 1, 2, 3, 0, 9, 5, 1, "%f"), nullptr);
    // A failed constructor leaves nothing allocated behind.
    EXPECT_EQ(machine().heap.used(), used);
}

}  // namespace
}  // namespace somarik
