#include "view/view_redraw.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <span>

#include "platform/draw_context.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "view/context.h"
#include "view/level_renderer.h"
#include "view/view_events.h"
#include "view/view_position.h"
#include "view/view_window.h"

namespace vp {

namespace {

// The pixels from (left, top) up to (right, bottom), which may lie beyond
// the 32-bit range (a far item's corners with a margin), as device_rect
// takes them.
QRect device_box(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    const auto c = [](int64_t v) {
        return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    };
    return device_rect(Rct{c(left), c(top), c(right), c(bottom)});
}

}  // namespace

bool view_invalidate(ViewContext& p) {
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return false;
    w->invalidate();
    return true;
}

namespace {

// The device rectangle of a diagram rectangle (corners in any order) under
// the window's mapping, grown by margin pixels on every side.
QRect device_area(ViewWindow& w, const Rct& diagram, int32_t margin) {
    const Rct d = w.draw_context().mapping().to_device(diagram);
    const int32_t left = std::min(d.left, d.right), right = std::max(d.left, d.right);
    const int32_t top = std::min(d.top, d.bottom), bottom = std::max(d.top, d.bottom);
    return device_box(int64_t(left) - margin, int64_t(top) - margin, int64_t(right) + margin, int64_t(bottom) + margin);
}

}  // namespace

bool view_invalidate_rect(ViewContext& p, const Rct& diagram, int32_t margin) {
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return false;
    w->invalidate_rect(device_area(*w, diagram, margin));
    return true;
}

void view_redraw_marked(ViewContext& p) {
    ViewWindow* w = view_get_view_inst(p);
    const LevelRenderer* cache = p.services.renderer;
    if (!w) return;
    if (cache) {
        for (const MarkedIdRec& m : p.registry.marked_obj.each()) {
            const std::optional<Rct> drawn = cache->drawn_object_rect(m.id);
            if (!drawn) continue;
            if (const std::optional<Pnt> c = cache->drawn_object_device_centre(m.id))
                w->invalidate_rect(device_box(int64_t(c->x) - 50, int64_t(c->y) - 30, int64_t(c->x) + 50,
                                              int64_t(c->y) + 30));
            else
                view_invalidate_rect(p, *drawn, 25);
        }
    }
    for (const MarkedIdRec& m : p.registry.marked_shape.each())
        if (const SRec* s = doc_first_shape(p.doc, m.id))
            view_invalidate_rect(p, Rct{s->left, s->top, s->right, s->bottom}, 6);
    if (cache) {
        for (const MarkedLinkRec& m : p.registry.marked_link.each())
            if (const std::optional<Rct> ends = cache->drawn_link_ends(m.from, m.to))
                view_invalidate_rect(p, *ends, 50);
    }
}

namespace {

// More changes than this are repainted whole.
constexpr size_t follow_changes_max = 64;
// Pixels around a changed item's drawn area: its handles and its pen.
constexpr int32_t follow_margin = 25;
// Where an object with Drop Text shows its text: right of and below its
// frame by this much.
constexpr int32_t drop_text_right = 1500;
constexpr int32_t drop_text_below = 800;

// The changes a log holds from pos on; pos moves to its end. Nothing when
// the log no longer knows them all.
std::optional<std::span<const uint64_t>> take(const FactChangeLog& log, uint64_t& pos) {
    const auto changes = log.since(pos);
    pos = log.position();
    return changes;
}

// Whether a log holds changes (or has lost some).
bool any(const std::optional<std::span<const uint64_t>>& changes) { return !changes || !changes->empty(); }

// The area an object's drawing takes: its frame, and right of and below it
// the text an object with Drop Text shows (one that has gone may have had
// it).
Rct object_area(const ViewContext& p, uint16_t id, const Rct& drawn) {
    const JRec* o = doc_first_object(p.doc, id);
    if (o && !(o->flags & obj_flag_drop_text)) return drawn;
    const int32_t left = std::min(drawn.left, drawn.right), right = std::max(drawn.left, drawn.right);
    const int32_t top = std::max(drawn.top, drawn.bottom), bottom = std::min(drawn.top, drawn.bottom);
    return Rct{left, top, int32_t(std::min<int64_t>(int64_t(right) + drop_text_right, INT32_MAX)),
               int32_t(std::max<int64_t>(int64_t(bottom) - drop_text_below, INT32_MIN))};
}

void forget_places(TableFollow& f) {
    f.objects_to_show.clear();
    f.links_to_show.clear();
}

// Repaints where the last paint drew what changed, and notes it for the
// next paint's places; false when a change needs the whole view.
class ChangedPlaces {
public:
    ChangedPlaces(ViewContext& p, const LevelRenderer& r) : p_(p), r_(r), f_(p.view.follow) {}

