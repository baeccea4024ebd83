// The document counts as changed exactly when the records a save would
// write differ from those it was opened with: after every main-menu command
// and every gesture of the view, in the whole program on a small document.
// Undo of the step a command or gesture recorded brings those records back
// in their order, and the Save button follows the flag.
#include <QKeyEvent>
#include <QMouseEvent>

#include "every_item_fixture.h"
#include "object_points.h"

#include "commands/command_dispatch.h"
#include "commands/menu_refresh.h"
#include "dialogs/shift_dialog.h"
#include "files/save.h"
#include "formats/command_ids.h"
#include "interaction/level_shift.h"
#include "interaction/mouse_handling.h"
#include "links/shape_draw.h"
#include "objects/object_cache.h"
#include "platform/dialogs.h"
#include "store/convert.h"
#include "store/current_tools.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/undo.h"
#include "store/unmark.h"

namespace vp::test::every_item {

// The records a save writes, as saved-fact lines. Objects, links, shapes,
// formula values and cluster codes keep their table order, the order the
// diagram is drawn and saved in; parameters and points are found by key
// and by place, so they are compared sorted. Left out are the records a
// save drops (sequence entries and links, the plain-text cache, zero
// cluster codes, the rubber band and group frames, the transient
// parameters, font faces at their defaults), the parameters computed
// afresh from the records (format release, level range, counts) and the
// places of the objects' text windows.
struct SavedRecords {
    std::vector<std::string> in_order;
    std::vector<std::string> sorted;
    friend bool operator==(const SavedRecords&, const SavedRecords&) = default;
};

namespace {

bool computed_afresh(const PRec& r) {
    for (int32_t key : {param_format_release, param_lowest_level, param_highest_level, param_object_count,
                        param_link_count})
        if (r.key == key) return true;
    return false;
}

SavedRecords saved_records(const Document& d) {
    SavedRecords out;
    auto keep = [](std::vector<std::string>& to, const auto& table, auto written) {
        for (const auto& r : table.each())
            if (written(r)) to.push_back(fact_to_line(r));
    };
    const auto all = [](const auto&) { return true; };
    // Where an object's text window stood is remembered, but is no change.
    for (JRec r : d.j.each()) {
        r.text_window_place = 0;
        out.in_order.push_back(fact_to_line(r));
    }
    keep(out.in_order, d.b, [](const BRec& r) { return !r.is_sequence_link(); });
    keep(out.in_order, d.s, [](const SRec& r) { return !shape_is_marking(r); });
    keep(out.in_order, d.f, all);
    keep(out.in_order, d.c, [](const CRec& r) { return r.code != 0; });
    keep(out.sorted, d.p, [](const PRec& r) { return !doc_param_removed_at_save(r) && !computed_afresh(r); });
    keep(out.sorted, d.q, [](const QRec& r) { return !doc_value_removed_at_save(r); });
    keep(out.sorted, d.x, all);
    keep(out.sorted, d.xy, all);
    std::sort(out.sorted.begin(), out.sorted.end());
    return out;
}

std::string lines_of(const SavedRecords& r) {
    std::string out;
    for (const auto* lines : {&r.in_order, &r.sorted})
        for (const std::string& l : *lines) out += l + "\n";
    return out;
}

}  // namespace

class ChangedFlagTest : public EveryItemTest {
protected:
    // The document as it was opened, and then as a command or gesture left
    // it: the flag must say whether the two differ, the Save button must
    // follow it, and Undo of a step the command recorded must bring back
    // what was opened.
    void fresh_document() {
        // A command may have saved the document (Lock asks to): each starts
        // from the file the test wrote.
        file_write_whole_text(path("small.vrn"), small_text_);
        fresh();
        opened_ = saved_records(prog().doc);
        ASSERT_FALSE(file_document_changed(prog()));
    }
    // The records of the document's file as it now stands on disk.
    SavedRecords in_file() {
        Document d;
        d.consult(current());
        doc_unpack_points(d);
        return saved_records(d);
    }
    void check(const std::string& what) {
        QCoreApplication::processEvents();
        const SavedRecords now = saved_records(prog().doc), file = in_file();
        const bool differs = now != file;
        EXPECT_EQ(file_document_changed(prog()), differs)
            << what << ":\nin the file\n" << lines_of(file) << "now\n" << lines_of(now);
        menu_refresh(prog());
        // A locked document is not offered for saving.
        const bool locked = doc_get_param(prog().doc, param_file_locked) != 0;
        EXPECT_EQ(menu_is_enabled(prog(), mid_save) != 0, differs && !locked) << what << ": the Save item";
        if (prog().undo.can_undo.empty()) return;
        app_send_menu_command(prog(), mid_undo);
        QCoreApplication::processEvents();
        const SavedRecords undone = saved_records(prog().doc);
        EXPECT_EQ(undone, opened_) << what << " and Undo:\nopened\n" << lines_of(opened_) << "undone\n" << lines_of(undone);
        EXPECT_FALSE(file_document_changed(prog())) << what << " and Undo";
    }

