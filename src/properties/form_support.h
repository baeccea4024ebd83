// Small helpers the item dialogs share to turn stored values into list
// positions and radio buttons and back, and to paint colour swatches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "files/menu_settings_service.h"
#include "platform/dialogs.h"

namespace vp {

struct PropertiesContext;

// The list position of a value, or -1 (no entry) outside 0..count - 1.
inline int32_t list_position(int64_t value, size_t count) {
    return value >= 0 && size_t(value) < count ? int32_t(value) : -1;
}
// The selected position of a list in a dialog's values; -1 when none is.
inline int32_t selected_position(const DialogValues& v, int id) { return v.position(id).value_or(-1); }
// The text of the selected item of a list; "" when none is selected.
inline std::string selected_text(const DialogValues& v, int id) {
    const DialogField* f = v.find(id);
    const std::optional<int> pos = v.position(id);
    return f && pos && *pos >= 0 && size_t(*pos) < f->items.size() ? f->items[size_t(*pos)] : std::string();
}
// The button of a radio group that shows value, 0 (none) outside the group.
inline int radio_button(int first_id, int32_t value, int count) {
    return value >= 0 && value < count ? first_id + value : 0;
}
// The value of the radio group starting at first_id: the chosen button's
// offset; -1 when none is checked.
inline int32_t radio_value(const DialogValues& v, int first_id) {
    const int chosen = v.radio_choice(first_id);
    return chosen ? chosen - first_id : -1;
}

// The e_ownerdraw clause of the colour lists: paints the item as the swatch
// of its palette colour. False for any other event or control.
bool prop_paint_swatch(PropertiesContext& p, Dialog& win, const Event& e, int colour_list_id);
// The Cancel and close-request clause of the properties dialogs: every mark
// is removed; the dialog then closes as cancelled (always false, so that
// the default processing runs).
bool prop_unmark_on_cancel(PropertiesContext& p, const Event& e);
// The tool-tip settings, while the program keeps them.
std::optional<TipSettings> prop_tip_settings(PropertiesContext& p);

}  // namespace vp
