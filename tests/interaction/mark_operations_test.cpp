// The operations on the marked items through the real view widget: connect
// patterns and the checks of a new link, new objects at a point, Align,
// Clear Level, Delete and Re-sequence, each with the undo step it leaves.
#include <gtest/gtest.h>

#include <QDir>

#include <functional>
#include <QFile>

#include "files/menu_settings_service.h"
#include "interaction/mark_operations.h"
#include "interaction/view_command_handlers.h"
#include "mouse_harness.h"
#include "objects/object_cache.h"
#include "store/changed_flag.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/object_defaults.h"
#include "store/params.h"
#include "store/undo.h"
#include "store/undo_state.h"
#include "store/unmark.h"
#include "view/view_events.h"
#include "view/view_position.h"

namespace vp::test {
namespace {

using Links = std::vector<std::pair<uint16_t, uint16_t>>;

// Drives the operations by sending view events to the handlers the constructor installs, then
// reads the document tables, the marks and the undo menu text. commands_ holds what the
// installation returned for as long as the test runs.
class MarkOperations : public MouseHarness {
protected:
    MarkOperations() : commands_(view_install_commands(prog())) {}
    std::shared_ptr<void> commands_;

    // Appends without clearing: the order of the ids is the marking order, an id may appear twice,
    // and marks still standing from before count as well.
    void mark(std::initializer_list<uint16_t> ids) {
        for (uint16_t id : ids) prog().registry.marked_obj.append(MarkedIdRec{id});
    }
    // Pairs come in table order and duplicates are kept, so comparing the whole list also checks
    // the order in which links were stored.
    Links links() {
        Links out;
        for (const BRec& b : prog().doc.b.each()) out.push_back({b.from, b.to});
        return out;
    }
    std::vector<uint16_t> object_order() {
        std::vector<uint16_t> out;
        for (const JRec& j : prog().doc.j.each()) out.push_back(j.id);
        return out;
    }
    // The menu text names the step that Undo would take back next, which is how the tests see
    // which step was recorded last.
    std::string undo_text() { return doc_undo_menu_items(prog().undo).undo_text; }
    void three_objects() {
        object(1, -300, 0);
        object(2, 0, 0);
        object(3, 300, 0);
        show();
    }
};

// ---- connecting

TEST_F(MarkOperations, ConnectPatternsLinkTheMarkedObjectsInMarkingOrder) {
    struct Case {
        int32_t pattern;
        Links made;
    };
    three_objects();
    for (const Case& c :
         {Case{connect_pattern_star_out, {{1, 2}, {1, 3}}}, Case{connect_pattern_chain, {{1, 2}, {2, 3}}},
          Case{connect_pattern_star_in, {{2, 1}, {3, 1}}}}) {
        SCOPED_TRACE(c.pattern);
        // Each round can mark afresh because the operation before it cleared the marks, and the
        // Undo at the end of the round removes links the next pattern would otherwise find
        // existing.
        mark({1, 2, 3});
        EXPECT_EQ(view_send(prog(), vev_connect_marked, c.pattern), 0);
        EXPECT_EQ(links(), c.made);
        EXPECT_TRUE(marked_objects().empty());
        EXPECT_TRUE(marked_links().empty());
        EXPECT_EQ(undo_text(), "Undo Create Link\tCtr+Z");
        // None of them opens the label box, and one Undo removes every link.
        EXPECT_TRUE(shell.commands.empty());
        doc_undo(prog());
        EXPECT_TRUE(links().empty());
        EXPECT_EQ(prog().doc.j.size(), 3u);
    }
}

TEST_F(MarkOperations, ConnectAToBWithMoreThanTwoObjectsAsksForThePattern) {
    three_objects();
    mark({3, 1, 2});
    // The answer is an index into the list shown, so 1 takes the chain. The marks 3, 1, 2 then
    // give 3 -> 1 and 1 -> 2, in marking order and not by id.
    lists.answer = 1;  // "Link A->B->C..."
    view_send(prog(), vev_connect_marked, connect_pattern_pair);
    ASSERT_EQ(lists.shown.size(), 1u);
    EXPECT_EQ(lists.shown[0].title, "Select link pattern");
    EXPECT_EQ(lists.shown[0].items,
              (std::vector<std::string>{"Link A->B, A->C,...", "Link A->B->C...", "Link A<-B, A<-C..."}));
    EXPECT_EQ(lists.shown[0].selected, 0);
    EXPECT_EQ(links(), (Links{{3, 1}, {1, 2}}));

    // Cancel makes no link, still closes an empty step and unmarks.
    mark({1, 2, 3});
    // An empty answer stands for Cancel, unlike 0, which would pick the first pattern.
    lists.answer.reset();
    view_send(prog(), vev_connect_marked, connect_pattern_pair);
    EXPECT_EQ(links(), (Links{{3, 1}, {1, 2}}));
    EXPECT_TRUE(marked_objects().empty());
    EXPECT_EQ(undo_text(), "Undo Create Link\tCtr+Z");
}

TEST_F(MarkOperations, ANewLinkTakesTheLinkDefaultsAndTheDocumentsLineStyle) {
    three_objects();
    // A value other than the usual one, so that the route style checked below can only have come
    // from the document's parameter.
    doc_set_param(prog(), param_link_default_style, 3);
    mark({1, 2});
    view_send(prog(), vev_connect_marked, connect_pattern_pair);
    ASSERT_EQ(prog().doc.b.size(), 1u);
    const BRec& b = *prog().doc.b.first();
    EXPECT_EQ(b.from, 1);
    EXPECT_EQ(b.to, 2);
    EXPECT_EQ(b.flags, 1);  // one arrowhead at the to end
    EXPECT_EQ(b.route_style, 3);
    // Dividing by 65536 drops the low 16 bits and leaves the number kept in the upper half of the
    // word.
    EXPECT_EQ(b.colour_label_pos / 65536, 36u);
    EXPECT_EQ(b.ends, 0);
    EXPECT_EQ(b.label, "");
    EXPECT_TRUE(file_document_changed(prog()));
}

// Tool tips and the "Always create Label" switch of the Link Defaults.
class FixedTips : public MenuSettingsService {
public:
    int32_t tbar_get_style() override { return 0; }
    void tbar_set_style(int32_t) override {}
    TipSettings tip_get_settings() override { return tips; }
    void tip_set_settings(const TipSettings& t) override { tips = t; }
    TipSettings tips{1, 0, 3, 1, 0};
};

TEST_F(MarkOperations, WithAlwaysCreateLabelAPairOpensTheLabelBoxOnTheNewLink) {
    FixedTips tips;
    // The program keeps a plain pointer to this local object, so it has to be set back to null
    // before the test returns.
    prog().services.menu_settings = &tips;
    three_objects();
    mark({1, 2});
    view_send(prog(), vev_connect_marked, connect_pattern_pair);
    EXPECT_EQ(shell.commands, std::vector<int32_t>{mid_link_change_label});
    ASSERT_EQ(prog().registry.popup_menu_inst.size(), 1u);
    // The record carries the two ends of the new link, which tells the command sent to the shell
    // which link it is for.
    EXPECT_EQ(*prog().registry.popup_menu_inst.first(), (PopupMenuRec{1, 2}));
    // More than two objects never open it; nor does the switch off.
    shell.commands.clear();
    mark({1, 2, 3});
    view_send(prog(), vev_connect_marked, connect_pattern_chain);
    EXPECT_TRUE(shell.commands.empty());
    tips.tips[3] = 0;
    mark({3, 1});
    view_send(prog(), vev_connect_marked, connect_pattern_pair);
    EXPECT_TRUE(shell.commands.empty());
    EXPECT_EQ(links(), (Links{{1, 2}, {2, 3}, {3, 1}}));  // 1 -> 2 existed for the chain
    prog().services.menu_settings = nullptr;
}

TEST_F(MarkOperations, AnExistingLinkIsRefusedAndUndoLeavesIt) {
    three_objects();
    link(1, 2, "kept");
    mark({1, 2});
    view_send(prog(), vev_connect_marked, connect_pattern_pair);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"A Link already exists"});
    EXPECT_EQ(boxes().shown[0].icon, MsgIcon::stop);
    EXPECT_EQ(links(), (Links{{1, 2}}));
    // Undo after a refused connect must not take away the link that was there before it.
    doc_undo(prog());
    EXPECT_EQ(links(), (Links{{1, 2}}));
    // The other direction is a new link.
    mark({2, 1});
    // A link is identified by its ordered pair of ends, so 2 -> 1 does not collide with 1 -> 2.
    view_send(prog(), vev_connect_marked, connect_pattern_pair);
    EXPECT_EQ(links(), (Links{{1, 2}, {2, 1}}));
}

