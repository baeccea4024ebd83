// The window operations the diagram view needs of its window: the client
// area, invalidation, moving the pixels already shown, the scroll bars, the
// mouse capture and pointer, timers, synthetic mouse input and the drawing
// context whose mapping the window keeps between paints.
//
// The Qt widget of the view implements it (view/view_widget.h); tests use a
// window that records what is asked of it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <string>
#include <vector>

namespace vp {

class DrawContext;

class ViewWindow {
public:
    virtual ~ViewWindow() = default;

    // The client area in pixels, origin at its top left corner.
    virtual QSize client_size() const = 0;
    // The width of the screen the window is on, in pixels.
    virtual int32_t screen_width() const = 0;

    // The drawing context of the window. Its mapping is the last mapping set
    // on the window; it stays in force for later drawing and for every
    // conversion between diagram and device points, also outside a paint.
    virtual DrawContext& draw_context() = 0;

    // The whole client area, or a device rectangle of it, is to be repainted.
    virtual void invalidate() = 0;
    virtual void invalidate_rect(const QRect& device) = 0;
    // Whether a paint of the window was asked for and has not run yet.
    virtual bool paint_pending() const { return false; }
    // A device rectangle of the picture just painted is to be shown again,
    // without painting it anew: what the last paint drew there replaces
    // what the screen still shows.
    virtual void show_area(const QRect& device) = 0;
    // The drawing context was drawn on outside a paint (passing feedback in
    // the inverting mode): the window shows its picture as it now is,
    // without painting the diagram again.
    virtual void show_feedback() = 0;
    // Moves the pixels of the client area by (dx, dy); what the move
    // uncovers is to be repainted.
    virtual void scroll_pixels(int32_t dx, int32_t dy) = 0;

    // The scroll bars: range and thumb; nothing on a window without them.
    virtual void set_scroll_range(bool vertical, int32_t min, int32_t max) = 0;
    virtual void set_scroll_thumb(bool vertical, int32_t pos) = 0;

    // The mouse pointer.
    virtual void capture_mouse() = 0;
    virtual void release_mouse() = 0;
    virtual QPoint pointer_position() const = 0;  // client pixels
    // A client point in the coordinates of the screen.
    virtual QPoint client_to_screen(QPoint client) const = 0;
    // Pointer shapes by number: 1 arrow .. 11 wait, 12 and up the program's
    // cursors.
    virtual void set_pointer(int32_t cursor_no) = 0;
    // Synthetic mouse input at the pointer's place: flag 1 moves the pointer
    // by (dx, dy), flag 2 presses the left button, flag 4 releases it.
    virtual void synthetic_mouse(int32_t flag, int32_t dx, int32_t dy) = 0;

    // Timers of the window; their ticks reach the handler as e_timer.
    virtual int32_t start_timer(int32_t period_ms) = 0;
    virtual void kill_timer(int32_t id) = 0;

    // The files of the drop being delivered (full paths, Windows-1252).
    virtual std::vector<std::string> dropped_files() const = 0;

    virtual void set_focus() = 0;
};

}  // namespace vp
