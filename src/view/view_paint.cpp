#include "view/view_paint.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "objects/object_labels.h"
#include "objects/object_render.h"
#include "objects/palette_service.h"
#include "platform/colours.h"
#include "platform/draw_context.h"
#include "platform/draw_limits.h"
#include "store/current_colour.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "view/context.h"
#include "view/level_renderer.h"
#include "view/print_setup_service.h"
#include "view/view_events.h"
#include "view/view_position.h"
#include "view/view_redraw.h"
#include "view/view_window.h"

namespace vp {

namespace {

// The palette's white, the background of a preview with "White Background".
constexpr int32_t colour_index_white = 15;

// How many times larger the second mapping draws than the first, across.
double enlargement(const Mapping& from, const Mapping& to) {
    const auto across = [](const Mapping& m) {
        return m.window_ext.x == 0 ? 0.0 : std::abs(double(m.viewport_ext.x) / m.window_ext.x);
    };
    const double a = across(from), b = across(to);
    return a > 0 && b > 0 ? b / a : 1.0;
}

ColourValue palette_colour(ViewContext& p, int32_t index) {
    if (std::optional<int32_t> c = p.services.palette->tbar_palette_color(index)) return ColourValue(*c);
    return default_palette_colour(index).value_or(colour_black);
}

// On a printer page an object too small to show its figure on paper still
// leaves a dot a reader sees, every line is wide enough to read in any
// viewer, and hatches stand as far apart as the preview shows them.
void set_paper_minimums(ViewContext& p, DrawContext& dc) {
    const double per_mm = dc.device_pixels_per_mm();
    dc.set_smallest_dot(int(std::ceil(smallest_printed_dot_mm * per_mm)));
    dc.set_smallest_line(smallest_printed_line_mm * per_mm);
    if (ViewWindow* w = view_get_view_inst(p)) dc.set_pattern_scale(enlargement(w->draw_context().mapping(), dc.mapping()));
}

void reset_paper_minimums(DrawContext& dc) {
    dc.set_smallest_dot(1);
    dc.set_smallest_line(1);
    dc.set_pattern_scale(1);
}

// The box of the device rectangle, in the logical units of the mapping in
// force.
Rct logical_reach(const DrawContext& dc, const QRectF& box) {
    const QRect d = box.toAlignedRect();
    return dc.mapping().to_logical(Rct{d.left(), d.top(), d.left() + d.width(), d.top() + d.height()});
}

}  // namespace

std::optional<PrintPageSetup> view_print_preview(const ViewContext& p) {
    if (!view_has_modeless_dlg(p, dlg_print)) return std::nullopt;
    return p.services.print_setup->print_page_setup();
}

int32_t view_background_colour(const ViewContext& p) {
    const std::optional<PrintPageSetup> preview = view_print_preview(p);
    if (preview && preview->white_background) return colour_index_white;
    return doc_get_param(p.doc, param_background_colour);
}

namespace {

Mapping window_mapping(ViewContext& p, QSize client, const LevelShift& shift) {
    const ViewPosition pos = view_get_position(p);
    ViewWindow* w = view_get_view_inst(p);
    ScreenMappingInput in;
    in.client_width = client.width();
    in.client_height = client.height();
    in.scroll_x = pos.x;
    in.scroll_y = pos.y;
    in.zoom = pos.zoom;
    in.reduction = shift.reduction;
    in.offset_x = shift.offset_x;
    in.offset_y = shift.offset_y;
    in.slideshow = menu_is_checked(p, mid_start_slideshow) != 0;
    in.screen_width = w ? w->screen_width() : 640;
    return screen_mapping(in);
}

}  // namespace

Mapping view_window_mapping(ViewContext& p, QSize client) { return window_mapping(p, client, LevelShift{}); }

bool view_setup_mapping(ViewContext& p, PaintTarget& target, const LevelShift& shift, const PagePlacement& place) {
    const ViewPosition pos = view_get_position(p);
    if (target.kind == paint_window) {
        target.dc.set_mapping(window_mapping(p, target.size, shift));
        return true;
    }
    if (target.kind == paint_printer) {
        const PageMapping area = view_page_mapping(p);
        PrinterMappingInput in;
        in.print_area = area.area;
        in.columns = area.columns;
        in.rows = area.rows;
        in.reduction = shift.reduction;
        in.offset_x = shift.offset_x;
        in.offset_y = shift.offset_y;
        in.scale = place.scale;
        in.page_x = place.page_x;
        in.page_y = place.page_y;
        in.page_width = target.size.width();
        in.page_height = target.size.height();
        in.zoom = pos.zoom;
        const std::optional<Mapping> m = printer_mapping(in);
        if (!m) return false;
        target.dc.set_mapping(*m);
        return true;
    }
    return false;
}

std::optional<int32_t> view_printed_font_pixels(ViewContext& p, QSize page, const PagePlacement& place) {
    LevelRenderer* r = p.services.renderer;
    QImage measure(1, 1, QImage::Format_RGB32);
    DrawContext dc(&measure);
    PaintTarget target{dc, paint_printer, page};
    if (!r || !view_setup_mapping(p, target, LevelShift{}, place)) return std::nullopt;
    r->select_diagram_font(dc);
    return dc.device_font_pixels();
}

int32_t view_base_level(const ViewContext& p) {
    const int32_t from = doc_get_param(p.doc, param_display_from_level);
    return from == 0 ? view_get_position(p).level : from - display_from_level_offset;
}

namespace {

// The levels the paint draws with their mappings; the base level's mapping
// is left in force.
PaintPlan plan_levels(ViewContext& p, PaintTarget& target, const PagePlacement& place) {
    const int32_t count = doc_get_param(p.doc, param_lower_levels_count);
    const int32_t reduce = doc_get_param(p.doc, param_lower_levels_reduce);
    const int32_t offset_x = doc_get_param(p.doc, param_lower_levels_offset_x);
    const int32_t offset_y = doc_get_param(p.doc, param_lower_levels_offset_y);
    const int32_t base = view_base_level(p);
    const int64_t top = int64_t(base) + std::max(count, 0);
    const int32_t overlay_size = doc_get_param(p.doc, param_level_pattern_percent);
    PaintPlan plan;
    for (int64_t level = top; level >= base; --level) {
        const int32_t lev = int32_t(level);
        const int32_t pattern = doc_get_param(p.doc, param_level_pattern_key(lev));
        if (pattern == level_pattern_hidden) continue;
        const LevelShift shift = level_shift(reduce, offset_x, offset_y, lev - base);
        LevelShift overlay = shift;
        overlay.reduction = int32_t(int64_t(shift.reduction) - 10 * int64_t(overlay_size) + 80);
        PaintLevel l{lev, pattern, {}, {}, false};
        view_setup_mapping(p, target, overlay, place);
        l.overlay = target.dc.mapping();
        view_setup_mapping(p, target, shift, place);
        l.items = target.dc.mapping();
        l.still = target.kind == paint_window && !screen_mapping_follows_scroll(shift.reduction) &&
                  (pattern == 0 || !screen_mapping_follows_scroll(overlay.reduction));
        plan.levels.push_back(l);
    }
    // The base level's mapping stays in force for hit tests and redraw
    // requests, also when the base level is hidden and a deeper level's
    // mapping was the last one set.
    view_setup_mapping(p, target, LevelShift{}, place);
    plan.base = target.dc.mapping();
    return plan;
}

uint64_t document_generation(const Document& d) {
    uint64_t g = 0;
    d.for_each_table([&](const auto& t) { g = std::max(g, t.generation()); });
    return g;
}

PaintKey paint_key(ViewContext& p, const PaintTarget& target, const std::vector<PaintLevel>& plan) {
    PaintKey k;
    k.document = document_generation(p.doc);
    k.target = &target.dc;
    k.kind = target.kind;
    k.base_level = view_base_level(p);
    k.current_level = view_get_position(p).level;
    const Pnt origin = target.dc.mapping().viewport_org;
    for (const PaintLevel& l : plan) {
        PaintKey::Level level{l.level, l.items};
        level.mapping.viewport_org = {l.items.viewport_org.x - origin.x, l.items.viewport_org.y - origin.y};
        k.levels.push_back(level);
    }
    if (!p.objects.objrect_dp.empty()) k.origin = origin;
    k.object_font = obj_font(p, font_kind_object);
    k.alt_font = obj_font(p, font_kind_alt);
    k.label_font = obj_font(p, font_kind_label);
    k.links_hidden = menu_is_checked(p, mid_links_hidden) != 0;
    k.labels_hidden = menu_is_checked(p, mid_labels_hidden) != 0;
    k.page = target.kind == paint_printer || view_print_preview(p).has_value();
    return k;
}

// Whether the paint is the print preview's over the records of the last
// paint, every level of it, with as many items as make a paint long: it is
// then drawn in turns, between which the program answers. Nothing of it
// lays out records anew, so that the records stand whole between turns.
bool drawn_in_turns(const ViewContext& p, const PaintTarget& target, const PaintPlan& plan, const PaintReuse& reuse) {
    if (!target.turn || target.kind != paint_window || target.reach || !view_print_preview(p)) return false;
    if (plan.levels.empty() || reuse.records != plan.levels.size() || reuse.picture != 0) return false;
    const Document& d = p.doc;
    return d.j.size() + d.b.size() + d.s.size() + d.xy.size() >= p.view.paint_turns.records_least;
}

}  // namespace

DiagramPaintScope::DiagramPaintScope(ViewContext& p) : count_(p.view.paints_running) { ++count_; }
DiagramPaintScope::~DiagramPaintScope() { --count_; }

bool view_paint(ViewContext& p, PaintTarget& target, const PagePlacement& place) {
    const DiagramPaintScope running(p);
    LevelRenderer* r = p.services.renderer;
    const int32_t fill = doc_get_param(p.doc, param_background_pattern);
    if (!view_setup_mapping(p, target, LevelShift{}, place)) {
        if (r) r->clear_caches();
        return false;
    }
    const PaintPlan plan = plan_levels(p, target, place);
    PaintKey key = paint_key(p, target, plan.levels);
    // Unless what the records depend on has changed, the records of the last
    // paint stand and only what meets the canvas is laid out and drawn.
    const PaintReuse reuse = r ? r->reuse(key, plan) : PaintReuse{};
    if (r && reuse.records == 0) r->clear_caches();
    // A paint in turns goes on where its last turn stopped; any other paint
    // draws anew on a fresh ground.
    const bool in_turns = drawn_in_turns(p, target, plan, reuse);
    if (target.turn && !in_turns) target.turn->steps_done = 0;
    if (!in_turns || target.turn->steps_done == 0) target.dc.set_white_paper(false);
    // A paint cut short leaves records that no later paint may keep.
    struct Unfinished {
        LevelRenderer* r;
        ~Unfinished() {
            if (r) r->clear_caches();
        }
    } unfinished{r};
    // On the window only the canvas can show anything: items wholly outside
    // it are laid out and recorded but not drawn. A printer page is drawn
    // whole. A turn that leaves steps to the next keeps the white paper's
    // ground for them.
    struct PaintArea {
        DrawContext& dc;
        bool ground_kept = false;
        ~PaintArea() {
            dc.end_turn();
            dc.set_visible_area(std::nullopt);
            if (!ground_kept) dc.set_white_paper(false);
            reset_paper_minimums(dc);
        }
    } visible{target.dc};
    if (in_turns) {
        const PaintTurns& turns = p.view.paint_turns;
        target.dc.begin_turn(target.turn->steps_done, std::chrono::milliseconds(turns.turn_ms), turns.steps_most);
    }
    if (target.kind == paint_window && !target.reach) target.dc.set_visible_area(QRect(QPoint(0, 0), target.size));
    if (target.kind == paint_printer) set_paper_minimums(p, target.dc);
    // The deepest levels may be put back as the last paints drew them.
    size_t first = 0;
    // The print preview and its pages have a plain background: white paper
    // while "White Background" is ticked (also while the palette is
    // inverted), else the document's colour. On white paper the lines and
    // texts that read on the screen's background but not on the paper print
    // in a dark colour of their hue, and the preview shows them as they will
    // print.
    if (const std::optional<PrintPageSetup> preview = view_print_preview(p)) {
        const QSize size = target.dc.device_size();
        const Rct all = target.dc.mapping().to_logical(Rct{0, 0, size.width(), size.height()});
        const ColourValue paper =
            preview->white_background ? colour_white : palette_colour(p, view_background_colour(p));
        if (target.dc.step()) target.dc.fill_rect(all, Brush::solid(paper));
        target.dc.set_white_paper(paper == colour_white);
    } else if (r && reuse.picture > 0 && r->put_back_picture(target.dc, reuse.picture)) {
        first = reuse.picture;
    } else if (r) {
        r->draw_background(target.dc, fill, target.kind);
    }
    if (r && first == 0) r->select_diagram_font(target.dc);
    for (size_t i = first; i < plan.levels.size(); ++i) {
        const PaintLevel& l = plan.levels[i];
        if (r) r->begin_level(target.dc, i);
        target.dc.set_mapping(l.overlay);
        if (r && target.dc.step()) r->draw_overlay(target.dc, l.pattern);
        target.dc.set_mapping(l.items);
        view_draw_level(p, target, l.level);
        if (r) r->end_level(target.dc, i);
    }
    view_setup_mapping(p, target, LevelShift{}, place);
    unfinished.r = nullptr;
    if (in_turns) {
        target.turn->steps_drawn = target.dc.end_turn();
        visible.ground_kept = target.turn->steps_drawn.has_value();
    }
    if (r) {
        key.document = document_generation(p.doc);
        key.origin = p.objects.objrect_dp.empty() ? Pnt{} : target.dc.mapping().viewport_org;
        r->paint_done(key);
    }
    // Until the last turn, what the canvas shows is not all laid out at its
    // scale: a reader of records lays out what it reads.
    if (visible.ground_kept && p.objects.stale) p.objects.stale->shown = Rct{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
    return true;
}

namespace {

// The items of one level with the mapping in force: shapes before or after
// the links and objects as parameter 59 says, then the points.
void draw_level_items(ViewContext& p, PaintTarget& target, int32_t level) {
    LevelRenderer* r = p.services.renderer;
    if (!r) return;
    const int32_t order = doc_get_param(p.doc, param_shapes_behind_objects);
    // A pass numbered 1 draws nothing: parameter 59 = 1 draws the shapes
    // first and the links and objects over them, 0 the other way round.
    auto links_and_objects = [&](int64_t pass) {
        if (pass != 1) r->draw_links_and_objects(target.dc, level, target.kind);
    };
    links_and_objects(order);
    r->draw_shapes(target.dc, level);
    links_and_objects(int64_t(order) + 1);
    r->draw_points(target.dc, level);
}

// The box, in the level's units, that the places of what the level holds
// span: its objects' places and the middles of its shapes and points. The
// drawing of the outermost of them reaches at least as far, as a rule.
std::optional<Rct> level_places(const ViewContext& p, int32_t level) {
    std::optional<Rct> box;
    const auto take = [&](int64_t x, int64_t y) {
        const Pnt at{int32_t(x), int32_t(y)};
        box = box ? union_box(*box, Rct{at.x, at.y, at.x, at.y}) : Rct{at.x, at.y, at.x, at.y};
    };
    for (const JRec& o : doc_each_object_on_level(p.doc, level)) take(draw_coord(o.x), draw_coord(o.y));
    for (const SRec& s : doc_each_shape_on_level(p.doc, level))
        take((int64_t(s.left) + s.right) / 2, (int64_t(s.top) + s.bottom) / 2);
    for (const XYRec& pt : doc_each_point_on_level(p.doc, level)) take(pt.x, pt.y);
    return box;
}

// Where the drawing of the current level reaches on the target, measured
// over the records the last window paint left instead of laying the level
// out afresh: only the items whose reach, as the records bound it, can
// leave a box already measured are drawn, at the target's scale, the links
// to levels behind ending where the target's paint draws their objects. A
// first round takes the box of the places of the level's items for
// measured and measures what can reach beyond it; when the drawing measured
// does not hold that box, a second round measures what can reach beyond
// what the first found. With `within`, only what can reach beyond that box
// is drawn, and the box its drawing reaches answered (inside `within` when
// nothing reaches beyond it). Nothing (not even an empty answer) when the
// records do not stand for the target's paint; the records are left as
// they were.
std::optional<std::optional<Rct>> reach_over_records(ViewContext& p, PaintTarget& target, const Rct* within) {
    LevelRenderer* r = p.services.renderer;
    const PagePlacement place{1, 0.5, 0.5};
    if (!r || !view_setup_mapping(p, target, LevelShift{}, place)) return std::nullopt;
    const PaintPlan plan = plan_levels(p, target, place);
    const std::optional<KeptRecords> kept = r->records_for(paint_key(p, target, plan.levels));
    if (!kept) return std::nullopt;
    const ViewPosition pos = view_get_position(p);
    const auto current = std::find_if(plan.levels.begin(), plan.levels.end(),
                                      [&](const PaintLevel& l) { return l.level == pos.level; });
    if (current == plan.levels.end()) return std::nullopt;
    DrawContext& dc = target.dc;
    dc.set_mapping(current->items);
    struct Measuring {
        ViewContext& p;
        DrawContext& dc;
        ~Measuring() {
            p.objects.records_kept = false;
            p.objects.measuring.reset();
            dc.set_hidden_area(std::nullopt);
            reset_paper_minimums(dc);
        }
    } measuring{p, dc};
    p.objects.records_kept = true;
    ReachMeasure& m = p.objects.measuring.emplace();
    m.scale = kept->same_scale ? p.objects.scale : reach_measure_scale_other + ++p.view.measures_taken;
    // The links to the levels behind end where the paint draws their
    // objects.
    for (auto l = plan.levels.begin(); l != current; ++l)
        if (l->level > pos.level) m.behind.push_back(ReachMeasure::Behind{l->level, l->items, nullptr, std::nullopt});
    m.current_level = pos.level;
    m.zoom_percent = pos.zoom / 100.0;
    m.printer = target.kind == paint_printer;
    m.page = m.printer || view_print_preview(p).has_value();
    if (target.kind == paint_printer) set_paper_minimums(p, dc);
    r->select_diagram_font(dc);
    const int32_t level = pos.level;
    const auto measure = [&](const std::optional<QRect>& measured) {
        dc.set_hidden_area(measured);
        dc.begin_reach();
        draw_level_items(p, target, level);
        return dc.end_reach();
    };
    // Whether anything reaches beyond a box: only what can is drawn.
    if (within) {
        const std::optional<QRectF> beyond = measure(device_rect(dc.mapping().to_device(*within)));
        return beyond ? std::optional<Rct>(logical_reach(dc, *beyond)) : std::optional<Rct>();
    }
    std::optional<QRect> seed;
    if (const std::optional<Rct> places = level_places(p, level)) seed = device_rect(dc.mapping().to_device(*places));
    std::optional<QRectF> box = measure(seed);
    if (seed && !(box && box->contains(QRectF(*seed)))) {
        const std::optional<QRectF> beyond = measure(box ? std::optional(box->toAlignedRect()) : std::nullopt);
        if (beyond) box = box ? box->united(*beyond) : beyond;
    }
    if (!box) return std::optional<Rct>();
    return std::optional<Rct>(logical_reach(dc, *box));
}

}  // namespace

namespace {

bool inside(const Rct& e, const Rct& box) {
    return e.left >= box.left && e.right <= box.right && e.top <= box.top && e.bottom >= box.bottom;
}

// Where the drawing of the current level reaches on the target (kind), or,
// with `within`, where the drawing that can reach beyond that box does.
std::optional<Rct> drawn_reach(ViewContext& p, int32_t kind, const Rct* within) {
    LevelRenderer* r = p.services.renderer;
    ViewWindow* w = view_get_view_inst(p);
    if (!r || !w) return std::nullopt;
    QSize size = w->client_size();
    // The window's mapping follows the view's place and zoom now, as its
    // next paint will set it: the page's print area is read off it.
    PaintTarget window{w->draw_context(), paint_window, size};
    view_setup_mapping(p, window, LevelShift{}, PagePlacement{});
    if (kind == paint_printer) {
        const std::optional<PrintPageSetup> page = view_print_preview(p);
        if (!page) return std::nullopt;
        size = QSize(page->page_width, page->page_height);
    }
    // Everything is drawn as on the target, on a pixel alone: what lies
    // beyond it is measured, not drawn. The contexts are kept, and with
    // them the widths of the texts they measured: a fit measures again at
    // the zoom it comes to.
    struct Measures {
        QImage pixels[2] = {QImage(1, 1, QImage::Format_RGB32), QImage(1, 1, QImage::Format_RGB32)};
        DrawContext window{&pixels[0]}, page{&pixels[1]};
    };
    if (!p.view.measures) p.view.measures = std::make_shared<Measures>();
    Measures& m = *static_cast<Measures*>(p.view.measures.get());
    DrawContext& dc = kind == paint_window ? m.window : m.page;
    std::optional<Rct> reach;
    PaintTarget target{dc, kind, size, &reach};
    // What the last window paint laid out is measured from its records.
    if (const std::optional<std::optional<Rct>> kept = reach_over_records(p, target, within)) {
        dc.end();
        return *kept;
    }
    // Otherwise the level is laid out and measured whole.
    view_paint(p, target, PagePlacement{1, 0.5, 0.5});
    dc.end();
    // The records now are those of this paint: the window lays out anew.
    view_invalidate(p);
    return reach;
}

}  // namespace

std::optional<Rct> view_drawn_extent(ViewContext& p, int32_t kind) { return drawn_reach(p, kind, nullptr); }

bool view_drawn_inside(ViewContext& p, int32_t kind, const Rct& box) {
    const std::optional<Rct> reach = drawn_reach(p, kind, &box);
    return !reach || inside(*reach, box);
}

void view_draw_level(ViewContext& p, PaintTarget& target, int32_t level) {
    LevelRenderer* r = p.services.renderer;
    const bool measured = target.reach && level == view_get_position(p).level;
    if (measured) target.dc.begin_reach();
    draw_level_items(p, target, level);
    if (measured)
        if (const std::optional<QRectF> box = target.dc.end_reach()) *target.reach = logical_reach(target.dc, *box);
    if (r) r->draw_frames(target.dc);
    // The frame of the print area is part of the window's picture: the
    // window's paint alone draws it.
    if (ViewWindow* w = view_get_view_inst(p); w && &target.dc == &w->draw_context()) draw_page_mapping(p, target.kind);
}

int32_t view_drawing_colour(ViewContext& p) {
    const int32_t background = view_background_colour(p);
    const int32_t index = doc_current_colour(p).index;
    if (index == background) return 15 - ((index % 16 + 16) % 16);
    return index;
}

int32_t view_contrast_colour(const ViewContext& p) {
    const int32_t background = view_background_colour(p);
    if (background < 11 || (background >= 16 && background <= 25)) return 15;
    return 0;
}

namespace {

// The frame of the page and the lines between its parts.
void draw_page_frame(DrawContext& dc, const Rct& f, int32_t parts_position) {
    dc.rectangle(f);
    const int32_t mx = (f.left + f.right) / 2, my = (f.top + f.bottom) / 2;
    switch (parts_position) {
    case 1: dc.line(mx, f.top, mx, f.bottom); break;
    case 2: dc.line(f.left, my, f.right, my); break;
    case 3:
        dc.line(f.left, my, f.right, my);
        dc.line(mx, f.top, mx, f.bottom);
        break;
    case 4: {
        const int32_t y1 = (2 * f.top + f.bottom) / 3, y2 = (f.top + 2 * f.bottom) / 3;
        const int32_t x1 = (2 * f.left + f.right) / 3, x2 = (f.left + 2 * f.right) / 3;
        dc.line(f.left, y1, f.right, y1);
        dc.line(f.left, y2, f.right, y2);
        dc.line(x1, f.top, x1, f.bottom);
        dc.line(x2, f.top, x2, f.bottom);
        break;
    }
    default: break;
    }
}

}  // namespace

namespace {

// The frame of the print area on the client area and its parts, for the
// view mapping given; nothing without the Print dialog or a page.
struct PageFrame {
    Mapping on_client;  // the mapping the frame is drawn with
    PageParts parts;
    PageMapping area;
};
std::optional<PageFrame> page_frame_on(const ViewWindow& w, const Mapping& view, const PrintPageSetup& setup) {
    const std::optional<Rct> frame = page_frame(setup.page_width, setup.page_height);
    if (!frame) return std::nullopt;
    const QSize client = w.client_size();
    const PageParts parts = page_parts(setup.parts_position, *frame);
    return PageFrame{page_frame_mapping(view, client.width(), client.height()), parts,
                     PageMapping{page_area_in_view(view, client.width(), client.height(), parts.frame), parts.columns,
                                 parts.rows}};
}

}  // namespace

PageMapping view_page_mapping(ViewContext& p) {
    ViewWindow* w = view_get_view_inst(p);
    const std::optional<PrintPageSetup> setup = view_print_preview(p);
    if (!w || !setup) return PageMapping{};
    const std::optional<PageFrame> f = page_frame_on(*w, view_window_mapping(p, w->client_size()), *setup);
    return f ? f->area : PageMapping{};
}

PageMapping draw_page_mapping(ViewContext& p, int32_t mode) {
    const PageMapping none{};
    if (mode != paint_window) return none;
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return none;
    const std::optional<PrintPageSetup> setup = view_print_preview(p);
    if (!setup) return none;
    DrawContext& dc = w->draw_context();
    const Mapping view = dc.mapping();
    const std::optional<PageFrame> f = page_frame_on(*w, view, *setup);
    if (!f) return none;
    const int32_t background = view_background_colour(p);
    const ColourValue colour =
        setup->white_background ? colour_black : palette_colour(p, 15 - ((background % 16 + 16) % 16));
    dc.set_mapping(f->on_client);
    dc.set_pen(Pen{PenStyle::dot, 0, colour});
    dc.set_brush(Brush::hollow());
    if (dc.step()) draw_page_frame(dc, f->parts.frame, setup->parts_position);
    dc.set_mapping(view);
    return f->area;
}

}  // namespace vp
