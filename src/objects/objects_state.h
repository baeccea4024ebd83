// The run-time state of the objects module: the per-paint geometry cache of
// the objects drawn, the names of pictures and icons already reported as
// unreadable (each is reported once per run, not at every paint), and the
// current icon.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "platform/drawn_table.h"

namespace vp {

// objrect_: one object drawn since the cache was last emptied, with its
// rectangle in the diagram units of its level and the two spread flags of
// the link anchoring.
struct ObjRectRec {
    uint16_t id = 0;
    int32_t level = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t side_spread = 0;
    int32_t top_bottom_spread = 0;
    friend bool operator==(const ObjRectRec&, const ObjRectRec&) = default;
};

// objrect_dp_: the device centre of an object drawn on a level behind the
// current one.
struct ObjRectDpRec {
    uint16_t id = 0;
    int32_t dx = 0, dy = 0;
    friend bool operator==(const ObjRectDpRec&, const ObjRectDpRec&) = default;
};

struct ObjectsState {
    DrawnTable<ObjRectRec> objrect{[](const ObjRectRec& r) { return r.id; }};
    DrawnTable<ObjRectDpRec> objrect_dp{[](const ObjRectDpRec& r) { return r.id; }};
    // Picture files and icon numbers that could not be shown and have been
    // reported; they are drawn with their fallback without a further report.
    std::set<std::string> reported_pictures;
    std::set<int32_t> reported_icons;
    // The icon that "Icon..." gives an object: the one last chosen in the
    // Icon Browser or last seen on an icon object's properties; 201 at start.
    int32_t current_icon = 201;
};

}  // namespace vp
