// Free shapes: the figure of each shape kind drawn into the shape's four
// stored values with the pen and brush the caller selected, the rotated
// variants, and the line style new shapes receive.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/colours.h"
#include "platform/mapping.h"

namespace vp {

struct LinksContext;
class DrawContext;

// Shape kinds.
inline constexpr int32_t shape_kind_handle = 0;
inline constexpr int32_t shape_kind_rectangle = 1;
inline constexpr int32_t shape_kind_round_rect = 2;
inline constexpr int32_t shape_kind_ellipse = 3;
inline constexpr int32_t shape_kind_diamond = 4;
inline constexpr int32_t shape_kind_triangle1 = 5;
inline constexpr int32_t shape_kind_triangle2 = 6;
inline constexpr int32_t shape_kind_line = 7;
inline constexpr int32_t shape_kind_corner = 8;
inline constexpr int32_t shape_kind_arc2 = 9;
inline constexpr int32_t shape_kind_semi_ellipse1 = 10;
inline constexpr int32_t shape_kind_semi_ellipse2 = 11;
inline constexpr int32_t shape_kind_ellip_line1 = 12;
inline constexpr int32_t shape_kind_ellip_line2 = 13;
inline constexpr int32_t shape_kind_arrow1 = 14;
inline constexpr int32_t shape_kind_arrow2 = 15;
inline constexpr int32_t shape_kind_point = 16;
inline constexpr int32_t shape_kind_bracket1 = 21;
inline constexpr int32_t shape_kind_bracket2 = 22;
inline constexpr int32_t shape_kind_arc1 = 23;
inline constexpr int32_t shape_kind_eraser = 24;
inline constexpr int32_t shape_kind_handles = 25;

// Pen bits (low byte of fill_pen).
inline constexpr int32_t shape_flag_filled = 0x01;
inline constexpr int32_t shape_flag_thick = 0x02;
inline constexpr int32_t shape_flag_dashed = 0x04;
inline constexpr int32_t shape_flag_dotted = 0x08;
inline constexpr int32_t shape_flag_rotated = 0x10;
inline constexpr int32_t shape_flag_pinned = 0x20;
inline constexpr int32_t shape_flag_global_line_colour = 0x40;

// Fill patterns (high byte of fill_pen).
inline constexpr int32_t shape_fill_outline = 0;
inline constexpr int32_t shape_fill_solid = 1;
inline constexpr int32_t shape_fill_horz_hatch = 2;
inline constexpr int32_t shape_fill_vert_hatch = 3;
inline constexpr int32_t shape_fill_back_hatch = 4;
inline constexpr int32_t shape_fill_forward_hatch = 5;
inline constexpr int32_t shape_fill_cross_hatch = 6;
inline constexpr int32_t shape_fill_diag_cross_hatch = 7;

// Draws the figure of kind in r (values as stored, not normalised; rotate 1
// draws a kind's rotated variant). frame_colour is the colour of the dotted
// frame of kind 0. A kind without a figure draws nothing.
void shape_draw(DrawContext& dc, int32_t kind, int32_t rotate, int32_t curvature, const Rct& r,
                ColourValue frame_colour = colour_black);
// The same, the dotted frame in the current drawing colour.
void shape_draw(LinksContext& p, DrawContext& dc, int32_t kind, int32_t rotate, int32_t curvature, const Rct& r);

// The triangle of kind 5 (direction 1) or 6 (direction 2); false for another
// direction.
bool shape_triangle(DrawContext& dc, int32_t direction, const Rct& r);

// Whether the half ellipse of kinds 10 to 13 is drawn from its first chord
// end to its second: the height times the width over 2000, rounded, is not
// negative.
bool shape_half_ellipse_forward(const Rct& r);

// The dash bits of new shapes: (0, dashed, dotted) from the chosen line
// style; nothing when the tables hold no matching row.
struct ShapeDashBits {
    int32_t zero = 0;
    int32_t dashed = 0;
    int32_t dotted = 0;
    friend bool operator==(const ShapeDashBits&, const ShapeDashBits&) = default;
};
std::optional<ShapeDashBits> shape_default_dash_bits(const LinksContext& p);
// The dash bits of a line-style button of the Shape Defaults dialog (10302
// Dotted, 10303 Dashed, 10304 Solid); nothing for any other id.
std::optional<ShapeDashBits> shape_style_bits(int32_t radio_id);

}  // namespace vp
