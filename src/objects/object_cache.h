// The object geometry cache: the rectangle of every object drawn by the last
// paint, and the device centre of the objects drawn on levels behind the
// current one. The view empties it at the start of every paint that lays
// the diagram out again (a paint after which nothing the layout depends on
// has changed keeps it, and so does one that only draws at another scale,
// laying out again what it draws and leaving the other records to be laid
// out again when they are read); between paints it is the only record of
// where objects lie. Also the marking of one object and the duplicate-ID
// warning.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "objects/object_target.h"
#include "objects/objects_state.h"
#include "formats/command_ids.h"
#include "platform/mapping.h"
#include "store/object_defaults.h"

namespace vp {

struct ObjectsContext;

// Records one drawn object: appends objrect_, appends objrect_dp_ (the
// rectangle's centre in device pixels through the target's current mapping)
// when level lies behind the target's current level (each into the slot the
// target names, if any), and draws the resize handles when marked. A target
// that does not record (a paint that keeps the last paint's records) only
// draws the handles; one that asks for the rectangle alone gets it.
void obj_record_rect(ObjectsContext& p, ObjTarget& target, uint16_t id, bool marked, int32_t level, const Rct& r,
                     int32_t side_spread, int32_t top_bottom_spread);
// Empties the cache and the objects laid out with it.
void obj_clear_rects(ObjectsContext& p);
// The rectangle of the object's first record, whatever its level.
std::optional<Rct> obj_get_rect(const ObjectsContext& p, uint16_t id);
// The device centre of the object's first objrect_dp_ record (laid out at
// the last paint's scale if it was laid out at another).
std::optional<Pnt> obj_get_device_centre(const ObjectsContext& p, uint16_t id);
// The same as it stands: nothing when it was laid out at another scale.
std::optional<Pnt> obj_laid_out_device_centre(const ObjectsContext& p, uint16_t id);
// Every record, in drawing order (read id, level, left, top, right, bottom).
// A record a paint at another scale left is laid out again at the last
// paint's scale when it is read (obj_bring_up_to_date).
inline auto obj_drawn_on_level(const ObjectsContext& p);
// The first record of the object on that level.
const ObjRectRec* obj_level_rect(const ObjectsContext& p, uint16_t id, int32_t level);

// Makes the object the only marked object; marked shapes and links stay.
void obj_set_marked(ObjectsContext& p, uint16_t id);

// Warns, with an information box, when new_text is the ID text of an
// existing object and the warning is on (menu item 10827), unless it is the
// default label or unchanged.
void obj_warn_duplicate_id(ObjectsContext& p, const std::string& old_text, const std::string& new_text);


}  // namespace vp

#include "objects/context.h"

namespace vp {
void obj_bring_all_up_to_date(const ObjectsContext& p);
inline auto obj_drawn_on_level(const ObjectsContext& p) {
    obj_bring_all_up_to_date(p);
    return p.objects.objrect.each();
}
}  // namespace vp
