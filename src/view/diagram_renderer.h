// The renderer the view paints with: it hands each pass of the paint
// pipeline to the subsystem that draws those items. Objects are drawn by
// the object drawing (objects/object_render.h); links, free shapes, points
// and Gosub frames by the link drawing (links/link_render.h); the level
// overlays draw nothing yet.
#pragma once

#include <array>

#include "appearance/background.h"
#include "view/level_renderer.h"

namespace vp {

struct ViewContext;

class DiagramRenderer : public LevelRenderer {
public:
    explicit DiagramRenderer(ViewContext& p) : p_(p) {}

    void clear_caches() override;
    bool keep_caches(const PaintKey& key) override;
    void paint_done(const PaintKey& key) override;
    void draw_background(DrawContext& dc, int32_t pattern, int32_t kind) override;
    void draw_overlay(DrawContext& dc, int32_t pattern) override;
    void select_diagram_font(DrawContext& dc) override;
    void draw_links_and_objects(DrawContext& dc, int32_t level, int32_t kind) override;
    void draw_shapes(DrawContext& dc, int32_t level) override;
    void draw_points(DrawContext& dc, int32_t level) override;
    void draw_frames(DrawContext& dc) override;
    DrawnReach drawn_object_reach(uint16_t id) const override;
    DrawnReach drawn_link_reach(uint16_t from, uint16_t to) const override;
    DrawnReach drawn_shape_reach(uint16_t id) const override;

private:
    // The palette's colours, for the background painter.
    PaletteColour palette();
    // The generations of the record tables as a paint left them.
    struct Generations {
        uint64_t rects = 0, centres = 0, links = 0;
        friend bool operator==(const Generations&, const Generations&) = default;
    };
    Generations generations() const;
    // The generation of every table of the document.
    std::array<uint64_t, 11> table_generations() const;
    // Whether the records of the last paint can be brought up to date by
    // laying out again only the objects and links changed since (then sets
    // the patches the paint applies); false when the diagram must be laid
    // out whole.
    bool make_patch(const PaintKey& key);

    ViewContext& p_;
    std::optional<PaintKey> last_;  // the last window paint's key
    Generations recorded_;
    std::array<uint64_t, 11> tables_{};  // as the last window paint left them
    uint64_t objects_read_ = 0, links_read_ = 0, params_read_ = 0;  // the notifier's change logs, read up to
};

}  // namespace vp
