// The plain text window: a top-level window with its own copy of the main
// menu bar and the hypertext editor as its client. The platform turns the
// window's and the editor's Qt events into Event values for its handler
// tw_eh (textwin/text_windows.h):
//     e_keydown, e_keyup   keys of the editor (window-wide keys excepted)
//     e_mousedown, e_mouseup, e_mousemove   the editor's mouse buttons
//     e_size               the window's new size
//     e_getfocus           the editor received the focus
//     e_menu               a command of the window's menus or keys
//     e_user               10003 a field double-clicked; 4 a menu opens
//     e_closerequest, e_destroy
#pragma once

#include <QMainWindow>

#include <string>

#include "platform/event_target.h"

namespace vp {

class CommandMenus;
class HyperEditor;
struct TextwinContext;

class TextWindow : public QMainWindow, public EventTarget {
    Q_OBJECT
public:
    // A window under main (it stays above it) with the editor.
    TextWindow(TextwinContext& p, QWidget* main, bool hypertext);
    ~TextWindow() override;

    bool deliver(const Event& e) override;
    HyperEditor& editor() { return *editor_; }
    CommandMenus& menus() { return *menus_; }
    // The file the window shows: its title.
    std::string title() const;
    void set_title(const std::string& title);
    // Closes the window as the close box does; false when it stayed open.
    bool request_close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void finish();

    TextwinContext& p_;
    HyperEditor* editor_ = nullptr;
    CommandMenus* menus_ = nullptr;
    bool destroyed_ = false;
};

}  // namespace vp
