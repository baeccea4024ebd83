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

#include <cstdint>
#include <string>
#include <utility>

#include "platform/event_target.h"

namespace vp {

class CommandMenus;
class HyperEditor;
struct TextwinContext;

// The frame every text window shares: a top-level window under the main
// window whose handler receives its close request (answering true keeps it
// open), its sizes and, once, its destruction.
class TextFrame : public QMainWindow, public EventTarget {
    Q_OBJECT
public:
    explicit TextFrame(QWidget* main);
    // The file the window shows, or the object's ID text: its title, as it
    // was set.
    std::string title() const { return title_; }
    // The object's ID text (the document's 8-bit text).
    void set_title(const std::string& title);
    // The name of the file the window shows, held as UTF-8 as the program
    // holds names (formats/codec.h).
    void set_file_title(const std::string& name);
    // Closes the window as the close box does; false when it stayed open.
    bool request_close();

protected:
    // Delivers e_destroy unless it was delivered already; a derived window
    // calls it from its destructor.
    void finish();
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool destroyed_ = false;
    std::string title_;
};

// The help pages F1 opens in a text window and in a rich text window
// (platform/window_help.h).
inline constexpr int32_t text_window_help_topic = 531;
inline constexpr int32_t rich_window_help_topic = 533;

class TextWindow : public TextFrame {
    Q_OBJECT
public:
    // A window under main (it stays above it) with the editor.
    TextWindow(TextwinContext& p, QWidget* main, bool hypertext);
    ~TextWindow() override;

    bool deliver(const Event& e) override;
    HyperEditor& editor() { return *editor_; }
    CommandMenus& menus() { return *menus_; }
    // Enter pressed while this window had the keyboard: its release makes
    // the line break. A release whose press went elsewhere (the Enter that
    // closed a dialog over the window) makes none.
    void note_enter_press(bool down) { enter_down_ = down; }
    bool take_enter_press() { return std::exchange(enter_down_, false); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TextwinContext& p_;
    HyperEditor* editor_ = nullptr;
    CommandMenus* menus_ = nullptr;
    bool enter_down_ = false;
};

}  // namespace vp
