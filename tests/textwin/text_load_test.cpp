// A long text goes into its window in turns, while the program answers;
// Esc or Cancel in the box that shows how far it has come stops it with
// nothing opened and nothing changed; the window holds a few bytes for each
// byte of the text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QProgressDialog>
#include <QTimer>
#include <QWindow>

#include <malloc.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "app/dde_service.h"
#include "commands/commands_fixture.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "textwin/file_bytes.h"
#include "textwin/long_text.h"
#include "textwin/progress_box.h"
#include "textwin/hyper_editor.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "formats/command_ids.h"
#include "files/open.h"
#include "objects/object_cache.h"
#include "util/format.h"

namespace vp::test {
namespace {

// The bytes the process holds in memory, after giving back what it holds
// free.
int64_t resident_bytes() {
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * int64_t(sysconf(_SC_PAGESIZE));
}

// The most bytes the process has held since the last forget_peak, as the
// system counts them; nothing where the system keeps no such count.
std::optional<int64_t> peak_bytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return int64_t(std::stoll(line.substr(6))) * 1024;
    return std::nullopt;
}

// Starts the peak count again from what the process holds now; false
// where the system does not allow it.
bool forget_peak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

class TextLoadTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        object(1).label("Notes").level(1).at(10, 5).size(15).add_to(prog().doc);
    }
    // Opens the window of the file or of object 1 (file empty); whether a
    // window was opened.
    bool open(const std::string& file) {
        const size_t before = prog().registry.tw_inst.to_vector().size();
        if (file.empty()) prog().services.text_file_windows->tw_open(1, "", tw_kind_object_text);
        else prog().services.text_file_windows->tw_open(0, file, tw_kind_text_file);
        return prog().registry.tw_inst.to_vector().size() > before;
    }
    TextWindow* last_window() {
        const TextWindowRec* last = prog().registry.tw_inst.last();
        return last ? tw_window_of(last->window) : nullptr;
    }
    static int text_windows() {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<TextWindow*>(w) != nullptr;
        return n;
    }
};

TEST_F(TextLoadTest, ALongTextGoesInWhileTheProgramAnswersAndHoldsUnderEightBytesAByte) {
    const std::string name = path("Long.txt");
    const std::string text = words_text(size_t(32) << 20);
    write_bytes(name, text);
    // No box: this load shows that the events run between its turns.
    prog().textwin.load_box_after_ms = 1 << 30;
    int ticks = 0;
    QTimer meter;
    QObject::connect(&meter, &QTimer::timeout, [&ticks] { ++ticks; });
    meter.start(1);
    const int64_t before = resident_bytes();
    const bool peak_counted = forget_peak();
    ASSERT_TRUE(open(name));
    const int ticks_during = ticks;
    // The most held at any time of the load, the file's bytes read in
    // included.
    if (const std::optional<int64_t> peak = peak_bytes(); peak && peak_counted)
        EXPECT_LT(double(*peak - before) / double(text.size()), 8.0);
    meter.stop();
    TextWindow* w = last_window();
    ASSERT_TRUE(w);
    EXPECT_GE(ticks_during, 2);
    EXPECT_FALSE(QApplication::overrideCursor());
    // The window shows the text from its first line, the caret before it.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->editor().caret(), 1);
    EXPECT_GE(w->editor().cursorRect().top(), 0);
    EXPECT_LT(w->editor().cursorRect().top(), w->editor().fontMetrics().height());
    // Shown, laid out at its width, and asked where its caret stands.
    w->resize(500, 400);
    QCoreApplication::processEvents();
    const int64_t shown = resident_bytes() - before;
    EXPECT_LT(double(shown) / double(text.size()), 8.0);
    w->editor().go_to(int32_t(text.size() / 2));
    EXPECT_EQ(w->editor().caret(), int32_t(text.size() / 2));
    const int64_t held = resident_bytes() - before;
    EXPECT_LT(double(held) / double(text.size()), 8.0);
    EXPECT_TRUE(w->editor().stored_view() == text);
    EXPECT_FALSE(w->editor().is_modified());
    // Typing still works at once and counts as a change.
    w->editor().paste_at(1, "x");
    EXPECT_TRUE(w->editor().is_modified());
}

