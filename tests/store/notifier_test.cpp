// The store's announcements: what each kind of change announces, who hears
// it, and the level range that follows the steps.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "edit_fixture.h"
#include "fakes/toolbar.h"
#include "store/changed_flag.h"
#include "store/current_colour.h"
#include "store/current_tools.h"
#include "store/gui_events.h"
#include "store/level_range.h"
#include "store/notifier.h"
#include "store/params.h"
#include "store/undo.h"
#include "store/unmark.h"

namespace vp::test {
namespace {

class NotifierTest : public EditTest {
protected:
    NotifierTest() {
        heard_ = StoreSubscription(prog().notifier, ~0u, [this](uint32_t what, int32_t value) {
            heard.emplace_back(what, value);
        });
    }
    // Moves object 1 to x as one undoable step.
    void move_object(int32_t x) {
        marks().marked_obj.clear();
        mark_object(1);
        UndoStep step(prog());
        JRec r = *doc_first_object(doc(), 1);
        r.x = x;
        doc_set_object(prog(), r);
        step.commit("Move Object");
        marks().marked_obj.clear();
    }

    // The event that wrote the tables is over: what follows them has
    // followed.
    void settle() { QCoreApplication::processEvents(); }

    std::vector<std::pair<uint32_t, int32_t>> heard;

private:
    StoreSubscription heard_;
};

using Heard = std::vector<std::pair<uint32_t, int32_t>>;

// An operation announces by hand only what no table holds (an undo step);
// what it wrote to the tables is announced once the event is over, in one
// announcement: the document's content and drawing for any of its tables,
// the counts, the sequence and the level range for its objects, the marks
// for the marks, and the flag when it turned.
TEST_F(NotifierTest, EachChangeAnnouncesWhatChanged) {
    constexpr uint32_t written = change_content | change_drawing;
    constexpr uint32_t objects_written = written | change_items | change_layout | change_levels;
    constexpr uint32_t marks_written = change_marks | change_drawing;
    struct Case {
        const char* what;
        std::function<void()> change;
        Heard heard;          // as the change is made
        Heard settled;        // once the event that made it is over
    };
    doc().j.append(make_object(1, 0, 0));
    file_clear_document_changed(prog());
    QCoreApplication::processEvents();
    const Case cases[] = {
        {"a parameter set", [&] { doc_set_param(prog(), 7, 3); }, {}, {{change_flag | written, 0}}},
        {"the same parameter set again", [&] { doc_set_param(prog(), 7, 3); }, {}, {}},
        {"a step recorded", [&] { move_object(5); }, {{change_undo, 0}}, {{objects_written | marks_written, 0}}},
        {"Undo", [&] { doc_undo(prog()); }, {{change_undo, 0}}, {{objects_written, 0}}},
        {"Redo", [&] { doc_redo(prog()); }, {{change_undo, 0}}, {{objects_written, 0}}},
        {"an object marked", [&] { mark_object(1); }, {}, {{marks_written, 0}}},
        {"every mark removed", [&] { mark_unmark_all(prog()); }, {}, {{marks_written, 0}}},
        {"nothing left to unmark", [&] { mark_unmark_all(prog()); }, {}, {}},
        {"the parameter set back", [&] { doc_set_param(prog(), 7, 0); }, {}, {{written, 0}}},
        {"the object moved back", [&] { move_object(0); }, {{change_undo, 0}},
         {{change_flag | objects_written | marks_written, 0}}},
        {"a text window's edit", [&] { file_mark_document_changed(prog()); }, {{change_flag, 0}}, {}},
        {"the document saved", [&] { file_clear_document_changed(prog()); }, {{change_flag, 0}}, {}},
    };
    for (const Case& c : cases) {
        heard.clear();
        c.change();
        EXPECT_EQ(heard, c.heard) << c.what;
        heard.clear();
        QCoreApplication::processEvents();
        EXPECT_EQ(heard, c.settled) << c.what;
    }
}

// The current colour comes from the document's parameter once (palette
// index 2 is blue); reading it announces nothing, each change of it
// announces change_tools, and with none recorded an index that names no
// palette colour gives none.
TEST_F(NotifierTest, TheCurrentColourComesFromTheDocumentOnceAndEachChangeIsAnnounced) {
    doc_set_param(prog(), param_current_colour, 2);
    heard.clear();
    EXPECT_EQ(doc_find_current_colour(prog()), (CurrentColour{2, 16711680}));
    doc_set_param(prog(), param_current_colour, 5);
    EXPECT_EQ(doc_current_colour(prog()).index, 2);  // recorded: not read again
    EXPECT_EQ(heard, Heard{});
    struct Case {
        std::optional<CurrentColour> set;
        Heard heard;
    };
    for (const Case& c : {Case{CurrentColour{7, 0xFF00FF}, {{change_tools, 0}}},
                          Case{CurrentColour{7, 0xFF00FF}, {}},  // the same again: nothing changed
                          Case{std::nullopt, {{change_tools, 0}}}}) {
        heard.clear();
        doc_set_current_colour(prog(), c.set);
        EXPECT_EQ(heard, c.heard);
    }
    // The colour chosen is the document's now, as a save would record it.
    EXPECT_EQ(doc_get_param(doc(), param_current_colour), 7);
    EXPECT_EQ(doc_current_colour(prog()).index, 7);
    doc_set_current_colour(prog(), std::nullopt);
    doc_set_param(prog(), param_current_colour, 40);
    EXPECT_FALSE(doc_find_current_colour(prog()).has_value());
    EXPECT_EQ(doc_current_colour(prog()), CurrentColour{});
}

// The current tools answer 0 until a toolbox records them; each change of
// them is announced as change_tools, recording the same again is not.
TEST_F(NotifierTest, EachChangeOfTheCurrentToolsIsAnnounced) {
    EXPECT_EQ(doc_current_tool(prog(), toolbox_group_link_route), 0);
    const CurrentTools shown{{7, 2, 3, 201, 8, 1}};
    struct Case {
        std::optional<CurrentTools> set;
        Heard heard;
    };
    for (const Case& c : {Case{shown, {{change_tools, 0}}}, Case{shown, {}}, Case{CurrentTools{{7, 2, 3, 205, 8, 1}}, {{change_tools, 0}}},
                          Case{std::nullopt, {{change_tools, 0}}}, Case{shown, {{change_tools, 0}}}}) {
        heard.clear();
        doc_set_current_tools(prog(), c.set);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(doc_current_tools(prog()), c.set);
    }
    struct Tool {
        int32_t group, value;
    };
    for (const Tool t : {Tool{0, 0}, {1, 7}, {3, 3}, {4, 201}, {6, 1}, {7, 0}})
        EXPECT_EQ(doc_current_tool(prog(), t.group), t.value) << t.group;
}

TEST_F(NotifierTest, ASubscriptionHearsOnlyItsKindsAndEndsWithItsObject) {
    Heard toolbar;
    {
        StoreSubscription follow(prog().notifier, change_command_state,
                                 [&](uint32_t what, int32_t value) { toolbar.emplace_back(what, value); });
        doc_announce(prog(), change_tools, 12);
        doc_announce(prog(), change_items | change_flag);
        StoreSubscription moved = std::move(follow);
        doc_announce(prog(), change_history);
    }
    doc_announce(prog(), change_flag);
    EXPECT_EQ(toolbar, (Heard{{change_items | change_flag, 0}, {change_history, 0}}));
    // The test's own subscription heard everything, with its value.
    EXPECT_EQ(heard.front(), (std::pair<uint32_t, int32_t>{change_tools, 12}));
    EXPECT_EQ(heard.size(), 4u);
}

// The changed flag follows the records a save would write, compared with
// those of the document as loaded or saved: whatever writes them, and
// however they come back to what they were. No announcement sets it.
TEST_F(NotifierTest, TheChangedFlagFollowsTheRecordsASaveWouldWrite) {
    const auto open_document = [&] {
        doc().clear();
        doc().j.append(make_object(1, 0, 0));
        doc().j.append(make_object(2, 10, 0));
        doc().p.append(PRec{7, 3});
        doc().p.append(PRec{8, 4});
        doc().q.append(QRec{22, "Title"});
        doc().q.append(QRec{23, "Other"});
        file_clear_document_changed(prog());
    };
    open_document();
    const JRec first = *doc_first_object(doc(), 1);
    auto moved = [&](int32_t x) {
        JRec r = first;
        r.x = x;
        doc_set_object(prog(), r);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool changed;
    };
    const Case cases[] = {
        {"announcements alone", [&] { doc_announce(prog(), change_drawing | change_marks | change_content | change_items); }, false},
        {"an object moved", [&] { moved(40); }, true},
        // Moved back by hand, the object is drawn on top of the others now.
        {"an object moved and back", [&] { moved(40), moved(0); }, true},
        {"an object written as it was", [&] { doc_set_object(prog(), first); }, false},
        {"an object drawn on top of the others", [&] { doc().j.move_to_end(doc_first_object(doc(), 1), [](JRec&) {}); }, true},
        {"a parameter changed", [&] { doc_set_param(prog(), 7, 9); }, true},
        {"a parameter changed and back, now last of its list", [&] { doc_set_param(prog(), 7, 9), doc_set_param(prog(), 7, 3); }, false},
        {"a title stored as it was", [&] { doc_set_value(prog(), 22, "Title"); }, false},
        {"a title changed", [&] { doc_set_value(prog(), 22, "Plan"); }, true},
        {"the counts and the level range written", [&] {
             doc_put_param(doc(), param_object_count, 40);
             doc_set_param(prog(), param_lowest_level, -3);
         }, false},
        {"what a save drops", [&] {
             doc().obj_seq.append(ObjSeqRec{1, 1, " 1 "});
             doc().drop_text.append(DropTextRec{1, "text"});
             doc().c.append(CRec{1, 0});
             doc().s.append(SRec{0, shape_kind_marked_region, 1, 0, 0, 0, 10, 10, 0});
             BRec sequence;
             sequence.from = 1, sequence.to = 2, sequence.route_style = route_style_sequence;
             doc().b.append(sequence);
         }, false},
        {"a point added", [&] { doc_add_point(doc(), 1, 5, 5, 2, 0); }, true},
        {"a link added", [&] { doc().b.append(BRec{1, 2, 0, 0, 0, 0, "L"}); }, true},
        {"a text window's edit, not yet in the object", [&] { file_mark_document_changed(prog()); }, true},
    };
    for (const Case& c : cases) {
        open_document();
        const uint64_t marks = file_document_change_marks(prog());
        ASSERT_FALSE(file_document_changed(prog())) << c.what;
        c.change();
        EXPECT_EQ(file_document_changed(prog()), c.changed) << c.what;
        QCoreApplication::processEvents();
        EXPECT_EQ(file_document_change_marks(prog()), marks + (c.changed ? 1 : 0)) << c.what;
        // The document saved: unchanged until the next write that differs.
        file_clear_document_changed(prog());
        EXPECT_FALSE(file_document_changed(prog())) << c.what;
    }
}

// Inside a batch (nested or not) the kinds announced are gathered and heard
// once, at the end of the outermost batch, and an announcement with a value
// of its own is heard when it is made.
TEST_F(NotifierTest, ABatchAnnouncesOnce) {
    RecordingToolbar toolbar;
    toolbar.follow(prog());
    {
        StoreAnnounceBatch batch(prog());
        for (int i = 0; i < 1000; ++i) doc_announce(prog(), change_content);
        {
            StoreAnnounceBatch inner(prog());
            doc_announce(prog(), change_layout);
            doc_announce(prog(), change_clusters, 5);
        }
        doc_announce(prog(), change_undo | change_items);
        EXPECT_EQ(heard, (Heard{{change_clusters, 5}}));
        EXPECT_EQ(toolbar.refreshes, 0);
    }
    EXPECT_EQ(heard, (Heard{{change_clusters, 5}, {change_content | change_layout | change_undo | change_items, 0}}));
    EXPECT_EQ(toolbar.refreshes, 1);
    // A batch in which nothing is announced announces nothing.
    heard.clear();
    { StoreAnnounceBatch quiet(prog()); }
    EXPECT_EQ(heard, Heard{});
}

// The events of the windows (the view's level and zoom, the pointer, the
// focus, the current icon) travel apart from the document's announcements:
// a follower of the document never hears them and they change no flag; the
// toolbar still refreshes its buttons when another window edits.
TEST_F(NotifierTest, GuiEventsAreNotDocumentAnnouncements) {
    RecordingToolbar toolbar;
    toolbar.follow(prog());
    Heard gui;
    GuiSubscription follow_gui(prog().gui, ~0u, [&](uint32_t what, int32_t value) { gui.emplace_back(what, value); });
    file_clear_document_changed(prog());
    heard.clear();
    const Heard events{{gui_view_level, 3}, {gui_zoom, 12000}, {gui_pointer, 8}, {gui_focus, 0}, {gui_current_icon, 4}};
    for (const auto& [what, value] : events) gui_announce(prog(), what, value);
    EXPECT_EQ(gui, events);
    EXPECT_EQ(heard, Heard{});
    EXPECT_FALSE(file_document_changed(prog()));
    EXPECT_EQ(toolbar.refreshes, 1);  // the focus
}

TEST_F(NotifierTest, TheLevelRangeFollowsEveryStepUndoAndRedo) {
    std::shared_ptr<void> range = level_range_follow(prog());
    doc().j.append(make_object(1, 0, 0, 1));
    doc().j.append(make_object(2, 0, 0, 4));
    move_object(9);
    settle();
    EXPECT_EQ(doc_get_param(doc(), param_highest_level), 4);
    EXPECT_NE(std::find(heard.begin(), heard.end(), std::pair<uint32_t, int32_t>{change_level_range, 0}), heard.end());
    // Undo takes the moved object back; the level range stays with the items.
    doc().j.remove_all([](const JRec& j) { return j.id == 2; });
    doc_undo(prog());
    settle();
    EXPECT_EQ(doc_get_param(doc(), param_highest_level), 1);
    doc().j.append(make_object(3, 0, 0, -2));
    doc_redo(prog());
    settle();
    EXPECT_EQ(doc_get_param(doc(), param_lowest_level), -2);
    // Without the follower nothing recomputes it.
    range.reset();
    doc().j.append(make_object(4, 0, 0, 7));
    move_object(11);
    settle();
    EXPECT_EQ(doc_get_param(doc(), param_highest_level), 1);
}

// Undo and Redo bring the range up to date from their step's records: after
// each, the range and the counts per level agree with a count of the whole
// document, over edits that move the top or the bottom level.
TEST_F(NotifierTest, UndoAndRedoKeepTheRangeOfTheWholeDocument) {
    struct Case {
        const char* what;
        std::function<void()> edit;
        LevelRange edited;
    };
    auto set_level = [&](uint16_t id, int32_t level) {
        marks().marked_obj.clear();
        mark_object(id);
        UndoStep step(prog());
        JRec r = *doc_first_object(doc(), id);
        r.level = level;
        doc_set_object(prog(), r);
        step.commit("Change Object");
        marks().marked_obj.clear();
    };
    auto set_shape_level = [&](uint16_t id, int32_t level) {
        marks().marked_shape.clear();
        mark_shape(id);
        UndoStep step(prog());
        SRec r = *doc_first_shape(doc(), id);
        doc().s.remove_this(doc_first_shape(doc(), id));
        r.level = level;
        doc().s.append(r);
        step.commit("Change Shape");
        marks().marked_shape.clear();
    };
    auto remove = [&](uint16_t id) {
        marks().marked_obj.clear();
        mark_object(id);
        edit(edit_delete);
    };
    const Case cases[] = {
        {"an object raised above the top", [&] { set_level(1, 9); }, {-2, 9}},
        {"the only object of the top level lowered", [&] { set_level(3, 2); }, {-2, 4}},
        {"one of two objects of a level lowered", [&] { set_level(4, 0); }, {-2, 5}},
        {"the only object of the bottom level raised", [&] { set_level(2, 3); }, {0, 5}},
        {"the only object of the top level deleted", [&] { remove(3); }, {-2, 4}},
        {"the shape deleted",
         [&] {
             mark_shape(7);
             edit(edit_delete);
         },
         {-2, 5}},
        {"the shape raised above the top", [&] { set_shape_level(7, 8); }, {-2, 8}},
    };
    std::shared_ptr<void> range = level_range_follow(prog());
    doc().j.append(make_object(1, 0, 0, 1));
    doc().j.append(make_object(2, 0, 0, -2));
    doc().j.append(make_object(3, 0, 0, 5));
    doc().j.append(make_object(4, 0, 0, 4));
    doc().j.append(make_object(5, 0, 0, 4));
    doc().j.append(make_object(6, 0, 0, 0));
    doc().s.append(make_shape(7, 1, 0, 40, 40, 0, 3));
    level_update_range(prog());
    auto param_range = [&] {
        return LevelRange{doc_get_param(doc(), param_lowest_level), doc_get_param(doc(), param_highest_level)};
    };
    auto counted = [&] {
        std::map<int32_t, uint32_t> count;
        for (const JRec& o : doc().j.each()) ++count[o.level];
        for (const SRec& sh : doc().s.each()) ++count[sh.level];
        return count;
    };
    const LevelRange start{-2, 5};
    ASSERT_EQ(param_range(), start);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit();
        settle();
        ASSERT_EQ(level_range_of(doc()), c.edited);
        EXPECT_EQ(param_range(), c.edited);
        for (int round = 0; round < 2; ++round) {
            doc_undo(prog());
            settle();
            EXPECT_EQ(param_range(), start);
            EXPECT_EQ(param_range(), level_range_of(doc()));
            EXPECT_TRUE(level_tally_current(prog()));
            EXPECT_EQ(prog().levels.count, counted());
            doc_redo(prog());
            settle();
            EXPECT_EQ(param_range(), c.edited);
            EXPECT_EQ(prog().levels.count, counted());
        }
        doc_undo(prog());
        settle();
    }
}

// A committed step that changed only objects its snapshot holds brings the
// counts up to date from those objects' records alone; any other step
// leaves them to a count of the whole document. A level counted by hand
// (and so in no record) shows which: a count anew forgets it.
TEST_F(NotifierTest, ACommittedStepCountsAnewOnlyWhenItChangedMoreThanItsMarkedObjects) {
    struct Case {
        const char* what;
        std::function<void()> edit;
        bool followed;
    };
    auto step = [&](std::initializer_list<uint16_t> marked, const std::function<void()>& change) {
        marks().marked_obj.clear();
        for (uint16_t id : marked) mark_object(id);
        UndoStep s(prog());
        change();
        s.commit("Change Object");
        marks().marked_obj.clear();
    };
    auto set_level = [&](uint16_t id, int32_t level) {
        JRec r = *doc_first_object(doc(), id);
        r.level = level;
        doc_set_object(prog(), r);
    };
    const Case cases[] = {
        {"a marked object raised", [&] { step({1}, [&] { set_level(1, 9); }); }, true},
        {"a marked object moved on its level",
         [&] {
             step({2}, [&] {
                 JRec r = *doc_first_object(doc(), 2);
                 r.x += 40;
                 doc_set_object(prog(), r);
             });
         },
         true},
        {"two marked objects, one lowered", [&] { step({1, 3}, [&] { set_level(3, -4); }); }, true},
        {"a marked object removed", [&] { step({4}, [&] { doc().j.remove_this(doc_first_object(doc(), 4)); }); }, true},
        {"an object left unmarked changed", [&] { step({1}, [&] { set_level(2, 6); }); }, false},
        {"an object made in the step",
         [&] {
             step({1}, [&] {
                 doc().j.append(make_object(8, 0, 0, 12));
                 mark_object(8);
             });
         },
         false},
        {"a shape changed in the step",
         [&] {
             step({1}, [&] {
                 SRec r = *doc_first_shape(doc(), 7);
                 doc().s.remove_this(doc_first_shape(doc(), 7));
                 r.level = 3;
                 doc().s.append(r);
             });
         },
         false},
    };
    std::shared_ptr<void> range = level_range_follow(prog());
    doc().j.append(make_object(1, 0, 0, 1));
    doc().j.append(make_object(2, 0, 0, -2));
    doc().j.append(make_object(3, 0, 0, 5));
    doc().j.append(make_object(4, 0, 0, 4));
    doc().s.append(make_shape(7, 1, 0, 40, 40, 0, 3));
    auto counted = [&] {
        std::map<int32_t, uint32_t> count;
        for (const JRec& o : doc().j.each()) ++count[o.level];
        for (const SRec& sh : doc().s.each()) ++count[sh.level];
        return count;
    };
    constexpr int32_t planted = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        level_update_range(prog());
        ASSERT_TRUE(level_tally_current(prog()));
        prog().levels.count[planted] = 1;
        c.edit();
        settle();
        EXPECT_TRUE(level_tally_current(prog()));
        std::map<int32_t, uint32_t> count = prog().levels.count;
        EXPECT_EQ(count.erase(planted), c.followed ? 1u : 0u);
        EXPECT_EQ(count, counted());
        EXPECT_EQ(doc_get_param(doc(), param_lowest_level), level_range_of(doc()).lowest);
        EXPECT_EQ(doc_get_param(doc(), param_highest_level), c.followed ? planted : level_range_of(doc()).highest);
        // The counts stay right through Undo and Redo of the step.
        prog().levels.count.erase(planted);
        doc_undo(prog());
        settle();
        EXPECT_EQ(prog().levels.count, counted());
        doc_redo(prog());
        settle();
        EXPECT_EQ(prog().levels.count, counted());
    }
}

}  // namespace
}  // namespace vp::test
