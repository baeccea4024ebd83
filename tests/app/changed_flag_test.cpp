// The document counts as changed exactly when the records a save would
// write differ from those it was opened with: after every main-menu command
// and every gesture of the view, in the whole program on a small document.
// Undo of the step a command or gesture recorded brings those records back
// in their order, and the Save button follows the flag.
#include "edit_sweep.h"

#include <set>

#include "furniture/label_box.h"
#include "store/convert.h"
#include "store/held_params.h"
#include "store/lookups.h"
#include "store/params.h"
#include "store/undo.h"
#include "store/access.h"
#include "textwin/hyper_editor.h"
#include "textwin/text_window.h"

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

SavedRecords saved_records(const Document& d, const FactTable<PRec>& params) {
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
    keep(out.sorted, params, [](const PRec& r) { return !doc_param_removed_at_save(r) && !computed_afresh(r); });
    keep(out.sorted, d.q, [](const QRec& r) { return !doc_value_removed_at_save(r); });
    keep(out.sorted, d.x, all);
    keep(out.sorted, d.xy, all);
    std::sort(out.sorted.begin(), out.sorted.end());
    return out;
}

SavedRecords saved_records(const Document& d) { return saved_records(d, d.p); }

// The records a save of the program's document writes: the parameters an
// open dialog sets live as its Cancel would give them back.
SavedRecords saved_records(const Program& p) {
    FactTable<PRec> params{FactKind::many, param_key};
    doc_params_as_put_back(p, params);
    return saved_records(p.doc, params);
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
        opened_ = saved_records(prog());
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
        const SavedRecords now = saved_records(prog()), file = in_file();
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
        const SavedRecords undone = saved_records(prog());
        EXPECT_EQ(undone, opened_) << what << " and Undo:\nopened\n" << lines_of(opened_) << "undone\n" << lines_of(undone);
        EXPECT_FALSE(file_document_changed(prog())) << what << " and Undo";
    }

    // A gesture that prepares the document saves it as its starting point.
    void taken_as_saved() override { opened_ = saved_records(prog()); }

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
             EXPECT_EQ(saved_records(prog()), opened_);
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
// step, and one that removed objects, links, shapes or points recorded
// one. Every command and gesture runs with one marked object and with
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
    virtual std::vector<Marking> markings() {
        return {{"A marked", {obj_a}}, {"A, Far and Deep marked", {obj_a, obj_far, obj_deep}}};
    }
    // The gestures of the sweep: those of every document, and an object
    // renamed to the label new objects get and left to the box's delay.
    virtual std::vector<Gesture> sweep_gestures() {
        std::vector<Gesture> all = gestures();
        all.push_back({"an object renamed to \"Idea\" in its box, the box left to its delay",
                       [&] { rename_left_to_the_delay(obj_b, "Idea"); }});
        return all;
    }

    // An object's label box opened by Change ID, the label typed, and the
    // box left alone until its delay has passed: what was typed is stored,
    // or the box is still open with it (then Enter stores it).
    void rename_left_to_the_delay(uint16_t id, const QString& text) {
        mark_unmark_all(prog());
        prog().registry.popup_menu_inst.clear();
        prog().registry.popup_menu_inst.append(PopupMenuRec{id, 0});
        app_send_menu_command(prog(), mid_object_change_id);
        LabelBoxWindow* box = textbox_window(prog());
        ASSERT_TRUE(box);
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(box->edit(), &typed);
        if (box->timer() != 0) {
            Event e = Event::of(e_timer);
            e.timer_id = box->timer();
            box->deliver(e);
        }
        QCoreApplication::processEvents();
        const JRec* obj = doc_first_object(prog().doc, id);
        ASSERT_TRUE(obj);
        const bool open = !prog().registry.textbox_inst.empty();
        EXPECT_TRUE(open || obj->id_text == from_qstring(text))
            << "the box closed by its delay and the object is called \"" << obj->id_text << "\"";
        if (open) app_send_menu_command(prog(), mid_centralize);  // Enter
        EXPECT_EQ(doc_first_object(prog().doc, id)->id_text, from_qstring(text));
        after_input();
    }
    // An object's text window opened by a click on the object's right
    // part, its whole text replaced by typing, and the window closed by Esc.
    void retype_text(uint16_t id, const QString& text) {
        mark_unmark_all(prog());
        paint();
        click(middle(id));
        QCoreApplication::processEvents();
        TextWindow* w = nullptr;
        for (const TextWindowRec& r : prog().registry.tw_inst.each())
            if (r.object_id == id) w = dynamic_cast<TextWindow*>(r.window.get());
        ASSERT_TRUE(w) << "no text window opened for object " << id;
        HyperEditor& ed = w->editor();
        ed.selectAll();
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&ed, &typed);
        ASSERT_EQ(ed.toPlainText(), text);
        app_send_menu_command(prog(), mid_close_windows);
        QCoreApplication::processEvents();
        EXPECT_EQ(doc_get_object_ext(prog().doc, id), from_qstring(text));
        after_input();
    }

    // The small document opened afresh and saved as the program saves it,
    // the objects marked, the dialogs and questions to be taken or
    // cancelled.
    void start(const Marking& m, bool take) {
        fresh_document();
        prepared();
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
    // What comes between opening the document and saving it as the file
    // before the command or gesture.
    virtual void prepared() {}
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

    // The objects, links, shapes and points of a saved document.
    struct UserData {
        std::multiset<std::string> records;
    };
    UserData user_data(const std::string& name) {
        Document d;
        d.consult(name);
        doc_unpack_points(d);
        UserData out;
        for (const JRec& r : d.j.each()) out.records.insert("object " + std::to_string(r.id));
        for (const BRec& r : d.b.each())
            if (!r.is_sequence_link()) out.records.insert("link " + std::to_string(r.from) + "-" + std::to_string(r.to));
        for (const SRec& r : d.s.each())
            if (!shape_is_marking(r)) out.records.insert("shape " + std::to_string(r.id));
        for (const XYRec& r : d.xy.each()) out.records.insert("point " + fact_to_line(r));
        return out;
    }
    // A command that recorded no step removed none of the user's objects,
    // links, shapes or points.
    void removed_nothing(const std::string& what) {
        saved_copy("after.vrn");
        file_write_whole_text(path("before.vrn"), before_);
        const UserData before = user_data(path("before.vrn")), after = user_data(path("after.vrn"));
        std::vector<std::string> gone;
        std::set_difference(before.records.begin(), before.records.end(), after.records.begin(), after.records.end(),
                            std::back_inserter(gone));
        for (const std::string& g : gone) ADD_FAILURE() << what << ": removed " << g << " and recorded no step to undo";
    }

    void undo_and_redo(const std::string& what) {
        QCoreApplication::processEvents();
        if (prog().undo.can_undo.empty()) return removed_nothing(what);  // no step: nothing to take back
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

    // Every main-menu command a user can choose (Exit aside: it ends the
    // program) with each marking, once taking what its dialogs and
    // questions offer and, where it asks, once cancelling; prepare (when
    // given) readies the document after it was opened, and state names it.
    void sweep_every_command(const std::function<void(const Marking&)>& prepare = {}, const std::string& state = "") {
        for (const Marking& m : markings())
            for (int32_t id : cmd_menu_ids()) {
                if (id == mid_exit) continue;  // it ends the program: the close sequence's tests
                for (bool take : {true, false}) {
                    start(m, take);
                    if (prepare) prepare(m);
                    const Ran ran = run_command(id);
                    if (ran == Ran::greyed) break;
                    const bool was_asked = asked();
                    if (ran == Ran::here)
                        undo_and_redo(std::to_string(id) + (take ? " taken, " : " cancelled, ") + m.what + state);
                    if (!was_asked) break;  // nothing to cancel
                }
            }
        closer_.takes = 0;
    }
    // Each gesture once, with the first marking, taking what it offers.
    void sweep_each_gesture() {
        for (const Gesture& g : sweep_gestures()) {
            SCOPED_TRACE(g.what);
            start(markings().front(), true);
            g.run();
            undo_and_redo(g.what);
        }
        closer_.takes = 0;
    }

    std::string before_;
    int asked_ = 0;
    int checked_ = 0;
};

TEST_F(UndoSweepTest, UndoAndRedoOfEveryCommandGiveBackTheFilesSavedBeforeAndAfterIt) {
    sweep_every_command();
    EXPECT_GT(checked_, 30);
}

TEST_F(UndoSweepTest, UndoAndRedoOfEveryGestureGiveBackTheFilesSavedBeforeAndAfterIt) {
    const std::vector<Gesture> all = sweep_gestures();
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

// The same sweep on a shipped sample with three points added (two of one
// symbol and colour with one of another between them, so that the order
// they stand in tells) and
// the start of its sequence set: a spreadsheet of formula objects,
// computed as its texts change, and a project whose critical path
// Recompute finds, with its chart on level 2.
class UndoSweepOfASampleTest : public UndoSweepTest {
protected:
    virtual const char* sample() const = 0;
    void SetUp() override {
        UndoSweepTest::SetUp();
        small_text_ = file_read_whole(std::string(VORNPAD_DATA_DIR) + "/" + sample());
        while (!small_text_.empty() && (small_text_.back() == '\n' || small_text_.back() == '\r')) small_text_.pop_back();
        for (const XYRec& pt : {XYRec{2, 1, -500, -300, 0}, XYRec{3, 1, -450, -300, 4}, XYRec{2, 1, -400, -300, 0}})
            small_text_ += "\n" + fact_to_line(pt);
        const PRec start{param_seq_start_object, 2};
        if (small_text_.find("p_(" + std::to_string(start.key) + ",") == std::string::npos)
            small_text_ += "\n" + fact_to_line(start);
    }
    // The view shows the whole diagram, where the gestures point.
    void prepared() override {
        app_send_menu_command(prog(), mid_zoom_to_fit);
        paint();
    }
};

class UndoSweepOfTheSpreadsheetTest : public UndoSweepOfASampleTest {
protected:
    static constexpr uint16_t food = 3, costs = 6, savings = 8, income = 5;
    const char* sample() const override { return "spreadsh.vrn"; }
    std::vector<Marking> markings() override {
        return {{"Food marked", {food}}, {"Food, Costs and Savings marked", {food, costs, savings}}};
    }
    std::vector<Gesture> sweep_gestures() override {
        return {
            {"Food's text =320 typed over with 400", [&] { retype_text(food, "400"); }},
            {"Income's text typed over with a formula", [&] { retype_text(income, "=1200+300"); }},
            {"Food's text typed over with words", [&] { retype_text(food, "about 300"); }},
            {"Food moved by its grab band", [&] { drag({grab(food), grab(food) + QPoint(40, 30)}); }},
            {"Food renamed to \"Idea\" in its box, the box left to its delay",
             [&] { rename_left_to_the_delay(food, "Idea"); }},
        };
    }
};

TEST_F(UndoSweepOfTheSpreadsheetTest, UndoAndRedoOfEveryCommandGiveBackTheFilesSavedBeforeAndAfterIt) {
    sweep_every_command();
    EXPECT_GT(checked_, 30);
}

TEST_F(UndoSweepOfTheSpreadsheetTest, UndoAndRedoOfEveryGestureGiveBackTheFilesSavedBeforeAndAfterIt) {
    sweep_each_gesture();
    EXPECT_EQ(checked_, 5);
}

TEST_F(UndoSweepOfTheSpreadsheetTest, UndoAndRedoOfATextEditGiveBackTheValuesAFreshComputationGives) {
    // Food =320 typed over with 400, Esc: the values follow the edit in
    // the same step, and Undo and Redo take them back and forth with it.
    start(markings().front(), true);
    const auto value = [&](uint16_t id) {
        const FRec* f = doc_first_formula(prog().doc, id);
        return f ? f->value : std::string("none");
    };
    retype_text(food, "400");
    EXPECT_EQ(undo_name(), "Change Text");
    EXPECT_EQ(value(costs), "1140");
    EXPECT_EQ(value(savings), "360");
    app_send_menu_command(prog(), mid_undo);
    EXPECT_EQ(value(costs), "1060");
    EXPECT_EQ(value(savings), "440");
    EXPECT_EQ(value(food), "320");
    app_send_menu_command(prog(), mid_redo);
    EXPECT_EQ(value(costs), "1140");
    EXPECT_EQ(value(food), "400");
}

class UndoSweepOfTheCriticalPathTest : public UndoSweepOfASampleTest {
protected:
    static constexpr uint16_t start_event = 2, plan = 3, wood = 5, done = 9;
    const char* sample() const override { return "compute.vrn"; }
    std::vector<Marking> markings() override {
        return {{"Plan drawn marked", {plan}}, {"Plan drawn, Wood cut and Shed done marked", {plan, wood, done}}};
    }
    std::vector<Gesture> sweep_gestures() override {
        return {
            {"an event's text typed over", [&] { retype_text(plan, "Drawn to scale."); }},
            {"an event's text typed over with a number", [&] { retype_text(wood, "12"); }},
            {"a job's duration changed in its label box",
             [&] {
                 mark_unmark_all(prog());
                 prog().registry.popup_menu_inst.clear();
                 prog().registry.popup_menu_inst.append(PopupMenuRec{start_event, plan});
                 app_send_menu_command(prog(), mid_link_change_label);
                 type_and_return("9");
             }},
            {"Plan drawn renamed to \"Idea\" in its box, the box left to its delay",
             [&] { rename_left_to_the_delay(plan, "Idea"); }},
        };
    }
};

TEST_F(UndoSweepOfTheCriticalPathTest, UndoAndRedoOfEveryCommandGiveBackTheFilesSavedBeforeAndAfterIt) {
    // Each command on the project as shipped, and after a Recompute has
    // drawn its chart and written its times.
    sweep_every_command();
    sweep_every_command(
        [&](const Marking& m) {
            app_send_menu_command(prog(), mid_recompute);
            QCoreApplication::processEvents();
            ASSERT_EQ(doc_save(prog(), current()), SaveResult::written);
            before_ = file_read_whole(current());
            prog().undo.can_undo.clear();
            for (uint16_t o : m.objects) mark(o);
            asked_ = shown();
        },
        ", computed");
    EXPECT_GT(checked_, 60);
}

TEST_F(UndoSweepOfTheCriticalPathTest, UndoAndRedoOfEveryGestureGiveBackTheFilesSavedBeforeAndAfterIt) {
    sweep_each_gesture();
    EXPECT_EQ(checked_, 4);
}

TEST_F(UndoSweepOfTheCriticalPathTest, RecomputeOnAnUnchangedProjectSavesTheSameBytes) {
    // Computed once, saved; computed again: the same file, and no step.
    start(markings().front(), true);
    mark_unmark_all(prog());
    app_send_menu_command(prog(), mid_recompute);
    QCoreApplication::processEvents();
    const std::string once = saved_copy("once.vrn");
    EXPECT_NE(once, before_);
    // The times stand after a blank of their own.
    EXPECT_EQ(doc_get_object_ext(prog().doc, plan), "Size, window and door on paper. [ES=6  LC=6]");
    const std::string undo_before = undo_name();
    for (const char* run : {"the second", "the third"}) {
        app_send_menu_command(prog(), mid_recompute);
        QCoreApplication::processEvents();
        EXPECT_EQ(saved_copy("again.vrn"), once) << run;
        EXPECT_EQ(undo_name(), undo_before) << run;
    }
}

// Re-sequence Marked on the shipped sequence sample: the marked objects go
// to the end, and the sequence built after it sorts the objects by the
// direction of the settings; Undo and Redo give back the files before and
// after, every record in its place.
class UndoSweepOfTheSequenceTest : public UndoSweepOfASampleTest {
protected:
    const char* sample() const override { return "sequence.vrn"; }
};

TEST_F(UndoSweepOfTheSequenceTest, UndoAndRedoOfReSequenceMarkedPutEveryRecordWhereItStood) {
    const std::vector<Marking> cases = {{"Before we leave, On the way and At the coast", {3, 6, 9}},
                                        {"Day trip, Book the tickets and Pack the bag", {2, 4, 5}},
                                        {"At the coast, Before we leave and On the way", {9, 3, 6}},
                                        {"the last three", {11, 12, 13}}};
    for (const Marking& m : cases) {
        start(m, true);
        ASSERT_EQ(run_command(mid_resequence_marked), Ran::here) << m.what;
        EXPECT_EQ(undo_name(), "Re-sequence Marked") << m.what;
        undo_and_redo(m.what);
    }
    EXPECT_EQ(checked_, 4);
}

TEST_F(UndoSweepTest, UndoOfARecomputeGivesBackTheChartAndTheEventTextsBeforeIt) {
    // The shipped critical-path sample, computed once and then again after
    // a job took longer: Undo of each run gives back the file before it,
    // one chart and all.
    const std::string name = path("compute.vrn");
    file_write_whole_text(name, file_read_whole(std::string(VORNPAD_DATA_DIR) + "/compute.vrn"));
    ASSERT_EQ(file_open_document(prog(), name), OpenResult::opened);
    for (const char* run : {"the first Recompute", "a Recompute after the walls took longer"}) {
        if (checked_ > 0) {
            BRec walls = *doc_get_link(prog().doc, 4, 6);
            walls.label = "30 walls";
            doc_replace_link(prog(), 4, 6, walls);
        }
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

