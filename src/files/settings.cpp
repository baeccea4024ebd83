#include "files/settings.h"
#include "formats/command_ids.h"

#include <QCoreApplication>

#include <algorithm>

#include "files/context.h"
#include "files/file_io.h"
#include "files/history.h"
#include "files/menu_settings_service.h"
#include "files/save.h"
#include "formats/codec.h"
#include "formats/data_limits.h"
#include "platform/message_box.h"
#include "store/menu_state.h"
#include "store/object_defaults.h"
#include "store/shell_service.h"
#include "util/errors.h"
#include "util/format.h"

namespace vp {

std::string file_get_setting_string(const FilesContext& p, std::string_view key, std::string_view def) {
    const SettingStringRec* r = p.settings.i1.first([&](const SettingStringRec& s) { return s.key == key; });
    return r ? r->value : std::string(def);
}

std::vector<int32_t> file_get_setting_list(const FilesContext& p, std::string_view key, const std::vector<int32_t>& def) {
    const SettingListRec* r = p.settings.i2.first([&](const SettingListRec& s) { return s.key == key; });
    return r ? r->value : def;
}

void file_set_setting_string(FilesContext& p, std::string_view key, std::string value) {
    p.settings.i1.remove_all([&](const SettingStringRec& s) { return s.key == key; });
    p.settings.strings_set.emplace(key);
    if (key == "File1" && value.empty()) return;
    p.settings.i1.append(SettingStringRec{std::string(key), std::move(value)});
}

void file_set_setting_list(FilesContext& p, std::string_view key, std::vector<int32_t> value) {
    p.settings.i2.remove_all([&](const SettingListRec& s) { return s.key == key; });
    p.settings.lists_set.emplace(key);
    p.settings.i2.append(SettingListRec{std::string(key), std::move(value)});
}

std::string file_settings_path(const FilesContext& p) { return p.program_dir + "/" + std::string(settings_file_name); }

void file_read_settings(FilesContext& p, const std::string& path) {
    struct Sink {
        SettingsState& s;
        void operator()(SettingStringRec&& r) {
            r.value = path_from_stored(r.value);
            s.i1.append(std::move(r));
        }
        void operator()(SettingListRec&& r) { s.i2.append(std::move(r)); }
    } sink{p.settings};
    SettingsSection::consult(path, sink, data_limit_settings);
}

namespace {

// One record of the settings file: its table and place there, the length of
// its line, and how readily it is left out of a file that would outgrow its
// reader's limit (the lowest first).
struct SettingLine {
    bool list = false;
    size_t at = 0;
    size_t bytes = 0;
    int rank = 0;
};
enum : int { repeated_key = 0, not_set_in_run = 1, set_in_run = 2 };

template <class R>
void add_lines(std::vector<SettingLine>& lines, const FactTable<R>& table, bool list,
               const std::set<std::string>& set) {
    std::set<std::string_view> seen;
    size_t at = 0;
    for (const R& r : table.each()) {
        FactWriter one;
        one.add(r);
        const int rank = !seen.insert(r.key).second ? repeated_key : set.count(r.key) ? set_in_run : not_set_in_run;
        lines.push_back(SettingLine{list, at++, one.text().size(), rank});
    }
}

// The places of the records to leave out of a file of total bytes so that
// it holds at most most bytes: each table's, in ascending order.
std::pair<std::vector<size_t>, std::vector<size_t>> settings_to_shed(const FactTable<SettingStringRec>& strings,
                                                                    const FactTable<SettingListRec>& lists,
                                                                    const SettingsState& s, uint64_t total,
                                                                    uint64_t most) {
    std::vector<SettingLine> lines;
    add_lines(lines, strings, false, s.strings_set);
    add_lines(lines, lists, true, s.lists_set);
    std::stable_sort(lines.begin(), lines.end(), [](const SettingLine& a, const SettingLine& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.bytes > b.bytes;
    });
    std::pair<std::vector<size_t>, std::vector<size_t>> shed;
    for (const SettingLine& l : lines) {
        if (total <= most) break;
        total -= l.bytes;
        (l.list ? shed.second : shed.first).push_back(l.at);
    }
    std::sort(shed.first.begin(), shed.first.end());
    std::sort(shed.second.begin(), shed.second.end());
    return shed;
}

// Adds the records of the table but those at the places given (ascending),
// whose keys go to keys.
template <class R>
void add_all_but(FactWriter& w, const FactTable<R>& table, const std::vector<size_t>& places,
                 std::vector<std::string>& keys) {
    size_t at = 0, next = 0;
    for (const R& r : table.each()) {
        if (next < places.size() && places[next] == at++) {
            ++next;
            keys.push_back(r.key);
        } else {
            w.add(r);
        }
    }
}

}  // namespace

SettingsLeftOut file_write_settings(const FilesContext& p, const std::string& path) {
    SettingsLeftOut left_out;
    FactTable<SettingStringRec> stored;
    for (const SettingStringRec& r : p.settings.i1.each()) {
        if (std::optional<std::string> value = path_to_stored(r.value))
            stored.append(SettingStringRec{r.key, std::move(*value)});
        else
            left_out.values.push_back(r.value);
    }
    FactWriter w;
    w.add_table(stored);
    w.add_table(p.settings.i2);
    if (w.text().size() > data_limit_settings) {
        const auto [strings, lists] = settings_to_shed(stored, p.settings.i2, p.settings, w.text().size(),
                                                       data_limit_settings);
        w = FactWriter();
        add_all_but(w, stored, strings, left_out.keys);
        add_all_but(w, p.settings.i2, lists, left_out.keys);
    }
    w.save(path);
    return left_out;
}

namespace {

// Main-menu commands the menu state is replayed through.
constexpr int32_t status_display_count = 3;
// The elements of "Menu" replayed through commands: the status bar, the
// scroll bars, the toolbar's place, the status display and the duplicate-ID
// warning.
constexpr size_t replayed_menu_elements[] = {1, 3, 4, 6, 7};

bool is_flag(int32_t v) { return v == 0 || v == 1; }
bool is_choice(int32_t v) { return v >= 0 && v <= 2; }

// The stored menu state when it is valid, else the default.
std::vector<int32_t> stored_menu(const FilesContext& p) {
    std::vector<int32_t> m = file_get_setting_list(p, "Menu", setting_menu_default);
    return setting_menu_valid(m) ? m : setting_menu_default;
}

}  // namespace

std::vector<int32_t> setting_window_default(int32_t screen_width, int32_t screen_height) {
    return {0, 0, screen_width, screen_height};
}

std::string setting_string_default(const FilesContext& p, std::string_view key) {
    struct Entry {
        std::string_view key;
        std::string_view file;
    };
    static constexpr Entry in_program_dir[] = {
        {"File1", "index.vrn"},          {"HomeFile", "index.vrn"}, {"TodoFile", "todo.vrn"},
        {"Question", "question.kba"},   {"CustDictionary", "custdict.kba"}, {"ProjDir", ""},
    };
    for (const Entry& e : in_program_dir)
        if (e.key == key) return p.program_dir + "/" + std::string(e.file);
    if (key == "Checklist") return "clist.kba";
    if (key == "ChecklistUser") return "userlist.kba";
    if (key == "VornWeb") return std::string(setting_vornweb_default);
    if (key == "VornEmail") return std::string(setting_vornemail_default);
    return {};
}

std::vector<int32_t> setting_list_default(std::string_view key) {
    if (key == "Menu") return setting_menu_default;
    if (key == "Backup") return backup_setting_default;
    if (key == "Hint") return setting_hint_default;
    if (key == "Toolbox") return setting_toolbox_default;
    if (key == "Toolbar1" || key == "Toolbar2" || key == "Toolbar3" || key == "Toolbar4") return setting_toolbar_default;
    if (key == "Plot") return setting_plot_default;
    if (key == "RWord") return setting_rword_default;
    return {};
}

bool setting_menu_valid(const std::vector<int32_t>& m) {
    if (m.size() != setting_menu_size) return false;
    // Elements 2, 4 and 8 are switches; 5 the placement; 7 the status display.
    return is_flag(m[1]) && is_flag(m[3]) && is_flag(m[7]) && is_choice(m[4]) && is_choice(m[6]);
}

bool file_replay_menu_flag(FilesContext& p, int32_t id, int32_t flag) {
    if (!is_flag(flag)) return false;
    if (flag == 1 && p.services.shell) p.services.shell->app_send_menu_command(id);
    return true;
}

void file_load_settings(FilesContext& p) {
    const std::string path = file_settings_path(p);
    file_create_if_missing(path, "");
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    p.settings.i1.clear();
    p.settings.i2.clear();
    p.settings.strings_set.clear();
    p.settings.lists_set.clear();
    try {
        file_read_settings(p, path);
        p.settings.read_ok = true;
        p.settings.refused = false;
    } catch (const FactError& e) {
        dlgs_file_error("Loading %s", path, e);
        // Whatever was read before the bad line is dropped: the run goes on
        // with every setting at its default, and the file stays as it is
        // unless the user says otherwise when the settings are saved.
        p.settings.i1.clear();
        p.settings.i2.clear();
        p.settings.read_ok = false;
        p.settings.refused = true;
    }

    std::vector<std::string> recent;
    recent.push_back(file_get_setting_string(p, "File1", setting_string_default(p, "File1")));
    for (std::string_view key : {"File2", "File3", "File4"}) recent.push_back(file_get_setting_string(p, key, ""));
    file_seed_history(p, recent);

    const std::vector<int32_t> m = stored_menu(p);
    obj_store_defaults(p, ObjDefaultsRec{"Idea", m[10], 15, 1});
    if (MenuSettingsService* ms = p.services.menu_settings) {
        ms->tbar_set_style(m[0]);
        ms->tip_set_settings(TipSettings{m[5], m[8], m[9] + 3, m[11], m[2]});
    }
    file_replay_menu_flag(p, mid_statusbar, m[1]);
    file_replay_menu_flag(p, mid_scrollbars, m[3]);
    file_replay_menu_flag(p, mid_warn_duplicate_id, m[7]);
    if (ShellService* shell = p.services.shell) {
        shell->app_send_menu_command(mid_toolbar_left + m[4]);
        shell->app_send_menu_command(mid_status_commands + m[6]);
    }
    // A command no handler took left its check marks unlike the setting.
    p.settings.menu_not_taken.clear();
    const std::vector<int32_t> replayed = file_current_menu_state(p);
    for (size_t i : replayed_menu_elements)
        if (replayed[i] != m[i]) p.settings.menu_not_taken.push_back(i);
    // The view created next loads the current document, whatever the
    // replay did.
    p.registry.suspend_consult.clear();
}

std::vector<int32_t> file_current_menu_state(const FilesContext& p) {
    std::vector<int32_t> m = stored_menu(p);
    if (MenuSettingsService* ms = p.services.menu_settings) {
        const TipSettings tip = ms->tip_get_settings();
        m[0] = ms->tbar_get_style();
        m[2] = tip[4];
        m[5] = tip[0];
        m[8] = tip[1];
        m[9] = tip[2] - 3;
        m[11] = tip[3];
    }
    m[1] = menu_is_checked(p, mid_statusbar);
    m[3] = menu_is_checked(p, mid_scrollbars);
    m[4] = menu_is_checked(p, mid_toolbar_left + 1) + 2 * menu_is_checked(p, mid_toolbar_left + 2);
    m[6] = 0;
    for (int32_t i = 0; i < status_display_count; ++i)
        if (menu_is_checked(p, mid_status_commands + i)) {
            m[6] = i;
            break;
        }
    m[7] = menu_is_checked(p, mid_warn_duplicate_id);
    m[10] = obj_get_defaults(p).action;
    const std::vector<int32_t> stored = stored_menu(p);
    for (size_t i : p.settings.menu_not_taken) m[i] = stored[i];
    return m;
}

void file_save_settings(FilesContext& p, int32_t mode) {
    if (mode != 0 && mode != 1) return;
    if (!p.settings.read_ok && !p.settings.refused) return;
    const std::string path = file_settings_path(p);
    // The run's settings take the place of a file refused at start only on
    // the user's Yes, which keeps that file's contents beside it first.
    if (p.settings.refused && file_may_replace_unread(path) != UnreadFile::replace) return;
    if (mode == 1) {
        // The four most recently opened documents whose names the file can
        // hold (in Windows-1252 or UTF-8); empty names for the rest ("File1"
        // is removed when there is none). A name it cannot hold at all is
        // said so and left out.
        std::vector<std::string> recent;
        for (const OpenedRec& r : file_each_opened(p)) {
            if (int(recent.size()) == recent_item_count) break;
            if (r.name.empty()) continue;
            if (file_stored_name(r.name, stored_in_settings)) recent.push_back(r.name);
        }
        for (int i = 0; i < recent_item_count; ++i)
            file_set_setting_string(p, util_format("File%", {i + 1}), i < int(recent.size()) ? recent[size_t(i)] : "");
        file_set_setting_list(p, "Menu", file_current_menu_state(p));
    }
    try {
        const SettingsLeftOut left_out = file_write_settings(p, path);
        p.settings.read_ok = true;
        p.settings.refused = false;
        for (const std::string& name : left_out.values)
            msgbox_note_utf8(path_not_stored_note(name, stored_in_settings));
        if (!left_out.keys.empty())
            msgbox_note_utf8(file_left_out_note("Settings", path, data_limit_settings, left_out.keys));
    } catch (const FactError& e) {
        dlgs_error_utf8("Saving %s", path, e.number());
    }
}

}  // namespace vp
