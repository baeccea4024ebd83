// Seeded random events over sample documents, as a restless user makes
// them: keys, clicks, double clicks and right clicks, drags in the diagram,
// main-menu commands, and pastes and drops with the clipboard in each state.
// They go to whatever window is in front, a dialog or a pop-up menu that an
// event opened included, which the next events then use or close. After
// every event the program lives and its document holds together.
//
// A run uses one fixed seed, so that every run of the test command makes
// the same events; VORNPAD_RANDOM_SEED=N runs seed N, and
// VORNPAD_RANDOM_SEED=new draws a new seed and prints it, to look further.
// VORNPAD_RANDOM_EVENTS=N makes N events a document, and
// VORNPAD_RANDOM_DOCUMENT=FILE runs them over that document instead of the
// samples (a large one, to look for pauses: each run prints its slowest
// events).
#include <QAbstractScrollArea>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_dispatch.h"
#include "commands/menu_refresh.h"
#include "files/open.h"
#include "formats/whole_file.h"
#include "furniture/label_box.h"
#include "store/menu_state.h"
#include "store/undo.h"
#include "x11_fixture.h"

namespace vp::test::x11 {
namespace {

uint32_t seed_of_the_run() {
    constexpr uint32_t fixed_seed = 2604225865u;
    const char* s = std::getenv("VORNPAD_RANDOM_SEED");
    if (!s || !*s) return fixed_seed;
    if (std::string_view(s) == "new") return std::random_device{}();
    return uint32_t(std::strtoul(s, nullptr, 10));
}
int events_per_document() {
    if (const char* s = std::getenv("VORNPAD_RANDOM_EVENTS")) return std::max(1, std::atoi(s));
    return 200;
}

// The keys drawn: typing, editing, moving, the function keys and the keys
// of dialogs and menus. Alt+F4 is left out: it ends the program.
const Qt::Key keys[] = {
    Qt::Key_A,      Qt::Key_B,     Qt::Key_E,        Qt::Key_S,        Qt::Key_Z,       Qt::Key_1,
    Qt::Key_2,      Qt::Key_Space, Qt::Key_Return,   Qt::Key_Return,   Qt::Key_Escape,  Qt::Key_Escape,
    Qt::Key_Escape, Qt::Key_Tab,   Qt::Key_Backtab,  Qt::Key_Left,     Qt::Key_Right,   Qt::Key_Up,
    Qt::Key_Down,   Qt::Key_Home,  Qt::Key_End,      Qt::Key_PageUp,   Qt::Key_PageDown, Qt::Key_Delete,
    Qt::Key_Backspace, Qt::Key_Insert, Qt::Key_F1,   Qt::Key_F2,       Qt::Key_F3,      Qt::Key_F4,
    Qt::Key_F5,     Qt::Key_F6,    Qt::Key_F7,       Qt::Key_F8,       Qt::Key_F9,      Qt::Key_F10,
    Qt::Key_F11,    Qt::Key_F12,
};
const Qt::KeyboardModifiers key_modifiers[] = {
    Qt::NoModifier,      Qt::NoModifier,   Qt::NoModifier, Qt::ShiftModifier,
    Qt::ControlModifier, Qt::AltModifier, Qt::ControlModifier | Qt::ShiftModifier,
};

class RandomEvents : public ProgramOnX {
protected:
    void SetUp() override {
        ProgramOnX::SetUp();
        closer_.hold(true);  // the events use the dialogs and close them
    }
    void TearDown() override {
        closer_.hold(false);
        ProgramOnX::TearDown();
    }

    // Runs the events over the document: each event is one turn of a timer,
    // so that the events go on inside the dialogs and menus that events
    // open, which run event loops of their own. (A timer does not fire
    // again while its last turn runs: each turn starts the next one's.)
    void run_over(const std::string& document, uint32_t seed, int count) {
        leave_document();
        ASSERT_EQ(file_open_document(prog(), document), OpenResult::opened) << document;
        paint();
        random_.seed(seed);
        left_ = count;
        slowest_.clear();
        QEventLoop done;
        done_ = &done;
        QObject turns;
        turns_ = &turns;
        next_turn();
        done.exec();
        turns_ = nullptr;
        done_ = nullptr;
        print_slowest();
    }

private:
    // The windows the events left are closed and their changes dropped, as
    // a user answering No to the question to save them.
    void leave_document() {
        if (LabelBoxWindow* box = textbox_window(prog())) box->close_box();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window_.get() && w->isVisible() && !w->inherits("QMenu") && w != status_window(prog()))
                w->close();
        QCoreApplication::processEvents();
        file_clear_document_changed(prog());
    }