TEST_F(MarkOperations, AnObjectMarkedTwiceIsNotLinkedToItselfAndNothingIsShown) {
    three_objects();
    // These marks add to those of the first round, which therefore sees object 2 four times. Each
    // pair of neighbours is still the same object, so no pattern has anything to link.
    mark({2, 2});
    for (int32_t pattern : {0, 1, 2, 3}) {
        mark({2, 2});
        view_send(prog(), vev_connect_marked, pattern);
    }
    EXPECT_TRUE(links().empty());
    EXPECT_TRUE(boxes().shown.empty());
    EXPECT_TRUE(marked_objects().empty());
}

TEST_F(MarkOperations, FewerThanTwoMarkedObjectsAreRefusedAndTheMarksStay) {
    three_objects();
    mark({1});
    view_send(prog(), vev_connect_marked, connect_pattern_chain);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Mark two or more Objects to link"});
    // A refusal for too few marks leaves them standing, so the user can mark another object and
    // try again. A connect that runs, even if it is cancelled, clears them.
    EXPECT_EQ(marked_objects(), std::vector<uint16_t>{1});
    EXPECT_TRUE(links().empty());
}

TEST_F(MarkOperations, ALinkThatClosesALoopIsMadeWithAWarningWhileTheWarningIsOn) {
    three_objects();
    link(1, 2);
    link(2, 3);
    menu_check(prog(), mid_warn_closed_loop, 1);  // as the menu starts
    // 3 -> 1 closes 1 -> 2 -> 3. The warning only informs: the link is stored all the same.
    mark({3, 1});
    view_send(prog(), vev_connect_marked, connect_pattern_pair);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Closed loop created (warn only)"});
    EXPECT_EQ(links().back(), (std::pair<uint16_t, uint16_t>{3, 1}));

    menu_toggle(prog(), mid_warn_closed_loop);
    ASSERT_FALSE(menu_is_checked(prog(), mid_warn_closed_loop));
    mark({2, 1});  // 1 -> 2 exists: 2 -> 1 closes a loop
    view_send(prog(), vev_connect_marked, connect_pattern_pair);
    // The count is still 1 from the warning before, so this loop was closed without a message.
    EXPECT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(links().back(), (std::pair<uint16_t, uint16_t>{2, 1}));
}

