/*
 * Checks how seq_create_children turns a list of text lines, given last line first, into objects,
 * and how seq_object_is_linked answers. A test stores a parent with its drawn rectangle, makes the
 * call, then reads back the records whose text is not "Parent". The recording layout takes the
 * place of the cluster layout, so a test sees which parent and layout code were handed over while
 * nothing is moved.
 */
#include <gtest/gtest.h>

#include "fakes/cluster_layout.h"
#include "interaction/child_objects.h"
#include "interaction/context.h"
#include "objects/objects_state.h"
#include "properties/object_settings.h"
#include "store/access.h"
#include "store/lookups.h"
#include "store/object_defaults.h"
#include "store/undo_state.h"
#include "view/view_fixture.h"

namespace vp {
namespace {

class ChildObjectsTest : public test::ViewTestOn<InteractionContext> {
protected:
    // A parent drawn by the last paint in the rectangle (-50, 30)-(50, -30).
    void parent(uint16_t id) {
        // The record alone is not enough: a parent without a drawn rectangle makes the call fail,
        // so both are appended here.
        JRec j;
        j.id = id;
        j.id_text = "Parent";
        j.level = 1;
        prog().doc.j.append(j);
        prog().objects.objrect.append(ObjRectRec{id, 1, -50, 30, 50, -30});
    }
    std::vector<JRec> children() {
        std::vector<JRec> out;
        // The parent is known by its text alone, so a child labelled "Parent" would be lost from
        // the result. The order is that of the store.
        for (const JRec& j : prog().doc.j.each())
            if (j.id_text != "Parent") out.push_back(j);
        return out;
    }
    test::RecordingClusterLayout layout{prog()};
};

TEST_F(ChildObjectsTest, OneLineUnderAParentBecomesALinkedChildLaidOutAsARightTree) {
    parent(7);
    ObjDefaultsRec d = obj_get_defaults(prog());
    // An action left in the defaults shows that the child still gets action 0 and that the stored
    // defaults are cleared too.
    d.action = 5;
    obj_store_defaults(prog(), d);
    EXPECT_TRUE(seq_create_children(prog(), 7, {"alpha"}));
    const std::vector<JRec> made = children();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].id_text, "alpha");
    EXPECT_EQ(made[0].ext, "");
    EXPECT_EQ(made[0].action, 0);
    // The child stands 250 units right of the parent's right edge, 50, and level with its bottom
    // edge, -30.
    EXPECT_EQ(made[0].x, 50 + 250);
    EXPECT_EQ(made[0].y, -30);
    EXPECT_TRUE(doc_first_link(prog().doc, 7, made[0].id));
    ASSERT_EQ(layout.arranged.size(), 1u);
    // The parent has no layout code of its own, so the layout runs with code 3; afterwards the
    // parent's code reads 0 again.
    EXPECT_EQ(layout.arranged[0], (std::pair<uint16_t, int32_t>{7, 3}));
    EXPECT_EQ(doc_get_cluster(prog().doc, 7), 0);
    EXPECT_EQ(obj_get_defaults(prog()).action, 0);
    // The stand-in layout places nothing: its step changed nothing and is
    // not recorded, and the last step is the child's.
    ASSERT_TRUE(prog().undo.last_do.first());
    EXPECT_EQ(prog().undo.last_do.first()->name, "Create Object");
}

TEST_F(ChildObjectsTest, AParentKeepsItsOwnClusterLayout) {
    parent(7);
    doc_set_cluster(prog().doc, 7, 1);
    EXPECT_TRUE(seq_create_children(prog(), 7, {"b", "a"}));
    EXPECT_EQ(layout.arranged.back(), (std::pair<uint16_t, int32_t>{7, 1}));
    EXPECT_EQ(doc_get_cluster(prog().doc, 7), 1);
    // The first paragraph of the text stands highest.
    const std::vector<JRec> made = children();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].id_text, "b");
    EXPECT_EQ(made[1].id_text, "a");
    // "b", the last line of the text, is stored first and stands 100 units below "a", which is
    // level with the parent's bottom edge.
    EXPECT_EQ(made[0].y, -30 - 100);
    EXPECT_EQ(made[1].y, -30);
}

