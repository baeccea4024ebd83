// The run-time state of the objects module: the per-paint geometry cache of
// the objects drawn, the names of pictures and icons already reported as
// unreadable (each is reported once per run, not at every paint), and the
// current icon.
#pragma once

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/draw_context.h"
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
    // The scale the object was laid out at (ObjectsState::scale).
    uint32_t scale = 0;
    friend bool operator==(const ObjRectRec&, const ObjRectRec&) = default;
};

// objrect_dp_: the device centre of an object drawn on a level behind the
// current one, the level it was drawn on and the scale it was laid out at
// (ObjectsState::scale).
struct ObjRectDpRec {
    uint16_t id = 0;
    int32_t dx = 0, dy = 0;
    int32_t level = 0;
    uint32_t scale = 0;
    friend bool operator==(const ObjRectDpRec&, const ObjRectDpRec&) = default;
};

// What the label of an object is as wide as at every scale: its width
// range in the fonts it may be in (1 the object font, 2 the alt font; none:
// it has no label that moves anything) and its width in logical units where
// it was laid out, at least and at most. Joined over many objects, it holds
// each of them.
struct LabelWidths {
    TextWidthRange range;
    uint8_t fonts = 0;
    int32_t laid_min = 0, laid_max = 0;

    void join(const LabelWidths& o) {
        if (o.fonts == 0) return;
        if (fonts == 0) {
            *this = o;
            return;
        }
        range.join(o.range);
        fonts |= o.fonts;
        laid_min = std::min(laid_min, o.laid_min);
        laid_max = std::max(laid_max, o.laid_max);
    }
};

// The object font and the alt font at the scale of a target's mapping, for
// what labels add to the reach of objects there.
struct ReachScale {
    TextScale object_font, alt_font;
    // The narrowest and the widest labels of those widths are here; nothing
    // when that is unknown.
    std::optional<std::pair<int64_t, int64_t>> widths(const LabelWidths& w) const {
        int64_t low = w.fonts == 0 ? 0 : INT64_MAX, high = 0;
        for (const TextScale* font : {(w.fonts & 1) ? &object_font : nullptr, (w.fonts & 2) ? &alt_font : nullptr}) {
            if (!font) continue;
            const auto one = font->width(w.range);
            if (!one) return std::nullopt;
            low = std::min(low, one->first);
            high = std::max(high, one->second);
        }
        return std::pair{low, high};
    }
};
// What the drawing of objects can reach at every scale: their places, how
// far their drawing reaches beyond them with a label of no width and
// height, the narrowest width their labels wrap into (0: they do not wrap,
// and their reach up and down does not grow with them), their labels' line
// height and widths. At one scale their labels' widths there add to it
// (obj_reach_box). Joined over many objects, it bounds each of them.
// Unbounded for what the request does not bound (pictures, symbols,
// fixed-width bars, dropped texts, labels with control characters).
struct ObjectReach {
    Rct places{};  // left, top (the greater Y), right, bottom
    int32_t beyond_x = 0, beyond_y = 0;
    int32_t column = 0;
    int32_t line = 0;
    LabelWidths label;
    bool any = false;
    bool unbounded = false;

