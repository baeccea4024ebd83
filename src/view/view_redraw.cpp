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

namespace {

// More changes than this are repainted whole.
constexpr size_t follow_changes_max = 64;
// Pixels around the box an item's drawing reached: the antialiased edge of
// its strokes and glyphs.
constexpr int32_t follow_margin = 3;

// The changes a log holds from pos on; pos moves to its end. Nothing when
// the log no longer knows them all.
std::optional<std::span<const uint64_t>> take(const FactChangeLog& log, uint64_t& pos) {
    const auto changes = log.since(pos);
    pos = log.position();
    return changes;
}

// Whether a log holds changes (or has lost some).
bool any(const std::optional<std::span<const uint64_t>>& changes) { return !changes || !changes->empty(); }

// The keys of the logs' changes, each once, ascending.
std::vector<uint64_t> keys_of(std::initializer_list<std::span<const uint64_t>> changes) {
    std::vector<uint64_t> keys;
    for (const auto& c : changes) keys.insert(keys.end(), c.begin(), c.end());
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

uint16_t link_from(uint64_t key) { return uint16_t(key >> 16); }
uint16_t link_to(uint64_t key) { return uint16_t(key & 0xFFFF); }

void forget_places(TableFollow& f) {
    f.objects_to_show.clear();
    f.links_to_show.clear();
    f.shapes_to_show.clear();
}

// The device rectangle a drawing reached; nothing where it reached nowhere,
// the whole client where it may have reached anywhere.
std::optional<QRect> reached_area(ViewWindow& w, const DrawnReach& reach) {
    switch (reach.kind) {
    case DrawnReach::Kind::nowhere: return std::nullopt;
    case DrawnReach::Kind::anywhere: return QRect(QPoint(0, 0), w.client_size());
    case DrawnReach::Kind::within: break;
    }
    return device_area(w, reach.box, follow_margin);
}

// Repaints where the last paint drew what changed, and notes it for the
// next paint's places; false when a change needs the whole view.
class ChangedPlaces {
public:
    ChangedPlaces(ViewContext& p, ViewWindow& w, const LevelRenderer& r) : p_(p), w_(w), r_(r), f_(p.view.follow) {}

    // An object and, when its record changed, its links, which follow it.
    bool object(uint16_t id, bool with_links) {
        if (!repaint(r_.drawn_object_reach(id))) return false;
        f_.objects_to_show.push_back(id);
        if (with_links)
            for (int index : {link_index_from, link_index_to})
                for (const BRec& b : p_.doc.b.each_with_key(id, index))
                    if (!link(b.from, b.to)) return false;
        return f_.objects_to_show.size() <= 4 * follow_changes_max;
    }
    bool link(uint16_t from, uint16_t to) {
        if (!repaint(r_.drawn_link_reach(from, to))) return false;
        f_.links_to_show.emplace_back(from, to);
        return f_.links_to_show.size() <= 4 * follow_changes_max;
    }
    bool shape(uint16_t id) {
        if (!repaint(r_.drawn_shape_reach(id))) return false;
        f_.shapes_to_show.push_back(id);
        return true;
    }
    // Something to show where nothing was drawn before (an item made, or
    // brought to this level) still needs the paint that shows it.
    void paint_soon() {
        const bool to_show = !f_.objects_to_show.empty() || !f_.links_to_show.empty() || !f_.shapes_to_show.empty();
        if (to_show && !repainted_) w_.invalidate_rect(QRect(0, 0, 1, 1));
    }

private:
    // False for a drawing that may have reached anywhere.
    bool repaint(const DrawnReach& reach) {
        if (reach.kind == DrawnReach::Kind::anywhere) return false;
        if (const std::optional<QRect> area = reached_area(w_, reach)) {
            w_.invalidate_rect(*area);
            repainted_ = true;
        }
        return true;
    }

    ViewContext& p_;
    ViewWindow& w_;
    const LevelRenderer& r_;
    TableFollow& f_;
    bool repainted_ = false;
};

}  // namespace

void view_follow_tables(ViewContext& p) {
    TableFollow& f = p.view.follow;
    const StoreNotifier& n = p.notifier;
    const auto objects = take(n.objects_changed, f.objects);
    const auto links = take(n.links_changed, f.links);
    const auto formulas = take(n.formulas_changed, f.formulas);
    const auto params = take(n.params_changed, f.params);
    const auto marked_objects = take(n.marked_objects_changed, f.marked_objects);
    const auto marked_shapes = take(n.marked_shapes_changed, f.marked_shapes);
    const auto marked_links = take(n.marked_links_changed, f.marked_links);
    bool whole = any(take(n.shapes_changed, f.shapes));
    whole = any(take(n.values_changed, f.values)) || whole;
    whole = any(take(n.points_changed, f.points)) || whole;
    whole = any(take(n.sequence_changed, f.sequence)) || whole;
    whole = any(take(n.clusters_changed, f.clusters)) || whole;
    const auto drawn = [](uint64_t k) { return doc_param_drawn(int32_t(k)); };
    whole = whole || !params || std::any_of(params->begin(), params->end(), drawn);
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return forget_places(f);
    // Nothing changed since the view last looked: nothing is repainted. (A
    // paint asks here first, and must not ask for the next one.)
    const bool changed = whole || any(objects) || any(links) || any(formulas) || any(params) ||
                         any(marked_objects) || any(marked_shapes) || any(marked_links);
    if (!changed) return;
    // The areas are those of one level drawn alone, its items at places the
    // last paint recorded: a change is repainted whole where the view draws
    // more than that (lower levels, backgrounds that follow the scroll, the
    // toolbox over it, a Print preview) or shows the sequence's numbers.
    whole = whole || !objects || !links || !formulas || !marked_objects || !marked_shapes || !marked_links ||
            objects->size() + links->size() + formulas->size() + marked_objects->size() + marked_shapes->size() +
                    marked_links->size() >
                follow_changes_max ||
            view_pos_repaint_whole(p) || menu_is_checked(p, mid_sequence_shown);
    if (!whole) {
        // A record rewritten is noted twice (removed, then added).
        const std::vector<uint64_t> changed = keys_of({*objects, *formulas});
        const std::vector<uint64_t> marked = keys_of({*marked_objects});
        ChangedPlaces places(p, *w, *p.services.renderer);
        for (uint64_t id : changed) whole = whole || !places.object(uint16_t(id), true);
        for (uint64_t id : marked) whole = whole || !places.object(uint16_t(id), false);
        for (uint64_t key : keys_of({*links, *marked_links})) whole = whole || !places.link(link_from(key), link_to(key));
        for (uint64_t id : keys_of({*marked_shapes})) whole = whole || !places.shape(uint16_t(id));
        if (!whole) places.paint_soon();
    }
    if (!whole) return;
    forget_places(f);
    view_invalidate(p);
}

void view_show_changed_places(ViewContext& p) {
    TableFollow& f = p.view.follow;
    if (ViewWindow* w = view_get_view_inst(p)) {
        const LevelRenderer& r = *p.services.renderer;
        const auto show = [&](const DrawnReach& reach) {
            if (const std::optional<QRect> area = reached_area(*w, reach)) w->show_area(*area);
        };
        for (uint16_t id : f.objects_to_show) show(r.drawn_object_reach(id));
        for (const auto& [from, to] : f.links_to_show) show(r.drawn_link_reach(from, to));
        for (uint16_t id : f.shapes_to_show) show(r.drawn_shape_reach(id));
    }
    forget_places(f);
}

}  // namespace vp
