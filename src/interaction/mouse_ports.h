// The services of the platform that the mouse handling uses besides the
// view window itself (view/view_window.h: its client area, capture, pointer
// position, cursor and drawing context): the clock that paces the
// auto-scroll, and the popup menus. The program installs the Qt ones
// (interaction/mouse_handler.h); tests install recording ones, so that no
// menu blocks a test and no test waits for real time.
#pragma once

#include <QPoint>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vp {

class MouseClock {
public:
    virtual ~MouseClock() = default;
    // A millisecond tick count.
    virtual int64_t now_ms() = 0;
    // Waits n hundredths of a second.
    virtual void wait_centiseconds(int32_t n) = 0;
    // Handles the window events waiting to be handled (repaints among them).
    virtual void process_events() = 0;
};

class MenuPresenter {
public:
    virtual ~MenuPresenter() = default;
    // Shows the context menu menu_id, owned by the main window, right-aligned
    // at a client point of the view window; returns when it closes with the
    // command chosen, 0 when it was closed without a choice.
    virtual int32_t popup_menu(int32_t menu_id, QPoint view_point) = 0;
};

// The list-selection dialog: a title, a list of strings and the position
// selected first; answers the position chosen with OK, nothing on Cancel.
class ListPrompter {
public:
    virtual ~ListPrompter() = default;
    virtual std::optional<int32_t> choose_from_list(const std::string& title, const std::vector<std::string>& items,
                                                    int32_t selected) = 0;
};

}  // namespace vp
