/*
 * Brings the greying of the main menu in line with the current state: open text windows, unsaved
 * changes, history, selection, clipboard, undo steps, view level and print dialog. One pass
 * enables everything and then greys item by item, so a new rule belongs after the first call,
 * which would otherwise cancel it. Nothing is remembered between calls except what the menu itself
 * holds.
 */
#include "commands/menu_refresh.h"

#include "commands/context.h"
#include "files/history.h"
#include "files/main_window_service.h"
#include "platform/clipboard.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "store/edit.h"
#include "store/menu_state.h"
#include "store/undo.h"
#include "util/readers.h"
#include "util/strings.h"
#include "util/tool_tip.h"
#include "view/view_position.h"
#include "view/window_readers.h"

namespace vp {

void menu_refresh(CommandsContext& p) {
    // Everything greyed before comes back first, so the greying depends only
    // on the state now.
    menu_enable(p, 0, 1);
    // The tags are copied out first, so the walk over tw_menu has ended before menu_disable runs.
    std::vector<int32_t> text_only;
    for (const MenuCheckedRec& r : p.menu.tw_menu.each()) text_only.push_back(r.tag);
    for (int32_t tag : text_only) menu_disable(p, tag);
    menu_enable(p, mid_save, file_needs_save(p) ? 1 : 0);
    menu_enable(p, mid_back, file_can_go_back(p) ? 1 : 0);
    menu_enable(p, mid_forward, file_can_go_forward(p) ? 1 : 0);
    // Only the last recent-file slot is tested: while it has no name, More Files stays grey.
    if (file_recent_file_name(p, mid_recent_last).empty()) menu_disable(p, mid_more_files);
    if (util_selection_kind(p.registry) == 0)
        for (int32_t tag : {mid_cut, mid_copy, mid_delete, mid_open_connected}) menu_disable(p, tag);
    if (!clip_offers_paste()) menu_disable(p, mid_paste);
    // An empty optional means there is no step to undo: the item is greyed and its text left
    // alone. Otherwise the step's name goes between "Undo " and the shortcut, converted from code
    // page 1252 to UTF-8 for the window.
    const std::optional<std::string> undo = doc_undo_menu_state(p.undo, edit_undo);
    if (undo) {
        if (MainWindowService* w = p.services.main_window)
            w->app_set_menu_text(mid_undo, cp1252_to_utf8(util_concat3("Undo ", *undo, undo_menu_shortcut)));
    } else {
        menu_disable(p, mid_undo);
    }
    if (!doc_undo_menu_state(p.undo, edit_redo)) menu_disable(p, mid_redo);
    if (!app_prev_command(p)) menu_disable(p, mid_repeat);
    if (view_get_position(p).level == 1) menu_disable(p, mid_goto_level_1);
    if (!app_find_modeless_dialogs(p, dlg_print).empty())
        for (int32_t tag : {mid_zoom, mid_zoom_to_fit, mid_zoom_100}) menu_disable(p, tag);
    // No part of the program handles these.
    for (int32_t tag : {mid_open_hold, mid_network_session, mid_network_settings}) menu_disable(p, tag);
    p.services.tool_tip->tip_resume();
}

}  // namespace vp
