// What a release of a mouse button in the view does, in this order: a
// pending object creation is completed or cancelled, a pending same-as pick
// is carried out or cancelled, a slide show takes the release, a right
// release opens a context menu, a left release ends the running gesture,
// and whatever gesture record is left is dropped.
#include "interaction/context.h"
#include "interaction/context_menus.h"
#include "interaction/cursors.h"
#include "interaction/gesture.h"
#include "interaction/hit_test.h"
#include "interaction/mouse_handling.h"
#include "marking/change_property.h"
#include "marking/marked_items.h"
#include "interaction/mark_operations.h"
#include "platform/draw_context.h"
#include "store/lookups.h"
#include "store/object_defaults.h"
#include "store/undo.h"
#include "store/unmark.h"
#include "util/lists.h"
#include "view/view_events.h"
#include "view/view_window.h"

namespace vp {

namespace {

inline constexpr int32_t sameas_object = 1;
inline constexpr int32_t sameas_link = 2;
inline constexpr int32_t sameas_shape = 3;

// The pending object is created at the pointer, with the default label and
// the text the command left.
void create_pending_object(InteractionContext& p) {
    const std::string text = p.registry.create_obj_later.first()->text;
    p.registry.create_obj_later.remove_first([](const CreateObjLaterRec&) { return true; });
    mouse_release_pointer(p);
    const std::string label = obj_get_defaults(p).label;
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return;
    const QPoint at = w->pointer_position();
    const Pnt d = w->draw_context().mapping().to_logical(Pnt{at.x(), at.y()});
    mark_create_object_at(p, label, d.x, d.y, text, 1);
}

// Carries a pending same-as pick out on the model the hit test found: its
// record is gone and the pointer released whether or not the model exists.
// Nothing when no pick of that kind waits or its model is missing (a
// missing model of "Same ID" fails the whole release). A rubber band or a
// group frame found at the point is no model: the item it covers there is.
std::optional<bool> same_as_pick(InteractionContext& p, int32_t hit, uint16_t id1, uint16_t id2, int32_t x, int32_t y) {
    const SameAsRec* pending = p.registry.same_as.first();
    if (!pending) return std::nullopt;
    if (hit >= 1 && hit <= hit_shape_inside && doc_is_marking_shape_id(p.doc, id1))
        if (const std::optional<MouseHit> item = mouse_item_hit(p, x, y, false)) {
            id1 = uint16_t(item->first_id);
            id2 = uint16_t(item->second_id);
        }
    const SameAsRec pick = *pending;
    const bool known = (pick.kind == sameas_object && (pick.variant == 0 || pick.variant == 1)) ||
                       pick.kind == sameas_link || pick.kind == sameas_shape;
    if (!known) return std::nullopt;
    p.registry.same_as.remove_first([](const SameAsRec&) { return true; });
    mouse_release_pointer(p);
    if (pick.kind == sameas_object && pick.variant == 0) {
        const JRec* model = doc_first_object(p.doc, id1);
        if (!model) return false;
        const std::string text = model->id_text;
        UndoStep step(p);
        mark_set_id_text(p, text);
        step.commit("Same ID");
        return true;
    }
    if (pick.kind == sameas_object) {
        const JRec* model = doc_first_object(p.doc, id1);
        if (!model) return std::nullopt;
        const int32_t size = model->size;
        UndoStep step(p);
        mark_change_property(p, prop_size, size);
        step.commit("Same Size");
        return true;
    }
    if (pick.kind == sameas_link) {
        const BRec* model = doc_first_link(p.doc, id1, id2);
        if (!model) return std::nullopt;
        const std::string label = model->label;
        UndoStep step(p);
        mark_set_link_label(p, label);
        step.commit("Same Labels");
        return true;
    }
    const SRec* model = doc_first_shape(p.doc, id1);
    if (!model) return std::nullopt;
    const int32_t w = std::abs(model->left - model->right), h = std::abs(model->top - model->bottom);
    UndoStep step(p);
    mouse_resize_marked_shape(p, pick.variant, w, h);
    step.commit(util_nth_string(pick.variant + 1, {"Same Size", "Same Ht", "Same Width"}));
    return true;
}

}  // namespace

bool mouse_up(InteractionContext& p, int32_t hit, int32_t keys, int32_t button, int32_t id1, int32_t id2, int32_t x,
              int32_t y) {
    const bool no_keys = keys == 0;
    const bool left = button == mouse_button_left, right = button == mouse_button_right;
    if (no_keys && left && !p.registry.create_obj_later.empty()) {
        create_pending_object(p);
        return true;
    }
    if (no_keys && right && p.registry.create_obj_later.remove_first([](const CreateObjLaterRec&) { return true; })) {
        mouse_release_pointer(p);
        return true;
    }
    if (no_keys && left)
        if (std::optional<bool> picked = same_as_pick(p, hit, uint16_t(id1), uint16_t(id2), x, y)) return *picked;
    if (no_keys && right && p.registry.same_as.remove_first([](const SameAsRec&) { return true; })) {
        mouse_release_pointer(p);
        return true;
    }
    // A slide show takes every release without keys; a right one opens its
    // menu.
    if (mouse_context_menu(p, hit, keys, button, id1, id2, x, y)) return true;
    if (no_keys && mouse_slideshow_running(p)) return true;
    if (left && mouse_end_drag(p, keys, button)) return true;
    if (left && mouse_end_link_drag(p, keys, x, y)) return true;
    mouse_finish_gesture(p);
    return true;
}

}  // namespace vp
