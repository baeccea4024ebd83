// The program settings: string settings i1_(Key, Value) and integer-list
// settings i2_(Key, Values), kept for the run in the Program and read from
// and written to the settings file "vornmind.ini" of the program directory
// as one saved-fact section.
//
// Keys compare exactly (case included). The setters keep one record per key
// and append it at the end of its table; when a hand-edited file holds
// several records of a key, the lookups use the first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/fact_table.h"
#include "platform/facts.h"

namespace vp {

struct Program;

struct SettingStringRec {
    static constexpr std::string_view fact_name = "i1_";
    std::string key;
    std::string value;
    auto fields() { return std::tie(key, value); }
    auto fields() const { return std::tie(key, value); }
    friend bool operator==(const SettingStringRec&, const SettingStringRec&) = default;
};

struct SettingListRec {
    static constexpr std::string_view fact_name = "i2_";
    std::string key;
    std::vector<int32_t> value;
    auto fields() { return std::tie(key, value); }
    auto fields() const { return std::tie(key, value); }
    friend bool operator==(const SettingListRec&, const SettingListRec&) = default;
};

using SettingsSection = FactSection<SettingStringRec, SettingListRec>;

struct SettingsState {
    FactTable<SettingStringRec> i1;
    FactTable<SettingListRec> i2;
};

inline constexpr std::string_view settings_file_name = "vornmind.ini";

// The value of the first string setting of key; def when there is none.
std::string file_get_setting_string(const Program& p, std::string_view key, std::string_view def);
// The value of the first list setting of key; def when there is none.
std::vector<int32_t> file_get_setting_list(const Program& p, std::string_view key, const std::vector<int32_t>& def);
// Removes every string setting of key, then appends (key, value); the pair
// ("File1", "") only removes.
void file_set_setting_string(Program& p, std::string_view key, std::string value);
// Removes every list setting of key, then appends (key, value).
void file_set_setting_list(Program& p, std::string_view key, std::vector<int32_t> value);

// The settings file of the program directory.
std::string file_settings_path(const Program& p);
// Appends the settings of a file to the tables. Raises FactError on a file
// that cannot be read or a line that is no setting; the settings of the
// lines before it stay.
void file_read_settings(Program& p, const std::string& path);
// Writes both tables to the file, replacing it whole; raises FactError and
// leaves an earlier file as it was when the write fails.
void file_write_settings(const Program& p, const std::string& path);

}  // namespace vp
