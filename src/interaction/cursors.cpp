/*
 * Sets the diagram view's pointer and announces the status text that goes with it. A hover runs
 * from the hit code through mouse_hit_cursor to mouse_set_cursor, which compares with
 * view_state.cursor0 and replaces it, so that repeating a cursor does nothing. Releasing the
 * pointer skips that path and goes straight to the window.
 */
#include "interaction/cursors.h"

#include <array>
#include <utility>

#include "interaction/context.h"
#include "interaction/hit_test.h"
#include "store/lookups.h"
#include "store/notifier.h"
#include "view/view_events.h"
#include "view/view_window.h"

namespace vp {

namespace {

// The 13 must match the rows: more rows do not compile, fewer leave pairs of code 0 with an empty
// text.
constexpr std::array<std::pair<int32_t, std::string_view>, 13> status_texts{{
    {status_click_for_action, "Object: Click for Action"},
    {status_drag_move_link, "Object: Drag-Move CtrDrag-Link"},
    {status_link, "Link"},
    {status_drag_move, "Drag-Move"},
    {status_no_action, "Object with no Action"},
    {status_none, ""},
    {status_shape, "Shape"},
    {status_change_size, "Change size"},
    {status_void, "Void: CtrDrag to Scroll"},
    {status_point, "Point"},
    {status_label, "Label: Drag to Move"},
    {status_margin, "Margin: Click to scroll"},
    {status_link_end, "Link: Drag to Move"},
}};

}  // namespace

std::string_view mouse_status_text(int32_t code) {
    for (const auto& [c, text] : status_texts)
        if (c == code) return text;
    // A code without a row, such as 8, ends here.
    return {};
}

void mouse_set_cursor(InteractionContext& p, int32_t cursor_no, int32_t text_code) {
    if (view_has_create_obj_later(p) || view_has_same_as(p)) return;
    if (doc_current_cursor(p.view_state, cursor_no)) return;
    // Looked up before cursor0 changes, so that a call without a window leaves the record as it
    // was.
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return;
    p.view_state.cursor0.clear();
    p.view_state.cursor0.append(CursorRec{cursor_no});
    w->set_pointer(cursor_no);
    gui_announce(p, gui_pointer, text_code);
}

bool mouse_hover_cursor(InteractionContext& p, int32_t hit_code, int32_t second_id) {
    const std::optional<HitCursor> c = mouse_hit_cursor(hit_code, second_id);
    if (!c) return false;
    mouse_set_cursor(p, c->cursor, c->description);
    return true;
}

void mouse_release_pointer(InteractionContext& p) {
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return;
    w->release_mouse();
    w->set_pointer(cursor_arrow);
}

}  // namespace vp
