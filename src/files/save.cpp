#include "files/save.h"
#include "formats/whole_file.h"

#include <algorithm>
#include <vector>

#include "files/context.h"
#include "files/export_service.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/load.h"
#include "files/mouse_service.h"
#include "files/settings.h"
#include "files/write_questions.h"
#include "formats/codec.h"
#include "platform/message_box.h"
#include "store/changed_flag.h"
#include "store/convert.h"
#include "store/current_colour.h"
#include "store/current_tools.h"
#include "store/edit.h"
#include "store/held_params.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/level_range.h"
#include "store/params.h"
#include "store/unmark.h"
#include "store/view_service.h"
#include "store/view_window_service.h"
#include "util/errors.h"
#include "util/strings.h"

namespace vp {

namespace {

void set_cursor(FilesContext& p, int32_t cursor_no) {
    p.services.mouse->mouse_set_cursor(cursor_no, status_text_empty);
}

// The name with "vrn" at its end (in any case) replaced by ending; nothing
// when it does not end in ".vrn".
std::optional<std::string> with_ending(const std::string& name, std::string_view ending) {
    if (!file_has_ending(name, ".vrn")) return std::nullopt;
    return name.substr(0, name.size() - 3) + std::string(ending);
}

// Copies a document file to a backup copy. A failure is reported and
// leaves the document and any earlier copy as they were.
bool copy_reported(const std::string& from, const std::string& to) {
    try {
        doc_copy_file(from, to);
        return true;
    } catch (const FactError& e) {
        dlgs_error_utf8("Saving %s", to, e.number());
        return false;
    }
}

// The parameters a save refreshes from the program's state. What follows the
// tables (the status window's counts among them) has followed what the event
// of the save wrote before it, so that a file saved at once after an edit is
// the file saved a moment later.
void refresh_params(FilesContext& p) {
    doc_settle_changes(p);
    doc_set_param(p, param_format_release, format_release_current);
    if (p.services.view) doc_set_param(p, param_zoom_percent, p.services.view->view_get_position().zoom_percent);
    level_update_range(p);
    doc_set_param(p, param_current_colour, doc_current_colour(p).index);
    // The document keeps the point symbol one below the toolbox's number.
    if (doc_current_tools(p)) {
        doc_set_param(p, param_current_object_kind, doc_current_tool(p, toolbox_group_object_shape));
        doc_set_param(p, param_current_link_kind, doc_current_tool(p, toolbox_group_link_route));
        doc_set_param(p, param_current_point_symbol, doc_current_tool(p, toolbox_group_marker) - 1);
    }
}

// The parameters the program computes from the records (the range of
// levels in use, the counts of objects and links) go last, in this order:
// where they stood told only when they last changed, so that a file saved
// after an edit and its Undo showed them in other places.
void computed_params_last(FactTable<PRec>& params) {
    for (int32_t key : computed_params)
        if (const PRec* r = params.first_with_key(uint32_t(key))) params.move_to_end(r, [](PRec&) {});
}

// The parameters the file holds: those an open dialog sets live as its
// Cancel would give them back, since they are the document's only after its
// OK (store/held_params.h); the computed ones last.
void params_of_file(const FilesContext& p, FactTable<PRec>& params) {
    doc_params_as_put_back(p, params);
    computed_params_last(params);
}

// The counts of objects and links a document keeps are those of the
// records saved with them: the sequence links the save leaves out are not
// counted.
void count_saved_records(Document& d) {
    if (doc_first_param(d, param_object_count)) doc_put_param(d, param_object_count, int32_t(d.j.size()));
    if (doc_first_param(d, param_link_count)) doc_put_param(d, param_link_count, int32_t(d.b.size()));
}

// The records a saved document never holds.
void remove_unsaved_records(Document& d) {
    d.p.remove_all([](const PRec& r) { return doc_param_removed_at_save(r); });
    d.q.remove_all([](const QRec& r) { return doc_value_removed_at_save(r); });
    d.c.remove_all([](const CRec& r) { return r.code == 0; });
    d.b.remove_all([](const BRec& r) { return r.is_sequence_link(); });
    d.obj_seq.clear();
    d.drop_text.clear();
}

}  // namespace

void doc_copy_file(const std::string& from, const std::string& to) { copy_as_backup(from, to); }

SaveResult doc_save(FilesContext& p, const std::string& name) {
    if (!p.registry.tw_inst.empty()) {
        msgbox_note("Close all Textwindows before Save");
        return SaveResult::refused;
    }
    const bool overwrites_incomplete = !p.doc_file.incomplete_read.empty() && file_exists(name) &&
                                       file_same_file(p.doc_file.incomplete_read, name);
    // The document holds only part of the file it was read from: replacing
    // that file would lose the rest of it. The user is asked, and on Yes the
    // file's own bytes are kept beside it first, under a name of their own
    // that the question gives.
    if (overwrites_incomplete && file_may_replace_unread(name) != UnreadFile::replace) return SaveResult::failed;

    set_cursor(p, cursor_wait);
    mark_unmark_all(p);
    refresh_params(p);
    remove_unsaved_records(p.doc);
    count_saved_records(p.doc);
    computed_params_last(p.doc.p);
    FactTable<PRec> params{FactKind::many, param_key};
    params_of_file(p, params);
    // The points are packed for the file only: the document keeps them in
    // their order, so that a save changes nothing of it and a second save
    // writes the same file.
    const std::vector<XYRec> points = p.doc.xy.to_vector();
    const auto keep_points = [&] {
        p.doc.x.clear();
        for (const XYRec& pt : points) p.doc.xy.append(pt);
    };
    doc_pack_points(p.doc);
    try {
        p.doc.save(name, params);
    } catch (const FactError& e) {
        // The document in memory is whole again before the report is shown.
        keep_points();
        set_cursor(p, cursor_view_normal);
        dlgs_error_utf8("Saving %s", name, e.number());
        return SaveResult::failed;
    }
    keep_points();
    if (overwrites_incomplete) p.doc_file.incomplete_read.clear();
    file_clear_document_changed(p);
    set_cursor(p, cursor_view_normal);
    return SaveResult::written;
}

bool doc_copy_to_bk2(FilesContext& p, int32_t flag, const std::string& name) {
    (void)p;
    if (flag != 1) return true;
    std::optional<std::string> copy = with_ending(name, "bk2");
    if (!copy) return false;
    return copy_reported(name, *copy);
}

bool doc_save_or_export(FilesContext& p, const std::string& name) {
    // Only the name's last suffix counts: "proj.vrn.d/outline.txt" is an
    // export, never the document "proj.vrn".
    const std::string ending = file_name_ending(name);
    if (ending == ".vrn") {
        SaveResult r = doc_save(p, name);
        if (r == SaveResult::failed) return false;
        if (r == SaveResult::refused) return true;
        // The document is now the file written, whatever becomes of its
        // copy: a later Save writes there, never over the file it came from.
        file_rename_current(p, name);
        // A setting of another length (edited by hand) makes no copy.
        const std::vector<int32_t> backup = file_get_setting_list(p, "Backup", backup_setting_default);
        if (backup.size() != backup_setting_default.size()) return false;
        return doc_copy_to_bk2(p, backup[2], name);
    }
    // An export in the program folder may not silently take the place of
    // one of the program's own data files.
    if ((ending == ".txt" || ending == ".rtf") && !file_ask_shadowing(p, "Save as", name)) return false;
    if (ending == ".txt")
        return p.services.exports->export_outline_file(name);
    if (ending == ".rtf")
        return p.services.exports->export_rich_text_file(name);
    msgbox_error("File extension not .vrn, .txt or .rtf");
    return true;
}

void doc_restart_backup_timer(FilesContext& p) {
    ViewWindowService* view = p.services.view_window;
    if (const TimerRec* t = p.view_state.timer.first()) {
        int32_t id = t->timer_id;
        p.view_state.timer.clear();
        if (view) view->view_kill_timer(id);
    }
    std::vector<int32_t> backup = file_get_setting_list(p, "Backup", backup_setting_default);
    if (backup.size() != 3 || backup[1] != 1 || menu_is_checked(p, mid_start_slideshow) ||
        menu_is_checked(p, mid_lock) || !view)
        return;
    // The interval index runs from 0 to 59; a hand-edited value outside is
    // held to that range.
    const int32_t minutes = std::clamp(backup[0], 0, 59) + 1;
    const int32_t id = view->view_start_timer(minutes * 60000);
    if (id != 0) p.view_state.timer.append(TimerRec{id});
}

int32_t doc_backup_tick(FilesContext& p) {
    std::optional<CurrentDocument> cur = file_current_document(p);
    if (!cur) return 0;
    std::optional<std::string> bak = with_ending(cur->name, "bak");
    if (!bak || !file_exists(cur->name)) return 0;
    copy_reported(cur->name, *bak);
    doc_restart_backup_timer(p);
    return 0;
}

bool doc_check_locked(FilesContext& p) {
    if (menu_is_checked(p, mid_start_slideshow) || !menu_is_checked(p, mid_lock)) return true;
    if (msgbox_ask("File is Locked", "Remove Lock?", MsgIcon::question, MsgButtons::yes_no_cancel, 0) ==
        msg_answer_yes) {
        menu_check(p, mid_lock, 0);
        doc_set_param(p, param_file_locked, 0);
    }
    return false;
}

}  // namespace vp
