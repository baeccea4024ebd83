// The run-time state of the objects module: the per-paint geometry cache of
// the objects drawn, the names of pictures and icons already reported as
// unreadable (each is reported once per run, not at every paint), and the
// current icon.
#pragma once

#include <cstdint>
#include <QImage>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/drawn_table.h"
#include "platform/reach_blocks.h"
#include "platform/mapping.h"
#include "platform/picture_cache.h"

namespace vp {

struct JRec;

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

// One object a paint laid out, in drawing order, and the box its drawing
// can reach: known before drawing for the shapes sized from the request
// (icons among them), once drawn for the others (pictures, symbols,
// fixed-width bars), a dropped text taking in its column. Unbounded only
// for what can reach anywhere (the scale icon's mark, a dropped text
// without a column), which is drawn whenever anything is.
struct LaidOutObject {
    uint16_t id = 0;
    const JRec* rec = nullptr;
    Rct reach;
    bool bounded = false;
};

// The objects one paint laid out on one level, found by their ids. A paint
// that keeps the records of the last one (nothing they depend on has
// changed, or only the objects an edit changed, which it lays out again)
// draws from these the objects that meet the visible area, without laying
// out or recording the others. The records point into the document's
// tables, whose other records stand while the records are kept.
struct LaidOutLevel {
    explicit LaidOutLevel(int32_t l) : level(l) {}
    int32_t level = 0;
    DrawnTable<LaidOutObject> objects{[](const LaidOutObject& o) { return o.id; }, DrawnTable<LaidOutObject>::Size::small};
    // The objects' reach by blocks, for finding those a paint shows.
    ReachBlocks shown;
};

// The objects an edit changed, which a paint keeping the other records lays
// out again: their ids, ascending, and their records as the object table now
// holds them, those standing before every unchanged record (in table order)
// and those behind every one.
struct ObjectsPatch {
    std::vector<uint16_t> ids;
    std::vector<const JRec*> front;
    std::vector<const JRec*> back;
    // A changed record of the painted level that stands among unchanged ones
    // (an undo put it back where it stood), with the slots between its
    // neighbours' in the level's laid-out objects and in objrect where its
    // records go.
    struct Between {
        const JRec* rec = nullptr;
        uint32_t laid_out_slot = 0;
        uint32_t rect_slot = 0;
    };
    std::vector<Between> between;
};

struct ObjectsState {
    DrawnTable<ObjRectRec> objrect{[](const ObjRectRec& r) { return r.id; }};
    DrawnTable<ObjRectDpRec> objrect_dp{[](const ObjRectDpRec& r) { return r.id; }};
    // Found by their level: a paint of hundreds of levels looks each one up.
    std::map<int32_t, LaidOutLevel> laid_out;
    // Set for a paint that draws from the records of the last one.
    bool records_kept = false;
    // Set with records_kept when an edit changed some objects or links.
    std::optional<ObjectsPatch> patch;
    // Picture files that could not be shown and have been reported; they are
    // drawn with their fallback without a further report.
    std::set<std::string> reported_pictures;
    // Picture files, decoded once per file, size and modification time.
    PictureCache pictures;
    // The built-in stand-in of a missing "cat.bmp", rendered once.
    std::map<int32_t, QImage> builtin_icons;
    // The icon that "Icon..." gives an object: the one last chosen in the
    // Icon Browser or last seen on an icon object's properties; 201 at start.
    int32_t current_icon = 201;
};

}  // namespace vp
