/*
 * Connects the view's mouse events to the free functions that carry out presses, moves and
 * releases, and supplies the Qt clock, menus and dialogs those functions call. mouse_install puts
 * a MouseHandler and the ports into p.services as plain pointers, while p.mouse.owner keeps the
 * objects alive. The handler's methods pass their context on with each call, so the state lives in
 * the context and not in the handler. A double click runs from the handler through
 * mouse_double_click, which repeats the hit test and sets the mark, to the installed
 * ItemDialogsService. The mark has to come first, because the property dialogs are opened without
 * an id.
 */
#include "interaction/mouse_handler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QMenu>
#include <QThread>

#include <chrono>

#include "interaction/context.h"
#include "interaction/cursors.h"
#include "interaction/feedback.h"
#include "interaction/hit_test.h"
#include "interaction/item_dialogs_service.h"
#include "interaction/mouse_handling.h"
#include "links/label_boxes.h"
#include "formats/codec.h"
#include "platform/draw_context.h"
#include "platform/event_target.h"
#include "platform/menus.h"
#include "properties/link_dialogs.h"
#include "properties/object_dialog.h"
#include "properties/shape_dialogs.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/shell_service.h"
#include "store/unmark.h"
#include "view/view_events.h"
#include "view/view_position.h"
#include "view/view_window.h"

namespace vp {

namespace {

// Diagram points farther out than this come from a pointer far outside the
// window (the capture delivers those too) or a broken mapping; the handling
// takes no such point.
inline constexpr int32_t coordinate_limit = 1 << 28;

// An adapter from the service interface to the free functions. Where a member and a free function
// share a name, the vp:: prefix is needed: inside the class the member hides the free function.
class MouseHandler final : public MouseService {
public:
    explicit MouseHandler(InteractionContext& p) : p_(p) {}

