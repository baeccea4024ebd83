// The rich text window: a top-level window with its own copy of the main
// menu bar (none when hidden) and one rich text editor as its client, the
// control 10918. The platform turns the window's and the editor's Qt events
// into Event values for the handler win_rich_eh (textwin/rich_events.h):
//     e_create             the window and its editor exist
//     e_size               the window's new client size
//     e_getfocus           the editor received the focus
//     e_menu               a command of the window's menus or keys
//     e_user               4 a menu opens; 11 colour the selection; 52 Promote
//     e_native             the editor's raw notifications, while switched on:
//                          rich_msg_parent_notify when the editor is made and
//                          at every mouse button press in it (after the
//                          editor has moved its caret), rich_msg_set_cursor
//                          with rich_msg_right_button_up << 16 in user_param
//                          when the right button is released over it
//     e_closerequest, e_destroy
//
// The editor copies and pastes rich text as RTF through the program's own
// reader and writer (MIME types "text/rtf" and "application/rtf"), with the
// plain text beside it, every character kept; HTML alone or beside plain
// text is pasted as rich text, plain text alone as plain text. A paste the
// reader could not take whole or with all its formats says so in a note.
#pragma once

#include <QTextEdit>

#include <cstdint>
#include <functional>
#include <string>

#include "textwin/text_window.h"

namespace vp {

class CommandMenus;
struct TextwinContext;

// The raw notifications of the editor (as e_native user codes).
inline constexpr int rich_msg_parent_notify = 528;
inline constexpr int rich_msg_set_cursor = 32;
inline constexpr int rich_msg_right_button_up = 517;

// The window's mode: an ordinary visible window or a hidden one that a
// service makes for one call.
inline constexpr int32_t rich_mode_visible = 0;
inline constexpr int32_t rich_mode_hidden = 11;

// The editor of a rich window.
class RichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichEdit(QWidget* parent);
    // Receives the raw notifications (message, second value, point in the
    // editor's viewport) while set.
    std::function<void(int, int64_t, QPoint)> on_native;

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    // Draws the numbers of numbered lists that Qt leaves to the view.
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class RichWindow : public TextFrame {
    Q_OBJECT
public:
    // A window under main (it stays above it) for object obj_id (0: a file
    // named by the title), visible or hidden by mode. The handler receives
    // e_create from create().
    RichWindow(TextwinContext& p, QWidget* main, uint16_t obj_id, int32_t mode, const std::string& title);
    ~RichWindow() override;

    // Runs the creation handling (registry, editor, text, focus).
    void create();
    bool deliver(const Event& e) override;
    RichEdit& control() { return *control_; }
    CommandMenus* menus() { return menus_; }
    uint16_t object_id() const { return obj_id_; }
    int32_t mode() const { return mode_; }
    bool hidden() const { return mode_ == rich_mode_hidden; }
    // Whether the raw notifications reach the handler.
    void set_native_delivery(bool on) { native_on_ = on; }
    // The editor's creation notification is still to come (consumed by the
    // first notification).
    bool creation_pending() const { return creation_pending_; }
    // Whether the text was read only in part (a reader's limit): it is then
    // shown read-only and never written back.
    bool cut_short() const { return cut_short_; }
    void set_cut_short(bool cut) { cut_short_ = cut; }
    void end_creation_pending() { creation_pending_ = false; }
    // Destroys the window at once, its handler's destruction rule included
    // (the hidden windows of the services).
    void destroy_now();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TextwinContext& p_;
    RichEdit* control_ = nullptr;
    CommandMenus* menus_ = nullptr;
    uint16_t obj_id_ = 0;
    int32_t mode_ = rich_mode_visible;
    bool native_on_ = false;
    bool creation_pending_ = true;
    bool cut_short_ = false;
};

// The rich window of a registry record's window, or null.
RichWindow* rich_window_of(QWidget* window);

}  // namespace vp
