// The message Preference dialog 10013: the colour, speed, skill level and
// no-repeat switch of the "Hint" setting, and the first three tool-tip
// settings (tool tips on, automatic opening of text windows, the seconds
// before the label box closes). Opened by the status window's "Message
// Preference" and by Option > Preference. A "Hint" setting that is not six
// numbers in their ranges opens as the default, so that OK repairs it.
#pragma once

#include <cstdint>
#include <vector>

#include "files/menu_settings_service.h"
#include "furniture/message_queue.h"
#include "formats/command_ids.h"
#include "platform/dialogs.h"

class QWidget;

namespace vp {

struct FurnitureContext;

inline constexpr int pref_skill = 10015;
inline constexpr int pref_speed = 10017;
inline constexpr int pref_colour = 10019;
inline constexpr int pref_no_repeat = 10020;
inline constexpr int pref_tooltip = 10022;
inline constexpr int pref_auto_open = 10023;
inline constexpr int pref_seconds = 10025;
inline constexpr int32_t pref_seconds_first = 3, pref_seconds_last = 60;

// The dialog's fields for the settings in force.
std::vector<DialogField> status_preference_fields(const HintSetting& hint, const TipSettings& tips);

// What OK stores: the tool-tip settings with their first three from the
// dialog and the last two kept, and the new "Hint" list.
struct PreferenceChoice {
    TipSettings tips{};
    std::vector<int32_t> hint;
};
PreferenceChoice status_preference_ok(const DialogValues& values, const TipSettings& tips);

// The dialog's handler: it leaves every event to the dialog service.
bool dlg_messgpref_eh(Dialog& d, const Event& e);

// Opens the dialog modally over parent and stores the choice on OK.
void status_open_preference(FurnitureContext& p, QWidget* parent);

}  // namespace vp
