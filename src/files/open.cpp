#include "files/open.h"

#include <QPointer>
#include <QWidget>

#include "files/context.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/history.h"
#include "files/load.h"
#include "files/text_file_window_service.h"
#include "platform/event_target.h"
#include "platform/message_box.h"
#include "store/changed_flag.h"
#include "store/document_dialogs_service.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/shell_service.h"
#include "store/toolbar_service.h"
#include "util/errors.h"
#include "util/format.h"
#include "util/strings.h"
#include "platform/codec.h"

namespace vp {

namespace {

void send_command(FilesContext& p, int32_t id) {
    if (p.services.shell) p.services.shell->app_send_menu_command(id);
}

// The file part of a name, after its last separator (or drive colon).
std::string shown_file_part(std::string_view name) {
    const size_t pos = name.find_last_of("/\\:");
    return std::string(pos == std::string_view::npos ? name : name.substr(pos + 1));
}

// Cancels the dialogs that hold values of the old document and closes
// every text window (each gets its close request first, while the old
// document is still loaded), forgets the focused one and the names
// reported missing, and destroys an open label box.
void close_document_windows(FilesContext& p) {
    if (DocumentDialogsService* d = p.services.document_dialogs) d->dlgs_cancel_document_dialogs();
    auto& tws = p.registry.tw_inst;
    while (const TextWindowRec* r = tws.first()) {
        QWidget* window = r->window;
        if (!window) {
            tws.remove_this(r);
            continue;
        }
        // The window answers its close request while it is still registered:
        // an object window gives its text back, a changed file window asks
        // whether to write its file.
        const QPointer<QWidget> w = window;
        if (EventTarget* t = event_target_of(w)) {
            Event e;
            e.kind = e_closerequest;
            t->deliver(e);
        }
        tws.remove_all([window](const TextWindowRec& rec) { return rec.window == window; });
        delete w.data();
    }
    p.registry.focused_tw.clear();
    file_forget_missing_reports(p);
    while (const TextboxInstRec* r = p.registry.textbox_inst.first()) {
        QWidget* w = r->window;
        p.registry.textbox_inst.remove_this(r);
        delete w;
    }
}

// Closes the old document's windows and loads name. On success sets the
// caption for name; on failure the caption keeps naming the current
// document, which is still the one in memory.
bool load_document(FilesContext& p, const std::string& name) {
    close_document_windows(p);
    const DocOpenResult loaded = doc_open_document(p, name);
    if (loaded == DocOpenResult::not_found) {
        if (std::optional<CurrentDocument> cur = file_current_document(p)) file_set_window_title(p, cur->name);
        return false;
    }
    if (loaded == DocOpenResult::incomplete) {
        // The document now holds what could be read of the new file, and the
        // store keeps that file from being overwritten without a question;
        // the changes of the old document are gone with it.
        file_clear_document_changed(p);
    }
    file_set_window_title(p, name);
    return true;
}

}  // namespace

int32_t file_ask_save_changes(FilesContext& p) {
    if (menu_is_checked(p, mid_start_slideshow) || menu_is_checked(p, mid_lock) || !file_needs_save(p))
        return save_answer_no;
    std::optional<CurrentDocument> cur = file_current_document(p);
    if (!cur) return save_answer_no;
    const std::string text = util_format(save_question_format, {ascii_lower(shown_file_part(cur->name))});
    const int answer = msgbox_ask(save_question_title, text, MsgIcon::question, MsgButtons::yes_no_cancel, 0);
    if (answer == msg_answer_yes) {
        send_command(p, mid_close_windows);
        send_command(p, mid_save);
        // A save that failed or was declined (a text window kept open, the
        // file not read completely) leaves the changes only in memory:
        // whatever was to drop the document stops, as on Cancel.
        if (p.services.shell && file_needs_save(p)) return save_answer_cancel;
        return save_answer_yes;
    }
    return answer == msg_answer_no ? save_answer_no : save_answer_cancel;
}

OpenResult file_open_document(FilesContext& p, const std::string& name) {
    if (file_ask_save_changes(p) == save_answer_cancel) return OpenResult::cancelled;
    // The existence test is made on the name as passed, before any search.
    if (!file_exists(file_normalize_name(name))) {
        const int answer = msgbox_ask(create_question_title, util_format(create_question_format, {name}),
                                      MsgIcon::question, MsgButtons::yes_no_cancel, 0);
        if (answer != msg_answer_yes) return OpenResult::failed;
        try {
            file_write_whole_text(name, util_format(new_document_template, {format_release_current}));
        } catch (const FactError& e) {
            dlgs_error("Saving %s", name, e.number());
            return OpenResult::failed;
        }
    }
    // The history moves only once the document has been loaded.
    const std::optional<CurrentDocument> before = file_current_document(p);
    const int32_t before_seq = before ? p.currentvrn.first()->seq : 0;
    if (!load_document(p, name)) return OpenResult::failed;
    // Numbered before the opened list changes, so that a name already in
    // the list keeps its number.
    const int32_t seq = file_seq_for_name(p, name);

    HistoryState& h = p.history;
    if (before) h.backwardvrn.prepend(SeqRec{before_seq});
    h.openedvrn.remove_all([&](const OpenedRec& r) { return r.name == name; });
    h.openedvrn.prepend(OpenedRec{seq, name});
    file_make_current(p, seq, name);
    h.forwardvrn.clear();
    file_rebuild_recent_menu(p);
    if (p.services.toolbar) p.services.toolbar->tbar_refresh_buttons();
    return OpenResult::opened;
}

bool file_switch_document(FilesContext& p, const std::string& name) {
    if (!load_document(p, name)) return false;
    file_make_current(p, file_seq_for_name(p, name), name);
    return true;
}

bool file_open_by_type(FilesContext& p, const std::string& name) {
    if (name.ends_with(".vrn")) {
        file_open_document(p, name);
        return true;
    }
    TextFileWindowService* tw = p.services.text_file_windows;
    if (name.ends_with(".txt")) {
        if (tw) tw->tw_open(0, name, 3);
        return true;
    }
    if (name.ends_with(".rtf")) {
        if (tw) tw->rich_open(0, name, 0);
        return true;
    }
    return false;
}

}  // namespace vp
