// The hypertext-field commands of the plain text windows, following a
// field, the Hidden Text dialog, and the line commands Promote and Sort.
#include <QApplication>
#include <QPointer>
#include <QTimer>

// seq_create_children: in its own header where the build has one.
#if __has_include("interaction/child_objects.h")
#include "interaction/child_objects.h"
#endif
#include "interaction/view_command_handlers.h"
#include "formats/command_ids.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "store/access.h"
#include "textwin/context.h"
#include "textwin/hyper_editor.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "textwin/tw_commands.h"
#include "util/lists.h"
#include "util/strings.h"
#include "view/view_events.h"
#include "view/view_redraw.h"
#include "view/window_readers.h"

namespace vp {

namespace {

constexpr std::string_view mark_one_object = "First mark one Object to be hyperlinked";
constexpr std::string_view cut_field = "The selection begins or ends inside a hypertext field";
constexpr int32_t hidden_text_edit = 10197;
// The view's user event that runs an object's action.
constexpr int32_t view_ev_run_action = vev_activate_object;

// The selected lines as pieces, the last line first; nothing when the
// selection cuts a field (its pieces would have broken markers).
std::optional<std::vector<std::string>> selected_pieces(HyperEditor& ed) {
    const auto [start, end] = ed.selection();
    const std::string text = ed.range_text(start, end);
    if (!hyper_is_valid(text)) {
        msgbox_note(cut_field);
        return std::nullopt;
    }
    return util_split(text, '\n');
}

}  // namespace

bool tw_edit_hidden_text(TextwinContext&, TextWindow& w) {
    HyperEditor& ed = w.editor();
    const std::string text = ed.stored_text();
    const int32_t caret = ed.caret();
    const int32_t start = tw_find_char_back(text, caret, field_open);
    const int32_t sep = tw_find_char_forward(text, caret, field_separator);
    if (start == 0 || sep == 0) return false;
    const std::string visible = text.substr(size_t(start), size_t(sep - start - 1));
    const int32_t close = tw_find_char_forward(text, sep, field_close);
    const std::string hidden = close ? text.substr(size_t(sep), size_t(close - sep - 1)) : std::string();
    const std::string caption = "Hypertext Field: " + visible;
    ModalResult r = dialog_run_modal(&w, dlg_hidden_text, {field::editstr(hidden_text_edit, hidden)},
                                     [&caption](Dialog& d, const Event& e) {
                                         if (e.kind == e_create) d.set_caption(caption);
                                         return false;
                                     });
    if (r.button != 1) return false;
    if (ed.isReadOnly()) {
        tw_report_read_only();
        return true;
    }
    ed.go_to(start);
    ed.remove_field();
    ed.select(start, start + int32_t(visible.size()));
    ed.make_field(r.values.text(hidden_text_edit));
    return true;
}

bool tw_hyperlink_to_object(TextwinContext& p, TextWindow& w) {
    if (app_count_marked_objects(p) != 1) {
        msgbox_note(mark_one_object);
        return true;
    }
    const uint16_t id = p.registry.marked_obj.first()->id;
    const std::string label = doc_get_object_text(p.doc, id).value_or("");
    if (w.editor().isReadOnly()) {
        tw_report_read_only();
        return true;
    }
    w.editor().make_field(label);
    tw_note_edit(p, &w);
    return true;
}

bool tw_edit_hyperlink(TextwinContext& p, TextWindow& w) {
    HyperEditor& ed = w.editor();
    if (!ed.caret_inside_field()) return false;
    if (!tw_edit_hidden_text(p, w)) return false;
    tw_note_edit(p, &w);
    return true;
}

bool tw_delete_hyperlink(TextwinContext& p, TextWindow& w) {
    HyperEditor& ed = w.editor();
    if (ed.isReadOnly()) {
        tw_report_read_only();
        return true;
    }
    if (ed.caret() == ed.selection().second) ed.caret_left();
    ed.remove_field();
    tw_note_edit(p, &w);
    return true;
}

bool tw_delete_all_hyperlinks(TextwinContext& p, TextWindow& w) {
    HyperEditor& ed = w.editor();
    if (ed.isReadOnly()) {
        tw_report_read_only();
        return true;
    }
    // Each field is found from where the last one stood: the text before it
    // holds none any more.
    int from = 0;
    while (ed.go_to_field_from(from)) {
        from = ed.textCursor().position();
        if (!ed.remove_field()) break;
    }
    tw_note_edit(p, &w);
    return true;
}

bool tw_follow_field(TextwinContext& p, TextWindow& w, const std::string& hidden) {
    p.textwin.success = false;
    if (!hidden.empty()) {
        // 1. The object whose ID text the hidden text is runs its action,
        // once the double-click has been handled.
        if (const std::optional<JRec> target = doc_find_object_by_text(p.doc, hidden)) {
            p.textwin.success = true;
            const uint16_t id = target->id;
            TextwinContext* ctx = &p;
            if (QWidget* main = app_main_window(p))
                QTimer::singleShot(0, main, [ctx, id] { view_send(*ctx, view_ev_run_action, id); });
            return true;
        }
        // 2. Every object without an open window whose text holds it.
        std::vector<std::pair<uint16_t, size_t>> found;
        for (const JRec& o : doc_each_object_text(p.doc)) {
            bool open = false;
            for (const TextWindowRec& r : app_each_text_window(p)) open = open || r.object_id == o.id;
            if (open) continue;
            const std::optional<std::string> content = doc_get_object_content(p, o.id);
            const size_t at = content ? content->find(hidden) : std::string::npos;
            if (at != std::string::npos) found.emplace_back(o.id, at);
        }
        for (const auto& [id, at] : found) {
            if (!tw_open(p, id, "", tw_kind_object_text)) continue;
            p.textwin.success = true;
            for (const TextWindowRec& r : app_each_text_window(p))
                if (r.object_id == id)
                    if (TextWindow* opened = tw_window_of(r.window)) {
                        opened->editor().caret_to_end();
                        opened->editor().go_to(int32_t(at) + 1);
                    }
        }
    }
    // 3. Something was opened.
    if (p.textwin.success) {
        p.textwin.success = false;
        return true;
    }
    // 4. The user may correct the hidden text.
    return tw_edit_hidden_text(p, w);
}

bool tw_promote(TextwinContext& p, TextWindow& w) {
    const TextWindowRec* rec = tw_record_of(p, &w);
    if (!rec || rec->object_id == 0) return false;
    const uint16_t parent = rec->object_id;
    const std::optional<std::vector<std::string>> pieces = selected_pieces(w.editor());
    if (!pieces) return true;
    w.editor().delete_selection();
    seq_create_children(p, parent, *pieces);
    // The window's text, without the promoted lines, goes back into its
    // object as the windows close.
    app_send_menu_command(p, mid_close_windows);
    return true;
}

bool tw_sort(TextwinContext& p, TextWindow& w) {
    HyperEditor& ed = w.editor();
    const int32_t start = ed.selection().first;
    const std::optional<std::vector<std::string>> pieces = selected_pieces(ed);
    if (!pieces) return true;
    const std::vector<std::string> sorted = util_sort_strings(*pieces);
    ed.delete_selection();
    ed.paste_at(start, tw_join_lines(sorted));
    tw_note_edit(p, &w);
    return true;
}

}  // namespace vp
