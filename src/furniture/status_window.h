// The status window: a band 17 pixels high along the bottom of the main
// window's client area, with its ten areas (the description, the message
// ticker, Pause/Resume, the object and link counts, Contract, Expand, the
// magnification, Down Lev, Up Lev and the level), and the operations
// through which the rest of the program updates it.
//
// The window keeps its pixels in a picture of its own size, drawn through
// the program's drawing context; painting an area draws into that picture
// and shows the changed part, and the ticker scrolls its strip inside it.
// Its events go to win_status_eh (furniture/status_events.cpp):
//     e_create        the window exists (tables, values, timer)
//     e_timer         a tick of the ticker
//     e_mousemove     the tool tip of the area under the pointer
//     e_mousedown     right: the context menu 10646; left: press an area
//     e_mouseup       left: release the pressed area and run its command
//     e_update        every area painted again
//     e_menu          a command of the context menu
#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/draw_context.h"
#include "platform/event_target.h"

class QMainWindow;

namespace vp {

struct FurnitureContext;

class StatusWindow : public QWidget, public EventTarget {
    Q_OBJECT
public:
    StatusWindow(FurnitureContext& p, QWidget* parent);
    ~StatusWindow() override;

    bool deliver(const Event& e) override;

    // The window's pixels and the drawing context on them. Drawing ends
    // with show_drawn, which shows the changed rectangle.
    const QImage& picture() const { return picture_; }
    DrawContext& draw_context();
    void show_drawn(const QRect& changed);
    // The strip the ticker saved before the window was laid out again, put
    // back by the next painting of the message area.
    std::optional<QImage> saved_strip;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void make_picture();

    FurnitureContext& p_;
    QImage picture_;
    std::unique_ptr<DrawContext> dc_;
};

// The status window recorded in status_inst_; null when there is none.
StatusWindow* status_window(const FurnitureContext& p);

// Creates the status window as a child of the main window's client area,
// with the title "Status", at (100, 80, 581, 128) until its first layout;
// its creation records it in status_inst_.
StatusWindow* status_create(FurnitureContext& p, QMainWindow* main);
// Places the window along the bottom of the main window's client area (from
// x 29 with the toolbar on the left, else 1, to the right edge), lays out
// its two variable areas and paints it whole. False without a main or
// status window.
bool status_layout(FurnitureContext& p);

// Stores a value for an area and repaints it: 1 the description code (a
// code already shown other than 0 changes nothing), 5 the magnification, 8
// the level, 2 the object and link counts asked of the view (the value is
// ignored), kept in document parameters 341 and 342 without marking the
// document changed. Nothing during a slide show. False for another area, and
// when the window is missing (the value stays stored).
bool status_refresh(FurnitureContext& p, int32_t area, int32_t value);
// Makes text the free description and shows it; an empty text is ignored.
// The text belongs to owner (a window that shows its own state there, such
// as a text window's caret place), or to the main window when none is given.
bool status_show_text(FurnitureContext& p, std::string_view text, const void* owner = nullptr);
// When the description shown is owner's free text, blanks it: a closing
// window takes back what it showed. Anything else shown stays.
bool status_take_back_text(FurnitureContext& p, const void* owner);
// Paints area id: its frame, raised or (while pressed) sunken, and what it
// shows. False without the window or the area.
bool status_paint_button(FurnitureContext& p, int32_t id);

// The description the window shows now: the text of the code in txt_.
std::string status_description(const FurnitureContext& p);

}  // namespace vp
