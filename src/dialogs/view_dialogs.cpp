/*
 * Runs the dialogs for zoom, level display, computing, clearing and snapping, and ends or flushes
 * dialogs tied to the current document. Each opener turns stored values into list positions and
 * hands them to the platform with an event handler; the handler acts while the dialog is open, and
 * an apply function turns the final positions back into values. Zoom and Level save what they find
 * before opening, hold their parameters from e_create to e_destroy and restore on Cancel, so the
 * saved records must exist before the handler can run. Compute and Snap write their parameters
 * only after button 1.
 */
#include "dialogs/view_dialogs.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <string>

#include "dialogs/context.h"
#include "dialogs/dialog_registry.h"
#include "platform/message_box.h"
#include "platform/user_events.h"
#include "store/access.h"
#include "store/edit.h"
#include "store/held_params.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/undo.h"
#include "store/view_edit_service.h"
#include "store/view_requests.h"
#include "store/view_service.h"

namespace vp {
namespace {

// ---- control ids

// Zoom
constexpr int zoom_box = 10056;

// Level
constexpr int level_current = 10597;
constexpr int level_from_current = 10599;
constexpr int level_from_fixed = 10600;
constexpr int level_fixed = 10602;
constexpr int level_count = 10605;
constexpr int level_reduce = 10607;
constexpr int level_offset_x = 10609;
constexpr int level_offset_y = 10611;
constexpr int level_after = 10614;

// The parameters the Level dialog shows live, which its Cancel gives back.
constexpr std::array level_display_keys{param_lower_levels_count, param_lower_levels_reduce,
                                        param_lower_levels_offset_x, param_lower_levels_offset_y,
                                        param_display_from_level};

// Positions of the level lists: level L sits at L + 250.
constexpr int32_t level_list_base = 250;
// The fixed display-from level sits at its position - 250 + 1000.

// Compute
constexpr int compute_auto = 10336;
// Must stay one above compute_auto: dlgs_compute_apply stores the checked id minus compute_auto,
// so auto gives 0 and manual gives 1.
constexpr int compute_manual = 10337;
constexpr int compute_mode = 10338;
constexpr int compute_format = 10340;

// Clear Level
constexpr int clear_current_level = 10137;
constexpr int clear_entire_file = 10138;

// Snap
constexpr int snap_object = 10113;
constexpr int snap_link = 10114;
constexpr int snap_shape = 10115;
constexpr int snap_point = 10117;

// The position in this list is the value stored in param_compute_mode, so reordering the entries
// would change the meaning of stored documents.
const std::vector<std::string> compute_modes{"No Computation", "Compute Objects", "Critical Path"};
// These are stored as text, not as positions, and the user may type another one, so their order
// carries no meaning.
const std::vector<std::string> compute_formats{"", "-12.0", "-12.2", "-12.6", "8.0", "8.2", "10.4", "12.6", "-6.4e"};

// ---- the view, when there is one

void set_zoom(DialogsContext& p, int32_t percent) {
    // Without a view the call does nothing. scroll_set makes the percentage an absolute value, not
    // a step from the present zoom.
    if (ViewService* v = p.services.view) {
        v->view_scroll_command(pos_field_zoom, scroll_set, percent);  // repaints the view
    }
}

// Keeps the Zoom list's position on the item of the zoom its text shows, so
// that the arrow keys step from there; the caret stays where it was.
void keep_zoom_item(Dialog& win, int32_t percent) {
    // The cast gives null when the control is missing or is no combo box. The range test keeps the
    // position inside the list: 1 percent sits at position 0 and 275 at 274.
    auto* combo = qobject_cast<QComboBox*>(win.control(zoom_box));
    if (!combo || percent < zoom_min_percent || percent > zoom_max_percent) return;
    if (combo->currentIndex() == percent - zoom_min_percent) return;
    // Selecting an item of an editable combo box rewrites its text and moves the caret to the end.
    // Saving the caret first lets the user go on typing in the middle of a number.
    QLineEdit* edit = combo->lineEdit();
    const int caret = edit ? edit->cursorPosition() : 0;
    win.select(zoom_box, percent - zoom_min_percent);
    if (edit) edit->setCursorPosition(caret);
}


// A whole decimal integer, blanks around it allowed.
std::optional<int32_t> parse_int(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // from_chars accepts a leading minus but no plus, so the plus is taken off here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end test refuses trailing characters, as in "12a", which from_chars would read as 12. A
    // number too large for int32_t sets ec and is refused too.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

void dlgs_cancel_document_dialogs(DialogsContext& p) {
    // The dialogs that show the document's values or set its view live, and
    // the two that keep what the user ticked in them until they close: the
    // Checklist dialog its marks (Close stores them and writes them out),
    // the Questions dialog its categories and subject (Cancel stores them
    // in the document).
    static constexpr int32_t document_dialogs[] = {dlg_zoom,       dlg_level, dlg_compute,   dlg_snap,
                                                   dlg_background, dlg_print, dlg_checklist, dlg_questions};
    auto holds_document = [](const DialogInstRec& r) {
        return std::find(std::begin(document_dialogs), std::end(document_dialogs), r.dlg_id) !=
               std::end(document_dialogs);
    };
    // The newest first, the modal one above the modeless ones, so that each
    // puts back what it found when it opened.
    std::vector<WindowRef> open;
    // The windows are gathered before any dialog is told to cancel, so that a closing dialog
    // cannot disturb the walk through the tables. Modal ones are added last, which puts them first
    // after the reversal: modeless A and B with modal M are cancelled as M, B, A.
    for (const auto* table : {&p.registry.modelessdlg_inst, &p.registry.modaldlg_inst})
        for (const DialogInstRec& r : table->each())
            if (holds_document(r)) open.push_back(r.window);
    std::reverse(open.begin(), open.end());
    // A Cancel may close another of them (a window closed meanwhile is null).
    for (const WindowRef& w : open)
        if (Dialog* d = w ? Dialog::of(w) : nullptr; d && !d->ended()) d->notify(2, ControlNotify::clicked);
}

// Only the modeless table is searched. The windows are collected first, as in
// dlgs_cancel_document_dialogs, and a dialog that has gone or already ended is skipped.
void dlgs_store_ticked_dialogs(DialogsContext& p) {
    std::vector<WindowRef> open;
    for (const DialogInstRec& r : p.registry.modelessdlg_inst.each())
        if (r.dlg_id == dlg_checklist || r.dlg_id == dlg_questions) open.push_back(r.window);
    for (const WindowRef& w : open)
        if (Dialog* d = w ? Dialog::of(w) : nullptr; d && !d->ended()) d->send(Event::user(dlg_ev_store_ticks, 0));
}

// ---- Zoom

bool dlgs_zoom_dialog(DialogsContext& p, QWidget* parent) {
    if (dlgs_modeless_open(p, dlg_zoom) || dlgs_modeless_open(p, dlg_print)) return false;
    // Without a diagram view there is no zoom to set.
    ViewService* view = p.services.view;
    if (!view) return false;
    const int32_t zoom = view->view_get_position().zoom_percent;
    // Saved before the dialog exists, because the Cancel branch of dlg_zoom_eh takes the first
    // record here as the zoom to return to.
    p.dialogs.restore_para.append({zoom});
    // The dialog is modeless and outlives this function, so the handler keeps the address of p,
    // and p must outlive the dialog.
    Dialog* d = dialog_open_modeless(
        parent, dlg_zoom,
        {field::listedit(zoom_box, dlgs_number_list(zoom_min_percent, zoom_max_percent, 1), std::to_string(zoom))},
        [c = &p](Dialog& win, const Event& e) { return dlg_zoom_eh(*c, win, e); });
    // The box was given only its text; this sets the matching list position as well.
    if (d) keep_zoom_item(*d, zoom);
    return d != nullptr;
}

bool dlg_zoom_eh(DialogsContext& p, Dialog& win, const Event& e) {
    if (e.kind == e_create) {
        // The zoom chosen here is the document's only after OK (or the
        // close box, which keeps it too); Cancel gives back the one found.
        doc_hold_params(p, dlg_zoom, std::array{param_zoom_percent});
        return true;
    }
    if (e.is_chosen(zoom_box)) {
        const std::optional<int32_t> pos = dlgs_selected_index(win, zoom_box);
        if (!pos) return false;
        // Position 0 is 1 percent, so position 99 sets 100 percent.
        set_zoom(p, *pos + 1);
        return true;
    }
    if (e.is_edited(zoom_box)) {
        dlgs_zoom_typed(p, win);
        return true;
    }
    if (e.is_clicked(2)) {
        if (const RestoreParaRec* r = p.dialogs.restore_para.first()) {
            // The zoom is copied out first, since remove_this ends the record r points to.
            const int32_t zoom = r->zoom_percent;
            p.dialogs.restore_para.remove_this(r);
            set_zoom(p, zoom);
        }
        return false;  // the default processing closes the dialog
    }
    // Reached however the dialog closes. After OK or the close box the saved zoom is still there
    // and is dropped here, so that the next opening starts with its own record.
    if (e.kind == e_destroy) {
        p.dialogs.restore_para.clear();
        doc_release_params(p, dlg_zoom);
        return true;
    }
    return false;
}

void dlgs_zoom_typed(DialogsContext& p, Dialog& win) {
    const std::optional<int32_t> n = parse_int(dlgs_control_text(win, zoom_box));
    if (n && *n >= zoom_min_percent && *n <= zoom_max_percent) {
        set_zoom(p, *n);
        // The position follows only when the box shows the plain number. For "+15" the zoom
        // becomes 15 but the texts differ, and selecting the item would rewrite what the user is
        // typing.
        if (dlgs_control_text(win, zoom_box) == std::to_string(*n)) keep_zoom_item(win, *n);
        return;
    }
    // Empty text and text that is no number end here too, not only numbers such as 0 or 276. The
    // zoom stays as it was.
    msgbox_error(zoom_range_message);
}

// ---- Level

int32_t dlgs_level_radio(int32_t display_from) { return display_from == 0 ? level_from_current : level_from_fixed; }

// The value 0 means "from the current level" and names no fixed level, so the list then rests on
// level 1, position 251. A stored 1003 is level 3 and gives position 253.
int32_t dlgs_level_index(int32_t display_from) {
    return display_from == 0 ? 1 + level_list_base : display_from - display_from_level_offset + level_list_base;
}

bool dlgs_list_equal(const std::vector<int32_t>& a, const std::vector<int32_t>& b) { return a == b; }

bool dlgs_level_dialog(DialogsContext& p, QWidget* parent) {
    const std::vector<std::string> levels = dlgs_number_list(level_lowest, level_highest, 1);
    // Without a view the dialog still opens, showing level 0 as the current one.
    const int32_t lev = p.services.view ? p.services.view->view_get_position().level : 0;
    const Document& d = p.doc;
    const int32_t df = doc_get_param(d, param_display_from_level);
    const int32_t n = doc_get_param(d, param_lower_levels_count);
    const int32_t r = doc_get_param(d, param_lower_levels_reduce);
    const int32_t ox = doc_get_param(d, param_lower_levels_offset_x);
    const int32_t oy = doc_get_param(d, param_lower_levels_offset_y);
    // dlgs_level_reset accepts only a record of six values and reads the level from the first, so
    // the count and that place must be kept. The other five come back through the held parameters
    // instead.
    p.dialogs.reset_lev_para.append({{lev, df, n, r, ox, oy}});
    const int32_t after = doc_get_param(d, param_subwindow_after_level);

    // The start positions here and the conversions in the live table of dlg_level_eh are inverses
    // and must change together. An x offset of 30 opens at position 23, and choosing 23 stores 30
    // again; a reduce value of 0 sits at position 5.
    const ModalResult result = dialog_run_modal(
        parent, dlg_level,
        {
            field::listbutton(level_current, levels, lev + level_list_base),
            field::listbutton(level_fixed, levels, dlgs_level_index(df)),
            field::listbutton(level_after, levels, after + level_list_base),
            field::listbutton(level_count, dlgs_number_list(0, 500, 1), n),
            field::listbutton(level_reduce, dlgs_number_list(0, 100, 5), r + 5),
            field::listbutton(level_offset_x, dlgs_number_list(-20, 20, 1), ox / 10 + 20),
            field::listbutton(level_offset_y, dlgs_number_list(-20, 20, 1), oy / 10 + 20),
            field::radiobuttongroup(level_from_current, level_from_fixed, dlgs_level_radio(df)),
        },
        [c = &p](Dialog& win, const Event& e) { return dlg_level_eh(*c, win, e); });

    const bool ok = result.button == 1;
    if (ok) {
        p.dialogs.reset_lev_para.remove_first([](const ResetLevParaRec&) { return true; });
        dlgs_level_apply(p, result.values);
    }
    // No saved values outlive the dialog, so that a later opening never
    // restores stale ones.
    p.dialogs.reset_lev_para.clear();
    return ok;
}

bool dlg_level_eh(DialogsContext& p, Dialog& win, const Event& e) {
    if (e.kind == e_create) {
        // The lower levels shown while the dialog is open are the
        // document's only after OK; Cancel gives back those found.
        doc_hold_params(p, dlg_level, level_display_keys);
        return true;
    }
    // Gives a position only when this event is a choice in that list and an item is selected;
    // otherwise the event goes on to the tests below.
    auto chosen = [&](int id) { return e.is_chosen(id) ? dlgs_selected_index(win, id) : std::nullopt; };

    if (auto pos = chosen(level_current)) {
        const int32_t level = *pos - level_list_base;
        // The point to show comes from view_state for the chosen level, so the view changes its
        // place together with its level.
        auto [x, y] = view_get_prev_level(p.view_state, level);
        view_goto_point(p, x, y, level);
        return true;
    }
    if (e.is_clicked(level_from_current)) {
        doc_set_param(p, param_display_from_level, 0);
        return true;
    }
    // The close box counts as Cancel here, unlike in the Zoom dialog, where it keeps the zoom.
    // Answering false leaves the closing to the default processing.
    if (e.kind == e_closerequest || e.is_clicked(2)) {
        dlgs_level_reset(p);
        return false;
    }
    if (e.is_clicked(level_from_fixed)) {
        const std::optional<int32_t> q = dlgs_selected_index(win, level_fixed);
        if (!q) return false;
        // Position 253 is level 3 and is stored as 1003. The offset keeps fixed level 0, stored as
        // 1000, apart from the plain 0 that means the current level.
        doc_set_param_undo(p, param_display_from_level, display_from_level_offset + *q - level_list_base);
        return true;
    }
    struct LiveList {
        int id;
        int32_t key;
        int32_t (*value)(int32_t position);
    };
    // Each row turns a list position into the value of its parameter, so a further live list needs
    // a row here, a start position in dlgs_level_dialog and its key in level_display_keys.
    static const LiveList live[] = {
        {level_fixed, param_display_from_level, [](int32_t q) { return display_from_level_offset + q - level_list_base; }},
        {level_count, param_lower_levels_count, [](int32_t q) { return q; }},
        {level_reduce, param_lower_levels_reduce, [](int32_t q) { return q - 5; }},
        {level_offset_x, param_lower_levels_offset_x, [](int32_t q) { return (q - 20) * 10; }},
        {level_offset_y, param_lower_levels_offset_y, [](int32_t q) { return (q - 20) * 10; }},
    };
    for (const LiveList& l : live) {
        if (auto pos = chosen(l.id)) {
            doc_set_param_undo(p, l.key, l.value(*pos));
            return true;
        }
    }
    // The hold ends only here, after a Cancel has had its chance to put the held values back.
    if (e.kind == e_destroy) {
        doc_release_params(p, dlg_level);
        return true;
    }
    return false;
}

// With no item selected the stored level stays.
void dlgs_level_apply(DialogsContext& p, const DialogValues& values) {
    if (std::optional<int> pos = values.position(level_after))
        doc_set_param(p, param_subwindow_after_level, *pos - level_list_base);
}

bool dlgs_level_reset(DialogsContext& p) {
    const ResetLevParaRec* rec =
        p.dialogs.reset_lev_para.first([](const ResetLevParaRec& r) { return r.values.size() == 6; });
    // The record is used up by the first call, so a second one, such as a close request after a
    // Cancel click, changes nothing.
    if (!rec) return false;
    // Read before remove_this, which ends the record rec points to.
    const int32_t level = rec->values[0];
    p.dialogs.reset_lev_para.remove_this(rec);
    if (ViewService* view = p.services.view) view->view_scroll_command(pos_field_level, scroll_set, level);
    doc_put_back_params(p, dlg_level);
    return false;
}

// ---- Compute

bool dlgs_compute_dialog(DialogsContext& p, QWidget* parent) {
    const int32_t manual = doc_get_param(p.doc, param_compute_manual);
    const int32_t mode = doc_get_param(p.doc, param_compute_mode);
    const std::string format = doc_get_value(p.doc, value_decimal_format);
    // A stored value other than 0 or 1 checks neither button, and dlgs_compute_apply then leaves
    // that value alone.
    const int chosen = manual == 0 ? compute_auto : manual == 1 ? compute_manual : 0;
    const ModalResult result = dialog_run_modal(parent, dlg_compute,
                                                {
                                                    field::listbox(compute_mode, compute_modes, {mode}),
                                                    field::listedit(compute_format, compute_formats, format),
                                                    field::radiobuttongroup(compute_auto, compute_manual, chosen),
                                                },
                                                dlg_compute_eh);
    // The settings are applied only after OK, since the right side is not evaluated for another
    // button.
    return result.button == 1 && dlgs_compute_apply(p, result.values);
}

bool dlg_compute_eh(Dialog&, const Event& e) { return e.kind == e_create || e.kind == e_destroy; }

bool dlgs_compute_apply(DialogsContext& p, const DialogValues& values) {
    const std::vector<int> modes = values.positions(compute_mode);
    // The settings and the computation they set off are one undo step.
    std::vector<MarkedParaRec> marks;
    // Marks only the keys not marked already and remembers them in marks, so that the removal at
    // the end leaves marks set elsewhere in place.
    for (int32_t key : {param_compute_manual, param_compute_mode})
        if (!p.registry.marked_para.first([&](const MarkedParaRec& m) { return m.key == key; })) {
            marks.push_back(MarkedParaRec{key});
            p.registry.marked_para.append(marks.back());
        }
    {
        UndoStep step(p);
        doc_keep_values(p);
        // With neither button checked the stored choice stays.
        if (const int r = values.radio_choice(compute_auto)) doc_set_param(p, param_compute_manual, r - compute_auto);
        // Mode and format are stored, and the computation run, only with exactly one mode
        // selected. Without one, the auto or manual choice above is still stored, but the answer
        // is false.
        if (modes.size() == 1) {
            doc_set_param(p, param_compute_mode, modes.front());
            doc_set_value(p, value_decimal_format, values.text(compute_format));
            // Runs after the mode and format are set, so that it works with the new settings, and
            // before the commit, so that its results belong to the same step.
            doc_follow_up_recompute(p);
        }
        step.commit(std::string(step_name_change_para));
    }
    for (const MarkedParaRec& m : marks) p.registry.marked_para.remove_first([&](const MarkedParaRec& r) { return r.key == m.key; });
    return modes.size() == 1;
}

// ---- Clear Level

bool dlgs_clear_level_dialog(DialogsContext& p, QWidget* parent) {
    (void)p;
    const ModalResult result = dialog_run_modal(
        parent, dlg_clear_level, {},
        [c = &p](Dialog& win, const Event& e) { return dlg_clear_level_eh(*c, win, e); });
    // Nothing is left to apply: the handler has already done the clearing by the time the dialog
    // returns.
    return dlgs_clear_level_result(result.button, result.values);
}

bool dlg_clear_level_eh(DialogsContext& p, Dialog& win, const Event& e) {
    if (e.kind == e_create) return true;
    if (e.is_clicked(clear_entire_file)) {
        doc_edit_op(p, edit_clear);
        // This button has its own id, not that of OK or Cancel, so the handler closes the dialog
        // itself.
        win.destroy();
        return true;
    }
    if (e.is_clicked(clear_current_level)) {
        ViewService* view = p.services.view;
        ViewEditService* edit = p.services.view_edit;
        // The level comes from the view and the clearing goes through the edit service, so both
        // are needed. If either is absent nothing is cleared, but the dialog still closes.
        if (view && edit) edit->view_send(vev_clear_level, view->view_get_position().level);
        win.destroy();
        return true;
    }
    if (e.kind == e_destroy) return true;
    return false;
}

// Tells that the dialog ended through button 1 or 2, not that something was cleared; Cancel
// answers true as well.
bool dlgs_clear_level_result(int button, const DialogValues&) { return button == 1 || button == 2; }

// ---- Snap

bool dlgs_snap_dialog(DialogsContext& p, QWidget* parent) {
    const std::vector<std::string> steps = dlgs_number_list(0, 50, 1);
    // The point step is stored as ten times its list position, so 30 opens at position 3. For the
    // other three lists the position is the step itself.
    const std::vector<std::string> point_steps = dlgs_number_list(0, 50, 10);
    const Document& d = p.doc;
    const ModalResult result =
        dialog_run_modal(parent, dlg_snap,
                         {
                             field::listbutton(snap_object, steps, doc_get_param(d, param_snap_objects)),
                             field::listbutton(snap_link, steps, doc_get_param(d, param_snap_links)),
                             field::listbutton(snap_shape, steps, doc_get_param(d, param_snap_shapes)),
                             field::listbutton(snap_point, point_steps, doc_get_param(d, param_snap_points) / 10),
                         },
                         [c = &p](Dialog& win, const Event& e) { return dlg_snap_eh(*c, win, e); });
    if (result.button != 1) return false;
    dlgs_snap_apply(p, result.values);
    return true;
}

bool dlg_snap_eh(DialogsContext& p, Dialog& win, const Event& e) {
    if (e.kind == e_create || e.kind == e_destroy) return true;
    if (e.is_chosen(snap_shape)) {
        const std::optional<int32_t> pos = dlgs_selected_index(win, snap_shape);
        // Only a shape step above 0 conflicts with gravity. The check that gravity is on matters
        // because menu_toggle flips the state and would otherwise switch it on.
        if (!pos || *pos <= 0 || menu_is_checked(p, mid_gravity) != 1) return false;
        // Shape snapping and gravity exclude each other.
        menu_toggle(p, mid_gravity);
        msgbox_note(gravity_off_message);
        return true;
    }
    return false;
}

void dlgs_snap_apply(DialogsContext& p, const DialogValues& values) {
    // A list left without a choice keeps its stored step.
    if (auto v = values.position(snap_object)) doc_set_param(p, param_snap_objects, *v);
    if (auto v = values.position(snap_link)) doc_set_param(p, param_snap_links, *v);
    if (auto v = values.position(snap_shape)) doc_set_param(p, param_snap_shapes, *v);
    // Undoes the division made at opening: position 3 is stored as 30.
    if (auto v = values.position(snap_point)) doc_set_param(p, param_snap_points, *v * 10);
}

}  // namespace vp
