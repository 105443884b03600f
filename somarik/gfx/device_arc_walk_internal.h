// Inside the graphics kernel: the walk that gives an arc its pixels, and the
// painter of arcs of any sweep. Not for use outside gfx/device_*.
#pragma once

#include <array>
#include <cstdint>

namespace somarik {

constexpr int QUADRANT_DEGREES = 90;

// Signs of each quadrant's x and y offsets from the centre (y up): 0 upper
// right, then counter-clockwise.
constexpr std::array<int, 4> QUADRANT_SX = {1, -1, -1, 1}, QUADRANT_SY = {1, 1, -1, -1};

// The first quadrant of the ellipse with radii rx >= 1 and ry >= 0, walked
// from (0, ry) to (rx, 0), both ends included, y up: visit(x, y) for each
// point in order. Each step goes right, down or diagonally to the neighbour
// nearest the curve by the ellipse's own measure
// |f| = |ry^2 x^2 + rx^2 y^2 - rx^2 ry^2|, the diagonal first and then right
// on a tie. With a = ry^2 (2x + 1) and b = rx^2 (2y - 1), both positive, the
// measure after a step right, down or diagonally is f + a, f - b and
// f + a - b, and comparing their squares gives: the diagonal is nearest when
// 2f + 2a >= b and 2f + a <= 2b; else right when 2f + a <= b; else down.
// g = 2f, a and b are kept up to date by differences. (For a circle the
// choice is symmetric about the diagonal, so its eight octants are alike.)
template <class Visit>
[[gnu::always_inline]] constexpr void walk_quadrant(int64_t rx, int64_t ry, Visit&& visit) {
    const int64_t step_a = 2 * ry * ry, step_b = 2 * rx * rx;
    int64_t x = 0, y = ry, g = 0;
    int64_t a = ry * ry, b = rx * rx * (2 * y - 1);
    while (x < rx && y > 0) {
        visit(x, y);
        const bool diagonal = g + 2 * a >= b && g + a <= 2 * b;
        const bool right_first = g + a <= b;
        if (diagonal || right_first) {
            g += 2 * a;
            a += step_a;
            ++x;
        }
        if (diagonal || !right_first) {
            g -= 2 * b;
            b -= step_b;
            --y;
        }
    }
    for (; y > 0; --y) visit(x, y);
    for (; x < rx; ++x) visit(x, y);
    visit(x, y);
}

// The arc from `start` to `end` degrees (any sweep) of the ellipse with radii
// rx >= 1 and ry >= 0 around the absolute centre (cx, cy), in the colour,
// clipped (gfx/device_arc_painter.cpp).
void paint_arc(int cx, int cy, int64_t rx, int64_t ry, int start, int end, int colour);

}  // namespace somarik
