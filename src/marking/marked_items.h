// Operations on the marked items that the mouse handling and the commands
// share: moving and rescaling them, giving them another object's label or
// a link's label, marking what lies inside a box and what lies along links,
// the extent of the marked shapes and the offset that aligns a box.
//
// An operation that rewrites a marked item takes the first document record
// that matches the mark, removes it and adds the changed record at the end
// of its table (so the item is drawn on top); a group's members share one
// id and carry one mark each, so the marks reach each member in turn.
// Shape id 0 (the provisional shape of a drag) is passed over where it
// says so.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/mapping.h"

namespace vp {

struct LinksContext;
struct ObjectsContext;

// The extent a box grows from: nothing yet.
inline constexpr Rct empty_extent{32000, -32000, -32000, 32000};

// The offset that aligns the box with the extent for an Align command
// (10859 Left, 10860 Centre, 10861 Right, 10862 Top, 10863 Middle, 10864
// Bottom); halves truncate toward zero, each taken on its own. Nothing for
// another command.
std::optional<Pnt> mouse_align_offset(int32_t menu_id, const Rct& extent, const Rct& box);

// The Align command's moves (menu id 10859..10864): each marked shape (not
// the rubber band, the provisional shape or a group frame) by its stored corners, a group member not at all, and each marked
// object that the last paint drew by its drawn box, so that its side or
// middle meets the extent's; every visited item is stored again at the end
// of its table. With empty_extent (nothing on the current level to align
// to) nothing moves, but the items are still stored again.
void mark_align_shapes(ObjectsContext& p, int32_t menu_id, const Rct& extent);
void mark_align_objects(ObjectsContext& p, int32_t menu_id, const Rct& extent);

// The extent (left the least X, top the greatest Y) of every shape record
// of the level whose id is marked and is an item (not the rubber band, the
// provisional shape or a group frame), corners taken in either order;
// empty_extent when there is none.
Rct mark_shapes_extent(const ObjectsContext& p, int32_t level);

// Every marked object moved by (dx, dy) with its X and Y snapped to the
// object grid, then every marked shape's box moved and snapped to the shape
// grid; levels and other fields unchanged.
void mark_move_marked(ObjectsContext& p, int32_t dx, int32_t dy);
// True when mark_move_marked(dx, dy) leaves every marked item within the
// diagram's reach, or no farther out than it was (store/diagram_reach.h);
// a move that fails this is refused as a whole.
bool mark_move_within_reach(const ObjectsContext& p, int32_t dx, int32_t dy);

// Every shape record with id `id` (a group, or one shape) mapped from the
// old frame box onto the new one, all under one new shape id that takes
// their marks; the marks of `id` are removed. Nothing is rescaled when the
// old box has no width or no height.
void mark_rescale_shape(ObjectsContext& p, uint16_t id, const Rct& old_box, const Rct& new_box);

// Each marked shape (not the rubber band, the provisional shape or a group
// frame) stored normalised (left the smaller X, top
// the greater Y) with the width and the height (variant 0), the height
// (variant 1) or the width (variant 2) given; then the view is repainted.
void mouse_resize_marked_shape(ObjectsContext& p, int32_t variant, int32_t width, int32_t height);

// Every marked object takes the ID text; every marked link the label. Then
// the view is repainted.
void mark_set_id_text(ObjectsContext& p, const std::string& text);
void mark_set_link_label(ObjectsContext& p, const std::string& label);

// Marks every link from the object, then every link to it, without looking
// for marks already there.
void mark_object_links(ObjectsContext& p, uint16_t id);
// With flag 1, marks every object not yet marked that is reached from the
// object along links: outgoing ones (effects) or incoming ones (causes),
// depth first in link-table order.
void mark_effects_if(ObjectsContext& p, int32_t flag, uint16_t id);
void mark_causes_if(ObjectsContext& p, int32_t flag, uint16_t id);

// With kind 0, marks every object drawn on the level whose drawn box lies
// wholly inside the box, every shape of the level whose corners lie inside
// and every drawn link whose two drawn ends lie inside (bounds included, the
// box's corners in either order). With any kind the marked items are then
// repainted.
void mouse_mark_in_rect(LinksContext& p, int32_t kind, int32_t level, const Rct& box);

}  // namespace vp
