/*
 * Shows the ticker and tool-tip settings in one modal dialog and stores them when it is accepted.
 * status_preference_fields turns the settings into dialog fields, and status_preference_ok turns
 * the dialog's values back into settings, so the two must agree on field ids, list order and the
 * offset of the delay.
 */
#include "furniture/preference_dialog.h"

#include <algorithm>

#include "dialogs/dialog_registry.h"
#include "files/settings.h"
#include "furniture/context.h"
#include "furniture/ticker.h"

namespace vp {

namespace {

// In this list and the next two the position of a text is the stored number, so reordering one
// changes what saved settings mean.
const std::vector<std::string> skill_texts{"Beginner", "Intermediate", "Advanced"};
const std::vector<std::string> speed_texts{"Very Slow", "Slow", "Average", "Fast"};
const std::vector<std::string> colour_texts{"Default", "Gray", "Black", "Red", "Blue", "Green", "Yellow"};
// The program's tool-tip settings until a menu-state service holds them.
const TipSettings tips_at_start{1, 0, 3, 0, 0};

int position_or(const DialogValues& v, int id, int fallback) { return v.position(id).value_or(fallback); }

}  // namespace

std::vector<DialogField> status_preference_fields(const HintSetting& hint, const TipSettings& tips) {
    // A delay outside the list shows its nearest entry.
    const int seconds = std::clamp(tips[2], pref_seconds_first, pref_seconds_last) - pref_seconds_first;
    return {
        field::checkbox(pref_tooltip, tips[0] == 1),
        field::checkbox(pref_auto_open, tips[1] == 1),
        field::listbutton(pref_seconds, dlgs_number_list(pref_seconds_first, pref_seconds_last, 1), seconds),
        field::listbutton(pref_skill, skill_texts, hint[hint_skill]),
        field::listbutton(pref_speed, speed_texts, hint[hint_speed]),
        field::listbutton(pref_colour, colour_texts, hint[hint_colour]),
        field::checkbox(pref_no_repeat, hint[hint_no_repeat] == 1),
    };
}

PreferenceChoice status_preference_ok(const DialogValues& v, const TipSettings& tips) {
    PreferenceChoice c;
    // Starts from the old settings because the last two have no field here and must survive.
    c.tips = tips;
    c.tips[0] = v.checked(pref_tooltip) ? 1 : 0;
    c.tips[1] = v.checked(pref_auto_open) ? 1 : 0;
    // The position counts from pref_seconds_first. With no position, the offset cancels out and
    // the old delay stays.
    c.tips[2] = position_or(v, pref_seconds, tips[2] - pref_seconds_first) + pref_seconds_first;
    // Follows the HintSetting order of colour, speed, skill, no repeat, not the order of the
    // fields. The fallbacks equal hint_setting_default.
    c.hint = {position_or(v, pref_colour, 0), position_or(v, pref_speed, 1), position_or(v, pref_skill, 0),
              v.checked(pref_no_repeat) ? 1 : 0, 0, 0};
    return c;
}

bool dlg_messgpref_eh(Dialog&, const Event&) { return false; }

void status_open_preference(FurnitureContext& p, QWidget* parent) {
    const HintSetting hint = status_hint_setting(p);
    MenuSettingsService* settings = p.services.menu_settings;
    const TipSettings tips = settings ? settings->tip_get_settings() : tips_at_start;
    ModalResult r = dialog_run_modal(parent, dlg_message_preference, status_preference_fields(hint, tips), dlg_messgpref_eh);
    // Any button but 1 leaves both groups of settings as they were.
    if (r.button != 1) return;
    const PreferenceChoice c = status_preference_ok(r.values, tips);
    // Without the service only the "Hint" list is stored.
    if (settings) settings->tip_set_settings(c.tips);
    file_set_setting_list(p, "Hint", c.hint);
}

}  // namespace vp
