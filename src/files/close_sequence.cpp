#include "files/close_sequence.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <vector>

#include "files/context.h"
#include "files/furniture_service.h"
#include "files/history.h"
#include "files/open.h"
#include "files/text_file_window_service.h"
#include "formats/codec.h"
#include "platform/event_target.h"
#include "platform/message_box.h"
#include "store/changed_flag.h"
#include "store/document_dialogs_service.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/shell_service.h"
#include "util/format.h"
#include "util/paths.h"
#include "util/strings.h"

namespace vp {

namespace {

// The kind of a label box on an object's ID text (a link's is 2).
constexpr int32_t label_box_of_object = 1;

void send_command(FilesContext& p, int32_t id) {
    if (p.services.shell) p.services.shell->app_send_menu_command(id);
}

// Whether closing the document would lose a change: the tables differ from
// its file, or an open label box holds a rename that only the box keeps
// yet (Yes stores it, step 3).
bool document_holds_changes(FilesContext& p) {
    return file_needs_save(p) ||
           (doc_get_param(p.doc, param_file_locked) == 0 && p.services.furniture->textbox_pending_text().has_value());
}

// The document's question, asked only when the document holds changes and
// neither a slide show nor the lock keeps it from being changed. Nothing
// is done here.
int32_t document_question(FilesContext& p) {
    if (menu_is_checked(p, mid_start_slideshow) || menu_is_checked(p, mid_lock) || !document_holds_changes(p))
        return save_answer_no;
    std::optional<CurrentDocument> cur = file_current_document(p);
    if (!cur) return save_answer_no;
    const std::string shown = ascii_lower(file_file_part(file_normalize_name(cur->name)));
    const int answer = msgbox_ask_utf8(save_question_title, util_format_name(save_question_format, shown),
                                       MsgIcon::question, MsgButtons::yes_no_cancel, 0);
    if (answer == msg_answer_yes) return save_answer_yes;
    return answer == msg_answer_no ? save_answer_no : save_answer_cancel;
}

// The open text windows, each once, in the order they opened.
std::vector<QPointer<QWidget>> open_text_windows(FilesContext& p) {
    std::vector<QPointer<QWidget>> windows;
    for (const TextWindowRec& r : p.registry.tw_inst.to_vector())
        if (r.window && std::find(windows.begin(), windows.end(), r.window) == windows.end())
            windows.emplace_back(r.window);
    return windows;
}

void forget_window(FilesContext& p, QWidget* window) {
    p.registry.tw_inst.remove_all([window](const TextWindowRec& r) { return r.window == window; });
    p.registry.focused_tw.remove_all([window](const FocusedTwRec& r) { return r.window == window; });
}

// The open text windows with their answers to their close questions.
struct AskedWindows {
    std::vector<QPointer<QWidget>> windows;
    std::vector<TwCloseAnswer> answers;
};

// Step 2: every text window's question; nothing when one was answered
// Cancel. Nothing is written or closed.
std::optional<AskedWindows> ask_text_windows(FilesContext& p) {
    TextFileWindowService* service = p.services.text_file_windows;
    AskedWindows asked{open_text_windows(p), {}};
    for (const QPointer<QWidget>& w : asked.windows) {
        const TwCloseAnswer a = w ? service->tw_close_question(w) : TwCloseAnswer::nothing_to_ask;
        if (a == TwCloseAnswer::cancel) return std::nullopt;
        asked.answers.push_back(a);
    }
    return asked;
}

// Step 3 before a save of the document: the open label box takes its text
// as Enter makes it do, whatever made its object, so that the save holds
// what was typed. A box that could not take its text is asked about; false
// when that question was cancelled, with the box still open.
bool label_box_taken(FilesContext& p) {
    if (p.registry.textbox_inst.empty()) return true;
    p.services.furniture->textbox_take_text();
    if (p.registry.textbox_inst.empty()) return true;
    return msgbox_ask(save_question_title, label_box_kept_question, MsgIcon::question, MsgButtons::ok_cancel, 1) ==
           msg_answer_ok;
}

// Steps 4 and 5 for every text window asked. wrote_document is set when a
// window held the document's own file and wrote it.
CloseResult close_text_windows(FilesContext& p, const AskedWindows& asked, bool& wrote_document) {
    TextFileWindowService* service = p.services.text_file_windows;
    const std::vector<QPointer<QWidget>>& windows = asked.windows;
    const std::vector<TwCloseAnswer>& answers = asked.answers;
    // 4. The files answered Yes; a failed write keeps every window open.
    for (size_t i = 0; i < windows.size(); ++i) {
        if (answers[i] != TwCloseAnswer::yes || !windows[i]) continue;
        const TwCloseWrite written = service->tw_close_write(windows[i]);
        if (written == TwCloseWrite::failed) return CloseResult::stopped;
        if (written == TwCloseWrite::wrote_document) wrote_document = true;
    }
    // 5. The windows close; those answered No drop their changes first, so
    // that they close without asking again.
    for (size_t i = 0; i < windows.size(); ++i)
        if (answers[i] == TwCloseAnswer::no && windows[i]) service->tw_close_discard(windows[i]);
    for (const QPointer<QWidget>& w : windows) {
        if (!w) continue;  // closed meanwhile
        bool stays;
        if (EventTarget* t = event_target_of(w)) stays = t->deliver(Event::of(e_closerequest));
        else stays = !w->close();
        if (stays) return CloseResult::stopped;
        if (!w) continue;
        QWidget* window = w;
        forget_window(p, window);
        // Deleted later: the sequence may run inside a command given in one
        // of these windows.
        window->hide();
        window->deleteLater();
    }
    return CloseResult::proceed;
}

// Steps 0 to 6.
CloseResult ask_and_write(FilesContext& p, CloseScope scope, int32_t* document_answer) {
    int32_t answer = save_answer_no;
    if (document_answer) *document_answer = save_answer_no;
    if (scope != CloseScope::text_windows) {
        // 0. What the user ticked in the dialogs that keep it, the question
        // categories into the document, which the question then counts.
        p.services.document_dialogs->dlgs_store_ticked_dialogs();
        // 1. The document's question.
        answer = document_question(p);
        if (document_answer) *document_answer = answer;
        if (answer == save_answer_cancel) return CloseResult::stopped;
        if (scope == CloseScope::document_stays && answer != save_answer_yes) return CloseResult::proceed;
    }
    // 2. The text windows' questions.
    const std::optional<AskedWindows> asked = ask_text_windows(p);
    // 3. The label box, when the document is to be saved.
    const bool stopped = !asked || (answer == save_answer_yes && !label_box_taken(p));
    // 4 - 5. The text windows.
    bool wrote_document = false;
    const CloseResult windows = stopped ? CloseResult::stopped : close_text_windows(p, *asked, wrote_document);
    if (windows == CloseResult::stopped && document_answer) *document_answer = save_answer_cancel;
    if (wrote_document) {
        // The document's own file was written from its source window: the
        // document is read again from it, as that window's own close does.
        // Saving the diagram now would overwrite what was just written.
        file_clear_document_changed(p);
        if (scope != CloseScope::document && windows == CloseResult::proceed) send_command(p, mid_reload);
        return windows;
    }
    if (windows == CloseResult::stopped) return CloseResult::stopped;
    // 6. The document, saved through File > Save (which turns into Save as
    // for the untitled document). A save that did not happen stops.
    if (answer == save_answer_yes) {
        send_command(p, mid_save);
        if (file_needs_save(p)) {
            if (document_answer) *document_answer = save_answer_cancel;
            return CloseResult::stopped;
        }
    }
    return CloseResult::proceed;
}

}  // namespace

CloseResult file_close_sequence(FilesContext& p, CloseScope scope, int32_t* document_answer) {
    const CloseResult result = ask_and_write(p, scope, document_answer);
    // 7. The dialogs that hold the values of the document going.
    if (result == CloseResult::proceed && scope == CloseScope::document)
        p.services.document_dialogs->dlgs_cancel_document_dialogs();
    return result;
}

CloseResult file_close_label_box(FilesContext& p) {
    const TextboxInstRec* box = p.registry.textbox_inst.first();
    if (!box) return CloseResult::proceed;
    if (box->value != label_box_of_object) return CloseResult::stopped;
    const std::optional<std::string> typed = p.services.furniture->textbox_pending_text();
    const JRec* obj = doc_first_object(p.doc, box->id1);
    if (!typed || !obj) return CloseResult::proceed;
    const int answer =
        box->new_object
            ? msgbox_ask(label_box_new_object_title, util_format(label_box_new_object_question, {*typed}),
                         MsgIcon::question, MsgButtons::yes_no_cancel, 0)
            : msgbox_ask(label_box_rename_title, util_format(label_box_rename_question, {obj->id_text, *typed}),
                         MsgIcon::question, MsgButtons::yes_no_cancel, 0);
    if (answer == msg_answer_no) return CloseResult::proceed;
    if (answer != msg_answer_yes) return CloseResult::stopped;
    p.services.furniture->textbox_take_text();
    // A box that could not take its text stays open with it.
    return p.registry.textbox_inst.empty() ? CloseResult::proceed : CloseResult::stopped;
}

int32_t file_ask_save_changes(FilesContext& p) {
    int32_t answer = save_answer_no;
    file_close_sequence(p, CloseScope::document, &answer);
    return answer;
}

int32_t file_ask_save_staying(FilesContext& p) {
    int32_t answer = save_answer_no;
    file_close_sequence(p, CloseScope::document_stays, &answer);
    return answer;
}

}  // namespace vp
