// The command clauses behind the dispatch table (commands/command_dispatch.h)
// and the small helpers they share.
#pragma once

#include <cstdint>
#include <string>

#include "commands/command_dispatch.h"
#include "formats/command_ids.h"
#include "platform/event.h"
#include "platform/user_events.h"

class QWidget;

namespace vp {

struct CommandsContext;

// ---- dialogs and controls
inline constexpr int32_t print_invert_box = 10308;

// ---- texts
inline constexpr const char* untitled_document = "untitled.vrn";
inline constexpr const char* lock_question_title = "Locking file";
inline constexpr const char* lock_question_text = "Also Save file as Locked?";
inline constexpr const char* no_navigation_object = "Cannot find Object named Next, Back, or Home";

// ---- helpers
// Sends e synchronously to the window's handler; false when it has none or
// did not handle it.
bool cmd_send_to_window(QWidget* window, const Event& e);
// Sends the open label box the user event code; declined when no label box
// is open.
ClauseOutcome cmd_send_to_label_box(CommandsContext& p, int32_t code);
// Takes the label box away without storing what was typed: its record
// first, then its window.
void cmd_close_label_box(CommandsContext& p);
// Destroys a window that may be the one whose event is being handled: it is
// hidden now and deleted once control returns to the event loop.
void cmd_destroy_window(QWidget* window);
// Whether the program may drop the open document's unsaved changes; asks
// the save question as the start of a slide show needs it.
bool cmd_changes_may_be_dropped(CommandsContext& p);
// A navigation key's object on the view's level runs its action.
bool app_run_level_object(CommandsContext& p, const std::string& key);
// The text window kind 1 or 7 pages up (10791) or down (10792).
bool app_page_text_window(int32_t kind, int32_t id, QWidget* window);

// ---- clauses
ClauseOutcome cmd_file_new(CommandsContext& p, int32_t id);
ClauseOutcome cmd_file_open(CommandsContext& p, int32_t id);
ClauseOutcome cmd_file_save_untitled(CommandsContext& p, int32_t id);
ClauseOutcome cmd_file_save_current(CommandsContext& p, int32_t id);
ClauseOutcome cmd_file_save_as(CommandsContext& p, int32_t id);
ClauseOutcome cmd_file_reload(CommandsContext& p, int32_t id);
ClauseOutcome cmd_file_home(CommandsContext& p, int32_t id);
ClauseOutcome cmd_file_forward(CommandsContext& p, int32_t id);
ClauseOutcome cmd_file_back_label_box(CommandsContext& p, int32_t id);
ClauseOutcome cmd_file_back(CommandsContext& p, int32_t id);
ClauseOutcome cmd_file_information(CommandsContext& p, int32_t id);
ClauseOutcome cmd_file_print_setup(CommandsContext& p, int32_t id);
ClauseOutcome cmd_file_recent(CommandsContext& p, int32_t id);
ClauseOutcome cmd_file_more_files(CommandsContext& p, int32_t id);
ClauseOutcome cmd_option_files(CommandsContext& p, int32_t id);
ClauseOutcome cmd_tools_encrypt(CommandsContext& p, int32_t id);

ClauseOutcome cmd_edit_undo(CommandsContext& p, int32_t id);
ClauseOutcome cmd_edit_redo(CommandsContext& p, int32_t id);
ClauseOutcome cmd_edit_repeat_last(CommandsContext& p, int32_t id);
ClauseOutcome cmd_edit_cut(CommandsContext& p, int32_t id);
ClauseOutcome cmd_edit_copy_label_box(CommandsContext& p, int32_t id);
ClauseOutcome cmd_edit_copy(CommandsContext& p, int32_t id);
ClauseOutcome cmd_edit_paste_label_box(CommandsContext& p, int32_t id);
ClauseOutcome cmd_edit_paste(CommandsContext& p, int32_t id);
ClauseOutcome cmd_edit_delete_marked(CommandsContext& p, int32_t id);
ClauseOutcome cmd_edit_select_all(CommandsContext& p, int32_t id);

ClauseOutcome cmd_lock_on_off(CommandsContext& p, int32_t id);
ClauseOutcome cmd_slideshow_running(CommandsContext& p, int32_t id);
ClauseOutcome cmd_slideshow_start(CommandsContext& p, int32_t id);
ClauseOutcome cmd_next_slide_run(CommandsContext& p, int32_t id);
ClauseOutcome cmd_zoom_dialog(CommandsContext& p, int32_t id);
ClauseOutcome cmd_level_dialog(CommandsContext& p, int32_t id);
ClauseOutcome cmd_clear_dialog(CommandsContext& p, int32_t id);
ClauseOutcome cmd_view_refresh(CommandsContext& p, int32_t id);
ClauseOutcome cmd_centralize_label_box(CommandsContext& p, int32_t id);
ClauseOutcome cmd_centralize_plain_text(CommandsContext& p, int32_t id);
ClauseOutcome cmd_centralize_rich_text(CommandsContext& p, int32_t id);
ClauseOutcome cmd_centralize_origin(CommandsContext& p, int32_t id);
ClauseOutcome cmd_view_zoom_to_fit(CommandsContext& p, int32_t id);
ClauseOutcome cmd_view_zoom_100(CommandsContext& p, int32_t id);
ClauseOutcome cmd_level_step_text_window(CommandsContext& p, int32_t id);
ClauseOutcome cmd_level_step(CommandsContext& p, int32_t id);
ClauseOutcome cmd_goto_first_level(CommandsContext& p, int32_t id);
ClauseOutcome cmd_snap_dialog(CommandsContext& p, int32_t id);
ClauseOutcome cmd_shift_dialog(CommandsContext& p, int32_t id);
ClauseOutcome cmd_align(CommandsContext& p, int32_t id);

ClauseOutcome cmd_statusbar_hide(CommandsContext& p, int32_t id);
ClauseOutcome cmd_statusbar_show(CommandsContext& p, int32_t id);
ClauseOutcome cmd_invert_palette(CommandsContext& p, int32_t id);
// Object, Link and Shape menus: the settings dialogs of objects, links and
// shapes, and Link > Change to default.
ClauseOutcome cmd_object_defaults_dialog(CommandsContext& p, int32_t id);
ClauseOutcome cmd_cluster_settings_dialog(CommandsContext& p, int32_t id);
ClauseOutcome cmd_sequence_settings_dialog(CommandsContext& p, int32_t id);
ClauseOutcome cmd_link_defaults_dialog(CommandsContext& p, int32_t id);
ClauseOutcome cmd_link_change_to_default(CommandsContext& p, int32_t id);
ClauseOutcome cmd_shape_defaults_dialog(CommandsContext& p, int32_t id);

ClauseOutcome cmd_text_open_windows(CommandsContext& p, int32_t id);
ClauseOutcome cmd_text_promote(CommandsContext& p, int32_t id);
ClauseOutcome cmd_close_windows_cascade(CommandsContext& p, int32_t id);
ClauseOutcome cmd_text_multi_windows(CommandsContext& p, int32_t id);

}  // namespace vp