// Stars and chains warn at each of their links that closes a loop, and
// only there, the links a chain made before counted: links 2 -> 3 -> 1 and
// 1 -> 4 -> 6 stand before.
TEST_F(MarkOperations, PatternsWarnAtEachLinkThatClosesALoop) {
    const std::string warned = "Closed loop created (warn only)", exists = "A Link already exists";
    struct Case {
        const char* what;
        int32_t pattern;
        std::vector<uint16_t> marked;
        std::vector<std::string> shown;
    };
    // A new link from -> to closes a loop when its to end already leads back to its from end. In
    // the first case 1 -> 2 does so through 2 -> 3 -> 1, while 1 -> 5 does not, as nothing leaves
    // 5. An existing link gets the refusal instead of the warning, and the pattern goes on with
    // the next object.
    const Case cases[] = {
        {"out: 1 -> 2 and 1 -> 3 close loops, 1 -> 4 exists", connect_pattern_star_out, {1, 2, 4, 5, 3, 6},
         {warned, exists, warned}},
        {"in: 3 -> 1 exists, 4 -> 1 and 6 -> 1 close loops", connect_pattern_star_in, {1, 2, 3, 5, 4, 6},
         {exists, warned, warned}},
        {"chain: 6 -> 1 and 1 -> 2 close loops, 2 -> 3 exists", connect_pattern_chain, {5, 6, 1, 2, 3},
         {warned, warned, exists}},
        {"chain: 5 -> 3 closes through the chain's own 4 -> 5, 3 -> 2 through 2 -> 3", connect_pattern_chain,
         {4, 5, 3, 2}, {warned, warned}},
        {"chain: back to an object it passed", connect_pattern_chain, {5, 6, 5}, {warned}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same four links. Links left by the case before would close
        // other loops or already exist.
        prog().doc.j.clear();
        prog().doc.b.clear();
        for (uint16_t id = 1; id <= 6; ++id) object(id, 100 * id, 0);
        show();
        for (auto [from, to] : Links{{2, 3}, {3, 1}, {1, 4}, {4, 6}}) link(from, to);
        menu_check(prog(), mid_warn_closed_loop, 1);
        boxes().shown.clear();
        // Marked one by one in the listed order, which decides the centre of a star and the steps
        // of a chain.
        for (uint16_t id : c.marked) mark({id});
        view_send(prog(), vev_connect_marked, c.pattern);
        EXPECT_EQ(boxes().texts(), c.shown);
    }
}

TEST_F(MarkOperations, ALinkAcrossLevelsOffersToShowTheLevelsBetween) {
    object(1, 0, 0, 0, 1);
    object(2, 100, 0, 0, 4);
    show();
    menu_check(prog(), mid_warn_closed_loop, 0);  // 2 -> 1 below closes a loop
    // The answer is set before the event is sent, because the question comes up and is answered
    // while the link is being made.
    boxes().answers = {msg_answer_yes};
    mark({1, 2});
    view_send(prog(), vev_connect_marked, connect_pattern_pair);
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].title, "Cross Link Created");
    EXPECT_EQ(boxes().shown[0].text, "Display additional levels?");
    // The levels are 1 and 4, so three further levels below the first have to show for both ends
    // to be seen.
    EXPECT_EQ(doc_get_param(prog().doc, param_lower_levels_count), 3);
    // From level 4 down to level 1 asks nothing once three levels show.
    mark({2, 1});
    view_send(prog(), vev_connect_marked, connect_pattern_pair);
    EXPECT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(links(), (Links{{1, 2}, {2, 1}}));
}

