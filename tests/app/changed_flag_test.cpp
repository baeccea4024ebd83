// The document counts as changed exactly when the records a save would
// write differ from those it was opened with: after every main-menu command
// and every gesture of the view, in the whole program on a small document.
// Undo of the step a command or gesture recorded brings those records back
// in their order, and the Save button follows the flag.
#include "edit_sweep.h"

#include "store/convert.h"
#include "store/params.h"
#include "store/undo.h"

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

class ChangedFlagTest : public EditSweepTest {
protected:
    // The document as it was opened, and then as a command or gesture left
    // it: the flag must say whether the two differ, the Save button must
    // follow it, and Undo of a step the command recorded must bring back
    // what was opened.
    void fresh_document() override {
        EditSweepTest::fresh_document();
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

    // A gesture that prepares the document saves it as its starting point.
    void taken_as_saved() override { opened_ = saved_records(prog().doc); }

    // Every gesture of the sweep, and the texts of a level viewed, which
    // changes nothing.
    std::vector<Gesture> gestures();

    SavedRecords opened_;
};

TEST_F(ChangedFlagTest, AfterEveryCommandTheDocumentCountsAsChangedExactlyWhenItsSavedRecordsDiffer) {
    EXPECT_GT(sweep_commands([&](int32_t id) { check(std::to_string(id)); }), 100);
}

std::vector<ChangedFlagTest::Gesture> ChangedFlagTest::gestures() {
    std::vector<Gesture> all = EditSweepTest::gestures();
    all.push_back(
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
         }});
    return all;
}

TEST_F(ChangedFlagTest, AfterEveryGestureOfTheViewTheDocumentCountsAsChangedExactlyWhenItsSavedRecordsDiffer) {
    sweep(gestures(), [&](const char* what) { check(what); });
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
