#include "view/diagram_renderer.h"

#include "appearance/background.h"
#include "links/draw_helpers.h"
#include "links/label_boxes.h"
#include "links/link_render.h"
#include "objects/object_cache.h"
#include "objects/object_labels.h"
#include "objects/object_render.h"
#include "objects/object_target.h"
#include "platform/draw_context.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "view/context.h"
#include "view/view_paint.h"
#include "view/view_position.h"

namespace vp {

void DiagramRenderer::clear_caches() {
    obj_clear_rects(p_);
    link_clear_label_boxes(p_);
}

DiagramRenderer::Generations DiagramRenderer::generations() const {
    return {p_.objects.objrect.generation(), p_.objects.objrect_dp.generation(), p_.links.label_pt.generation()};
}

bool DiagramRenderer::keep_caches(const PaintKey& key) {
    // A printer page is always laid out whole; the records must also be the
    // ones the last paint left, untouched since.
    const bool keep = key.kind == paint_window && last_ == key && recorded_ == generations();
    p_.objects.records_kept = keep;
    return keep;
}

void DiagramRenderer::paint_done(const PaintKey& key) {
    p_.objects.records_kept = false;
    last_ = key;
    recorded_ = generations();
}

void DiagramRenderer::draw_background(DrawContext& dc, int32_t pattern, int32_t /*kind*/) {
    bg_paint(p_, dc, pattern, palette());
}

void DiagramRenderer::draw_overlay(DrawContext& dc, int32_t pattern) { bg_draw_overlay(p_, dc, pattern, palette()); }

PaletteColour DiagramRenderer::palette() {
    return [this](int32_t index) { return obj_palette_color(p_, index).value_or(colour_white); };
}

void DiagramRenderer::select_diagram_font(DrawContext& dc) { dc.set_font(obj_font(p_, font_kind_object)); }

void DiagramRenderer::draw_links_and_objects(DrawContext& dc, int32_t level, int32_t kind) {
    const ViewPosition pos = view_get_position(p_);
    view_draw_links_and_objects(p_, dc, level, kind == paint_printer, LevelPlace{pos.level, pos.zoom_percent});
}

void DiagramRenderer::draw_shapes(DrawContext& dc, int32_t level) { view_draw_shapes(p_, dc, level); }
void DiagramRenderer::draw_points(DrawContext& dc, int32_t level) { view_draw_points(p_, dc, level); }
void DiagramRenderer::draw_frames(DrawContext& dc) { view_draw_frames(p_, dc); }

std::optional<Rct> DiagramRenderer::drawn_object_rect(uint16_t id) const { return obj_get_rect(p_, id); }

std::optional<Pnt> DiagramRenderer::drawn_object_device_centre(uint16_t id) const {
    return obj_get_device_centre(p_, id);
}

std::optional<Rct> DiagramRenderer::drawn_link_ends(uint16_t from, uint16_t to) const {
    const std::optional<LabelPtRec> box = link_get_drawn_box(p_, from, to);
    if (!box) return std::nullopt;
    return Rct{box->x1, box->y1, box->x2, box->y2};
}

}  // namespace vp
