/*
 * Answers what is open, focused or pending in the program by looking at the registry's tables, and
 * passes menu commands on to the main window. The single-record readers take a table's first
 * record and turn an empty table into a null pointer or an empty optional, so callers test the
 * result before use. Fixed tables of menu ids are searched from front to back, and an id they lack
 * gives an empty optional. A command from the context menu first drops the menu's record and then
 * takes the same path as any other command.
 */
#include "view/window_readers.h"

#include <array>
#include <utility>

#include "files/file_names.h"
#include "files/open.h"
#include "platform/event_target.h"
#include "platform/message_box.h"
#include "store/view_edit_service.h"
#include "util/readers.h"

namespace vp {

QScreen* app_screen_window(const ViewContext& p) {
    const ScreenInstRec* r = p.registry.scr_inst.first();
    return r ? r->screen : nullptr;
}

QWidget* app_main_window(const ViewContext& p) { return util_main_window(p.registry); }

bool app_has_view_window(const ViewContext& p) { return !p.view.view_inst.empty(); }

QWidget* app_toolbar_window(const ViewContext& p) {
    const WindowRec* r = p.registry.tbar_inst.first();
    return r ? r->window : nullptr;
}

QWidget* app_status_window(const ViewContext& p) {
    const StatusInstRec* r = p.registry.status_inst.first();
    return r ? r->window : nullptr;
}

QWidget* app_toolbox_window(const ViewContext& p) {
    const WindowRec* r = p.registry.toolbox_inst.first();
    return r ? r->window : nullptr;
}

const TextboxInstRec* app_textbox(const ViewContext& p) { return p.registry.textbox_inst.first(); }

// Hands out a copy of the text, so the caller's string stays good after the record is gone.
std::optional<std::string> app_pending_object_creation(const ViewContext& p) {
    const CreateObjLaterRec* r = p.registry.create_obj_later.first();
    if (!r) return std::nullopt;
    return r->text;
}

const FocusedTwRec* app_focused_tw(const ViewContext& p) { return p.registry.focused_tw.first(); }

QWidget* app_focused_text_window(const ViewContext& p, int32_t kind) {
    const FocusedTwRec* r = p.registry.focused_tw.first([&](const FocusedTwRec& f) { return f.kind == kind; });
    return r ? r->window : nullptr;
}

std::optional<int32_t> app_prev_command(const ViewContext& p) {
    const PrevCmdRec* r = p.registry.prev_cmd.first();
    if (!r) return std::nullopt;
    return r->id;
}

// The result is a list of its own, so a caller that closes dialogs while walking it does not
// disturb the walk.
std::vector<QWidget*> app_find_modeless_dialogs(const ViewContext& p, int32_t dlg_id) {
    std::vector<QWidget*> out;
    for (const DialogInstRec& d : p.registry.modelessdlg_inst.each())
        if (d.dlg_id == dlg_id) out.push_back(d.window);
    return out;
}

// ---- constant tables

namespace {

struct FrontBehind {
    int32_t item_kind, menu_id, order_code;
};
// Item kind and menu id must both match: kind 1 with mid_shape_send_behind gives nothing, although
// that id is in the table.
constexpr std::array<FrontBehind, 4> front_behind_ = {{
    {1, mid_object_bring_to_front, vev_bring_to_front},
    {1, mid_object_send_behind, vev_send_behind},
    {3, mid_shape_bring_to_front, vev_bring_to_front},
    {3, mid_shape_send_behind, vev_send_behind},
}};

constexpr std::array<std::pair<int32_t, int32_t>, 2> is_up_or_dn_ = {{{mid_up_level, -1}, {mid_down_level, 1}}};

// The results can feed app_level_step: mid_slide_up becomes mid_up_level, which there gives the
// step -1.
constexpr std::array<std::pair<int32_t, int32_t>, 6> popup_to_main_ = {{
    {mid_slide_next, mid_next_slide}, {mid_slide_back, mid_back},          {mid_slide_forward, mid_forward},
    {mid_slide_down, mid_down_level}, {mid_slide_up, mid_up_level}, {mid_slide_exit, mid_close_windows},
}};

template <class Table>
std::optional<int32_t> lookup(const Table& t, int32_t key) {
    for (const auto& [k, v] : t)
        if (k == key) return v;
    return std::nullopt;
}

}  // namespace

bool app_is_change_link_command(int32_t menu_id) { return mid_is_change_link_default(menu_id); }

std::optional<int32_t> app_front_behind(int32_t item_kind, int32_t menu_id) {
    for (const FrontBehind& f : front_behind_)
        if (f.item_kind == item_kind && f.menu_id == menu_id) return f.order_code;
    return std::nullopt;
}

std::optional<int32_t> app_level_step(int32_t menu_id) { return lookup(is_up_or_dn_, menu_id); }

std::optional<int32_t> app_popup_to_main(int32_t popup_id) { return lookup(popup_to_main_, popup_id); }

// ---- command sending

bool app_send_menu_command(ViewContext& p, int32_t id) {
    // True tells only that there was a target to deliver to, not what its handler did with the
    // command.
    QWidget* main = app_main_window(p);
    EventTarget* target = event_target_of(main);
    if (!target) return false;
    target->deliver(Event::menu(id));
    return true;
}

// The record goes before the command is sent, so the handler already finds no open context menu.
// When the main window then has no target, the answer is false although the record is gone.
bool app_close_popup_then_command(ViewContext& p, int32_t id) {
    if (p.registry.popup_menu_inst.empty()) return false;
    p.registry.popup_menu_inst.clear();
    return app_send_menu_command(p, id);
}

// ---- small operations

int32_t app_count_marked_objects(const ViewContext& p) { return int32_t(p.registry.marked_obj.size()); }

// The cut is kept only if it ends in lower-case ".vrn"; a cut ending in ".VRN" is dropped and the
// name comes back whole.
std::string app_strip_after_vrn(std::string_view name) {
    const std::string cut = file_cut_after_document_ending(name);
    return cut.ends_with(".vrn") ? cut : std::string(name);
}

void app_print_setup(int32_t copies) {
    if (copies != 1) msgbox_note(app_print_copies_notice);
}

// The names are compared character by character, so another spelling of the same path counts as a
// different document and is opened. With no current document the name is always opened.
void app_open_if_not_current(ViewContext& p, const std::string& name) {
    std::optional<CurrentDocument> cur = file_current_document(p);
    if (cur && cur->name == name) return;
    file_open_document(p, name);
}

}  // namespace vp
