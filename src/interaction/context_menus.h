// The view's context menus: which one a right click opens and the record
// that tells its commands what they act on.
#pragma once

#include <cstdint>

#include "formats/command_ids.h"

namespace vp {

struct InteractionContext;

// Shows context menu `menu` at the diagram point (x, y), owned by the main
// window, after adding the record popup_menu_inst_(first, second); the
// command chosen is sent to the main window as a menu command once the menu
// has closed. A menu closed without a choice leaves its record, which the
// next press in the view removes (and is swallowed by).
void view_popup_menu(InteractionContext& p, int32_t menu, int32_t x, int32_t y, uint16_t first, uint16_t second);

}  // namespace vp
