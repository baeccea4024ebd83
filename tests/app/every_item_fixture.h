// The whole program on a small document, for the tests that run every item
// a user can choose: the document (objects A, B, Far on level 3 and the
// rich-text object Plan, a link from A to B, a shape and a point) opened
// afresh with A marked, what a user could see of the program as text, and
// a count of the messages, dialogs and openings met.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <sstream>

#include "app/desktop_service.h"
#include "app/object_actions.h"
#include "app/program_dir.h"
#include "commands/command_dispatch.h"
#include "commands/commands_fixture.h"
#include "commands/menu_refresh.h"
#include "files/settings.h"
#include "furniture/status_state.h"
#include "furniture/status_window.h"
#include "furniture/toolbar_window.h"
#include "furniture/toolbox_window.h"
#include "objects/object_tables.h"
#include "formats/codec.h"
#include "platform/desktop_open.h"
#include "platform/event_target.h"
#include "formats/facts.h"
#include "platform/menus.h"
#include "store/menu_state.h"
#include "textwin/rich_window.h"
#include "textwin/text_windows.h"
#include "textwin/textwin_state.h"
#include "view/view_events.h"
#include "view/view_widget.h"

namespace vp::test::every_item {

constexpr uint16_t obj_a = 1, obj_b = 2, obj_far = 3, obj_rich = 4;
constexpr uint16_t shape_id = 7;

// Counts what the program hands to the desktop: files and addresses to
// open, programs to run, sounds to play, list selections.
class CountingDesktop : public DesktopService {
public:
    bool desktop_open(const std::string&, DesktopFailure) override { return ++calls, true; }
    bool desktop_run(const std::string&, const std::vector<std::string>&) override { return ++calls, true; }
    void desktop_play(const std::string&) override { ++calls; }
    std::optional<std::string> desktop_choose(QWidget*, const std::string&, const std::vector<std::string>&) override {
        ++calls;
        return std::nullopt;
    }
    int calls = 0;
};

class EveryItemTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        // The shipped data beside the program, as the program finds them:
        // the help pages.
        prog().shipped_dir = app_shipped_data_dir();
        real_desktop_ = prog().services.desktop;
        prog().services.desktop = &desktop_;
        desktop_set_opener([this](const std::string&, const DesktopFailure&) { return ++desktop_.calls, true; });
        window_->resize(900, 700);
        window_->show();
        auto object = [](uint16_t id, const std::string& label, int32_t level, int32_t action,
                         const std::string& ext) {
            JRec o = small_document_object(id, label, level);
            o.action = action;
            o.ext = ext;
            return o;
        };
        const std::string text = small_document_text({
            object(obj_a, "A", 1, 0, "=1"),
            object(obj_b, "B", 1, 0, "first\r\nsecond\r\nthird"),
            object(obj_far, "Far", 3, 0, ""),
            object(obj_rich, "Plan", 1, action_open_richtext, "{\\rtf1\\ansi\\pard plain \\b bold\\b0\\par}"),
        });
        small_text_ = text;
        file_write_whole_text(path("small.vrn"), text);
        file_write_whole_text(path("notes.txt"), "a note\r\n");
        fresh();
    }
    void TearDown() override {
        prog().services.desktop = real_desktop_;
        desktop_set_opener({});
        QApplication::clipboard()->clear();
    }

    // The small document opened again, its object A marked, the windows
    // the last item opened closed.
    void fresh() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window_.get() && w->isVisible() && !w->inherits("QMenu") && w != status_window(prog()))
                w->close();
        QCoreApplication::processEvents();
        file_clear_document_changed(prog());
        ASSERT_EQ(file_open_document(prog(), path("small.vrn")), OpenResult::opened);
        prog().registry.marked_obj.clear();
        prog().registry.marked_obj.append(MarkedIdRec{obj_a});
        prog().registry.same_as.clear();
        prog().registry.create_obj_later.clear();
        paint();
        boxes().shown.clear();
    }
    void paint() {
        if (auto* view = dynamic_cast<ViewWidget*>(view_get_view_inst(prog()))) view->client()->repaint();
        QCoreApplication::processEvents();
    }

    // What a user could see of the program, as text.
    std::string state() {
        std::ostringstream out;
        Document& d = prog().doc;
        for (const JRec& r : d.j.each()) out << fact_to_line(r) << '\n';
        for (const BRec& r : d.b.each()) out << fact_to_line(r) << '\n';
        for (const SRec& r : d.s.each()) out << fact_to_line(r) << '\n';
        for (const XYRec& r : d.xy.each()) out << fact_to_line(r) << '\n';
        for (const PRec& r : d.p.each()) out << fact_to_line(r) << '\n';
        for (const QRec& r : d.q.each()) out << fact_to_line(r) << '\n';
        for (const FRec& r : d.f.each()) out << fact_to_line(r) << '\n';
        for (const XRec& r : d.x.each()) out << fact_to_line(r) << '\n';
        for (const CRec& r : d.c.each()) out << fact_to_line(r) << '\n';
        out << "doc " << current() << ' ' << file_document_changed(prog()) << '\n';
        out << "undo " << undo_name() << ' ' << prog().undo.can_redo.size() << '\n';
        if (const PosRec* pos = prog().view.pos.first())
            out << "pos " << pos->x << ' ' << pos->y << ' ' << pos->level << ' ' << pos->zoom << '\n';
        for (const MarkedIdRec& r : prog().registry.marked_obj.each()) out << "mo " << r.id << '\n';
        for (const MarkedIdRec& r : prog().registry.marked_shape.each()) out << "ms " << r.id << '\n';
        for (const MarkedLinkRec& r : prog().registry.marked_link.each()) out << "ml " << r.from << ' ' << r.to << '\n';
        out << "armed " << prog().registry.same_as.size() << ' ' << prog().registry.create_obj_later.size() << '\n';
        for (int32_t id : cmd_menu_ids()) out << menu_is_checked(prog(), id);
        out << '\n';
        const std::string settings = path("state.ini");
        file_write_settings(prog(), settings);
        out << file_read_whole(settings) << '\n';
        for (const StatusTextRec& t : prog().status.text.each()) out << "st " << t.code << ' ' << t.text << '\n';
        out << "log " << prog().status.log << ' ' << prog().status.messg_q.size() << '\n';
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                out << "window " << w->metaObject()->className() << ' ' << from_qstring(w->windowTitle()) << ' '
                    << w->x() << ',' << w->y() << ' ' << w->width() << 'x' << w->height() << '\n';
        for (QWidget* w : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            out << "child " << w->metaObject()->className() << ' ' << w->isVisible() << ' ' << w->x() << ','
                << w->y() << '\n';
        for (QTextEdit* e : text_edits<QTextEdit>())
            out << "rich " << from_qstring(e->toHtml()) << e->textCursor().position() << ' '
                << e->textCursor().anchor() << '\n';
        for (QPlainTextEdit* e : text_edits<QPlainTextEdit>())
            out << "text " << from_qstring(e->toPlainText()) << e->textCursor().position() << ' '
                << e->textCursor().anchor() << '\n';
        const QMimeData* clip = QApplication::clipboard()->mimeData();
        if (clip) out << "clip " << from_qstring(clip->formats().join(",")) << ' ' << from_qstring(clip->text()) << '\n';
        return out.str();
    }
    template <class Edit>
    std::vector<Edit*> text_edits() {
        std::vector<Edit*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window_.get())
                for (Edit* e : w->findChildren<Edit*>()) out.push_back(e);
        return out;
    }
    // The messages, modal dialogs, file and font choosers and the desktop's
    // openings met so far.
    int shown() {
        return closer_.closed + int(boxes().shown.size()) + int(choosers_->asked.size()) +
               int(choosers_->fonts_asked.size()) + choosers_->print_setups + desktop_.calls;
    }

    // Runs item and says whether it did something a user sees; fails on an
    // answer that something is missing.
    template <class F>
    bool acts(const std::string& what, F item) {
        const std::string before = state();
        const int shown_before = shown();
        item();
        QCoreApplication::processEvents();
        paint();
        const std::string after = state();
        for (const MsgBox& b : boxes().shown)
            EXPECT_EQ(b.text.find("not built"), std::string::npos) << what << ": " << b.text;
        EXPECT_EQ(after.find("not built"), std::string::npos) << what;
        return after != before || shown() != shown_before;
    }

    std::string small_text_;  // the small document's file as the test wrote it
    ModalCloser closer_;
    CountingDesktop desktop_;
    DesktopService* real_desktop_ = nullptr;
};

}  // namespace vp::test::every_item
