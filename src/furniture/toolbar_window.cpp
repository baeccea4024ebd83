/*
 * Runs the toolbar window: paint and mouse events from Qt become Event values, pass through
 * deliver to win_toolbar_eh and from there to painting, pressing, releasing or hovering. A button
 * acts on release, a palette box already on press. What is shown comes from the toolbar state in
 * the context, but the side the band stands on is read from the menu's check marks, so these have
 * to be set before layout, painting or hit testing. The registry holds the live window; functions
 * outside the class look it up there and cope with finding none.
 */
#include "furniture/toolbar_window.h"

#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>

#include "files/history.h"
#include "files/menu_settings_service.h"
#include "files/settings.h"
#include "furniture/button_art.h"
#include "furniture/context.h"
#include "furniture/status_window.h"
#include "platform/menus.h"
#include "platform/user_events.h"
#include "properties/outside_services.h"
#include "store/access.h"
#include "store/current_colour.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "view/view_events.h"
#include "view/view_factory.h"
#include "view/view_window.h"
#include "util/run_time_error.h"
#include "view/window_readers.h"

namespace vp {

namespace {

constexpr int32_t help_toolbar_button = 34;
constexpr int32_t help_toolbar_palette = 24;
const QColor toolbar_grey(192, 192, 192);

// The status window follows the band (it starts right of a left band).
void lay_out_status(FurnitureContext& p) { status_layout(p); }

// Reads the menu's check mark and not toolbar.orientation, so a change of side takes effect here
// as soon as the mark is set.
bool band_left(const FurnitureContext& p) { return menu_is_checked(p, mid_toolbar_left) != 0; }

void focus_view(FurnitureContext& p) {
    if (ViewWindow* v = view_get_view_inst(p)) v->set_focus();
}

void paint_band(FurnitureContext& p, ToolbarWindow& w, QPainter& painter) {
    const bool left = band_left(p);
    for (size_t i = 0; i < p.toolbar.band.size(); ++i) {
        const int32_t pos = int32_t(i);
        const int32_t sunken = tbar_button_sunken(p.toolbar, pos) ? 1 : 0;
        const QPoint cell = tbar_button_rect(left, pos).topLeft();
        // A sunken button's picture moves one pixel right and down, which together with the dark
        // left and top edges makes it look pushed in.
        painter.drawPixmap(cell + QPoint(sunken, sunken),
                           button_picture(p.toolbar.band[i].bitmap, QSize(tbar_cell, tbar_cell), w.devicePixelRatioF()));
        if (sunken) {
            painter.setPen(QPen(QColor(64, 64, 64), 3, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(cell, cell + QPoint(0, 27));
            painter.drawLine(cell, cell + QPoint(27, 0));
        } else {
            painter.setPen(QPen(Qt::white, 1));
            painter.drawLine(cell + QPoint(0, 28), cell + QPoint(27, 28));
        }
    }
}

// Where the drawing of a button in this cell reaches: a sunken button's
// dark edges, three pixels wide on the cell's left and top lines, up to two
// pixels left of and above the cell at a device-pixel ratio above 1, and
// its picture, moved by a pixel, a pixel right of it; a raised button's
// white line a pixel below it.
QRect button_area(const QRect& cell) { return cell.adjusted(-2, -2, 1, 1); }

// A filled box with a one-pixel frame inside rect (edges as drawn).
void box(QPainter& painter, const QRect& r, ColourValue fill, const QColor& frame) {
    painter.setPen(QPen(frame, 1));
    painter.setBrush(to_qcolor(fill));
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height,
    // so the rectangle is shrunk by one to keep the frame inside r.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
}

void paint_palette(FurnitureContext& p, QPainter& painter) {
    const bool left = band_left(p);
    const std::optional<CurrentColour> current = doc_find_current_colour(p);
    // Compares colour values, not indices: after an invert the white frame moves to whichever box
    // now holds the current value, or to none.
    const auto frame = [&](ColourValue c) {
        return current && ColourValue(current->colour) == c ? QColor(Qt::white) : QColor(Qt::black);
    };
    if (p.toolbar.palette == 3) {
        for (int32_t k = 0; k < 6; ++k)
            box(painter, tbar_hat_rect(p.toolbar, left, k), six_hats_colours[size_t(k)].colour,
                frame(six_hats_colours[size_t(k)].colour));
    } else {
        for (int32_t n = 0; n < 16; ++n) {
            // Palette 1 covers indices 0..15 and Palette 2 covers 16..31, so the optional holds a
            // value here as long as palette is 1 or 2.
            const ColourValue c = *tbar_palette_color(p.toolbar, (p.toolbar.palette - 1) * 16 + n);
            box(painter, tbar_box_rect(p.toolbar, left, n), c, frame(c));
        }
    }
    // Without a current colour the boxes are still drawn, with black frames, but there is no
    // swatch.
    if (!current) return;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(to_qcolor(ColourValue(current->colour)));
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel pen on pixel centres, which keeps the straight edges
    // sharp under antialiasing.
    painter.drawRoundedRect(QRectF(tbar_swatch_rect(p.toolbar, left)).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

// A palette pick or the swatch: the colour goes to the marked items. The
// window repaints as the store announces the new current colour.
void pick_colour(FurnitureContext& p, const ToolbarHit& hit) {
    std::optional<int32_t> index;
    if (hit.kind == 3 && hit.position >= 0 && hit.position < 6) {
        // Hat colours have no index of their own; the palette is searched for the same value. If
        // it is not there, index stays empty and the pick does nothing.
        index = tbar_colour_index_of(p.toolbar, six_hats_colours[size_t(hit.position)].colour);
    } else if ((hit.kind == 1 || hit.kind == 2) && hit.position >= 0 && hit.position < 16) {
        index = (hit.kind - 1) * 16 + hit.position;
    } else if ((hit.kind == 3 && hit.position == 6) || ((hit.kind == 1 || hit.kind == 2) && (hit.position == 16 || hit.position == 17))) {
        // The swatch lies right behind the boxes, at position 6 for the hats and at 16 or 17 for
        // the two-wide palettes. A press on it sends the current index to the view again and
        // leaves the current colour as it is.
        if (const std::optional<CurrentColour> c = doc_find_current_colour(p))
            view_send(p, vev_colour, c->index);
        return;
    }
    if (!index) return;
    // The index is in range on both ways that lead here, so the palette has a value for it. The
    // current colour is set before the view is told.
    doc_set_current_colour(p, CurrentColour{*index, int32_t(*tbar_palette_color(p.toolbar, *index))});
    view_send(p, vev_colour, *index);
}

void press(FurnitureContext& p, ToolbarWindow& w, QPoint at) {
    tip_hide(p);
    const ToolbarHit hit = tbar_hit_test(p.toolbar, band_left(p), at);
    if (hit.kind == 0) {
        // A disabled button already counts as sunken and is not recorded as pressed, so the
        // release that follows finds nothing to do.
        if (!tbar_button_sunken(p.toolbar, hit.position)) p.toolbar.pressed = std::pair{hit.position, hit.rect};
    } else {
        pick_colour(p, hit);
    }
    // A button paints slightly beyond its cell, so the wider area is refreshed; for a palette hit
    // the cell itself is enough.
    w.update(hit.kind == 0 ? button_area(hit.rect) : hit.rect);
    focus_view(p);
}

void click(FurnitureContext& p, int32_t position) {
    // Hit testing goes by the style's button count, which can exceed the band when indices were
    // skipped, so the position is tested against the band itself.
    if (position < 0 || size_t(position) >= p.toolbar.band.size()) return;
    const int32_t command = tbar_buttons()[size_t(p.toolbar.band[size_t(position)].button)].command;
    // While a text window has the focus the command goes to it and not to the application. If that
    // window is no event target, the command ends here.
    if (const FocusedTwRec* tw = app_focused_tw(p)) {
        if (EventTarget* t = event_target_of(tw->window)) t->deliver(Event::menu(command));
        return;
    }
    app_send_menu_command(p, command);
}

void release(FurnitureContext& p, ToolbarWindow& w, QPoint at) {
    tip_hide(p);
    if (!p.toolbar.pressed) return;
    // Takes copies, because the next line empties the optional they come from.
    const auto [position, rect] = *p.toolbar.pressed;
    // Cleared before the command runs, so that a repaint during the command shows the button
    // raised.
    p.toolbar.pressed.reset();
    w.update(button_area(rect));
    focus_view(p);
    const ToolbarHit hit = tbar_hit_test(p.toolbar, band_left(p), at);
    // Letting go on another cell or on the palette cancels the click; the button has already been
    // raised by then.
    if (hit.kind != 0 || hit.rect != rect) return;
    // From here on w is not used, and the window is looked up afresh before the buttons are
    // refreshed.
    click(p, position);
    // The command may have closed the program's toolbar with the window.
    if (toolbar_window(p)) tbar_refresh_buttons(p);
}

void hover(FurnitureContext& p, ToolbarWindow& w, QPoint at) {
    // In the top three pixel rows no tip is shown.
    if (at.y() < 3) {
        tip_hide(p);
        return;
    }
    const bool left = band_left(p);
    const auto area = [&](const QRect& r) { return QRect(w.mapToGlobal(r.topLeft()), r.size()); };
    if (const std::optional<ToolbarHit> cell = tbar_cell_at(p.toolbar, left, at, 0)) {
        // The cell may lie behind the last band entry when the style lists more buttons than the
        // band took; the point then falls through to the palette test.
        if (size_t(cell->position) < p.toolbar.band.size()) {
            const ToolbarButton& b = tbar_buttons()[size_t(p.toolbar.band[size_t(cell->position)].button)];
            tip_start(p, area(cell->rect), b.label, b.tip);
            return;
        }
    }
    // A hit of kind 0 can still come back here; tbar_palette_tip has no text for it, so the tip is
    // hidden.
    const ToolbarHit hit = tbar_hit_test(p.toolbar, left, at);
    if (const auto tip = tbar_palette_tip(hit.kind, hit.position))
        tip_start(p, area(hit.rect), tip->first, tip->second);
    else
        tip_hide(p);
}

Event mouse(EventKind kind, const QMouseEvent* e) {
    Event ev = Event::of(kind);
    ev.point = e->position().toPoint();
    // Anything but the right button counts as left. This includes moves, for which Qt reports no
    // button; hover does not look at the field.
    ev.buttons = e->button() == Qt::RightButton ? mouse_right : mouse_left;
    return ev;
}

}  // namespace

// Repaints on change_tools for as long as the window lives. Since the window is marked as painting
// itself opaquely, Qt does not clear it first, and the update handler has to fill the whole area.
// Mouse tracking delivers moves without a held button, which the tips need.
ToolbarWindow::ToolbarWindow(FurnitureContext& p, QWidget* parent)
    : QWidget(parent), p_(p), follow_tools_(p.notifier, change_tools, [this](uint32_t, int32_t) { update(); }) {
    setWindowTitle("Toolbar");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

// Removes the record by identity, so that a newer toolbar already registered keeps its own.
ToolbarWindow::~ToolbarWindow() { p_.registry.tbar_inst.remove_all([this](const WindowRec& r) { return r.window == this; }); }

// The answer says whether the event was handled; on false the Qt handlers below fall back to
// QWidget.
bool ToolbarWindow::deliver(const Event& e) {
    return util_run_guarded([&] { return win_toolbar_eh(p_, *this, e); }, false);
}

void ToolbarWindow::paintEvent(QPaintEvent* e) {
    if (!deliver(Event::update(e->rect()))) QWidget::paintEvent(e);
}
void ToolbarWindow::mousePressEvent(QMouseEvent* e) {
    if (!deliver(mouse(e_mousedown, e))) QWidget::mousePressEvent(e);
}
void ToolbarWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (!deliver(mouse(e_mouseup, e))) QWidget::mouseReleaseEvent(e);
}
void ToolbarWindow::mouseMoveEvent(QMouseEvent* e) {
    if (!deliver(mouse(e_mousemove, e))) QWidget::mouseMoveEvent(e);
}
void ToolbarWindow::leaveEvent(QEvent* e) {
    // Outside the window no further moves arrive that would let hover take the tip down.
    tip_hide(p_);
    QWidget::leaveEvent(e);
}

bool win_toolbar_eh(FurnitureContext& p, ToolbarWindow& w, const Event& e) {
    switch (e.kind) {
    case e_update: {
        QPainter painter(&w);
        painter.fillRect(w.rect(), toolbar_grey);
        paint_band(p, w, painter);
        paint_palette(p, painter);
        return true;
    }
    case e_mousedown:
        // Swallowed here; the right button opens its menu on release.
        if (e.buttons & mouse_right) return true;
        press(p, w, e.point);
        return true;
    case e_mouseup: {
        if (e.buttons & mouse_left) {
            release(p, w, e.point);
            return true;
        }
        tip_hide(p);
        const ToolbarHit hit = tbar_hit_test(p.toolbar, band_left(p), e.point);
        p.registry.popup_menu_inst.clear();
        // Notes what kind of thing was under the pointer before the menu runs, because the menu
        // event carries just an id and the e_menu branch picks the help topic from this record.
        p.registry.popup_menu_inst.append(PopupMenuRec{uint16_t(hit.kind), 0});
        // An id of 0 means nothing was chosen. Otherwise the choice is handled at once by calling
        // this handler again with a menu event.
        if (const int32_t id = menu_run_context(menu_whats_this, &w, w.mapToGlobal(e.point + QPoint(0, 16)), MenuPlace::left_aligned))
            return win_toolbar_eh(p, w, Event::menu(id));
        return true;
    }
    case e_mousemove: hover(p, w, e.point); return true;
    case e_user:
        if (e.user_code != tbar_ev_invert) return false;
        if (e.user_param == 0) {
            // Looks up the document's colour index in the palette as it is now; an index without
            // an entry passes on an empty value.
            doc_set_current_colour(p, tbar_document_colour(p.toolbar, doc_get_param(p.doc, param_current_colour)));
        } else if (e.user_param == 1) {
            // The current colour keeps its value: it is recorded before the
            // palette changes under it.
            doc_find_current_colour(p);
            tbar_invert(p.toolbar);
        } else {
            return false;
        }
        w.update();
        return true;
    case e_menu: {
        if (e.menu_id != mid_whats_this) return false;
        const PopupMenuRec* r = p.registry.popup_menu_inst.first();
        // Decided before the list is cleared, since r points into it. With no record the palette
        // topic is shown.
        const bool button = r && r->a == 0;
        p.registry.popup_menu_inst.clear();
        p.services.help->help_show_topic(button ? help_toolbar_button : help_toolbar_palette);
        return true;
    }
    default: return false;
    }
}

// Gives nullptr both when nothing is registered and when the registered window is of another type
// or already gone.
ToolbarWindow* toolbar_window(const FurnitureContext& p) {
    const WindowRec* r = p.registry.tbar_inst.first();
    return r ? dynamic_cast<ToolbarWindow*>(r->window.get()) : nullptr;
}

ToolbarWindow* tbar_create(FurnitureContext& p, QMainWindow* main) {
    // Done once per state, so a toolbar created again keeps the user styles in memory; tbar_reset
    // clears the flag.
    if (!p.toolbar.user_styles_loaded) {
        for (int32_t n = 1; n <= 4; ++n) {
            const std::string key = tbar_user_style_key(n);
            const std::vector<int32_t> list = file_get_setting_list(p, key, tbar_default_user_style);
            // A setting that cannot be used is replaced, so the exit writes a good one.
            if (!tbar_load_user_style(p.toolbar, n, list)) file_set_setting_list(p, key, tbar_user_style_setting(p.toolbar, n));
        }
        p.toolbar.user_styles_loaded = true;
    }
    if (MenuSettingsService* m = p.services.menu_settings) p.toolbar.style = m->tbar_get_style();
    // A stored number without a record falls back to built-in style 1, so the lookup dereferenced
    // below finds a style.
    if (!tbar_style(p.toolbar, p.toolbar.style)) p.toolbar.style = 1;
    if (!main->centralWidget()) main->setCentralWidget(new QWidget(main));
    auto* w = new ToolbarWindow(p, main->centralWidget());
    // Registered before the orientation is set, because tbar_layout finds the window through the
    // registry.
    p.registry.tbar_inst.clear();
    p.registry.tbar_inst.append(WindowRec{w});
    tbar_set_band(p.toolbar, tbar_style(p.toolbar, p.toolbar.style)->buttons);
    app_send_menu_command(p, mid_palette_1);
    // Left counts 1 and none counts 2: a sum of 1 gives left, 0 gives top, also when no mark is
    // set, and anything else gives none.
    const int32_t o = menu_is_checked(p, mid_toolbar_left) + 2 * menu_is_checked(p, mid_toolbar_none);
    tbar_set_orientation(p, o == 1 ? mid_toolbar_left : o == 0 ? mid_toolbar_top : mid_toolbar_none);
    w->show();
    return w;
}

void tbar_destroy(FurnitureContext& p) {
    ToolbarWindow* w = toolbar_window(p);
    // Emptied first, so that toolbar_window gives nullptr from here on although the widget itself
    // lives a little longer.
    p.registry.tbar_inst.clear();
    if (!w) return;
    // The client area owns the toolbar: unregistered and hidden, it ends
    // once the events under way are done.
    w->hide();
    w->deleteLater();
}

void tbar_layout(FurnitureContext& p) {
    ToolbarWindow* w = toolbar_window(p);
    if (!w || !w->parentWidget()) return;
    if (menu_is_checked(p, mid_toolbar_none)) {
        w->setGeometry(1, 1, 0, 0);
        w->hide();
        return;
    }
    const QRect client = w->parentWidget()->rect();
    const bool left = menu_is_checked(p, mid_toolbar_left) != 0;
    const bool top = menu_is_checked(p, mid_toolbar_top) != 0;
    // The band starts at (1, 1) and takes the remaining length: a client height of 600 gives 599.
    // The max keeps an empty client area from giving -1.
    if (left)
        w->setGeometry(1, 1, tbar_cell, std::max(0, client.height() - 1));
    else if (top)
        w->setGeometry(1, 1, std::max(0, client.width() - 1), tbar_cell);
    else
        w->setGeometry(1, 1, 0, 0);
    w->setVisible(left || top);
    w->update();
}

void tbar_set_orientation(FurnitureContext& p, int32_t tag) {
    if (tag < mid_toolbar_left || tag > mid_toolbar_none) return;
    // The marks come before everything else, because band_left and tbar_layout read them. The loop
    // relies on the three tags being consecutive, with left first and none last.
    for (int32_t t = mid_toolbar_left; t <= mid_toolbar_none; ++t) menu_check(p, t, 0);
    menu_check(p, tag, 1);
    p.toolbar.orientation = tag == mid_toolbar_left ? 1 : tag == mid_toolbar_top ? 0 : 2;
    view_fit_window(p);
    tbar_layout(p);
    lay_out_status(p);
}

void tbar_palette_menu(FurnitureContext& p, int32_t tag) {
    if (tag < mid_palette_1 || tag > mid_six_hats) return;
    menu_check_radio(p, mid_palette_1, mid_six_hats, tag);
    // Turns the menu tag into the palette kind: mid_palette_1 gives 1 and the next tag 2. Hit
    // testing and painting expect 3 for the hats, so mid_six_hats has to be mid_palette_1 + 2.
    p.toolbar.palette = tag - (mid_palette_1 - 1);
    if (ToolbarWindow* w = toolbar_window(p)) w->update();
}

void tbar_set_button_enabled(FurnitureContext& p, int32_t bitmap, int32_t enabled) {
    const std::optional<int32_t> pos = tbar_band_position_of_bitmap(p.toolbar, bitmap);
    if (!pos) return;
    // Compared with the look afterwards, so that a call which changes nothing visible costs no
    // repaint, such as disabling the button now held down.
    const bool before = tbar_button_sunken(p.toolbar, *pos);
    tbar_set_button_disabled(p.toolbar, *pos, enabled);
    if (before != tbar_button_sunken(p.toolbar, *pos))
        if (ToolbarWindow* w = toolbar_window(p)) w->update(button_area(tbar_button_rect(band_left(p), *pos)));
}

void tbar_refresh_buttons(FurnitureContext& p) {
    if (app_focused_tw(p)) {
        // With a text window in focus, the save button follows the file's state and the marks of
        // back and forward stay as they are.
        tbar_set_button_enabled(p, tbar_bitmap_save, file_needs_save(p) ? 1 : 0);
        return;
    }
    // Sent before the menu is read, giving the main window the chance to bring the enabled states
    // up to date.
    if (EventTarget* main = event_target_of(app_main_window(p))) main->deliver(Event::of(e_initmenu));
    tbar_set_button_enabled(p, tbar_bitmap_save, menu_is_enabled(p, mid_save));
    tbar_set_button_enabled(p, tbar_bitmap_back, menu_is_enabled(p, mid_back));
    tbar_set_button_enabled(p, tbar_bitmap_forward, menu_is_enabled(p, mid_forward));
}

CurrentColour tbar_current(FurnitureContext& p) { return doc_current_colour(p); }

// Goes through the window's own event handler, so without a toolbar window nothing happens.
void tbar_take_document_colour(FurnitureContext& p) {
    if (ToolbarWindow* w = toolbar_window(p)) w->deliver(Event::user(tbar_ev_invert, 0));
}

bool tbar_apply_style(FurnitureContext& p, int32_t style) {
    p.toolbar.style = style;
    if (MenuSettingsService* m = p.services.menu_settings) m->tbar_set_style(style);
    const ToolbarStyle* st = tbar_style(p.toolbar, style);
    if (!st) return false;
    // Copied because st points into the style table, and tbar_set_orientation calls out to the
    // view and the status window before the list is used.
    const std::vector<int32_t> buttons = st->buttons;
    // A style knows top and left but not hidden, so applying one brings a hidden toolbar back.
    tbar_set_orientation(p, st->orientation == 0 ? mid_toolbar_top : mid_toolbar_left);
    tbar_set_band(p.toolbar, buttons);
    if (ToolbarWindow* w = toolbar_window(p)) w->update();
    return true;
}

}  // namespace vp