TEST_F(MarkOperations, AnsweringNoLeavesTheLevelsShownAndTheLinkStays) {
    object(1, 0, 0, 0, 1);
    object(2, 100, 0, 0, 3);
    show();
    boxes().answers = {msg_answer_no};
    mark({2, 1});
    view_send(prog(), vev_connect_marked, connect_pattern_pair);
    EXPECT_EQ(boxes().shown.size(), 1u);
    // The answer decides only what is displayed. The count stays 0 and the link is kept.
    EXPECT_EQ(doc_get_param(prog().doc, param_lower_levels_count), 0);
    EXPECT_EQ(links(), (Links{{2, 1}}));
}

TEST_F(MarkOperations, ArrowheadKindsGiveTheirFlagBits) {
    // Kind 0 gives a real value that happens to be zero. Kinds outside 0 to 2 give no value at
    // all, which is what the last two checks test.
    EXPECT_EQ(mouse_arrow_style_bits(0), 0);
    EXPECT_EQ(mouse_arrow_style_bits(1), 64);
    EXPECT_EQ(mouse_arrow_style_bits(2), 1024);
    EXPECT_FALSE(mouse_arrow_style_bits(3));
    EXPECT_FALSE(mouse_arrow_style_bits(-1));
}

// ---- new objects

TEST_F(MarkOperations, NewObjectsAtOnePointGoToTheNextFreeSpotsOnTheDiagonal) {
    show();
    for (int i = 0; i < 3; ++i) mark_create_object_at(prog(), "Idea", 100, 100, "", 0);
    std::vector<Pnt> at;
    for (const JRec& j : prog().doc.j.each()) at.push_back(Pnt{j.x, j.y});
    // Each occupied spot moves the new object 30 to the right and 30 down: the second finds (100,
    // 100) taken, the third also (130, 70).
    EXPECT_EQ(at, (std::vector<Pnt>{{100, 100}, {130, 70}, {160, 40}}));
    // An object on another level takes the spot too.
    object(50, 400, 0, 0, 7);
    // The spot is held by an object on level 7, so the search looks at positions on every level,
    // and the new object lands at X 430.
    mark_create_object_at(prog(), "Idea", 400, 0, "", 0);
    EXPECT_EQ(prog().doc.j.to_vector().back().x, 430);
}

TEST_F(MarkOperations, ANewObjectSnapsToTheObjectGridHalvesAwayFromZero) {
    show();
    doc_set_param(prog(), param_snap_objects, 50);
    struct Case {
        int32_t x, y, gx, gy;
    };
    // With a grid of 50, 124 is 2.48 steps and goes to 100, while 125 is exactly 2.5 and goes to
    // 150. Below zero, -25 is half a step and goes to -50, not 0. The three results differ, so the
    // search for a free spot does not shift them.
    for (const Case& c : {Case{124, -26, 100, -50}, Case{125, -25, 150, -50}, Case{-25, 25, -50, 50}}) {
        const uint16_t id = mark_create_object_at(prog(), "Idea", c.x, c.y, "", 0);
        const JRec* j = doc_first_object(prog().doc, id);
        EXPECT_EQ(j->x, c.gx) << c.x;
        EXPECT_EQ(j->y, c.gy) << c.y;
    }
}

