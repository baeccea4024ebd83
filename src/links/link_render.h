// The drawing of one level's items beside its objects (objects/object_render.h),
// as the view paints a level: its links, free shapes, plotted points and the
// Gosub frames; which items are drawn, with which pen, brush, font and
// colours, and what is added around them (marks of marked links, handles of
// marked shapes, point labels).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/command_ids.h"
#include "links/links_state.h"
#include "objects/object_render.h"

namespace vp {

struct LinksContext;
class DrawContext;

// Link phases: the links within a level, drawn after its objects, and the
// links to other levels, drawn before them.
inline constexpr int32_t link_phase_same_level = 0;
inline constexpr int32_t link_phase_cross_level = 1;

// The widest pen a "Variable width" link takes from its label; a label
// outside 0..this (or no integer) gives the style's usual width 8.
inline constexpr int32_t link_variable_width_max = 250;

// The pen width of a "Variable width" link with this label.
int32_t link_variable_width(std::string_view label);

// The label a link shows: show_length 0 the label, 1 the label, a blank and
// the length; nothing (the link is not drawn) for another value.
std::optional<std::string> view_link_label_text(int32_t show_length, std::string_view label, int32_t length);

// The place of the view a level is drawn for: its current level and zoom.
struct LevelPlace {
    int32_t current_level = 1;
    double zoom_percent = 100;  // below 1 % after a fit
    // A printed page or its preview: objects marked No Print/Seq are left
    // out, as the page leaves them out.
    bool page = false;
};

// The links and objects of the level with the mapping in force, in the order
// the view draws them: the links to other levels under the level's objects,
// the links within the level over them (so that they start and end on the
// outlines), then the sequence numbers. The view window, or a printer page
// (printer true).
void view_draw_links_and_objects(LinksContext& p, DrawContext& dc, int32_t level, bool printer,
                                 const LevelPlace& place);
// The links of level belonging to phase, with the mapping in force. A paint
// that keeps the records of the last one draws the links whose drawing can
// reach the visible area, laying out again those laid out at another scale.
void view_draw_links(LinksContext& p, DrawContext& dc, int32_t level, int32_t phase);
// The box the drawings of links can reach at a scale, their labels in a
// font of label_char units (at least 100) a character; nothing when
// unbounded. It is the box of the links' ends as laid out grown by how far
// the ends can move (link_end_move) and by what a link reaches from its
// ends; the second form takes a given move, as far as the ends of several
// links can move.
std::optional<Rct> link_reach_box(const LinkReach& r, const ReachScale& s, int64_t label_char);
Rct link_reach_box(const LinkReach& r, int64_t move, int64_t label_char);
std::optional<int64_t> link_end_move(const LinkReach& r, const ReachScale& s);
// Lays out again, at the scale of the last paint and in their places, the
// records of a link (or of every link, and every object) laid out at an
// earlier one, as obj_bring_up_to_date does for objects; between paints a
// link changed since the last paint, or one of whose objects changed, is
// left to the next paint.
void link_bring_up_to_date(const LinksContext& p, uint16_t from, uint16_t to);
void link_bring_all_up_to_date(const LinksContext& p);
// The same in turns, level by level: the next slot_count slots of the
// level's objects (obj_bring_next_up_to_date), then of its links of either
// phase, from where the last call since the paint stopped; true once
// nothing is left.
bool link_bring_next_up_to_date(const LinksContext& p, uint32_t slot_count);
// For a reader of the records that can lie within box (logical units of
// the current level, corners in any order): when the box lies within the
// canvas the last paint drew, every object and link that can reach there
// was laid out at that paint's scale; otherwise (also while that paint is
// drawn in turns) the objects and links of every level whose drawing can
// reach the box are laid out at it now. True is answered: the reader
// passes over the records of another scale, which cannot reach the box.
// False when no record stands at another scale.
bool link_bring_up_to_date_for(const LinksContext& p, const Rct& box);
// The free shapes of the level, with the handles of marked shapes.
void view_draw_shapes(LinksContext& p, DrawContext& dc, int32_t level);
// The plotted points of the level.
void view_draw_points(LinksContext& p, DrawContext& dc, int32_t level);
// One point symbol 2 to 6 at (x, y) with the pen and brush in force; false
// for another symbol.
bool view_draw_point_symbol(DrawContext& dc, int32_t symbol, int32_t x, int32_t y);
// The Gosub depth frames along the inside of the target's edge.
void view_draw_frames(LinksContext& p, DrawContext& dc);

}  // namespace vp
