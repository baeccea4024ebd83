#include "interaction/level_shift.h"

#include <string>
#include <vector>

#include "interaction/context.h"
#include "platform/message_box.h"
#include "store/diagram_reach.h"
#include "store/undo.h"
#include "view/view_position.h"

namespace vp {

namespace {

// Changes every record of the table that `which` selects, keeping the
// order of the table; the open undo step keeps a copy of each after.
template <typename Rec, typename Pred, typename F>
void rewrite(FactTable<Rec>& table, UndoState& undo, Pred which, F change) {
    std::vector<Rec> all = table.to_vector();
    table.clear();
    for (Rec& r : all) {
        if (which(r.level)) {
            change(r);
            undo.after.append(r);
        }
        table.append(std::move(r));
    }
}

// The open undo step keeps a copy of every object, shape and point that
// `which` selects as it stands, with its place, so that Undo puts each
// back there.
template <typename Pred>
void keep_before(StoreContext& p, Pred which) {
    const auto keep = [&](const auto& table) {
        for (const auto& r : table.each())
            if (which(r.level)) p.undo.before.append(r);
    };
    keep(p.doc.j);
    keep(p.doc.s);
    keep(p.doc.xy);
    doc_keep_places(p);
}

// Moves every object, shape and point that `which` selects by (dx, dy) and
// dlevel levels.
template <typename Pred>
void move_items(Document& d, UndoState& undo, Pred which, int32_t dx, int32_t dy, int32_t dlevel) {
    rewrite(d.j, undo, which, [&](JRec& r) { r.x += dx, r.y += dy, r.level += dlevel; });
    rewrite(d.s, undo, which, [&](SRec& r) {
        r.left += dx, r.right += dx, r.top += dy, r.bottom += dy, r.level += dlevel;
    });
    rewrite(d.xy, undo, which, [&](XYRec& r) { r.x += dx, r.y += dy, r.level += dlevel; });
}

// How far a level lies outside the levels allowed; 0 inside them.
int64_t beyond_range(int64_t level) {
    if (level > level_highest_allowed) return level - level_highest_allowed;
    if (level < level_lowest_allowed) return level_lowest_allowed - level;
    return 0;
}

// Whether moving the selected items by dlevel levels takes one of them
// beyond the levels allowed. An item that lies outside already (from a
// file written elsewhere) may still move back toward them.
template <typename Pred>
bool leaves_range(const Document& d, Pred which, int32_t dlevel) {
    if (dlevel == 0) return false;
    auto leaves = [&](int32_t level) {
        return which(level) && beyond_range(int64_t(level) + dlevel) > beyond_range(level);
    };
    return d.j.first([&](const JRec& r) { return leaves(r.level); }) ||
           d.s.first([&](const SRec& r) { return leaves(r.level); }) ||
           d.xy.first([&](const XYRec& r) { return leaves(r.level); });
}

// Whether moving the selected items by (dx, dy) takes one of them beyond
// the diagram's reach, or farther out where it lies beyond it already.
template <typename Pred>
bool leaves_reach(const Document& d, Pred which, int32_t dx, int32_t dy) {
    auto leaves = [&](int32_t level, int32_t x, int32_t y) {
        return which(level) && !(reach_allows(x, int64_t(x) + dx) && reach_allows(y, int64_t(y) + dy));
    };
    return d.j.first([&](const JRec& r) { return leaves(r.level, r.x, r.y); }) ||
           d.s.first([&](const SRec& r) {
               return leaves(r.level, r.left, r.top) || leaves(r.level, r.right, r.bottom);
           }) ||
           d.xy.first([&](const XYRec& r) { return leaves(r.level, r.x, r.y); });
}

// Shifts as one undo step under the name. The marks are set aside
// meanwhile, so that the step holds exactly the records shifted (points
// cannot be marked), and come back after.
template <typename Pred>
void shift(InteractionContext& p, const std::string& name, Pred which, int32_t dx, int32_t dy, int32_t dlevel) {
    Registry& reg = p.registry;
    const std::vector<MarkedIdRec> objects = reg.marked_obj.to_vector(), shapes = reg.marked_shape.to_vector();
    const std::vector<MarkedLinkRec> links = reg.marked_link.to_vector();
    const std::vector<MarkedParaRec> paras = reg.marked_para.to_vector();
    reg.marked_obj.clear(), reg.marked_shape.clear(), reg.marked_link.clear(), reg.marked_para.clear();
    UndoStep step(p);
    keep_before(p, which);
    move_items(p.doc, p.undo, which, dx, dy, dlevel);
    step.commit(name);
    for (const MarkedIdRec& m : objects) reg.marked_obj.append(m);
    for (const MarkedIdRec& m : shapes) reg.marked_shape.append(m);
    for (const MarkedLinkRec& m : links) reg.marked_link.append(m);
    for (const MarkedParaRec& m : paras) reg.marked_para.append(m);
}

}  // namespace

std::optional<ShiftOffsets> level_shift_step(int32_t button, int32_t step) {
    switch (button) {
    case shift_left: return ShiftOffsets{-step, 0, 0};
    case shift_right: return ShiftOffsets{step, 0, 0};
    case shift_up: return ShiftOffsets{0, step, 0};
    case shift_down: return ShiftOffsets{0, -step, 0};
    case shift_in: return ShiftOffsets{0, 0, step};
    case shift_out: return ShiftOffsets{0, 0, -step};
    default: return std::nullopt;
    }
}

bool level_shift_command(InteractionContext& p, int32_t button, int32_t step) {
    const Document& d = p.doc;
    const int32_t level = view_get_position(p).level;
    auto on_level = [=](int32_t l) { return l == level; };
    auto above = [=](int32_t l) { return l > level; };
    if (const std::optional<ShiftOffsets> s = level_shift_step(button, step)) {
        if (leaves_range(d, on_level, s->dlevel)) {
            msgbox_error(level_shift_range_message);
            return true;
        }
        if (leaves_reach(d, on_level, s->dx, s->dy)) {
            report_beyond_reach();
            return true;
        }
        shift(p, "Shift", on_level, s->dx, s->dy, s->dlevel);
    } else if (button == shift_insert_level) {
        if (leaves_range(d, above, 1)) {
            msgbox_error(level_shift_range_message);
            return true;
        }
        shift(p, "Insert Level", above, 0, 0, 1);
    } else if (button == shift_delete_level) {
        // Points alone do not keep a level: they stay on it and meet the
        // items of the next level there.
        if (d.j.first([=](const JRec& r) { return r.level == level; }) ||
            d.s.first([=](const SRec& r) { return r.level == level; })) {
            msgbox_error(level_not_empty_message);
            return true;
        }
        shift(p, "Delete Level", above, 0, 0, -1);
    } else {
        return false;
    }
    return true;
}

}  // namespace vp