TEST_F(MarkOperations, ANewObjectTakesTheDefaultsAndIsOneUndoStep) {
    show();
    ObjDefaultsRec d = obj_get_defaults(prog());
    d.size = 30;
    d.flags = 9;
    d.action = 40;
    obj_store_defaults(prog(), d);
    // Sets the view to level 3 first, because a new object is placed on the level being shown.
    view_set_position(prog(), 3, 0, 0);
    const uint16_t id = mark_create_object_at(prog(), "Budget", 10, 20, "notes.txt", 1);
    const JRec* j = doc_first_object(prog().doc, id);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->id_text, "Budget");
    EXPECT_EQ(j->level, 3);
    EXPECT_EQ(j->size, 30);
    EXPECT_EQ(j->flags, 9);
    EXPECT_EQ(j->action, 40);
    EXPECT_EQ(j->shape,
              shape_box);  // the shape the document keeps, without a toolbox
    EXPECT_EQ(j->ext, "notes.txt");
    EXPECT_TRUE(marked_objects().empty());
    EXPECT_EQ(undo_text(), "Undo Create Object\tCtr+Z");
    // A single Undo has to remove the object together with everything set on it, as creation is
    // one step.
    doc_undo(prog());
    EXPECT_TRUE(prog().doc.j.empty());
}

TEST_F(MarkOperations, FilesBecomePicturesAndFoldersWhateverTheToolSays) {
    show();
    // The file is left empty, so its contents cannot be what makes it a picture.
    QFile bmp(QString::fromStdString(path("cat.bmp")));
    ASSERT_TRUE(bmp.open(QIODevice::WriteOnly));
    bmp.close();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("plans"))));
    struct Case {
        std::string name;
        int32_t tool;
        FileObject made;
    };
    // Each row gives the name, the tool in use and the expected shape, action and file name. The
    // action passed in is 5 throughout, so a different number in the result shows that it was
    // replaced. An empty name under tool 169 is filled in with "cat.bmp", and x.txt passes through
    // unchanged.
    const std::vector<Case> cases{
        {path("cat.bmp"), 161, {169, 12, path("cat.bmp")}},
        {path("CAT.BMP"), 161, {161, 5, path("CAT.BMP")}},  // capitals are no picture name
        {path("plans"), 163, {225, 39, path("plans")}},
        {"", 169, {169, 5, "cat.bmp"}},
        {"home.vrn", 314, {314, 14, "home.vrn"}},
        {"x.txt", 165, {165, 5, "x.txt"}},
    };
    for (const Case& c : cases) EXPECT_EQ(mouse_file_object(prog(), c.tool, 5, c.name), c.made) << c.name;
}

// ---- align

TEST_F(MarkOperations, AlignLeftMovesEachObjectByItsDrawnBoxAsOneStep) {
    object(1, 100, 0);
    object(2, -40, 100);
    object(3, 250, -100);
    show();
    // The left edge of object 2, the leftmost, is read before the operation and serves as the
    // target for the others.
    const int32_t left2 = obj_get_rect(prog(), 2)->left;
    mark({1, 2, 3});
    view_send(prog(), vev_align, mid_align_left);
    // Object 1 is 140 to the right of object 2 and object 3 is 290, so both end at X -40.
    EXPECT_EQ(doc_first_object(prog().doc, 1)->x, 100 - 140);
    EXPECT_EQ(doc_first_object(prog().doc, 2)->x, -40);
    EXPECT_EQ(doc_first_object(prog().doc, 3)->x, 250 - 290);
    EXPECT_EQ(object_order(), (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(undo_text(), "Undo Align\tCtr+Z");
    // Rectangles come from drawing, so the diagram is painted again before the moved object's edge
    // is read.
    paint();
    EXPECT_EQ(obj_get_rect(prog(), 1)->left, left2);
    doc_undo(prog());
    EXPECT_EQ(doc_first_object(prog().doc, 1)->x, 100);
    EXPECT_EQ(doc_first_object(prog().doc, 3)->x, 250);
}

TEST_F(MarkOperations, AlignMovesShapesByTheirCornersButNotGroupMembers) {
    object(1, 0, 0);
    shape(5, 1, Rct{300, 200, 200, 100});  // stored right corner first
    shape(6, 1, Rct{-50, 80, 10, 40}, shape_flag_grouped);
    show();
    // Copied before aligning, since the expected Y is worked out from where the top was drawn at
    // the start.
    const Rct o = *obj_get_rect(prog(), 1);
    prog().registry.marked_obj.append(MarkedIdRec{1});
    for (uint16_t id : {5, 6}) prog().registry.marked_shape.append(MarkedIdRec{id});
    view_send(prog(), vev_align, 10862);  // Top: the greatest Y is 200
    // Shape 5 already reaches up to 200 and does not move. Shape 6 is a group member and keeps its
    // place although its top is only 80.
    const SRec* s5 = doc_first_shape(prog().doc, 5);
    EXPECT_EQ((Rct{s5->left, s5->top, s5->right, s5->bottom}), (Rct{300, 200, 200, 100}));
    const SRec* s6 = doc_first_shape(prog().doc, 6);
    EXPECT_EQ((Rct{s6->left, s6->top, s6->right, s6->bottom}), (Rct{-50, 80, 10, 40}));
    EXPECT_EQ(doc_first_object(prog().doc, 1)->y, 200 - o.top);
    EXPECT_EQ(prog().doc.s.to_vector().back().id, 6);  // rewritten all the same
    // Left: the extent's left is -50; the shape's left is X2 = 200.
    for (uint16_t id : {5}) prog().registry.marked_shape.append(MarkedIdRec{id});
    view_send(prog(), vev_align, mid_align_left);
    // Looked up again, because aligning rewrites the records and the earlier pointer may no longer
    // lead to this one.
    s5 = doc_first_shape(prog().doc, 5);
    // The shape moves by 250, from 200 to -50, and both corners move with it. The right corner
    // therefore stays stored first.
    EXPECT_EQ(s5->left, 300 - 250);
    EXPECT_EQ(s5->right, -50);
}

TEST_F(MarkOperations, AlignWithNothingMarkedOnlySaysSo) {
    object(1, 0, 0);
    show();
    view_send(prog(), vev_align, mid_align_left);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"First mark two or more Objects or Shapes"});
    // The refusal comes before any step is opened, so there is nothing to undo.
    EXPECT_TRUE(prog().undo.can_undo.empty());
    // One marked object is enough: nothing moves, the step is recorded.
    mark({1});
    view_send(prog(), vev_align, mid_align_left);
    EXPECT_EQ(doc_first_object(prog().doc, 1)->x, 0);
    EXPECT_EQ(undo_text(), "Undo Align\tCtr+Z");
}