// A long text that went in by turns is the text it was read as: saved
// unchanged it is the file again, byte for byte (its CR LF line ends
// included); Find Text finds a word near its end; a change and its Undo
// leave the text as it was loaded.
TEST_F(TextLoadTest, ALoadedLongTextSavesFindsAndUndoesAsAnyText) {
    const std::string name = path("Long.txt");
    std::string lines = words_text(size_t(24) << 20);
    lines += "the needle line\n";
    std::string file;
    file.reserve(lines.size() + lines.size() / 8);
    for (const char ch : lines) {
        if (ch == '\n') file += '\r';
        file += ch;
    }
    write_bytes(name, file);
    prog().textwin.load_box_after_ms = 1 << 30;
    ASSERT_TRUE(open(name));
    TextWindow* w = last_window();
    ASSERT_TRUE(w);
    HyperEditor& ed = w->editor();
    EXPECT_TRUE(ed.stored_view() == lines);
    w->deliver(Event::menu(mid_save));
    EXPECT_TRUE(read_bytes(name) == file);
    // Find Text, its word given in its box.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        d->setTextValue(QStringLiteral("needle"));
        d->accept();
    });
    answer.start(0);
    w->deliver(Event::menu(mid_find_text));
    answer.stop();
    const auto [from, to] = ed.selection();
    EXPECT_EQ(ed.range_text(from, to), "needle");
    EXPECT_EQ(size_t(from), lines.size() - std::string("needle line\n").size() + 1);
    // A change counts and goes back whole.
    ed.paste_at(from, "sharp ");
    EXPECT_TRUE(ed.is_modified());
    EXPECT_EQ(ed.range_text(from, from + 12), "sharp needle");
    ed.undo();
    EXPECT_TRUE(ed.stored_view() == lines);
}

// How the user stops the load once its box shows.
struct Stop {
    const char* how;
    bool object_window;
    std::function<void(QProgressDialog&)> act;
};

class TextLoadStop : public TextLoadTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(TextLoadStop, StopsWithNothingOpenedAndNothingChanged) {
    const std::string name = path("Long.txt");
    const std::string text = words_text(size_t(24) << 20);
    if (GetParam().object_window) {
        JRec o = *doc_get_object(prog().doc, 1);
        o.ext = text;
        prog().doc.j.remove_all([](const JRec& r) { return r.id == 1; });
        prog().doc.j.append(o);
    } else {
        write_bytes(name, text);
    }
    file_clear_document_changed(prog());
    const std::string undo_before = undo_name();
    // The box shows at the first turn.
    prog().textwin.load_box_after_ms = 0;
    BoxWatch watch(GetParam().act);
    EXPECT_FALSE(open(GetParam().object_window ? std::string() : name));
    watch.stop();
    EXPECT_TRUE(watch.acted());
    EXPECT_TRUE(prog().registry.tw_inst.to_vector().empty());
    EXPECT_EQ(text_windows(), 0);
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_FALSE(progress_box());
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_FALSE(file_document_changed(prog()));
    EXPECT_EQ(undo_name(), undo_before);
    if (GetParam().object_window) EXPECT_TRUE(doc_get_object_ext(prog().doc, 1) == text);
    else EXPECT_TRUE(read_bytes(name) == text);
    // The same text opens whole when nobody stops it.
    prog().textwin.load_box_after_ms = 1 << 30;
    ASSERT_TRUE(open(GetParam().object_window ? std::string() : name));
    ASSERT_TRUE(last_window());
    EXPECT_TRUE(last_window()->editor().stored_view() == text);
}


INSTANTIATE_TEST_SUITE_P(, TextLoadStop,
                         ::testing::Values(Stop{"Esc", false, press_escape}, Stop{"Cancel", false, click_cancel},
                                           Stop{"CloseBox", false, close_box}, Stop{"ObjectCancel", true, click_cancel},
                                           Stop{"ObjectEsc", true, press_escape}),
                         [](const auto& info) { return std::string(info.param.how); });

// How the program is asked to close while a long text goes in: by the
// main window's close box (as the window system delivers it, Alt+F4 too),
// or by File > Exit; before the box of the load shows or with it shown;
// with the document unchanged or changed, and then the answer to "save
// it?".
struct CloseDuringLoad {
    const char* how;
    bool by_exit;
    bool with_box;
    bool changed;
    int32_t answer;  // 2 No, 3 Cancel
    bool closes;
};

class TextLoadClose : public TextLoadTest, public ::testing::WithParamInterface<CloseDuringLoad> {};

