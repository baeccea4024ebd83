// The clauses of the Object, Link, Shape, Point, Idea, Option, Tools and
// Help menus (with Text > Spell Check and Check while Typing), and what
// they share.
#pragma once

#include <cstdint>

#include "util/clause_outcome.h"

namespace vp {

struct CommandsContext;
class ViewWindow;

// The refusals of the guards.
inline constexpr const char* msg_mark_objects = "Mark one or more Objects";
inline constexpr const char* msg_mark_two_objects = "First mark two or more Objects";
inline constexpr const char* msg_mark_links = "Mark one or more Links";
inline constexpr const char* msg_mark_shapes = "Mark one or more Shapes";
inline constexpr const char* msg_shape_snap_off = "Shape Snap is now O";
inline constexpr const char* msg_mark_region = "Mark region to be captured and try again";

// The settings the Help and Tools commands read, and their defaults.
inline constexpr const char* setting_web = "VornWeb";
inline constexpr const char* setting_email = "VornEmail";
inline constexpr const char* setting_todo = "TodoFile";
inline constexpr const char* setting_dictionary = "CustDictionary";
inline constexpr const char* default_web = "https://vornpad.org/";
inline constexpr const char* default_email = "feedback@vornpad.org";

// Arms a same-as pick (kind 1 objects, 2 links, 3 shapes) that the view's
// next click completes: the pick cursor, the mouse held by the view, the
// one pending pick replaced.
void cmd_arm_same_as(CommandsContext& p, ViewWindow& view, int32_t kind, int32_t variant);

// ---- Object menu
// A switch: its check mark flips; nothing else.
ClauseOutcome cmd_toggle_switch(CommandsContext& p, int32_t id);
ClauseOutcome cmd_insert_icon(CommandsContext& p, int32_t id);
ClauseOutcome cmd_insert_picture(CommandsContext& p, int32_t id);
ClauseOutcome cmd_insert_object(CommandsContext& p, int32_t id);
ClauseOutcome cmd_same_object_pick(CommandsContext& p, int32_t id);
ClauseOutcome cmd_change_object_to(CommandsContext& p, int32_t id);
ClauseOutcome cmd_guard_mark_objects(CommandsContext& p, int32_t id);
ClauseOutcome cmd_resequence_marked(CommandsContext& p, int32_t id);
ClauseOutcome cmd_sequence_show_hide(CommandsContext& p, int32_t id);
ClauseOutcome cmd_arrange_marked(CommandsContext& p, int32_t id);
ClauseOutcome cmd_guard_mark_two_objects(CommandsContext& p, int32_t id);

// ---- Link, Shape and Point menus
ClauseOutcome cmd_connect_marked(CommandsContext& p, int32_t id);
ClauseOutcome cmd_guard_mark_links(CommandsContext& p, int32_t id);
ClauseOutcome cmd_same_label_pick(CommandsContext& p, int32_t id);
ClauseOutcome cmd_links_show_hide(CommandsContext& p, int32_t id);
ClauseOutcome cmd_toggle_and_repaint(CommandsContext& p, int32_t id);
ClauseOutcome cmd_points_show_xy(CommandsContext& p, int32_t id);
ClauseOutcome cmd_group_shapes(CommandsContext& p, int32_t id);
ClauseOutcome cmd_guard_mark_shapes(CommandsContext& p, int32_t id);
ClauseOutcome cmd_same_shape_pick(CommandsContext& p, int32_t id);
ClauseOutcome cmd_gravity(CommandsContext& p, int32_t id);

// ---- Idea, Option and Tools menus
ClauseOutcome cmd_goal_object(CommandsContext& p, int32_t id);
ClauseOutcome cmd_goal_fallback(CommandsContext& p, int32_t id);
ClauseOutcome cmd_todo(CommandsContext& p, int32_t id);
ClauseOutcome cmd_status_display(CommandsContext& p, int32_t id);
ClauseOutcome cmd_compute_dialog(CommandsContext& p, int32_t id);
ClauseOutcome cmd_toolbox_off(CommandsContext& p, int32_t id);
ClauseOutcome cmd_scrollbars(CommandsContext& p, int32_t id);

// ---- Tools and Help menus
ClauseOutcome cmd_hypertext_editor(CommandsContext& p, int32_t id);
ClauseOutcome cmd_richtext_editor(CommandsContext& p, int32_t id);
ClauseOutcome cmd_source_editor(CommandsContext& p, int32_t id);
ClauseOutcome cmd_dictionary_editor(CommandsContext& p, int32_t id);
ClauseOutcome cmd_recompute(CommandsContext& p, int32_t id);
ClauseOutcome cmd_capture_window(CommandsContext& p, int32_t id);
ClauseOutcome cmd_capture_region(CommandsContext& p, int32_t id);
ClauseOutcome cmd_guard_mark_region(CommandsContext& p, int32_t id);
ClauseOutcome cmd_help_topic(CommandsContext& p, int32_t id);
ClauseOutcome cmd_open_web(CommandsContext& p, int32_t id);
ClauseOutcome cmd_mail(CommandsContext& p, int32_t id);

}  // namespace vp
