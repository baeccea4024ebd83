/*
 * Draws the status band into an off-screen picture and carries out changes to what it shows.
 * status_paint_button draws one area through the window's DrawContext, and paintEvent merely
 * copies the finished picture to the screen. Qt events are turned into Event values and reach
 * win_status_eh through deliver, as do the create and update events sent from here. status_refresh
 * and the two free-text functions change p.status first and then repaint the area concerned. They
 * find the window through the registry, so it must have had its e_create before it can be painted.
 */
#include "furniture/status_window.h"

#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "furniture/context.h"
#include "furniture/status_events.h"
#include "furniture/status_table.h"
#include "furniture/ticker.h"
#include "formats/codec.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/view_edit_service.h"
#include "view/view_events.h"
#include "util/run_time_error.h"

namespace vp {

namespace {

const ColourValue light_grey = rgb_value(192, 192, 192);
const ColourValue grey = rgb_value(128, 128, 128);
// The window's font: a proportional sans-serif face of 9 points.
const FontDesc status_font{-12, 0, 0, 0, 400, false, false, false, "Arial"};
// Where text sits in an area: 5 pixels in, its base line at 13 (14 while
// the area is pressed).
constexpr int32_t text_inset = 5;
constexpr int32_t text_baseline = 13;

int mouse_buttons(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? mouse_left : 0) | (b & Qt::RightButton ? mouse_right : 0) |
           (b & Qt::MiddleButton ? mouse_middle : 0);
}

// The caller chooses the buttons because their meaning differs: the one that changed for a press
// or release, those held down for a move.
Event mouse_event(EventKind kind, QMouseEvent* e, Qt::MouseButtons buttons) {
    Event ev = Event::of(kind);
    ev.point = e->position().toPoint();
    ev.buttons = mouse_buttons(buttons);
    return ev;
}

// The 3D edges of an area: highlight on the left and top, shadow on the
// bottom and right when raised; the other way round when pressed.
void draw_bevel(DrawContext& dc, bool pressed, int32_t left, int32_t right) {
    QPainter& qp = dc.painter();
    // The pen, render hint and composition mode set here must not leak into later drawing through
    // the same context.
    qp.save();
    qp.setRenderHint(QPainter::Antialiasing, false);
    qp.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QPen first = pressed ? QPen(Qt::black, 2) : QPen(Qt::white, 1);
    const QPen second = pressed ? QPen(Qt::white, 2) : QPen(to_qcolor(grey), 2);
    qp.setPen(first);
    qp.drawLine(left, status_height, left, 0);
    qp.drawLine(left, 0, right, 0);
    qp.setPen(second);
    // A pen 2 pixels wide at y 17 is centred on the band's lower edge, so only its upper half
    // falls inside the band.
    qp.drawLine(left, status_height, right, status_height);
    qp.drawLine(right, status_height, right, 0);
    qp.restore();
}

// The counts and level range come from the document, the magnification and level from p.status.
// The fallbacks 100 and 1 are the values on_create sets.
StatusCaptionValues caption_values(const FurnitureContext& p) {
    StatusCaptionValues v;
    v.objects = doc_get_param(p.doc, param_object_count);
    v.links = doc_get_param(p.doc, param_link_count);
    v.magnification = p.status.mag.value_or(100);
    v.level = p.status.lev.value_or(1);
    v.lowest = doc_get_param(p.doc, param_lowest_level);
    v.highest = doc_get_param(p.doc, param_highest_level);
    v.paused = status_ticker_paused(p);
    return v;
}

// The description text, or nothing when its code has no text.
const StatusTextRec* description_row(const FurnitureContext& p) {
    // A description code not yet set counts as code 0, the free text.
    const int32_t code = p.status.txt.value_or(0);
    return p.status.text.first([code](const StatusTextRec& t) { return t.code == code; });
}

// A description without a text row falls through to status_button_caption, which supplies
// status_no_text. The message area has no caption; its picture is put back by
// status_restore_strip.
void draw_content(FurnitureContext& p, StatusWindow& w, int32_t id, int32_t x, int32_t baseline, int32_t right) {
    DrawContext& dc = w.draw_context();
    if (id == status_area_description) {
        if (const StatusTextRec* t = description_row(p)) {
            // The top is y 1, or 2 while pressed, so the text moves down with the area. no_prefix
            // keeps an ampersand in the text from being taken as a shortcut mark.
            dc.draw_text(Rct{x, baseline - 12, right, status_height}, t->text,
                         text_format::single_line | text_format::left | text_format::no_prefix);
            return;
        }
    }
    if (id == status_area_message) {
        status_restore_strip(p, w);
        return;
    }
    const std::optional<std::string> caption = status_button_caption(id, caption_values(p));
    if (caption) dc.text_out(x, baseline, *caption);
}

bool slideshow_runs(const FurnitureContext& p) { return menu_is_checked(p, mid_start_slideshow) != 0; }

}  // namespace