    bool object(uint16_t id) {
        if (const std::optional<Rct> drawn = r_.drawn_object_rect(id)) view_invalidate_rect(p_, object_area(p_, id, *drawn), follow_margin);
        else if (const JRec* o = doc_first_object(p_.doc, id)) view_invalidate_rect(p_, Rct{o->x, o->y, o->x, o->y}, follow_margin);
        f_.objects_to_show.push_back(id);
        // Its links follow it.
        for (int index : {link_index_from, link_index_to})
            for (const BRec& b : p_.doc.b.each_with_key(id, index))
                if (!link(b.from, b.to)) return false;
        return true;
    }
    bool link(uint16_t from, uint16_t to) {
        if (const std::optional<Rct> area = r_.drawn_link_area(from, to)) view_invalidate_rect(p_, *area, follow_margin);
        else if (r_.drawn_link_ends(from, to)) return false;  // a curve
        f_.links_to_show.emplace_back(from, to);
        return f_.links_to_show.size() <= 4 * follow_changes_max;
    }

private:
    ViewContext& p_;
    const LevelRenderer& r_;
    TableFollow& f_;
};

}  // namespace

void view_follow_tables(ViewContext& p) {
    TableFollow& f = p.view.follow;
    const StoreNotifier& n = p.notifier;
    const auto objects = take(n.objects_changed, f.objects);
    const auto links = take(n.links_changed, f.links);
    const auto formulas = take(n.formulas_changed, f.formulas);
    const auto params = take(n.params_changed, f.params);
    bool whole = any(take(n.shapes_changed, f.shapes));
    whole = any(take(n.values_changed, f.values)) || whole;
    whole = any(take(n.points_changed, f.points)) || whole;
    whole = any(take(n.sequence_changed, f.sequence)) || whole;
    whole = any(take(n.clusters_changed, f.clusters)) || whole;
    const auto drawn = [](uint64_t k) { return doc_param_drawn(int32_t(k)); };
    whole = whole || !params || std::any_of(params->begin(), params->end(), drawn);
    if (!view_get_view_inst(p)) return forget_places(f);
    // The areas are those of one level drawn alone, its items at places the
    // last paint recorded.
    whole = whole || !objects || !links || !formulas ||
            objects->size() + links->size() + formulas->size() > follow_changes_max || view_pos_repaint_whole(p) ||
            menu_is_checked(p, mid_sequence_shown);
    if (!whole) {
        // A record rewritten is noted twice (removed, then added).
        std::vector<uint64_t> ids(objects->begin(), objects->end());
        ids.insert(ids.end(), formulas->begin(), formulas->end());
        std::vector<uint64_t> keys(links->begin(), links->end());
        for (auto* v : {&ids, &keys}) {
            std::sort(v->begin(), v->end());
            v->erase(std::unique(v->begin(), v->end()), v->end());
        }
        ChangedPlaces places(p, *p.services.renderer);
        for (uint64_t id : ids) whole = whole || !places.object(uint16_t(id));
        for (uint64_t key : keys) whole = whole || !places.link(uint16_t(key >> 16), uint16_t(key & 0xFFFF));
    }
    if (!whole) return;
    forget_places(f);
    view_invalidate(p);
}

void view_show_changed_places(ViewContext& p) {
    TableFollow& f = p.view.follow;
    if (ViewWindow* w = view_get_view_inst(p)) {
        const LevelRenderer& r = *p.services.renderer;
        for (uint16_t id : f.objects_to_show)
            if (const std::optional<Rct> drawn = r.drawn_object_rect(id))
                w->show_area(device_area(*w, object_area(p, id, *drawn), follow_margin));
        for (const auto& [from, to] : f.links_to_show) {
            if (const std::optional<Rct> area = r.drawn_link_area(from, to)) w->show_area(device_area(*w, *area, follow_margin));
            else if (r.drawn_link_ends(from, to)) w->show_area(QRect(QPoint(0, 0), w->client_size()));
        }
    }
    forget_places(f);
}

}  // namespace vp
