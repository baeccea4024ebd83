/*
 * Draws the tool bar and turns mouse events on it into tool choices, menu commands and property
 * changes for the marked items. Qt events become program events for win_shapebar_eh: a left press
 * records the slot and the pressed button, and the release runs that button. The button state
 * lives in p.toolbox, not in the widget, so it outlasts a closed bar. Changes to it are followed
 * by toolbox_publish_tools, which works out the current tools afresh and passes them on.
 */
#include "furniture/toolbox_window.h"

#include <QMouseEvent>
#include <QPainter>

#include "files/settings.h"
#include "furniture/button_art.h"
#include "furniture/context.h"
#include "marking/change_property.h"
#include "objects/object_labels.h"
#include "platform/cursors.h"
#include "platform/menus.h"
#include "properties/outside_services.h"
#include "store/current_tools.h"
#include "store/menu_state.h"
#include "util/readers.h"
#include "view/view_events.h"
#include "util/run_time_error.h"
#include "view/window_readers.h"

namespace vp {

namespace {

constexpr const char* toolbox_key = "Toolbox";
constexpr int32_t grabber_cursor = 11118;
constexpr int32_t toolbox_help_topic = 102;

// Falls back to lying, as toolbox_hit_test does, so painting and clicking use the same grid while
// there is no position.
int32_t orientation(const FurnitureContext& p) { return p.toolbox.position ? p.toolbox.position->orientation : 1; }

void place_window(FurnitureContext& p, ToolboxWindow& w) {
    if (!p.toolbox.position) return;
    const ToolboxPosition& at = *p.toolbox.position;
    w.setGeometry(QRect(QPoint(at.x, at.y), toolbox_client_size(at.orientation)));
    w.update();
}

// Reads the position once a run; a setting of the wrong form gives the
// default place, which is stored so that the exit writes it back whole.
void load_position(FurnitureContext& p) {
    if (p.toolbox.position) return;
    const std::vector<int32_t> list = file_get_setting_list(p, toolbox_key, toolbox_default_setting);
    std::optional<ToolboxPosition> at = toolbox_position_from_setting(list);
    // A wrong length or a clamped orientation writes the setting back: {10, 20, 5} is stored as
    // {10, 20, 1}, and a list of two numbers becomes {0, 0, 1}. list[2] is read only when the
    // length is known to be 3.
    if (!at || list[2] != at->orientation) {
        if (!at) at = toolbox_position_from_setting(toolbox_default_setting);
        file_set_setting_list(p, toolbox_key, {at->x, at->y, at->orientation});
    }
    p.toolbox.position = at;
}

void paint_slot(FurnitureContext& p, QPainter& painter, int32_t slot, qreal ratio) {
    const ToolboxButtonRec* row = toolbox_shown_at(p.toolbox, slot);
    if (!row) return;
    const int32_t pressed = toolbox_slot_pressed(p.toolbox, slot) ? 1 : 0;
    const QPoint corner = toolbox_cell_rect(slot, orientation(p)).topLeft();
    const QPoint at = corner + QPoint(pressed, pressed);
    painter.drawPixmap(at, button_picture(row->bitmap, QSize(toolbox_cell_width, toolbox_cell_height), ratio));
    if (!pressed) return;
    // The pressed look: a dark frame on the top and left, a light one on the
    // bottom and right, drawn over the shifted picture.
    painter.setPen(QPen(QColor(64, 64, 64), 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(at, at + QPoint(0, 20));
    painter.drawLine(at, at + QPoint(22, 0));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(at + QPoint(0, 21), at + QPoint(24, 21));
    painter.drawLine(at + QPoint(24, 21), at + QPoint(24, 0));
}

bool anything_marked(const FurnitureContext& p) { return util_selection_kind(p.registry) != 0; }

// Control buttons act once and must not stay down. If slot 1 remained recorded, it would keep its
// pressed look, and press would take the next click as no change.
void reset_control_group(FurnitureContext& p) {
    p.toolbox.pressed.remove_all([](const ToolboxPressedRec& r) { return r.group == toolbox_group_control; });
    p.toolbox.pressed.append(ToolboxPressedRec{toolbox_no_button, toolbox_group_control});
}

void move_groups(FurnitureContext& p, std::initializer_list<int32_t> groups) {
    for (int32_t g : groups) toolbox_move_group_last(p.toolbox, g);
    toolbox_repaint(p);
}

void press(FurnitureContext& p, ToolboxWindow& w, QPoint at) {
    const ToolboxHit hit = toolbox_hit_test(p.toolbox.position, at);
    // Set before the early returns, so a click on a button that is already down still runs it on
    // release, for example to give other marked items the same line width.
    p.toolbox.captured = hit.slot;
    const ToolboxButtonRec* row = toolbox_shown_at(p.toolbox, hit.slot);
    if (!row) return;
    const int32_t group = row->group;
    if (toolbox_pressed_slot(p.toolbox, group) == hit.slot) return;
    p.toolbox.pressed.remove_first([=](const ToolboxPressedRec& r) { return r.group == group; });
    p.toolbox.pressed.append(ToolboxPressedRec{hit.slot, group});
    toolbox_publish_tools(p);
    // Draws at once, where update would wait for the event loop, so the pressed look is there
    // before the release runs the button.
    w.repaint();
}

// Runs the button that was pressed, wherever the pointer is let go, since the release point is not
// looked at. A slot beyond the last button has no row and does nothing.
void release(FurnitureContext& p) {
    const std::optional<int32_t> slot = p.toolbox.captured;
    p.toolbox.captured.reset();
    if (!slot) return;
    const ToolboxButtonRec* row = toolbox_shown_at(p.toolbox, *slot);
    if (!row) return;
    toolbox_run_button(p, row->group, *slot, row->value);
}

// Needs p.toolbox.dragging to be set, which the e_mouseup case checks. The bar stays put during
// the drag, so press and release share the same client coordinates. The new position is saved
// first because place_window reads it from the state.
void end_drag(FurnitureContext& p, ToolboxWindow& w, QPoint at) {
    const QPoint press = *p.toolbox.dragging;
    p.toolbox.dragging.reset();
    p.toolbox.captured.reset();
    platform_set_cursor(&w, 1);
    QWidget* view = w.parentWidget();
    const ToolboxPosition from = p.toolbox.position.value_or(ToolboxPosition{});
    // Without a parent the size is QSize(), which is -1 by -1, and the limits then put the corner
    // at (0, 0).
    toolbox_save_position(p, toolbox_dragged_position(from, press, at, view ? view->size() : QSize()));
    place_window(p, w);
}

void show_tip(FurnitureContext& p, ToolboxWindow& w, QPoint at) {
    const ToolboxHit hit = toolbox_hit_test(p.toolbox.position, at);
    const ToolboxButtonRec* row = toolbox_shown_at(p.toolbox, hit.slot);
    if (!row) return;
    const QRect area(w.mapToGlobal(hit.cell.topLeft()), hit.cell.size());
    tip_start(p, area, toolbox_toggle_label(p.toolbox, row->label), row->tooltip);
}

}  // namespace

ToolboxWindow::ToolboxWindow(FurnitureContext& p, QWidget* view) : QWidget(view), p_(p) {
    setWindowTitle("Shapebar");
    // The opaque attribute stops Qt clearing the background, so paintEvent has to fill the whole
    // area itself. Mouse tracking brings move events with no button held, which the tool tip
    // needs.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

// After toolbox_close the flag is already set when the delayed deletion arrives, so the closing
// steps run once either way.
ToolboxWindow::~ToolboxWindow() {
    // Destroyed with its parent, the view: the closing still runs.
    if (!closed) win_shapebar_eh(p_, *this, Event::of(e_destroy));
}

bool ToolboxWindow::deliver(const Event& e) {
    return util_run_guarded([&] { return win_shapebar_eh(p_, *this, e); }, false);
}

void ToolboxWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(192, 192, 192));
    for (int32_t slot = 1; slot <= toolbox_slots; ++slot) paint_slot(p_, painter, slot, devicePixelRatioF());
}

namespace {

Event toolbox_event(EventKind kind, const QMouseEvent* e) {
    Event ev = Event::of(kind);
    ev.point = e->position().toPoint();
    // A move event has no button of its own, so a held right button is read from buttons().
    // Anything else counts as left, a plain move included.
    ev.buttons = (e->button() == Qt::RightButton || (kind == e_mousemove && (e->buttons() & Qt::RightButton)))
                     ? mouse_right
                     : mouse_left;
    return ev;
}

}  // namespace

void ToolboxWindow::mousePressEvent(QMouseEvent* e) {
    if (!deliver(toolbox_event(e_mousedown, e))) QWidget::mousePressEvent(e);
}
void ToolboxWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (!deliver(toolbox_event(e_mouseup, e))) QWidget::mouseReleaseEvent(e);
}
void ToolboxWindow::mouseMoveEvent(QMouseEvent* e) {
    if (!deliver(toolbox_event(e_mousemove, e))) QWidget::mouseMoveEvent(e);
}
void ToolboxWindow::keyPressEvent(QKeyEvent* e) {
    // The view's scrolling and zoom keys work while the toolbox has the focus.
    if (EventTarget* view = event_target_of(parentWidget())) {
        Event ev = Event::of(e_keydown);
        ev.key = e->key();
        ev.modifiers = (e->modifiers() & Qt::ShiftModifier ? mod_shift : 0) |
                       (e->modifiers() & Qt::ControlModifier ? mod_ctrl : 0) |
                       (e->modifiers() & Qt::AltModifier ? mod_alt : 0);
        if (view->deliver(ev)) return;
    }
    QWidget::keyPressEvent(e);
}

bool win_shapebar_eh(FurnitureContext& p, ToolboxWindow& w, const Event& e) {
    switch (e.kind) {
    case e_mousemove: show_tip(p, w, e.point); return true;
    case e_mousedown:
        if (e.buttons & mouse_right) return true;
        // Slot 3 shows the Grabber in both sets, so the number is enough. Going round press()
        // leaves the pressed records alone, and the release then goes to end_drag.
        if (toolbox_hit_test(p.toolbox.position, e.point).slot == 3) {
            platform_set_cursor(&w, grabber_cursor);
            p.toolbox.dragging = e.point;
            return true;
        }
        press(p, w, e.point);
        return true;
    case e_mouseup:
        tip_hide(p);
        if (e.buttons & mouse_right) {
            p.registry.popup_menu_inst.clear();
            p.registry.popup_menu_inst.append(PopupMenuRec{0, 0});
            if (const int32_t id = menu_run_context(menu_whats_this, &w, w.mapToGlobal(e.point + QPoint(0, 16)), MenuPlace::left_aligned))
                return win_shapebar_eh(p, w, Event::menu(id));
            return true;
        }
        if (p.toolbox.dragging)
            end_drag(p, w, e.point);
        else
            release(p);
        return true;
    case e_menu:
        if (e.menu_id != mid_whats_this) return false;
        p.registry.popup_menu_inst.clear();
        p.services.help->help_show_topic(toolbox_help_topic);
        return true;
    case e_destroy: {
        if (w.closed) return true;
        w.closed = true;
        const QPoint corner(std::max(0, w.x()), std::max(0, w.y()));
        // The record must go before the tools are published: toolbox_publish_tools takes a missing
        // window as closed and gives 0 for the drawing tool.
        p.registry.toolbox_inst.clear();
        toolbox_publish_tools(p);
        toolbox_save_position(p, ToolboxPosition{corner.x(), corner.y(), orientation(p)});
        menu_check(p, mid_toolbox, 0);
        return true;
    }
    default: return false;
    }
}

ToolboxWindow* toolbox_window(const FurnitureContext& p) {
    const WindowRec* r = p.registry.toolbox_inst.first();
    return r ? dynamic_cast<ToolboxWindow*>(r->window.get()) : nullptr;
}

ToolboxWindow* toolbox_create(FurnitureContext& p, QWidget* view) {
    // Comes first because place_window does nothing without a position. The window is likewise
    // registered before the tools are published, or the drawing tool would be reported as 0.
    load_position(p);
    auto* w = new ToolboxWindow(p, view);
    p.registry.toolbox_inst.clear();
    p.registry.toolbox_inst.append(WindowRec{w});
    toolbox_publish_tools(p);
    place_window(p, *w);
    w->show();
    w->raise();
    return w;
}

void toolbox_close(FurnitureContext& p) {
    ToolboxWindow* w = toolbox_window(p);
    if (!w) return;
    // Runs the closing steps now, so that a caller finds the position saved straight away. The
    // widget is only scheduled for deletion, since this call may come from its own mouse release
    // through the Close button.
    win_shapebar_eh(p, *w, Event::of(e_destroy));
    w->hide();
    w->deleteLater();
}

void toolbox_save_position(FurnitureContext& p, const ToolboxPosition& at) {
    p.toolbox.position = at;
    file_set_setting_list(p, toolbox_key, {at.x, at.y, at.orientation});
}

bool toolbox_repaint(FurnitureContext& p) {
    ToolboxWindow* w = toolbox_window(p);
    if (!w) return false;
    w->update();
    return true;
}

namespace {

void run_button(FurnitureContext& p, int32_t group, int32_t slot, int32_t value) {
    if (group == toolbox_group_control) {
        reset_control_group(p);
        if (slot == 1) {
            const ToolboxButtonRec* at5 = toolbox_shown_at(p.toolbox, 5);
            toolbox_switch_mode(p.toolbox, at5 ? at5->group : -1);
            toolbox_repaint(p);
        } else if (slot == 2) {
            toolbox_close(p);
        } else if (slot == 4 && p.toolbox.position) {
            // The bar is made again in the other orientation at the same corner.
            toolbox_close(p);
            // Closing has just saved the corner, so the copy holds the bar's latest place. It is
            // saved again before the command because load_position keeps a position that is
            // already there.
            ToolboxPosition at = *p.toolbox.position;
            at.orientation = 1 - at.orientation;
            toolbox_save_position(p, at);
            app_send_menu_command(p, mid_toolbox);
        }
        return;
    }
    if (group == toolbox_group_shape_tool && (slot == 25 || slot == 26)) {
        // Puts groups 2 and 5 behind group 3, so slots 27 to 34 show the point markers while Point
        // or Eraser is the tool.
        move_groups(p, {toolbox_group_fill_style, toolbox_group_link_route});
        return;
    }
    const bool objects = !p.registry.marked_obj.empty();
    switch (group) {
    case toolbox_group_shape_tool: {
        const ToolboxButtonRec* at27 = toolbox_shown_at(p.toolbox, 27);
        // Undoes that arrangement for the other drawing tools: with the markers and then the link
        // routes last, the fill styles come first at slot 27 again.
        if (at27 && at27->group == toolbox_group_marker) toolbox_move_group_last(p.toolbox, toolbox_group_marker);
        move_groups(p, {toolbox_group_link_route});
        // Handle has value 0 and stands for no shape, so pressing it sends nothing to the view.
        if (value != 0) view_send(p, prop_shape_kind, value);
        break;
    }
    case toolbox_group_fill_style: view_send(p, prop_shape_fill, value); break;
    case toolbox_group_object_shape:
        // Picture runs its insert command whatever is marked, Icon only with no object marked.
        // With objects marked, Icon sends the current icon number in place of its own 168. Any
        // other outline with no object marked only changes the pressed button.
        if (slot == 17)
            app_send_menu_command(p, mid_insert_picture);
        else if (slot == 18 && !objects)
            app_send_menu_command(p, mid_insert_icon);
        else if (objects)
            view_send(p, prop_symbol, slot == 18 ? icon_current(p) : value);
        break;
    case toolbox_group_link_route:
        // Marked links come first and take the new route; marked objects lead to the connect
        // command only when no link is marked.
        if (!p.registry.marked_link.empty())
            view_send(p, prop_link_route, value);
        else if (objects)
            app_send_menu_command(p, mid_connect_ab);
        break;
    case toolbox_group_thickness:
        if (anything_marked(p)) view_send(p, prop_thick_line, value);
        break;
    default: break;
    }
}

}  // namespace

void toolbox_run_button(FurnitureContext& p, int32_t group, int32_t slot, int32_t value) {
    run_button(p, group, slot, value);
    // Switching sets and moving groups change what the tools answer.
    toolbox_publish_tools(p);
}

void toolbox_publish_tools(FurnitureContext& p) {
    doc_set_current_tools(p, toolbox_current_tools(p.toolbox, toolbox_window(p) != nullptr, icon_current(p)));
}

bool toolbox_choose(FurnitureContext& p, int32_t group, int32_t value) {
    std::optional<int32_t> icon;
    if (!toolbox_select(p.toolbox, group, value, &icon)) return false;
    // Must precede the publishing, which reads icon_current. Choosing value 250 in group 4 presses
    // slot 18 and passes 250 on as the current icon. Unlike a click, a choice made here does not
    // go through run_button.
    if (icon) icon_set_current(p, *icon);
    toolbox_publish_tools(p);
    toolbox_repaint(p);
    return true;
}

}  // namespace vp
