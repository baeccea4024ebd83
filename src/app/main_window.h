// The main window and its handler task_win_eh, and the program's goal
// app_goal.
//
// The main window is a QMainWindow with the menu bar of menu 10737 and the
// keys of accelerator table 9001 (it is no MDI frame: the view, the
// toolbar and the status window are its children; text windows are
// top-level windows of their own). The platform turns its Qt events into
// Event values for task_win_eh:
//     e_create        app_goal, after the window and its menus exist
//     e_menu          a menu item or key, or app_send_menu_command
//     e_initmenu      a menu of the menu bar is about to open
//     e_native        529 (a menu of the bar opens) and 530 (it closes) with
//                     `control_id` 0; 83 (help request) and 82 (training
//                     card, `control_id` 16) from the help viewer;
//                     `user_param` the message's parameter
//     e_dde           a transaction of the "Vorn" service: `user_code` its
//                     type; the transaction itself is current_dde()
//     e_getfocus, e_keydown, e_keyup, e_char, e_size, e_timer,
//     e_closerequest (the close box, Alt+F4, File > Exit), e_destroy
#pragma once

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/main_window_service.h"
#include "formats/command_ids.h"
#include "platform/event.h"
#include "platform/event_target.h"
#include "store/shell_service.h"

namespace vp {

class CommandMenus;
class FileServices;
class DdeServer;
class WindowKeys;
struct DdeTransaction;
struct Program;

// Native messages the main window's handler knows.
inline constexpr int native_help = 83;
inline constexpr int native_tcard = 82;
inline constexpr int native_tcard_data = 16;
inline constexpr int native_enter_menu_loop = 529;
inline constexpr int native_exit_menu_loop = 530;

inline constexpr int32_t year_limit = 2090;
inline constexpr std::string_view year_refusal = "Year > 2090!";
inline constexpr std::string_view main_window_title = "Vornpad";
// The program's icon, on the main window and every other window.
inline constexpr const char* app_icon_resource = ":/icons/vornpad.svg";
inline constexpr std::string_view app_name = "vorn6";

struct MainWindowOptions {
    // The local year; the clock's when empty.
    std::function<int()> year;
    // The folder of the inter-process sockets; the user's runtime folder
    // when empty.
    std::string dde_folder;
    // Ends the application's event loop when the window is destroyed.
    bool quit_when_destroyed = false;
};

// The outer rectangle of the main window from the saved "Window" setting
// [L, T, R, B] on a screen of W by H pixels: the left-top corner on the
// screen and at least 50 pixels before its right and bottom edges, the
// right and bottom edges on the screen, at least 250 by 200 pixels. A value
// that is not four numbers counts as the whole screen.
QRect app_window_rect(const std::vector<int32_t>& saved, int32_t screen_w, int32_t screen_h);

class MainWindow : public QMainWindow, public EventTarget, public ShellService, public MainWindowService {
    Q_OBJECT
public:
    explicit MainWindow(Program& p, MainWindowOptions options = {});
    ~MainWindow() override;

    // Delivers e_create: the start-up. False when the start was refused and
    // the window destroyed.
    bool create();
    // Ends the window: e_destroy, then the window is hidden for good.
    void destroy_window();
    bool is_destroyed() const { return destroyed_; }

    bool deliver(const Event& e) override;
    Program& prog() { return prog_; }
    CommandMenus& menus() { return *menus_; }
    DdeServer* dde_server() { return dde_.get(); }
    DdeTransaction* current_dde() { return current_dde_; }
    const MainWindowOptions& options() const { return options_; }

    // ShellService
    bool app_send_menu_command(int32_t id) override;
    bool act_perform_object_action(int32_t code, uint16_t obj_id, const std::string& arg) override;
    // MainWindowService
    void app_set_caption(const std::string& text) override;
    void app_set_menu_text(int32_t id, const std::string& text) override;
    void app_show_menu_item(int32_t id, bool shown) override;

    // Parts of the start-up and shut-down the handler runs. The document
    // files' service is installed for the view's creation, unless one is.
    void install_document_switch();
    void start_dde();
    void stop_dde();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void run_command(int id);
    bool window_wide_key(QWidget* window, int id, int key);

    Program& prog_;
    MainWindowOptions options_;
    CommandMenus* menus_ = nullptr;
    WindowKeys* keys_ = nullptr;
    std::unique_ptr<DdeServer> dde_;
    DdeTransaction* current_dde_ = nullptr;
    std::unique_ptr<FileServices> document_switch_;
    bool destroyed_ = false;
};

// The main window's handler. True when the event was handled (the answer
// 0); false leaves it to the default processing.
bool task_win_eh(MainWindow& w, const Event& e);

// The program's goal: makes the main window, starts it and runs the event
// loop until it is destroyed. Answers the process's exit code. The
// arguments are those after the program's path that Qt left, as the system
// gave them (bytes): the document to open.
int app_goal(const std::vector<std::string>& arguments);

}  // namespace vp
