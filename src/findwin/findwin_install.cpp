/*
 * Each command opens its dialog over the main window; p is captured by reference, so it must
 * outlive the menu's handlers.
 */
#include "findwin/findwin_install.h"

#include "findwin/find_dialogs.h"
#include "formats/command_ids.h"
#include "properties/context.h"
#include "util/command_table.h"
#include "util/readers.h"

namespace vp {

std::shared_ptr<void> findwin_install(PropertiesContext& p, CommandTable& menu) {
    auto objects = std::make_shared<FindObjectsState>();
    FindObjectsState* s = objects.get();
    // The handler holds only a raw pointer to the state, so it may run only while the returned
    // pointer lives.
    menu.fill("findwin", mid_find_objects,
              [&p, s](int32_t) { return outcome(findobj_dialog(p, *s, util_main_window(p.registry))); });
    menu.fill("findwin", mid_find_links,
              [&p](int32_t) { return outcome(findlink_dialog(p, util_main_window(p.registry))); });
    return objects;
}

}  // namespace vp
