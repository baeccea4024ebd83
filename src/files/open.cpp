#include "files/open.h"

#include <QApplication>
#include <QWidget>

#include "files/close_sequence.h"
#include "files/context.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/history.h"
#include "files/load.h"
#include "files/text_file_window_service.h"
#include "platform/message_box.h"
#include "store/changed_flag.h"
#include "store/document_dialogs_service.h"
#include "store/menu_state.h"
#include "store/notifier.h"
#include "store/params.h"
#include "store/shell_service.h"
#include "util/errors.h"
#include "util/format.h"
#include "util/strings.h"
#include "formats/codec.h"

namespace vp {

namespace {

// Closes an open context menu as Esc does, so that no command is chosen
// from it, and forgets what the view's menus were opened on: those items
// belong to the old document.
void close_open_menus(FilesContext& p) {
    for (int i = 0; i < 16; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup) break;
        popup->close();
    }
    p.registry.popup_menu_inst.clear();
}

// Cancels the dialogs that hold values of the old document, forgets the
// focused text window and the names reported missing, and destroys an open
// label box and an open menu. The text windows have been closed by the close
// sequence.
void close_document_windows(FilesContext& p) {
    close_open_menus(p);
    p.services.document_dialogs->dlgs_cancel_document_dialogs();
    p.registry.focused_tw.clear();
    file_forget_missing_reports(p);
    while (const TextboxInstRec* r = p.registry.textbox_inst.first()) {
        QWidget* w = r->window;
        p.registry.textbox_inst.remove_this(r);
        // This may run inside the box's own event: it goes from the event loop.
        if (w) {
            w->hide();
            w->deleteLater();
        }
    }
}

// Closes the old document's windows and loads name. On success sets the
// caption for name; on failure the caption keeps naming the current
// document, which is still the one in memory.
bool load_document(FilesContext& p, const std::string& name) {
    // The text windows close while the old document is still loaded: an
    // object window gives its text back, a changed file window asks whether
    // to write its file, and a Cancel keeps the old document.
    if (file_close_sequence(p, CloseScope::text_windows) == CloseResult::stopped) {
        if (std::optional<CurrentDocument> cur = file_current_document(p)) file_set_window_title(p, cur->name);
        return false;
    }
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

OpenResult file_open_document(FilesContext& p, const std::string& name) {
    // Every edited window and the document are asked first; a Cancel or a
    // save that did not happen opens nothing.
    if (file_close_sequence(p, CloseScope::document) == CloseResult::stopped) return OpenResult::cancelled;
    // The existence test is made on the name as passed, before any search.
    if (!file_exists(file_normalize_name(name))) {
        const int answer = msgbox_ask_utf8(create_question_title, util_format_name(create_question_format, name),
                                           MsgIcon::question, MsgButtons::yes_no_cancel, 0);
        if (answer != msg_answer_yes) return OpenResult::failed;
        try {
            file_write_whole_text(name, util_format(new_document_template, {format_release_current}));
        } catch (const FactError& e) {
            dlgs_file_error("Saving %s", name, e);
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
    doc_announce(p, change_history);
    return OpenResult::opened;
}

bool file_switch_document(FilesContext& p, const std::string& name) {
    if (!load_document(p, name)) return false;
    file_make_current(p, file_seq_for_name(p, name), name);
    return true;
}

bool file_open_by_type(FilesContext& p, const std::string& name) {
    const std::string ending = file_name_ending(name);
    if (ending == ".vrn") {
        file_open_document(p, name);
        return true;
    }
    TextFileWindowService* tw = p.services.text_file_windows;
    if (ending == ".txt") {
        if (tw) tw->tw_open(0, name, 3);
        return true;
    }
    if (ending == ".rtf") {
        if (tw) tw->rich_open(0, name, 0);
        return true;
    }
    return false;
}

}  // namespace vp
