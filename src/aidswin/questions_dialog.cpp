/*
 * Runs the modeless dialog that lists questions about a subject, narrowed by article, categories
 * and a filter. quest_open fills the controls, and create loads the questions and makes the first
 * listing. Clicks on an article or category list again at once, while typing goes through a timer.
 * Article and filter are kept in p.quest for the run of the program, categories and subject in the
 * document; both are read back from the controls, so they must be stored while the dialog still
 * exists.
 */
#include "aidswin/advice_dialogs.h"

#include <QTimer>

#include <algorithm>

#include "aids/hint_engine.h"
#include "aids/questions.h"
#include "aidswin/context.h"
#include "dialogs/dialog_registry.h"
#include "files/furniture_service.h"
#include "files/settings.h"
#include "files/text_file_window_service.h"
#include "formats/command_ids.h"
#include "platform/dialogs.h"
#include "platform/user_events.h"
#include "formats/whole_file.h"
#include "properties/outside_services.h"
#include "store/access.h"
#include "store/params.h"
#include "textwin/textwin_state.h"
#include "util/errors.h"
#include "util/format.h"
#include "util/paths.h"

namespace vp {

namespace {

// The timer is found again by this name among the children of the dialog, so no pointer to it has
// to be kept.
constexpr const char* refresh_timer_name = "vornpad_quest_refresh";

// Bit k stands for the control quest_first_category + k: with the first and third boxes ticked the
// mask is 1 + 4 = 5. quest_open unpacks the stored mask by the same rule, so the order of the ids
// is part of what documents hold.
uint32_t category_mask(Dialog& win) {
    uint32_t mask = 0;
    for (int32_t id = quest_first_category; id <= quest_last_category; ++id)
        if (win.is_checked(id)) mask |= 1u << (id - quest_first_category);
    return mask;
}

// The article buttons have consecutive ids, and the offset is the value kept in the settings. With
// no button checked the result is 0, the same as for quest_no_article.
int32_t article_of(Dialog& win) {
    for (int32_t i = 0; i < 3; ++i)
        if (win.is_checked(quest_no_article + i)) return i;
    return 0;
}

void quest_refresh(AidswinContext& p, Dialog& win) {
    const std::vector<std::string> lines =
        quest_listed(p, win.text(quest_subject), article_of(win), category_mask(win), win.text(quest_filter));
    win.set_items(quest_list, lines);
    win.set_caption(util_format("Questions = %", {int32_t(lines.size())}));
}

QTimer* refresh_timer(Dialog& win) { return win.findChild<QTimer*>(refresh_timer_name); }

// Starting a running timer sets it back to the full interval, so a burst of keystrokes leads to
// one listing, quest_refresh_ms after the last of them.
void quest_restart_timer(Dialog& win) {
    if (QTimer* t = refresh_timer(win)) t->start(quest_refresh_ms);
}

// The categories and the subject chosen, into the document. A subject the
// document reads already is not stored again: that would count as a change
// of a document the user has not changed.
void store_in_document(AidswinContext& p, Dialog& win) {
    doc_set_param(p, param_questions_display, int32_t(category_mask(win)));
    const std::string subject = win.text(quest_subject);
    if (subject != doc_get_value(p.doc, value_question_topic)) doc_set_value(p, value_question_topic, subject);
}

// What the user chose in the dialog: the article and filter for the run,
// the categories and the subject in the document.
void store_choices(AidswinContext& p, Dialog& win) {
    p.quest->settings = QuestSettingsRec{article_of(win), win.text(quest_filter)};
    store_in_document(p, win);
}

// Used when the user closes the dialog: the loaded questions are dropped as well, and the next
// create loads them again.
void quest_save_settings(AidswinContext& p, Dialog& win) {
    store_choices(p, win);
    p.quest->questions.clear();
}

// The question file to edit: the user's own copy, made from the shipped
// one when the program directory has none.
std::optional<std::string> file_to_edit(AidswinContext& p) {
    const std::string read = quest_file_path(p);
    const std::string value = file_normalize_name(file_get_setting_string(p, "Question", "question.kba"));
    // An absolute path in the setting names the user's file directly, so no copy is made.
    if (file_is_absolute(value)) return read;
    const std::string own = file_program_dir_path(p, value);
    // Without a shipped file there is nothing to copy, and the path returned may name a file that
    // does not exist yet.
    if (own == read || !file_exists(read)) return own;
    try {
        copy_regular_file(read, own);
    } catch (const FactError& e) {
        dlgs_error_utf8("Saving %s", own, e.number());
        // The user has been told already; the caller then opens no editor window.
        return std::nullopt;
    }
    return own;
}

void create(AidswinContext& p, Dialog& win) {
    dlgs_set_kind3_font(p, win, quest_list);
    // The dialog owns the timer and is also the context of the connection, so no timeout can reach
    // a dialog that has been destroyed.
    auto* timer = new QTimer(&win);
    timer->setObjectName(refresh_timer_name);
    timer->setSingleShot(true);
    AidswinContext* ctx = &p;
    QObject::connect(timer, &QTimer::timeout, &win, [ctx, w = &win] { quest_refresh(*ctx, *w); });
    aids_seed_random(p);
    // The questions have to be loaded before the first listing below.
    quest_load(p);
    p.quest->dialog_open = true;
    quest_refresh(p, win);
}

}  // namespace

bool dlg_questions_eh(AidswinContext& p, Dialog& win, const Event& e) {
    switch (e.kind) {
    case e_create: create(p, win); return true;
    case e_closerequest: quest_save_settings(p, win); return false;
    // Clears the flag that create has set, also when the dialog is destroyed without a close
    // request.
    case e_destroy: p.quest->dialog_open = false; return false;
    case e_user:
        // Before the document is asked about: the choices go into it, the
        // dialog stays as it is.
        if (e.user_code != dlg_ev_store_ticks) return false;
        store_choices(p, win);
        return true;
    case e_control: break;
    default: return false;
    }
    const int32_t id = e.control_id;
    if (id == quest_subject || id == quest_filter) {
        if (e.notify == ControlNotify::edit_changed || e.notify == ControlNotify::selection_changed) {
            quest_restart_timer(win);
            return true;
        }
        return false;
    }
    if (e.notify != ControlNotify::clicked) return false;
    if ((id >= quest_no_article && id <= quest_the) || (id >= quest_first_category && id <= quest_last_category)) {
        quest_refresh(p, win);
        return true;
    }
    switch (id) {
    case quest_random:
        // Stores the categories and the subject only; the article and filter in p.quest->settings
        // stay as they were until store_choices runs.
        store_in_document(p, win);
        p.services.furniture->status_post_message(-2, 0, "question.kba", 0);
        return true;
    case quest_copy: dlgs_copy_list(win, quest_list); return true;
    case quest_unknown:
        win.set_text(quest_subject, quest_unknown_subject);
        quest_refresh(p, win);
        return true;
    case quest_edit: {
        // The copy is made first, and an error is reported while the dialog is still there. The
        // dialog closes even when no path comes back.
        const std::optional<std::string> path = file_to_edit(p);
        // The dialog goes, what was chosen in it stays; the questions stay
        // loaded.
        store_choices(p, win);
        // Comes after store_choices, which reads the controls. From here on win must not be used.
        win.destroy();
        if (path)
            p.services.text_file_windows->tw_open(0, *path, tw_kind_text_file);
        return true;
    }
    case quest_help:
        p.services.help->help_show_topic(help_topic_questions);
        return true;
    case 2: quest_save_settings(p, win); return false;
    default: return false;
    }
}

// Returns true only when a new dialog was opened: false while one is open already, and false when
// the opening itself fails.
bool quest_open(AidswinContext& p, QWidget* parent) {
    if (dlgs_modeless_open(p, dlg_questions)) return false;
    std::vector<std::string> labels;
    for (const JRec& j : doc_each_object_text(p.doc)) labels.push_back(j.id_text);
    const QuestSettingsRec& s = p.quest->settings;
    // Keeps the low sixteen bits, so a stored -1 reads as sixteen ticked bits and not as
    // thirty-two.
    const uint32_t mask = uint32_t(doc_get_param(p.doc, param_questions_display)) & 0xFFFFu;
    std::vector<DialogField> fields = {
        field::radiobuttongroup(quest_no_article, quest_the, quest_no_article + std::clamp(s.article, 0, 2)),
        field::listedit(quest_subject, labels, doc_get_value(p.doc, value_question_topic)),
        field::listedit(quest_filter, quest_filter_entries(), s.filter),
        field::listbox(quest_list, {}, {}),
    };
    for (int32_t id = quest_first_category; id <= quest_last_category; ++id)
        fields.push_back(field::checkbox(id, (mask >> (id - quest_first_category)) & 1u));
    // The handler holds this pointer after quest_open has returned, so the context must outlive
    // the dialog.
    AidswinContext* ctx = &p;
    return dialog_open_modeless(parent, dlg_questions, std::move(fields),
                                [ctx](Dialog& win, const Event& e) { return dlg_questions_eh(*ctx, win, e); }) !=
           nullptr;
}

}  // namespace vp
