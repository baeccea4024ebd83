#include "files/settings.h"

#include "app/program.h"

namespace vp {

std::string file_get_setting_string(const Program& p, std::string_view key, std::string_view def) {
    const SettingStringRec* r = p.settings.i1.first([&](const SettingStringRec& s) { return s.key == key; });
    return r ? r->value : std::string(def);
}

std::vector<int32_t> file_get_setting_list(const Program& p, std::string_view key, const std::vector<int32_t>& def) {
    const SettingListRec* r = p.settings.i2.first([&](const SettingListRec& s) { return s.key == key; });
    return r ? r->value : def;
}

void file_set_setting_string(Program& p, std::string_view key, std::string value) {
    p.settings.i1.remove_all([&](const SettingStringRec& s) { return s.key == key; });
    if (key == "File1" && value.empty()) return;
    p.settings.i1.append(SettingStringRec{std::string(key), std::move(value)});
}

void file_set_setting_list(Program& p, std::string_view key, std::vector<int32_t> value) {
    p.settings.i2.remove_all([&](const SettingListRec& s) { return s.key == key; });
    p.settings.i2.append(SettingListRec{std::string(key), std::move(value)});
}

std::string file_settings_path(const Program& p) { return p.program_dir + "/" + std::string(settings_file_name); }

void file_read_settings(Program& p, const std::string& path) {
    struct Sink {
        SettingsState& s;
        void operator()(SettingStringRec&& r) { s.i1.append(std::move(r)); }
        void operator()(SettingListRec&& r) { s.i2.append(std::move(r)); }
    } sink{p.settings};
    SettingsSection::consult(path, sink);
}

void file_write_settings(const Program& p, const std::string& path) {
    FactWriter w;
    w.add_table(p.settings.i1);
    w.add_table(p.settings.i2);
    w.save(path);
}

}  // namespace vp