    ViewWidget* view() { return dynamic_cast<ViewWidget*>(view_get_view_inst(prog())); }
    QPoint at(int32_t x, int32_t y) { return view_point(*view(), x, y); }
    QPoint grab(uint16_t id) { return grab_point(prog(), *view(), id); }
    QPoint middle(uint16_t id) { return middle_point(prog(), *view(), id); }
    // The right edge of an object's box, where a marked object's handle lies.
    QPoint right_edge(uint16_t id) {
        const Rct r = obj_get_rect(prog(), id).value();
        return at(r.right, (r.top + r.bottom) / 2);
    }
    void mouse(QEvent::Type t, QPoint p, Qt::MouseButton b, Qt::MouseButtons held, Qt::KeyboardModifiers m = {}) {
        QWidget* client = view()->client();
        QCursor::setPos(client->mapToGlobal(p));
        QMouseEvent e(t, QPointF(p), QPointF(client->mapToGlobal(p)), b, held, m);
        QCoreApplication::sendEvent(client, &e);
    }
    void drag(std::vector<QPoint> path, Qt::KeyboardModifiers m = {}) {
        mouse(QEvent::MouseButtonPress, path.front(), Qt::LeftButton, Qt::LeftButton, m);
        for (size_t i = 1; i < path.size(); ++i) mouse(QEvent::MouseMove, path[i], Qt::NoButton, Qt::LeftButton, m);
        mouse(QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton, m);
        paint();
    }
    void click(QPoint p) { drag({p}); }
    // Types into the widget that has the focus (the label box), then Return.
    // Where marks made before the gesture keep the box shut (a click then
    // takes the marks away), nothing is typed.
    void type_and_return(const QString& text) {
        if (box_may_stay_shut_ && prog().registry.textbox_inst.empty()) return;
        QWidget* w = QApplication::focusWidget();
        ASSERT_TRUE(w);
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w, &typed);
        for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent ret(t, Qt::Key_Return, Qt::NoModifier, "\r");
            QCoreApplication::sendEvent(w, &ret);
        }
        paint();
    }
    void tool(int32_t group, int32_t value) {
        CurrentTools tools = doc_current_tools(prog()).value_or(CurrentTools{});
        tools.values[size_t(group - 1)] = value;
        doc_set_current_tools(prog(), tools);
    }

    // Runs a main-menu command as a user chooses it, with text on the
    // clipboard: whether a user could not choose it here (a greyed item),
    // it opened another document, or it ran on this one.
    enum class Ran { greyed, elsewhere, here };
    Ran run_command(int32_t id) {
        menu_refresh(prog());
        if (menu_is_enabled(prog(), id) == 0) return Ran::greyed;
        const std::string name = current();
        QApplication::clipboard()->setText("pasted");
        app_send_menu_command(prog(), id);
        QCoreApplication::processEvents();
        return current() == name ? Ran::here : Ran::elsewhere;
    }

    // A gesture that prepares the document saves it as its starting point.
    virtual void taken_as_saved() { opened_ = saved_records(prog().doc); }

    // Every gesture of the view that edits, on the small document.
    struct Gesture {
        const char* what;
        std::function<void()> run;
    };
    std::vector<Gesture> gestures();

    SavedRecords opened_;
    bool box_may_stay_shut_ = false;
};

