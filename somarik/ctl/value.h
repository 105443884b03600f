/// @file
/// Value fields: one value after a label on one text line, with a small pair
/// of spin arrows after it that step the value: a decimal, a hexadecimal or a
/// long integer, a real number in a caller's format, one text out of a list (a
/// choice), or an on/off switch. The field is passive: its owner draws it,
/// offers it mouse events through ctl_value_event and reads the value back.
///
/// Coordinates are relative to the drawing origin. Draw a field before offering
/// it events, under the same origin: drawing places the arrows' rectangles.
#pragma once

#include <cstdint>

#include <somarik/gfx/context.h>
#include <somarik/input/event.h>

namespace somarik {

// ---- kinds
constexpr int16_t VF_INT = 1;  ///< signed 16-bit decimal
constexpr int16_t VF_HEX = 2;  ///< unsigned 16-bit, upper-case hexadecimal
constexpr int16_t VF_LONG = 3;  ///< signed 32-bit decimal, no limits
constexpr int16_t VF_REAL = 4;  ///< single-precision real in the field's format
constexpr int16_t VF_CHOICE = 5;  ///< one text of a list, by index from 0
constexpr int16_t VF_SWITCH = 6;  ///< "ON " or "OFF"

/// A slot of a field: 4 bytes of number, or the choice list. It is read
/// through the member of the field's kind:
///   min    i (VF_INT), u (VF_HEX), r (VF_REAL), choices (VF_CHOICE)
///   max    i (VF_INT, VF_CHOICE: the highest index), u (VF_HEX), r (VF_REAL)
///   value  i (VF_INT, VF_CHOICE, VF_SWITCH), u (VF_HEX), l (VF_LONG), r (VF_REAL)
/// VF_LONG and VF_SWITCH have no limits.
union ValueSlot {
    int16_t i;  ///< a 16-bit signed number
    uint16_t u;  ///< a 16-bit unsigned number
    int32_t l;  ///< a 32-bit signed number
    float r;  ///< a single-precision real
    const char* const* choices;  ///< the choice texts, indexed 0 to max
};

/// A value field: a label, a value and a pair of spin arrows on one text line.
struct ValueField {
    int16_t kind;  ///< VF_INT ... VF_SWITCH
    const char* label;  ///< drawn before the value; null = none. Not owned
    ///@{
    /// the label's first character cell
    int16_t x, y;
    ///@}
    uint16_t width;  ///< the value area is width + 1 cells (not for VF_REAL, VF_CHOICE)
    ValueSlot min;  ///< the lowest value, or the choice list (see ValueSlot)
    ValueSlot max;  ///< the highest value, or the highest choice index
    ValueSlot value;  ///< the value, or the choice index
    uint8_t arrows;  ///< non-zero: the spin arrows are drawn and take the mouse
    Rect up_rect;  ///< upper half of the arrows, set by drawing; zero without arrows
    Rect down_rect;  ///< lower half
    const char* format;  ///< VF_REAL: printf format for one double. Not owned
};

/// Longest value text: formatted values are cut to it.
constexpr int VF_TEXT_MAX = 31;

/// The step of every real field, initially 1.0.
extern float ctl_real_step;

///@{
/// New fields from the heap, rectangles (and format for the integers) zero
/// until the first draw; null with nothing written when no memory is left.
/// The owner frees them with host::heap_free.
ValueField* ctl_int_new(const char* label, int16_t x, int16_t y, uint16_t width, int16_t min, int16_t max,
                        int16_t value, uint8_t arrows);
ValueField* ctl_hex_new(const char* label, int16_t x, int16_t y, uint16_t width, uint16_t min, uint16_t max,
                        uint16_t value, uint8_t arrows);
///@}
/// The three reals are stored as single precision (beyond its range: its
/// largest value of that sign). A format that does not take exactly one real
/// (one conversion of f, e, g or a, with flags, width and precision as digits)
/// is drawn with "%g" instead.
ValueField* ctl_real_new(const char* label, int16_t x, int16_t y, uint16_t width, double min, double max,
                         double value, uint8_t arrows, const char* format);

/// Draws label, value and arrows at the text cursor's cell (x, y), the value
/// inverse when highlight is non-zero; sets the arrows' rectangles. Leaves the
/// text style as it set it.
void ctl_value_draw(ValueField* f, int16_t highlight);
/// The VF_CHOICE form: the choice text after the label, not blanked first.
void ctl_choice_draw(ValueField* f, int16_t highlight);
void ctl_value_show(ValueField* f);  ///< draw, not highlighted
void ctl_value_redraw(ValueField* f, int16_t highlight);  ///< draw, then text style 0

///@{
/// One step in either direction, then the value redrawn highlighted. Each
/// checks only the limit in its own direction.
void ctl_value_up(ValueField* f);
void ctl_value_down(ValueField* f);
///@}

/// A press or held event over the arrows steps once (1); a release over them
/// draws the value normally again (0); anything else is ignored (0). The
/// event's point is in screen coordinates.
int16_t ctl_value_event(Event e, ValueField* f);

/// Sets ctl_real_step, the step of every real field.
void ctl_set_real_step(float step);

}  // namespace somarik
