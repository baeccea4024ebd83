// File Settings: ten string settings shown as "label=value" lines of a
// sorted list, with the edit box below it holding the value of the line
// chosen; the backup options "Backup" and the document's own search order
// below them.
#include <QCoreApplication>

#include "files/context.h"
#include "files/file_dialogs.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/history.h"
#include "files/save.h"
#include "files/settings.h"
#include "formats/codec.h"
#include "platform/dialogs.h"
#include "formats/facts.h"
#include "platform/message_box.h"
#include "store/params.h"
#include "util/format.h"
#include "util/strings.h"

namespace vp {

const FileSettingsRow file_settings_rows[10] = {
    {"Vornpad Email=", "VornEmail", ""},
    {"Vornpad Web=", "VornWeb", "*.htm"},
    {"Checklist Index(Std)=", "Checklist", "*.kba"},
    {"Checklist Index(User)=", "ChecklistUser", "*.kba"},
    {"Custom Dictionary=", "CustDictionary", "*.kba"},
    {"Project Path=", "ProjDir", ""},
    {"Home File=", "HomeFile", "*.vrn"},
    {"Question File=", "Question", "*.kba"},
    {"To Do File=", "TodoFile", "*.vrn"},
    {"Temporary File=", "TempFile", "*.tmp"},
};

PlatformChoosers& file_choosers(FilesContext& p) {
    static QtChoosers qt;
    return p.file_dialogs.choosers ? *p.file_dialogs.choosers : qt;
}

namespace {

constexpr std::string_view first_row_label = "Vornpad Email=";
constexpr std::string_view project_path_label = "Project Path=";
constexpr std::string_view project_path_key = "ProjDir";
constexpr std::string_view temp_file_key = "TempFile";
constexpr int32_t backup_minutes_count = 60;

const FileSettingsRow* row_of_label(std::string_view label) {
    for (const FileSettingsRow& r : file_settings_rows)
        if (r.label == label) return &r;
    return nullptr;
}

bool key_is_set(const FilesContext& p, std::string_view key) {
    return p.settings.i1.first([&](const SettingStringRec& r) { return r.key == key; }) != nullptr;
}

// The value a row shows: its setting, else the value the program uses
// without it.
std::string shown_value(FilesContext& p, std::string_view key) {
    // These three read their setting themselves.
    if (key == project_path_key) return file_project_dir(p);
    if (key == "HomeFile") return file_home_file_name(p);
    if (key == temp_file_key) {
        // The temporary file is made when it is shown, as the program makes
        // it when it first needs it.
        try {
            return file_temp_file_name(p);
        } catch (const FactError&) {
            return file_get_setting_string(p, key, "");
        }
    }
    if (key_is_set(p, key)) return file_get_setting_string(p, key, "");
    if (key == "VornEmail") return std::string(setting_vornemail_default);
    if (key == "VornWeb") return std::string(setting_vornweb_default);
    if (key == "Checklist") return file_program_dir_path(p, "clist.kba");
    if (key == "ChecklistUser") return file_program_dir_path(p, "userlist.kba");
    if (key == "CustDictionary") return file_program_dir_path(p, "custdict.kba");
    if (key == "Question") return file_program_dir_path(p, "question.kba");
    if (key == "TodoFile") return file_program_dir_path(p, "todo.vrn");
    return {};
}

std::string current_label(const FilesContext& p) {
    const FileSetLabelRec* r = p.file_dialogs.curr_filetype.first();
    return r ? r->label : std::string();
}

void set_current_label(FilesContext& p, std::string label) {
    p.file_dialogs.curr_filetype.clear();
    p.file_dialogs.curr_filetype.append(FileSetLabelRec{std::move(label)});
}

// Replaces the value of the row labelled label (its filter kept).
void replace_row_value(FilesContext& p, const std::string& label, std::string value) {
    std::optional<FileSetRec> old = file_settings_row(p, label);
    if (!old) return;
    p.file_dialogs.fileset.remove_first([&](const FileSetRec& r) { return r.label == label; });
    p.file_dialogs.fileset.append(FileSetRec{label, old->filter, std::move(value)});
}

// The values are names and addresses, held as UTF-8 (files/settings.h):
// the list and the edit box show and take every character.
std::string edit_text(const Dialog& d) { return to_utf8(d.unicode_text(fileset_edit)); }
void set_edit_text(Dialog& d, const std::string& value) { d.set_unicode_text(fileset_edit, from_utf8(value)); }

// The edit box's text goes into the current row.
void store_edit(FilesContext& p, const std::string& text) { replace_row_value(p, current_label(p), text); }

// Makes the line at index the current row: its value into the edit box,
// Browse on when the row has a pattern.
void take_line(FilesContext& p, Dialog& d, int index) {
    const QStringList lines = d.item_texts(fileset_list);
    if (index < 0 || index >= lines.size()) return;
    const std::string line = to_utf8(lines[index]);
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return;
    const std::string label = line.substr(0, eq + 1);
    set_edit_text(d, line.substr(eq + 1));
    set_current_label(p, label);
    file_settings_fill_list(p, d);
    const FileSettingsRow* row = row_of_label(label);
    d.enable(fileset_browse, row && !row->filter.empty());
    d.select(fileset_list, index);
}

int line_index_of(const Dialog& d, std::string_view label) {
    const QStringList lines = d.item_texts(fileset_list);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(from_utf8(label))) return int(i);
    return -1;
}

// Whether the row's key is unset and the row still shows what it showed
// when the dialog opened: the value the program uses without it. Such a row
// stays unset at OK, so that its readers go on finding the shipped files
// and the private temporary file of each run.
bool unchanged_default(const FilesContext& p, const FileSettingsRow& row, const FileSetRec& r) {
    if (key_is_set(p, row.key)) return false;
    for (const FileSetRec& s : p.file_dialogs.fileset_opened)
        if (s.label == row.label) return s.value == r.value;
    return false;
}

// OK: every row that is to be stored must hold a value the program can
// use. A refused row becomes the current one and the dialog stays open.
bool refuse_bad_values(FilesContext& p, Dialog& d) {
    store_edit(p, edit_text(d));
    for (const FileSettingsRow& row : file_settings_rows) {
        std::optional<FileSetRec> r = file_settings_row(p, row.label);
        if (!r || unchanged_default(p, row, *r)) continue;
        const std::string refusal = file_settings_refusal(*r);
        if (refusal.empty()) continue;
        msgbox_error_utf8(refusal);
        take_line(p, d, line_index_of(d, row.label));
        return true;
    }
    return false;
}

void browse(FilesContext& p, Dialog& d) {
    std::optional<FileSetRec> row = file_settings_row(p, current_label(p));
    FileChoice choice;
    choice.kind = FileChoice::Kind::open;
    choice.title = "Select:";
    choice.initial_name = row ? row->filter : std::string();
    choice.filters = {{"Files", choice.initial_name}, {"All files", "*.*"}};
    choice.directory = file_project_dir(p);
    std::optional<std::string> chosen = file_choosers(p).choose_file(choice);
    if (chosen) set_edit_text(d, *chosen);
}

// The project path as it is stored: the separators at its end replaced by
// exactly one.
std::string with_one_trailing_separator(std::string dir) {
    while (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir + "/";
}

}  // namespace

std::vector<FileSetRec> file_settings_initial_rows(FilesContext& p) {
    std::vector<FileSetRec> rows;
    for (const FileSettingsRow& r : file_settings_rows)
        rows.push_back(FileSetRec{std::string(r.label), std::string(r.filter), shown_value(p, r.key)});
    return rows;
}

std::optional<FileSetRec> file_settings_row(const FilesContext& p, std::string_view label) {
    const FileSetRec* r = p.file_dialogs.fileset.first([&](const FileSetRec& f) { return f.label == label; });
    if (!r) return std::nullopt;
    return *r;
}

void file_settings_fill_list(const FilesContext& p, Dialog& d) {
    QStringList lines;
    for (const FileSetRec& r : p.file_dialogs.fileset.each()) lines.push_back(from_utf8(r.label + r.value));
    d.set_item_texts(fileset_list, std::move(lines));
}

std::string file_settings_refusal(const FileSetRec& row) {
    const std::string name = row.label.substr(0, row.label.find('='));
    if (row.value.empty()) return util_format("%s may not be empty", {name});
    if (size_t(from_utf8(row.value).size()) > fileset_value_limit)
        return util_format("%s may not be longer than % characters", {name, int32_t(fileset_value_limit)});
    if (row.label == project_path_label) {
        for (const std::string& step : util_split(file_normalize_name(row.value), '/'))
            if (step == "..") return util_format("%s may not contain \"..\"", {name});
    }
    // The settings file must be able to keep the value.
    if (!path_to_stored(row.value)) return path_not_stored_note(row.value, stored_in_settings);
    return {};
}

bool dlg_file_settings_eh(FilesContext& p, Dialog& d, const Event& e) {
    if (e.kind == e_create) {
        p.file_dialogs.fileset.clear();
        p.file_dialogs.fileset_opened = file_settings_initial_rows(p);
        for (const FileSetRec& r : p.file_dialogs.fileset_opened) p.file_dialogs.fileset.append(r);
        file_settings_fill_list(p, d);
        const int first = line_index_of(d, first_row_label);
        d.select(fileset_list, first);
        d.enable(fileset_browse, false);
        if (std::optional<FileSetRec> r = file_settings_row(p, first_row_label)) set_edit_text(d, r->value);
        return true;
    }
    if (e.is_clicked(fileset_browse)) {
        browse(p, d);
        return true;
    }
    if (e.is_chosen(fileset_list)) {
        store_edit(p, edit_text(d));
        const std::vector<int> selected = d.selected_indices(fileset_list);
        if (selected.size() != 1) return true;
        take_line(p, d, selected.front());
        return true;
    }
    if (e.is_clicked(1)) return refuse_bad_values(p, d);
    if (e.is_clicked(2)) {
        p.file_dialogs.curr_filetype.clear();
        p.file_dialogs.fileset.clear();
        p.file_dialogs.fileset_opened.clear();
        return false;
    }
    if (e.kind == e_destroy) return true;
    return false;
}

void file_settings_apply(FilesContext& p, const DialogValues& values) {
    const bool bak = values.checked(fileset_backup_bak);
    const int32_t interval = values.position(fileset_backup_minutes).value_or(backup_setting_default[0]);
    const bool bk2 = values.checked(fileset_backup_bk2);
    const bool search = values.checked(fileset_search_current_first);
    store_edit(p, values.text(fileset_edit));
    for (const FileSettingsRow& row : file_settings_rows) {
        std::optional<FileSetRec> r = file_settings_row(p, row.label);
        if (!r || unchanged_default(p, row, *r)) continue;
        std::string value = row.key == project_path_key ? with_one_trailing_separator(r->value) : r->value;
        file_set_setting_string(p, row.key, std::move(value));
    }
    doc_set_param(p, param_search_current_path_first, search ? 1 : 0);
    file_set_setting_list(p, "Backup", {interval, bak ? 1 : 0, bk2 ? 1 : 0});
    doc_restart_backup_timer(p);
    p.file_dialogs.fileset.clear();
    p.file_dialogs.fileset_opened.clear();
}

bool file_settings_dialog(FilesContext& p, QWidget* parent) {
    set_current_label(p, std::string(first_row_label));
    std::vector<std::string> minutes;
    for (int32_t m = 1; m <= backup_minutes_count; ++m) minutes.push_back(std::to_string(m));
    const std::vector<int32_t> backup = file_get_setting_list(p, "Backup", backup_setting_default);
    if (backup.size() != 3) return false;
    const int32_t search = doc_get_param(p.doc, param_search_current_path_first);
    std::vector<DialogField> fields = {
        field::listbox(fileset_list, {}, {0}),
        field::editstr_unicode(fileset_edit, ""),
        field::checkbox(fileset_backup_bak, backup[1] != 0),
        field::listbutton(fileset_backup_minutes, minutes, backup[0]),
        field::checkbox(fileset_backup_bk2, backup[2] != 0),
        field::checkbox(fileset_search_current_first, search != 0),
    };
    ModalResult r = dialog_run_modal(parent, dlg_file_settings, std::move(fields),
                                     [&p](Dialog& d, const Event& e) { return dlg_file_settings_eh(p, d, e); });
    if (r.button == 1) file_settings_apply(p, r.values);
    return true;
}

}  // namespace vp
