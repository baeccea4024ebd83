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
    // A printed page or its preview, which leave out what is not printed.
    bool page = false;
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
        box = union_box(kind == Kind::within ? box : b, b);
        kind = Kind::within;
    }
    friend bool operator==(const DrawnReach&, const DrawnReach&) = default;
};

// One level a paint draws: its overlay pattern and the mappings of its
// overlay and of its items, as set on the target.
struct PaintLevel {
    int32_t level = 0;
    int32_t pattern = 0;
    Mapping overlay;
    Mapping items;
    // Its overlay and items stand at the same place however the view is
    // scrolled (a level far enough behind the base level does not follow the
    // scroll).
    bool still = false;
};

// The levels a paint draws, the deepest first and the base level last (a
// hidden level is left out), and the base level's mapping, which the
// background is painted with.
struct PaintPlan {
    Mapping base;
    std::vector<PaintLevel> levels;
};

// What a paint takes over from the last one, counted in levels of its plan
// from the deepest.
struct PaintReuse {
    // The records of this many levels stand as the last paint left them, and
    // the paint draws those levels from them; it lays out and records the
    // others again.
    size_t records = 0;
    // The background and this many levels (no more than `records`) are put
    // back as the last paints left their pixels instead of being drawn.
    size_t picture = 0;
};

// The records of the last window paint as a paint that measures where the
// drawing reaches may draw from them: whether they were laid out at its
// scale.
struct KeptRecords {
    bool same_scale = false;
};

class LevelRenderer {
public:
    virtual ~LevelRenderer() = default;

    // Empties the per-paint caches: the object rectangles, the device
    // centres of objects drawn from levels behind the current one, and the
    // drawn link boxes, and any picture kept of the levels drawn.
    virtual void clear_caches() = 0;
    // At the start of a paint: what it can take over from the last one. With
    // no records taken over the pipeline empties the caches.
    virtual PaintReuse reuse(const PaintKey&, const PaintPlan&) { return {}; }
    // Puts back the pixels of the background and the first `levels` levels of
    // the plan, with the drawing state the last of them left; false when it
    // cannot, and the paint then draws them.
    virtual bool put_back_picture(DrawContext&, size_t /*levels*/) { return false; }
    // Before and after the paint draws the level at this place of its plan
    // (its overlay and its items).
    virtual void begin_level(DrawContext&, size_t /*index*/) {}
    virtual void end_level(DrawContext&, size_t /*index*/) {}
    // At the end of a paint, with the key as it now stands.
    virtual void paint_done(const PaintKey&) {}
    // Whether the records of the last window paint stand for the current
    // level of a paint of this key as the document now holds it, drawn with
    // the same levels, fonts and choices, whatever its target, scale and
    // place; a page's records stand for a page only, as they leave out what
    // is not printed. Nothing when they do not, or when a paint of this key
    // could not draw from records.
    virtual std::optional<KeptRecords> records_for(const PaintKey&) const { return std::nullopt; }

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