// ---- the rubber band and group frames only mark

namespace {
// A missing shape gives an empty rectangle, so the comparison fails with a readable message
// instead of reading through null.
Rct stored(const SRec* s) { return s ? Rct{s->left, s->top, s->right, s->bottom} : Rct{}; }
}  // namespace

TEST_F(MarkOperations, TheRubberBandIsNoMarkedItem) {
    // Shapes 5 and 6 lie inside the band, shape 7 reaches out of it; the
    // band runs from (-350, 150) to (250, -120).
    struct Case {
        const char* what;
        std::function<void()> run;
        uint16_t id;
        Rct expected;
    };
    // Each expected rectangle would differ if the band counted. Align Left goes to shape 5's edge
    // at -300, not the band's -350. Align Top moves shape 6 up by 50 to reach 100, not 150. Align
    // Bottom lowers shape 5 by 30 to reach -10, not -120. Same Height takes 100 from shape 7, so a
    // top of 50 gives a bottom of -50.
    const Case cases[] = {
        {"Align Left", [&] { view_send(prog(), vev_align, mid_align_left); }, 6, Rct{-300, 50, -150, -10}},
        {"Align Top", [&] { view_send(prog(), vev_align, 10862); }, 6, Rct{0, 100, 150, 40}},
        {"Align Bottom", [&] { view_send(prog(), vev_align, mid_align_bottom); }, 5, Rct{-300, 70, -200, -10}},
        {"Same Height, model reaching out of the band",
         [&] {
             // The record puts the next click in charge of choosing the model, so it must be
             // appended before the click.
             prog().registry.same_as.append(SameAsRec{3, 1});
             click(at(-100, 126));  // by the top edge of shape 7, inside the band
         },
         6, Rct{0, 50, 150, -50}},
        {"shape kind", [&] { view_send(prog(), prop_shape_kind, 3); }, 6, Rct{0, 50, 150, -10}},
    };
    // Placed well above the band, so that no object gets marked along with the shapes.
    object(1, 0, 400);
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the band and marks of the case before, and the shapes are then built again
        // because each case moves or resizes them.
        mark_unmark_all(prog());
        prog().doc.s.clear();
        shape(5, 1, Rct{-300, 100, -200, 20});
        shape(6, 1, Rct{0, 50, 150, -10});
        shape(7, 1, Rct{-120, 130, 300, 30});
        paint();
        press(at(-350, 150));
        drag_to(at(0, 0));
        drag_to(at(250, -120));
        release(at(250, -120));
        // The 0 at the end is the band's own entry in the marks. The operations have to pass over
        // it, and shape 7 is absent because its right side at 300 lies beyond the band.
        ASSERT_EQ(marked_shapes(), (std::vector<uint16_t>{5, 6, 0}));
        c.run();
        EXPECT_EQ(stored(doc_first_shape(prog().doc, c.id)), c.expected);
        // Only the items changed: the band keeps its kind and goes with the
        // marks, leaving the three shapes.
        mark_unmark_all(prog());
        EXPECT_EQ(prog().doc.s.size(), 3u);
    }
    // A band around one shape is no second shape to group with.
    mark_unmark_all(prog());
    press(at(-350, 150));
    // This band ends at X -130, just short of shape 7 at -120, so it takes in shape 5 alone. The
    // marks then hold two entries but only one shape.
    drag_to(at(-130, -500));
    release(at(-130, -500));
    ASSERT_EQ(marked_shapes(), (std::vector<uint16_t>{5, 0}));
    view_send(prog(), vev_group_shapes, 1);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"First mark 2 or more Shapes"});
}

