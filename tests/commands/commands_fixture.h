// A started main window with the command dispatch installed, the file and
// printer choosers answering from queues and the message boxes recorded.
#pragma once

#include <QApplication>
#include <QTimer>

#include <deque>
#include <optional>

#include "app/shell_fixture.h"
#include "dialog_driver.h"
#include "commands/command_clauses.h"
#include "commands/command_dispatch.h"
#include "files/file_names.h"
#include "platform/choosers.h"
#include "store/changed_flag.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "view/view_command_service.h"

namespace vp::test {

// Records the view's command events (select, align, zoom to fit...).
class RecordingViewCommands : public ViewCommandService {
public:
    ClauseOutcome view_user_command(int32_t code, int32_t param, int32_t& answer) override {
        events.emplace_back(code, param);
        answer = 0;
        return ClauseOutcome::handled;
    }
    void view_drop_files(const std::vector<std::string>&, QPoint) override {}
    std::vector<std::pair<int32_t, int32_t>> events;
};

// While a command runs a modal dialog, the dialog is closed at once, as if
// the user had cancelled it.
class ModalCloser {
public:
    ModalCloser() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                ++closed;
                w->close();
            }
        });
        timer_.start();
    }
    int closed = 0;

private:
    QTimer timer_;
};

class CommandsTest : public ShellTest {
protected:
    CommandsTest() {
        auto c = std::make_unique<QueuedChoosers>();
        choosers_ = c.get();
        prog().file_dialogs.choosers = std::move(c);
    }
    void SetUp() override {
        window_ = start();
        ASSERT_TRUE(window_);
        boxes().shown.clear();
    }
    void send(int32_t id) { ASSERT_TRUE(app_send_menu_command(prog(), id)); }
    std::string current() const {
        auto c = file_current_document(const_cast<CommandsTest*>(this)->prog());
        return c ? c->name : std::string();
    }
    void add_object(uint16_t id, const std::string& label, int32_t level = 1) {
        JRec o;
        o.id = id;
        o.id_text = label;
        o.level = level;
        o.x = 10 * id;
        o.y = 5 * id;
        o.size = 15;
        o.flags = 1;
        prog().doc.j.append(o);
    }
    bool has_object(uint16_t id) { return doc_first_object(prog().doc, id) != nullptr; }
    void mark(uint16_t id) { prog().registry.marked_obj.append(MarkedIdRec{id}); }
    const PosRec& pos() { return *prog().view.pos.first(); }

    QueuedChoosers* choosers_ = nullptr;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace vp::test
