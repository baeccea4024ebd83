// The Edit operations: snapshot, Copy, Cut, Delete and Clear.
#include <gtest/gtest.h>

#include "edit_fixture.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "store/export.h"
#include "store/ids.h"
#include "store/params.h"

namespace vp::test {
namespace {

// A typical test appends records straight to the tables, marks some of them, runs an operation
// code through edit() and then compares the tables, the undo lists and the clipboard. Appending
// directly records no undo step, so the step a test finds afterwards comes from edit().
class EditOpTest : public EditTest {};

// Only object 1 is marked, yet links 1 -> 2, 1 -> 3 and 4 -> 1 must go too, because a link may not
// outlive either of its ends. Link 2 -> 3 touches neither side of object 1 and proves that the
// removal stops there.
TEST_F(EditOpTest, DeleteRemovesObjectWithEveryLinkAndUndoRestoresThem) {
    doc().j.append(make_object(1, 0, 0));
    doc().j.append(make_object(2, 100, 0));
    doc().j.append(make_object(3, 200, 0));
    doc().j.append(make_object(4, 300, 0));
    doc().c.append(CRec{1, 3});
    doc().obj_seq.append(ObjSeqRec{1, 1, " 1 "});
    doc().b.append(make_link(1, 2));
    doc().b.append(make_link(4, 1));
    doc().b.append(make_link(1, 3));
    doc().b.append(make_link(2, 3));
    mark_object(1);

    ASSERT_TRUE(edit(edit_delete));

    EXPECT_TRUE(doc_find_object(doc(), 1).begin() == doc_find_object(doc(), 1).end());
    EXPECT_EQ(doc().b.size(), 1u);  // only 2 -> 3 is left
    EXPECT_TRUE(doc().c.empty());
    // The sequence record goes with its object but has no entry in the expected undo list below,
    // unlike the cluster code, which is listed right after the object.
    EXPECT_TRUE(doc().obj_seq.empty());
    // The object first (with its cluster code), then its outgoing links in
    // link order, then the incoming one.
    std::vector<DocRecord> expected{make_object(1, 0, 0), CRec{1, 3}, make_link(1, 2), make_link(1, 3),
                                    make_link(4, 1)};
    // The comparison covers record kind, values and order, so a change in the order in which
    // Delete collects its records fails here even if the document ends up the same.
    EXPECT_EQ(before(), expected);
    EXPECT_TRUE(after().empty());
    EXPECT_EQ(last_step(), "4 Delete");
    EXPECT_TRUE(marks().marked_obj.empty());
    EXPECT_TRUE(marks().marked_link.empty());

    ASSERT_TRUE(edit(edit_undo));
    EXPECT_TRUE(doc_first_object(doc(), 1));
    EXPECT_EQ(doc().b.size(), 4u);
    // Links are looked up by their two ends, so this checks that all four are present and leaves
    // their order in the table open.
    for (auto [from, to] : {std::pair{1, 2}, {1, 3}, {4, 1}, {2, 3}})
        EXPECT_TRUE(doc_first_link(doc(), uint16_t(from), uint16_t(to))) << from << "->" << to;
    EXPECT_EQ(doc_get_cluster(doc(), 1), 3);
}

// The two links join the same objects in opposite directions. Marking 2 -> 1 must leave 1 -> 2
// alone, so a link's identity is the ordered pair, and neither end object is drawn into the
// deletion.
TEST_F(EditOpTest, DeleteOfAMarkedLinkAloneRemovesOnlyThatLink) {
    doc().j.append(make_object(1, 0, 0));
    doc().j.append(make_object(2, 50, 0));
    doc().b.append(make_link(1, 2));
    doc().b.append(make_link(2, 1));
    mark_link(2, 1);
    edit(edit_delete);
    EXPECT_EQ(doc().j.size(), 2u);
    EXPECT_EQ(doc().b.to_vector(), std::vector<BRec>{make_link(1, 2)});
    EXPECT_EQ(before(), std::vector<DocRecord>{make_link(2, 1)});
}

// A marked region on level 2 from (100, 200) to (0, -50): bounds included,
// each pair in either order, other levels untouched.
struct RegionCase {
    int32_t level, x, y;
    bool inside;
};
// Four points lie inside: three corners and one interior point. The misses at x = 101, y = -51 and
// x = -1 are each one unit outside a bound, and the level 1 point repeats the coordinates of an
// inside point, so only its level can exclude it.
const RegionCase region_cases[] = {
    {2, 0, -50, true},   {2, 100, 200, true}, {2, 50, 0, true},   {2, 101, 0, false},
    {2, 50, -51, false}, {2, -1, 10, false},  {1, 50, 0, false},  {2, 0, 200, true},
};

TEST_F(EditOpTest, MarkedRegionSelectsPointsForCopyAndDelete) {
    for (const RegionCase& c : region_cases) doc().xy.append(XYRec{5, c.level, c.x, c.y, 0xFF});
    // Both pairs are given in reverse, left 100 with right 0 and top 200 with bottom -50, so the
    // selection has to order them before comparing. Nothing is put in the mark lists; this shape
    // alone makes the selection.
    doc().s.append(make_shape(0, shape_kind_marked_region, 100, 200, 0, -50, 2));

    ASSERT_TRUE(edit(edit_copy));
    std::vector<DocRecord> copied = clipboard_records();
    std::vector<DocRecord> inside;
    for (const RegionCase& c : region_cases)
        if (c.inside) inside.push_back(XYRec{5, c.level, c.x, c.y, 0xFF});
    EXPECT_EQ(copied, inside);  // the region itself is never copied

    // Copy has to leave the region in place, since this Delete selects through the same shape.
    ASSERT_TRUE(edit(edit_delete));
    EXPECT_EQ(before(), inside);
    for (const RegionCase& c : region_cases)
        EXPECT_EQ(doc_find_point_at_place(doc(), c.level, c.x, c.y).begin() !=
                      doc_find_point_at_place(doc(), c.level, c.x, c.y).end(),
                  !c.inside)
            << c.level << " " << c.x << " " << c.y;
    // Delete uses up the region itself, although the undo list compared above holds just the four
    // points.
    EXPECT_FALSE(doc_first_shape(doc(), 0));
}

// Objects are marked 7 then 3 and come out in that order, object 7 followed by its cluster code.
// Shapes are marked 9 then 4 but come out as 4, 9, the order in which they were appended.
TEST_F(EditOpTest, CopyKeepsMarkOrderForObjectsAndDocumentOrderForShapes) {
    doc().j.append(make_object(3, 0, 0));
    doc().j.append(make_object(7, 10, 10));
    doc().c.append(CRec{7, 2});
    doc().s.append(make_shape(4, 2, 0, 0, 10, 10));
    doc().s.append(make_shape(9, 3, 5, 5, 20, 20));
    doc().b.append(make_link(5, 6));  // ends not marked: copied alone
    mark_object(7);
    mark_object(3);
    mark_shape(9);
    mark_shape(4);
    mark_link(5, 6);
    std::string before_text = doc().to_text();

    ASSERT_TRUE(edit(edit_copy));

    std::vector<DocRecord> expected{make_object(7, 10, 10), CRec{7, 2}, make_object(3, 0, 0),
                                    make_shape(4, 2, 0, 0, 10, 10), make_shape(9, 3, 5, 5, 20, 20),
                                    make_link(5, 6)};
    EXPECT_EQ(clipboard_records(), expected);
    // Copy's result lives in the clipboard's private block alone: the staging list stays empty, no
    // plain text is offered, and the document and the marks are as before.
    EXPECT_TRUE(undo().clipbd.empty());
    EXPECT_EQ(doc().to_text(), before_text);
    EXPECT_EQ(marks().marked_obj.size(), 2u);
    EXPECT_FALSE(clip_has_text());
}

TEST_F(EditOpTest, CutCopyAndDeleteWithNothingMarkedChangeNothing) {
    // The clipboard keeps the user's text, the last step stays the one to
    // undo and the document is not marked changed.
    doc().j.append(make_object(1, 0, 0));
    mark_object(1);
    // This Delete empties the marks and leaves one undoable step, which gives the loop below
    // something to lose if an operation with no selection still recorded a step.
    ASSERT_TRUE(edit(edit_delete));
    for (int32_t code : {edit_cut, edit_copy, edit_delete}) {
        clip_set_text("earlier text");
        // The earlier Delete changed the document, so the flag is cleared in each round; otherwise
        // it would already be set before the operation under test ran.
        file_clear_document_changed(prog());
        EXPECT_FALSE(edit(code)) << code;
        EXPECT_EQ(clip_get_text(), "earlier text") << code;
        EXPECT_EQ(last_step(), "4 Delete") << code;
        EXPECT_TRUE(doc_can_undo(undo())) << code;
        EXPECT_FALSE(file_document_changed(prog())) << code;
    }
    // Nor does a Paste with nothing staged and nothing on the clipboard.
    clip_clear();
    EXPECT_FALSE(edit(edit_paste));
    EXPECT_EQ(last_step(), "4 Delete");
    EXPECT_FALSE(file_document_changed(prog()));
    // Undoing brings object 1 back, which shows that the kept step still carries its records and
    // not just its name.
    edit(edit_undo);
    EXPECT_EQ(doc().j.size(), 1u);
}

TEST_F(EditOpTest, CutCopiesThenDeletesAsOneStep) {
    doc().j.append(make_object(1, 0, 0));
    doc().j.append(make_object(2, 40, 0));
    doc().b.append(make_link(1, 2));
    mark_object(1);
    mark_object(2);
    mark_link(1, 2);
    ASSERT_TRUE(edit(edit_cut));
    EXPECT_EQ(last_step(), "1 Cut");
    // The link is marked itself and also hangs on both marked objects, but must be taken once: two
    // objects and one link make three records.
    EXPECT_EQ(clipboard_records().size(), 3u);
    EXPECT_TRUE(doc().j.empty());
    EXPECT_TRUE(doc().b.empty());
    EXPECT_TRUE(marks().marked_obj.empty() && marks().marked_link.empty() && marks().marked_shape.empty());
    // A single undo has to restore everything, because Cut records its copy and its deletion as
    // one step.
    edit(edit_undo);
    EXPECT_EQ(doc().j.size(), 2u);
    EXPECT_EQ(doc().b.size(), 1u);
}

TEST_F(EditOpTest, ClearEmptiesTheDocumentAndUndoRestoresIt) {
    doc().j.append(make_object(5, 0, 0));
    doc().s.append(make_shape(8, 2, 0, 0, 10, 10));
    doc().p.append(PRec{param_zoom_percent, 250});
    doc().p.append(PRec{param_seq_start_object, 5});
    doc().q.append(QRec{value_title, "My title"});
    doc().xy.append(XYRec{1, 0, 3, 4, 0});
    doc().c.append(CRec{5, 1});
    doc_new_object_id(doc(), prog().view_state);  // hands out 6
    // Taken as sorted lines, since undo is held to restoring the same records, not their order
    // within a table.
    std::vector<std::string> original = sorted_lines();

    ASSERT_TRUE(edit(edit_clear));
    EXPECT_TRUE(doc().to_text().empty());
    // The current colour was not set above, so it checks a parameter that had no record to remove.
    // A key without a listed default is expected to read as 0.
    for (int32_t key : {param_zoom_percent, param_seq_start_object, param_current_colour})
        EXPECT_EQ(doc_get_param(doc(), key), doc_find_default_param(key).value_or(0)) << key;
    EXPECT_EQ(doc_get_value(doc(), value_title), "");
    EXPECT_EQ(last_step(), "5 Clear");
    // One object, one shape, two parameters, one value, one point and one cluster code add up to
    // 7; handing out id 6 added no record.
    EXPECT_EQ(before().size(), 7u);
    EXPECT_TRUE(std::holds_alternative<JRec>(before().front()));  // declaration order
    EXPECT_EQ(doc_new_object_id(doc(), prog().view_state), 1);     // ids from the ids in use

    ASSERT_TRUE(edit(edit_undo));
    EXPECT_EQ(sorted_lines(), original);
    EXPECT_EQ(doc_get_param(doc(), param_zoom_percent), 250);
    ASSERT_TRUE(edit(edit_redo));
    EXPECT_TRUE(doc().to_text().empty());
}

TEST_F(EditOpTest, SnapshotCopiesMarkedItemsButNotParametersAtTheirDefault) {
    doc().j.append(make_object(1, 0, 0));
    doc().c.append(CRec{1, 4});
    marks().marked_para.append(MarkedParaRec{param_zoom_percent});  // at its default: no record
    marks().marked_para.append(MarkedParaRec{param_seq_start_object});
    doc().p.append(PRec{param_seq_start_object, 1});
    mark_object(1);
    // A leftover record from an earlier step, which the snapshot must clear away so that it cannot
    // be mistaken for the result of the new one.
    undo().after.append(make_object(99, 0, 0));
    ASSERT_TRUE(edit(edit_snapshot));
    std::vector<DocRecord> expected{make_object(1, 0, 0), CRec{1, 4}, PRec{param_seq_start_object, 1}};
    EXPECT_EQ(before(), expected);
    EXPECT_TRUE(after().empty());
    EXPECT_FALSE(doc_can_undo(undo()));  // the step is not recorded yet
}

// Copy writes nothing to the document and codes without an operation
// fail: neither marks it changed (closing it asks nothing).
TEST_F(EditOpTest, CopyAndUnknownCodesLeaveTheDocumentUnchanged) {
    doc().j.append(make_object(1, 0, 0));
    mark_object(1);  // something for Copy to take
    for (int32_t code : {2, 6, 8, 0, 11}) {
        file_clear_document_changed(prog());
        // Copy is the one code in the list expected to succeed; the others must return false. The
        // flag is cleared each round so that a failure points at its own code.
        EXPECT_EQ(edit(code), code == edit_copy) << code;
        EXPECT_FALSE(file_document_changed(prog())) << code;
    }
}

// ---- the export entry points kept with the store

TEST(ExportEntryTest, LastModifiedTextPadsEveryFieldButTheYear) {
    EXPECT_EQ(export_last_modified_text(2024, 5, 7, 14, 3, 5), "Last modified: 2024-05-07  14:03:05");
    EXPECT_EQ(export_last_modified_text(2025, 1, 1, 0, 0, 0), "Last modified: 2025-01-01  00:00:00");
    // The year 987 stays three digits wide, while the other fields are padded to two.
    EXPECT_EQ(export_last_modified_text(987, 12, 31, 23, 59, 59), "Last modified: 987-12-31  23:59:59");
    // The text made from the current time cannot be compared as a whole, so its prefix and its
    // length are checked; the length holds for four-digit years.
    std::string now = export_last_modified_text();
    EXPECT_EQ(now.rfind("Last modified: ", 0), 0u);
    EXPECT_EQ(now.size(), std::string("Last modified: 2024-05-07  14:03:05").size());
}

TEST_F(EditOpTest, RichTextExportTransferLeavesTheClipboardAlone) {
    clip_set_text("the user's text");
    std::optional<ExportTransfer> t = export_rich_text_object(prog(), 0, 7, "");
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->rich);
    EXPECT_EQ(t->content, "");
    t = export_rich_text_object(prog(), 3, 7, "plain words");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->content, "plain words");
    // Rich text needs the text windows; without them it fails and gives no
    // plain text in its place.
    EXPECT_FALSE(export_rich_text_object(prog(), action_open_richtext, 7, "ignored"));
    EXPECT_EQ(clip_get_text(), std::optional<std::string>("the user's text"));
}

TEST_F(EditOpTest, ClusterParentTestLooksAtTheObjectsLinkingIn) {
    for (uint16_t id : {1, 2, 3, 4}) doc().j.append(make_object(id, id * 10, 0));
    doc().b.append(make_link(1, 4));
    doc().b.append(make_link(2, 4));
    doc().b.append(make_link(3, 2));
    doc().c.append(CRec{3, 0});
    // Object 2 is linked from object 3, whose code is 0, and object 4 from objects 1 and 2, which
    // have no code yet. A record with code 0 therefore counts the same as no record.
    EXPECT_FALSE(seq_has_cluster_parent(doc(), 1));  // nothing links in
    EXPECT_FALSE(seq_has_cluster_parent(doc(), 2));  // from an object with code 0
    EXPECT_FALSE(seq_has_cluster_parent(doc(), 4));
    doc().c.append(CRec{2, 3});
    // The first link into object 4 comes from object 1, still without a code, so the search must
    // go on to the link from object 2.
    EXPECT_TRUE(seq_has_cluster_parent(doc(), 4));  // the second link counts
}

}  // namespace
}  // namespace vp::test
