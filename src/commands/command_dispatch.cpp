/*
 * Turns a fixed list of menu clauses into the table that runs menu commands, and supplies helpers
 * for sending events to windows and closing the label box. cmd_install must run before a command
 * can reach a clause: it builds the table from cmd_clauses, stores it in the context, and
 * publishes a CommandDispatch through the context's services. From then on a menu id passes from
 * cmd_menu_command to cmd_dispatch, into the table, and through a small closure to the clause
 * function, which gets the context and the id. The label box helpers work on the context's record
 * of the open box, not on the table.
 */
#include "commands/command_dispatch.h"

#include <QPointer>
#include <QWidget>

#include "commands/command_clauses.h"
#include "commands/object_commands.h"
#include "commands/context.h"
#include "dialogs/dialog_registry.h"
#include "files/file_dialogs.h"
#include "platform/event_target.h"
#include "platform/menus.h"
#include "view/window_readers.h"

namespace vp {

namespace {

// Marks a row that has its own clause function. The string after it names what that function
// mainly works through, such as doc_edit_op for Undo.
constexpr Connection C = Connection::connected;
// Rows marked this way also carry a clause function. Apart from Shift, the string after the mark
// names a service interface, such as ViewCommandService or HelpTopicService.
constexpr Connection I = Connection::interface;
// Rows marked this way have nullptr in place of a clause function and end with a further string,
// the owner, such as "outputwin" for Print. cmd_make_table passes them on with an empty run. Exit
// has nullptr too, but with its own mark, Connection::main_window, and a null owner.
constexpr Connection W = Connection::installed;

}  // namespace

// The order of rows is part of the meaning, because ids repeat and ranges overlap. Copy has a
// label box row ahead of the general one, and the guard from mid_same_id to mid_change_drop_text
// covers the ids of the two rows above it. Guards follow the working rows for objects but precede
// them for links and shapes, so sorting the list or moving a row within its id changes which
// clause comes first. A row covers first_id to last_id, and a single command gives the same id
// twice.
const std::vector<CommandClause>& cmd_clauses() {
    // Built once, on the first call, and constant afterwards. Callers get a reference to this one
    // list, so a row cannot be changed at run time here; the rows that cmd_make_table derives from
    // it are separate objects.
    static const std::vector<CommandClause> clauses = {
        // File menu
        {mid_new, mid_new, "New", cmd_file_new, C, "file_open_document"},
        {mid_open, mid_open, "Open", cmd_file_open, C, "file chooser, file_open_by_type"},
        {mid_save, mid_save, "Save (untitled: Save as)", cmd_file_save_untitled, C, "task_win_eh"},
        {mid_save, mid_save, "Save", cmd_file_save_current, C, "doc_save_or_export"},
        {mid_save_as, mid_save_as, "Save as", cmd_file_save_as, C, "file chooser, doc_save_or_export"},
        {mid_reload, mid_reload, "Reload", cmd_file_reload, C, "Close Windows, file_open_document"},
        {mid_home, mid_home, "Home", cmd_file_home, C, "file_find_file, file_open_document"},
        {mid_forward, mid_forward, "Forward", cmd_file_forward, C, "file_go_back_forward"},
        {mid_back, mid_back, "Back (label box)", cmd_file_back_label_box, C, "the label box"},
        {mid_back, mid_back, "Back", cmd_file_back, C, "file_go_back_forward"},
        {mid_information, mid_information, "Information", cmd_file_information, C, "file_show_info_dialog"},
        {mid_print_setup, mid_print_setup, "Print Setup", cmd_file_print_setup, C, "print chooser, app_print_setup"},
        {mid_print, mid_print, "Print", nullptr, W, "print_dialog", "outputwin"},
        {mid_exit, mid_exit, "Exit", nullptr, Connection::main_window, "task_win_eh close request", nullptr},
        {mid_recent_first, mid_recent_last, "File1 .. File4", cmd_file_recent, C, "file_open_document"},
        {mid_more_files, mid_more_files, "More Files", cmd_file_more_files, C, "file_more_files_dialog"},
        // Edit menu
        {mid_undo, mid_undo, "Undo", cmd_edit_undo, C, "doc_edit_op"},
        {mid_redo, mid_redo, "Redo", cmd_edit_redo, C, "doc_edit_op"},
        {mid_repeat, mid_repeat, "Repeat", cmd_edit_repeat_last, C, "app_send_menu_command"},
        {mid_cut, mid_cut, "Cut", cmd_edit_cut, C, "doc_edit_op"},
        {mid_copy, mid_copy, "Copy (label box)", cmd_edit_copy_label_box, C, "the label box"},
        {mid_copy, mid_copy, "Copy", cmd_edit_copy, C, "doc_edit_op"},
        {mid_paste, mid_paste, "Paste (label box)", cmd_edit_paste_label_box, C, "the label box"},
        {mid_paste, mid_paste, "Paste", cmd_edit_paste, C, "doc_edit_op"},
        {mid_delete, mid_delete, "Delete", cmd_edit_delete_marked, C, "doc_edit_op"},
        {mid_select_objects, mid_select_level, "Select all Objects, Links, Shapes, current Level", cmd_edit_select_all,
         I, "view_send (ViewCommandService)"},
        // Find and View menus, Align
        {mid_find_objects, mid_find_objects, "Find Objects", nullptr, W, "findobj_dialog", "findwin"},
        {mid_find_links, mid_find_links, "Find Links", nullptr, W, "findlink_dialog", "findwin"},
        {mid_lock, mid_lock, "Lock On/Off", cmd_lock_on_off, C, "menu_toggle, doc_set_param, Save"},
        {mid_start_slideshow, mid_start_slideshow, "Start Slideshow (show running)", cmd_slideshow_running, C,
         "Close Windows"},
        {mid_start_slideshow, mid_start_slideshow, "Start Slideshow", cmd_slideshow_start, C, "view_create"},
        {mid_next_slide, mid_next_slide, "Next Slide", cmd_next_slide_run, C, "doc_run_object_action"},
        {mid_slideshow_settings, mid_slideshow_settings, "Slideshow Settings", nullptr, W, "slideshow_settings_dialog",
         "outputwin"},
        {mid_background, mid_background, "Background", nullptr, W, "bg_dialog", "appearancewin"},
        {mid_zoom, mid_zoom, "Zoom", cmd_zoom_dialog, C, "dlgs_zoom_dialog"},
        {mid_level, mid_level, "Level", cmd_level_dialog, C, "dlgs_level_dialog"},
        {mid_clear, mid_clear, "Clear", cmd_clear_dialog, C, "dlgs_clear_level_dialog"},
        {mid_refresh, mid_refresh, "Refresh", cmd_view_refresh, C, "view_invalidate"},
        {mid_centralize, mid_centralize, "Centralize (label box)", cmd_centralize_label_box, C, "the label box"},
        {mid_centralize, mid_centralize, "Centralize (plain text window)", cmd_centralize_plain_text, C, "nothing"},
        {mid_centralize, mid_centralize, "Centralize (rich text window)", cmd_centralize_rich_text, C,
         "the rich text editor"},
        {mid_centralize, mid_centralize, "Centralize (0,0)", cmd_centralize_origin, C, "view_goto_point"},
        {mid_zoom_to_fit, mid_zoom_to_fit, "Zoom to fit", cmd_view_zoom_to_fit, I,
         "view_send (ViewCommandService)"},
        {mid_zoom_100, mid_zoom_100, "Zoom to 100%", cmd_view_zoom_100, C, "view_scroll_command"},
        {mid_up_level, mid_down_level, "Up Lev, Down Lev (text window)", cmd_level_step_text_window, C,
         "the text window's editor"},
        {mid_up_level, mid_down_level, "Up Lev, Down Lev", cmd_level_step, C, "view_goto_point"},
        {mid_goto_level_1, mid_goto_level_1, "Goto Lev 1", cmd_goto_first_level, C, "view_goto_point"},
        {mid_snap, mid_snap, "Snap", cmd_snap_dialog, C, "dlgs_snap_dialog"},
        {mid_shift, mid_shift, "Shift", cmd_shift_dialog, I, "level_shift_dialog"},
        {mid_align_left, mid_align_bottom, "Align Left .. Bottom", cmd_align, I, "view_send (ViewCommandService)"},
        // Text menu: spelling
        {mid_spell_check, mid_spell_check, "Spell Check", nullptr, W, "spell_check_dialog", "wordswin"},
        {mid_check_while_typing, mid_check_while_typing, "Check while Typing On/Off", cmd_toggle_switch, C,
         "menu_toggle"},
        // Object menu
        {mid_object_defaults, mid_object_defaults, "Object Defaults", cmd_object_defaults_dialog, C,
         "obj_open_defaults"},
        {mid_insert_icon, mid_insert_icon, "Insert Icon", cmd_insert_icon, I, "IconBrowserService"},
        {mid_insert_picture, mid_insert_picture, "Insert Picture", cmd_insert_picture, C,
         "obj_choose_picture, create_obj_later_"},
        {mid_insert_object, mid_insert_object, "Insert", cmd_insert_object, C, "create_obj_later_"},
        {mid_same_id, mid_same_object_size, "Same ID as, Same Size as", cmd_same_object_pick, C, "same_as_"},
        {mid_change_no_action, mid_change_drop_text, "Change to", cmd_change_object_to, C, "view_send"},
        {mid_same_id, mid_change_drop_text, "Mark one or more Objects", cmd_guard_mark_objects, C, "message box"},
        {mid_sequence_settings, mid_sequence_settings, "Sequence Settings", cmd_sequence_settings_dialog, C,
         "obj_open_sequence_settings"},
        {mid_cluster_settings, mid_cluster_settings, "Cluster Settings", cmd_cluster_settings_dialog, C,
         "obj_open_cluster_settings"},
        {mid_resequence_marked, mid_resequence_marked, "Re-sequence Marked", cmd_resequence_marked, C, "view_send"},
        {mid_sequence_shown, mid_sequence_shown, "Seq# Show/Hide", cmd_sequence_show_hide, C,
         "menu_toggle, view_send"},
        {mid_mark_effects, mid_mark_causes, "Mark 'Effects', Mark 'Causes'", cmd_toggle_switch, C, "menu_toggle"},
        {mid_distribute, mid_randomize, "Distribute, Randomize", cmd_arrange_marked, C, "view_send"},
        {mid_distribute, mid_randomize, "First mark two or more Objects", cmd_guard_mark_two_objects, C,
         "message box"},
        {mid_warn_duplicate_id, mid_warn_duplicate_id, "Warn Dupl ID On/Off", cmd_toggle_switch, C, "menu_toggle"},
        // Link menu
        {mid_link_defaults, mid_link_defaults, "Link Defaults", cmd_link_defaults_dialog, C, "link_open_defaults"},
        {mid_connect_ab, mid_connect_ba_ca, "Connect A-B .. B-A C-A", cmd_connect_marked, C, "view_send"},
        {mid_same_label, mid_same_label, "Mark one or more Links", cmd_guard_mark_links, C, "message box"},
        {mid_same_label, mid_same_label, "Same Label as", cmd_same_label_pick, C, "same_as_"},
        {mid_default_style, mid_default_arrowheads, "Mark one or more Links", cmd_guard_mark_links, C,
         "message box"},
        {mid_default_style, mid_default_arrowheads, "Change to default", cmd_link_change_to_default, C,
         "view_send"},
        {mid_warn_closed_loop, mid_warn_closed_loop, "Warn Closed Loop On/Off", cmd_toggle_switch, C,
         "menu_toggle"},
        {mid_links_hidden, mid_links_hidden, "Show/hide Links", cmd_links_show_hide, C,
         "menu_toggle, doc_set_param, view_send"},
        {mid_labels_hidden, mid_labels_hidden, "Show/hide Labels", cmd_toggle_and_repaint, C,
         "menu_toggle, view_invalidate"},
        // Shape menu
        {mid_shape_defaults, mid_shape_defaults, "Shape Defaults", cmd_shape_defaults_dialog, C,
         "shape_open_defaults"},
        {mid_group, mid_ungroup, "Group, Ungroup", cmd_group_shapes, C, "view_send, mark_group_shapes"},
        {mid_same_shape_size, mid_same_shape_width, "Mark one or more Shapes", cmd_guard_mark_shapes, C,
         "message box"},
        {mid_same_shape_size, mid_same_shape_width, "Same Size, Height, Width as", cmd_same_shape_pick, C,
         "same_as_"},
        {mid_gravity, mid_gravity, "Gravity On/Off", cmd_gravity, C, "menu_toggle, doc_set_param"},
        // Point menu
        {mid_plot_points, mid_plot_points, "Plot Points", nullptr, W, "point_plot_dialog", "computewin"},
        {mid_points_hidden, mid_points_hidden, "Show/Hide Points", cmd_toggle_and_repaint, C,
         "menu_toggle, view_invalidate"},
        {mid_points_show_xy, mid_points_show_xy, "Show/Hide (X,Y)", cmd_points_show_xy, C,
         "menu_toggle, doc_set_param"},
        {mid_clear_points, mid_clear_points, "Clear Points", nullptr, W, "point_clear_dialog", "computewin"},
        // Idea menu
        {mid_goal_object, mid_goal_object, "Goal Object", cmd_goal_object, I, "TextFileWindowService"},
        {mid_goal_object, mid_goal_object, "Goal Object (no goal)", cmd_goal_fallback, C, "File Information"},
        {mid_analyzer, mid_analyzer, "Analyzer", nullptr, W, "analyze_dialog", "analysiswin"},
        {mid_checklists, mid_checklists, "Checklists", nullptr, W, "clist_open", "aidswin"},
        {mid_questions, mid_questions, "Questions", nullptr, W, "quest_open", "aidswin"},
        {mid_random_words, mid_random_words, "Random Words", nullptr, W, "spell_random_words_dialog", "wordswin"},
        {mid_generator, mid_generator, "Generator", nullptr, W, "gen_open", "aidswin"},
        {mid_todo, mid_todo, "To Do", cmd_todo, C, "file_open_document"},
        // Option menu
        {mid_fonts, mid_fonts, "Fonts", nullptr, W, "font_dialog", "appearancewin"},
        {mid_option_files, mid_option_files, "Files", cmd_option_files, C, "file_settings_dialog"},
        {mid_status_commands, mid_mouse_position, "Status Display", cmd_status_display, C, "menu_check_radio"},
        {mid_preference, mid_preference, "Preference", nullptr, W, "status_open_preference", "furniture"},
        {mid_compute, mid_compute, "Compute", cmd_compute_dialog, C, "dlgs_compute_dialog"},
        // Tools menu
        {mid_toolbar_left, mid_toolbar_none, "Toolbar On Left, On Top, None", nullptr, W, "tbar_set_orientation",
         "furniture"},
        {mid_toolbox, mid_toolbox, "Toolbox On/Off (on)", nullptr, W, "menu_toggle, toolbox_create", "furniture"},
        {mid_toolbox, mid_toolbox, "Toolbox On/Off (off)", cmd_toolbox_off, C, "toolbox window"},
        {mid_scrollbars, mid_scrollbars, "Scrollbars On/Off", cmd_scrollbars, C, "view_recreate"},
        {mid_hypertext_editor, mid_hypertext_editor, "Hypertext Editor", cmd_hypertext_editor, I,
         "TextFileWindowService"},
        {mid_richtext_editor, mid_richtext_editor, "Richtext Editor", cmd_richtext_editor, C, "file_open_by_type"},
        {mid_source_editor, mid_source_editor, "Source Editor", cmd_source_editor, I, "TextFileWindowService"},
        {mid_dictionary_editor, mid_dictionary_editor, "Dictionary Editor", cmd_dictionary_editor, I,
         "TextFileWindowService"},
        {mid_wordwrap, mid_wordwrap, "Wordwrap On/Off", cmd_toggle_switch, C, "menu_toggle"},
        {mid_toolbar_editor, mid_toolbar_editor, "Toolbar Editor", nullptr, W, "tbar_open_editor", "furniture"},
        {mid_recompute, mid_recompute, "Recompute", cmd_recompute, C, "pert_compute"},
        {mid_capture_window, mid_capture_window, "Capture Bitmap Window", cmd_capture_window, C, "clipboard"},
        {mid_capture_region, mid_capture_region, "Capture Bitmap Region", cmd_capture_region, C, "clipboard"},
        {mid_capture_region, mid_capture_region, "Mark region to be captured", cmd_guard_mark_region, C,
         "message box"},
        {mid_encrypt, mid_encrypt, "Encrypt/Decrypt", cmd_tools_encrypt, C, "file_encrypt_dialog"},
        {mid_statusbar, mid_statusbar, "Statusbar On/Off (shown)", cmd_statusbar_hide, C, "status window"},
        {mid_statusbar, mid_statusbar, "Statusbar On/Off", cmd_statusbar_show, C, "status window"},
        {mid_palette_1, mid_six_hats, "Palette 1, Palette 2, Six Hats", nullptr, W, "tbar_palette_menu",
         "furniture"},
        {mid_invert, mid_invert, "Invert On/Off", cmd_invert_palette, C, "doc_set_param, the toolbar window"},
        // Help menu
        {mid_help_topics, mid_help_glossary, "Help Topics .. Glossary", cmd_help_topic, I, "HelpTopicService"},
        {mid_open_web, mid_open_web, "Open Vornpad Web", cmd_open_web, C, "desktop_open_url"},
        {mid_mail, mid_mail, "Mail to Vornpad", cmd_mail, C, "desktop_open_url"},
        {mid_about, mid_about, "About Vornpad", nullptr, W, "app_show_about", "app"},
        // Text menu
        {mid_open_windows, mid_open_windows, "Open Windows", cmd_text_open_windows, I,
         "view_send (ViewCommandService)"},
        {mid_open_connected, mid_open_connected, "Open Connected", cmd_text_open_windows, I,
         "view_send (ViewCommandService)"},
        {mid_insert, mid_insert, "Insert", nullptr, W, "tw_open_insert_dialog", "textwin"},
        {mid_insert_date, mid_insert_date, "Insert Date", nullptr, W, "tw_insert_text", "textwin"},
        {mid_promote, mid_promote, "Promote", cmd_text_promote, C, "the rich text window"},
        {mid_close_windows, mid_close_windows, "Close Windows", cmd_close_windows_cascade, C, "label box, Gosub, show, text windows"},
        {mid_multi_windows, mid_multi_windows, "Multi Windows On/Off", cmd_text_multi_windows, C, "menu_toggle"},
    };
    // Returning a reference to the static list is valid for the rest of the program's run, and
    // callers loop over it without copying.
    return clauses;
}

namespace {

// The command items of the main menu at and after first, in menu order.
std::vector<int32_t> main_menu_items_from(int32_t first) {
    // The test compares id values, not positions in the menu. With items 40, 10 and 30 in that
    // order and first = 30, the result is 40, 30: the 10 is dropped, and the order stays that of
    // the menu, not ascending. Entries of another kind are skipped whatever their id. If nothing
    // matches, the list is empty.
    std::vector<int32_t> out;
    for (const MenuEntry& e : load_menu_template(menu_main).entries)
        if (e.kind == MenuEntryKind::item && e.id >= first) out.push_back(e.id);
    return out;
}

}  // namespace

// A start value of 0 lets through each command item whose id is not negative, so this is the full
// list from which cmd_later_menu_ids takes a part.
std::vector<int32_t> cmd_menu_ids() {
    // The menu template is read on the first call only; later calls reuse this list and would not
    // notice a change in the template.
    static const std::vector<int32_t> ids = main_menu_items_from(0);
    // The caller receives a copy, so sorting or trimming it leaves the kept list as it was.
    return ids;
}

// Gives the part of cmd_menu_ids whose ids are mid_object_defaults or higher. The boundary is the
// numeric id, so giving a command a new number can move it into or out of this list even when its
// place in the menu stays the same.
std::vector<int32_t> cmd_later_menu_ids() {
    // Kept separately from the list in cmd_menu_ids, with its own single read of the template on
    // first use.
    static const std::vector<int32_t> ids = main_menu_items_from(mid_object_defaults);
    return ids;
}

// Makes one row per clause, in clause order, so the precedence among rows with the same id carries
// over to the table. The closures hold p by reference: the context must outlive the table and stay
// at the same address, or the clauses would run on a dead object.
CommandTable cmd_make_table(CommandsContext& p) {
    std::vector<CommandRow> rows;
    for (const CommandClause& c : cmd_clauses()) {
        // Starts out empty and stays so for a clause without a function, which keeps the row in
        // the table with its ids and owner but nothing to run.
        CommandRun run;
        // The function pointer is copied into the closure, which therefore does not depend on the
        // loop variable. The id is handed on as it arrives, because one function may serve a whole
        // range: cmd_align gets the exact id between mid_align_left and mid_align_bottom and can
        // tell the directions apart by it.
        if (ClauseRun f = c.run) run = [&p, f](int32_t id) { return f(p, id); };
        // Only the id range, the command name, the owner and the run go into the row. The
        // connection mark and the string after it stay behind in the clause list, so changing them
        // there does not affect what a command does.
        rows.push_back(CommandRow{c.first_id, c.last_id, c.command, c.owner, std::move(run)});
    }
    // The rows are moved, not copied, since the local list is not needed again.
    return CommandTable(std::move(rows));
}

// Looks the table up in the context at each call, so a table installed later takes effect at once.
// The result is whatever the table's own dispatch reports.
bool cmd_dispatch(CommandsContext& p, int32_t id) { return p.commands.table.dispatch(id); }

// Adapts the service interface to cmd_dispatch: callers that only know p.services.commands arrive
// here, and prog_ supplies the context they do not have to pass.
bool CommandDispatch::cmd_menu_command(int32_t id) { return cmd_dispatch(prog_, id); }

// Sets up the command side of a context. It can be repeated, but each call replaces the table as a
// whole, so runs added to rows of the earlier table are lost and have to be put in again.
void cmd_install(CommandsContext& p) {
    p.commands.table = cmd_make_table(p);
    // The context shares ownership of the dispatcher, which in turn refers back to the context. On
    // a repeated call this assignment lets go of the previous dispatcher.
    p.commands.dispatch = std::make_shared<CommandDispatch>(p);
    // A plain pointer that owns nothing, valid as long as p.commands.dispatch keeps the object
    // alive. It has to be set after the line above; taken earlier, it would be null or point to
    // the dispatcher just replaced.
    p.services.commands = p.commands.dispatch.get();
}

// Passes on the reference that file_choosers returns, so the commands keep no set of choosers of
// their own.
PlatformChoosers& cmd_choosers(CommandsContext& p) { return file_choosers(p); }

// ---- helpers

bool cmd_send_to_window(QWidget* window, const Event& e) {
    // A window without an event target gives a null pointer here, and the && below then yields
    // false without trying to deliver. Because delivery is synchronous, the handler has finished
    // by the time the caller goes on, and the caller must allow for anything it changed, including
    // the window's own state.
    EventTarget* t = event_target_of(window);
    return t && t->deliver(e);
}

// The outcome depends only on whether a label box is open. Once one is, the answer is handled even
// if the box's window ignores the event, so a command meant for the box does not count as
// declined.
ClauseOutcome cmd_send_to_label_box(CommandsContext& p, int32_t code) {
    const TextboxInstRec* box = app_textbox(p);
    if (!box) return ClauseOutcome::declined;
    // The record is not touched after this call. The handler runs inside it and may close the
    // label box, which removes the record and would leave the pointer dangling.
    cmd_send_to_window(box->window, Event::user(code, 0));
    return ClauseOutcome::handled;
}

// Accepts null and then does nothing. Deleting at once would free a widget whose handler may still
// be on the call stack; deleteLater postpones that, while hide makes the window disappear for the
// user immediately. The pointer must not be kept past the return to the event loop.
void cmd_destroy_window(QWidget* window) {
    if (!window) return;
    window->hide();
    window->deleteLater();
}

// Does nothing when no label box is open. Pointers and references to the record end here, the
// caller's included, which is why object_label_box copies id1 and new_object before calling.
void cmd_close_label_box(CommandsContext& p) {
    const TextboxInstRec* r = p.registry.textbox_inst.first();
    if (!r) return;
    // Saved first because removing the record makes r invalid, and the window is still needed
    // afterwards.
    QWidget* window = r->window;
    // Removed before the window is hidden: hiding sends events at once, and code reacting to them
    // then no longer finds this box registered as open.
    p.registry.textbox_inst.remove_this(r);
    cmd_destroy_window(window);
}

}  // namespace vp