// ---- the window

StatusWindow::StatusWindow(FurnitureContext& p, QWidget* parent) : QWidget(parent), p_(p) {
    setWindowTitle(QStringLiteral("Status"));
    // Qt need not erase the background, since paintEvent covers the window with the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking Qt reports moves only while a button is held, and the tool tips would not
    // come up.
    setMouseTracking(true);
    setGeometry(QRect(QPoint(100, 80), QPoint(580, 127)));
    // dc_ must exist before the first event, because painting and paintEvent use it without a
    // check.
    make_picture();
}

StatusWindow::~StatusWindow() {
    // Matching by pointer leaves the record of another status window alone.
    p_.registry.status_inst.remove_all([this](const StatusInstRec& r) { return r.window == this; });
    status_ticker_forget_window(p_);
}

bool StatusWindow::deliver(const Event& e) {
    return util_run_guarded([&] { return win_status_eh(p_, *this, e); }, false);
}

DrawContext& StatusWindow::draw_context() { return *dc_; }

void StatusWindow::show_drawn(const QRect& changed) {
    // Drawing is finished before the repaint is requested. update only schedules it, and Qt merges
    // several requests, so painting all areas in a row need not cause a paint event for each.
    dc_->end();
    update(changed);
}

void StatusWindow::make_picture() {
    // The old context paints on picture_, so it has to end before that image is replaced.
    if (dc_) dc_->end();
    const qreal ratio = devicePixelRatioF();
    // A size of zero would give a null image, on which no painter can start.
    const QSize size = this->size().expandedTo(QSize(1, 1));
    // The image has device pixels: 800 x 17 at ratio 2 becomes 1600 x 34. Setting the ratio on it
    // lets the drawing code go on using window coordinates.
    picture_ = QImage(size * ratio, QImage::Format_RGB32);
    picture_.setDevicePixelRatio(ratio);
    picture_.fill(to_qcolor(light_grey));
    dc_ = std::make_unique<DrawContext>(&picture_);
    // These settings belong to the context, so each new one needs them again.
    dc_->set_font(status_font);
    dc_->set_background_mode(BackgroundMode::opaque);
    dc_->set_background_colour(light_grey);
    dc_->set_text_colour(colour_black);
}

void StatusWindow::paintEvent(QPaintEvent*) {
    dc_->end();
    QPainter qp(this);
    qp.drawImage(QPoint(0, 0), picture_);
}

void StatusWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The new picture is blank, so the update event that follows has to draw all areas again.
    make_picture();
    deliver(Event::update(rect()));
}

void StatusWindow::mousePressEvent(QMouseEvent* e) {
    if (!deliver(mouse_event(e_mousedown, e, e->button()))) QWidget::mousePressEvent(e);
}

void StatusWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (!deliver(mouse_event(e_mouseup, e, e->button()))) QWidget::mouseReleaseEvent(e);
}

void StatusWindow::mouseMoveEvent(QMouseEvent* e) {
    // Qt reports no single button for a move, so the held buttons are passed instead.
    if (!deliver(mouse_event(e_mousemove, e, e->buttons()))) QWidget::mouseMoveEvent(e);
}

void StatusWindow::timerEvent(QTimerEvent* e) {
    if (!deliver(Event::timer(e->timerId()))) QWidget::timerEvent(e);
}

// ---- operations

StatusWindow* status_window(const FurnitureContext& p) {
    // Null when there is no record, when the recorded window is gone or when it is not a
    // StatusWindow.
    const StatusInstRec* r = p.registry.status_inst.first();
    return r ? dynamic_cast<StatusWindow*>(r->window.get()) : nullptr;
}

StatusWindow* status_create(FurnitureContext& p, QMainWindow* main) {
    if (!main->centralWidget()) main->setCentralWidget(new QWidget(main));
    auto* w = new StatusWindow(p, main->centralWidget());
    // This puts the window into the registry; until then status_window does not find it and
    // status_paint_button answers false.
    w->deliver(Event::of(e_create));
    if (menu_is_checked(p, mid_statusbar)) w->show();
    return w;
}

