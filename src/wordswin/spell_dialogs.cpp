/*
 * Runs the Spell Check and Random Words dialogs. Start, Allow and Change lead to spell_check_step,
 * which searches the focused plain text window from its caret, shows the report and keeps it in
 * spell_check.prev_error; Allow and Change act on that kept report and then move the caret on. At
 * the end of a text, Document scope closes the text windows and opens the next unchecked object.
 * The dictionaries are loaded before Spell Check opens and unloaded when it is destroyed, and an
 * unload drops the report. Random Words joins lines drawn from the ticked checklists and remembers
 * its choices in the RWord setting.
 */
#include "wordswin/spell_dialogs.h"

#include <QLayout>

#include <algorithm>
#include <array>

#include "aids/checklists.h"
#include "formats/codec.h"
#include "files/file_io.h"
#include "files/settings.h"
#include "files/text_file_window_service.h"
#include "formats/codec.h"
#include "formats/data_limits.h"
#include "interaction/child_objects.h"
#include "platform/clipboard.h"
#include "formats/command_ids.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "store/params.h"
#include "textwin/hyper_editor.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "textwin/textwin_state.h"
#include "util/errors.h"
#include "util/letters.h"
#include "util/utf8_chars.h"
#include "util/lists.h"
#include "util/random.h"
#include "view/window_readers.h"
#include "words/spell_check.h"
#include "wordswin/context.h"

