// The run-time state of the links and shapes module: the per-paint record of
// the links drawn (label_pt_), the defaults of new links (link_defaults_)
// and the line style new shapes receive (line_para_). None is saved with a
// document.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <map>
#include <utility>
#include <optional>
#include <vector>

#include "objects/objects_state.h"
#include "platform/draw_context.h"
#include "links/link_defaults.h"
#include "platform/drawn_table.h"
#include "platform/reach_blocks.h"
#include "formats/fact_table.h"

namespace vp {

struct BRec;
struct SRec;
struct XYRec;

// label_pt_: one link drawn since the cache was last emptied: its end points
// as drawn (the to-end before snapping), its label anchor on the route, the
// point by which its label is picked, and its curvature; and, when its label
// was drawn, where the label's text lies, so that a click on any of its text
// picks it.
struct LabelPtRec {
    uint16_t from = 0;
    uint16_t to = 0;
    int32_t route = 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t px = 0, py = 0;
    int32_t lx = 0, ly = 0;
    int32_t curvature = 0;
    std::optional<TextBox> text;
    // The scale the link was laid out at (ObjectsState::scale).
    uint32_t scale = 0;
    friend bool operator==(const LabelPtRec&, const LabelPtRec&) = default;
};

// line_para_: the radio button of the line style chosen for new shapes.
struct LineParaRec {
    int32_t zero = 0;
    int32_t radio_id = 10304;
    friend bool operator==(const LineParaRec&, const LineParaRec&) = default;
};

// What the drawing of links can reach at every scale: the box of their
// ends as laid out, how long they were then, their pens, whether one of
// them curves and how many characters their labels hold, and the labels of
// the objects at their ends, whose widths at another scale move the ends
// (an end on an object's outline moves by no more than the label's width
// there changed). Joined over many links, it bounds each of them.
// Unbounded where an end can move otherwise (an end on another level, on a
// picture, a symbol or an object whose reach is unbounded).
struct LinkReach {
    Rct ends{};  // left, top (the greater Y), right, bottom
    int64_t length = 0;
    int32_t pen = 0;
    bool curve = false;
    uint32_t label_chars = 0;
    LabelWidths from, to;
    bool any = false;
    bool unbounded = false;

