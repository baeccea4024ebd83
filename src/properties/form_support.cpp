/*
 * Gives dialog handlers clauses for swatch painting and for cancelling, and reads the tool-tip
 * settings if a service holds them.
 */
#include "properties/form_support.h"

#include "dialogs/dialog_registry.h"
#include "properties/context.h"
#include "store/unmark.h"

namespace vp {

bool prop_paint_swatch(PropertiesContext& p, Dialog& win, const Event& e, int colour_list_id) {
    if (e.kind != e_ownerdraw || e.control_id != colour_list_id || !win.owner_painter()) return false;
    return dlgs_paint_swatch(p, e.item, *win.owner_painter(), e.rect);
}

bool prop_unmark_on_cancel(PropertiesContext& p, const Event& e) {
    // Control 2 is the Cancel button; closing the window by other means must drop the marks as
    // well.
    if (e.is_clicked(2) || e.kind == e_closerequest) mark_unmark_all(p);
    return false;
}

std::optional<TipSettings> prop_tip_settings(PropertiesContext& p) {
    if (MenuSettingsService* m = p.services.menu_settings) return m->tip_get_settings();
    return std::nullopt;
}

}  // namespace vp