    void mouse_set_cursor(int32_t cursor_no, int32_t status_text) override {
        vp::mouse_set_cursor(p_, cursor_no, status_text);
    }
    // Gives nothing when no level in the valid range is current, when the hit test has no answer,
    // or when either coordinate lies beyond the limit. The limit itself, 268435456, still passes.
    // The level is checked first, so the hit test runs only on a valid level.
    std::optional<MouseHit> mouse_locate(QPoint device_point) override {
        const int32_t level = mouse_current_level(p_);
        if (level < pos_level_min || level > pos_level_max) return std::nullopt;
        const std::optional<MouseHit> hit = mouse_hit_at_device(p_, device_point);
        if (!hit || std::abs(hit->x) > coordinate_limit || std::abs(hit->y) > coordinate_limit) return std::nullopt;
        return hit;
    }
    bool mouse_move(int32_t hit_code, int32_t keys, int32_t second_id, int32_t x, int32_t y) override {
        return vp::mouse_move(p_, hit_code, keys, second_id, x, y);
    }
    void mouse_show_tip(int32_t hit_code, int32_t first_id) override { vp::mouse_show_tip(p_, hit_code, first_id); }
    void mouse_show_position(int32_t show, int32_t level, int32_t x, int32_t y) override {
        vp::mouse_show_position(p_, show, level, x, y);
    }
    void mouse_down(int32_t hit_code, int32_t keys, int32_t button, int32_t first_id, int32_t second_id, int32_t x,
                    int32_t y) override {
        vp::mouse_down(p_, hit_code, keys, button, first_id, second_id, x, y);
    }
    bool mouse_up(int32_t hit_code, int32_t keys, int32_t button, int32_t first_id, int32_t second_id, int32_t x,
                  int32_t y) override {
        return vp::mouse_up(p_, hit_code, keys, button, first_id, second_id, x, y);
    }
    bool mouse_double_click(const MouseHit& hit, int32_t keys, int32_t button) override {
        return vp::mouse_double_click(p_, hit, keys, button);
    }
    void mouse_release_lost() override {
        // The moves an auto-scroll step sends itself carry no button.
        if (!p_.mouse.autoscrolling) mouse_abandon_gesture(p_);
    }
    void mouse_xor_end() override { vp::mouse_xor_end(p_); }
    bool mouse_hit_test_prepared() override { return vp::mouse_hit_test_prepared(p_); }
    bool mouse_prepare_hit_test(uint32_t count) override { return vp::mouse_prepare_hit_test(p_, count); }

private:
    InteractionContext& p_;
};

// Owns what mouse_install creates. A port that was already installed leaves its member here null,
// since its owner is elsewhere.
struct Installed {
    std::shared_ptr<MouseHandler> handler;
    std::shared_ptr<QtMouseClock> clock;
    std::shared_ptr<QtMenuPresenter> menus;
    std::shared_ptr<QtItemDialogs> dialogs;
    std::shared_ptr<QtListPrompter> lists;
};

}  // namespace

// ---- the shared steps of the handlers

int32_t mouse_current_level(const InteractionContext& p) { return view_get_position(p).level; }

// Works by changing the real mark lists for the length of one hit test: copy them, take marks out,
// test, then rebuild them from the copies. Marked links are left alone. The window check comes
// before the first change, so the early return has nothing to restore.
std::optional<MouseHit> mouse_item_hit(InteractionContext& p, int32_t x, int32_t y, bool every_mark) {
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return std::nullopt;
    Registry& reg = p.registry;
    const std::vector<MarkedIdRec> objects = reg.marked_obj.to_vector(), shapes = reg.marked_shape.to_vector();
    if (every_mark) {
        reg.marked_obj.clear();
        reg.marked_shape.clear();
    } else {
        // Other marked objects and shapes stay in the lists, so their handles can still answer the
        // hit test.
        reg.marked_shape.remove_all([&](const MarkedIdRec& m) { return doc_is_marking_shape_id(p.doc, m.id); });
    }
    // The hit test takes the same place twice, as a diagram point and as a device point, so the
    // device point is derived from x and y through the view's mapping.
    const Pnt device = w->draw_context().mapping().to_device(Pnt{x, y});
    const MouseHit hit = mouse_hit_test(p, x, y, mouse_current_level(p), QPoint(device.x, device.y));
    // Both lists are emptied before the copies go back, otherwise marks that stayed in for the
    // test would appear twice. Do not return between the removal above and this restore, or the
    // user's marks are lost.
    reg.marked_obj.clear();
    reg.marked_shape.clear();
    for (const MarkedIdRec& m : objects) reg.marked_obj.append(m);
    for (const MarkedIdRec& m : shapes) reg.marked_shape.append(m);
    return hit;
}

// Only the coordinates of hit are used; its code and ids are replaced by those of the second hit
// test. Marks are cleared inside the matching cases and not before the switch, so a code that
// falls to default leaves them untouched.
bool mouse_double_click(InteractionContext& p, const MouseHit& hit, int32_t keys, int32_t button) {
    ItemDialogsService* dialogs = p.services.item_dialogs;
    if (!dialogs || keys != 0 || button != mouse_button_left) return false;
    const std::optional<MouseHit> item = mouse_item_hit(p, hit.x, hit.y, true);
    if (!item) return false;
    const uint16_t a = uint16_t(item->first_id), b = uint16_t(item->second_id);
    Registry& reg = p.registry;
    switch (item->hit_code) {
    case hit_object:
    case hit_object_action:
    case hit_object_no_action:
        mark_unmark_all(p);
        reg.marked_obj.append(MarkedIdRec{a});
        break;
    case hit_link:
    case hit_label:
        mark_unmark_all(p);
        reg.marked_link.append(MarkedLinkRec{a, b});
        break;
    case hit_shape:
        mark_unmark_all(p);
        reg.marked_shape.append(MarkedIdRec{a});
        break;
    default: return false;
    }
    // Passes on the new hit, not the caller's, so the dialog opened matches the kind of item just
    // marked.
    return dialogs->view_double_click(*item, keys, button);
}

// The check mark of the menu item is the running state; there is no separate flag here to keep in
// step with it.
bool mouse_slideshow_running(const InteractionContext& p) { return menu_is_checked(p, mid_start_slideshow) != 0; }

// The shell service must be installed before the first call.
void mouse_send_command(InteractionContext& p, int32_t id) {
    p.services.shell->app_send_menu_command(id);
}

std::optional<LabelPtRec> mouse_drawn_link(const InteractionContext& p, uint16_t from, uint16_t to) {
    return link_get_drawn_box(p, from, to);
}

// The fallback is a temporary prompter that needs only the context, so this also works before
// mouse_install has run.
std::optional<int32_t> mouse_choose_from_list(InteractionContext& p, const std::string& title,
                                              const std::vector<std::string>& items, int32_t selected) {
    if (ListPrompter* l = p.services.list_prompter) return l->choose_from_list(title, items, selected);
    return QtListPrompter(p).choose_from_list(title, items, selected);
}

// ---- the ports of the running program

QtMouseClock::QtMouseClock() {
    start_ns_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                    .count();
}

// Counts from the clock's construction and drops fractions: 2,999,999 ns gives 2. The steady clock
// does not jump when the system time is changed, so differences between two readings are true
// durations.
int64_t QtMouseClock::now_ms() {
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    return (now - start_ns_) / 1000000;
}

// Blocks the calling thread, and no events are handled meanwhile; 30 becomes 300 ms. The test for
// n > 0 also keeps a negative count from turning into a huge unsigned wait.
void QtMouseClock::wait_centiseconds(int32_t n) {
    if (n > 0) QThread::msleep(10UL * uint32_t(n));
}

// Event handlers run inside this call and may change or close windows, which is why the
// auto-scroll loop fetches the view window again afterwards.
void QtMouseClock::process_events() { QCoreApplication::processEvents(); }

// Without a main window or a view it returns 0, which callers read as a menu closed without a
// choice.
int32_t QtMenuPresenter::popup_menu(int32_t menu_id, QPoint view_point) {
    const MainInstRec* main = p_.registry.main_inst.first();
    ViewWindow* view = view_get_view_inst(p_);
    if (!main || !main->window || !view) return 0;
    // Right-aligned at the point: the menu opens to its left.
    return menu_run_context(menu_id, main->window, view->client_to_screen(view_point), MenuPlace::right_aligned);
}

std::optional<int32_t> QtListPrompter::choose_from_list(const std::string& title,
                                                       const std::vector<std::string>& items, int32_t selected) {
    const MainInstRec* main = p_.registry.main_inst.first();
    QStringList list;
    for (const std::string& item : items) list << to_qstring(item);
    QInputDialog dialog(main ? main->window : nullptr);
    dialog.setWindowTitle(to_qstring(title));
    dialog.setLabelText(QString());
    dialog.setOptions(QInputDialog::UseListViewForComboBoxItems);
    dialog.setComboBoxItems(list);
    // A position outside the list is ignored and the dialog keeps its own initial selection: with
    // three items, 0 to 2 are applied and 3 or -1 are not.
    if (selected >= 0 && selected < list.size()) dialog.setTextValue(list[selected]);
    // Has to come before exec, which runs its own event loop until the dialog closes.
    release_mouse_before_modal();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The dialog returns the chosen text, not its position, so the text is looked up in the list:
    // with A, B, C and B chosen, the result is 1.
    const qsizetype at = list.indexOf(dialog.textValue());
    if (at < 0) return std::nullopt;
    return int32_t(at);
}

// Replaces the mouse service unconditionally but fills the other slots only when empty, so a
// test's own ports must be set beforehand. Call it once per context: the slots hold plain
// pointers, and assigning a new owner releases the ports of an earlier call.
void mouse_install(InteractionContext& p) {
    auto installed = std::make_shared<Installed>();
    installed->handler = std::make_shared<MouseHandler>(p);
    p.services.mouse = installed->handler.get();
    if (!p.services.mouse_clock) {
        installed->clock = std::make_shared<QtMouseClock>();
        p.services.mouse_clock = installed->clock.get();
    }
    if (!p.services.menu_presenter) {
        installed->menus = std::make_shared<QtMenuPresenter>(p);
        p.services.menu_presenter = installed->menus.get();
    }
    if (!p.services.item_dialogs) {
        installed->dialogs = std::make_shared<QtItemDialogs>(p);
        p.services.item_dialogs = installed->dialogs.get();
    }
    if (!p.services.list_prompter) {
        installed->lists = std::make_shared<QtListPrompter>(p);
        p.services.list_prompter = installed->lists.get();
    }
    // Erasing the type to void is sound because shared_ptr remembers how to destroy Installed.
    // Without this line the ports would die at the end of the function.
    p.mouse.owner = installed;
}

namespace {

// Null when no main instance is registered; the dialog functions receive that as it is.
QWidget* main_window(InteractionContext& p) {
    const MainInstRec* main = p.registry.main_inst.first();
    return main ? main->window : nullptr;
}

}  // namespace

void QtItemDialogs::obj_open_properties() { vp::obj_open_properties(p_, main_window(p_)); }
void QtItemDialogs::link_open_properties() { vp::link_open_properties(p_, main_window(p_)); }
void QtItemDialogs::shape_open_properties() { vp::shape_open_properties(p_, main_window(p_)); }

// Tests button and keys itself because the service can be called without going through
// mouse_double_click. It also accepts hit_shape_inside, which mouse_double_click turns down
// earlier. True means a dialog function was called, whatever the user then did in it.
bool QtItemDialogs::view_double_click(const MouseHit& hit, int32_t keys, int32_t button) {
    if (button != mouse_button_left || keys != 0) return false;
    switch (hit.hit_code) {
    case hit_object:
    case hit_object_action:
    case hit_object_no_action: obj_open_properties(); return true;
    case hit_link:
    case hit_label: link_open_properties(); return true;
    case hit_shape:
    case hit_shape_inside: shape_open_properties(); return true;
    default: return false;
    }
}

}  // namespace vp