    bool empty() const { return !any; }
    void join(const ObjectReach& o) {
        if (o.empty()) return;
        if (empty()) {
            *this = o;
            return;
        }
        places = union_box(places, o.places);
        beyond_x = std::max(beyond_x, o.beyond_x);
        beyond_y = std::max(beyond_y, o.beyond_y);
        column = column == 0 ? o.column : o.column == 0 ? column : std::min(column, o.column);
        line = std::max(line, o.line);
        label.join(o.label);
        unbounded = unbounded || o.unbounded;
    }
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
    // Its slot in objrect (0: it recorded none), the scale it was laid out
    // at and what it can reach at any scale.
    uint32_t record = 0;
    uint32_t scale = 0;
    ObjectReach bound;
    // Its slot in objrect_dp, when it lies behind the current level (0:
    // none).
    uint32_t centre = 0;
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
    // The objects' reach by blocks, at every scale and as laid out, for
    // finding those a paint shows.
    BoundBlocks<LaidOutBound<ObjectReach>> shown;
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

// The records of a paint at one scale stand in their places after a paint
// at another (a zoom step), which lays out again only what it shows; this
// is what the others are laid out again with where a reader needs them: the
// levels the paint drew and the mapping it drew each at, how it drew them
// (the current level, the zoom, the client area's height), where the canvas
// lay in the units of the base level (every object whose drawing can reach
// that is laid out at the paint's scale), how far the change logs of the
// document were read when it ended (what changed since is laid out again by
// the next paint, not before it), and contexts of its own that measure the
// labels and draw nothing: one a level for its objects, one for the links.
struct StaleLayout {
    struct Level {
        explicit Level(int32_t l) : level(l) {}
        int32_t level = 0;
        Mapping mapping;
        QImage device{1, 1, QImage::Format_RGB32};
        DrawContext dc{&device};
        // What lays out its objects, kept while one paint lasts, and the
        // scale of its fonts at the mapping, once asked.
        std::shared_ptr<void> painting;
        std::optional<ReachScale> scale;
    };
    // Deepest first, the base level last, as the paint drew them.
    std::vector<std::unique_ptr<Level>> levels;
    int32_t current_level = 0;
    double zoom_percent = 100;
    int32_t client_height = 0;
    Rct shown{};
    uint64_t objects_read = 0, links_read = 0;
    // Where laying out the rest in turns has come to since that paint: the
    // level (its place in `levels`), the next slot of its laid-out objects,
    // and of its links of either phase (obj_bring_next_up_to_date,
    // link_bring_next_up_to_date).
    size_t level_at = 0;
    uint32_t objects_from = 0;
    uint32_t links_from[2] = {0, 0};
    // A paint at another scale left records to lay out again; false once
    // they were all laid out in turns.
    bool rest_to_lay_out = false;
    QImage device{1, 1, QImage::Format_RGB32};
    DrawContext dc{&device};

    // The level as the paint drew it; nothing when it drew no such level.
    Level* level_of(int32_t level) const {
        for (const std::unique_ptr<Level>& l : levels)
            if (l->level == level) return l.get();
        return nullptr;
    }
};

// A paint that measures where the drawing of its level reaches (the fit of
// the view and of the print) over the records the last window paint left:
// it draws, at its own scale, the objects and links its target's visible
// area selects from those records, and records and lays out nothing. The
// scale number its target draws at: the records' own (ObjectsState::scale)
// when it draws at their scale, else a number no record has
// (reach_measure_scale_other and up), one for each such paint. The
// rectangles of the objects it drew, as it drew them, stand in for their
// records while it lasts (the column of a dropped text, the ends of a link).
struct ReachMeasure {
    uint64_t scale = 0;
    std::unordered_map<uint16_t, ObjRectRec> rects;
    // The levels the measured paint draws behind the current one, deepest
    // first, with their mappings on its target (and what lays out their
    // objects there, once asked); how it draws them: the current level and
    // the zoom, on a printer or not, as a page (which leaves out the objects
    // not printed) or not; and the device centres of their objects at the
    // ends of the level's links, as that paint draws them, once found
    // (nothing: it draws none).
    struct Behind {
        int32_t level = 0;
        Mapping mapping;
        std::shared_ptr<void> painting;
        std::optional<ReachScale> scale;
    };
    std::vector<Behind> behind;
    int32_t current_level = 0;
    double zoom_percent = 100;
    bool printer = false, page = false;
    std::unordered_map<uint16_t, std::optional<Pnt>> centres;
};
inline constexpr uint64_t reach_measure_scale_other = uint64_t(1) << 40;

struct ObjectsState {
    DrawnTable<ObjRectRec> objrect{[](const ObjRectRec& r) { return r.id; }};
    DrawnTable<ObjRectDpRec> objrect_dp{[](const ObjRectDpRec& r) { return r.id; }};
    // Found by their level: a paint of hundreds of levels looks each one up.
    std::map<int32_t, LaidOutLevel> laid_out;
    // Set for a paint that draws from the records of the last one.
    bool records_kept = false;
    // Set with records_kept when an edit changed some objects or links.
    std::optional<ObjectsPatch> patch;
    // Set with records_kept while a paint measures over the records.
    std::optional<ReachMeasure> measuring;
    // The scale of the last paint: counted on by each paint at another scale
    // that keeps the records of the one before. A record or laid-out item of
    // another scale is laid out again where it is needed; while there may
    // be such, `stale` tells how.
    uint32_t scale = 0;
    std::unique_ptr<StaleLayout> stale;
    // The generations of objrect and of objrect_dp that laying out such
    // records again wrote: they leave what the last paint recorded as it
    // was.
    uint64_t freshened = 0, centres_freshened = 0;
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
