// One step of undo and one of redo: the commit, Undo, Redo, the undoable
// parameter setter and the state of the Undo and Redo menu items.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "edit_fixture.h"
#include "fakes/view.h"
#include "store/access.h"
#include "store/params.h"
#include "store/undo.h"

namespace vp::test {
namespace {

class UndoTest : public EditTest {
protected:
    // Moves object id to (x, y) as one undoable step.
    void move_object(uint16_t id, int32_t x, int32_t y, const std::string& name) {
        marks().marked_obj.clear();
        mark_object(id);
        UndoStep step(prog());
        JRec r = *doc_first_object(doc(), id);
        r.x = x;
        r.y = y;
        doc_set_object(prog(), r);
        step.commit(name);
    }
    std::vector<uint16_t> object_order() {
        std::vector<uint16_t> ids;
        for (const JRec& j : doc().j.each()) ids.push_back(j.id);
        return ids;
    }
    size_t records_of_key(int32_t key) { return doc().p.count_where([key](const PRec& r) { return r.key == key; }); }
    // Undo gives back the document as it was before the step, Redo as the
    // step left it, twice over.
    void expect_undo_and_redo(const std::string& before_step, const std::string& after_step) {
        for (int round = 0; round < 2; ++round) {
            edit(edit_undo);
            EXPECT_EQ(doc().to_text(), before_step);
            edit(edit_redo);
            EXPECT_EQ(doc().to_text(), after_step);
        }
    }
};

TEST_F(UndoTest, ChangeStepUndoesToItsPlaceAndRedoesToTheEnd) {
    doc().j.append(make_object(1, 0, 0));
    doc().j.append(make_object(2, 10, 0));
    doc().j.append(make_object(3, 20, 0));
    move_object(2, 500, 600, "Change Object");
    EXPECT_EQ(object_order(), (std::vector<uint16_t>{1, 3, 2}));
    EXPECT_EQ(last_step(), "8 Change Object");

    edit(edit_undo);
    EXPECT_EQ(object_order(), (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(doc_first_object(doc(), 2)->x, 10);
    EXPECT_EQ(doc().j.size(), 3u);

    edit(edit_redo);
    EXPECT_EQ(object_order(), (std::vector<uint16_t>{1, 3, 2}));
    EXPECT_EQ(doc_first_object(doc(), 2)->x, 500);

    // Undo and Redo alternate over the same step; a second Undo does nothing.
    edit(edit_undo);
    std::string undone = doc().to_text();
    edit(edit_undo);
    EXPECT_EQ(doc().to_text(), undone);
    edit(edit_redo);
    edit(edit_redo);
    EXPECT_EQ(doc_first_object(doc(), 2)->x, 500);
    EXPECT_EQ(doc().j.size(), 3u);
}

TEST_F(UndoTest, ANewStepEndsTheChanceToRedo) {
    doc().j.append(make_object(1, 0, 0));
    doc().j.append(make_object(2, 0, 50));
    move_object(1, 5, 5, "Align");
    edit(edit_undo);
    move_object(2, 7, 7, "Align");
    std::string after_step = doc().to_text();
    edit(edit_redo);
    EXPECT_EQ(doc().to_text(), after_step);
    EXPECT_EQ(doc().j.size(), 2u);
}

TEST_F(UndoTest, UndoPutsTheRecordsBackWhereTheyStood) {
    // Delete, Cut and a change step alike: the records come back where they
    // stood, so that the diagram is drawn and saved as before the step; a
    // step that asks for it puts them back ahead of the rest, in the order
    // they had among themselves.
    struct Case {
        const char* step;
        int32_t code;
        UndoStep::Places places;
        std::vector<uint16_t> undone;
    };
    const std::vector<uint16_t> in_place{1, 2, 3, 4, 5}, to_front{2, 3, 4, 1, 5};
    for (const Case& c : {Case{"Delete", edit_delete, UndoStep::in_place, in_place},
                          Case{"Cut", edit_cut, UndoStep::in_place, in_place},
                          Case{"Change", edit_snapshot, UndoStep::in_place, in_place},
                          Case{"Change", edit_snapshot, UndoStep::to_front, to_front}}) {
        doc().j.clear();
        marks().marked_obj.clear();
        for (uint16_t id : {1, 2, 3, 4, 5}) doc().j.append(make_object(id, id, 0));
        for (uint16_t id : {2, 3, 4}) mark_object(id);
        if (c.code == edit_snapshot) {
            UndoStep step(prog(), c.places);
            for (uint16_t id : {2, 3, 4}) {
                JRec r = *doc_first_object(doc(), id);
                doc().j.remove_this(doc_first_object(doc(), id));
                r.x += 100;
                doc().j.append(r);
            }
            step.commit(c.step);
            EXPECT_EQ(object_order(), (std::vector<uint16_t>{1, 5, 2, 3, 4})) << c.step;
        } else {
            edit(c.code);
            EXPECT_EQ(object_order(), (std::vector<uint16_t>{1, 5})) << c.step;
        }
        edit(edit_undo);
        EXPECT_EQ(object_order(), c.undone) << c.step;
        EXPECT_EQ(doc_first_object(doc(), 3)->x, 3) << c.step;
        edit(edit_redo);
        EXPECT_EQ(object_order(), (c.code == edit_snapshot ? std::vector<uint16_t>{1, 5, 2, 3, 4}
                                                           : std::vector<uint16_t>{1, 5}))
            << c.step;
    }
}

TEST_F(UndoTest, UndoOfAStepThatKeepsPlacesPutsEachObjectLinkAndShapeBackWhereItStood) {
    // Each case marks some items of six objects, five links and four
    // shapes, rewrites them in a step that keeps their places (to the end,
    // as a resize does; shapes to the front), and may take an unmarked
    // record away meanwhile.
    struct Case {
        const char* what;
        std::vector<uint16_t> objects;
        std::vector<std::pair<uint16_t, uint16_t>> links;
        std::vector<uint16_t> shapes;
        uint16_t gone = 0;  // an unmarked object removed within the step
    };
    const Case cases[] = {
        {"one in the middle", {3}, {}, {}},
        {"the last", {6}, {{5, 6}}, {4}},
        {"the first", {1}, {{1, 2}}, {1}},
        {"neighbours and others", {2, 3, 5}, {{2, 3}, {3, 4}}, {2, 3}},
        {"marked in another order", {5, 2, 3}, {{3, 4}, {2, 3}}, {3, 2}},
        {"everything", {1, 2, 3, 4, 5, 6}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}, {1, 2, 3, 4}},
        {"what followed it is gone", {3}, {}, {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc().clear();
        marks().marked_obj.clear();
        marks().marked_link.clear();
        marks().marked_shape.clear();
        for (uint16_t id = 1; id <= 6; ++id) doc().j.append(make_object(id, 10 * id, 0));
        for (uint16_t id = 1; id <= 5; ++id) doc().b.append(make_link(id, uint16_t(id + 1)));
        for (uint16_t id = 1; id <= 4; ++id) doc().s.append(make_shape(id, 1, 0, 10, 10 * id, 0));
        for (uint16_t id : c.objects) mark_object(id);
        for (auto [from, to] : c.links) mark_link(from, to);
        for (uint16_t id : c.shapes) mark_shape(id);
        const std::string before = doc().to_text();
        const auto all = [&] { return std::tuple(doc().j.to_vector(), doc().b.to_vector(), doc().s.to_vector()); };
        const auto original = all();
        {
            UndoStep step(prog(), UndoStep::in_place);
            for (uint16_t id : c.objects)
                doc().j.move_to_end(doc_first_object(doc(), id), [](JRec& r) { r.x += 100; });
            for (auto [from, to] : c.links)
                doc().b.move_to_end(doc_first_link(doc(), from, to), [](BRec& r) { r.label = "moved"; });
            for (uint16_t id : c.shapes) {
                SRec r = *doc_first_shape(doc(), id);
                r.left -= 5;
                doc_add_shape(prog(), r);
            }
            if (c.gone) doc().j.remove_this(doc_first_object(doc(), c.gone));
            step.commit("Change");
        }
        edit(edit_undo);
        if (!c.gone) {
            EXPECT_TRUE(all() == original);
            EXPECT_EQ(doc().to_text(), before);
        } else {
            // The object goes to the front: its place is lost with the one
            // that followed it.
            EXPECT_EQ(object_order(), (std::vector<uint16_t>{3, 1, 2, 5, 6}));
        }
    }
}

TEST_F(UndoTest, AStepHoldsOnlyWhatChangedAndOneThatChangedNothingLeavesTheStepBefore) {
    // Each case marks some of five objects, runs a change inside a step and
    // says which objects the step then holds; a step that holds none is not
    // recorded, and Undo then takes back the move made before it.
    struct Case {
        const char* what;
        std::vector<uint16_t> marked;
        std::function<void()> change;
        std::vector<uint16_t> held;
    };
    const auto rewrite = [&](uint16_t id, int32_t dx) {
        JRec r = *doc_first_object(doc(), id);
        r.x += dx;
        doc_set_object(prog(), r);
    };
    const Case cases[] = {
        {"nothing changed", {1, 3}, [] {}, {}},
        {"the marks taken out, nothing changed (a cancelled connect)", {1, 3},
         [&] { marks().marked_obj.clear(); }, {}},
        {"a record rewritten as it was, where it stood", {3},
         [&] { doc().j.replace_in_place(doc_first_object(doc(), 3), *doc_first_object(doc(), 3)); }, {}},
        {"one of three changed", {1, 3, 4}, [&] { rewrite(3, 5); }, {3}},
        {"one moved to the end unchanged", {1, 4}, [&] { doc().j.move_to_end(doc_first_object(doc(), 1), [](JRec&) {}); }, {1}},
        {"a marked one changed, then unmarked", {1, 4},
         [&] {
             rewrite(4, 7);
             marks().marked_obj.clear();
         },
         {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc().clear();
        for (uint16_t id = 1; id <= 5; ++id) doc().j.append(make_object(id, 10 * id, 0));
        move_object(2, 500, 600, "Move Object");
        const std::string moved = doc().to_text();
        marks().marked_obj.clear();
        for (uint16_t id : c.marked) mark_object(id);
        {
            UndoStep step(prog());
            c.change();
            step.commit("Change Object");
        }
        std::vector<uint16_t> held_before, held_after;
        for (const DocRecord& r : before()) held_before.push_back(std::get<JRec>(r).id);
        for (const DocRecord& r : after()) held_after.push_back(std::get<JRec>(r).id);
        if (c.held.empty()) {
            EXPECT_EQ(last_step(), "8 Move Object");
            edit(edit_undo);
            EXPECT_EQ(doc_first_object(doc(), 2)->x, 20);
            edit(edit_redo);
            EXPECT_EQ(doc().to_text(), moved);
            continue;
        }
        EXPECT_EQ(last_step(), "8 Change Object");
        EXPECT_EQ(held_before, c.held);
        EXPECT_EQ(held_after, c.held);
        expect_undo_and_redo(moved, doc().to_text());
    }
}

TEST_F(UndoTest, RedoPutsEveryRecordWhereTheStepLeftIt) {
    // Object 2 goes to the end, object 4 is rewritten where it stands, a
    // link and a parameter change in place: Redo gives back that order, not
    // the records appended in the order the step kept them.
    for (uint16_t id = 1; id <= 5; ++id) doc().j.append(make_object(id, 10 * id, 0));
    doc().b.append(make_link(1, 2));
    doc().b.append(make_link(2, 3));
    doc().p.append(PRec{param_cluster_vert_spacing, 30});
    doc().p.append(PRec{param_cluster_horz_spacing, 40});
    const std::string before_step = doc().to_text();
    for (uint16_t id : {4, 2}) mark_object(id);
    mark_link(1, 2);
    marks().marked_para.append(MarkedParaRec{param_cluster_vert_spacing});
    {
        UndoStep step(prog());
        JRec four = *doc_first_object(doc(), 4);
        four.y = 99;
        doc().j.replace_in_place(doc_first_object(doc(), 4), four);
        doc().j.move_to_end(doc_first_object(doc(), 2), [](JRec& r) { r.x = 77; });
        BRec link = *doc_first_link(doc(), 1, 2);
        link.label = "pays";
        doc().b.replace_in_place(doc_first_link(doc(), 1, 2), link);
        doc_set_param(prog(), param_cluster_vert_spacing, 35);
        step.commit("Align");
    }
    expect_undo_and_redo(before_step, doc().to_text());
}

TEST_F(UndoTest, AStepMadeWithinAnotherIsPartOfIt) {
    for (uint16_t id = 1; id <= 3; ++id) doc().j.append(make_object(id, 10 * id, 0));
    const std::string before_step = doc().to_text();
    mark_object(1);
    {
        UndoStep outer(prog());
        marks().marked_obj.clear();
        mark_object(3);
        {
            UndoStep inner(prog());
            doc().j.remove_this(doc_first_object(doc(), 3));
            inner.commit("Clear Level");
        }
        EXPECT_EQ(last_step(), "");  // the inner step records nothing of its own
        marks().marked_obj.clear();
        mark_object(1);
        JRec one = *doc_first_object(doc(), 1);
        one.x = 5;
        doc_set_object(prog(), one);
        outer.commit("Recompute");
    }
    EXPECT_EQ(last_step(), "8 Recompute");
    expect_undo_and_redo(before_step, doc().to_text());
}

TEST_F(UndoTest, SetParamUndoIsOneStepNamedChangePara) {
    doc().j.append(make_object(1, 0, 0));
    mark_object(1);
    doc_set_param_undo(prog(), param_cluster_vert_spacing, 40);
    EXPECT_EQ(last_step(), "8 Change Para");
    EXPECT_TRUE(marks().marked_para.empty());
    EXPECT_TRUE(marks().marked_obj.empty());  // the selection is cleared first
    EXPECT_EQ(doc_get_param(doc(), param_cluster_vert_spacing), 40);
    edit(edit_undo);
    EXPECT_EQ(doc_get_param(doc(), param_cluster_vert_spacing), 0);  // back to its default
    EXPECT_EQ(records_of_key(param_cluster_vert_spacing), 0u);
    edit(edit_redo);
    EXPECT_EQ(doc_get_param(doc(), param_cluster_vert_spacing), 40);
}

TEST_F(UndoTest, ParameterStepsKeepOneRecordPerKey) {
    const int32_t key = param_cluster_horz_spacing;
    doc_set_param(prog(), key, 3);
    doc_set_param_undo(prog(), key, 5);
    // A change made outside the undo record before the step is undone.
    doc_set_param(prog(), key, 7);
    edit(edit_undo);
    EXPECT_EQ(records_of_key(key), 1u);
    EXPECT_EQ(doc_get_param(doc(), key), 3);
    doc_set_param(prog(), key, 9);
    edit(edit_redo);
    EXPECT_EQ(records_of_key(key), 1u);
    EXPECT_EQ(doc_get_param(doc(), key), 5);
    edit(edit_undo);
    edit(edit_redo);
    EXPECT_EQ(records_of_key(key), 1u);
}

TEST_F(UndoTest, MoveObjectStepsRelayoutTheClustersOnUndoAndRedo) {
    RecordingViewEdit view;
    prog().services.view_edit = &view;
    doc().j.append(make_object(1, 0, 0));
    move_object(1, 30, 30, "Change");
    edit(edit_undo);
    edit(edit_redo);
    EXPECT_TRUE(view.sent.empty());
    move_object(1, 60, 60, std::string(step_name_move_object));
    edit(edit_undo);
    edit(edit_redo);
    EXPECT_EQ(view.sent, (std::vector<std::pair<int32_t, int32_t>>{{vev_relayout, 0}, {vev_relayout, 0}}));
}

TEST_F(UndoTest, MenuItemsShowTheStepNameAndGreyWhenNothingIsRecorded) {
    UndoMenuItems items = doc_undo_menu_items(undo());
    EXPECT_FALSE(items.undo_enabled);
    EXPECT_FALSE(items.redo_enabled);
    EXPECT_FALSE(doc_undo_menu_state(undo(), edit_undo));
    EXPECT_FALSE(doc_undo_menu_state(undo(), edit_redo));

    doc().j.append(make_object(1, 0, 0));
    move_object(1, 3, 3, "Align");
    items = doc_undo_menu_items(undo());
    EXPECT_TRUE(items.undo_enabled);
    EXPECT_EQ(items.undo_text, "Undo Align\tCtr+Z");
    EXPECT_FALSE(items.redo_enabled);
    EXPECT_EQ(doc_undo_menu_state(undo(), edit_undo), std::optional<std::string>("Align"));
    EXPECT_FALSE(doc_undo_menu_state(undo(), 8));

    edit(edit_undo);
    items = doc_undo_menu_items(undo());
    EXPECT_FALSE(items.undo_enabled);
    EXPECT_TRUE(items.redo_enabled);
    EXPECT_EQ(doc_undo_menu_state(undo(), edit_redo), std::optional<std::string>(""));
}

TEST_F(UndoTest, AStepLeftWithoutACommitIsCaughtInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check runs in debug builds only";
#else
    doc().j.append(make_object(1, 0, 0));
    mark_object(1);
    EXPECT_DEATH({ UndoStep step(prog()); }, "committed_");
#endif
}

TEST_F(UndoTest, AStepUnwoundByAnExceptionRecordsNothingAndIsNoFault) {
    doc().j.append(make_object(1, 0, 0));
    mark_object(1);
    const std::string before = last_step();
    EXPECT_THROW(
        {
            UndoStep step(prog());
            throw std::runtime_error("a failed change");
        },
        std::runtime_error);
    EXPECT_EQ(last_step(), before);
}

}  // namespace
}  // namespace vp::test
