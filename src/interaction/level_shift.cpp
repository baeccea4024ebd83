#include "interaction/level_shift.h"

#include <vector>

#include "interaction/context.h"
#include "platform/message_box.h"
#include "store/changed_flag.h"
#include "view/view_position.h"
#include "view/view_redraw.h"

namespace vp {

namespace {

// Changes every record of the table in place, keeping their order.
template <typename Rec, typename F>
void rewrite(FactTable<Rec>& table, F change) {
    std::vector<Rec> all = table.to_vector();
    table.clear();
    for (Rec& r : all) {
        change(r);
        table.append(std::move(r));
    }
}

// Moves every object, shape and point that `which` selects by (dx, dy) and
// dlevel levels.
template <typename Pred>
void move_items(Document& d, Pred which, int32_t dx, int32_t dy, int32_t dlevel) {
    rewrite(d.j, [&](JRec& r) {
        if (!which(r.level)) return;
        r.x += dx, r.y += dy, r.level += dlevel;
    });
    rewrite(d.s, [&](SRec& r) {
        if (!which(r.level)) return;
        r.left += dx, r.right += dx, r.top += dy, r.bottom += dy, r.level += dlevel;
    });
    rewrite(d.xy, [&](XYRec& r) {
        if (!which(r.level)) return;
        r.x += dx, r.y += dy, r.level += dlevel;
    });
}

}  // namespace

bool level_shift_command(InteractionContext& p, int32_t button, int32_t step) {
    Document& d = p.doc;
    const int32_t level = view_get_position(p).level;
    auto on_level = [=](int32_t l) { return l == level; };
    auto above = [=](int32_t l) { return l > level; };
    switch (button) {
    case shift_left: move_items(d, on_level, -step, 0, 0); break;
    case shift_right: move_items(d, on_level, step, 0, 0); break;
    case shift_up: move_items(d, on_level, 0, step, 0); break;
    case shift_down: move_items(d, on_level, 0, -step, 0); break;
    case shift_in: move_items(d, on_level, 0, 0, step); break;
    case shift_out: move_items(d, on_level, 0, 0, -step); break;
    case shift_insert_level: move_items(d, above, 0, 0, 1); break;
    case shift_delete_level:
        if (d.j.first([=](const JRec& r) { return r.level == level; }) ||
            d.s.first([=](const SRec& r) { return r.level == level; })) {
            msgbox_error("Curr Level is not empty");
            return true;
        }
        move_items(d, above, 0, 0, -1);
        break;
    default: return false;
    }
    file_mark_document_changed(p);
    view_invalidate(p);
    return true;
}

}  // namespace vp