TEST_F(ChildObjectsTest, ParagraphsGatherTheirBodyLines) {
    parent(7);
    const std::string heading(45, 'h');
    const std::string body1(70, '1'), body2(66, '2');
    // Reading order: heading, body1, body2, an empty line, "Next", and two
    // empty lines at the end; the list comes last line first.
    EXPECT_TRUE(seq_create_children(prog(), 7, {"", "", "Next", "", body2, body1, heading}));
    const std::vector<JRec> made = children();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].id_text, std::string(30, 'h'));
    // The label takes 30 of the heading's 45 characters; the other 15 open the text, and body1
    // follows them with no line feed between.
    EXPECT_EQ(made[1].ext, std::string(15, 'h') + body1 + "\n" + body2 + "\n");
    EXPECT_EQ(made[0].id_text, "Next");
}

TEST_F(ChildObjectsTest, AHeadingThenAnEmptyLineGivesATextStartingWithALineFeed) {
    parent(7);
    const std::string body(64, 'b');
    EXPECT_TRUE(seq_create_children(prog(), 7, {body, "", "Head"}));
    const std::vector<JRec> made = children();
    ASSERT_EQ(made.size(), 1u);
    // The short heading fits its label and leaves nothing over, so the empty line after it shows
    // as the leading line feed.
    EXPECT_EQ(made[0].ext, "\n" + body + "\n");
}

TEST_F(ChildObjectsTest, ALongSingleLineIsLabelAndText) {
    parent(7);
    const std::string line = std::string(30, 'L') + std::string(50, 't');
    EXPECT_TRUE(seq_create_children(prog(), 7, {line}));
    const std::vector<JRec> made = children();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].id_text, std::string(30, 'L'));
    EXPECT_EQ(made[0].ext, std::string(50, 't'));
}

TEST_F(ChildObjectsTest, ABodyWithoutAHeadingIsKeptUnderItsFirstLine) {
    parent(7);
    const std::string body1(70, 'x'), body2(68, 'y');
    // The text starts with an empty line; no heading comes before the body.
    EXPECT_TRUE(seq_create_children(prog(), 7, {body2, body1, ""}));
    const std::vector<JRec> made = children();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].id_text, std::string(30, 'x'));
    // The body's first line gives 30 of its 70 characters to the label; the other 40 run straight
    // on into body2.
    EXPECT_EQ(made[0].ext, std::string(40, 'x') + body2 + "\n");
}

TEST_F(ChildObjectsTest, WithoutAParentEachLineStandsAtThePointerUnlinked) {
    // A parent id of 0 means no parent: the objects are made, but no link is added and the layout
    // is not called.
    EXPECT_TRUE(seq_create_children(prog(), 0, {"B", "A"}));
    const std::vector<JRec> made = children();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].id_text, "B");
    EXPECT_EQ(made[1].id_text, "A");
    EXPECT_EQ(made[1].x, made[0].x + 30);  // stepped to a free spot
    EXPECT_EQ(made[1].y, made[0].y - 30);
    EXPECT_TRUE(prog().doc.b.empty());
    EXPECT_TRUE(layout.arranged.empty());
    EXPECT_TRUE(seq_create_children(prog(), 0, {"Word"}));
    EXPECT_EQ(children().size(), 3u);
}

TEST_F(ChildObjectsTest, AParentNotDrawnMakesNothingAndTheCallEnds) {
    // This parent has a record but no entry in objrect, which is what counts as not drawn.
    JRec j;
    j.id = 7;
    j.id_text = "Parent";
    j.level = 2;
    prog().doc.j.append(j);
    EXPECT_FALSE(seq_create_children(prog(), 7, {"b", "a"}));
    EXPECT_TRUE(children().empty());
    EXPECT_TRUE(layout.arranged.empty());
}

TEST_F(ChildObjectsTest, ALayoutThatFindsNoChildFailsAndGivesTheCodeBack) {
    parent(7);
    doc_set_cluster(prog().doc, 7, 8);
    // With no lines there is no child to arrange. The stored code 8 is replaced by 3 for the
    // layout and must be put back even though the call fails.
    EXPECT_FALSE(seq_create_children(prog(), 7, {}));
    EXPECT_EQ(layout.arranged.back(), (std::pair<uint16_t, int32_t>{7, 3}));
    EXPECT_EQ(doc_get_cluster(prog().doc, 7), 8);
}

TEST_F(ChildObjectsTest, LinkedTellsAnyLinkAtTheObject) {
    parent(7);
    parent(8);
    parent(9);
    BRec b;
    // One link serves both answers: 7 stands at its from end and 8 at its to end.
    b.from = 7;
    b.to = 8;
    prog().doc.b.append(b);
    EXPECT_TRUE(seq_object_is_linked(prog(), 7));
    EXPECT_TRUE(seq_object_is_linked(prog(), 8));
    EXPECT_FALSE(seq_object_is_linked(prog(), 9));
}

}  // namespace
}  // namespace vp