TEST_F(MarkOperations, AGroupFrameIsNoMarkedItem) {
    shape(7, 1, Rct{-300, 100, -200, 20}, shape_flag_grouped);
    shape(7, 1, Rct{-150, 60, -100, 0}, shape_flag_grouped);
    shape(5, 1, Rct{0, 50, 150, -10});
    show();
    click(at(-296, 60));  // by a member's left edge: the group is marked with its frame
    const SRec* frame = prog().doc.s.first([](const SRec& r) { return r.kind == shape_kind_group_frame; });
    ASSERT_NE(frame, nullptr);
    // The members together span -300 to -100 and 100 to 0, and the frame lies 20 outside them on
    // every side.
    EXPECT_EQ(stored(frame), (Rct{-320, 120, -80, -20}));
    prog().registry.marked_shape.append(MarkedIdRec{5});
    view_send(prog(), vev_align, mid_align_left);
    // Shape 5 stops at -300, the left edge of the group's members. Had the frame counted, it would
    // have gone to -320.
    EXPECT_EQ(stored(doc_first_shape(prog().doc, 5)), (Rct{-300, 50, -150, -10}));
    view_send(prog(), prop_shape_kind, 3);
    // The new kind reaches the marked shape, but the frame has to keep its own kind, by which it
    // is recognised.
    EXPECT_EQ(prog().doc.s.count_where([](const SRec& r) { return r.kind == shape_kind_group_frame; }), 1u);
    EXPECT_EQ(doc_first_shape(prog().doc, 5)->kind, 3);
}

// ---- clear level, delete, re-sequence

TEST_F(MarkOperations, ClearLevelRemovesItsObjectsLinksShapesAndPointsAndUndoBringsThemBack) {
    object(1, -100, 0, 0, 3);
    object(2, 100, 0, 0, 3);
    object(4, 0, 100, 0, 5);
    object(5, 0, 200, 0, 5);
    link(1, 2);
    // This link starts on level 5 and ends at an object on level 3. It has to go as well, or it
    // would be left with a missing end.
    link(4, 1);
    link(4, 5);
    SRec s;
    s.id = 9;
    s.kind = 1;
    s.level = 3;
    s.right = 10;
    s.top = 10;
    prog().doc.s.append(s);
    s.fill_pen = shape_flag_grouped;
    prog().doc.s.append(s);  // a second member of the group
    prog().doc.xy.append(XYRec{1, 3, 10, 10, 0});
    prog().doc.xy.append(XYRec{1, 5, 20, 20, 0});
    prog().doc.c.append(CRec{1, 3});
    show();
    const auto before_j = prog().doc.j.size();
    // Object 5 is on a level that stays, which shows that the operation clears all marks and not
    // just those of removed objects.
    prog().registry.marked_obj.append(MarkedIdRec{5});
    view_send(prog(), vev_clear_level, 3);
    EXPECT_EQ(object_order(), (std::vector<uint16_t>{4, 5}));
    EXPECT_EQ(links(), (Links{{4, 5}}));
    EXPECT_TRUE(prog().doc.s.empty());
    ASSERT_EQ(prog().doc.xy.size(), 1u);
    EXPECT_EQ(prog().doc.xy.first()->level, 5);
    EXPECT_TRUE(prog().doc.c.empty());
    EXPECT_TRUE(marked_objects().empty());
    EXPECT_TRUE(marked_links().empty());
    EXPECT_EQ(undo_text(), "Undo Clear Level\tCtr+Z");
    // One step has to cover every table the operation touched: objects, links, shapes, points and
    // the C records.
    doc_undo(prog());
    EXPECT_EQ(prog().doc.j.size(), before_j);
    EXPECT_EQ(prog().doc.b.size(), 3u);
    EXPECT_EQ(prog().doc.s.size(), 2u);
    EXPECT_EQ(prog().doc.xy.size(), 2u);
    EXPECT_EQ(prog().doc.c.size(), 1u);
}

