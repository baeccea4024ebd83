#include "interaction/hit_test.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "interaction/context.h"
#include "interaction/hit_geometry.h"
#include "links/label_boxes.h"
#include "links/link_render.h"
#include "links/link_tables.h"
#include "objects/object_cache.h"
#include "platform/draw_context.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/paste.h"
#include "store/records.h"
#include "util/numbers.h"
#include "view/view_events.h"
#include "view/view_window.h"

namespace vp {

namespace {


int32_t sign_or_one(int64_t v) { return v < 0 ? -1 : 1; }

bool abs_below(int64_t a, int64_t b, int64_t limit) {
    const int64_t d = a - b;
    return (d < 0 ? -d : d) < limit;
}

MouseHit answer(int32_t code, int32_t first, int32_t second, int32_t x, int32_t y, int32_t level) {
    MouseHit h;
    h.hit_code = code;
    h.first_id = first;
    h.second_id = second;
    h.x = x;
    h.y = y;
    h.level = level;
    return h;
}

bool in_margin(const InteractionContext& p, QPoint device) {
    const ViewWindow* w = view_get_view_inst(p);
    if (!w) return false;
    const QSize size = w->client_size();
    const int32_t m = hit_margin_pixels;
    return device.x() < m || device.x() > size.width() - m || device.y() < m || device.y() > size.height() - m;
}

}  // namespace

int32_t mouse_object_action_code(const InteractionContext& p, uint16_t id) {
    const JRec* o = doc_first_object(p.doc, id);
    if (!o || o->action == action_no_action) return hit_object_no_action;
    if (menu_is_checked(p, mid_lock) && o->action == action_open_hypertext && o->ext.empty())
        return hit_object_no_action;
    return hit_object_action;
}

int32_t mouse_object_part(const InteractionContext& p, int32_t x, int32_t l, int32_t r, uint16_t id) {
    if (menu_is_checked(p, mid_lock)) return mouse_object_action_code(p, id);
    const int64_t strip_end = std::min<int64_t>((2 * int64_t(l) + r) / 3, int64_t(l) + 100);
    if (x < strip_end) return hit_object;
    return mouse_object_action_code(p, id);
}

bool mouse_inner_object_at(const InteractionContext& p, int32_t x, int32_t y, int32_t level, int32_t l, int32_t t, int32_t r,
                           int32_t b) {
    for (const ObjRectRec& o : obj_drawn_on_level(p)) {
        if (o.level != level) continue;
        if (!util_between(x, o.left, o.right) || !util_between(y, o.top, o.bottom)) continue;
        if (o.left > l && o.top < t && o.right < r && o.bottom > b) return true;
    }
    return false;
}

bool mouse_link_behind(const InteractionContext& p, uint16_t from, uint16_t to) {
    return obj_get_device_centre(p, from).has_value() && obj_get_device_centre(p, to).has_value();
}

namespace {

// How a grid over a per-paint record table stands to it: up to date, to be
// brought up to date, or to be laid out again. After a paint that laid out
// only what an edit changed (or the levels a scroll step moved), the slots
// the table names as changed are given their new places; after a paint that
// laid out everything, or once many items have changed (more than a few
// dozen and an eighth of the records), the grid is laid out again.
enum class GridNeed { nothing, update, layout };

template <class Table>
GridNeed kept_grid_need(const HitGrid& g, const GridMark& mark, const Table& table, uint64_t centres = 0) {
    if (mark.centres != centres) return GridNeed::layout;
    if (mark.generation == table.generation()) return GridNeed::nothing;
    const size_t updates_max = std::max<size_t>(64, table.size() / 8);
    const auto& log = table.changed_slots();
    if (mark.epoch == table.epoch() && mark.log <= log.size() && log.size() - mark.log + g.updated() <= updates_max)
        return GridNeed::update;
    return GridNeed::layout;
}

// Gives the changed slots their new places; place(record) is where the test
// can answer the record, none when never.
template <class Table, class Place>
void update_kept_grid(HitGrid& g, GridMark& mark, const Table& table, Place place) {
    const auto& log = table.changed_slots();
    for (size_t i = mark.log; i < log.size(); ++i) {
        const uint32_t slot = log[i];
        g.update(slot, table.alive(slot) ? place(table.at_slot(slot)) : std::nullopt);
    }
    mark = GridMark{table.generation(), table.epoch(), log.size(), mark.centres};
}

// A grid of at most this many records is laid out when a test needs it; one
// of more is laid out while the program is at rest, and a test that comes
// first scans the records.
constexpr size_t laid_out_at_once_max = 4096;

// Lays a grid out over the alive records of a table, from where its last
// turn stopped: enters at most `count` records, then takes as many entries
// a step further; true once it is laid out (then `turns` is reset). A
// change of the table (or of the centres it reads, by their generation)
// since the last turn begins it anew. lay(grid, slot, record) enters a
// record.
template <class Table, class Lay>
bool lay_out_in_turns(HitGrid& g, GridTurns& turns, uint64_t centres, const Table& table, Lay lay, size_t count) {
    if (turns.generation != table.generation() || turns.centres != centres) {
        g.begin();
        turns = GridTurns{table.generation(), centres, table.begin_slot(), false};
    }
    if (!turns.entered) {
        const size_t taken = std::min<size_t>(count, table.end_slot() - turns.next_slot);
        const uint32_t end = turns.next_slot + uint32_t(taken);
        for (uint32_t slot = turns.next_slot; slot < end; ++slot)
            if (table.alive(slot)) lay(g, slot, table.at_slot(slot));
        count -= taken;
        turns.next_slot = end;
        if (end != table.end_slot()) return false;
        turns.entered = true;
    }
    if (!g.finish_some(count)) return false;
    turns = GridTurns{};
    return true;
}

// When the hit test asks for a grid and when the program at rest lays the
// grids out: a test takes a grid laid out at once or none, a turn at rest
// lays out as many records as it is given.
struct GridUse {
    bool test = true;
    size_t count = SIZE_MAX;
    static GridUse at_rest(size_t count) { return GridUse{false, count}; }
    // Whether the grid of a table of that many records is laid out now, and
    // how far.
    std::optional<size_t> layout_count(size_t records) const {
        if (!test) return count;
        if (records > laid_out_at_once_max) return std::nullopt;
        return SIZE_MAX;
    }
};

// A grid kept up to date with a per-paint record table: nullptr while it is
// not laid out (the test scans the records, or a turn at rest has left some
// to lay out).
// `centres`: the generation of the device centres the places read, for the
// grid of the objects behind.
template <class Table, class Place, class Lay>
const HitGrid* kept_grid(HitGrid& g, GridMark& mark, GridTurns& turns, const Table& table, Place place, Lay lay,
                         GridUse use, uint64_t centres = 0) {
    switch (kept_grid_need(g, mark, table, centres)) {
    case GridNeed::nothing: return &g;
    case GridNeed::update: update_kept_grid(g, mark, table, place); return &g;
    case GridNeed::layout: break;
    }
    const std::optional<size_t> count = use.layout_count(table.size());
    if (!count) return nullptr;
    mark = GridMark{};
    if (!lay_out_in_turns(g, turns, centres, table, lay, *count)) return nullptr;
    mark = GridMark{table.generation(), table.epoch(), table.changed_slots().size(), centres};
    return &g;
}

// An object is found inside its rectangle and at its handles, which reach
// 14 units beyond it.
GridBox object_box(const ObjRectRec& o) { return GridBox::spanning(o.left, o.top, o.right, o.bottom).widened(15); }

// A record laid out at another scale than the last paint's is left out of
// the grids: where the paint drew, every record that can be found is laid
// out at its scale (mouse_hit_test), and a record laid out again enters the
// grid as a changed slot.
const HitGrid* objects_grid(const InteractionContext& p, GridUse use = {}) {
    HitGrids& g = p.interaction.hit_grids;
    const uint32_t scale = p.objects.scale;
    return kept_grid(
        g.objects, g.objects_built, g.objects_turns, p.objects.objrect,
        [scale](const ObjRectRec& o) {
            return o.scale == scale ? std::optional<HitReach>(HitReach{object_box(o), std::nullopt, false}) : std::nullopt;
        },
        [scale](HitGrid& grid, uint32_t slot, const ObjRectRec& o) {
            if (o.scale == scale) grid.add(slot, object_box(o));
        },
        use);
}

// In device pixels: an object of a level behind is found within 20 across
// and 7 up or down of its centre. A change of the centres lays the grid out
// anew; without centres it is empty. A centre laid out at another scale is
// left out, as the objects' grid leaves out such records.
const HitGrid* behind_grid(const InteractionContext& p, GridUse use = {}) {
    HitGrids& g = p.interaction.hit_grids;
    const auto& rects = p.objects.objrect;
    const auto& centres = p.objects.objrect_dp;
    const auto box = [&p](const ObjRectRec& o) -> std::optional<GridBox> {
        if (const std::optional<Pnt> c = obj_laid_out_device_centre(p, o.id)) return GridBox::around(c->x, c->y, 20);
        return std::nullopt;
    };
    if (centres.empty() && kept_grid_need(g.behind, g.behind_built, rects, centres.generation()) != GridNeed::nothing) {
        g.behind.begin();
        g.behind.finish();
        g.behind_turns = GridTurns{};
        g.behind_built = GridMark{rects.generation(), rects.epoch(), rects.changed_slots().size(), centres.generation()};
    }
    return kept_grid(
        g.behind, g.behind_built, g.behind_turns, rects,
        [&](const ObjRectRec& o) {
            const std::optional<GridBox> b = box(o);
            return b ? std::optional<HitReach>(HitReach{*b, std::nullopt, false}) : std::nullopt;
        },
        [&](HitGrid& into, uint32_t slot, const ObjRectRec& o) {
            if (const std::optional<GridBox> b = box(o)) into.add(slot, *b);
        },
        use, centres.generation());
}

// The segments along which the line test of a link can succeed, for the
// routes made of straight legs, when the link is neither nearly upright nor
// nearly flat (those are tested along the level line of their ends); nothing
// for the curved routes. A leg tested by its distance from its line gets a
// tolerance well beyond that distance (under 10 units) and beyond the
// corners of the link's box; one tested as a row or column within 10 units
// gets that.
std::optional<std::vector<GridSegment>> link_legs(const LabelPtRec& l) {
    const int64_t x1 = l.x1, y1 = l.y1, x2 = l.x2, y2 = l.y2;
    if (std::llabs(x2 - x1) < 10 || std::llabs(y2 - y1) < 15) return std::nullopt;
    constexpr int64_t line = 24, row = 10;
    switch (l.route) {
    case link_route_curve1:
    case link_route_curve2:
    case link_route_arc: return std::nullopt;
    case link_route_vert_horz: return std::vector<GridSegment>{{x1, y1, x1, y2, row}, {x1, y2, x2, y2, row}};
    case link_route_horz_vert: return std::vector<GridSegment>{{x1, y1, x2, y1, row}, {x2, y1, x2, y2, row}};
    case link_route_vert_horz_vert: {
        const int64_t my = (y1 + y2) / 2;
        return std::vector<GridSegment>{{x1, y1, x1, my, line}, {x1, my, x2, my, line}, {x2, my, x2, y2, line}};
    }
    case link_route_horz_vert_horz: {
        const int64_t mx = (x1 + x2) / 2;
        return std::vector<GridSegment>{{x1, y1, mx, y1, line}, {mx, y1, mx, y2, line}, {mx, y2, x2, y2, line}};
    }
    case link_route_slope_horz: {
        const int64_t s = y1 >= y2 ? 1 : -1;
        return std::vector<GridSegment>{{x1, y1, x2, y1 - s * std::llabs(x2 - x1), line}, {x1, y2, x2, y2, row}};
    }
    case link_route_horz_slope: {
        const int64_t s = y2 >= y1 ? 1 : -1;
        return std::vector<GridSegment>{{x2, y2, x1, y2 - s * std::llabs(x1 - x2), line}, {x1, y1, x2, y1, row}};
    }
    default: return std::vector<GridSegment>{{x1, y1, x2, y2, line}};
    }
}

// A link is found within 10 units of its ends and its label point, on its
// label's text, and wherever the test of its line can succeed: the reach,
// and the box of its label's text.
HitReach link_reach(const LabelPtRec& l, std::optional<GridBox>& text) {
    HitReach reach = mouse_near_polyline_reach(l.route, l.x1, l.y1, l.x2, l.y2, l.curvature);
    reach.box = reach.box.widened(10).joined(GridBox::around(l.lx, l.ly, 10));
    text.reset();
    if (l.text)
        for (const Pnt& c : l.text->corners) {
            const GridBox corner = GridBox::around(c.x, c.y, 0);
            text = text ? text->joined(corner) : corner;
            reach.box = reach.box.joined(corner);
        }
    return reach;
}

// A link whose ends were both drawn from levels behind is never found: it
// is left out, and a change of the device centres lays the grid out anew.
const HitGrid* links_grid(const InteractionContext& p, GridUse use = {}) {
    HitGrids& g = p.interaction.hit_grids;
    const uint32_t scale = p.objects.scale;
    const auto found = [&p, scale](const LabelPtRec& l) { return l.scale == scale && !mouse_link_behind(p, l.from, l.to); };
    const auto place = [found](const LabelPtRec& l) {
        std::optional<GridBox> text;
        return found(l) ? std::optional<HitReach>(link_reach(l, text)) : std::nullopt;
    };
    const auto lay = [found](HitGrid& grid, uint32_t slot, const LabelPtRec& l) {
        if (!found(l)) return;
        std::optional<GridBox> text;
        const HitReach reach = link_reach(l, text);
        // A link of straight legs is entered only where its legs, ends,
        // label point and label pass, however long it is.
        if (std::optional<std::vector<GridSegment>> legs = link_legs(l); legs && !reach.everywhere && !reach.row) {
            std::vector<GridBox> boxes{GridBox::around(l.x1, l.y1, 10), GridBox::around(l.x2, l.y2, 10),
                                       GridBox::around(l.lx, l.ly, 10)};
            if (text) boxes.push_back(*text);
            grid.add_path(slot, reach.box, std::move(*legs), std::move(boxes));
            return;
        }
        grid.add(slot, reach);
    };
    const uint64_t centres = p.objects.objrect_dp.generation();
    return kept_grid(g.links, g.links_built, g.links_turns, p.links.label_pt, place, lay, use, centres);
}

const HitGrid& shapes_grid(const InteractionContext& p, int32_t level) {
    HitGrids& g = p.interaction.hit_grids;
    if (g.shapes_built != p.doc.s.generation() || g.shapes_level != level) {
        g.shapes_of_level.clear();
        g.shapes.begin();
        for (const SRec& s : doc_each_shape_on_level(p.doc, level)) {
            const uint32_t i = uint32_t(g.shapes_of_level.size());
            g.shapes_of_level.push_back(&s);
            g.shapes.add(i, mouse_shape_reach(s.left, s.top, s.right, s.bottom));
        }
        g.shapes.finish();
        g.shapes_built = p.doc.s.generation();
        g.shapes_level = level;
    }
    return g.shapes;
}

const HitGrid& points_grid(const InteractionContext& p, int32_t level) {
    HitGrids& g = p.interaction.hit_grids;
    if (g.points_built != p.doc.xy.generation() || g.points_level != level) {
        // A point is found in its cell of the 10-unit grid, which lies
        // within 19 units of it (the cells beside the axes are 19 wide).
        g.points_of_level.clear();
        g.points.begin();
        for (const XYRec& pt : p.doc.xy.each()) {
            if (pt.level != level) continue;
            g.points.add(uint32_t(g.points_of_level.size()), GridBox::around(pt.x, pt.y, 19));
            g.points_of_level.push_back(&pt);
        }
        g.points.finish();
        g.points_built = p.doc.xy.generation();
        g.points_level = level;
    }
    return g.points;
}

// The candidates at a point of a grid, or, while the grid is not laid out,
// every record of its table: in table order either way, so that the test
// answers alike.
template <class Table>
void candidates_at(const HitGrid* grid, const Table& table, int64_t x, int64_t y, std::vector<uint32_t>& out) {
    if (grid) return grid->candidates(x, y, out);
    out.clear();
    for (uint32_t slot = table.begin_slot(); slot != table.end_slot(); ++slot)
        if (table.alive(slot)) out.push_back(slot);
}

// One hit test: the point in diagram units and on the device, the level
// shown, and the list the steps take their candidates into.
struct HitQuery {
    const InteractionContext& p;
    int32_t x, y, level;
    QPoint device;
    std::vector<uint32_t>& near;
    MouseHit at(int32_t code, int32_t first, int32_t second) const { return answer(code, first, second, x, y, level); }
};

// 2. Marked shapes of this level claim their handles and their inside.
std::optional<MouseHit> marked_shape_at(const HitQuery& q) {
    for (const MarkedIdRec& m : q.p.registry.marked_shape.each()) {
        for (const SRec& s : doc_find_shape_on_level(q.p.doc, m.id, q.level)) {
            if (std::optional<int32_t> h = mouse_handle_at(q.x, q.y, s.left, s.top, s.right, s.bottom)) {
                const int32_t orientation =
                    sign_or_one(int64_t(s.right) - s.left) * sign_or_one(int64_t(s.top) - s.bottom);
                return q.at(*h, s.id, orientation);
            }
        }
    }
    return std::nullopt;
}

// Leaves out of a grid's candidates the records laid out at another scale
// than the last paint's: a grid kept up to date by the slots a paint changed
// still holds them where they lay at their own scale, and the point can meet
// none of them where the paint drew (the paint laid out again every record
// that can reach there).
template <class Table>
void keep_this_scale(std::vector<uint32_t>& near, const Table& table, uint32_t scale) {
    std::erase_if(near, [&](uint32_t slot) { return table.at_slot(slot).scale != scale; });
}

// 3. Plotted points, each in its cell of a 10-unit grid.
std::optional<MouseHit> plotted_point_at(const HitQuery& q) {
    points_grid(q.p, q.level).candidates(q.x, q.y, q.near);
    for (uint32_t i : q.near) {
        const XYRec& pt = *q.p.interaction.hit_grids.points_of_level[i];
        if (pt.x / 10 == q.x / 10 && pt.y / 10 == q.y / 10) return q.at(hit_point, pt.x, pt.y);
    }
    return std::nullopt;
}

// 4. The handles of marked objects of this level, among the candidates of
// the objects' grid.
std::optional<MouseHit> object_handle_at(const HitQuery& q) {
    for (uint32_t i : q.near) {
        const ObjRectRec& o = q.p.objects.objrect.at_slot(i);
        if (o.level != q.level || !q.p.registry.marked_obj.first_with_key(o.id)) continue;
        const std::optional<int32_t> h = mouse_handle_at(q.x, q.y, o.left, o.top, o.right, o.bottom);
        if (h && *h != hit_shape_inside) return q.at(hit_object_handle + *h, o.id, 0);
    }
    return std::nullopt;
}

// 5. Objects of this level; an object strictly inside another wins. Every
// object that holds the point is among the candidates of the objects' grid,
// so the nesting test looks at them alone.
std::optional<MouseHit> object_hit_at(const HitQuery& q) {
    const auto& rects = q.p.objects.objrect;
    const auto holds = [&](const ObjRectRec& o) {
        return o.level == q.level && util_between(q.x, o.left, o.right) && util_between(q.y, o.top, o.bottom);
    };
    for (uint32_t i : q.near) {
        const ObjRectRec& o = rects.at_slot(i);
        if (!holds(o)) continue;
        const bool inner = std::any_of(q.near.begin(), q.near.end(), [&](uint32_t j) {
            const ObjRectRec& in = rects.at_slot(j);
            return holds(in) && in.left > o.left && in.top < o.top && in.right < o.right && in.bottom > o.bottom;
        });
        if (inner) continue;
        return q.at(mouse_object_part(q.p, q.x, o.left, o.right, o.id), o.id, 0);
    }
    return std::nullopt;
}

// 6. Objects of levels behind, near their drawn centres (pixels).
std::optional<MouseHit> object_behind_at(const HitQuery& q) {
    candidates_at(behind_grid(q.p), q.p.objects.objrect, q.device.x(), q.device.y(), q.near);
    for (uint32_t i : q.near) {
        const ObjRectRec& o = q.p.objects.objrect.at_slot(i);
        if (o.level <= q.level) continue;
        const std::optional<Pnt> c = obj_laid_out_device_centre(q.p, o.id);
        if (!c) continue;
        if (abs_below(q.device.y(), c->y, 7) && abs_below(q.device.x(), c->x, 20))
            return answer(mouse_object_action_code(q.p, o.id), o.id, 0, q.x, q.y, o.level);
    }
    return std::nullopt;
}

// 7. to 10. Links: start points, end points, lines, labels, each over all
// links before the next; a link whose ends both lie behind is passed over.
std::optional<MouseHit> link_at(const HitQuery& q) {
    const int32_t x = q.x, y = q.y;
    const auto& links = q.p.links.label_pt;
    candidates_at(links_grid(q.p), links, x, y, q.near);
    keep_this_scale(q.near, links, q.p.objects.scale);
    std::erase_if(q.near, [&](uint32_t i) { return mouse_link_behind(q.p, links.at_slot(i).from, links.at_slot(i).to); });
    for (int32_t scan = 0; scan < 4; ++scan) {
        for (uint32_t i : q.near) {
            const LabelPtRec& l = links.at_slot(i);
            bool hit = false;
            int32_t code = 0;
            switch (scan) {
            case 0: hit = abs_below(l.x1, x, 10) && abs_below(l.y1, y, 10), code = hit_link_start; break;
            case 1: hit = abs_below(l.x2, x, 10) && abs_below(l.y2, y, 10), code = hit_link_end; break;
            case 2:
                hit = mouse_near_polyline(l.route, x, y, l.x1, l.y1, l.x2, l.y2, l.curvature), code = hit_link;
                break;
            default:
                // The grab point, or anywhere on the label's drawn text.
                hit = (abs_below(l.lx, x, 10) && abs_below(l.ly, y, 10)) || link_label_text_at(l, Pnt{x, y});
                code = hit_label;
                break;
            }
            if (hit) return q.at(code, l.from, l.to);
        }
    }
    return std::nullopt;
}

// 11. to 13. Free shapes of this level: upright thin ones, flat thin ones,
// then any by its outline.
std::optional<MouseHit> free_shape_at(const HitQuery& q) {
    const int32_t x = q.x, y = q.y;
    shapes_grid(q.p, q.level).candidates(x, y, q.near);
    for (int32_t scan = 0; scan < 3; ++scan) {
        for (uint32_t i : q.near) {
            const SRec& s = *q.p.interaction.hit_grids.shapes_of_level[i];
            bool hit = false;
            switch (scan) {
            case 0:
                hit = abs_below(s.right, s.left, 10) && util_between(y, s.top, s.bottom) &&
                      mouse_near_line(x, y, s.left, s.top, s.right, s.bottom);
                break;
            case 1:
                hit = abs_below(s.bottom, s.top, 10) && util_between(x, s.left, s.right) &&
                      mouse_near_line(x, y, s.left, s.top, s.right, s.bottom);
                break;
            default:
                hit = util_between(x, s.left, s.right) && util_between(y, s.top, s.bottom) &&
                      mouse_hit_outline(s.kind, s.curve_colour / 256, x, y, s.left, s.top, s.right, s.bottom);
                break;
            }
            if (hit) return q.at(hit_shape, s.id, 0);
        }
    }
    return std::nullopt;
}

}  // namespace

// Each step takes its candidates from a grid, in the order of the table it
// scans, and runs the test on them alone: the answer is the one a scan of
// the whole table gives.
MouseHit mouse_hit_test(const InteractionContext& p, int32_t x, int32_t y, int32_t level, QPoint device) {
    const HitQuery q{p, x, y, level, device, p.interaction.hit_grids.candidates};
    // Beyond where the last paint drew (a point the view has been scrolled
    // to since, or one off the view) records laid out at another scale may
    // lie: every record is laid out at the paint's scale first.
    link_bring_up_to_date_for(p, Rct{x, y, x, y});
    // 1. The margin along the edges of the view.
    if (in_margin(p, device)) return q.at(hit_margin, 0, 0);
    if (std::optional<MouseHit> h = marked_shape_at(q)) return *h;
    if (std::optional<MouseHit> h = plotted_point_at(q)) return *h;
    // Steps 4 and 5 share the candidates of the objects' grid.
    candidates_at(objects_grid(p), p.objects.objrect, x, y, q.near);
    keep_this_scale(q.near, p.objects.objrect, p.objects.scale);
    if (std::optional<MouseHit> h = object_handle_at(q)) return *h;
    if (std::optional<MouseHit> h = object_hit_at(q)) return *h;
    if (std::optional<MouseHit> h = object_behind_at(q)) return *h;
    if (std::optional<MouseHit> h = link_at(q)) return *h;
    if (std::optional<MouseHit> h = free_shape_at(q)) return *h;
    // 14. Nothing.
    return q.at(hit_nothing, 0, 0);
}

bool mouse_hit_test_prepared(const InteractionContext& p) {
    const HitGrids& g = p.interaction.hit_grids;
    const auto& rects = p.objects.objrect;
    const auto& centres = p.objects.objrect_dp;
    const auto& links = p.links.label_pt;
    const auto laid_out_when_asked = [](size_t records) { return records <= laid_out_at_once_max; };
    const auto ready = [&](const HitGrid& grid, const GridMark& mark, const auto& table, uint64_t c) {
        return kept_grid_need(grid, mark, table, c) != GridNeed::layout || laid_out_when_asked(table.size());
    };
    const uint64_t c = centres.generation();
    return (centres.empty() || ready(g.behind, g.behind_built, rects, c)) && ready(g.links, g.links_built, links, c) &&
           ready(g.objects, g.objects_built, rects, 0);
}

bool mouse_prepare_hit_test(const InteractionContext& p, size_t count) {
    const GridUse turn = GridUse::at_rest(count);
    return objects_grid(p, turn) && behind_grid(p, turn) && links_grid(p, turn);
}

std::optional<HitCursor> mouse_hit_cursor(int32_t hit_code, int32_t second_id) {
    if (hit_code > hit_object_handle && hit_code <= hit_object_handle + 8)
        return mouse_hit_cursor(hit_code - hit_object_handle, 1);
    if (hit_code >= 1 && hit_code <= hit_shape_inside) {
        const CursorPara2* row = doc_find_cursor_para2(hit_code);
        if (!row) return std::nullopt;
        return HitCursor{second_id == 1 ? row->cursor_no1 : row->cursor_no2, hit_code == hit_shape_inside ? 4 : 9};
    }
    const CursorPara* row = doc_find_cursor_para(hit_code);
    if (!row) return std::nullopt;
    return HitCursor{row->cursor_no, row->status_text};
}

std::optional<MouseHit> mouse_hit_at_device(const InteractionContext& p, QPoint device) {
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return std::nullopt;
    const Pnt at = w->draw_context().mapping().to_logical(Pnt{device.x(), device.y()});
    const PosRec* pos = p.view.pos.first();
    return mouse_hit_test(p, at.x, at.y, pos ? pos->level : 1, device);
}

}  // namespace vp
