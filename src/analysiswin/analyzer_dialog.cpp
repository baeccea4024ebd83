/*
 * Runs the Analyzer as a modal dialog: it chooses a scope (one object or the whole document),
 * shows its text in a report field and replaces that report with the result of the chosen
 * analysis. Control events reach the session, which starts a run on the shared analyzer state; the
 * run reads program data through the sources object and writes through the report sink. Events are
 * let through during a run, so stopping, closing and drafting only set flags that are acted on
 * once the run has returned. The opening code sets up the shared state before the dialog and
 * clears it afterwards.
 */
#include "analysiswin/analyzer_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QListWidget>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "aids/checklists.h"
#include "analysis/analyses.h"
#include "analysis/word_index_service.h"
#include "analysiswin/context.h"
#include "analysiswin/report_edit.h"
#include "dialogs/dialog_registry.h"
#include "files/file_io.h"
#include "files/save.h"
#include "files/spelling_service.h"
#include "formats/data_limits.h"
#include "links/label_boxes.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "properties/outside_services.h"
#include "sequence/outline_export.h"
#include "store/access.h"
#include "store/current_document.h"
#include "store/menu_state.h"
#include "store/object_lines.h"
#include "store/params.h"
#include "textwin/hypertext.h"
#include "textwin/text_windows.h"
#include "util/errors.h"
#include "util/lists.h"
#include "util/paths.h"
#include "util/strings.h"
#include "view/view_events.h"
#include "view/window_readers.h"
#include "words/spell_check.h"

namespace vp {

namespace {

constexpr std::string_view common_words_file = "comwords.txt";
constexpr std::string_view checklist_not_found = "Checklist not found";

// What the analyses read of the program and of the open dialog, in UTF-8:
// the document's texts converted, rich texts with every character.
class ProgramSources : public AnalysisSources {
public:
    ProgramSources(AnalysiswinContext& p, Dialog* dlg) : p_(p), dlg_(dlg) {}

    std::optional<std::string> outline(int32_t mode) override { return export_write_outline(p_, mode); }
    std::string strip_hyperfields(std::string_view text) override { return tw_strip_hyperfields(text); }
    std::vector<std::string> id_entries() override {
        // With the dialog gone the list is empty, so an analysis still unwinding gets an answer
        // instead of touching a dead control.
        return dlg_ ? dlg_->items(analyze_id_list) : std::vector<std::string>{};
    }
    std::string checklist_text() override {
        const std::string description = dlg_ ? dlg_->text(analyze_checklist) : std::string();
        std::optional<std::string> text;
        // The description leads to a file name, that to a path, and that to the text; a failure at
        // any of these steps leaves text unset and ends in the same note.
        if (std::optional<std::string> file = clist_file_of(p_, description); file && !file->empty())
            if (std::optional<std::string> path = clist_find_list_file(p_, *file))
                text = file_read_text_file(*path, data_limit_knowledge);
        if (!text) {
            msgbox_note(checklist_not_found);
            return {};
        }
        // Lines end at line feeds alone, so that a list written with CR LF
        // line ends matches as well.
        std::string lines = ascii_lower(cp1252_to_utf8(*text));
        lines.erase(std::remove(lines.begin(), lines.end(), '\r'), lines.end());
        // The added line feed closes the last line like the others: "Alpha", CR, LF, "Beta"
        // becomes "alpha", LF, "beta", LF. A readable but empty checklist therefore gives a single
        // line feed, which differs from the "" of one not found.
        return lines + "\n";
    }
    std::optional<std::string> common_words() override {
        const std::string path = file_program_read_path(p_, common_words_file);
        const std::optional<std::string> text = file_read_text_file(path, data_limit_common_words);
        if (!text) {
            dlgs_error_utf8("Loading %s", path, 0);
            return std::nullopt;
        }
        return cp1252_to_utf8(*text);
    }
    std::vector<uint16_t> object_ids() override {
        std::vector<uint16_t> ids;
        for (const JRec& r : doc_each_object_text(p_.doc)) ids.push_back(r.id);
        return ids;
    }
    std::optional<std::string> object_label(uint16_t id) override {
        // Labels are stored in Windows-1252 and need converting, whereas the content call below
        // already delivers UTF-8.
        const std::optional<std::string> label = doc_get_object_text(p_.doc, id);
        if (!label) return std::nullopt;
        return cp1252_to_utf8(*label);
    }
    std::optional<std::string> object_content(uint16_t id) override { return doc_get_object_utf8_content(p_, id); }
    std::vector<DrawnLink> drawn_links() override {
        std::vector<DrawnLink> links;
        for (const DrawnLinkOrder& r : link_drawn_order(p_)) links.push_back(DrawnLink{r.from, r.to, r.route});
        return links;
    }
    void spell_dictionary(int32_t mode) override {
        p_.services.spelling->spell_dictionary(mode);
    }
    bool spell_check_word(const std::string& word) override {
        SpellingService* s = p_.services.spelling;
        const std::optional<std::string> held = spell_word_of_utf8(word);
        // Counts as accepted only on a clear yes: a missing service, a word that has no dictionary
        // form or a check without an answer all give false, so the proper noun analysis lists such
        // a word.
        return s && held && s->spell_check_word(*held).value_or(false);
    }
    std::optional<std::vector<std::string>> index_word_list(int32_t mode, const std::string& text,
                                                             const std::function<bool()>& go_on) override {
        return p_.services.word_index->index_word_list(mode, text, go_on);
    }

private:
    AnalysiswinContext& p_;
    // Goes null by itself when the dialog is deleted, which can happen while an analysis lets
    // events run.
    QPointer<Dialog> dlg_;
};

// One opening of the Analyzer: the dialog, its report and its re-run timer.
class AnalyzerSession {
public:
    explicit AnalyzerSession(AnalysiswinContext& p) : p_(p) {}

