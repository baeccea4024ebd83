#include "commands/command_dispatch.h"

#include <QPointer>
#include <QWidget>

#include "commands/command_clauses.h"
#include "commands/context.h"
#include "commands/registry_readers.h"
#include "dialogs/dialog_registry.h"
#include "files/file_dialogs.h"
#include "platform/event_target.h"

namespace vp {

namespace {

constexpr Connection C = Connection::connected;
constexpr Connection I = Connection::interface;

}  // namespace

const std::vector<CommandClause>& cmd_clauses() {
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
        {mid_print, mid_print, "Print", cmd_file_print, I, "AppearanceDialogsService"},
        {mid_exit, mid_exit, "Exit", nullptr, Connection::main_window, "task_win_eh close request"},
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
        {mid_find_objects, mid_find_objects, "Find Objects", cmd_find_objects_dialog, I, "FindDialogsService"},
        {mid_find_links, mid_find_links, "Find Links", cmd_find_links_dialog, I, "FindDialogsService"},
        {mid_lock, mid_lock, "Lock On/Off", cmd_lock_on_off, C, "menu_toggle, doc_set_param, Save"},
        {mid_start_slideshow, mid_start_slideshow, "Start Slideshow (show running)", cmd_slideshow_running, C,
         "Close Windows"},
        {mid_start_slideshow, mid_start_slideshow, "Start Slideshow", cmd_slideshow_start, C, "view_create"},
        {mid_next_slide, mid_next_slide, "Next Slide", cmd_next_slide_run, C, "doc_run_object_action"},
        {mid_slideshow_settings, mid_slideshow_settings, "Slideshow Settings", cmd_slideshow_settings_dialog, I,
         "AppearanceDialogsService"},
        {mid_background, mid_background, "Background", cmd_background_dialog, I, "AppearanceDialogsService"},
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
        {mid_shift, mid_shift, "Shift", cmd_shift_dialog, I, "ShiftDialogService"},
        {mid_align_left, mid_align_bottom, "Align Left .. Bottom", cmd_align, I, "view_send (ViewCommandService)"},
        // Object, Link and Shape menus
        {mid_object_defaults, mid_object_defaults, "Object Defaults", cmd_object_defaults_dialog, C,
         "obj_open_defaults"},
        {mid_cluster_settings, mid_cluster_settings, "Cluster Settings", cmd_cluster_settings_dialog, C,
         "obj_open_cluster_settings"},
        {mid_sequence_settings, mid_sequence_settings, "Sequence Settings", cmd_sequence_settings_dialog, C,
         "obj_open_sequence_settings"},
        {mid_link_defaults, mid_link_defaults, "Link Defaults", cmd_link_defaults_dialog, C, "link_open_defaults"},
        {mid_default_style, mid_default_arrowheads, "Change to default", cmd_link_change_to_default, C,
         "view_send"},
        {mid_shape_defaults, mid_shape_defaults, "Shape Defaults", cmd_shape_defaults_dialog, C,
         "shape_open_defaults"},
        // Option and Tools menus
        {mid_option_files, mid_option_files, "Files", cmd_option_files, C, "file_settings_dialog"},
        {mid_encrypt, mid_encrypt, "Encrypt/Decrypt", cmd_tools_encrypt, C, "file_encrypt_dialog"},
        {mid_statusbar, mid_statusbar, "Statusbar On/Off (shown)", cmd_statusbar_hide, C, "status window"},
        {mid_statusbar, mid_statusbar, "Statusbar On/Off", cmd_statusbar_show, C, "status window"},
        {mid_palette_1, mid_six_hats, "Palette 1, Palette 2, Six Hats", cmd_palette_choice, I,
         "PaletteMenuService"},
        {mid_invert, mid_invert, "Invert On/Off", cmd_invert_palette, C, "doc_set_param, the toolbar window"},
        // Text menu
        {mid_open_windows, mid_open_windows, "Open Windows", cmd_text_open_windows, I,
         "view_send (ViewCommandService)"},
        {mid_open_connected, mid_open_connected, "Open Connected", cmd_text_open_windows, I,
         "view_send (ViewCommandService)"},
        {mid_insert, mid_insert, "Insert", cmd_text_insert_dialog, I, "TextCommandsService"},
        {mid_insert_date, mid_insert_date, "Insert Date", cmd_text_insert_date, I, "TextCommandsService"},
        {mid_promote, mid_promote, "Promote", cmd_text_promote, C, "the rich text window"},
        {mid_close_windows, mid_close_windows, "Close Windows", cmd_close_windows_cascade, C, "label box, Gosub, show, text windows"},
        {mid_multi_windows, mid_multi_windows, "Multi Windows On/Off", cmd_text_multi_windows, C, "menu_toggle"},
    };
    return clauses;
}

