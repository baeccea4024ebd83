// The Qt widget of the diagram view: a child of the main window's client
// area with an optional border and scroll bars around its client area. It
// turns Qt's events into Events for win_view_eh, shows the off-screen
// canvas the paint draws into, and gives the view its window operations.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/event.h"
#include "view/view_window.h"

class QScrollBar;

namespace vp {

struct ViewContext;
class ViewClient;

// The turn of the mouse wheel, delivered to the view's handler as an
// e_native event with this user code: the pointer at `point`, the keys in
// `modifiers`, and in `user_param` whole notches, those turned sideways (to
// the left) in the high 32 bits and those turned away from the user in the
// low 32 bits, each signed (view_wheel_notches unpacks them).
inline constexpr int32_t native_mouse_wheel = 522;
inline int64_t view_pack_wheel(QPoint notches) {
    return int64_t(uint64_t(uint32_t(notches.x())) << 32 | uint32_t(notches.y()));
}
inline QPoint view_wheel_notches(int64_t param) {
    return QPoint(int32_t(uint32_t(uint64_t(param) >> 32)), int32_t(uint32_t(uint64_t(param))));
}

class ViewWidget : public QWidget, public ViewWindow {
    Q_OBJECT
public:
    // slideshow: no border and no scroll bars; otherwise a border, and the
    // scroll bars when scroll_bars is set.
    ViewWidget(ViewContext& p, QWidget* parent, bool slideshow, bool scroll_bars);
    ~ViewWidget() override;

    bool slideshow() const { return slideshow_; }
    QWidget* client() const;
    Canvas& canvas() { return canvas_; }

    // ViewWindow
    QSize client_size() const override;
    int32_t screen_width() const override;
    DrawContext& draw_context() override { return canvas_.context(); }
    void invalidate() override;
    void invalidate_rect(const QRect& device) override;
    bool paint_pending() const override { return stale_; }
    void show_area(const QRect& device) override;
    void show_feedback() override;
    void scroll_pixels(int32_t dx, int32_t dy) override;
    void set_scroll_range(bool vertical, int32_t min, int32_t max) override;
    void set_scroll_thumb(bool vertical, int32_t pos) override;
    void capture_mouse() override;
    void release_mouse() override;
    QPoint pointer_position() const override;
    QPoint client_to_screen(QPoint client) const override;
    void set_pointer(int32_t cursor_no) override;
    void synthetic_mouse(int32_t flag, int32_t dx, int32_t dy) override;
    int32_t start_timer(int32_t period_ms) override;
    void kill_timer(int32_t id) override;
    std::vector<std::string> dropped_files() const override { return dropped_; }
    void set_focus() override;

    // Delivers an event to the handler; true when a rule handled it.
    bool deliver(const Event& e);

    // Called by the client area.
    void client_paint(const QRect& area);
    void client_resized(QSize size);
    void client_drop(std::vector<std::string> files);

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void scroll_action(bool vertical, int action);
    void scroll_released(bool vertical);

    ViewContext& program_;
    bool slideshow_;
    ViewClient* client_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    int32_t thumb_[2] = {0, 0};
    Canvas canvas_;
    std::vector<std::string> dropped_;
    bool painting_ = false;
    // The canvas no longer shows the diagram as it is: the next paint of the
    // window paints the diagram into it first. Otherwise a paint only shows
    // the canvas, with the feedback drawn on it.
    bool stale_ = true;
    // Rectangles invalidated since the last paint: past a few hundred the
    // whole client is invalidated once, rather than growing a region of
    // thousands of rectangles (20,000 marked objects moved at once).
    int pending_rects_ = 0;
};

}  // namespace vp
