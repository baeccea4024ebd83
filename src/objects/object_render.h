// The objects of one level as the view paints them: the brush, font, text
// colour and text of each object, the call of the object drawing, the drop
// text below an object and the sequence numbers. The view's paint calls
// these for every level it draws, between its link phases.
#pragma once

#include <QFont>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "objects/object_target.h"
#include "objects/objects_state.h"
#include "store/records.h"

namespace vp {

struct ObjectsContext;

// The object flag bits (obj_flag_...) are those of store/records.h.

// Paint target kinds.
inline constexpr int32_t paint_kind_window = 1;
inline constexpr int32_t paint_kind_printer = -1;

// The rectangle a text window takes when none is stored: left 128, top 56,
// right 496, bottom 352 pixels, each divided by 8, one byte each.
inline constexpr uint32_t obj_default_layout_word = 0x10073E2C;

// Font kinds of the font service.
inline constexpr int32_t font_kind_object = 0;
inline constexpr int32_t font_kind_alt = 1;
inline constexpr int32_t font_kind_label = 2;
inline constexpr int32_t font_kind_drop = 4;

// The font of a kind as diagram text is drawn (the font service's mode 4).
// Without a font service: the face the document names for that font and a
// character height of 3 units per point of the document's size for it.
FontDesc obj_font(ObjectsContext& p, int32_t kind);
// A font of the font service as a font description: its pixel size (or
// point size) becomes the character height in logical units.
FontDesc font_desc_of(const QFont& f);

// value written with a printf-style format of one real ("%-12.2f", "%8.2",
// "%-6.4e"); a format without conversion letter writes fixed-point. The
// format is read by this code alone: nothing when it is no format of one
// number (flags, width up to 99, precision up to 49, f F e E g G).
std::optional<std::string> obj_format_value(std::string_view format, double value);

// The text an object shows: mode 0 its ID text; otherwise its cached value
// (formatted as the document's decimal format says), else the first line of
// its text (mode below 9) or the whole text (mode 9, drop text).
std::string obj_shown_text(const ObjectsContext& p, int32_t mode, uint16_t id, std::string_view label,
                           std::string_view text, std::string_view format);
// The same without a copy where the text is the object's own: a view of
// label or text, or of storage when the text had to be made.
std::string_view obj_shown_text_view(const ObjectsContext& p, int32_t mode, uint16_t id, std::string_view label,
                                     std::string_view text, std::string_view format, std::string& storage);

// Draws the object's content as a column below the rectangle the object
// drawing has just recorded; nothing when drop is false. Answers the box the
// column is clipped to, nothing when none was drawn.
std::optional<Rct> obj_draw_drop_text(ObjectsContext& p, ObjTarget& target, bool drop, int32_t colour_index, uint32_t layout,
                         uint16_t id, std::string_view format);

// The objects of one level, in list order, with their drop texts. kind is
// paint_kind_window or paint_kind_printer (objects marked No Print/Seq are
// left out of printed pages). A paint that keeps the records of the last
// one draws the objects whose drawing can reach the target's visible area,
// laying out again those laid out at another scale.
void obj_draw_level(ObjectsContext& p, ObjTarget& target, int32_t level, int32_t kind);

// Leaves the object font selected.
ReachScale obj_reach_scale(ObjectsContext& p, DrawContext& dc);
// How far beyond their places the drawings of objects can reach at a scale,
// across and up and down; nothing when that is unbounded.
std::optional<std::pair<int64_t, int64_t>> obj_reach_margins(const ObjectReach& r, const ReachScale& s);
// The box the drawings can reach at a scale; nothing when unbounded.
std::optional<Rct> obj_reach_box(const ObjectReach& r, const ReachScale& s);

// Lays out again, at the scale of the last paint and in their places, the
// records of an object on a level laid out at an earlier one (or of every
// such object), with what the paint left in StaleLayout; nothing when there
// are none. Between paints an object changed since the last paint is left
// to the next paint. Readers of the records call these, as a cache fills
// itself.
void obj_bring_up_to_date(const ObjectsContext& p, uint16_t id, int32_t level);
void obj_bring_all_up_to_date(const ObjectsContext& p);
// The same for those of a level of the stale layout whose drawing can
// reach a device area of the window.
void obj_bring_up_to_date_within(const ObjectsContext& p, StaleLayout::Level& level, const QRect& device);
// The same for the next slot_count slots of the laid-out objects of the
// level at hand (StaleLayout::level_at), from where the last call since
// the paint stopped; true once it has passed that level's last one. So the
// rest is laid out in turns between events.
bool obj_bring_next_up_to_date(const ObjectsContext& p, uint32_t slot_count);
// While a paint measures over the records (ObjectsState::measuring): the
// device centre the object has on its target as that paint draws it on a
// level behind the current one, where the drawing of a link to it ends;
// nothing when it draws it on none.
std::optional<Pnt> obj_measured_device_centre(ObjectsContext& p, uint16_t id);
// Where the device centre of an object drawn on a level behind the current
// one can lie in the paint under way (corners in any order): where its
// record puts it while the paint draws at the records' scale, else anywhere
// its drawing can reach at the mapping that paint draws its level at (a
// paint at another scale, or one that measures); nothing when that is not
// known.
std::optional<Rct> obj_behind_centre_reach(ObjectsContext& p, uint16_t id);

// The sequence numbers of the objects of the level, in the font in force.
void obj_draw_sequence_numbers(ObjectsContext& p, ObjTarget& target, int32_t level);

}  // namespace vp
