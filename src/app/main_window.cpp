#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDate>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include "app/dde_service.h"
#include "app/furniture_windows_service.h"
#include "app/program.h"
#include "app/program_dir.h"
#include "app/service_slots.h"
#include "app/shell_parts_service.h"
#include "commands/command_dispatch_service.h"
#include "commands/menu_refresh.h"
#include "files/close_sequence.h"
#include "files/desktop_setup.h"
#include "files/file_services.h"
#include "files/open.h"
#include "files/settings.h"
#include "formats/codec.h"
#include "app/ipc.h"
#include "platform/menus.h"
#include "platform/message_box.h"
#include "store/menu_state.h"
#include "store/notifier.h"
#include "textwin/tw_load.h"
#include "util/numbers.h"
#include "util/tool_tip.h"
#include "view/view_events.h"
#include "view/view_factory.h"
#include "view/view_window.h"
#include "util/run_time_error.h"
#include "view/window_readers.h"

namespace vp {

QRect app_window_rect(const std::vector<int32_t>& saved, int32_t w, int32_t h) {
    std::vector<int32_t> r = saved;
    // An unusable value places the window on the whole screen rather than
    // leaving the program without its view.
    if (r.size() != 4) r = {0, 0, w, h};
    int32_t x = util_clamp(r[0], 0, w - 50);
    int32_t y = util_clamp(r[1], 0, h - 50);
    int32_t r1 = util_min(r[2], w);
    int32_t b1 = util_min(r[3], h);
    int32_t r2 = util_max(r1, x + 250);
    int32_t b2 = util_max(b1, y + 200);
    return QRect(QPoint(x, y), QSize(r2 - x, b2 - y));
}

// ---- the window


MainWindow::MainWindow(Program& p, MainWindowOptions options) : prog_(p), options_(std::move(options)) {
    setWindowTitle(to_qstring(main_window_title));
    setWindowIcon(QIcon(QString::fromLatin1(app_icon_resource)));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    MenuTemplate menu = load_menu_template(menu_main);
    AcceleratorTable accels = load_accelerator_table(accelerators_main);
    menus_ = new CommandMenus(menu, &accels, menuBar(), [this](int id) { run_command(id); });
    connect(menus_, &CommandMenus::menu_loop_entered, this, [this] {
        Event n = Event::of(e_native);
        n.user_code = native_enter_menu_loop;
        deliver(n);
        deliver(Event::of(e_initmenu));
    });
    // As before a menu opens, so that a key finds its item up to date.
    connect(menus_, &CommandMenus::accelerator_coming, this, [this] { deliver(Event::of(e_initmenu)); });
    connect(menus_, &CommandMenus::menu_loop_left, this, [this] {
        Event n = Event::of(e_native);
        n.user_code = native_exit_menu_loop;
        deliver(n);
    });
    keys_ = new WindowKeys(accels, [this](QWidget* window, int id, int key) { return window_wide_key(window, id, key); }, this);
    qApp->installEventFilter(keys_);
    prog_.services.menu_bar = menus_;
    // The menu shows these items checked when it is loaded.
    for (int id : menus_->checked_at_start()) menu_check(prog_, id, 1);
}

MainWindow::~MainWindow() {
    // A window deleted without its close still ends its service and the
    // windows recorded in the registry.
    if (!destroyed_) {
        destroyed_ = true;
        deliver(Event::of(e_destroy));
    }
    stop_dde();
    if (qApp) qApp->removeEventFilter(keys_);
    Services& s = prog_.services;
    if (s.menu_bar == menus_) s.menu_bar = nullptr;
    if (s.shell == this) s.shell = nullptr;
    if (s.main_window == this) s.main_window = nullptr;
    if (document_switch_ && s.document_switch == document_switch_.get()) s.document_switch = nullptr;
    prog_.registry.main_inst.remove_all([this](const MainInstRec& r) { return r.window == this; });
}

bool MainWindow::create() {
    deliver(Event::of(e_create));
    return !destroyed_;
}

void MainWindow::destroy_window() {
    if (destroyed_) return;
    destroyed_ = true;
    deliver(Event::of(e_destroy));
    hide();
    if (options_.quit_when_destroyed) QCoreApplication::quit();
}

bool MainWindow::deliver(const Event& e) {
    return util_run_guarded([&] { return task_win_eh(*this, e); }, false);
}

void MainWindow::run_command(int id) {
    deliver(Event::menu(id));
    // Qt flips a checkable item itself; the menu-state store decides.
    if (QAction* a = menus_->action(id); a && a->isCheckable()) a->setChecked(menu_is_checked(prog_, id) != 0);
}

bool MainWindow::window_wide_key(QWidget* window, int id, int key) {
    if (destroyed_ || !isVisible()) return false;
    if (window == this) {
        run_command(id);
        return true;
    }
    // Another program window (a text window) handles the command itself,
    // knowing which key gave it.
    if (EventTarget* t = event_target_of(window)) {
        Event e = Event::menu(id);
        e.key = key;
        t->deliver(e);
        return true;
    }
    return false;
}

bool MainWindow::app_send_menu_command(int32_t id) { return vp::app_send_menu_command(prog_, id); }

bool MainWindow::act_perform_object_action(int32_t code, uint16_t obj_id, const std::string& arg) {
    return prog_.services.shell_parts->act_perform_object_action(code, obj_id, arg);
}

void MainWindow::app_set_caption(const std::string& text) { setWindowTitle(from_utf8(text)); }

void MainWindow::app_set_menu_text(int32_t id, const std::string& text) { menus_->menu_set_unicode_text(id, from_utf8(text)); }

void MainWindow::app_show_menu_item(int32_t id, bool shown) { menus_->menu_show(id, shown); }

void MainWindow::install_document_switch() {
    if (prog_.services.document_switch) return;
    document_switch_ = std::make_unique<FileServices>(prog_);
    prog_.services.document_switch = document_switch_.get();
}

void MainWindow::start_dde() {
    std::string folder = options_.dde_folder.empty() ? dde_runtime_folder() : options_.dde_folder;
    dde_ = std::make_unique<DdeServer>(folder, std::string(dde_service_name), [this](DdeTransaction& tx) {
        DdeTransaction* outer = current_dde_;
        current_dde_ = &tx;
        Event e = Event::of(e_dde);
        e.user_code = int(tx.type);
        deliver(e);
        current_dde_ = outer;
    }, this);
    // Requests of other programs wait until the program is idle: an open
    // never runs inside another one's questions, nor under a dialog, a menu,
    // a mouse gesture or a label box that holds the old document.
    dde_->set_gate([this] { return app_idle_for_requests(prog_); });
    dde_->start();
    app_single_instance_probe(folder, dde_->socket_path());
}

void MainWindow::stop_dde() {
    if (!dde_) return;
    dde_->stop();
    dde_.reset();
}

// ---- Qt events

void MainWindow::closeEvent(QCloseEvent* e) {
    if (destroyed_) {
        e->accept();
        return;
    }
    if (deliver(Event::of(e_closerequest))) {
        e->ignore();  // the close was refused
        return;
    }
    e->accept();
    destroy_window();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Event s = Event::of(e_size);
    s.rect = QRect(QPoint(0, 0), size());
    deliver(s);
}

namespace {

int modifier_bits(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? mod_shift : 0) | (m & Qt::ControlModifier ? mod_ctrl : 0) |
           (m & Qt::AltModifier ? mod_alt : 0);
}

}  // namespace

