/*
 * Dispatches a context-menu id to the handler for its kind of target and carries the command out.
 * The target travels from the popup record, which is consumed on reading, into the mark tables,
 * and from there to main-menu commands, view events, property dialogs or direct document edits.
 * Handlers that need the record's values beyond the mark must therefore copy them before marking.
 * The edits of links, points and stacking order made here run inside an UndoStep that is committed
 * at the end. A false result goes back to the caller as not handled, though the record may be used
 * up and the marks changed by then.
 */
#include "app/context_commands.h"

#include <QWidget>

#include "app/object_actions.h"
#include "app/program.h"
#include "app/shell_outside_services.h"
#include "computewin/point_dialogs.h"
#include "interaction/item_dialogs_service.h"
#include "objects/object_cache.h"
#include "platform/clipboard.h"
#include "platform/colours.h"
#include "platform/message_box.h"
#include "store/access.h"
#include "store/current_colour.h"
#include "store/params.h"
#include "store/undo.h"
#include "store/unmark.h"
#include "store/view_requests.h"
#include "util/numbers.h"
#include "view/label_box_service.h"
#include "view/view_events.h"
#include "view/view_position.h"
#include "view/view_window.h"
#include "view/window_readers.h"

namespace vp {

namespace {

// The label box's kinds.
constexpr int32_t box_object = 1;
constexpr int32_t box_link = 2;
// The Drop Text bit of an object's flag word.
constexpr uint16_t flag_drop_text = 0x400;
// The item kinds of the front/behind rows.
constexpr int32_t kind_object = 1;
constexpr int32_t kind_shape = 3;

// Copies the first record before removing it, because the pointer refers to the row that goes. The
// predicate accepts whatever comes first, so the row removed is the one copied. A second call for
// the same menu finds nothing unless another record was added.
std::optional<PopupMenuRec> take_record(Program& p) {
    const PopupMenuRec* r = p.registry.popup_menu_inst.first();
    if (!r) return std::nullopt;
    PopupMenuRec taken = *r;
    p.registry.popup_menu_inst.remove_first([](const PopupMenuRec&) { return true; });
    return taken;
}

QWidget* main_window(Program& p) { return app_main_window(p); }

int32_t current_level(Program& p) { return view_get_position(p).level; }

// ---- the slide-show menu

bool slideshow_item(Program& p, int32_t id) {
    const std::optional<int32_t> main = app_popup_to_main(id);
    // The id is tested before the record is taken, so an id without a main-menu counterpart leaves
    // the record in place.
    if (!main || !take_record(p)) return false;
    app_send_menu_command(p, *main);
    return true;
}

// ---- the object menu

bool object_item(Program& p, int32_t id) {
    switch (id) {
    case mid_object_change_id: {
        std::optional<PopupMenuRec> r = take_record(p);
        if (!r) return false;
        // The record is taken here rather than through app_popup_mark_object because the text box
        // needs the object's id as well as the mark.
        obj_set_marked(p, r->a);
        return p.services.label_box->textbox_open(main_window(p), box_object, r->a, 0, false);
    }
    case mid_object_properties:
        if (!app_popup_mark_object(p)) return false;
        p.services.item_dialogs->obj_open_properties();
        return true;
    case mid_object_subwindow:
        if (!app_popup_mark_object(p)) return false;
        view_send(p, vev_create_subwindow, 6);
        return true;
    case mid_object_recolor: {
        if (!app_popup_mark_object(p)) return false;
        view_send(p, vev_colour, doc_current_colour(p).index);
        return true;
    }
    case mid_object_centralize: {
        const PopupMenuRec* r = p.registry.popup_menu_inst.first();
        // The id is read before marking, which removes the record. The 0 for a missing record is
        // never looked up: marking fails in that case and the command ends there.
        const uint16_t obj = r ? r->a : 0;
        if (!app_popup_mark_object(p)) return false;
        const std::optional<JRec> o = doc_get_object(p.doc, obj);
        if (!o) return false;
        view_goto_point(p, o->x, o->y, o->level);
        return true;
    }
    case mid_object_connect:
        // Connects the objects that were marked when the menu opened, as
        // Link > Connect A-B does; the menu's record is not used.
        if (!take_record(p)) return false;
        app_send_menu_command(p, mid_connect_ab);
        return true;
    case mid_object_cut:
    case mid_object_copy:
    case mid_object_delete: {
        if (!app_popup_mark_object(p)) return false;
        // The main-menu command is sent without an item id, so the target has to be marked before
        // this point.
        const int32_t main = id == mid_object_cut ? mid_cut : id == mid_object_copy ? mid_copy : mid_delete;
        app_send_menu_command(p, main);
        return true;
    }
    default: return false;
    }
}

// In Front and Behind of objects and shapes: the marked item's record moves
// to the end or the start of its table, as one undo step.
bool front_behind(Program& p, int32_t kind, int32_t id) {
    // Yields the order event to send for this kind and id. An unknown pair ends the command while
    // the record is still there.
    const std::optional<int32_t> order = app_front_behind(kind, id);
    if (!order) return false;
    const PopupMenuRec* r = p.registry.popup_menu_inst.first();
    // Copied now, since the marking below consumes the record and the rectangle lookup still needs
    // the id.
    const uint16_t item = r ? r->a : 0;
    std::optional<Rct> rect;
    if (kind == kind_object) {
        if (!app_popup_mark_object(p)) return false;
        rect = obj_get_rect(p, item);
    } else {
        if (!app_popup_mark_shape(p)) return false;
        // A shape's rectangle comes from its document record, so it stays empty only when the
        // document has no such shape. The values themselves are not used afterwards; only their
        // presence decides whether to go on.
        if (const std::optional<SRec> s = doc_get_shape(p.doc, item))
            rect = Rct{s->left, s->top, s->right, s->bottom};
    }
    // An item the last paint did not draw is not restacked.
    if (!rect) return false;
    // Opened after the last check that can fail, so a refused command starts no undo step.
    UndoStep step(p);
    view_send(p, *order, kind);
    step.commit(std::string(step_front_back));
    return true;
}

// ---- the link menu

const MarkedLinkRec* marked_link(Program& p) { return p.registry.marked_link.first(); }

// Swaps the two ends of the marked link in place, keeping its other fields, and leaves it marked
// under its new ends.
bool reverse_link(Program& p) {
    if (!app_popup_mark_link(p)) return false;
    const MarkedLinkRec* m = marked_link(p);
    if (!m) return false;
    // Held by value because m points into the mark table, whose row is removed further down.
    const uint16_t from = m->from, to = m->to;
    const std::optional<BRec> link = doc_get_link(p.doc, from, to);
    if (!link) return false;
    // A link that already runs the other way would become a second link with
    // the same ends.
    if (from != to && doc_get_link(p.doc, to, from)) {
        // Returns true although nothing changed: the user has been told, so the command counts as
        // handled. A link from an object to itself skips this test, as it would find itself.
        msgbox_note(link_exists_note);
        return true;
    }
    UndoStep step(p);
    // A mark names its link by the pair of ends, so the old pair is dropped here and the swapped
    // pair added after the replacement. Otherwise the mark would name a link that no longer
    // exists.
    p.registry.marked_link.remove_first([&](const MarkedLinkRec& r) { return r.from == from && r.to == to; });
    BRec reversed = *link;
    reversed.from = to;
    reversed.to = from;
    // Exchanges the low and high bytes, so that what belonged to one end follows it: 258 (1 * 256
    // + 2) becomes 1 + 2 * 256 = 513.
    reversed.ends = link->ends / 256 + (link->ends % 256) * 256;
    doc_replace_link(p, from, to, reversed);
    p.registry.marked_link.append(MarkedLinkRec{to, from});
    step.commit(std::string(step_reverse_link));
    return true;
}

// Replaces the link's label with the clipboard's text, unaltered. Marking comes first, so with no
// text on the clipboard the command returns false but the link stays marked.
bool paste_label(Program& p) {
    if (!app_popup_mark_link(p)) return false;
    if (!clip_has_text()) return false;
    const std::optional<std::string> text = clip_get_text();
    const MarkedLinkRec* m = marked_link(p);
    if (!text || !m) return false;
    std::optional<BRec> link = doc_get_link(p.doc, m->from, m->to);
    if (!link) return false;
    // The ends are the key under which the record is replaced; they are copied out of the mark
    // table before the document is changed.
    const uint16_t from = m->from, to = m->to;
    UndoStep step(p);
    link->label = *text;
    doc_replace_link(p, from, to, *link);
    step.commit(std::string(step_paste_label));
    return true;
}

bool link_item(Program& p, int32_t id) {
    switch (id) {
    case mid_link_change_label: {
        std::optional<PopupMenuRec> r = take_record(p);
        if (!r) return false;
        // Clearing all marks first leaves this link as the only marked item. Both ends are still
        // at hand in r for the text box.
        mark_unmark_all(p);
        p.registry.marked_link.append(MarkedLinkRec{r->a, r->b});
        return p.services.label_box->textbox_open(main_window(p), box_link, r->a, r->b, false);
    }
    case mid_link_properties:
        if (!app_popup_mark_link(p)) return false;
        p.services.item_dialogs->link_open_properties();
        return true;
    case mid_link_copy_label: {
        if (!app_popup_mark_link(p)) return false;
        const MarkedLinkRec* m = marked_link(p);
        const std::optional<BRec> link = m ? doc_get_link(p.doc, m->from, m->to) : std::nullopt;
        if (!link) return false;
        clip_set_text(link->label);
        return true;
    }
    case mid_link_paste_label: return paste_label(p);
    case mid_link_recolor:
        if (!app_popup_mark_link(p)) return false;
        view_send(p, vev_colour, doc_current_colour(p).index);
        return true;
    case mid_link_reverse: return reverse_link(p);
    case mid_link_follow: {
        if (!app_popup_mark_link(p)) return false;
        const MarkedLinkRec* m = marked_link(p);
        // Following goes to the object at the link's "to" end, on that object's own level, which
        // may differ from the current one.
        const std::optional<JRec> o = m ? doc_get_object(p.doc, m->to) : std::nullopt;
        if (!o) return false;
        view_goto_point(p, o->x, o->y, o->level);
        return true;
    }
    case mid_link_activate_label: {
        if (!app_popup_mark_link(p)) return false;
        const MarkedLinkRec* m = marked_link(p);
        const std::optional<BRec> link = m ? doc_get_link(p.doc, m->from, m->to) : std::nullopt;
        if (!link) return false;
        // The label is used as a search text for an object, and that object's action runs. It need
        // not be at either end of the link; with no match nothing runs.
        const std::optional<JRec> o = doc_find_object_by_text(p.doc, link->label);
        if (!o) return false;
        doc_run_object_action(p, o->id);
        return true;
    }
    case mid_link_delete:
        if (!app_popup_mark_link(p)) return false;
        app_send_menu_command(p, mid_delete);
        return true;
    default: return false;
    }
}

// ---- the shape menu

bool shape_item(Program& p, int32_t id) {
    switch (id) {
    case mid_shape_properties:
        if (!app_popup_mark_shape(p)) return false;
        p.services.item_dialogs->shape_open_properties();
        return true;
    case mid_shape_recolor:
        if (!app_popup_mark_shape(p)) return false;
        view_send(p, vev_colour, doc_current_colour(p).index);
        return true;
    case mid_shape_centralize: {
        if (!app_popup_mark_shape(p)) return false;
        // Marking has just cleared the other marks and added this shape, so the first row is the
        // target.
        const MarkedIdRec* m = p.registry.marked_shape.first();
        const std::optional<SRec> s = m ? doc_get_shape(p.doc, m->id) : std::nullopt;
        if (!s) return false;
        // The midpoint of the opposite edges: left 100 and right 300 give x = 200.
        view_goto_point(p, (s->left + s->right) / 2, (s->top + s->bottom) / 2, s->level);
        return true;
    }
    case mid_shape_cut:
    case mid_shape_copy:
    case mid_shape_delete: {
        if (!app_popup_mark_shape(p)) return false;
        const int32_t main = id == mid_shape_cut ? mid_cut : id == mid_shape_copy ? mid_copy : mid_delete;
        app_send_menu_command(p, main);
        return true;
    }
    default: return false;
    }
}

// ---- the background menu

bool centre_at_cursor(Program& p) {
    // The record is only used up here, not read: the point to centre on comes from the view
    // window's pointer position, converted from window to document coordinates.
    if (!take_record(p)) return false;
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return false;
    const QPoint at = w->pointer_position();
    const Pnt d = w->draw_context().mapping().to_logical(Pnt{at.x(), at.y()});
    view_goto_point(p, d.x, d.y, current_level(p));
    return true;
}

bool background_item(Program& p, int32_t id) {
    switch (id) {
    case mid_back_background: return app_close_popup_then_command(p, mid_background);
    case mid_back_recolor:
        if (!take_record(p)) return false;
        // The background has no item to mark; the current colour's index is written straight to
        // the document's parameter.
        doc_set_param(p, param_background_colour, doc_current_colour(p).index);
        return true;
    case mid_back_paste: return app_close_popup_then_command(p, mid_paste);
    case mid_back_centralize: return app_close_popup_then_command(p, mid_centralize);
    case mid_back_zoom_to_fit: return app_close_popup_then_command(p, mid_zoom_to_fit);
    case mid_back_centre_at_cursor: return centre_at_cursor(p);
    case mid_back_up_level: return app_close_popup_then_command(p, mid_up_level);
    case mid_back_down_level: return app_close_popup_then_command(p, mid_down_level);
    case mid_back_clear: return app_close_popup_then_command(p, mid_clear);
    default: return false;
    }
}

// ---- the point menu

bool point_item(Program& p, int32_t id) {
    // Ids that matched no other menu end up here, so foreign ones are refused before the record is
    // taken and lost.
    if (id != mid_point_properties && id != mid_point_recolor && id != mid_point_delete) return false;
    std::optional<PopupMenuRec> r = take_record(p);
    if (!r) return false;
    // For a point the record holds coordinates instead of ids, stored as 16-bit words: 65531 reads
    // back as 65531 - 65536 = -5.
    const int32_t x = app_word_to_int(r->a), y = app_word_to_int(r->b);
    if (id == mid_point_properties) {
        point_properties_dialog(p, main_window(p), x, y);
        return true;
    }
    const int32_t level = current_level(p);
    // A point is added with the colour value itself, unlike the view events above, which are sent
    // the colour's index.
    const int32_t colour = doc_current_colour(p).colour;
    // One undo step, which gives the points back in their order.
    UndoStep step(p);
    // Must come before the deletion, while the list still has the point in its old place.
    doc_keep_points(p);
    const std::optional<DeletedPoint> old = doc_delete_point(p.doc, level, x, y);
    // Re-coloring is a deletion followed by an addition at the same level and place, with the old
    // shape and the new colour. If no point was found there, nothing is added and the result is
    // false.
    if (old && id == mid_point_recolor) doc_add_point(p.doc, level, x, y, old->shape, colour);
    step.commit(id == mid_point_recolor ? "Re-color Point" : "Delete Point");
    return old.has_value();
}

}  // namespace

bool app_popup_mark_object(Program& p) {
    std::optional<PopupMenuRec> r = take_record(p);
    if (!r) return false;
    obj_set_marked(p, r->a);
    return true;
}

// The record's a and b are the link's "from" and "to" ends. The record is gone afterwards, so
// callers read the ends back from marked_link.
bool app_popup_mark_link(Program& p) {
    std::optional<PopupMenuRec> r = take_record(p);
    if (!r) return false;
    mark_unmark_all(p);
    p.registry.marked_link.append(MarkedLinkRec{r->a, r->b});
    return true;
}

bool app_popup_mark_shape(Program& p) {
    std::optional<PopupMenuRec> r = take_record(p);
    if (!r) return false;
    mark_unmark_all(p);
    p.registry.marked_shape.append(MarkedIdRec{r->a});
    return true;
}

// The range tests rely on the ids of one menu lying between the first and last named here; a new
// id outside them would never reach its handler's case. The front and behind ids are matched
// singly because object_item and shape_item have no case for them.
bool app_context_command(Program& p, int32_t id) {
    if (id >= mid_slide_next && id <= mid_slide_exit) return slideshow_item(p, id);
    if (id >= mid_object_properties && id <= mid_object_delete) return object_item(p, id);
    if (id == mid_object_bring_to_front || id == mid_object_send_behind) return front_behind(p, kind_object, id);
    if (id >= mid_link_properties && id <= mid_link_delete) return link_item(p, id);
    if (id >= mid_shape_properties && id <= mid_shape_delete) return shape_item(p, id);
    if (id == mid_shape_bring_to_front || id == mid_shape_send_behind) return front_behind(p, kind_shape, id);
    if (id >= mid_back_background && id <= mid_back_clear) return background_item(p, id);
    return point_item(p, id);
}

}  // namespace vp