TEST_P(TextLoadClose, StopsTheLoadWithTheFileUntouchedAndGoesOnClosing) {
    const CloseDuringLoad& c = GetParam();
    const std::string name = path("Long.txt");
    const std::string text = words_text(size_t(24) << 20);
    write_bytes(name, text);
    // The document, as its file holds it.
    const std::string document = path("plan.vrn");
    write_bytes(document, util_format(new_document_template, {format_release_current}) + "\n");
    file_make_current(prog(), 1, document);
    const std::string document_bytes = read_bytes(document);
    if (c.changed) file_mark_document_changed(prog());
    else file_clear_document_changed(prog());
    window_->show();
    prog().textwin.load_box_after_ms = c.with_box ? 0 : 1 << 30;
    boxes().shown.clear();
    boxes().answers = {c.answer};
    bool asked = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (asked || !prog().textwin.running_load || (c.with_box && !progress_box())) return;
        asked = true;
        if (c.by_exit) app_send_menu_command(prog(), mid_exit);
        else window_->windowHandle()->close();
    });
    closer.start(0);
    EXPECT_FALSE(open(name));
    closer.stop();
    ASSERT_TRUE(asked);
    // The load stopped as its Cancel stops it: no window, the file as it
    // was, the program as it was before the load.
    EXPECT_TRUE(prog().registry.tw_inst.to_vector().empty());
    EXPECT_EQ(text_windows(), 0);
    EXPECT_FALSE(progress_box());
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_TRUE(read_bytes(name) == text);
    EXPECT_FALSE(window_->is_destroyed());
    // Then the close goes on, as every close does: a changed document is
    // asked about, and Cancel keeps the program.
    serve_until([&] { return window_->is_destroyed() || !boxes().shown.empty(); });
    if (c.closes) serve_until([&] { return window_->is_destroyed(); });
    EXPECT_EQ(window_->is_destroyed(), c.closes);
    EXPECT_EQ(boxes().texts(),
              c.changed ? std::vector<std::string>({"File plan.vrn has been changed, save it?"}) : std::vector<std::string>());
    EXPECT_EQ(read_bytes(document), document_bytes);
    EXPECT_TRUE(read_bytes(name) == text);
    EXPECT_EQ(text_windows(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    , TextLoadClose,
    ::testing::Values(CloseDuringLoad{"CloseBoxBeforeTheBox", false, false, false, 2, true},
                      CloseDuringLoad{"CloseBoxWithTheBox", false, true, false, 2, true},
                      CloseDuringLoad{"ExitBeforeTheBox", true, false, false, 2, true},
                      CloseDuringLoad{"ExitWithTheBox", true, true, false, 2, true},
                      CloseDuringLoad{"ChangedNo", false, true, true, 2, true},
                      CloseDuringLoad{"ChangedCancel", false, true, true, 3, false},
                      CloseDuringLoad{"ChangedNoBeforeTheBox", false, false, true, 2, true}),
    [](const auto& info) { return std::string(info.param.how); });

// While a text goes in, before its box shows and with it shown, another
// program's request waits: the program is not idle for it until the load
// is over.
TEST_F(TextLoadTest, AnotherProgramsRequestsWaitUntilTheLoadIsOver) {
    const std::string name = path("Long.txt");
    write_bytes(name, words_text(size_t(8) << 20));
    ASSERT_TRUE(app_idle_for_requests(prog()));
    for (const bool with_box : {false, true}) {
        SCOPED_TRACE(with_box ? "with the box" : "before the box");
        prog().textwin.load_box_after_ms = with_box ? 0 : 1 << 30;
        int turns = 0, idle = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!prog().textwin.running_load) return;
            ++turns;
            idle += app_idle_for_requests(prog());
        });
        watch.start(0);
        ASSERT_TRUE(open(name));
        watch.stop();
        EXPECT_GT(turns, 0);
        EXPECT_EQ(idle, 0);
        send(mid_close_windows);
        EXPECT_TRUE(app_idle_for_requests(prog()));
    }
}

// While a text goes in, a key or a click meant for the diagram is not
// taken, before the box shows and with it shown: Delete on a marked object
// leaves it in the document, where it deletes it once the load is over.
TEST_F(TextLoadTest, KeysAndClicksDuringALoadReachNoWindowButTheBox) {
    const std::string name = path("Long.txt");
    write_bytes(name, words_text(size_t(8) << 20));
    window_->show();
    object(2).label("Marked").level(1).at(200, 5).size(15).add_to(prog().doc);
    auto deliver_delete = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
        QApplication::sendEvent(window_.get(), &press);
        QApplication::sendEvent(window_.get(), &release);
    };
    for (const bool with_box : {false, true}) {
        SCOPED_TRACE(with_box ? "with the box" : "before the box");
        ASSERT_TRUE(doc_get_object(prog().doc, 2));
        obj_set_marked(prog(), 2);
        prog().textwin.load_box_after_ms = with_box ? 0 : 1 << 30;
        bool pressed = false;
        QTimer presser;
        QObject::connect(&presser, &QTimer::timeout, [&] {
            if (pressed || !prog().textwin.running_load || (with_box && !progress_box())) return;
            pressed = true;
            deliver_delete();
        });
        presser.start(0);
        ASSERT_TRUE(open(name));
        presser.stop();
        EXPECT_TRUE(pressed);
        EXPECT_TRUE(doc_get_object(prog().doc, 2));
        send(mid_close_windows);
    }
    // Without a load the same key deletes the marked object.
    obj_set_marked(prog(), 2);
    window_->activateWindow();
    deliver_delete();
    EXPECT_FALSE(doc_get_object(prog().doc, 2));
}

}  // namespace
}  // namespace vp::test
