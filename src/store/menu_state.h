// The menu-state service: where the program's on/off switches live. Every
// switch of the user interface is the check mark of a main-menu item, and
// every part that needs a switch asks this service (menu_is_checked), never
// the menu bar. The service also records which main-menu items it has
// greyed, copies the main menu's state onto a text window's menu, and
// greys or enables items in the focused text window's menu. The menu bar
// shows what the service holds through the menu bar service
// (platform/menu_bar_service.h); a text window's menu is found through its
// window (menu_bar_of_window).
//
// The five tables are built with the program and live until it ends;
// nothing of them is written to a file. A tag stands at most once in
// `checked` and at most once in `disabled`: each store first removes every
// record of its tag.
#pragma once

#include <cstdint>

#include "formats/command_ids.h"
#include "formats/fact_table.h"

class QWidget;

namespace vp {

struct StoreContext;
class MenuBarService;

// One menu item's tag: its command id.
struct MenuCheckedRec {
    int32_t tag = 0;
    friend bool operator==(const MenuCheckedRec&, const MenuCheckedRec&) = default;
};

struct MenuState {
    MenuState();
    static uint64_t key(const MenuCheckedRec& r) { return uint64_t(uint32_t(r.tag)); }
    // checkable_menu_: the tags whose check mark is a switch; never changes.
    FactTable<MenuCheckedRec> checkable{FactKind::many, key};
    // is_checked_: the tags that carry a check mark now.
    FactTable<MenuCheckedRec> checked{FactKind::many, key};
    // is_disabled_: the main-menu tags this service has greyed.
    FactTable<MenuCheckedRec> disabled{FactKind::many, key};
    // object_menu_: commands that act on the diagram only.
    FactTable<MenuCheckedRec> object_menu{FactKind::many, key};
    // tw_menu_: commands that act in a text window only.
    FactTable<MenuCheckedRec> tw_menu{FactKind::many, key};
};

// Sets the item's check mark in the main menu (shown for any non-zero on)
// and records the tag as checked only when on is 1.
void menu_check(StoreContext& p, int32_t tag, int32_t on);
// 1 when item tag carries its check mark, else 0.
int32_t menu_is_checked(const StoreContext& p, int32_t tag);
// Flips the check mark of item tag; answers the new state (1 or 0).
int32_t menu_toggle(StoreContext& p, int32_t tag);
// Unchecks first..last (ascending) and checks tag; false, changing nothing,
// when tag lies outside first..last.
bool menu_check_radio(StoreContext& p, int32_t first, int32_t last, int32_t tag);
// The distance from first of the first checked tag among first ..
// first + count - 1; 0 when none is checked.
int32_t menu_checked_offset(const StoreContext& p, int32_t first, int32_t count);
// on 1 enables tag (tag 0: every tag this service greyed, the record
// emptied); on 0 greys tag and records it. False for any other on.
bool menu_enable(StoreContext& p, int32_t tag, int32_t on);
void menu_disable(StoreContext& p, int32_t tag);
// 0 when this service greyed tag, else 1.
int32_t menu_is_enabled(const StoreContext& p, int32_t tag);
// Enable (on non-zero) or grey the item in the focused text window's menu;
// nothing when no text window has the focus. Nothing is recorded.
void menu_tw_enable(StoreContext& p, int32_t tag, int32_t on);
void menu_tw_disable(StoreContext& p, int32_t tag);
// Gives a text window's menu the main menu's state: what this service
// greyed is greyed there, the text commands are enabled in both, the
// diagram-only commands greyed in both (recorded for the main menu), and
// the switches' check marks copied.
void menu_apply_to_window(StoreContext& p, QWidget* window);
void menu_apply_to_menu(StoreContext& p, MenuBarService& menu);

// Sets the menu check marks that mirror document parameters.
void doc_sync_menu_checks(StoreContext& p);
void doc_sync_menu_check(StoreContext& p, int32_t key, int32_t menu_item, int32_t sense);

}  // namespace vp
