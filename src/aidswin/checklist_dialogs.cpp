/*
 * Runs the modeless Checklist dialog and the modal Checklist Editor over one shared
 * ChecklistState. Events enter through dlg_clist_eh and dlg_checklist_editor_eh; create_steps
 * fills the Checklist dialog and show_file puts one checklist into it. The ticks live in the list
 * widget until store_marks copies them into the state, so they must be stored before the lines are
 * replaced or the dialog goes. The editor changes the index through its entries, and
 * clist_open_editor decides after the dialog has ended whether the index is saved or dropped.
 */
#include "aidswin/checklist_dialogs.h"

#include <QLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

#include "aids/checklist_state.h"
#include "aids/checklists.h"
#include "aidswin/context.h"
#include "dialogs/dialog_registry.h"
#include "files/file_names.h"
#include "files/furniture_service.h"
#include "files/text_file_window_service.h"
#include "interaction/child_objects.h"
#include "formats/codec.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "platform/user_events.h"
#include "formats/whole_file.h"
#include "properties/outside_services.h"
#include "store/params.h"
#include "store/undo.h"
#include "textwin/textwin_state.h"
#include "util/errors.h"
#include "util/paths.h"
#include "view/window_readers.h"

namespace vp {

namespace {

// The controls the dialog shows only once ">" has widened it.
constexpr int32_t wide_controls[] = {10533, 10534, 10535, 10536, 10537, 10538,
                                     clist_standard, clist_user_defined, clist_narrow, clist_advance};

// Null unless the control is a QListWidget. The callers use the answer unchecked, so only ids of
// list boxes may be passed.
QListWidget* list_of(Dialog& win, int32_t id) { return qobject_cast<QListWidget*>(win.control(id)); }

// Ascending, whatever order the selection is reported in; promote walks the answer backwards and
// relies on that.
std::vector<int32_t> ticked_rows(Dialog& win) {
    std::vector<int> rows = win.selected_indices(clist_lines);
    std::sort(rows.begin(), rows.end());
    return std::vector<int32_t>(rows.begin(), rows.end());
}

// Selects exactly the rows given, as the program does: no notification.
void tick_rows(Dialog& win, const std::vector<int32_t>& rows) {
    QListWidget* list = list_of(win, clist_lines);
    const QSignalBlocker quiet(list);
    list->clearSelection();
    // item() answers null for a row outside the list, and such a row is skipped.
    for (int32_t r : rows)
        if (QListWidgetItem* item = list->item(r)) item->setSelected(true);
}

// The list sends no notification for this change, so a caller that needs the title and the Promote
// button to follow must call update_count itself.
void tick_all(Dialog& win, bool on) {
    QListWidget* list = list_of(win, clist_lines);
    const QSignalBlocker quiet(list);
    if (on) list->selectAll();
    else list->clearSelection();
}

void show_wide(Dialog& win, bool on) {
    for (int32_t id : wide_controls) win.control(id)->setVisible(on);
}

// ">" and "<": the dialog grows by the last column, and gives back what
// it grew, so that the lists keep their width.
void set_wide(Dialog& win, bool on) {
    // The width gained is kept as a property of the dialog itself, so each window gives back
    // exactly its own growth.
    static constexpr const char* grown_by = "vornpad_grown_by";
    QLayout* layout = win.layout();
    if (!on) {
        show_wide(win, false);
        const int grown = win.property(grown_by).toInt();
        if (layout) {
            layout->invalidate();
            layout->activate();
        }
        // Never narrower than the layout needs: the user may have shrunk the window by hand while
        // it was wide.
        win.resize(std::max(win.width() - grown, win.minimumSizeHint().width()), win.height());
        win.setProperty(grown_by, 0);
        return;
    }
    if (layout) layout->invalidate();
    // The growth is the difference of two size hints, measured with the last column hidden and
    // then shown. With hints of 400 and 620 it is 220, so a window 500 wide becomes 720, and "<"
    // brings it back to 500.
    const int before = layout ? layout->sizeHint().width() : win.width();
    show_wide(win, true);
    if (!layout) return;
    // The cached hint still belongs to the narrow layout; it has to be thrown away before the
    // second measurement.
    layout->invalidate();
    layout->activate();
    const int grown = std::max(0, layout->sizeHint().width() - before);
    win.setProperty(grown_by, grown);
    win.resize(win.width() + grown, win.height());
}

// Bit 0 stands for the control first, and last is included: with the first and third boxes ticked
// the mask is 1 + 4 = 5. The range must not span more than 32 ids, or the shift would leave the
// mask.
uint32_t topic_mask_of(Dialog& win, int32_t first, int32_t last) {
    uint32_t mask = 0;
    for (int32_t id = first; id <= last; ++id)
        if (win.is_checked(id)) mask |= 1u << (id - first);
    return mask;
}

// No file name is passed along, so this has to run while the list still shows the checklist that
// the state holds as current.
void store_marks(AidswinContext& p, Dialog& win) { clist_store_marks(p, ticked_rows(win)); }

// The count of ticked rows after the file's name in the title; Promote only
// with a ticked row. False when the title has no place for the count.
bool update_count(Dialog& win) {
    const int32_t checked = int32_t(win.selected_indices(clist_lines).size());
    const int32_t total = int32_t(win.items(clist_lines).size());
    // The new title is worked out from the one the window has now, so show_file must set its plain
    // caption before it calls update_count.
    const std::optional<std::string> title = clist_count_title(from_qstring(win.windowTitle()), checked, total);
    if (!title) return false;
    win.set_caption(*title);
    win.enable(clist_promote, checked > 0);
    return true;
}

// Replaces the shown checklist. The ticks of the one shown before are lost here unless the caller
// has stored them; the Back button follows the trail as it stands on entry, so callers change the
// trail first.
void show_file(AidswinContext& p, Dialog& win, const std::string& file) {
    ChecklistState& c = *p.checklists;
    win.enable(clist_back, !c.back.empty());
    clist_set_current(p, file);
    win.set_caption(clist_title(int32_t(win.items(clist_descriptions).size()), file));
    const std::vector<std::string> lines = clist_split_lines(clist_read_list_file(p, file));
    {
        // Refilling can move the current row or the selection; blocked, this cannot arrive as a
        // click and reach click_line.
        const QSignalBlocker quiet(list_of(win, clist_lines));
        win.set_items(clist_lines, lines);
    }
    if (std::optional<std::vector<int32_t>> rows = clist_restore_rows(p, file, int32_t(lines.size())))
        tick_rows(win, *rows);
    if (!update_count(win)) return;
    const ClistIndexRec* entry = clist_entry_by_file(p, file);
    if (!entry) return;
    // Bit i belongs to topic i + 1: an entry with topics 5, bits 0 and 2, marks the labels of
    // topics 1 and 3. A topic without a name keeps its caption.
    for (int32_t i = 0; i < clist_topic_count; ++i)
        if (std::optional<std::string> name = clist_topic_name(p, i + 1))
            win.set_text(clist_first_topic + i, clist_mark_label((entry->topics >> i) & 1u, *name));
}

// Fills the dialog from the index and the document's topic filter and
// shows the remembered checklist.
void create_steps(AidswinContext& p, Dialog& win) {
    // The topic names and the descriptions below are asked for after the index is loaded.
    clist_load_index(p);
    clist_load_marks(p);
    // Only the low 16 bits of the parameter serve as the topic filter.
    const uint32_t mask = uint32_t(doc_get_param(p.doc, param_checklist_option)) & 0xFFFFu;
    dlgs_set_checks(win, clist_first_topic, int32_t(mask), clist_first_topic, clist_last_topic);
    for (int32_t n = 1; n <= clist_topic_count; ++n) {
        const std::optional<std::string> name = clist_topic_name(p, n);
        // A name of a single blank disables the box; a topic with no name at all leaves it
        // enabled.
        win.enable(clist_first_topic + n - 1, !name || *name != " ");
        if (name) win.set_text(clist_first_topic + n - 1, clist_topic_label(*name, n));
    }
    const std::vector<std::string> listed = clist_listed_descriptions(p, mask);
    {
        const QSignalBlocker quiet(list_of(win, clist_descriptions));
        win.set_items(clist_descriptions, listed);
    }
    // The remembered number is a row of the filtered list, not of the index. If row 5 was
    // remembered and the filter now lists three checklists, nothing is selected and the empty
    // state below is shown.
    const int32_t row = p.checklists->prev_list.value_or(0);
    if (row >= 0 && row < int32_t(listed.size())) {
        win.select(clist_descriptions, row);
        if (const ClistIndexRec* entry = clist_entry_by_description(p, listed[size_t(row)])) {
            show_file(p, win, entry->file);
            return;
        }
    }
    win.set_caption(clist_none_selected_title);
    const QSignalBlocker quiet(list_of(win, clist_lines));
    win.set_items(clist_lines, {});
    win.enable(clist_back, !p.checklists->back.empty());
}

// What closing stores, and what is stored before the document is asked
// about: the remembered row, the marks, vornmind.chk; only while a
// checklist of the list is chosen.
void store_at_close(AidswinContext& p, Dialog& win) {
    const std::optional<int> row = win.selected_index(clist_descriptions);
    if (!row) return;
    // create_steps selects this row when the dialog is next filled.
    p.checklists->prev_list = *row;
    store_marks(p, win);
    clist_save_marks(p);
}

void choose_description(AidswinContext& p, Dialog& win) {
    const std::optional<int> row = win.selected_index(clist_descriptions);
    if (!row) return;
    const std::vector<std::string> items = win.items(clist_descriptions);
    if (size_t(*row) >= items.size()) return;
    const ClistIndexRec* entry = clist_entry_by_description(p, items[size_t(*row)]);
    if (!entry) return;
    // A copy, so that the name does not depend on the index record while the marks are stored and
    // the new checklist is shown.
    const std::string file = entry->file;
    // Must come before show_file, which changes the current checklist and refills the list the
    // ticks are read from.
    store_marks(p, win);
    show_file(p, win, file);
}

// A clicked line is either a link to another checklist or an ordinary line to tick. It counts as a
// link only when clist_link_description finds a description in it and the index has an entry for
// that description; otherwise only the count is brought up to date.
void click_line(AidswinContext& p, Dialog& win) {
    QListWidget* list = list_of(win, clist_lines);
    const int row = list->currentRow();
    const std::vector<std::string> items = win.items(clist_lines);
    if (row >= 0 && size_t(row) < items.size()) {
        if (std::optional<std::string> d = clist_link_description(items[size_t(row)])) {
            if (const ClistIndexRec* entry = clist_entry_by_description(p, *d)) {
                const std::string target = entry->file;
                {
                    const QSignalBlocker quiet(list);
                    // The click that followed the link also selected its row. It is taken out
                    // before store_marks, or the link line would be kept as a ticked one.
                    list->item(row)->setSelected(false);
                }
                // Done before show_file, which enables Back only when the trail is not empty. The
                // row kept is that of the link line.
                if (p.checklists->curr_file) p.checklists->back.push_back({*p.checklists->curr_file, row});
                store_marks(p, win);
                show_file(p, win, target);
                return;
            }
        }
    }
    update_count(win);
}

void go_back(AidswinContext& p, Dialog& win) {
    std::vector<ClistBackRec>& back = p.checklists->back;
    if (back.empty()) return;
    // Copied, because erase destroys the record in the vector while its file and row are still
    // needed.
    const ClistBackRec to = back.front();
    back.erase(back.begin());
    store_marks(p, win);
    show_file(p, win, to.file);
    QListWidget* list = list_of(win, clist_lines);
    // Brings the link line that was followed back into view; a file that has become shorter may no
    // longer have that row.
    if (QListWidgetItem* item = list->item(to.row)) list->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

// Makes the ticked lines children of the first marked object. Without a marked object it only
// shows a note, and the ticks stay for another try.
void promote(AidswinContext& p, Dialog& win) {
    const MarkedIdRec* parent = p.registry.marked_obj.first([](const MarkedIdRec&) { return true; });
    if (!parent) {
        msgbox_note("Mark an Object first");
        return;
    }
    const std::vector<std::string> items = win.items(clist_lines);
    std::vector<std::string> texts;
    const std::vector<int32_t> rows = ticked_rows(win);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (size_t(*it) < items.size()) texts.push_back(items[size_t(*it)]);
    seq_create_children(p, parent->id, std::move(texts));
    // Clears the widget only; the stored marks follow at the next store_marks.
    tick_all(win, false);
    update_count(win);
}

void rebuild(AidswinContext& p, Dialog& win) {
    {
        const QSignalBlocker quiet(list_of(win, clist_descriptions));
        // Blocked, so that dropping the choice does not run choose_description just before
        // everything is filled again.
        win.select(clist_descriptions, -1);
    }
    create_steps(p, win);
}

void change_filter(AidswinContext& p, Dialog& win) {
    store_marks(p, win);
    // create_steps reads the filter back from the document, not from the boxes, so the new mask
    // has to be stored before the rebuild.
    doc_set_param(p, param_checklist_option, int32_t(topic_mask_of(win, clist_first_topic, clist_last_topic)));
    rebuild(p, win);
}

// Changes between the standard (0) and the user-defined (1) checklists. The ticks are stored
// first, while the old index is still loaded; the kind is then stored before the index is dropped
// and loaded again.
void switch_kind(AidswinContext& p, Dialog& win, int32_t kind) {
    store_marks(p, win);
    doc_set_param_undo(p, param_checklist_kind, kind);
    clist_drop_index(p);
    clist_load_index(p);
    doc_set_param(p, param_checklist_option, int32_t(topic_mask_of(win, clist_first_topic, clist_last_topic)));
    {
        // Setting the buttons from here must not come back as a notification and start switch_kind
        // again.
        const QSignalBlocker quiet(win.control(clist_standard));
        const QSignalBlocker quiet2(win.control(clist_user_defined));
        win.check(clist_standard, kind == 0);
        win.check(clist_user_defined, kind == 1);
    }
    rebuild(p, win);
}

// Leaves the dialog for the editor. The ticks are stored and written out first, since they go with
// the window.
void advance(AidswinContext& p, Dialog& win) {
    store_marks(p, win);
    clist_save_marks(p);
    QWidget* main = app_main_window(p);
    win.destroy();
    AidswinContext* ctx = &p;
    // The timer lets the current event finish before the modal editor starts, so the editor does
    // not run inside a handler of the destroyed dialog. The main window, or report_owner when
    // there is none, is the timer's context object: if it is destroyed first, the call is dropped.
    QTimer::singleShot(0, main ? static_cast<QObject*>(main) : static_cast<QObject*>(&p.report_owner),
                       [ctx, main] { clist_open_editor(*ctx, main); });
}

void show_help(AidswinContext& p, int32_t topic) {
    p.services.help->help_show_topic(topic);
}

// The buttons of the dialog, by control id; false lets the default
// processing run (Close closes the dialog).
bool click_button(AidswinContext& p, Dialog& win, int32_t id) {
    switch (id) {
    case clist_random:
        if (p.checklists->curr_file)
            p.services.furniture->status_post_message(-2, 0, *p.checklists->curr_file, 0);
        return true;
    case clist_advance: advance(p, win); return true;
    case clist_narrow:
        // Whether "<" is hidden tells which state the dialog is in, so a repeated command neither
        // shrinks nor widens it twice. isHidden asks for the button's own flag and does not depend
        // on the dialog being on screen.
        if (!win.control(clist_narrow)->isHidden()) set_wide(win, false);
        return true;
    case clist_widen:
        if (win.control(clist_narrow)->isHidden()) set_wide(win, true);
        return true;
    case clist_back: go_back(p, win); return true;
    case clist_select_all:
        tick_all(win, true);
        store_marks(p, win);
        update_count(win);
        return true;
    case clist_clear_all:
        // Without a current checklist there is nothing whose marks could be cleared.
        if (!p.checklists->curr_file) return true;
        tick_all(win, false);
        store_marks(p, win);
        clist_save_marks(p);
        // Reads the checklist file again, so the lines shown are those on disk, with the marks
        // just emptied.
        show_file(p, win, *p.checklists->curr_file);
        return true;
    case clist_copy: dlgs_copy_list(win, clist_lines); return true;
    case clist_promote: promote(p, win); return true;
    case clist_help: show_help(p, help_topic_checklist); return true;
    case 2: store_at_close(p, win); return false;
    default: return false;
    }
}

}  // namespace

// Takes the events in order: the kind buttons, the two lists, the topic boxes, then the other
// buttons. The lists come before the test for clicks because their choices are told apart by
// is_chosen. False hands an event on to the default processing.
bool dlg_clist_eh(AidswinContext& p, Dialog& win, const Event& e) {
    switch (e.kind) {
    case e_create:
        // Set before create_steps restores the ticks: a list in single selection would keep only
        // one of the rows.
        list_of(win, clist_lines)->setSelectionMode(QAbstractItemView::MultiSelection);
        show_wide(win, false);
        create_steps(p, win);
        return true;
    case e_closerequest: store_at_close(p, win); return false;
    case e_destroy: clist_drop_index(p); return false;
    case e_user:
        // Before the document is asked about: the marks are written out as
        // Close writes them, the dialog stays as it is.
        if (e.user_code != dlg_ev_store_ticks) return false;
        store_at_close(p, win);
        return true;
    case e_control: break;
    default: return false;
    }
    const int32_t id = e.control_id;
    if ((id == clist_standard || id == clist_user_defined) && e.notify == ControlNotify::clicked) {
        switch_kind(p, win, id == clist_standard ? 0 : 1);
        return true;
    }
    if (e.is_chosen(clist_descriptions)) {
        choose_description(p, win);
        return true;
    }
    if (e.is_chosen(clist_lines)) {
        click_line(p, win);
        return true;
    }
    if (e.notify != ControlNotify::clicked) return false;
    if (id >= clist_first_topic && id <= clist_last_topic) {
        change_filter(p, win);
        return true;
    }
    return click_button(p, win, id);
}

bool clist_open(AidswinContext& p, QWidget* parent) {
    if (dlgs_modeless_open(p, dlg_checklist)) return false;
    // Any stored value but 0 counts as user-defined. The sum below picks the button to start with,
    // which requires the id of clist_user_defined to follow directly on clist_standard.
    const int32_t kind = doc_get_param(p.doc, param_checklist_kind) == 0 ? 0 : 1;
    AidswinContext* ctx = &p;
    Dialog* d = dialog_open_modeless(parent, dlg_checklist,
                                     {field::radiobuttongroup(clist_standard, clist_user_defined, clist_standard + kind)},
                                     [ctx](Dialog& win, const Event& e) { return dlg_clist_eh(*ctx, win, e); });
    return d != nullptr;
}

// clist_open is given no file; the dialog it opens shows the row in prev_list. The answer is false
// when the file is not found, and also when a Checklist dialog is already open.
bool clist_open_file(AidswinContext& p, const std::string& file) {
    if (!clist_find_for_open(p, file)) return false;
    return clist_open(p, app_main_window(p));
}

// ---- the Checklist Editor

namespace {

// What the editor leaves behind for clist_open_editor, which can no longer ask the controls once
// the dialog has ended.
struct EditorRun {
    std::string edit_path;  // Edit File: the file to open once the editor is gone
    std::vector<std::string> topic_names;  // Save Changes: the captions of the boxes
};

std::string chosen_file(Dialog& win) { return win.text(cled_files); }

void editor_show_entry(AidswinContext& p, Dialog& win, const std::string& file) {
    const ClistIndexRec* entry = clist_entry_by_file(p, file);
    if (!entry) return;
    dlgs_set_checks(win, cled_first_topic, entry->topics, cled_first_topic, cled_last_topic);
    win.set_text(cled_description, entry->description);
}

// Also refills the dialog after an add or a delete. The list starts with no selection, and the
// current checklist is selected only if its file is still listed.
void editor_create(AidswinContext& p, Dialog& win) {
    const std::vector<std::string> files = clist_sorted_files(p);
    win.set_items(cled_files, files);
    win.select(cled_files, -1);
    for (int32_t n = 1; n <= clist_topic_count; ++n)
        if (std::optional<std::string> name = clist_topic_name(p, n)) win.set_text(cled_first_topic + n - 1, *name);
    if (const std::optional<std::string>& cur = p.checklists->curr_file) {
        const auto it = std::find(files.begin(), files.end(), *cur);
        if (it != files.end()) {
            win.select(cled_files, int(it - files.begin()));
            editor_show_entry(p, win, *cur);
        }
    }
}

// Runs at each change of the description or a topic box, so choosing another file needs no saving
// step of its own. With no file chosen there is no entry to change.
void editor_save_entry(AidswinContext& p, Dialog& win) {
    const std::string file = chosen_file(win);
    if (file.empty()) return;
    clist_edit_entry(p, file, win.text(cled_description),
                     uint16_t(topic_mask_of(win, cled_first_topic, cled_last_topic)));
}

bool add_checklist_eh(AidswinContext& p, Dialog& win, const Event& e) {
    if (!e.is_clicked(1)) return false;
    // A refused name or description keeps the dialog open with the input.
    return clist_add_entry(p, win.text(cladd_name), win.text(cladd_description)) != ClistAddAnswer::added;
}

void editor_add(AidswinContext& p, Dialog& win) {
    AidswinContext* ctx = &p;
    dialog_run_modal(&win, dlg_add_checklist, {field::editstr(cladd_name, "*.l"), field::editstr(cladd_description, "")},
                     [ctx](Dialog& d, const Event& e) { return add_checklist_eh(*ctx, d, e); });
    const ClistIndexRec* first = p.checklists->index.first([](const ClistIndexRec&) { return true; });
    if (!first) return;
    // editor_create selects the current checklist, so the first record of the index is made
    // current before the refill.
    clist_set_current(p, first->file);
    editor_create(p, win);
}

// The file Edit File opens: the user's own copy, made from the shipped one
// when the program directory has none, so that the edit stays the user's.
std::optional<std::string> file_to_edit(AidswinContext& p, const std::string& file) {
    std::optional<std::string> found = clist_find_list_file(p, file);
    if (!found) return file_find_file(p, path_from_stored(file));
    std::string shipped = p.shipped_dir;
    // The slash makes the prefix test stop at a whole directory name: without it, "/app/lists"
    // would also match "/app/lists2/a.l".
    if (!shipped.empty() && shipped.back() != '/') shipped += '/';
    if (shipped.empty() || found->rfind(shipped, 0) != 0) return found;
    const std::string own = file_program_dir_path(p, file_normalize_name(path_from_stored(file)));
    try {
        copy_regular_file(*found, own);
    } catch (const FactError& e) {
        dlgs_error_utf8("Saving %s", own, e.number());
        // Nothing tells the caller to stay in the editor; the message has been shown already.
        return std::nullopt;
    }
    return own;
}

void editor_delete(AidswinContext& p, Dialog& win) {
    const std::string file = chosen_file(win);
    if (file.empty()) return;
    if (msgbox_ask("Delete Checklist", "Delete " + file + " ?", MsgIcon::question, MsgButtons::yes_no_cancel, 1) !=
        msg_answer_yes)
        return;
    clist_delete_entry(p, file);
    editor_create(p, win);
}

bool dlg_checklist_editor_eh(AidswinContext& p, EditorRun& run, Dialog& win, const Event& e) {
    if (e.kind == e_create) {
        editor_create(p, win);
        return true;
    }
    if (e.kind != e_control) return false;
    const int32_t id = e.control_id;
    if (e.is_chosen(cled_files)) {
        editor_show_entry(p, win, chosen_file(win));
        return true;
    }
    if (e.is_edited(cled_description)) {
        editor_save_entry(p, win);
        return true;
    }
    // Before the test for clicks, so any notification of a topic box saves the entry.
    if (id >= cled_first_topic && id <= cled_last_topic) {
        editor_save_entry(p, win);
        return true;
    }
    if (e.notify != ControlNotify::clicked) return false;
    switch (id) {
    case cled_add: editor_add(p, win); return true;
    case cled_edit: {
        const std::string file = chosen_file(win);
        if (file.empty()) return true;
        const std::optional<std::string> path = file_to_edit(p, file);
        if (!path) return true;
        run.edit_path = *path;
        // Marks are row numbers, which need not fit the lines any more once the file has been
        // edited. They are forgotten only after a path was found, so a failed copy leaves them
        // alone.
        clist_forget_marks(p, file);
        win.destroy();
        return true;
    }
    case cled_help: show_help(p, help_topic_checklist_editor); return true;
    case cled_delete: editor_delete(p, win); return true;
    case 1:
        editor_save_entry(p, win);
        run.topic_names.clear();
        // The captions are collected while the boxes still exist; clist_open_editor saves them
        // with the index.
        for (int32_t b = cled_first_topic; b <= cled_last_topic; ++b) run.topic_names.push_back(win.text(b));
        win.end(1);
        return true;
    default: return false;
    }
}

}  // namespace

void clist_open_editor(AidswinContext& p, QWidget* parent) {
    // The Checklist dialog drops the index when it is destroyed, so on the way through advance it
    // has to be loaded again here.
    clist_load_index(p);
    EditorRun run;
    AidswinContext* ctx = &p;
    const ModalResult r = dialog_run_modal(
        parent, dlg_checklist_editor, {field::editstr(cled_index_file, clist_index_path(p))},
        [ctx, &run](Dialog& win, const Event& e) { return dlg_checklist_editor_eh(*ctx, run, win, e); });
    // Tested before the button, because Edit File ends the dialog with destroy and not with a
    // result of its own.
    if (!run.edit_path.empty()) {
        p.services.text_file_windows->tw_open(0, run.edit_path, tw_kind_text_file);
        return;
    }
    if (r.button == 1) {
        clist_save_index(p, run.topic_names);
        return;
    }
    // Closed without saving: the index is read again from its file.
    clist_drop_index(p);
}

}  // namespace vp