    // One turn: the next event, where one may come now; at the end, the
    // windows the events left open are closed, one a turn.
    void next_turn() {
        if (turns_) QTimer::singleShot(1, turns_, [this] { turn(); });
    }
    void turn() {
        if (left_ <= 0 && depth_ == 0 && !QApplication::activeModalWidget() && !QApplication::activePopupWidget()) {
            done_->quit();
            return;
        }
        next_turn();
        if (settling_) return;
        if (left_ <= 0) {
            close_front();
            return;
        }
        // Within an event, the next comes only when that event waits for the
        // user in a dialog or menu of its own (its loop then takes input).
        QWidget* front = front_window();
        if (depth_ > 0 && front == fronts_.back()) return;
        if (front == last_front_ && ++turns_in_front_ > 12 && depth_ > 0) {
            // The user has had enough of this dialog or menu.
            close_front();
            return;
        }
        if (front != last_front_) turns_in_front_ = 0;
        last_front_ = front;
        --left_;
        ++depth_;
        fronts_.push_back(front);
        const std::string what = one_event(front);
        fronts_.pop_back();
        --depth_;
        if (depth_ == 0) check_document(what);
    }

    // The window that takes the user's input now: a pop-up menu, else a
    // modal dialog, else the active window.
    static QWidget* front_window() {
        if (QWidget* popup = QApplication::activePopupWidget()) return popup;
        if (QWidget* modal = QApplication::activeModalWidget()) return modal;
        if (QWidget* active = QApplication::activeWindow()) return active;
        return nullptr;
    }
    // Closes the front pop-up menu or modal dialog; whether there was one.
    static bool close_front() {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return true;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* d = qobject_cast<Dialog*>(modal)) d->destroy();
            else if (auto* plain = qobject_cast<QDialog*>(modal)) plain->reject();
            else modal->close();
            return true;
        }
        return false;
    }

    int pick(int n) { return int(random_() % uint32_t(n)); }

    std::string one_event(QWidget* front) {
        if (!front) front = window_.get();
        const auto began = std::chrono::steady_clock::now();
        frames_.push_back(Frame{began, 0});
        std::string what;
        const int kind = pick(20);
        if (kind < 7) what = key_event(front);
        else if (kind < 13) what = mouse_event(front);
        else if (kind < 15) what = menu_command(front);
        else if (kind < 16) what = another_window();
        else what = paste_event(front);
        // How long the program took over the event, from its delivery (the
        // clipboard made ready before it left out), less the events that
        // ran within it, in a dialog or menu it opened.
        const auto ended = std::chrono::steady_clock::now();
        const Frame frame = frames_.back();
        frames_.pop_back();
        const double ms = std::chrono::duration<double, std::milli>(ended - frame.delivered).count() - frame.nested_ms;
        if (!frames_.empty()) frames_.back().nested_ms += std::chrono::duration<double, std::milli>(ended - began).count();
        slowest_.push_back({ms, what});
        std::sort(slowest_.begin(), slowest_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        if (slowest_.size() > 5) slowest_.pop_back();
        return what;
    }

    // The widget of the front window that takes keys.
    static QWidget* key_target(QWidget* front) {
        if (QWidget* f = front->focusWidget()) return f;
        return front;
    }

    std::string key_event(QWidget* front) {
        const Qt::Key k = keys[pick(std::size(keys))];
        Qt::KeyboardModifiers m = key_modifiers[pick(std::size(key_modifiers))];
        if (k == Qt::Key_F4 && (m & Qt::AltModifier)) m = Qt::NoModifier;
        QWidget* target = key_target(front);
        const std::string what = "key " + QKeySequence(int(m) | int(k)).toString().toStdString() + " to " + name_of(target);
        note(what);
        QTest::keyClick(target, k, m);
        return what;
    }

    // A point of the front window: in the main window mostly one of the
    // diagram.
    std::pair<QWidget*, QPoint> somewhere(QWidget* front) {
        QWidget* area = front;
        if (front == window_.get() && pick(4) > 0) area = view()->client();
        const QPoint p(pick(std::max(1, area->width())), pick(std::max(1, area->height())));
        return {area, p};
    }

    std::string mouse_event(QWidget* front) {
        auto [area, p] = somewhere(front);
        const Qt::KeyboardModifiers m = key_modifiers[pick(std::size(key_modifiers))];
        const int gesture = pick(6);
        std::string what;
        if (gesture == 0 && area == view()->client()) {
            // A drag, in the diagram only: an editor's drag of its selection
            // runs the window system's drag and drop, which waits for the
            // mouse itself.
            const QPoint to(pick(area->width()), pick(area->height()));
            what = "drag in the diagram from " + point_text(p) + " to " + point_text(to);
            note(what);
            QTest::mousePress(area, Qt::LeftButton, m, p);
            for (int i = 1; i <= 3; ++i) QTest::mouseMove(area, p + (to - p) * i / 3);
            QTest::mouseRelease(area, Qt::LeftButton, m, to);
        } else if (gesture == 1) {
            what = "double click at " + point_text(p) + " in " + name_of(area);
            note(what);
            QTest::mouseDClick(area, Qt::LeftButton, m, p);
        } else if (gesture == 2) {
            what = "right click at " + point_text(p) + " in " + name_of(area);
            note(what);
            QTest::mouseClick(area, Qt::RightButton, m, p);
        } else {
            what = "click at " + point_text(p) + " in " + name_of(area);
            note(what);
            QTest::mouseClick(area, Qt::LeftButton, m, p);
        }
        return what;
    }

    // A command of the main menu a user can choose now (Exit aside: it ends
    // the program).
    std::string menu_command(QWidget* front) {
        if (front != window_.get()) return key_event(front);
        menu_refresh(prog());
        std::vector<int32_t> ids;
        for (int32_t id : cmd_menu_ids())
            if (id != mid_exit && menu_is_enabled(prog(), id)) ids.push_back(id);
        if (ids.empty()) return "no menu command";
        const int32_t id = ids[size_t(pick(int(ids.size())))];
        const std::string what = "menu command " + std::to_string(id);
        note(what);
        app_send_menu_command(prog(), id);
        return what;
    }

    // The user brings another of the program's windows to the front.
    std::string another_window() {
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return "no other window";
        std::vector<QWidget*> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->inherits("QMenu") && w->windowType() != Qt::ToolTip) windows.push_back(w);
        if (windows.empty()) return "no window";
        QWidget* w = windows[size_t(pick(int(windows.size())))];
        const std::string what = "to the front: " + name_of(w);
        note(what);
        activate(w);
        return what;
    }

    // A paste with Ctrl+V or Shift+Insert, or a drop, with the clipboard in
    // a state drawn.
    std::string paste_event(QWidget* front) {
        const ClipState s = clip_states[pick(std::size(clip_states))];
        const int way = pick(3);
        std::string what;
        if (way < 2) {
            // Events run while the clipboard settles: the front may change.
            settling_ = true;
            put_on_clipboard(s);
            settling_ = false;
            front = front_window() ? front_window() : window_.get();
            QWidget* target = key_target(front);
            what = std::string(way == 0 ? "Ctrl+V" : "Shift+Insert") + " of " + clip_state_name(s) + " to " +
                   name_of(target);
            note(what);
            QTest::keyClick(target, way == 0 ? Qt::Key_V : Qt::Key_Insert,
                            way == 0 ? Qt::ControlModifier : Qt::ShiftModifier);
        } else {
            auto [area, p] = somewhere(front);
            QWidget* target = area->childAt(p) ? area->childAt(p) : area;
            what = std::string("a drop of ") + clip_state_name(s) + " on " + name_of(target);
            note(what);
            drop(target, dropped_data(s).get());
        }
        return what;
    }

    void check_document(const std::string& after) {
        SCOPED_TRACE("after " + after);
        std::set<uint16_t> ids;
        for (const JRec& j : prog().doc.j.each()) EXPECT_TRUE(ids.insert(j.id).second) << "object " << j.id;
        for (const BRec& b : prog().doc.b.each()) {
            EXPECT_TRUE(ids.count(b.from)) << "link from " << b.from;
            EXPECT_TRUE(ids.count(b.to)) << "link to " << b.to;
        }
    }

    // Each event is printed before it runs, so that the output of a run that
    // ends the program names the event that did.
    void note(const std::string& what) {
        std::printf("  %d %s\n", left_, what.c_str());
        std::fflush(stdout);
        frames_.back().delivered = std::chrono::steady_clock::now();
    }
    void print_slowest() {
        std::printf("slowest events:\n");
        for (const auto& [ms, what] : slowest_) std::printf("  %.0f ms: %s\n", ms, what.c_str());
    }
    static std::string name_of(const QWidget* w) {
        std::string name = w->metaObject()->className();
        if (!w->objectName().isEmpty()) name += " \"" + w->objectName().toStdString() + "\"";
        if (w->window() != w) name += " in " + name_of(w->window());
        return name;
    }
    static std::string point_text(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

    std::mt19937 random_;
    int left_ = 0;
    int depth_ = 0;
    bool settling_ = false;
    std::vector<QWidget*> fronts_;
    QWidget* last_front_ = nullptr;
    int turns_in_front_ = 0;
    QEventLoop* done_ = nullptr;
    QObject* turns_ = nullptr;  // the owner of the turns' timers while the events run
    std::vector<std::pair<double, std::string>> slowest_;
    // The events running, the innermost last: when each was delivered, and
    // how long the events within it took.
    struct Frame {
        std::chrono::steady_clock::time_point delivered;
        double nested_ms = 0;
    };
    std::vector<Frame> frames_;
};

TEST_F(RandomEvents, OverTwoSamplesTheProgramLivesAndItsDocumentHoldsTogether) {
    const uint32_t seed = seed_of_the_run();
    std::printf("random events: seed %u (VORNPAD_RANDOM_SEED=%u runs it again)\n", seed, seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<std::string> documents;
    if (const char* d = std::getenv("VORNPAD_RANDOM_DOCUMENT")) {
        documents.push_back(d);
    } else {
        for (const char* sample : {"sequence.vrn", "shape.vrn"}) {
            copy_regular_file(std::string(VORNPAD_DATA_DIR) + "/" + sample, path(sample));
            documents.push_back(path(sample));
        }
    }
    for (size_t i = 0; i < documents.size(); ++i) {
        std::printf("%s\n", documents[i].c_str());
        run_over(documents[i], seed + uint32_t(i), events_per_document());
    }
}

}  // namespace
}  // namespace vp::test::x11
