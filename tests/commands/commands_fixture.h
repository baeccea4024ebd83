// A started main window with the command dispatch installed, the file and
// printer choosers answering from queues and the message boxes recorded.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <optional>

#include "app/shell_fixture.h"
#include "dialog_driver.h"
#include "commands/command_clauses.h"
#include "commands/command_dispatch.h"
#include "files/file_names.h"
#include "objects/object_tables.h"
#include "formats/facts.h"
#include "platform/choosers.h"
#include "store/changed_flag.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/undo.h"
#include "view/view_command_service.h"
#include "object_builder.h"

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
// the user had cancelled it; while `takes` is above 0, its OK is pressed
// instead, as if the user had taken what it offers, and `takes` counts down
// (a dialog that does not close on OK is closed at the next turn).
class ModalCloser {
public:
    ModalCloser() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return;
            ++closed;
            const bool first_turn = w != last_;
            last_ = w;
            if (takes > 0 && first_turn) {
                --takes;
                if (auto* d = dynamic_cast<Dialog*>(w); d && d->has_control(1)) {
                    if (auto* ok = qobject_cast<QAbstractButton*>(d->control(1))) return ok->click();
                } else if (auto* plain = qobject_cast<QDialog*>(w); plain && !d) {
                    return plain->accept();
                }
            }
            w->close();
        });
        timer_.start();
    }
    int closed = 0;
    int takes = 0;
    // While held, modal dialogs stay open: the test acts on them itself.
    void hold(bool held) { held ? timer_.stop() : timer_.start(); }

private:
    QTimer timer_;
    QPointer<QWidget> last_;
};

// An object of the small document of the pop-up menu tests: a box of size
// 40 in colour 15 at (100 * id, 50 * id).
inline JRec small_document_object(uint16_t id, const std::string& label, int32_t level) {
    return object(id).label(label).level(level).at(100 * id, 50 * id).size(40).shape(obj_shape_box).colour(15).flags(1);
}

// The saved text of the small document: the objects, a link from object 1
// to object 2 labelled "B", the shape 7 on level 1 and a point at (-5, 3).
inline std::string small_document_text(const std::vector<JRec>& objects) {
    std::string text = util_format(new_document_template, {format_release_current});
    for (const JRec& o : objects) text += "\n" + fact_to_line(o);
    BRec link;
    link.from = 1;
    link.to = 2;
    link.ends = 0x0102;
    link.label = "B";
    text += "\n" + fact_to_line(link);
    SRec s;
    s.id = 7;
    s.kind = 1;
    s.level = 1;
    s.left = -3;
    s.top = 20;
    s.right = 0;
    s.bottom = 10;
    text += "\n" + fact_to_line(s);
    text += "\n" + fact_to_line(XYRec{2, 1, -5, 3, 0});
    return text;
}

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
        object(id).label(label).level(level).at(10 * id, 5 * id).size(15).flags(1).add_to(prog().doc);
    }
    // An object with its ID text "O" and the id, at (x, y) on the level.
    void put_object(uint16_t id, int32_t x, int32_t y, int32_t level = 1) {
        object(id).level(level).at(x, y).size(15).add_to(prog().doc);
    }
    void put_link(uint16_t from, uint16_t to) {
        BRec b;
        b.from = from;
        b.to = to;
        prog().doc.b.append(b);
    }
    void add_shape(uint16_t id, int32_t level, int32_t l, int32_t t, int32_t r, int32_t b, int32_t kind = 1) {
        SRec s;
        s.id = id;
        s.kind = kind;
        s.level = level;
        s.left = l;
        s.top = t;
        s.right = r;
        s.bottom = b;
        prog().doc.s.append(s);
    }
    // The name of the step Undo would take back; "-" when there is none.
    std::string undo_name() { return doc_undo_menu_state(prog().undo, 9).value_or("-"); }
    bool has_object(uint16_t id) { return doc_first_object(prog().doc, id) != nullptr; }
    void mark(uint16_t id) { prog().registry.marked_obj.append(MarkedIdRec{id}); }
    const PosRec& pos() { return *prog().view.pos.first(); }
    // The document's records as saved-fact lines, sorted: Undo puts the
    // records of a step back at the front of their tables, so their order
    // may differ. The object and link counts and the level range are left
    // out: they are recomputed from the items after every change that can
    // move them (the counts by the status window), and no undo step keeps
    // them.
    std::vector<std::string> record_lines() {
        std::vector<std::string> lines;
        const std::string text = prog().doc.to_text();
        auto derived = [](const std::string& line) {
            for (int32_t key : {param_object_count, param_link_count, param_lowest_level, param_highest_level})
                if (line.starts_with("p_(" + std::to_string(key) + ",")) return true;
            return false;
        };
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, end - at);
            if (!derived(line)) lines.push_back(std::move(line));
            at = end + 1;
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    QueuedChoosers* choosers_ = nullptr;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace vp::test
