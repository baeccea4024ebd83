// The File menu's commands.
#include <QCoreApplication>

#include "commands/command_clauses.h"
#include "commands/context.h"
#include "files/close_sequence.h"
#include "files/file_dialogs.h"
#include "files/file_names.h"
#include "files/history.h"
#include "files/open.h"
#include "files/save.h"
#include "files/scramble.h"
#include "files/write_questions.h"
#include "platform/choosers.h"
#include "platform/event_target.h"
#include "store/menu_state.h"
#include "util/strings.h"
#include "formats/codec.h"
#include "view/window_readers.h"

namespace vp {

namespace {

std::string untitled_name(const CommandsContext& p) { return file_program_dir_path(p, untitled_document); }

// The file chooser of Open and Save as: a document, text or rich-text file,
// starting on a document name.
FileChoice document_choice(FileChoice::Kind kind, std::string title,
                           std::vector<std::pair<std::string, std::string>> filters) {
    FileChoice choice;
    choice.kind = kind;
    choice.title = std::move(title);
    choice.initial_name = "*.vrn";
    choice.filters = std::move(filters);
    return choice;
}

// The name the user chose in the current document's folder; nothing when
// there is no document or the user cancelled.
std::optional<std::string> choose_in_current_folder(CommandsContext& p, FileChoice choice) {
    std::optional<CurrentDocument> cur = file_current_document(p);
    if (!cur) return std::nullopt;
    choice.directory = cur->dir;
    return cmd_choosers(p).choose_file(choice);
}

}  // namespace

ClauseOutcome cmd_file_new(CommandsContext& p, int32_t) {
    menu_check(p, mid_lock, 0);
    return outcome(file_open_document(p, untitled_name(p)) != OpenResult::failed);
}

ClauseOutcome cmd_file_open(CommandsContext& p, int32_t) {
    const FileChoice choice = document_choice(
        FileChoice::Kind::open, "Open File",
        {{"Vorn Files(*.vrn)", "*.vrn"}, {"Text Files(*.txt)", "*.txt"}, {"Richtext Files(*.rtf)", "*.rtf"}});
    std::optional<std::string> chosen = choose_in_current_folder(p, choice);
    if (!chosen) return ClauseOutcome::failed;
    QCoreApplication::processEvents();
    return outcome(file_open_by_type(p, file_cut_after_document_ending(*chosen)));
}

ClauseOutcome cmd_file_save_untitled(CommandsContext& p, int32_t) {
    std::optional<CurrentDocument> cur = file_current_document(p);
    if (!cur || cur->name != untitled_name(p)) return ClauseOutcome::declined;
    // Save as runs as a command of the main window's handler, so that Repeat
    // repeats it.
    EventTarget* main = event_target_of(app_main_window(p));
    bool saved = main ? main->deliver(Event::menu(mid_save_as)) : cmd_dispatch(p, mid_save_as);
    return outcome(saved);
}

ClauseOutcome cmd_file_save_current(CommandsContext& p, int32_t) {
    std::optional<CurrentDocument> cur = file_current_document(p);
    if (!cur) return ClauseOutcome::failed;
    doc_save_or_export(p, cur->name);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_file_save_as(CommandsContext& p, int32_t) {
    const FileChoice choice = document_choice(
        FileChoice::Kind::save, "Save File as",
        {{"Vornfile(*.vrn)", "*.vrn"}, {"Textfile(*.txt)", "*.txt"}, {"RTFfile(*.rtf)", "*.rtf"}});
    std::optional<std::string> chosen = choose_in_current_folder(p, choice);
    if (!chosen) return ClauseOutcome::failed;
    // The question is asked here, on the name that will be written: the
    // chooser saw the name before its extension was added or it was cut.
    const std::string name = file_cut_after_document_ending(*chosen);
    if (!file_ask_replace(choice.title, name)) return ClauseOutcome::failed;
    // A save refused while text windows are open keeps the current name
    // (the store renames only after it has written the file).
    doc_save_or_export(p, name);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_file_reload(CommandsContext& p, int32_t) {
    // The text windows close first (an object window's text goes into the
    // document, which the reload then asks about); a Cancel reloads nothing.
    if (file_close_sequence(p, CloseScope::text_windows) == CloseResult::stopped) return ClauseOutcome::failed;
    std::optional<CurrentDocument> cur = file_current_document(p);
    if (!cur) return ClauseOutcome::failed;
    file_open_document(p, cur->name);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_file_home(CommandsContext& p, int32_t) {
    std::optional<std::string> found = file_find_file(p, file_home_file_name(p));
    if (!found) return ClauseOutcome::failed;
    file_open_document(p, *found);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_file_forward(CommandsContext& p, int32_t) {
    file_go_back_forward(p, HistoryDirection::forward);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_file_back_label_box(CommandsContext& p, int32_t) {
    if (!app_textbox(p)) return ClauseOutcome::declined;
    // Back closes an object's label box instead of going back. Text typed
    // into it is asked about first: Yes takes it as Enter does, Cancel
    // keeps the box open, as it keeps a link's box.
    if (file_close_label_box(p) == CloseResult::stopped) return ClauseOutcome::handled;
    // No, or nothing typed: a new object goes with its box (the box's
    // discard); the box of an object that was being renamed closes and the
    // object stays as it was.
    const TextboxInstRec* box = app_textbox(p);
    if (box && box->new_object) cmd_send_to_window(box->window, Event::user(textbox_ev_discard, 0));
    else if (box) cmd_close_label_box(p);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_file_back(CommandsContext& p, int32_t) {
    file_go_back_forward(p, HistoryDirection::back);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_file_information(CommandsContext& p, int32_t) {
    return outcome(file_show_info_dialog(p, app_main_window(p)));
}

ClauseOutcome cmd_file_print_setup(CommandsContext& p, int32_t) {
    std::optional<int32_t> copies = cmd_choosers(p).choose_print_setup();
    if (!copies) return ClauseOutcome::failed;
    app_print_setup(*copies);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_file_recent(CommandsContext& p, int32_t id) {
    const std::string name = file_recent_file_name(p, id);
    if (name.empty()) return ClauseOutcome::failed;
    file_open_document(p, name);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_file_more_files(CommandsContext& p, int32_t) {
    file_more_files_dialog(p, app_main_window(p));
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_option_files(CommandsContext& p, int32_t) {
    return outcome(file_settings_dialog(p, app_main_window(p)));
}

ClauseOutcome cmd_tools_encrypt(CommandsContext& p, int32_t) {
    return outcome(file_encrypt_dialog(p, app_main_window(p)));
}

}  // namespace vp