TEST_F(ChangedFlagTest, AfterEveryCommandTheDocumentCountsAsChangedExactlyWhenItsSavedRecordsDiffer) {
    int run = 0;
    for (int32_t id : cmd_menu_ids()) {
        if (id == mid_exit) continue;  // it ends the program: the close sequence's tests
        fresh_document();
        if (run_command(id) != Ran::here) continue;
        check(std::to_string(id));
        ++run;
    }
    EXPECT_GT(run, 100);
}

std::vector<ChangedFlagTest::Gesture> ChangedFlagTest::gestures() {
    return {
        {"a click on empty space makes an object, labelled in its box",
         [&] {
             click(at(-300, -250));
             type_and_return("Newone");
         }},
        {"an object moved by its grab band", [&] { drag({grab(obj_b), grab(obj_b) + QPoint(40, 30)}); }},
        {"an object moved and brought back", [&] { drag({grab(obj_b), grab(obj_b) + QPoint(40, 30), grab(obj_b)}); }},
        {"a marked object resized by its right edge",
         [&] {
             click(grab(obj_b));
             drag({right_edge(obj_b), right_edge(obj_b) + QPoint(30, 0)});
         }},
        {"a link drawn with Ctrl from A to Plan",
         [&] {
             mark_unmark_all(prog());
             drag({grab(obj_a), middle(obj_rich)}, Qt::ControlModifier);
         }},
        {"a link drawn with Ctrl from A to empty space, its new object labelled",
         [&] {
             mark_unmark_all(prog());
             drag({grab(obj_a), at(-250, 250)}, Qt::ControlModifier);
             type_and_return("Team");
         }},
        {"an object's label changed in its box",
         [&] {
             mark_unmark_all(prog());
             prog().registry.popup_menu_inst.clear();
             prog().registry.popup_menu_inst.append(PopupMenuRec{obj_b, 0});
             app_send_menu_command(prog(), mid_object_change_id);
             type_and_return("Renamed");
         }},
        {"a link's label changed in its box",
         [&] {
             prog().registry.popup_menu_inst.clear();
             prog().registry.popup_menu_inst.append(PopupMenuRec{obj_a, obj_b});
             app_send_menu_command(prog(), mid_link_change_label);
             type_and_return("pays for");
         }},
        {"a rectangle drawn with the toolbox's tool",
         [&] {
             tool(toolbox_group_shape_tool, shape_kind_rectangle);
             drag({at(-350, 150), at(-300, 100), at(-250, 50)});
             tool(toolbox_group_shape_tool, 0);
         }},
        {"points drawn with the pen",
         [&] {
             tool(toolbox_group_shape_tool, tool_point);
             drag({at(300, -250), at(320, -240), at(340, -230), at(360, -220)});
             tool(toolbox_group_shape_tool, 0);
         }},
        {"the point rubbed out",
         [&] {
             tool(toolbox_group_shape_tool, tool_eraser);
             drag({at(-15, 3), at(-5, 3), at(5, 3)});
             tool(toolbox_group_shape_tool, 0);
         }},
        {"a rubber band marks what it holds", [&] { drag({at(-400, 350), at(-100, 100)}); }},
        {"an object marked by its grab band", [&] { click(grab(obj_b)); }},
        {"a group's frame pulled out by a handle",
         [&] {
             // Two shapes grouped, the document taken as saved so.
             mark_unmark_all(prog());
             for (uint16_t id : {20, 21}) {
                 const int32_t left = -400 + 150 * (id - 20);
                 prog().doc.s.append(SRec{id, shape_kind_rectangle, 1, 0, 0, left, -100, left + 100, -200});
                 prog().registry.marked_shape.append(MarkedIdRec{id});
             }
             app_send_menu_command(prog(), mid_group);
             ASSERT_EQ(doc_save(prog(), path("small.vrn")), SaveResult::written);
             taken_as_saved();
             mark_unmark_all(prog());
             paint();
             const SRec member = *prog().doc.s.first([](const SRec& s) { return s.left == -400; });
             click(at(member.left, (member.top + member.bottom) / 2));
             const SRec* frame = prog().doc.s.first([](const SRec& s) { return s.kind == shape_kind_group_frame; });
             ASSERT_TRUE(frame);
             drag({at(frame->right, frame->bottom), at(frame->right + 60, frame->bottom)});
         }},
        {"the level's texts viewed: Open Windows, one window moved, Close Windows",
         [&] {
             app_send_menu_command(prog(), mid_open_windows);
             QCoreApplication::processEvents();
             ASSERT_FALSE(prog().registry.tw_inst.empty());
             QWidget* w = prog().registry.tw_inst.first()->window;
             w->move(w->pos() + QPoint(48, 24));
             app_send_menu_command(prog(), mid_close_windows);
             QCoreApplication::processEvents();
             EXPECT_TRUE(prog().registry.tw_inst.empty());
             // Nothing changed, every record where it stood.
             EXPECT_FALSE(file_document_changed(prog()));
             EXPECT_EQ(saved_records(prog().doc), opened_);
             EXPECT_TRUE(prog().undo.can_undo.empty());
         }},
        {"a level shift refused: the current level is not empty",
         [&] {
             QTimer::singleShot(0, [] {
                 auto* d = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
                 if (!d) return;
                 d->notify(shift_delete_level, ControlNotify::clicked);
                 d->notify(2, ControlNotify::clicked);
             });
             app_send_menu_command(prog(), mid_shift);
         }},
        {"a level shift of the current level up by one",
         [&] {
             QTimer::singleShot(0, [] {
                 auto* d = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
                 if (!d) return;
                 d->select(shift_tens_list, 0);
                 d->select(shift_units_list, 1);
                 d->notify(shift_up, ControlNotify::clicked);
                 d->notify(2, ControlNotify::clicked);
             });
             app_send_menu_command(prog(), mid_shift);
         }},
    };
}

