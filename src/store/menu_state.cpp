/*
 * Keeps the check marks and the greying of menu items in tables and passes changes on to the menu
 * bar when there is one. Questions are answered from the tables, so the switches work without a
 * menu bar. menu_check and menu_enable remove a tag's old record before they store a new one.
 * Document parameters are mirrored into check marks, and menu_apply_to_menu replays the tables
 * onto a text window's menu.
 */
#include "store/menu_state.h"

#include <initializer_list>
#include <vector>

#include "platform/menu_bar_service.h"
#include "store/context.h"
#include "store/params.h"
#include "store/shell_service.h"

namespace vp {

namespace {

// Appends without looking for a tag already there, so a list must name each tag once; the
// constructor calls it on empty tables.
void fill(FactTable<MenuCheckedRec>& t, std::initializer_list<int32_t> tags) {
    for (int32_t tag : tags) t.append(MenuCheckedRec{tag});
}

// The cast must give the same key as MenuState::key, which also goes through uint32_t; otherwise a
// negative tag would be missed.
bool holds(const FactTable<MenuCheckedRec>& t, int32_t tag) { return t.first_with_key(uint32_t(tag)) != nullptr; }

void remove_tag(FactTable<MenuCheckedRec>& t, int32_t tag) {
    t.remove_all([tag](const MenuCheckedRec& r) { return r.tag == tag; });
}

// Copies the tags out, so that a caller can change the table, directly or through menu_enable,
// while it walks a list that stays as it was.
std::vector<int32_t> tags_of(const FactTable<MenuCheckedRec>& t) {
    std::vector<int32_t> out;
    for (const MenuCheckedRec& r : t.each()) out.push_back(r.tag);
    return out;
}

MenuBarService* focused_text_window_menu(const StoreContext& p) {
    const FocusedTwRec* tw = p.registry.focused_tw.first();
    return tw && tw->window ? menu_bar_of_window(tw->window) : nullptr;
}

}  // namespace

MenuState::MenuState() {
    fill(checkable, {10788, 10798, 10800, 10821, 10825, 10826, 10827, 10842, 10843, 10844, 10852, 10855, 10856,
                     10879, 10880, 10885, 10886, 10887, 10893, 10889, 10890, 10891, 10892, 10894, 10895, 10900});
    // The three items the menu resource shows checked, so that record and
    // menu agree at start.
    fill(checked, {10842, 10900, 10798});
    fill(object_menu, {10766, 10768, 10767, 10769, 10859, 10860, 10861, 10862, 10863, 10864});
    fill(tw_menu, {10765, 10773, 10774, 10775, 10804, 10805, 10806, 10801, 10802});
}

void menu_check(StoreContext& p, int32_t tag, int32_t on) {
    remove_tag(p.menu.checked, tag);
    if (on == 1) p.menu.checked.append(MenuCheckedRec{tag});
    if (p.services.menu_bar) p.services.menu_bar->menu_show_check(tag, on != 0);
}

int32_t menu_is_checked(const StoreContext& p, int32_t tag) { return holds(p.menu.checked, tag) ? 1 : 0; }

int32_t menu_toggle(StoreContext& p, int32_t tag) {
    // The new state is derived from the record, not from what the menu bar shows.
    int32_t state = menu_is_checked(p, tag) ? 0 : 1;
    menu_check(p, tag, state);
    return state;
}

bool menu_check_radio(StoreContext& p, int32_t first, int32_t last, int32_t tag) {
    if (tag < first || tag > last) return false;
    // Clearing the whole range, tag included, and then setting tag leaves exactly one item of it
    // checked. For 1 to 3 with tag 2, three marks go off and then 2 goes on.
    for (int32_t t = first; t <= last; ++t) menu_check(p, t, 0);
    menu_check(p, tag, 1);
    return true;
}

int32_t menu_checked_offset(const StoreContext& p, int32_t first, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (menu_is_checked(p, first + i)) return i;
    // This is the same answer as when first itself is checked, so having none checked counts as
    // the first choice.
    return 0;
}

bool menu_enable(StoreContext& p, int32_t tag, int32_t on) {
    MenuBarService* bar = p.services.menu_bar;
    if (on == 1 && tag == 0) {
        for (int32_t t : tags_of(p.menu.disabled)) {
            remove_tag(p.menu.disabled, t);
            if (bar) bar->menu_enable(t, true);
        }
        return true;
    }
    // Refused before any record is removed, so an unknown value leaves both the table and the bar
    // unchanged.
    if (on != 0 && on != 1) return false;
    remove_tag(p.menu.disabled, tag);
    if (on == 0) p.menu.disabled.append(MenuCheckedRec{tag});
    if (bar) bar->menu_enable(tag, on == 1);
    return true;
}

void menu_disable(StoreContext& p, int32_t tag) { menu_enable(p, tag, 0); }

int32_t menu_is_enabled(const StoreContext& p, int32_t tag) { return holds(p.menu.disabled, tag) ? 0 : 1; }

void menu_tw_enable(StoreContext& p, int32_t tag, int32_t on) {
    if (MenuBarService* menu = focused_text_window_menu(p)) menu->menu_enable(tag, on != 0);
}

void menu_tw_disable(StoreContext& p, int32_t tag) { menu_tw_enable(p, tag, 0); }

void menu_apply_to_menu(StoreContext& p, MenuBarService& menu) {
    // The greying as it stood before the text and diagram commands change it.
    for (int32_t tag : tags_of(p.menu.disabled)) menu.menu_enable(tag, false);
    // Must follow the loop above: a text command greyed in the main menu is first greyed here too,
    // then enabled in both, and menu_enable drops its record from disabled.
    for (int32_t tag : tags_of(p.menu.tw_menu)) {
        menu_enable(p, tag, 1);
        menu.menu_enable(tag, true);
    }
    for (int32_t tag : tags_of(p.menu.object_menu)) {
        menu_disable(p, tag);
        menu.menu_enable(tag, false);
    }
    // Tags outside checkable are not touched, so their marks in the text window's menu stay as
    // they were.
    for (int32_t tag : tags_of(p.menu.checkable)) menu.menu_show_check(tag, menu_is_checked(p, tag) != 0);
}

void menu_apply_to_window(StoreContext& p, QWidget* window) {
    if (MenuBarService* menu = window ? menu_bar_of_window(window) : nullptr) menu_apply_to_menu(p, *menu);
}

void doc_sync_menu_check(StoreContext& p, int32_t key, int32_t menu_item, int32_t sense) {
    if (key == param_invert_colours) {
        // The Invert command switches the inversion and its check mark.
        int32_t v = doc_get_param(p.doc, param_invert_colours) != 0 ? 1 : 0;
        // Because the command flips the state, it is sent only when parameter and check mark
        // differ; sent while they agree, it would part them. menu_item and sense play no part in
        // this branch.
        if (v != menu_is_checked(p, mid_invert) && p.services.shell)
            p.services.shell->app_send_menu_command(mid_invert);
        return;
    }
    int32_t v = doc_get_param(p.doc, key) != 0 ? 1 : 0;
    // With sense 1 the mark follows the parameter, and any other sense reverses it: a parameter of
    // 5 counts as 1, which sense 0 turns into 0, unchecked.
    menu_check(p, menu_item, sense == 1 ? v : 1 - v);
}

void doc_sync_menu_checks(StoreContext& p) {
    // This mark is cleared outright, without consulting a parameter.
    menu_check(p, mid_sequence_shown, 0);
    doc_sync_menu_check(p, param_invert_colours, mid_invert, 1);
    doc_sync_menu_check(p, param_links_hidden, mid_links_hidden, 1);
    doc_sync_menu_check(p, param_file_locked, mid_lock, 1);
    doc_sync_menu_check(p, param_points_show_xy, mid_points_show_xy, 1);
}

}  // namespace vp
