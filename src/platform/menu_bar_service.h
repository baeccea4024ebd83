// What the program's logic asks of the menu bar (the menu bar itself is
// platform/menus.h).
#pragma once

#include <cstdint>

class QWidget;

namespace vp {

// The menu bar's look, as the menu-state store and the menu refresh change
// it.
class MenuBarService {
public:
    virtual ~MenuBarService() = default;
    // Shows or hides the check mark of item id.
    virtual void menu_show_check(int32_t id, bool checked) = 0;
    // Enables or greys item id (items marked grey stay grey).
    virtual void menu_enable(int32_t id, bool enabled) = 0;
};

// The menu bar of a program window (the main window or a text window),
// null when it has none.
MenuBarService* menu_bar_of_window(QWidget* window);

}  // namespace vp
