/*
 * Answers a menu command by finding its id in the main menu's template, reducing the item's text
 * to what is displayed, and showing that behind a fixed prefix in the status window.
 */
#include "commands/not_built.h"

#include "commands/context.h"
#include "files/furniture_service.h"
#include "formats/command_ids.h"
#include "platform/menus.h"

namespace vp {

std::string cmd_menu_item_text(int32_t id) {
    // Loaded on the first call and kept for later ones.
    static const MenuTemplate menu = load_menu_template(menu_main);
    const MenuEntry* e = menu.find(id);
    if (!e) return "";
    std::string out;
    const std::string& text = e->text;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t') break;
        if (text[i] == '&') {
            // "&&" shows one ampersand.
            if (i + 1 < text.size() && text[i + 1] == '&') out += text[++i];
            // A single mark is dropped: "&Open\tCtrl+O" gives "Open".
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string cmd_not_built_line(int32_t id) { return "not built yet: " + cmd_menu_item_text(id); }

ClauseOutcome cmd_not_built_yet(CommandsContext& p, int32_t id) {
    if (FurnitureService* f = p.services.furniture) f->status_show_text(cmd_not_built_line(id));
    return ClauseOutcome::handled;
}

}  // namespace vp