std::vector<int32_t> cmd_menu_ids() {
    std::vector<int32_t> ids;
    for (int32_t id = mid_new; id <= mid_more_files; ++id) ids.push_back(id);
    for (int32_t id = mid_undo; id <= mid_select_level; ++id) ids.push_back(id);
    for (int32_t id = mid_find_objects; id <= mid_replace_text; ++id) ids.push_back(id);
    for (int32_t id = mid_start_slideshow; id <= mid_goto_level_1; ++id) ids.push_back(id);
    for (int32_t id = mid_open_windows; id <= mid_multi_windows; ++id) ids.push_back(id);
    for (int32_t id = mid_insert; id <= mid_sort; ++id) ids.push_back(id);
    for (int32_t id = mid_align_left; id <= mid_align_bottom; ++id) ids.push_back(id);
    for (int32_t id = mid_palette_1; id <= mid_invert; ++id) ids.push_back(id);
    for (int32_t id : {mid_object_defaults, mid_cluster_settings, mid_sequence_settings, mid_link_defaults,
                       mid_shape_defaults})
        ids.push_back(id);
    for (int32_t id = mid_default_style; id <= mid_default_arrowheads; ++id) ids.push_back(id);
    ids.push_back(mid_statusbar);
    ids.push_back(mid_option_files);
    ids.push_back(mid_encrypt);
    return ids;
}

bool cmd_dispatch(CommandsContext& p, int32_t id) {
    for (const CommandClause& c : cmd_clauses()) {
        if (id < c.first_id || id > c.last_id || !c.run) continue;
        switch (c.run(p, id)) {
        case ClauseOutcome::handled: return true;
        case ClauseOutcome::failed: return false;
        case ClauseOutcome::declined: break;
        }
    }
    return false;
}

bool CommandDispatch::cmd_menu_command(int32_t id) { return cmd_dispatch(prog_, id); }

void cmd_install(CommandsContext& p) {
    if (p.services.commands) return;
    p.commands.dispatch = std::make_shared<CommandDispatch>(p);
    p.services.commands = p.commands.dispatch.get();
}

PlatformChoosers& cmd_choosers(CommandsContext& p) { return file_choosers(p); }

// ---- helpers

QWidget* cmd_main_window(const CommandsContext& p) { return app_main_window(p); }

bool cmd_send_to_window(QWidget* window, const Event& e) {
    EventTarget* t = event_target_of(window);
    return t && t->deliver(e);
}

ClauseOutcome cmd_send_to_label_box(CommandsContext& p, int32_t code) {
    const TextboxInstRec* box = app_textbox(p);
    if (!box) return ClauseOutcome::declined;
    cmd_send_to_window(box->window, Event::user(code, 0));
    return ClauseOutcome::handled;
}

void cmd_destroy_window(QWidget* window) {
    if (!window) return;
    window->hide();
    window->deleteLater();
}

void cmd_close_label_box(CommandsContext& p) {
    const TextboxInstRec* r = p.registry.textbox_inst.first();
    if (!r) return;
    QWidget* window = r->window;
    p.registry.textbox_inst.remove_this(r);
    cmd_destroy_window(window);
}

}  // namespace vp