namespace vp {

namespace {

// The rows a dialog hides while it is compact.
constexpr std::array<int32_t, 5> spell_check_row = {spell_check_label, spell_scope_document, spell_scope_window,
                                                    spell_us, spell_uk};
constexpr std::array<int32_t, 4> rwords_rows = {rwords_check1, rwords_check2, rwords_list1, rwords_list2};

// Shows or hides the rows and lets the dialog's height follow: hidden rows
// take no room.
template <size_t N>
void show_rows(Dialog& win, const std::array<int32_t, N>& ids, bool on) {
    for (int32_t id : ids) win.control(id)->setVisible(on);
    // The layout has to be recomputed here, since the size hints read below would otherwise still
    // count the rows as they were before.
    if (QLayout* l = win.layout()) {
        l->invalidate();
        l->activate();
    }
    // Showing rows grows the dialog only as far as they need and keeps a larger height the user
    // gave it; hiding them shrinks it to the minimum.
    const int h = on ? std::max(win.height(), win.sizeHint().height()) : win.minimumSizeHint().height();
    win.resize(win.width(), h);
}

// isVisibleTo asks whether the control would show with the dialog, so the answer holds even while
// the dialog itself is not on screen.
bool rows_shown(Dialog& win, int32_t first) { return win.control(first)->isVisibleTo(&win); }

// The plain text window that has the focus, or null.
TextWindow* focused_plain_window(WordswinContext& p) {
    const FocusedTwRec* f = p.registry.focused_tw.first();
    if (!f || f->kind != tw_editor_plain) return nullptr;
    return tw_window_of(f->window);
}

// Word characters of a single-byte text; UTF-8 texts are tested with char32_is_name_char instead.
bool word_char(char c) { return char_is_letter(c) || char_is_digit(c) || c == '_'; }

// Where the search starts: the first character of the word that holds the
// caret, or the caret itself when it stands on a blank or punctuation
// (which the search passes over). A UTF-8 text is read by its characters.
int64_t snap_to_word(std::string_view text, int64_t caret, bool utf8) {
    // Positions are 1-based, so text[at - 1] is the character at the caret. The text must not be
    // empty, or the clamp would have an upper bound below its lower one; spell_check_step turns
    // empty texts away first. A caret just past the end is moved onto the last character.
    int64_t at = std::clamp<int64_t>(caret, 1, int64_t(text.size()));
    if (!utf8) {
        if (!word_char(text[size_t(at - 1)])) return caret;
        while (at > 1 && word_char(text[size_t(at - 2)])) --at;
        // In "the cat" a caret at 7 moves back over "a" to "c" and gives 5, as the blank at 4 ends
        // the walk.
        return at;
    }
    // A caret at the end stands on the last byte of the last character.
    size_t i = size_t(at - 1);
    // Bytes of the form 10xxxxxx continue a character, so the index moves back to the byte that
    // begins it; decoding from the middle would misread the character.
    if (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) i = utf8_char_before(text, i + 1);
    if (!char32_is_name_char(utf8_char_at(text, i).ch)) return caret;
    // Walks back a whole character at a time and moves i only once the character before is known
    // to belong to the word, so i stays on a character's first byte.
    while (i > 0) {
        const size_t before = utf8_char_before(text, i);
        if (!char32_is_name_char(utf8_char_at(text, before).ch)) break;
        i = before;
    }
    // From the 0-based byte index back to a 1-based position.
    return int64_t(i) + 1;
}

// Declared ahead because the functions call each other in a ring: a step shows its report, a
// report may finish the window, and a finished Allow goes on with another step.
void spell_check_step(WordswinContext& p, Dialog& win);

void set_allow_change(Dialog& win, bool allow, bool change) {
    win.enable(spell_allow, allow);
    win.enable(spell_allow_learn, allow);
    win.enable(spell_change, change);
    win.enable(spell_change_learn, change);
}

// In Document scope: closes the text windows and opens the next object
// whose text is still to be checked; after the last one the check is
// complete.
void spell_next_object(WordswinContext& p, Dialog& win) {
    // In Textwindow scope the work ends here; the caller has already enabled Start again.
    if (!win.is_checked(spell_scope_document)) return;
    // Closing the windows can destroy the one just checked, so callers must not use their
    // TextWindow after this without testing it.
    app_send_menu_command(p, mid_close_windows);
    const std::vector<uint16_t>& done = p.spell_check.check_done;
    for (const JRec& o : p.doc.j.each()) {
        // Ids are looked up in check_done from the start of the list each time, so objects
        // finished earlier in this dialog are passed over, and an id entered twice does no harm.
        if (std::find(done.begin(), done.end(), o.id) != done.end()) continue;
        if (o.action != 0 || o.ext.size() <= 3) continue;
        p.services.text_file_windows->tw_open(o.id, "", tw_kind_object_text);
        // The opened text is not searched yet: Start, still enabled, now reads "Cont..." and the
        // user presses it to go on.
        win.set_text(spell_start, "Cont...");
        return;
    }
    win.enable(spell_start, false);
    msgbox_note("Document completed");
}

// Diff 0 goes on with the next word; anything else finishes the window.
void spell_continue_or_finish(WordswinContext& p, Dialog& win, QWidget* window, int64_t diff) {
    // The difference is the caret's distance from where Allow wanted it. 0 means it got there and
    // text remains to be searched; spell_show_error passes 1 to finish outright.
    if (diff == 0) {
        spell_check_step(p, win);
        return;
    }
    win.set_text(spell_status, "Check successful");
    // The record is read before spell_next_object closes the windows, while the window can still
    // be found. A window that shows no object text is entered as 0.
    const TextWindowRec* rec = window ? tw_record_of(p, window) : nullptr;
    const uint16_t obj = rec && rec->kind == tw_kind_object_text ? rec->object_id : 0;
    set_allow_change(win, false, false);
    // Start is enabled and Allow disabled before any window closes. If the closing unloads the
    // dictionaries, spell_report_forgotten then sees no word waiting and leaves the "Check
    // successful" status alone.
    win.enable(spell_start, true);
    p.spell_check.check_done.push_back(obj);
    spell_next_object(p, win);
}

void spell_show_error(WordswinContext& p, Dialog& win, TextWindow& tw, const SpellReport& r) {
    win.set_text(spell_word, r.word);
    win.set_text(spell_correction, r.word);
    const FactTable<SpellMsg>& messages = p.speller.dictionary().messages();
    // The dictionary's message table turns the report code into the status text; a code it does
    // not hold leaves the status, the caret and the buttons as they are.
    const SpellMsg* msg = messages.first([&r](const SpellMsg& m) { return m.code == r.code; });
    if (!msg) return;
    win.set_text(spell_status, msg->text);
    // The word is shown by the caret standing before it.
    tw.editor().go_to(int32_t(r.position));
    // Change stays off until the correction is edited, when the dialog's handler enables it. This
    // comes after the correction field is filled, so that filling it does not leave Change on.
    set_allow_change(win, r.code != spell_code_end, false);
    // In Document scope this may close the very window tw refers to, so nothing here uses it
    // afterwards.
    if (r.code == spell_code_end) spell_continue_or_finish(p, win, &tw, 1);
}

void spell_check_step(WordswinContext& p, Dialog& win) {
    TextWindow* tw = focused_plain_window(p);
    // Start was disabled when it was pressed, so it must be enabled again or the dialog could not
    // be started a second time.
    if (!tw || tw->editor().stored_view().empty()) {
        msgbox_error("No textwindow opened or empty textwindow");
        win.enable(spell_start, true);
        return;
    }
    // Guards against the window being destroyed while the report is shown, which the end of a text
    // in Document scope can cause.
    QPointer<QWidget> window(tw);
    // The editor keeps its stored text while the text does not change: a
    // step reads it without a copy.
    const std::string_view text = tw->editor().stored_view();
    const bool utf8 = tw->editor().utf8();
    // Starting at the word's first character keeps a caret in the middle of a word from having
    // only its tail checked.
    const int64_t start = snap_to_word(text, tw->editor().caret(), utf8);
    const SpellReport r = spell_next_error(p.speller.dictionary(), start, text, utf8);
    spell_show_error(p, win, *tw, r);
    // With the window gone there is no text left for a report to point into, so none is stored.
    if (!window) return;
    tw->activateWindow();
    tw->editor().setFocus();
    // Stored for Allow and Change, which arrive as later events. An end report is kept as well,
    // and spell_report_forgotten knows it by its code.
    p.spell_check.prev_error = SpellReportRec{window, r.code, r.position, r.word, r.length};
}

// The current report while its window is open.
std::optional<SpellReportRec> current_report(WordswinContext& p) {
    const std::optional<SpellReportRec>& r = p.spell_check.prev_error;
    // The QPointer turns null when the window is destroyed, and tw_window_of must still recognise
    // it as a text window; callers may then use that window without a null test.
    if (!r || !r->window || !tw_window_of(r->window)) return std::nullopt;
    return r;
}

void allow_word(WordswinContext& p, Dialog& win, bool learn) {
    // A copy, because the next step inside spell_continue_or_finish replaces prev_error while the
    // word is still needed for learning below.
    const std::optional<SpellReportRec> r = current_report(p);
    if (!r) return;
    // Allowed before the search goes on, and in lower case; learning gets the word as written.
    p.speller.dictionary().allow_word(text_lower(r->word));
    TextWindow* tw = tw_window_of(r->window);
    // The search goes on three characters past the word's end; past the end
    // of the text the window is finished.
    const std::string_view text = tw->editor().stored_view();
    // The end is the position just after the word: a word at 5 of length 3 ends at 8, and the
    // target is 11. In a UTF-8 text the three characters are counted from the 0-based offset 7 and
    // may take more than three bytes. A target inside the following word is fine, as snap_to_word
    // returns to its beginning.
    const int64_t end = r->position + r->length;
    const int64_t target =
        tw->editor().utf8() ? int64_t(utf8_advance(text, size_t(std::max<int64_t>(end - 1, 0)), 3)) + 1 : end + 3;
    // Stays 1 when the target lies beyond the text, which finishes the window. With the target 11,
    // a text of 10 bytes still lets the caret go just past its end, while one of 9 does not.
    int64_t diff = 1;
    if (target <= int64_t(text.size()) + 1) {
        tw->editor().go_to(int32_t(target));
        // Not 0 when the editor put the caret somewhere else than asked, which also ends the
        // window.
        diff = tw->editor().caret() - target;
    }
    spell_continue_or_finish(p, win, tw, diff);
    if (learn) spell_learn_word(spell_custom_dictionary_path(p), r->word);
}

// Replaces the reported word by the correction and searches on. An empty correction or a report
// whose window has gone changes nothing.
void change_word(WordswinContext& p, Dialog& win) {
    const std::string corr = win.text(spell_correction);
    const std::optional<SpellReportRec> r = current_report(p);
    if (corr.empty() || !r) return;
    TextWindow* tw = tw_window_of(r->window);
    HyperEditor& ed = tw->editor();
    if (ed.isReadOnly()) {
        tw_report_read_only();
        return;
    }
    // The range runs up to, not including, the position after the word, and uses the byte length
    // from the report, since the word shown in the dialog can be shorter than its UTF-8 form.
    ed.select(int32_t(r->position), int32_t(r->position + r->length));
    // If the old word could not be removed, pasting would leave both words in the text.
    if (!ed.delete_selection()) return;
    // The correction goes in as the window keeps its text.
    const std::string stored = ed.utf8() ? cp1252_to_utf8(corr) : corr;
    ed.paste_at(int32_t(r->position), stored);
    // After the correction: the next step starts at the following word.
    ed.go_to(int32_t(r->position + int64_t(stored.size())));
    // Steps by the stored size, not the dialog's: a correction of 4 characters that takes 5 bytes
    // in UTF-8, put at 5, leaves the caret at 10. The edit is noted before the step, which may
    // close the window.
    tw_note_edit(p, tw);
    spell_check_step(p, win);
}

}  // namespace

void spell_report_forgotten(WordswinContext& p) {
    // Moving out of an optional leaves it holding an emptied report, so the reset below is needed
    // to make it truly absent.
    std::optional<SpellReportRec> r = std::move(p.spell_check.prev_error);
    p.spell_check.prev_error.reset();
    // After an end report no word is waiting, and the dialog already shows its finished state.
    if (!r || r->code == spell_code_end) return;
    const std::vector<QWidget*> open = app_find_modeless_dialogs(p, dlg_spell_check);
    Dialog* win = open.empty() ? nullptr : Dialog::of(open.front());
    // Only while the word is still shown: Start is off and Allow waits.
    if (!win || win->is_enabled(spell_start) || !win->is_enabled(spell_allow)) return;
    set_allow_change(*win, false, false);
    win->enable(spell_start, true);
    win->set_text(spell_status, spell_press_start);
}

bool spell_check_dialog(WordswinContext& p, QWidget* parent) {
    if (p.registry.modelessdlg_inst.first([](const DialogInstRec& r) { return r.dlg_id == dlg_spell_check; }))
        return false;
    // Each opening begins a new round over the objects; prev_where, in contrast, outlives the
    // dialog.
    p.spell_check.check_done.clear();
    p.speller.spell_dictionary(spell_load);
    // A stored value other than 1 counts as US, so that spell_us + language names one of the two
    // radios: 10089 or 10090.
    const int32_t language = doc_get_param(p.doc, param_spell_language) == 1 ? 1 : 0;
    const int32_t where = p.spell_check.prev_where == spell_scope_document ? spell_scope_document : spell_scope_window;
    // The dialog is modeless and outlives this call, so its handler captures the context by
    // pointer and not the local reference.
    WordswinContext* ctx = &p;
    Dialog* d = dialog_open_modeless(
        parent, dlg_spell_check,
        {field::editstr(spell_correction, ""), field::editstr(spell_status, std::string(spell_press_start)),
         field::editstr(spell_word, ""), field::radiobuttongroup(spell_scope_document, spell_scope_window, where),
         field::radiobuttongroup(spell_us, spell_uk, spell_us + language)},
        [ctx](Dialog& win, const Event& e) { return dlg_spell_check_eh(*ctx, win, e); });
    return d != nullptr;
}

bool dlg_spell_check_eh(WordswinContext& p, Dialog& win, const Event& e) {
    switch (e.kind) {
    case e_create: {
        const std::string custom = spell_custom_dictionary_path(p);
        // The custom dictionary exists from here on, even if no word is ever learned.
        file_create_if_missing(custom, "");
        win.set_caption("Spell Check (" + custom + ")");
        return true;
    }
    case e_destroy:
        // The full height, so that the remembered rectangle is the whole
        // dialog's.
        show_rows(win, spell_check_row, true);
        // Dropped before the unload, so that spell_report_forgotten finds no report and does not
        // touch the controls of a dialog being destroyed.
        p.spell_check.prev_error.reset();
        p.speller.spell_dictionary(spell_unload);
        return false;
    case e_control: break;
    default: return false;
    }
    const int id = e.control_id;
    if (id == spell_correction) {
        // An edited correction is what makes Change available after a report has turned it off.
        if (e.notify == ControlNotify::edit_changed) {
            win.enable(spell_change, true);
            win.enable(spell_change_learn, true);
        }
        return true;
    }
    if (e.notify != ControlNotify::clicked) return false;
    switch (id) {
    case spell_start:
        // The buttons and rows are set before the step, because the step has the last word on
        // them: it enables Start again when there is no text or the text is finished.
        win.enable(spell_start, false);
        set_allow_change(win, true, true);
        show_rows(win, spell_check_row, false);
        spell_check_step(p, win);
        return true;
    case spell_allow: allow_word(p, win, false); return true;
    case spell_allow_learn: allow_word(p, win, true); return true;
    case spell_change: change_word(p, win); return true;
    case spell_change_learn: {
        // Read before change_word, whose next step writes the next reported word into this field.
        const std::string corr = win.text(spell_correction);
        if (!corr.empty()) spell_learn_word(spell_custom_dictionary_path(p), corr);
        change_word(p, win);
        return true;
    }
    case spell_us:
    case spell_uk:
        // Stored as 0 for US and 1 for UK, the form spell_check_dialog reads, and before the
        // dictionaries are loaded anew. The unload also forgets the current report.
        doc_set_param(p, param_spell_language, id - spell_us);
        p.speller.spell_dictionary(spell_unload);
        p.speller.spell_dictionary(spell_load);
        return false;
    case 2:
        // Read while the radios still exist; the next spell_check_dialog checks the same one.
        p.spell_check.prev_where = win.is_checked(spell_scope_document) ? spell_scope_document : spell_scope_window;
        return false;
    default: return false;
    }
}

std::string spell_join_words(const std::string& a, const std::string& b) {
    if (b.empty()) return a;
    if (a.empty()) return b;
    return a + " + " + b;
}

namespace {

// One checklist row of Random Words as it is remembered: whether it is ticked, and the place of
// its checklist in the sorted names.
struct RandomRow {
    int32_t checked = 0;
    int32_t index = 0;
};

// Row 0 or 1 is added to the first control's id, which relies on the two check boxes and the two
// lists having consecutive ids. An unticked row gives an empty item, which spell_join_words leaves
// out.
std::string spell_random_item(WordswinContext& p, Dialog& win, int32_t row) {
    if (!win.is_checked(rwords_check1 + row)) return {};
    const std::string desc = win.text(rwords_list1 + row);
    const std::string file = clist_file_of(p, desc).value_or(std::string());
    // A checklist is read where the Checklist dialog reads it: the user's
    // own copy, else the shipped one.
    const std::string path = file.empty() ? file : clist_find_list_file(p, file).value_or(path_from_stored(file));
    try {
        return file_random_line(p, path);
    } catch (const FactError& e) {
        // A list that cannot be read gives no word; one too large is named.
        if (e.number() == file_err_too_large) dlgs_file_error("Loading %s", path, e);
        return {};
    }
}

// Keeps rows in step with the controls as they change, so that e_destroy can save the choices
// without asking the lists.
bool dlg_random_words_eh(WordswinContext& p, std::array<RandomRow, 2>& rows, Dialog& win, const Event& e) {
    if (e.kind == e_destroy) {
        show_rows(win, rwords_rows, true);
        // The order must match the one spell_random_words_dialog reads: tick and index of the
        // first row, then of the second.
        file_set_setting_list(p, "RWord", {rows[0].checked, rows[0].index, rows[1].checked, rows[1].index});
        return false;
    }
    if (e.kind != e_control) return false;
    const int id = e.control_id;
    if (id == rwords_check1 || id == rwords_check2) {
        rows[size_t(id - rwords_check1)].checked = win.is_checked(id) ? 1 : 0;
        return true;
    }
    if (id == rwords_list1 || id == rwords_list2) {
        if (e.notify == ControlNotify::selection_changed)
            if (std::optional<int> i = win.selected_index(id)) rows[size_t(id - rwords_list1)].index = *i;
        return true;
    }
    if (e.notify != ControlNotify::clicked) return false;
    switch (id) {
    case rwords_next: {
        const std::string a = spell_random_item(p, win, 0);
        const std::string b = spell_random_item(p, win, 1);
        win.set_text(rwords_result, spell_join_words(a, b));
        // The dialog turns compact once a result is shown; the size button brings the rows back.
        show_rows(win, rwords_rows, false);
        return true;
    }
    case rwords_promote: seq_create_children(p, 0, {win.text(rwords_result)}); return true;
    case rwords_copy: clip_set_text(win.text(rwords_result)); return true;
    // The rows are shown and hidden together, so the first one tells the state of them all.
    case rwords_size: show_rows(win, rwords_rows, !rows_shown(win, rwords_check1)); return true;
    default: return false;
    }
}

}  // namespace

void spell_random_words_dialog(WordswinContext& p, QWidget* parent) {
    util_seed_random();
    // Without a stored choice the first row is ticked, the second is not, and both lists stand on
    // their first entry.
    const std::vector<int32_t> l = file_get_setting_list(p, "RWord", {1, 0, 0, 0});
    if (l.size() != 4) return;
    std::array<RandomRow, 2> rows{RandomRow{l[0] ? 1 : 0, l[1]}, RandomRow{l[2] ? 1 : 0, l[3]}};
    // The stored indices count in this sorted order, so a checklist added or renamed can make an
    // index point at another name.
    const std::vector<std::string> names = util_sort_strings(clist_names(p));
    WordswinContext* ctx = &p;
    // The handler may hold rows by reference because the modal call does not return before the
    // dialog has closed.
    dialog_run_modal(parent, dlg_random_words,
                     {field::editstr(rwords_result, ""), field::checkbox(rwords_check1, rows[0].checked),
                      field::checkbox(rwords_check2, rows[1].checked),
                      field::listbutton(rwords_list1, names, rows[0].index),
                      field::listbutton(rwords_list2, names, rows[1].index)},
                     [ctx, &rows](Dialog& win, const Event& e) { return dlg_random_words_eh(*ctx, rows, win, e); });
}

}  // namespace vp