TEST_F(ChangedFlagTest, AfterEveryGestureOfTheViewTheDocumentCountsAsChangedExactlyWhenItsSavedRecordsDiffer) {
    for (const Gesture& g : gestures()) {
        SCOPED_TRACE(g.what);
        fresh_document();
        mark_unmark_all(prog());
        paint();
        g.run();
        check(g.what);
    }
}

// Undo of the step a command or gesture recorded gives back the file saved
// before it, byte for byte, and clears the flag; Redo gives back the file
// saved after it; a command that changed nothing in the file records no
// step. Every command and gesture runs with one marked object and with
// three (two of them on a level below the current one), once taking what
// its dialogs and questions offer and, where it asks, once cancelling.
class UndoSweepTest : public ChangedFlagTest {
protected:
    static constexpr uint16_t obj_deep = 5;  // a second object on Far's level

    void SetUp() override {
        ChangedFlagTest::SetUp();
        small_text_ += "\n" + fact_to_line(small_document_object(obj_deep, "Deep", 3));
    }

    struct Marking {
        const char* what;
        std::vector<uint16_t> objects;
    };
    static std::vector<Marking> markings() {
        return {{"A marked", {obj_a}}, {"A, Far and Deep marked", {obj_a, obj_far, obj_deep}}};
    }

    // The small document opened afresh and saved as the program saves it,
    // the objects marked, the dialogs and questions to be taken or
    // cancelled.
    void start(const Marking& m, bool take) {
        fresh_document();
        ASSERT_EQ(doc_save(prog(), current()), SaveResult::written);
        before_ = file_read_whole(current());
        mark_unmark_all(prog());
        for (uint16_t id : m.objects) mark(id);
        box_may_stay_shut_ = true;
        // The main window has the keyboard again, whatever window the run
        // before opened and closed.
        window_->activateWindow();
        paint();
        closer_.takes = take ? 2 : 0;
        boxes().answers.assign(64, take ? msg_answer_yes : msg_answer_cancel);
        asked_ = shown();
    }
    bool asked() { return shown() != asked_; }
    void taken_as_saved() override {
        ChangedFlagTest::taken_as_saved();
        before_ = file_read_whole(current());
    }