void MainWindow::keyPressEvent(QKeyEvent* e) {
    // Keys reach the main window itself only while no child has the focus;
    // keys a child left unhandled are not relayed again.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this) {
        QMainWindow::keyPressEvent(e);
        return;
    }
    Event k = Event::of(e_keydown);
    k.key = e->key();
    k.modifiers = modifier_bits(e->modifiers());
    bool handled = deliver(k);
    int ch = e->key() == Qt::Key_Delete ? 127 : 0;
    if (!ch) {
        std::string text = from_qstring(e->text());
        if (text.size() == 1) ch = static_cast<unsigned char>(text[0]);
    }
    if (ch) {
        Event c = Event::of(e_char);
        c.character = ch;
        c.modifiers = k.modifiers;
        handled = deliver(c) || handled;
    }
    if (!handled) QMainWindow::keyPressEvent(e);
}

void MainWindow::keyReleaseEvent(QKeyEvent* e) {
    Event k = Event::of(e_keyup);
    k.key = e->key();
    k.modifiers = modifier_bits(e->modifiers());
    if (!deliver(k)) QMainWindow::keyReleaseEvent(e);
}

void MainWindow::focusInEvent(QFocusEvent* e) {
    QMainWindow::focusInEvent(e);
    deliver(Event::of(e_getfocus));
}

