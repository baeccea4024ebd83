// The menu-state store: which main-menu items carry their check mark. The
// program's logic asks this store, never the menu bar; the menu bar shows
// what the store holds through the menu bar service (platform/menus.h).
#pragma once

#include <cstdint>

#include "platform/command_ids.h"
#include "platform/fact_table.h"

namespace vp {

struct StoreContext;

// menu_checked_: a main-menu item that carries its check mark.
struct MenuCheckedRec {
    int32_t tag = 0;
    friend bool operator==(const MenuCheckedRec&, const MenuCheckedRec&) = default;
};

struct MenuState {
    FactTable<MenuCheckedRec> checked{FactKind::many, [](const MenuCheckedRec& r) { return uint64_t(uint32_t(r.tag)); }};
};

// Checks (on != 0) or unchecks item tag and remembers it.
void menu_check(StoreContext& p, int32_t tag, int32_t on);
// 1 when item tag carries its check mark, else 0.
int32_t menu_is_checked(const StoreContext& p, int32_t tag);
// Flips the check mark of item tag; answers the new state (1 or 0).
int32_t menu_toggle(StoreContext& p, int32_t tag);

// Sets the menu check marks that mirror document parameters.
void doc_sync_menu_checks(StoreContext& p);
void doc_sync_menu_check(StoreContext& p, int32_t key, int32_t menu_item, int32_t sense);

}  // namespace vp