    bool empty() const { return !any; }
    void join(const LinkReach& o) {
        if (o.empty()) return;
        if (empty()) {
            *this = o;
            return;
        }
        ends = union_box(ends, o.ends);
        length = std::max(length, o.length);
        pen = std::max(pen, o.pen);
        curve = curve || o.curve;
        label_chars = std::max(label_chars, o.label_chars);
        // Each end of the many may be either end of one.
        from.join(to);
        from.join(o.from);
        from.join(o.to);
        to = from;
        unbounded = unbounded || o.unbounded;
    }
};

// One link a paint laid out, in drawing order: its ends as drawn (the
// to-end before snapping), the box its line, arrows and label can reach,
// the scale it was laid out at and what it can reach at any scale.
struct LaidOutLink {
    uint16_t from = 0, to = 0;
    uint32_t record = 0;  // the slot of its label_pt_ record
    const BRec* rec = nullptr;
    Pnt e1, e2;
    Rct reach;
    uint32_t scale = 0;
    LinkReach bound;
};

// The links one paint laid out on one level in one phase, found by their
// from-objects. A paint that keeps the records of the last one draws from
// these the links that meet the visible area, without laying out or
// recording the others.
struct LaidOutLinks {
    LaidOutLinks(int32_t l, int32_t ph) : level(l), phase(ph) {}
    int32_t level = 0;
    int32_t phase = 0;
    DrawnTable<LaidOutLink> links{[](const LaidOutLink& l) { return l.from; }, DrawnTable<LaidOutLink>::Size::small};
    // The links' reach by blocks, at every scale and as laid out, for
    // finding those a paint shows.
    BoundBlocks<LaidOutBound<LinkReach>> shown;
};

// The links an edit changed or moved, which a paint keeping the other
// records lays out again: the keys of the changed link records (ascending),
// their records as the link table now holds them, those before every
// unchanged record and those behind every one; and the unchanged links of
// the objects the edit changed, whose ends moved with them.
struct LinksPatch {
    std::vector<uint64_t> keys;
    std::vector<const BRec*> front;
    std::vector<const BRec*> back;
    std::vector<const BRec*> moved;
};

// One free shape of a level and the box its drawing can reach.
struct PlacedShape {
    uint16_t id = 0;
    const SRec* rec = nullptr;
    Rct reach;
};

// The free shapes of one level in drawing order with their reach, taken
// again whenever the shape table has changed since (its generation tells;
// its records are never changed in place), so that a paint finds the shapes
// that meet the visible area by blocks instead of testing every shape of a
// large diagram.
struct LevelShapes {
    explicit LevelShapes(int32_t l) : level(l) {}
    int32_t level = 0;
    std::optional<uint64_t> generation;
    DrawnTable<PlacedShape> shapes{[](const PlacedShape& s) { return s.id; }, DrawnTable<PlacedShape>::Size::small};
    ReachBlocks shown;
};

// The links by the level they are drawn on, the nearer of the levels of
// their two ends (as the first record of each end object stands), each
// level's in table order, as one walk over the link table found them: a
// paint that lays out many levels walks the table once, not once a level.
// They hold while neither the object table nor the link table has changed
// since (their generations tell; a link's record stands as long as the link
// table is unchanged).
struct LinksByLevel {
    bool taken = false;
    uint64_t objects = 0, links = 0;
    std::unordered_map<int32_t, std::vector<const BRec*>> levels;
};

// One plotted point of a level as a paint finds it.
struct PlacedPoint {
    const XYRec* rec = nullptr;
};

// The plotted points of one level, in table order, in the three passes that
// draw them (the dots of symbol 1, the single pixels of symbol 7, the other
// symbols with their labels), each with the box its drawing can reach by
// blocks, so that a paint visits only the points that meet the visible area.
// Taken again whenever the point table has changed since, or the labels
// of the points or their font (the reach of a label) have. The colours the
// last point of a pass leaves selected are kept beside them, so that a paint
// that draws only some of them leaves the drawing state as drawing all does.
struct LevelPoints {
    explicit LevelPoints(int32_t l) : level(l) {}
    int32_t level = 0;
    std::optional<uint64_t> generation;
    int32_t show_xy = 0;
    int64_t label_char = 0;  // the size of a label's character; 0: no labels
    bool label_turned = false;
    static uint16_t no_key(const PlacedPoint&) { return 0; }
    DrawnTable<PlacedPoint> dots{no_key, DrawnTable<PlacedPoint>::Size::small};
    DrawnTable<PlacedPoint> pixels{no_key, DrawnTable<PlacedPoint>::Size::small};
    DrawnTable<PlacedPoint> symbols{no_key, DrawnTable<PlacedPoint>::Size::small};
    ReachBlocks dots_shown, pixels_shown, symbols_shown;
    std::optional<ColourValue> last_pen;   // the colour of the last point of the symbols' pass
    std::optional<ColourValue> last_text;  // of the last one it labels (symbols 2 to 6)
};

struct LinksState {
    LinksState() {
        line_para.append(LineParaRec{});
        link_defaults.append(LinkDefaultsRec{});
    }
    // Found by the from-object's id, then by the to-object's.
    DrawnTable<LabelPtRec> label_pt{[](const LabelPtRec& r) { return r.from; }};
    // Found by their level and phase: a paint of hundreds of levels looks
    // each one up.
    std::map<std::pair<int32_t, int32_t>, LaidOutLinks> laid_out;
    LinksByLevel by_level;
    // Found by their level: a paint of hundreds of levels looks each one up.
    std::map<int32_t, LevelShapes> shapes;
    std::map<int32_t, LevelPoints> points;
    // Set beside the objects' patch when an edit changed objects or links.
    std::optional<LinksPatch> patch;
    // The generations of label_pt that laying out again links of another
    // scale wrote (ObjectsState::scale).
    uint64_t freshened = 0;
    FactTable<LineParaRec> line_para;
    FactTable<LinkDefaultsRec> link_defaults{FactKind::single};
};

}  // namespace vp