// A clear that removed nothing changed nothing: it records no step, and the
// step before stays to be undone.
TEST_F(MarkOperations, ClearingAnEmptyLevelRecordsNoStep) {
    object(1, 0, 0);
    show();
    view_send(prog(), vev_clear_level, 1);
    EXPECT_EQ(prog().doc.j.size(), 0u);
    // Level 8 holds nothing. The menu text would read the same with or without a second step, so
    // the proof is the Undo below: a single one brings the object back.
    view_send(prog(), vev_clear_level, 8);
    EXPECT_EQ(undo_text(), "Undo Clear Level\tCtr+Z");
    doc_undo(prog());
    EXPECT_EQ(prog().doc.j.size(), 1u);
}

TEST_F(MarkOperations, DeleteRemovesTheMarkedItemsAndNoLinkKeepsAMissingEnd) {
    object(1, 0, 0);
    object(2, 200, 0);
    object(3, 400, 0);
    link(1, 2);
    link(2, 3);
    link(3, 2);
    link(3, 2);
    // This record refers to object 1 and has to disappear with it, just as the link does.
    prog().doc.c.append(CRec{1, 3});
    show();
    mark({1});
    view_send(prog(), vev_delete_marked, 0);
    EXPECT_EQ(object_order(), (std::vector<uint16_t>{2, 3}));
    EXPECT_EQ(links(), (Links{{2, 3}, {3, 2}, {3, 2}}));  // the link of 1 went with it
    EXPECT_TRUE(prog().doc.c.empty());
    // The same pair is marked twice, matching the two equal links. The first mark removes both, so
    // the second finds nothing and must do no harm.
    prog().registry.marked_link.append(MarkedLinkRec{3, 2});
    prog().registry.marked_link.append(MarkedLinkRec{3, 2});
    view_send(prog(), vev_delete_marked, 0);
    EXPECT_EQ(links(), (Links{{2, 3}}));  // both records on the first mark
    EXPECT_TRUE(marked_links().empty());
    // Deleting links leaves the objects at their ends alone.
    EXPECT_EQ(prog().doc.j.size(), 2u);
}

TEST_F(MarkOperations, ANewObjectLeftEmptyInTheLabelBoxTakesTheLinkToItAlong) {
    object(1, -200, 0);
    show();
    // A link drawn to empty space: the new object there, linked.
    const uint16_t made = mark_create_object_at(prog(), "Idea", 200, 0, "", 1);
    mark({1, made});
    view_send(prog(), vev_connect_marked, connect_pattern_pair);
    ASSERT_EQ(links(), (Links{{1, made}}));
    // The label box discarded: it marks the object and deletes it.
    mark({made});
    view_send(prog(), vev_delete_marked, 0);
    EXPECT_TRUE(links().empty());
    EXPECT_EQ(object_order(), std::vector<uint16_t>{1});
}

TEST_F(MarkOperations, ResequenceMovesTheFirstIncomingLinksThenTheObjectsToTheEnd) {
    object(1, 0, 0);
    object(2, 100, 0);
    object(3, 200, 0);
    object(4, 300, 0);
    link(4, 1);
    link(3, 1);
    link(1, 2);
    link(4, 3);
    show();
    mark({1, 2});
    // Each marked object in turn sends its first incoming link to the end: 4 -> 1 for object 1,
    // then 1 -> 2 for object 2. The second link into object 1, 3 -> 1, stays where it was.
    seq_resequence_marked(prog());
    EXPECT_EQ(object_order(), (std::vector<uint16_t>{3, 4, 1, 2}));
    EXPECT_EQ(links(), (Links{{3, 1}, {4, 3}, {4, 1}, {1, 2}}));
    // Again: the link now first into 1 moves; object 2's stays last.
    seq_resequence_marked(prog());
    EXPECT_EQ(links(), (Links{{4, 3}, {4, 1}, {3, 1}, {1, 2}}));
    // An object without incoming links moves alone.
    prog().registry.marked_obj.clear();
    mark({4});
    seq_resequence_marked(prog());
    EXPECT_EQ(object_order(), (std::vector<uint16_t>{3, 1, 2, 4}));
    EXPECT_EQ(links(), (Links{{4, 3}, {4, 1}, {3, 1}, {1, 2}}));
}

}  // namespace
}  // namespace vp::test
