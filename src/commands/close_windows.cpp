// Close Windows (Esc): each time, the innermost transient state that
// exists is undone, in this order: the label box of an object, the label
// box of a link, a pending Gosub return, a running slide show, and last the
// open text windows.
#include "commands/command_clauses.h"
#include "commands/context.h"
#include "files/close_sequence.h"
#include "files/history.h"
#include "files/open.h"
#include "store/current_document.h"
#include "objects/object_cache.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "view/view_factory.h"
#include "view/view_position.h"
#include "view/window_readers.h"

namespace vp {

namespace {

constexpr int32_t box_object = 1;
constexpr int32_t box_link = 2;

// Case 1: the label box of an object. It closes without storing what was
// typed; an object it has just created, still carrying the label new
// objects get, goes again. An object that was being renamed stays.
ClauseOutcome object_label_box(CommandsContext& p, const TextboxInstRec& box) {
    const uint16_t id = box.id1;
    const bool new_object = box.new_object;
    cmd_close_label_box(p);
    obj_set_marked(p, id);
    const JRec* obj = doc_first_object(p.doc, id);
    if (obj && new_object && obj->id_text == obj_get_defaults(p).label) app_send_menu_command(p, mid_delete);
    return ClauseOutcome::handled;
}

// Case 3: back to where the last Gosub left.
ClauseOutcome gosub_return(CommandsContext& p) {
    GosubRec top = *p.registry.gosub.first();
    p.registry.gosub.remove_first([](const GosubRec&) { return true; });
    // A document that cannot be opened again (declined, cancelled, unreadable)
    // keeps its record for a later return, and nothing else changes.
    const std::optional<CurrentDocument> cur = file_current_document(p);
    if ((!cur || cur->name != top.document) && file_open_document(p, top.document) != OpenResult::opened) {
        p.registry.gosub.prepend(std::move(top));
        return ClauseOutcome::handled;
    }
    file_set_window_title(p, top.document);
    const JRec* obj = doc_first_object(p.doc, top.id);
    if (!obj) return ClauseOutcome::failed;
    const int32_t level = obj->level;
    view_scroll_command(p, pos_field_x, scroll_thumb_position, top.x);
    view_scroll_command(p, pos_field_y, scroll_thumb_position, top.y);
    view_scroll_command(p, pos_field_level, scroll_set, level);  // repaints the view
    return ClauseOutcome::handled;
}

// Case 4: the end of the slide show: the ordinary view comes back.
ClauseOutcome end_slideshow(CommandsContext& p) {
    menu_toggle(p, mid_start_slideshow);
    if (p.view.main_window) view_recreate(p);
    else view_destroy(p);
    return view_fit_window(p) ? ClauseOutcome::handled : ClauseOutcome::failed;
}

// Case 5: the open text windows close through the close sequence: each
// edited file window is asked first, and a Cancel (or a file that could not
// be written) keeps every window open.
ClauseOutcome close_text_windows(CommandsContext& p) {
    file_close_sequence(p, CloseScope::text_windows);
    return ClauseOutcome::failed;
}

}  // namespace

ClauseOutcome cmd_close_windows_cascade(CommandsContext& p, int32_t) {
    if (const TextboxInstRec* box = p.registry.textbox_inst.first(); box && box->value == box_object)
        return object_label_box(p, *box);
    if (const TextboxInstRec* box = p.registry.textbox_inst.first(); box && box->value == box_link) {
        cmd_close_label_box(p);
        return ClauseOutcome::handled;
    }
    if (p.registry.tw_inst.empty() && !p.registry.gosub.empty()) return gosub_return(p);
    if (menu_is_checked(p, mid_start_slideshow) == 1) return end_slideshow(p);
    return close_text_windows(p);
}

}  // namespace vp