bool status_layout(FurnitureContext& p) {
    StatusWindow* w = status_window(p);
    if (!w || p.registry.main_inst.empty() || !w->parentWidget()) return false;
    const QRect client = w->parentWidget()->rect();
    const int32_t left = status_band_left(menu_is_checked(p, mid_toolbar_left) != 0);
    // A resize replaces the picture and would lose the message strip, so it is saved first;
    // draw_content restores it during the repaint.
    status_save_strip(p, *w);
    // The rows are fitted before setGeometry, whose resize event already paints with them. A
    // client 1000 wide with the toolbar on the left gives 1000 - 29 = 971.
    status_layout_rows(p.status, client.width() - left);
    const QRect place(QPoint(left, client.height() - status_height), QPoint(client.width() - 1, client.height() - 1));
    if (w->geometry() != place)
        w->setGeometry(place);  // the resize paints the window whole
    else
        w->deliver(Event::update(w->rect()));
    return true;
}

bool status_refresh(FurnitureContext& p, int32_t area, int32_t value) {
    // While a slide show runs the call counts as done, but the value is not stored.
    if (slideshow_runs(p)) return true;
    switch (area) {
    case status_area_description:
        // Code 0 is never skipped, because the free text may have changed under the same code.
        if (value != 0 && p.status.txt == value) return true;
        p.status.txt = value;
        break;
    case status_area_scale: p.status.mag = value; break;
    case status_area_level: p.status.lev = value; break;
    case status_area_counts: {
        const std::optional<int32_t> objects = view_send(p, vev_count, count_objects);
        const std::optional<int32_t> links = view_send(p, vev_count, count_links);
        // Without both answers the document keeps its former counts and nothing is repainted.
        if (!objects || !links) return false;
        // The counts live in the document for the advice engine, but
        // counting changes nothing the user made.
        doc_put_param(p.doc, param_object_count, *objects);
        doc_put_param(p.doc, param_link_count, *links);
        break;
    }
    default: return false;
    }
    return status_paint_button(p, area);
}

// An empty text leaves the present description standing. Otherwise the row of code 0 is replaced
// and its owner noted, so that status_take_back_text can later tell whose text it is. It fails
// when the tables have not been filled.
bool status_show_text(FurnitureContext& p, std::string_view text, const void* owner) {
    if (text.empty()) return true;
    if (!p.status.text.remove_first([](const StatusTextRec& t) { return t.code == 0; })) return false;
    p.status.text.prepend(StatusTextRec{0, std::string(text)});
    p.status.text_owner = owner;
    return status_refresh(p, status_area_description, 0);
}

bool status_take_back_text(FurnitureContext& p, const void* owner) {
    // Only the owner of the present text can take it back; a call that comes after another window
    // has set its own text changes nothing.
    if (owner == nullptr || p.status.text_owner != owner) return true;
    p.status.text_owner = nullptr;
    if (p.status.txt.value_or(0) != 0) return true;  // the pointer's text has replaced it
    if (!p.status.text.remove_first([](const StatusTextRec& t) { return t.code == 0; })) return false;
    p.status.text.prepend(StatusTextRec{0, std::string()});
    return status_refresh(p, status_area_description, 0);
}

std::string status_description(const FurnitureContext& p) {
    const StatusTextRec* t = description_row(p);
    return t ? t->text : std::string(status_no_text);
}

bool status_paint_button(FurnitureContext& p, int32_t id) {
    StatusWindow* w = status_window(p);
    const StatusButtonRec* row = status_area(p.status, id);
    if (!w || !row) return false;
    const int32_t r = w->width();
    // The message area is never drawn pressed, though a press on it is recorded like any other.
    const bool pressed = id != status_area_message && p.status.but_depressed.first([id](int32_t d) { return d == id; });
    const int32_t left = r - row->offset - row->width, right = r - row->offset;
    if (right <= left) return true;  // an area without extent shows nothing
    DrawContext& dc = w->draw_context();
    // An area draws within its own rectangle (its edges' line ends reach no
    // further), so that it looks the same repainted alone as painted with
    // the others, at every device-pixel ratio.
    dc.painter().setClipRect(QRect(QPoint(left, 0), QPoint(right, status_height)));
    dc.set_pen(Pen{PenStyle::solid, 0, colour_black});
    dc.set_brush(Brush::solid(light_grey));
    // The fill wipes the old content, the new content goes on top, and the edges come last so that
    // text reaching the border does not cover them.
    dc.rectangle(Rct{left, 0, right, status_height});
    draw_content(p, *w, id, left + text_inset, text_baseline + (pressed ? 1 : 0), right);
    draw_bevel(dc, pressed, left, right);
    w->show_drawn(QRect(QPoint(left, 0), QPoint(right, status_height)));
    return true;
}

}  // namespace vp
