// The drawing of one level's items, the background and the level overlay,
// and the caches of what the last paint drew: what the paint pipeline calls
// for each level (view/view_paint.h). The renderers of objects, links,
// shapes, points and frames and the background painter implement it; while
// none is installed the pipeline sets its mappings and draws nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/draw_context.h"
#include "platform/mapping.h"

namespace vp {

// Everything the records of a paint (the object rectangles, their device
// centres and the link boxes) depend on besides the renderer's own caches.
// Two paints with equal keys record the same, so the second can keep the
// first's records and lay out only what it draws.
struct PaintKey {
    // The document as it stood (every change of any table of it changes
    // this); taken again when the paint ends, since drawing may cache values.
    uint64_t document = 0;
    const DrawContext* target = nullptr;
    int32_t kind = 0;
    int32_t base_level = 0;
    int32_t current_level = 0;
    // The levels drawn, deepest first, each with its mapping. The viewport
    // origins are taken relative to the base level's, so that scrolling the
    // diagram keeps the records: a mapping moved by whole device pixels
    // gives the same diagram units at every place the paint converts.
    struct Level {
        int32_t level = 0;
        Mapping mapping;
        friend bool operator==(const Level&, const Level&) = default;
    };
    std::vector<Level> levels;
    // The base level's viewport origin, kept only while device centres of
    // objects behind the current level are recorded: those move with it.
    Pnt origin;
    FontDesc object_font, alt_font, label_font;
    bool links_hidden = false;
    bool labels_hidden = false;
    friend bool operator==(const PaintKey&, const PaintKey&) = default;
};

// How far the drawing of an item reached in the last paint: nowhere (the
// paint did not draw it), within a box (diagram units of the level it was
// drawn on, corners in any order), or anywhere (its extent is known to no
// box: a scale icon's mark, a dropped text without its column).
struct DrawnReach {
    enum class Kind { nowhere, within, anywhere };
    Kind kind = Kind::nowhere;
    Rct box;
    // Takes in what one drawing reached: a box (corners in any order), or
    // anywhere (none).
    void take_in(const Rct* reached) {
        if (kind == Kind::anywhere) return;
        if (!reached) {
            kind = Kind::anywhere;
            return;
        }
        const Rct& b = *reached;
        const Rct in = kind == Kind::within ? box : Rct{b.left, b.top, b.left, b.top};
        box = Rct{std::min({in.left, b.left, b.right}), std::max({in.top, b.top, b.bottom}),
                  std::max({in.right, b.left, b.right}), std::min({in.bottom, b.top, b.bottom})};
        kind = Kind::within;
    }
    friend bool operator==(const DrawnReach&, const DrawnReach&) = default;
};

class LevelRenderer {
public:
    virtual ~LevelRenderer() = default;

    // Empties the per-paint caches: the object rectangles, the device
    // centres of objects drawn from levels behind the current one, and the
    // drawn link boxes.
    virtual void clear_caches() = 0;
    // At the start of a paint: true when the caches of the last paint were
    // made with an equal key and are still whole, so that this paint draws
    // from them and records nothing; false when the pipeline must empty them.
    virtual bool keep_caches(const PaintKey&) { return false; }
    // At the end of a paint, with the key as it now stands.
    virtual void paint_done(const PaintKey&) {}

    // Fills the whole target with the diagram background of fill kind
    // pattern under the mapping in force; kind 1 the view, -1 a printer page.
    virtual void draw_background(DrawContext& dc, int32_t pattern, int32_t kind) = 0;
    // The overlay pattern of a level (0 draws nothing) under the mapping in
    // force.
    virtual void draw_overlay(DrawContext& dc, int32_t pattern) = 0;
    // Selects the Object font in the diagram size.
    virtual void select_diagram_font(DrawContext& dc) = 0;

    // The items of one level, with the mapping in force: the links to other
    // levels, the objects, the links within the level and the sequence
    // numbers; the free shapes; the plotted points; the Gosub depth frames.
    virtual void draw_links_and_objects(DrawContext& dc, int32_t level, int32_t kind) = 0;
    virtual void draw_shapes(DrawContext& dc, int32_t level) = 0;
    virtual void draw_points(DrawContext& dc, int32_t level) = 0;
    virtual void draw_frames(DrawContext& dc) = 0;

    // Where the last paint's drawing of an object, a link (every record
    // from one object to the other) or a shape (every record with the id)
    // reached: its outline, label, shadow, 3-D edges, arrow heads, label
    // box and marks. The view repaints there when the item changes.
    virtual DrawnReach drawn_object_reach(uint16_t id) const = 0;
    virtual DrawnReach drawn_link_reach(uint16_t from, uint16_t to) const = 0;
    virtual DrawnReach drawn_shape_reach(uint16_t id) const = 0;
};

}  // namespace vp
