/*
 * Checks how new object and shape ids are chosen, how records are looked up in the document, view
 * and undo tables, and a few helpers for keys, equality and packed window places. The id tests
 * call the id functions repeatedly on one context, because the last id handed out is kept in the
 * view state and the result depends on earlier calls as well as on the records. The lookup tests
 * append records directly and check which ones are found, in what order, and that a search without
 * a match gives null or an empty range.
 */
#include <gtest/gtest.h>

#include <vector>

#include "store/context.h"
#include "store/ids.h"
#include "store/lookups.h"
#include "object_builder.h"
#include "test_support.h"

namespace vp {
namespace {

JRec record_object(uint16_t id, std::string label = "A", int level = 1) {
    return test::object(id).label(std::move(label)).level(level).shape(shape_box).size(15).flags(obj_flag_wordwrap);
}

// Leaves left, top and the flags at their defaults. The bottom is negative because y grows
// upwards, so it lies below a top of 0.
SRec shape(uint16_t id) {
    SRec s;
    s.id = id;
    s.kind = 1;
    s.level = 1;
    s.right = 100;
    s.bottom = -50;
    return s;
}

using Ids = test::ContextTest<StoreContext>;

TEST_F(Ids, FirstIdsOfAnEmptyDocument) {
    EXPECT_EQ(doc_new_object_id(prog().doc, prog().view_state), 1);
    EXPECT_EQ(doc_new_shape_id(prog().doc, prog().view_state), 2);
    // No record was added after the first calls, yet the numbers go on: the counters, not the
    // tables, remember what was handed out.
    EXPECT_EQ(doc_new_object_id(prog().doc, prog().view_state), 2);
    EXPECT_EQ(doc_new_shape_id(prog().doc, prog().view_state), 3);
}

TEST_F(Ids, AfterALoadTheNextIdIsAboveTheLargestInUse) {
    // The largest id stands in the middle, so taking the id of the last record would give 8
    // instead of 41.
    prog().doc.append(record_object(3));
    prog().doc.append(record_object(40));
    prog().doc.append(record_object(7));
    prog().doc.append(shape(9));
    EXPECT_EQ(doc_new_object_id(prog().doc, prog().view_state), 41);
    EXPECT_EQ(doc_new_shape_id(prog().doc, prog().view_state), 10);
}

TEST_F(Ids, IdsFollowTheLastHandedOutEvenWhenRecordsAreGone) {
    prog().doc.append(record_object(40));
    EXPECT_EQ(doc_new_object_id(prog().doc, prog().view_state), 41);
    // The object with the largest id is deleted; the counter goes on.
    prog().doc.j.clear();
    EXPECT_EQ(doc_new_object_id(prog().doc, prog().view_state), 42);
    // After Clear (the counters are removed) ids start over from the largest in use.
    prog().view_state.ref1.clear();
    EXPECT_EQ(doc_new_object_id(prog().doc, prog().view_state), 1);
}

TEST_F(Ids, TheObjectAndShapeSpacesAreSeparate) {
    prog().doc.append(record_object(500));
    // Object 500 has no effect on shape ids, which still start at 2.
    EXPECT_EQ(doc_new_shape_id(prog().doc, prog().view_state), 2);
    EXPECT_EQ(doc_new_object_id(prog().doc, prog().view_state), 501);
}

TEST_F(Ids, PastTheLastIdTheLowestFreeIdIsTaken) {
    prog().doc.append(record_object(1));
    prog().doc.append(record_object(2));
    prog().doc.append(record_object(65535));
    // Ids have 16 bits, so nothing follows 65535. The search starts again from the bottom, where 1
    // and 2 are in use.
    EXPECT_EQ(doc_new_object_id(prog().doc, prog().view_state), 3);
}

// After the wrap the counter runs among ids still in use: each id handed
// out is a free one, the next free one after the last, wrapping once more.
TEST_F(Ids, AfterTheWrapEachIdHandedOutIsFree) {
    // The loop variable is 32 bits wide on purpose: a uint16_t would wrap from 65535 to 0 and the
    // loop would never end.
    for (uint32_t id = 1; id <= 65535; ++id)
        if (id != 3 && id != 4 && id != 10 && id != 65000) prog().doc.j.append(record_object(uint16_t(id)));
    std::vector<uint16_t> handed;
    for (int i = 0; i < 6; ++i) {
        const uint16_t id = doc_new_object_id(prog().doc, prog().view_state);
        handed.push_back(id);
        // An id taken now is in use at the next call.
        if (i == 1) prog().doc.j.append(record_object(id));
    }
    // Only 4 is appended after it was handed out. The first four calls go through the free ids
    // upwards; the fifth wraps to 3, which no record uses, and the sixth passes over 4 to 10.
    EXPECT_EQ(handed, (std::vector<uint16_t>{3, 4, 10, 65000, 3, 10}));
}

TEST_F(Ids, NoIdIsHandedOutWhenAllAreInUse) {
    for (uint32_t id = 1; id <= 65535; ++id) prog().doc.j.append(record_object(uint16_t(id)));
    // 0 stands for no id left. The second call shows that a failed search can be repeated with the
    // same answer.
    EXPECT_EQ(doc_new_object_id(prog().doc, prog().view_state), 0);
    EXPECT_EQ(doc_new_object_id(prog().doc, prog().view_state), 0);
    // An id freed is found at the next call.
    prog().doc.j.remove_this(doc_first_object(prog().doc, 777));
    EXPECT_EQ(doc_new_object_id(prog().doc, prog().view_state), 777);
    prog().doc.j.append(record_object(777));
    EXPECT_EQ(doc_new_object_id(prog().doc, prog().view_state), 0);
}

using Lookups = test::ContextTest<StoreContext>;

TEST_F(Lookups, FindDeliversEveryMatchInListOrder) {
    Document& d = prog().doc;
    d.append(PRec{5, 1});
    d.append(PRec{6, 9});
    d.append(PRec{5, 2});
    std::vector<int> values;
    for (const PRec& p : doc_find_param(d, 5)) values.push_back(p.value);
    EXPECT_EQ(values, (std::vector<int>{1, 2}));
    EXPECT_EQ(doc_first_param(d, 5)->value, 1);
    EXPECT_TRUE(doc_has_param(d, 5, 2));
    // Key and value must match in the same record: 6 exists with 9, and 2 exists only under key 5.
    EXPECT_FALSE(doc_has_param(d, 6, 2));
}

TEST_F(Lookups, EmptyTablesFail) {
    Document& d = prog().doc;
    EXPECT_EQ(doc_first_object(d, 1), nullptr);
    int n = 0;
    for (const JRec& j : doc_each_object(d)) n += j.id;
    EXPECT_EQ(n, 0);
    EXPECT_EQ(doc_get_drag(prog().view_state), nullptr);
    EXPECT_EQ(doc_get_last_action(prog().undo), nullptr);
}

TEST_F(Lookups, ARewrittenObjectMovesToTheEndAndStillFindsFirst) {
    Document& d = prog().doc;
    d.append(record_object(1, "one"));
    d.append(record_object(2, "two"));
    const JRec* one = doc_first_object(d, 1);
    // The copy has to be made before the removal, since the pointer refers to the record that is
    // taken out of the table.
    JRec changed = *one;
    changed.x = 50;
    d.j.remove_this(one);
    d.append(changed);
    std::vector<int> order;
    for (const JRec& j : doc_each_object(d)) order.push_back(j.id);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_EQ(doc_first_object(d, 1)->x, 50);
}

TEST_F(Lookups, LabelsCompareExactly) {
    Document& d = prog().doc;
    d.append(record_object(1, "Start"));
    // Adds up the ids found. The only object has id 1, so 0 means no match: neither a different
    // case nor a trailing space is accepted.
    int found = 0;
    for (const JRec& j : doc_find_object_by_label(d, "start")) found += j.id;
    for (const JRec& j : doc_find_object_by_label(d, "Start ")) found += j.id;
    EXPECT_EQ(found, 0);
    for (const JRec& j : doc_find_object_by_label(d, "Start")) found += j.id;
    EXPECT_EQ(found, 1);
}

TEST_F(Lookups, GroupMembersShareAnIdAndTheFirstIsFound) {
    Document& d = prog().doc;
    SRec a = shape(7), b = shape(7);
    a.fill_pen = b.fill_pen = shape_flag_grouped;
    b.left = 30;
    d.append(a);
    d.append(b);
    // The first member keeps the default left of 0 and the second has 30, so the value tells which
    // one was found.
    EXPECT_EQ(doc_first_shape(d, 7)->left, 0);
    int members = 0;
    for (const SRec& s : doc_find_shape(d, 7)) members += (s.fill_pen & shape_flag_grouped) ? 1 : 0;
    EXPECT_EQ(members, 2);
}

TEST_F(Lookups, LinksInBothDirectionsAreTwoRecords) {
    Document& d = prog().doc;
    d.append(BRec{1, 2, 0, 0, 0, 0, "there"});
    d.append(BRec{2, 1, 0, 0, 0, 0, "back"});
    EXPECT_EQ(doc_first_link(d, 1, 2)->label, "there");
    EXPECT_EQ(doc_first_link(d, 2, 1)->label, "back");
    EXPECT_EQ(doc_first_link(d, 1, 3), nullptr);
    int from1 = 0;
    for (const BRec& b : doc_each_link_from(d, 1)) from1 += b.to;
    // Only the link from 1 to 2 counts. Had the link back been included, the sum would be 3.
    EXPECT_EQ(from1, 2);
}

TEST_F(Lookups, StaticTables) {
    // Stops the test on null, because the next line dereferences the result.
    ASSERT_NE(doc_find_key_to_sbar(13), nullptr);
    const KeyToSbar& enter = *doc_find_key_to_sbar(13);
    EXPECT_EQ(enter.field, 0);
    EXPECT_EQ(enter.code, 0);
    EXPECT_EQ(enter.mouse_flags, 2u);
    EXPECT_EQ(enter.dx, 0);
    EXPECT_EQ(enter.dy, 0);
    EXPECT_EQ(doc_find_key_to_sbar(27), nullptr);
    EXPECT_EQ(doc_find_cursor_para(101), nullptr);
    EXPECT_EQ(doc_find_cursor_para(50)->cursor_no, 11127);
    EXPECT_EQ(doc_find_cursor_para2(3)->cursor_no2, 8);
    EXPECT_EQ(doc_find_link_rot(6)->sign, -1);
    EXPECT_EQ(doc_find_link_rot(7), nullptr);
    EXPECT_EQ(doc_find_ellipse_or_circle(1)->factor, 2);
    EXPECT_EQ(doc_find_seq_dir(2)->dy, -1);
}

TEST_F(Lookups, CurrentCursorStartsAtZero) {
    EXPECT_TRUE(doc_current_cursor(prog().view_state, 0));
    EXPECT_FALSE(doc_current_cursor(prog().view_state, 1));
}

TEST_F(Lookups, DragOfAnotherKindFails) {
    DragRec drag;
    drag.kind = 3;
    prog().view_state.drag.append(drag);
    EXPECT_EQ(doc_find_drag_of_kind(prog().view_state, 4), nullptr);
    EXPECT_NE(doc_find_drag_of_kind(prog().view_state, 3), nullptr);
    // The drag table holds at most one record; a second append throws, even for an equal record.
    EXPECT_THROW(prog().view_state.drag.append(drag), FactError);
}

TEST_F(Lookups, ClipboardEntriesByKind) {
    UndoState& u = prog().undo;
    u.clipbd.append(record_object(4));
    u.clipbd.append(CRec{4, 3});
    u.clipbd.append(shape(2));
    int objects = 0, shapes = 0;
    // The list mixes kinds of records, and std::get throws on the wrong one, so the loop also
    // proves that the lookup delivers objects only.
    for (const DocRecord& r : doc_each_clipboard_object(u)) objects += std::get<JRec>(r).id;
    for (const DocRecord& r : doc_each_clipboard_shape(u)) shapes += std::get<SRec>(r).id;
    EXPECT_EQ(objects, 4);
    EXPECT_EQ(shapes, 2);
    int code = 0;
    // The 4 is the object id of the cluster record, and the 3 read from it is its code.
    for (const DocRecord& r : doc_find_clipboard_cluster(u, 4)) code = std::get<CRec>(r).code;
    EXPECT_EQ(code, 3);
}

TEST(BranchKey, Splits) {
    struct Case {
        const char* key;
        bool ok;
        int bearing;
        int child;
    };
    // The first three digits are the bearing and the rest is the child id, which needs at least
    // one digit. "27012" splits into 270 and 12, "045" has no child, and a character that is not a
    // digit makes the key invalid. For 65537 the low 16 bits are 1.
    const Case cases[] = {
        {"045123", true, 45, 123}, {"27012", true, 270, 12}, {"04", false, 0, 0},
        {"045", false, 0, 0},      {"04x12", false, 0, 0},   {"04512a", false, 0, 0},
        {"00065537", true, 0, 1},  // the child id keeps its low 16 bits
    };
    for (const Case& c : cases) {
        auto r = doc_split_branch_key(c.key);
        EXPECT_EQ(r.has_value(), c.ok) << c.key;
        // The result is read only if a split was both expected and made, so a wrong outcome is
        // reported above without reading an empty value.
        if (r && c.ok) {
            EXPECT_EQ(r->bearing, c.bearing) << c.key;
            EXPECT_EQ(r->child_id, c.child) << c.key;
        }
    }
}

TEST(FactEqual, ComparesKindAndEveryField) {
    JRec a = record_object(1), b = record_object(1);
    EXPECT_TRUE(doc_fact_equal(a, b));
    b.ext = "x";
    EXPECT_FALSE(doc_fact_equal(a, b));
    // The same numbers in records of different kinds are not equal.
    EXPECT_FALSE(doc_fact_equal(PRec{1, 2}, CRec{1, 2}));
    // The shorter list is the beginning of the longer one, so comparing only the common part would
    // wrongly call them equal.
    EXPECT_FALSE(doc_fact_equal(XRec{1, 1, 1, 0, {1, 2}}, XRec{1, 1, 1, 0, {1, 2, 3}}));
    EXPECT_TRUE(doc_fact_equal(XRec{1, 1, 1, 0, {}}, XRec{1, 1, 1, 0, {}}));
    EXPECT_FALSE(doc_int_list_equal({}, {0}));
}

TEST(TextWindowPlace, PacksInEightPixelUnits) {
    uint32_t packed = pack_text_window_place({80, 40, 480, 360});
    // Each number is divided by 8 and stored in one byte, the first in the highest: 80, 40, 480
    // and 360 become 10, 5, 60 and 45.
    EXPECT_EQ(packed, uint32_t((10 * 256 + 5) * 65536 + 60 * 256 + 45));
    EXPECT_EQ(unpack_text_window_place(packed), (PixelRect{80, 40, 480, 360}));
    // What is left over from the division is lost, so places round down: 85 gives 10 and comes
    // back as 80, 47 comes back as 40.
    EXPECT_EQ(unpack_text_window_place(pack_text_window_place({85, 47, 487, 363})), (PixelRect{80, 40, 480, 360}));
    // Negative values are stored as 0, and 9 comes back as 8.
    EXPECT_EQ(unpack_text_window_place(pack_text_window_place({-20, -1, 8, 9})), (PixelRect{0, 0, 8, 8}));
}

}  // namespace
}  // namespace vp
