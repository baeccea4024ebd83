#include "store/menu_state.h"

#include "platform/menu_bar_service.h"
#include "store/context.h"
#include "store/params.h"
#include "store/shell_service.h"

namespace vp {

void menu_check(StoreContext& p, int32_t tag, int32_t on) {
    auto& t = p.menu.checked;
    bool now = t.first_with_key(uint32_t(tag)) != nullptr;
    bool want = on != 0;
    if (want && !now) t.append(MenuCheckedRec{tag});
    if (!want && now) t.remove_all([&](const MenuCheckedRec& r) { return r.tag == tag; });
    if (p.services.menu_bar) p.services.menu_bar->menu_show_check(tag, want);
}

int32_t menu_is_checked(const StoreContext& p, int32_t tag) {
    return p.menu.checked.first_with_key(uint32_t(tag)) ? 1 : 0;
}

int32_t menu_toggle(StoreContext& p, int32_t tag) {
    int32_t state = menu_is_checked(p, tag) ? 0 : 1;
    menu_check(p, tag, state);
    return state;
}

void doc_sync_menu_check(StoreContext& p, int32_t key, int32_t menu_item, int32_t sense) {
    if (key == param_invert_colours) {
        // The Invert command switches the inversion and its check mark.
        int32_t v = doc_get_param(p.doc, param_invert_colours) != 0 ? 1 : 0;
        if (v != menu_is_checked(p, mid_invert) && p.services.shell)
            p.services.shell->app_send_menu_command(mid_invert);
        return;
    }
    int32_t v = doc_get_param(p.doc, key) != 0 ? 1 : 0;
    menu_check(p, menu_item, sense == 1 ? v : 1 - v);
}

void doc_sync_menu_checks(StoreContext& p) {
    menu_check(p, mid_sequence_shown, 0);
    doc_sync_menu_check(p, param_invert_colours, mid_invert, 1);
    doc_sync_menu_check(p, param_links_hidden, mid_links_hidden, 1);
    doc_sync_menu_check(p, param_file_locked, mid_lock, 1);
    doc_sync_menu_check(p, param_points_show_xy, mid_points_show_xy, 1);
}

}  // namespace vp