    // Answers true when the event has been dealt with here; false leaves it to the dialog.
    bool handle(Dialog& d, const Event& e);

private:
    void create(Dialog& d);
    void destroy(Dialog& d);
    void start_analysis(Dialog& d);
    void timer_tick(Dialog& d);
    bool prefix_changed(Dialog& d);
    void select_scope(Dialog& d);
    void show_scope(std::string text, uint16_t obj_id);
    void draft(Dialog& d);
    void copy();
    void kill_timer();

    AnalysiswinContext& p_;
    // These three belong to the Qt side and may be deleted before the session, which lives on the
    // stack of the opening function; hence the guarded pointers and the checks before use.
    QPointer<Dialog> dlg_;
    QPointer<ReportEdit> report_;
    QPointer<QTimer> timer_;
    // Asked for while an analysis ran; done once it has returned.
    bool close_after_run_ = false;
    // Takes precedence over close_after_run_ if both are set, since drafting closes the dialog as
    // well.
    bool draft_after_run_ = false;
};

bool AnalyzerSession::handle(Dialog& d, const Event& e) {
    AnalyzerState& st = p_.analyzer;
    switch (e.kind) {
    case e_create: create(d); return true;
    case e_destroy: destroy(d); return true;
    case e_closerequest:
        // The close box during a run: stop, and close once the analysis has
        // returned.
        if (!st.processing) return false;
        st.stop_pressed = true;
        close_after_run_ = true;
        return true;
    case e_control: break;
    default: return false;
    }
    // A new checklist takes the same delayed path as a new prefix, so either change leads to a
    // re-run of the selected analysis.
    if (e.is_edited(analyze_prefix) || e.is_chosen(analyze_prefix) || e.is_chosen(analyze_checklist))
        return prefix_changed(d);
    if (e.is_chosen(analyze_id_list)) {
        select_scope(d);
        return true;
    }
    if (e.is_chosen(analyze_format_list)) {
        // Running events inside an analysis could bring a second choice here; starting it would
        // nest two runs over the same state and report.
        if (st.processing) return false;
        start_analysis(d);
        return true;
    }
    if (e.is_clicked(analyze_draft)) {
        if (st.processing) {
            // The document cannot be drafted from inside a run, as drafting destroys the dialog
            // the run was started from; start_analysis does it after the run returns.
            st.stop_pressed = true;
            draft_after_run_ = true;
            return true;
        }
        draft(d);
        return true;
    }
    if (e.is_clicked(analyze_copy)) {
        copy();
        return true;
    }
    if (e.is_clicked(analyze_help)) {
        p_.services.help->help_show_topic(analyze_help_topic);
        return true;
    }
    // When nothing runs, the click falls through to false and the button acts as a plain Cancel.
    if (e.is_clicked(analyze_close) && st.processing) {
        // The button reads "S&top" while an analysis runs.
        st.stop_pressed = true;
        QCoreApplication::processEvents();
        return true;
    }
    return false;
}

void AnalyzerSession::create(Dialog& d) {
    dlg_ = &d;
    dlgs_set_fixed_font(d, analyze_id_list);
    // The re-run: one single-shot timer, restarted by every change.
    timer_ = new QTimer(&d);
    timer_->setObjectName(analyze_rerun_timer);
    timer_->setSingleShot(true);
    // The dialog is both the timer's parent and the connection's context, so no tick can arrive
    // after the dialog has been deleted.
    QObject::connect(timer_, &QTimer::timeout, &d, [this, &d] { timer_tick(d); });
    QWidget* holder = d.control(analyze_report);
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    auto* edit = new ReportEdit(holder);
    box->addWidget(edit);
    report_ = edit;
    edit->setFont(tw_hypertext_font(p_));
    edit->setMinimumSize(420, 280);
    // The opening function fills the scope before it runs the dialog, so the report starts with
    // the text of the object preselected in the ID list.
    if (p_.analyzer.scope) edit->set_report_text(p_.analyzer.scope->text);
    edit->move_caret(1);
    // The report and the Format list take what the dialog grows by.
    if (auto* grid = d.layout() ? qobject_cast<QGridLayout*>(d.layout()->itemAt(0)->layout()) : nullptr) {
        grid->setRowStretch(2, 1);
        grid->setColumnStretch(5, 1);
    }
    d.control(analyze_format_list)->setMinimumHeight(280);
}

void AnalyzerSession::destroy(Dialog& d) {
    AnalyzerState& st = p_.analyzer;
    kill_timer();
    clist_file_of(p_, "");
    // The row is read while the controls still exist; it is remembered below for the next opening.
    const int32_t checklist_row = d.selected_index(analyze_checklist).value_or(0);
    st.stop_pressed = true;  // a run still on the stack ends at its next check
    st.text_store.clear();
    // Remembering is tied to the scope, which is reset right after, so a repeated call cannot
    // overwrite the remembered object and row.
    if (st.scope) {
        st.prev_obj_id = st.scope->obj_id;
        st.prev_checklist_index = checklist_row;
    }
    st.scope.reset();
    // With the pointer cleared, show_scope and copy return at once.
    report_.clear();
}

// Runs the selected analysis to its end before returning, though user events are handled in
// between. The flags are reset before the run and consulted after it, so requests made during the
// run are kept and those from an earlier run are forgotten.
void AnalyzerSession::start_analysis(Dialog& d) {
    AnalyzerState& st = p_.analyzer;
    // Without a selected row, -1 lies outside the table and gives no code; the 0 passed on in its
    // place must likewise match no analysis for the report to stay empty.
    const std::optional<int32_t> code = analyze_code_of_row(d.selected_index(analyze_format_list).value_or(-1));
    st.processing = true;
    d.setCursor(Qt::WaitCursor);
    d.set_text(analyze_close, "S&top");
    st.stop_pressed = false;
    close_after_run_ = draft_after_run_ = false;
    {
        EditReport out(report_, st);
        ProgramSources src(p_, &d);
        analyze_run(src, st, out, code.value_or(0));
    }
    st.processing = false;
    // The dialog may have ended while the run let events through, and its controls must not be
    // touched then. The processing flag is cleared before this check so that it is reset on either
    // way out.
    if (!dlg_ || dlg_->ended()) return;
    d.set_text(analyze_close, "&Cancel");
    d.unsetCursor();
    if (draft_after_run_) draft(d);
    else if (close_after_run_) d.destroy();
}

// Stores the changed prefix, reads the scope again and repeats the selected analysis. A tick that
// arrives during a run refreshes the scope but does not start a second run.
void AnalyzerSession::timer_tick(Dialog& d) {
    AnalyzerState& st = p_.analyzer;
    kill_timer();
    // The format must be in the document before the scope text is read below, because the outline
    // is written from the document and not from the dialog field.
    doc_set_value(p_, value_numbering_format, d.text(analyze_prefix));
    if (!st.scope) return;
    const uint16_t obj_id = st.scope->obj_id;
    st.scope = AnalysisScope{analyze_scope_text(p_, obj_id), obj_id};
    if (!st.processing) start_analysis(d);
    // A finished analysis puts the focus in the report; it goes back to the prefix so that the
    // user can continue typing there.
    if (dlg_ && !dlg_->ended()) d.control(analyze_prefix)->setFocus(Qt::OtherFocusReason);
}

// Refuses square brackets, otherwise restarts the delay. Several quick keystrokes thus give one
// re-run, counted from the last of them.
bool AnalyzerSession::prefix_changed(Dialog& d) {
    const std::string prefix = d.text(analyze_prefix);
    if (prefix.find_first_of("[]") != std::string::npos) {
        msgbox_error(analyze_prefix_message);
        return false;
    }
    kill_timer();
    if (!timer_) return true;
    timer_->start(analyze_rerun_delay_ms);
    p_.analyzer.timer_pending = true;
    return true;
}

// Stopping and clearing the pending flag belong together, since the flag would otherwise announce
// a re-run that no longer comes.
void AnalyzerSession::kill_timer() {
    if (timer_) timer_->stop();
    p_.analyzer.timer_pending = false;
}

void AnalyzerSession::select_scope(Dialog& d) {
    {
        // Blocked signals keep the move to the first row from counting as a choice of format,
        // which would start an analysis.
        const QSignalBlocker quiet(d.control(analyze_format_list));
        d.select(analyze_format_list, 0);
    }
    const std::vector<int> rows = d.selected_indices(analyze_id_list);
    if (rows.size() != 1) return;
    const std::vector<std::string> entries = d.items(analyze_id_list);
    if (rows.front() < 0 || size_t(rows.front()) >= entries.size()) return;
    const std::string& entry = entries[size_t(rows.front())];
    uint16_t obj_id = 0;
    if (entry != analyze_entire_file) {
        // An entry no longer than the label column has no room for an id behind it.
        if (entry.size() <= object_line_label_width) return;
        obj_id = util_object_line_id(entry);
        // Id 0 stands for the whole document, so an unreadable id must stop here and not silently
        // widen the scope.
        if (obj_id == 0) return;
    }
    show_scope(analyze_scope_text(p_, obj_id), obj_id);
}

void AnalyzerSession::show_scope(std::string text, uint16_t obj_id) {
    if (!report_) return;
    report_->set_report_text(text);
    report_->move_caret(1);
    // The text is moved from here, so this has to come after the report has been filled from it.
    p_.analyzer.scope = AnalysisScope{std::move(text), obj_id};
    report_->setFocus(Qt::OtherFocusReason);
}

// Closes the Analyzer, then saves the document as RTF under its own name: "memo.vrn" becomes
// "memo.rtf". Without a current document, or with a name that does not end in exactly ".vrn", it
// only closes.
void AnalyzerSession::draft(Dialog& d) {
    d.destroy();
    const std::optional<CurrentDocument> doc = file_current_document(p_);
    if (!doc) return;
    constexpr std::string_view ending = ".vrn";
    if (doc->name.size() < ending.size() || doc->name.compare(doc->name.size() - ending.size(), ending.size(), ending) != 0)
        return;
    doc_save_or_export(p_, doc->name.substr(0, doc->name.size() - ending.size()) + ".rtf");
}

// Copies the selection or, if there is none, selects and copies the whole report.
void AnalyzerSession::copy() {
    if (!report_) return;
    const auto [start, end] = report_->selection_range();
    if (start < end) {
        report_->copy();
        return;
    }
    // Positions count from 1 and Qt counts the closing paragraph mark: "abc" has a count of 4, and
    // the range 1 to 4 covers its three characters. An empty report has a count of 1, so nothing
    // is selected and the clipboard stays as it was.
    report_->select_range(1, int(report_->document()->characterCount()));
    if (report_->textCursor().hasSelection()) report_->copy();
}

}  // namespace

const std::vector<std::string>& analyze_numbering_formats() {
    static const std::vector<std::string> formats = {"1.1.1.1", "A.a.1",   "~1 A(i)", "1 a(i)-1", "I A(1)",
                                                     "A 1<a> o", "1-A i(a)", "",        "~oo",      "o**"};
    return formats;
}

// Picks the first marked object whose action is 0, then the object of the last opening if it still
// exists, and otherwise 0 for the whole document.
uint16_t analyze_initial_scope(AnalysiswinContext& p) {
    for (const MarkedIdRec& m : p.registry.marked_obj.each()) {
        const std::optional<JRec> r = doc_get_object(p.doc, m.id);
        if (r && r->action == 0) return m.id;
    }
    const uint16_t prev = p.analyzer.prev_obj_id;
    if (prev != 0 && doc_get_object_text(p.doc, prev)) return prev;
    return 0;
}

// An outline or content that cannot be had becomes an empty text, so callers cannot tell it from
// an empty object. The build argument matters only for the whole document.
std::string analyze_scope_text(AnalysiswinContext& p, uint16_t obj_id, bool build) {
    if (obj_id == 0) return export_write_outline(p, 1, build).value_or("");
    return doc_get_object_utf8_content(p, obj_id).value_or("");
}

void analyze_dialog(AnalysiswinContext& p, QWidget* parent) {
    AnalyzerState& st = p.analyzer;
    app_send_menu_command(p, mid_close_windows);
    std::vector<std::string> formats;
    for (const AnalysisFormat& f : analyze_formats()) formats.emplace_back(f.name);
    const std::vector<std::string> lines = util_reverse(seq_each_object_in_order(p));
    const uint16_t obj_id = analyze_initial_scope(p);
    st.prev_show_seq = menu_is_checked(p, mid_sequence_shown);
    std::vector<std::string> ids = {analyze_entire_file};
    ids.insert(ids.end(), lines.begin(), lines.end());
    // Row 0 is the entire file, so an object at index 2 of the lines stands in row 3.
    const int list_pos = obj_id == 0 ? 0 : 1 + util_object_line_index(p.doc, obj_id, lines);
    // The sequence was built for the ID list just now (asking for the start
    // object when there is none): the scope reads it as it stands.
    st.scope = AnalysisScope{analyze_scope_text(p, obj_id, false), obj_id};
    st.processing = st.stop_pressed = false;
    st.text_store.clear();
    // The checklists in the order the Checklist list shows them.
    std::vector<std::string> names = clist_names(p);
    // The comparison ignores case, and the stable sort keeps names that differ only in case in
    // their given order. The remembered checklist row counts in this sorted order.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return to_qstring(a).compare(to_qstring(b), Qt::CaseInsensitive) < 0;
    });
    // The list may have shrunk since the last opening: a remembered row 7 among three names
    // becomes row 2. With no names, -1 selects nothing.
    const int checklist_row =
        names.empty() ? -1 : std::clamp<int>(st.prev_checklist_index, 0, int(names.size()) - 1);

    AnalyzerSession session(p);
    dialog_run_modal(parent, dlg_analyzer,
                     {field::listbox(analyze_format_list, formats, {0}),
                      field::listbutton(analyze_id_list, ids, list_pos),
                      field::listbutton(analyze_checklist, names, checklist_row),
                      field::listedit(analyze_prefix, analyze_numbering_formats(), "")},
                     [&session](Dialog& d, const Event& e) { return session.handle(d, e); });
    // The sequence display as it was at opening: built again, or removed.
    // This runs once the dialog has ended, since building the sequence may
    // open a dialog of its own.
    if (st.prev_show_seq) view_send(p, vev_sequence, *st.prev_show_seq);
    // Whatever way the dialog ended, nothing of this opening stays behind.
    st.scope.reset();
    st.prev_show_seq.reset();
    st.processing = false;
    st.stop_pressed = false;
    st.timer_pending = false;
}

}  // namespace vp
