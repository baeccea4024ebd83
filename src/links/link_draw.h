// Drawing one link: its route between two end points, the arrowheads at its
// ends and its label. The caller selects the pen, brush, font and colours;
// only a tilted label turns the font, and turns it back.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/draw_context.h"
#include "platform/mapping.h"

namespace vp {

// Arrowhead kinds.
inline constexpr int32_t link_arrow_open = 0;
inline constexpr int32_t link_arrow_filled = 1;
inline constexpr int32_t link_arrow_bar = 2;

// The size of the arrowheads of every route but the double line, and the
// double line's, which spans both of its lines.
inline constexpr int32_t link_head_size = 28;
inline constexpr int32_t link_head_size_double = 15;

struct RealPnt {
    double x = 0;
    double y = 0;
};

// The characteristic point of a route (mode = route code): the middle of a
// leg, the bend of a slope route, a point beside the middle of a curve, or
// by default the point dist units from e2 toward e1 (inv_len being the
// inverse of the link's length).
RealPnt link_route_point(int32_t mode, int32_t dist, double inv_len, Pnt e1, Pnt e2);

// The chord of the arc a Curve 1 or Curve 2 link (route 5 or 6) from e1 to
// e2 is drawn over: its ends lie 10 units along the link from e1 and e2,
// turned 45 degrees to the left (Curve 1) or the right (Curve 2), and the
// arc bulges to the left of p1 -> p2. inv_len is 1 / (length + 0.01).
struct CurveChord {
    Pnt p1, p2;
};
CurveChord link_curve_chord(int32_t route, double inv_len, Pnt e1, Pnt e2);
// The bend value k of the arc for a link curvature 0..7.
int32_t link_curve_bend(int32_t curvature);

// Draws the link from e1 to e2 along route with curvature 0..7 and
// to_arrows / from_arrows heads of kind arrow_kind at its ends. inv_len is
// 1 / (length + 0.01). A route without a rule draws nothing.
void link_draw(DrawContext& dc, int32_t route, int32_t to_arrows, int32_t from_arrows, int32_t arrow_kind,
               int32_t curvature, double inv_len, Pnt e1, Pnt e2);

// One head from w1 over the tip to w2: kind 0 an open V, 1 a filled
// triangle, 2 a bar from w1 to w2. False, drawing nothing, for another kind.
bool link_draw_head(DrawContext& dc, int32_t kind, Pnt w1, Pnt tip, Pnt w2);
// count heads (one for a count other than 2, none for 0 or less) with the
// tip at `tip`, pointing away from `from`: 42 units long, 42 - size to each
// side; a second head sits 42 units further back.
void link_draw_arrowhead(DrawContext& dc, int32_t size, int32_t count, int32_t kind, double inv_len, Pnt from,
                         Pnt tip);
// Heads on a horizontal leg ending at (x_tip, y), coming from x_from; on a
// vertical leg ending at (x, y_tip), coming from y_from. 35 units long, 7 to
// each side; a second head 35 units further back.
void link_arrowhead_horz(DrawContext& dc, int32_t count, int32_t kind, int32_t x_from, int32_t x_tip, int32_t y);
void link_arrowhead_vert(DrawContext& dc, int32_t count, int32_t kind, int32_t y_from, int32_t x, int32_t y_tip);

// Where a tilted label goes: its escapement in tenths of a degree, measured
// from the diagram's X axis toward its -Y axis (between -900 and 900, so the
// text never stands on its head), and its 250 x 50 box. The box is shifted
// so that text half_width units wide on either side of its middle, turned
// about its starting point, has the middle of its top where the unturned
// label's would be.
struct LabelTilt {
    int32_t escapement = 0;
    Rct box;
};
LabelTilt link_label_tilt(double half_width, Pnt at, Pnt e1, Pnt e2);

// Writes text in the 250 x 50 box around `at`, centred, unclipped, with the
// extra format flags (text_format). tilt 1 turns it along the link e1-e2 and
// lets an ampersand underline the next character; tilt 0 shows ampersands as
// they are. False, writing nothing, for another tilt.
bool link_draw_label(DrawContext& dc, int32_t tilt, uint32_t format, Pnt at, std::string_view text, Pnt e1, Pnt e2);
// The label laid out as link_draw_label draws it, not drawn: its place is
// dc.text_box of it, and dc.draw_placed_text draws it. The window's font is
// as before afterwards. Nothing for a tilt other than 0 and 1.
std::optional<PlacedText> link_place_label(DrawContext& dc, int32_t tilt, uint32_t format, Pnt at,
                                           std::string_view text, Pnt e1, Pnt e2);

}  // namespace vp