    // The file a save of the document writes now, as a copy under another
    // name: the document's own file stays the one saved before, and the
    // flag keeps comparing with it.
    std::string saved_copy(const std::string& name) {
        // A save waits for the text windows to close.
        if (!prog().registry.tw_inst.empty()) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != window_.get() && w->isVisible() && !w->inherits("QMenu") && w != status_window(prog()))
                    w->close();
            QCoreApplication::processEvents();
        }
        const DocumentChangedFlag flag = prog().document_changed;
        EXPECT_EQ(doc_save(prog(), path(name)), SaveResult::written) << name;
        prog().document_changed = flag;
        return file_read_whole(path(name));
    }

    void undo_and_redo(const std::string& what) {
        QCoreApplication::processEvents();
        if (prog().undo.can_undo.empty()) return;  // no step: nothing to take back
        const std::string step = undo_name();
        const std::string after = saved_copy("after.vrn");
        EXPECT_NE(after, before_) << what << ": the step \"" << step << "\" was recorded, yet the file is as before";
        app_send_menu_command(prog(), mid_undo);
        QCoreApplication::processEvents();
        EXPECT_FALSE(file_document_changed(prog())) << what << ", Undo " << step << ": the flag";
        EXPECT_EQ(saved_copy("undone.vrn"), before_) << what << ", Undo " << step;
        app_send_menu_command(prog(), mid_redo);
        QCoreApplication::processEvents();
        EXPECT_EQ(saved_copy("redone.vrn"), after) << what << ", Redo " << step;
        ++checked_;
    }

    std::string before_;
    int asked_ = 0;
    int checked_ = 0;
};

TEST_F(UndoSweepTest, UndoAndRedoOfEveryCommandGiveBackTheFilesSavedBeforeAndAfterIt) {
    for (const Marking& m : markings())
        for (int32_t id : cmd_menu_ids()) {
            if (id == mid_exit) continue;  // it ends the program: the close sequence's tests
            for (bool take : {true, false}) {
                start(m, take);
                const Ran ran = run_command(id);
                if (ran == Ran::greyed) break;
                const bool was_asked = asked();
                if (ran == Ran::here) undo_and_redo(std::to_string(id) + (take ? " taken, " : " cancelled, ") + m.what);
                if (!was_asked) break;  // nothing to cancel
            }
        }
    closer_.takes = 0;
    EXPECT_GT(checked_, 30);
}

TEST_F(UndoSweepTest, UndoAndRedoOfEveryGestureGiveBackTheFilesSavedBeforeAndAfterIt) {
    const std::vector<Gesture> all = gestures();
    for (const Marking& m : markings())
        for (const Gesture& g : all)
            for (bool take : {true, false}) {
                SCOPED_TRACE(std::string(g.what) + (take ? " taken, " : " cancelled, ") + m.what);
                start(m, take);
                g.run();
                const bool was_asked = asked();
                undo_and_redo(std::string(g.what) + (take ? " taken, " : " cancelled, ") + m.what);
                if (!was_asked) break;
            }
    closer_.takes = 0;
    EXPECT_GT(checked_, 10);
}

TEST_F(UndoSweepTest, UndoOfARecomputeGivesBackTheChartAndTheEventTextsBeforeIt) {
    // The shipped critical-path sample, computed once and then again: Undo
    // of each run gives back the file before it, one chart and all.
    const std::string name = path("compute.vrn");
    file_write_whole_text(name, file_read_whole(std::string(VORNPAD_DATA_DIR) + "/compute.vrn"));
    ASSERT_EQ(file_open_document(prog(), name), OpenResult::opened);
    for (const char* run : {"the first Recompute", "a second Recompute"}) {
        ASSERT_EQ(doc_save(prog(), name), SaveResult::written);
        before_ = file_read_whole(name);
        closer_.takes = 2;
        boxes().answers.assign(64, msg_answer_yes);
        app_send_menu_command(prog(), mid_recompute);
        const int checked = checked_;
        undo_and_redo(run);
        EXPECT_EQ(checked_, checked + 1) << run << ": no step was recorded";
    }
    closer_.takes = 0;
}

}  // namespace vp::test::every_item
