// The Link, Shape and Point menus: connecting the marked objects, the
// same-as picks of links and shapes, grouping, the switches that hide links,
// labels and points or show their coordinates, gravity, and the point
// dialogs.
#include "commands/command_clauses.h"
#include "commands/context.h"
#include "commands/object_commands.h"
#include "platform/message_box.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/unmark.h"
#include "view/view_events.h"
#include "view/view_redraw.h"
#include "view/view_window.h"

namespace vp {

namespace {

inline constexpr int32_t sameas_link = 2;
inline constexpr int32_t sameas_shape = 3;

}  // namespace

ClauseOutcome cmd_connect_marked(CommandsContext& p, int32_t id) {
    const int32_t pattern = id - mid_connect_ab;
    if (pattern < 0 || pattern > 3) return ClauseOutcome::declined;
    view_send(p, vev_connect_marked, pattern);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_guard_mark_links(CommandsContext& p, int32_t) {
    if (!p.registry.marked_link.empty()) return ClauseOutcome::declined;
    msgbox_note(msg_mark_links);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_same_label_pick(CommandsContext& p, int32_t) {
    ViewWindow* view = view_get_view_inst(p);
    if (!view) return ClauseOutcome::declined;
    cmd_arm_same_as(p, *view, sameas_link, 0);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_links_show_hide(CommandsContext& p, int32_t id) {
    const int32_t hidden = menu_toggle(p, id);
    doc_set_param(p, param_links_hidden, hidden);
    if (hidden == 1) {
        // Every link is marked and redrawn, which now leaves it out, and
        // nothing stays marked.
        view_send(p, vev_select_all, mid_select_links);
        mark_unmark_all(p);
    }
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_toggle_and_repaint(CommandsContext& p, int32_t id) {
    menu_toggle(p, id);
    view_invalidate(p);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_points_show_xy(CommandsContext& p, int32_t id) {
    doc_set_param(p, param_points_show_xy, menu_toggle(p, id));
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_group_shapes(CommandsContext& p, int32_t id) {
    view_send(p, vev_group_shapes, id == mid_group ? 1 : 0);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_guard_mark_shapes(CommandsContext& p, int32_t id) {
    const int32_t variant = id - mid_same_shape_size;
    if (variant < 0 || variant > 2) return ClauseOutcome::declined;
    if (!p.registry.marked_shape.empty()) return ClauseOutcome::declined;
    msgbox_note(msg_mark_shapes);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_same_shape_pick(CommandsContext& p, int32_t id) {
    const int32_t variant = id - mid_same_shape_size;
    if (variant < 0 || variant > 2) return ClauseOutcome::declined;
    ViewWindow* view = view_get_view_inst(p);
    if (!view) return ClauseOutcome::declined;
    cmd_arm_same_as(p, *view, sameas_shape, variant);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_gravity(CommandsContext& p, int32_t id) {
    // Gravity and a shape grid of 1 do not go together; any other grid stays.
    if (menu_toggle(p, id) != 1) return ClauseOutcome::failed;
    if (doc_get_param(p.doc, param_snap_shapes) != 1) return ClauseOutcome::failed;
    doc_set_param(p, param_snap_shapes, 0);
    msgbox_note(msg_shape_snap_off);
    return ClauseOutcome::handled;
}

}  // namespace vp
