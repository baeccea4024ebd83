// The Edit menu's select-all commands and the Object menu's Distribute and
// Randomize, run through the command dispatch on small documents.
#include <algorithm>
#include <map>

#include "commands_fixture.h"
#include "marking/level_items.h"
#include "store/undo.h"
#include "util/random.h"
#include "view/view_position.h"

namespace vp::test {
namespace {

// Positions, marks and links are read back as plain values, so one EXPECT_EQ compares a whole
// table, with its order and its repeated entries.
class ArrangeCommandsTest : public CommandsTest {
protected:
    // A missing id gives (-1, -1) instead of a null access, so where a test expects another exact
    // point, a lost object fails the comparison.
    Pnt place(uint16_t id) {
        const JRec* o = doc_first_object(prog().doc, id);
        return o ? Pnt{o->x, o->y} : Pnt{-1, -1};
    }
    std::vector<uint16_t> ids(const FactTable<MarkedIdRec>& marks) {
        std::vector<uint16_t> out;
        for (const MarkedIdRec& m : marks.each()) out.push_back(m.id);
        return out;
    }
    std::vector<std::pair<uint16_t, uint16_t>> links(const FactTable<MarkedLinkRec>& marks) {
        std::vector<std::pair<uint16_t, uint16_t>> out;
        for (const MarkedLinkRec& m : marks.each()) out.emplace_back(m.from, m.to);
        return out;
    }
};

TEST_F(ArrangeCommandsTest, SelectAllMarksEveryItemOfItsKindAndOnlyThat) {
    // Objects on levels 1, 2 and 5; a group of three shapes on level 1 and a
    // shape on level 2; links inside level 1, across levels and inside 2.
    put_object(1, 0, 0, 1);
    put_object(2, 50, 0, 2);
    put_object(3, 90, 0, 5);
    put_object(4, 10, 10, 1);
    put_object(5, 20, 20, 2);
    // All three shapes carry id 20. Marks are kept per record and not per id, which is why the
    // expected lists hold 20 three times.
    for (int i = 0; i < 3; ++i) add_shape(20, 1, i, 10, i + 5, 0);
    add_shape(21, 2, 0, 10, 5, 0);
    put_link(1, 4);
    put_link(1, 2);
    put_link(2, 5);
    // Select-level takes the level of the view position, here 1. The link 1-2 has one end on level
    // 2 and is therefore left out of that case, while 1-4 has both ends on level 1.
    view_set_position(prog(), 1, 0, 0);
    using Links = std::vector<std::pair<uint16_t, uint16_t>>;
    struct Case {
        int32_t menu;
        std::vector<uint16_t> objects, shapes;
        Links links;
    };
    const Case cases[] = {
        {mid_select_objects, {1, 2, 3, 4, 5}, {}, {}},
        {mid_select_links, {}, {}, Links{{1, 4}, {1, 2}, {2, 5}}},
        {mid_select_shapes, {}, {20, 20, 20, 21}, {}},
        {mid_select_level, {1, 4}, {20, 20, 20}, Links{{1, 4}}},
    };
    // The cases share one registry and run in this order, so each command also has to drop the
    // marks of the case before it. The shapes case, for instance, expects no links although the
    // links case has just marked three.
    for (const Case& c : cases) {
        // Marks left from before go first.
        prog().registry.marked_obj.append(MarkedIdRec{3});
        // The stale marks are an object on level 5 and a shape on level 2. In the level case
        // neither belongs to the result, so a mark that was kept would show.
        prog().registry.marked_shape.append(MarkedIdRec{21});
        file_clear_document_changed(prog());
        send(c.menu);
        EXPECT_EQ(ids(prog().registry.marked_obj), c.objects) << c.menu;
        EXPECT_EQ(ids(prog().registry.marked_shape), c.shapes) << c.menu;
        EXPECT_EQ(links(prog().registry.marked_link), c.links) << c.menu;
        EXPECT_FALSE(file_document_changed(prog())) << c.menu;  // marks are not the document
        EXPECT_EQ(undo_name(), "-") << c.menu;
    }
}

// With no items the four commands still count as handled, as send() asserts, and must leave the
// three mark tables empty and the changed flag down.
TEST_F(ArrangeCommandsTest, SelectAllOnAnEmptyDocumentMarksNothingAndChangesNothing) {
    for (int32_t menu : {mid_select_objects, mid_select_links, mid_select_shapes, mid_select_level}) {
        file_clear_document_changed(prog());
        send(menu);
        EXPECT_TRUE(prog().registry.marked_obj.empty() && prog().registry.marked_link.empty() &&
                    prog().registry.marked_shape.empty());
        EXPECT_FALSE(file_document_changed(prog())) << menu;
    }
}

// Doubled marks are a legal state that later commands have to cope with. The danger is in Undo: a
// step that saved an object once per mark would put it back twice.
TEST_F(ArrangeCommandsTest, MarkingALevelTwiceMarksEachItemTwiceAndOneUndoPutsEachBackOnce) {
    put_object(1, 0, 0);
    put_object(2, 100, 40);
    for (int i = 0; i < 3; ++i) add_shape(20, 1, 10 * i, 300, 10 * i + 5, 250);
    view_set_position(prog(), 1, 0, 0);
    const std::vector<std::string> before = record_lines();
    mark_level_items(prog(), 1);
    mark_level_items(prog(), 1);
    // mark_level_items appends without looking for existing marks, so two calls give 1, 2, 1, 2
    // and twice three shapes.
    EXPECT_EQ(ids(prog().registry.marked_obj), (std::vector<uint16_t>{1, 2, 1, 2}));
    EXPECT_EQ(prog().registry.marked_shape.size(), 6u);
    send(mid_randomize);
    EXPECT_EQ(undo_name(), "Randomize");
    EXPECT_NE(record_lines(), before);
    send(mid_undo);
    // record_lines() sorts but keeps equal lines, so a record restored twice makes the list longer
    // and fails here.
    EXPECT_EQ(record_lines(), before);
}

TEST_F(ArrangeCommandsTest, DistributeLinesTheMarkedObjectsUpInARowOrAColumn) {
    struct Case {
        const char* what;
        std::vector<Pnt> from, to;
    };
    // First case: the extent is 500 wide and 300 high, so it becomes a row at the Y of the
    // leftmost object, 0. The step is 500 / 2 = 250, and the object at X 130 is second, so it goes
    // to 250. With four objects over 31 the step is 31 / 3 = 10, and the last lands on 30. Y grows
    // upward: the topmost object is the one with the largest Y, and columns run down from it.
    const Case cases[] = {
        {"wider than high: a row from the leftmost, in the order of X",
         {{0, 0}, {500, 40}, {130, 300}},
         {{0, 0}, {500, 0}, {250, 0}}},
        {"higher than wide: a column from the topmost", {{100, 400}, {120, 0}}, {{100, 400}, {100, 0}}},
        {"the step is truncated: the last falls short", {{0, 0}, {10, 5}, {20, 0}, {31, 0}}, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
        {"a column in the order of Y, at the X of the topmost",
         {{7, 0}, {3, 300}, {9, 100}, {5, 200}},
         {{3, 0}, {3, 300}, {3, 100}, {3, 200}}},
        {"a column: 300, 100, 0 go to 300, 150, 0", {{0, 300}, {0, 100}, {0, 0}}, {{0, 300}, {0, 150}, {0, 0}}},
        {"a square extent is a row", {{0, 0}, {100, 100}, {30, 50}}, {{0, 0}, {100, 0}, {50, 0}}},
        {"equal keys: the first marked is the anchor", {{0, 20}, {0, 10}, {90, 0}}, {{0, 20}, {45, 20}, {90, 20}}},
    };
    for (const Case& c : cases) {
        prog().doc.j.clear();
        prog().registry.marked_obj.clear();
        for (size_t i = 0; i < c.from.size(); ++i) {
            put_object(uint16_t(i + 1), c.from[i].x, c.from[i].y);
            // Objects are marked in the order listed, so the index gives both the id and the mark
            // order. In the last case objects 1 and 2 tie at X 0, and the first marked supplies
            // the Y of 20.
            mark(uint16_t(i + 1));
        }
        send(mid_distribute);
        for (size_t i = 0; i < c.to.size(); ++i) EXPECT_EQ(place(uint16_t(i + 1)), c.to[i]) << c.what << " #" << i + 1;
        EXPECT_EQ(undo_name(), "Distribute") << c.what;
    }
}

TEST_F(ArrangeCommandsTest, DistributeIsOneUndoStepThatRestoresEveryRecord) {
    put_object(1, 0, 0);
    put_object(2, 500, 40);
    put_object(3, 130, 300);
    // Object 4 is not marked and lies on another level; it has to keep its place and its record.
    put_object(4, 999, 999, 2);
    const std::vector<std::string> before = record_lines();
    for (uint16_t id : {1, 2, 3}) mark(id);
    send(mid_distribute);
    // Every distributed object is drawn on top afterwards.
    std::vector<uint16_t> order;
    for (const JRec& o : prog().doc.j.each()) order.push_back(o.id);
    // Table order is drawing order. The moved objects go to the end in the order of the row, X 0,
    // 130, 500, which is 1, 3, 2, and the untouched object 4 is left in front of them.
    EXPECT_EQ(order, (std::vector<uint16_t>{4, 1, 3, 2}));
    send(mid_undo);
    EXPECT_EQ(record_lines(), before);
}

TEST_F(ArrangeCommandsTest, DistributeOrRandomizeWithFewerThanTwoMarkedObjectsIsRefused) {
    put_object(1, 0, 0);
    put_object(2, 100, 100);
    mark(1);
    for (int32_t menu : {mid_distribute, mid_randomize}) {
        // Each command has to show exactly one box, so the box of the round before is removed
        // first.
        boxes().shown.clear();
        send(menu);
        EXPECT_EQ(boxes().texts(), std::vector<std::string>{"First mark two or more Objects"});
        EXPECT_EQ(place(1), (Pnt{0, 0}));
        EXPECT_EQ(undo_name(), "-");
    }
}

TEST_F(ArrangeCommandsTest, RandomizeScattersTheMarkedObjectsOfTheLevelOverTheirGrownExtent) {
    put_object(1, 0, 0);
    put_object(2, 100, 100);
    put_object(3, 5000, 5000, 2);
    view_set_position(prog(), 1, 0, 0);
    // A fixed seed makes all rounds repeatable, so the bounds and the count of different X values
    // do not depend on the run.
    util_seed_random_with(7);
    const std::vector<std::string> before = record_lines();
    std::map<int32_t, int> seen_x;
    for (int round = 0; round < 40; ++round) {
        // Object 3 is marked too but lies on level 2, while the view is on level 1. If it counted,
        // the extent would reach to 5000 and the bounds below would fail.
        for (uint16_t id : {1, 2, 3}) mark(id);
        send(mid_randomize);
        for (uint16_t id : {1, 2}) {
            const Pnt at = place(id);
            // The marked objects span 0 to 100 on both axes. The extent grown by 90 on each side
            // is -90 to 190, with the upper end excluded, so 189 is the largest value.
            EXPECT_GE(at.x, -90);
            EXPECT_LE(at.x, 189);
            EXPECT_GE(at.y, -90);
            EXPECT_LE(at.y, 189);
            ++seen_x[at.x];
        }
        // The other level's object stays.
        EXPECT_EQ(place(3), (Pnt{5000, 5000}));
        EXPECT_EQ(undo_name(), "Randomize");
        // Undo brings the objects back to (0, 0) and (100, 100). Without it the next round would
        // start from a scattered extent and the fixed bounds would no longer hold.
        send(mid_undo);
        EXPECT_EQ(record_lines(), before);
    }
    // 40 rounds with two objects give 80 samples; more than ten different X values rule out a
    // constant or nearly constant result.
    EXPECT_GT(seen_x.size(), 10u);
}

TEST_F(ArrangeCommandsTest, RandomizeUsesTheDraggedRegionAndDoesNothingOverALine) {
    put_object(1, 0, 0);
    put_object(2, 100, 100);
    mark(1);
    mark(2);
    view_set_position(prog(), 1, 0, 0);
    // The region of a drag, drawn from its bottom right.
    add_shape(0, 1, 3000, 2000, 2000, 2010, 0);
    // The shape with id 0 is the region. Its left is 3000 and its right 2000, so the corners have
    // to be put in order first, giving X from 2000 up to but not including 3000, and Y from 2000
    // up to 2010.
    send(mid_randomize);
    for (uint16_t id : {1, 2}) {
        const Pnt at = place(id);
        EXPECT_TRUE(at.x >= 2000 && at.x < 3000 && at.y >= 2000 && at.y < 2010) << at.x << "," << at.y;
    }
    // A region without height leaves no range: nothing moves, no step.
    send(mid_undo);
    EXPECT_EQ(undo_name(), "-");
    // The first region has to go, or there would be two shapes with id 0. The line that replaces
    // it has top and bottom at 500, a range of zero values.
    prog().doc.s.clear();
    add_shape(0, 1, 0, 500, 400, 500, 0);
    const Pnt one = place(1), two = place(2);
    send(mid_randomize);
    EXPECT_EQ(place(1), one);
    EXPECT_EQ(place(2), two);
    EXPECT_EQ(undo_name(), "-");
}

// From 5 with 6 and 7 used, the search tries 6, 7, 8 and takes 8. From 0 it gives 1 although 0 is
// free, since the start is only tried on the way down. The start -3 is itself tried first and then
// -4, with no upward pass.
TEST_F(ArrangeCommandsTest, TheFreeLevelIsSearchedUpwardFromAboveStartThenDownwardFromStart) {
    struct Case {
        std::vector<int32_t> used;
        int32_t start;
        std::optional<int32_t> free;
    };
    std::vector<int32_t> all;
    // Levels run from -250 to 250. With all of them used there is no answer, and from 250 nothing
    // lies above, so the search goes down at once.
    for (int32_t l = -250; l <= 250; ++l) all.push_back(l);
    std::vector<int32_t> from_minus_one;
    for (int32_t l = -1; l <= 250; ++l) from_minus_one.push_back(l);
    const Case cases[] = {
        {{6, 7}, 5, 8},
        {{-3}, -3, -4},
        {{}, -3, -3},
        {{}, 0, 1},
        {{250}, 250, 249},
        {{}, 250, 250},
        {from_minus_one, 3, -2},
        {all, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case gets its own document, so the used levels are exactly those listed.
        Document d;
        uint16_t id = 1;
        for (int32_t l : c.used) {
            JRec o;
            o.id = id++;
            o.level = l;
            d.j.append(o);
        }
        EXPECT_EQ(level_find_free(d, c.start), c.free) << c.start;
    }
}

}  // namespace
}  // namespace vp::test
