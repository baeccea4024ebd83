// What lies under a point of the view: the margin, the handles and inside of
// marked shapes, plotted points, the handles of marked objects, objects of
// the current level and of levels behind it, link ends, lines and labels,
// and free shapes by their outlines. The test reads the caches of the last
// paint (objects and links are found where they were drawn) and the
// document (points and shapes are found where they are); it keeps no state.
#pragma once

#include <QPoint>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "files/mouse_service.h"
#include "formats/command_ids.h"

namespace vp {

struct InteractionContext;

// Hit codes.
inline constexpr int32_t hit_shape_inside = 9;  // 1..8: a resize handle of a marked shape
inline constexpr int32_t hit_object_action = 10;
inline constexpr int32_t hit_link = 11;
inline constexpr int32_t hit_object = 12;
inline constexpr int32_t hit_shape = 13;
inline constexpr int32_t hit_label = 14;
inline constexpr int32_t hit_link_start = 15;
inline constexpr int32_t hit_link_end = 16;
inline constexpr int32_t hit_nothing = 50;
inline constexpr int32_t hit_object_no_action = 54;
inline constexpr int32_t hit_point = 56;
inline constexpr int32_t hit_margin = 57;
inline constexpr int32_t hit_object_handle = 100;  // + handle 1..8 of a marked object

// The width of the margin along the edges of the view, in pixels.
inline constexpr int32_t hit_margin_pixels = 8;

// The hit at the diagram point (x, y) of level `level`, the same point being
// `device` in client pixels of the view. Always answers; hit_nothing when
// nothing lies there. The answer's level is `level`, except for an object of
// a level behind it, whose own level it is.
MouseHit mouse_hit_test(const InteractionContext& p, int32_t x, int32_t y, int32_t level, QPoint device);

// The part of a current-level object with the drawn rectangle (l, t, r, b)
// at x: the drag strip (hit_object) in its left third, at most 100 units
// wide, unless the document is locked; else its action code.
int32_t mouse_object_part(const InteractionContext& p, int32_t x, int32_t l, int32_t r, uint16_t id);
// hit_object_no_action for an object whose action is No Action, or, while
// the document is locked, Open Hypertext with an empty text; else
// hit_object_action.
int32_t mouse_object_action_code(const InteractionContext& p, uint16_t id);
// Another drawn object of `level` holds (x, y) and lies strictly inside the
// rectangle (l, t, r, b).
bool mouse_inner_object_at(const InteractionContext& p, int32_t x, int32_t y, int32_t level, int32_t l, int32_t t, int32_t r,
                           int32_t b);
// The test narrows its candidates by grids over the records of the last
// paint. Those of many records are laid out while the program is at rest:
// mouse_hit_test_prepared tells whether any waits to be laid out, and
// mouse_prepare_hit_test lays them out, a turn of `count` records at a
// time, answering true once none is left. A test that comes before answers
// the same, by the records without the grids.
bool mouse_hit_test_prepared(const InteractionContext& p);
bool mouse_prepare_hit_test(const InteractionContext& p, size_t count);

// Both end objects of the link were drawn from levels behind the current one.
bool mouse_link_behind(const InteractionContext& p, uint16_t from, uint16_t to);

// The pointer shape and status description code for a hit code and its
// second id (the orientation of a shape's handles); nothing for a code
// without a pointer.
struct HitCursor {
    int32_t cursor = 0;
    int32_t description = 0;
    friend bool operator==(const HitCursor&, const HitCursor&) = default;
};
std::optional<HitCursor> mouse_hit_cursor(int32_t hit_code, int32_t second_id);

// Converts a client point through the view window's current mapping and
// runs the hit test on the current level. Nothing without a view window.
std::optional<MouseHit> mouse_hit_at_device(const InteractionContext& p, QPoint device);

}  // namespace vp
