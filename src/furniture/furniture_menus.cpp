/*
 * Runs a context menu modally and returns the command picked, or 0 when the menu is dismissed or
 * its template raises a MenuError.
 */
#include "furniture/furniture_menus.h"

#include <QMenu>

#include "platform/menus.h"

namespace vp {

int32_t furniture_popup(int32_t menu_id, QWidget* owner, QPoint screen_point) {
    MenuTemplate menu;
    try {
        menu = load_menu_template(menu_id);
    } catch (const MenuError&) {
        return 0;
    }
    int32_t chosen = 0;
    CommandMenus built(menu, owner, [&](int id) { chosen = id; });
    QMenu* popup = built.context_menu();
    popup->exec(screen_point);
    delete popup;
    return chosen;
}

}  // namespace vp
