#include "store/menu_state.h"

#include "app/program.h"
#include "platform/menus.h"

namespace vp {

void menu_check(Program& p, int32_t tag, int32_t on) {
    auto& t = p.menu.checked;
    bool now = t.first_with_key(uint32_t(tag)) != nullptr;
    bool want = on != 0;
    if (want && !now) t.append(MenuCheckedRec{tag});
    if (!want && now) t.remove_all([&](const MenuCheckedRec& r) { return r.tag == tag; });
    if (p.services.menu_bar) p.services.menu_bar->menu_show_check(tag, want);
}

int32_t menu_is_checked(const Program& p, int32_t tag) {
    return p.menu.checked.first_with_key(uint32_t(tag)) ? 1 : 0;
}

int32_t menu_toggle(Program& p, int32_t tag) {
    int32_t state = menu_is_checked(p, tag) ? 0 : 1;
    menu_check(p, tag, state);
    return state;
}

}  // namespace vp