void MainWindow::timerEvent(QTimerEvent* e) {
    if (!deliver(Event::timer(e->timerId()))) QMainWindow::timerEvent(e);
}

// ---- the handler

namespace {

bool is_enter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Clause 1: the start-up. Answers nothing when the year test failed (clause
// 2 runs); otherwise false, so that the default creation processing runs.
std::optional<bool> startup(MainWindow& w) {
    Program& p = w.prog();
    // 1. The inter-process service and the check for a second instance.
    w.start_dde();
    // 2. The year test.
    int year = w.options().year ? w.options().year() : QDate::currentDate().year();
    if (year >= year_limit) return std::nullopt;
    // 3, 4. Committed; Qt delivers its events without asking.
    // 5. The screen and the main window.
    p.registry.scr_inst.clear();
    p.registry.scr_inst.append(ScreenInstRec{w.screen()});
    p.registry.main_inst.clear();
    p.registry.main_inst.append(MainInstRec{&w});
    p.services.shell = &w;
    p.services.main_window = &w;
    w.install_document_switch();
    // 6. The status window.
    p.services.furniture_windows->status_create(&w);
    // 7. The settings, which replay the saved menu state as commands; at the
    // first start in the program directory its first-use files come first.
    if (!file_exists(file_settings_path(p))) file_first_run_setup(p);
    file_load_settings(p);
    // 8. The toolbar.
    p.services.furniture_windows->tbar_create(&w);
    // 9. Repeat starts empty, whatever the replay ran.
    p.registry.prev_cmd.clear();
    // 10, 11. The screen's size, after the pending events ran.
    QScreen* screen = w.screen();
    QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
    QCoreApplication::processEvents();
    // 12 - 14. The window's place.
    std::vector<int32_t> saved = file_get_setting_list(p, "Window", {0, 0, size.width(), size.height()});
    QRect outer = app_window_rect(saved, size.width(), size.height());
    QMargins frame(w.geometry().left() - w.frameGeometry().left(), w.geometry().top() - w.frameGeometry().top(),
                   w.frameGeometry().right() - w.geometry().right(), w.frameGeometry().bottom() - w.geometry().bottom());
    w.setGeometry(outer.marginsRemoved(frame));
    // 15. The diagram view, whose creation opens the document.
    view_create(p, &w);
    // 16. The toolbar buttons.
    doc_announce(p, change_history);
    // Every part is wired now: one left out stops the start here.
    app_require_service_slots(p.services);
    // 17. On to the default processing.
    return false;
}

// Clause 3: the command recorder.
void record_command(Program& p, int id) {
    p.services.tool_tip->tip_resume();
    if (id == mid_repeat) return;
    p.registry.prev_cmd.clear();
    p.registry.prev_cmd.append(PrevCmdRec{id});
}

bool native_message(Program& p, const Event& e) {
    switch (e.user_code) {
    case native_help:
        return p.services.shell_parts->help_context_popup(e.user_param);
    case native_tcard:
        if (e.control_id != native_tcard_data) return false;
        p.services.shell_parts->act_tcard_event(e.user_param);
        return true;
    case native_enter_menu_loop:
        if (e.control_id != 0) return false;
        p.registry.block_new_obj.clear();
        return true;
    case native_exit_menu_loop:
        if (e.control_id != 0) return false;
        // The click that closed the menu must not create an object.
        if (p.registry.block_new_obj.empty()) p.registry.block_new_obj.append(ViewFlagRec{});
        return true;
    default: return false;
    }
}

// File > Exit: the close request, and the window's end when it goes ahead.
bool file_exit(MainWindow& w) {
    if (!task_win_eh(w, Event::of(e_closerequest))) w.destroy_window();
    return true;
}

// The close request (first clause). Answers nothing when the close goes
// ahead; true when it was refused.
bool close_request(MainWindow& w) {
    Program& p = w.prog();
    // A close while a text goes into its window stops that load first, as
    // its Cancel does (the window is thrown away, the file untouched); the
    // close comes again once the load has given way, and then asks as any
    // close does.
    if (tw_stop_loads(p)) {
        QTimer::singleShot(0, &w, [&w] { w.close(); });
        return true;
    }
    // The document and every edited text window are asked; a Cancel or a
    // save that did not happen keeps the program running with every window.
    int32_t answer = save_answer_no;
    if (file_close_sequence(p, CloseScope::document, &answer) == CloseResult::stopped)
        return true;  // the second clause: the window stays
    QRect r = w.frameGeometry();
    file_set_setting_list(p, "Window", {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    file_save_settings(p, 1);
    QCoreApplication::processEvents();
    p.services.shell_parts->help_quit();
    // On Yes the question has saved the document already; saving it a
    // second time would ask again about a file not read completely.
    return false;
}

void synthesize_click_at_pointer() {
    QPoint global = QCursor::pos();
    QWidget* target = QApplication::widgetAt(global);
    if (!target) return;
    QPointF local = target->mapFromGlobal(QPointF(global));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, local, QPointF(global), Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, local, QPointF(global),
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// Focus, keys, sizes, timers, menus, close and destroy.
bool window_event(MainWindow& w, const Event& e) {
    Program& p = w.prog();
    switch (e.kind) {
    case e_getfocus:
        // A plain editor shows its caret by itself once it has the focus.
        return app_focused_text_window(p, 1) != nullptr;
    case e_char:
        if (e.character != 127) return false;
        vp::app_send_menu_command(p, mid_delete);
        return true;
    case e_keydown: {
        if (e.modifiers == mod_alt) return false;  // Alt alone opens the menu bar
        const ViewInstRec* view = p.view.view_inst.first();
        if (!view || !view->window) return false;
        win_view_eh(p, *view->window, e);
        return true;
    }
    case e_keyup:
        if (!is_enter(e.key) || p.registry.create_obj_later.empty()) return false;
        synthesize_click_at_pointer();
        return true;
    case e_size:
        view_fit_window(p);
        p.services.furniture_windows->tbar_layout();
        p.services.furniture_windows->status_layout();
        return true;
    case e_timer:
        p.services.furniture_windows->tip_tick(e.timer_id);
        return true;
    case e_initmenu: {
        p.services.tool_tip->tip_hide();
        p.services.furniture_windows->tip_suspend();
        if (const FocusedTwRec* tw = app_focused_tw(p)) {
            // The text window copies the main menu's state into its own.
            if (EventTarget* t = event_target_of(tw->window)) t->deliver(Event::user(4, 0));
            return true;
        }
        if (menu_is_checked(p, mid_start_slideshow)) return false;
        menu_refresh(p);
        return true;
    }
    case e_closerequest: return close_request(w);
    case e_destroy:
        w.stop_dde();
        p.services.furniture_windows->tbar_destroy();
        view_destroy(p);
        return true;
    default: return false;
    }
}

}  // namespace

bool task_win_eh(MainWindow& w, const Event& e) {
    Program& p = w.prog();
    // 1, 2. Start-up, or the year refusal.
    if (e.kind == e_create) {
        std::optional<bool> started = startup(w);
        if (started) return *started;
        msgbox_error(year_refusal);
        w.destroy_window();
        return true;
    }
    // 3. Every command passes the recorder first.
    if (e.kind == e_menu) record_command(p, e.menu_id);
    // 4. Native messages.
    if (e.kind == e_native) return native_message(p, e);
    if (e.kind == e_menu) {
        // 5. The main-menu commands.
        if (e.menu_id == mid_exit) return file_exit(w);
        if (CommandDispatchService* cmd = p.services.commands; cmd && cmd->cmd_menu_command(e.menu_id)) return true;
        // 6. The context-menu commands.
        if (p.services.shell_parts->app_context_command(e.menu_id))
            return true;
        return false;
    }
    // 7. The inter-process service.
    if (e.kind == e_dde) {
        DdeTransaction* tx = w.current_dde();
        return tx && app_dde_transaction(p, *tx);
    }
    // 8. Focus, keys, sizes, timers, menus, close and destroy.
    return window_event(w, e);
}

// ---- the goal

int app_goal(const std::vector<std::string>& arguments) {
    QApplication::setApplicationName(to_qstring(app_name));
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(app_icon_resource)));
    QApplication::setQuitOnLastWindowClosed(false);
    ProgramScope scope;
    Program& p = scope.get();
    p.program_dir = app_resolve_program_dir();
    p.shipped_dir = app_shipped_data_dir();
    for (const std::string& a : arguments) p.doc_file.command_line += (p.doc_file.command_line.empty() ? "" : " ") + a;
    int result = 0;
    {
        MainWindowOptions options;
        options.quit_when_destroyed = true;
        MainWindow window(p, options);
        if (!window.create()) return 0;
        window.show();
        result = QApplication::exec();
    }
    return result;
}

}  // namespace vp
