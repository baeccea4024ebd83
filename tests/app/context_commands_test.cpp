// The commands of the view's context menus, sent through the main window as
// the menus send them, on a small document.
#include <QClipboard>
#include <QGuiApplication>

#include "app/context_commands.h"
#include "commands/commands_fixture.h"
#include "interaction/item_dialogs_service.h"
#include "objects/object_tables.h"
#include "platform/menus.h"
#include "store/access.h"
#include "store/current_colour.h"
#include "store/undo_state.h"
#include "view/view_events.h"
#include "view/view_position.h"
#include "view/view_widget.h"

namespace vp::test {

namespace {

// Takes the place of the item dialogs service, so a Properties command leaves a word in opened, in
// order of the calls, and no dialog appears that would hold up the test.
class RecordingItemDialogs : public ItemDialogsService {
public:
    void obj_open_properties() override { opened.push_back("object"); }
    void link_open_properties() override { opened.push_back("link"); }
    void shape_open_properties() override { opened.push_back("shape"); }
    bool view_double_click(const MouseHit&, int32_t, int32_t) override { return false; }
    std::vector<std::string> opened;
};

constexpr uint16_t obj_a = 1, obj_b = 2, obj_c = 3;
// The shape is not among the objects SetUp lists. It comes with the document text built around
// them, as do the link from obj_a to obj_b and the point at (-5, 3).
constexpr uint16_t shape_id = 7;


// Each test writes a popup record with popup(), sends a command id through the main window, then
// reads the document, the marks, the undo list and the Repeat command to see what it did.
class ContextCommandsTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        // Set before any command is sent, so that Properties commands reach the recorder.
        prog().services.item_dialogs = &dialogs_;
        window_->resize(800, 600);
        window_->show();
        // The document is loaded, as the view indexes what it draws.
        const std::string text = small_document_text({small_document_object(obj_a, "A", 1),
                                                      small_document_object(obj_b, "B", 1),
                                                      small_document_object(obj_c, "Far", 3)});
        file_write_whole_text(path("small.vrn"), text);
        ASSERT_EQ(file_open_document(prog(), path("small.vrn")), OpenResult::opened);
        // The drawing colour is chosen after the load, which takes the document's.
        doc_set_current_colour(prog(), CurrentColour{4, 0x0000FF});
        // The first paint fills the view's index. Without it the Front/Back commands would find no
        // drawn object to move.
        paint();
    }
    // Draws the view at once and then lets queued events run. If the current view is not a
    // ViewWidget, the drawing is skipped and the events still run.
    void paint() {
        if (auto* view = dynamic_cast<ViewWidget*>(view_get_view_inst(prog()))) view->client()->repaint();
        QCoreApplication::processEvents();
    }
    // Leaves exactly one record, as a menu just opened would. An object or shape puts its id in a;
    // a link uses both for its two ends, and a point for its coordinates. A command uses the
    // record up, so call this before each send.
    void popup(uint16_t a, uint16_t b) {
        prog().registry.popup_menu_inst.clear();
        prog().registry.popup_menu_inst.append(PopupMenuRec{a, b});
    }
    std::vector<uint16_t> marked_objects() {
        std::vector<uint16_t> out;
        for (const MarkedIdRec& r : prog().registry.marked_obj.each()) out.push_back(r.id);
        return out;
    }
    // The first entry of last_do is the newest step: after a point is recoloured and then deleted,
    // it reads "Delete Point". An empty list gives "", which the tests take as no step recorded.
    std::string undo_name() { return prog().undo.last_do.empty() ? "" : prog().undo.last_do.first()->name; }
    std::optional<int32_t> repeated() { return app_prev_command(prog()); }

    RecordingItemDialogs dialogs_;
};

TEST_F(ContextCommandsTest, EveryContextCommandRunsFromItsPopupAndTakesItsRecord) {
    // Any modal dialog a mapped command opens is closed at once.
    QTimer closer;
    // Runs inside the event loop of the open dialog, since send does not return until that dialog
    // ends. The loop also closes a dialog that was opened from another one.
    QObject::connect(&closer, &QTimer::timeout, [] {
        while (Dialog* d = running_modal()) d->destroy();
    });
    closer.start(20);
    const std::vector<std::pair<int32_t, PopupMenuRec>> menus = {
        {menu_object_context, {obj_a, 0}},   {menu_link_context, {obj_a, obj_b}},
        {menu_shape_context, {shape_id, 0}}, {menu_background_context, {0, 0}},
        {menu_point_context, {uint16_t(-5), 3}}, {menu_slideshow_context, {0, 0}},
    };
    int sent = 0;
    // Nothing restores the document between commands, so a later one may get a record whose item
    // is already gone. It must still take the record.
    for (const auto& [menu, record] : menus) {
        for (const MenuEntry& e : load_menu_template(menu).entries) {
            if (e.kind != MenuEntryKind::item) continue;
            SCOPED_TRACE(e.id);
            popup(record.a, record.b);
            send(e.id);
            EXPECT_TRUE(prog().registry.popup_menu_inst.empty());
            paint();
            ++sent;
        }
    }
    // The sum is 46. It fails when an item is added to or lost from a menu template, and keeps a
    // menu that loads empty from passing unseen.
    EXPECT_EQ(sent, 3 + 11 + 8 + 9 + 9 + 6);
}

TEST_F(ContextCommandsTest, WithoutAnOpenMenuRecordACommandDoesNothing) {
    // A marked object is there as bait: with no record, a command must not fall back on what is
    // marked.
    prog().registry.marked_obj.append(MarkedIdRec{obj_b});
    for (int32_t id : {mid_object_properties, mid_object_change_id, mid_object_recolor, mid_object_delete,
                       mid_object_bring_to_front, mid_link_reverse, mid_link_delete, mid_shape_delete,
                       mid_back_recolor, mid_back_paste, mid_point_delete, mid_slide_next}) {
        SCOPED_TRACE(id);
        send(id);
        EXPECT_TRUE(dialogs_.opened.empty());
        EXPECT_EQ(marked_objects(), std::vector<uint16_t>{obj_b});
        EXPECT_EQ(prog().doc.j.size(), 3u);
        EXPECT_EQ(prog().doc.xy.size(), 1u);
        // The command is remembered for Repeat even though it did nothing, and under its own id.
        // With a record, mid_object_delete leaves mid_delete instead.
        EXPECT_EQ(repeated(), id);
    }
}

TEST_F(ContextCommandsTest, PropertiesItemsOpenTheItemDialogsOnTheMenusItem) {
    // Marked beforehand to show which marks a command clears: the object command leaves this one,
    // the link command clears the object's, and the shape command clears the link's.
    prog().registry.marked_shape.append(MarkedIdRec{shape_id});
    popup(obj_a, 0);
    send(mid_object_properties);
    EXPECT_EQ(marked_objects(), std::vector<uint16_t>{obj_a});
    EXPECT_EQ(prog().registry.marked_shape.size(), 1u);  // an object's command keeps the shape's mark
    popup(obj_a, obj_b);
    send(mid_link_properties);
    EXPECT_TRUE(prog().registry.marked_obj.empty());
    EXPECT_EQ(prog().registry.marked_link.first()->to, obj_b);
    popup(shape_id, 0);
    send(mid_shape_properties);
    EXPECT_EQ(prog().registry.marked_shape.first()->id, shape_id);
    EXPECT_TRUE(prog().registry.marked_link.empty());
    EXPECT_EQ(dialogs_.opened, (std::vector<std::string>{"object", "link", "shape"}));
}

// Which command Repeat runs afterwards and which undo step each records.
TEST_F(ContextCommandsTest, UndoNamesAndRepeatFollowTheCommandsTable) {
    struct Case {
        int32_t id;
        PopupMenuRec record;
        std::string undo;  // "" none recorded by the command itself
        // Mostly the command itself. Copy and Up Level leave the general command instead, which
        // needs no popup record when it is repeated.
        int32_t repeat;
    };
    // The rows share one document, so their order matters: the link is recoloured before it is
    // reversed, because afterwards it no longer runs from obj_a to obj_b.
    const std::vector<Case> cases = {
        {mid_object_recolor, {obj_a, 0}, "Change", mid_object_recolor},
        {mid_object_bring_to_front, {obj_a, 0}, "Front/Back", mid_object_bring_to_front},
        {mid_object_send_behind, {obj_a, 0}, "Front/Back", mid_object_send_behind},
        {mid_object_centralize, {obj_a, 0}, "", mid_object_centralize},
        {mid_object_copy, {obj_a, 0}, "", mid_copy},
        {mid_link_recolor, {obj_a, obj_b}, "Change", mid_link_recolor},
        {mid_link_reverse, {obj_a, obj_b}, "Reverse Link", mid_link_reverse},
        {mid_shape_recolor, {shape_id, 0}, "Change", mid_shape_recolor},
        {mid_shape_bring_to_front, {shape_id, 0}, "Front/Back", mid_shape_bring_to_front},
        {mid_shape_copy, {shape_id, 0}, "", mid_copy},
        {mid_back_recolor, {0, 0}, "", mid_back_recolor},
        {mid_back_up_level, {0, 0}, "", mid_up_level},
        {mid_point_recolor, {uint16_t(-5), 3}, "", mid_point_recolor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Cleared for each row, so that a name left by the row before cannot pass for this
        // command's own step.
        prog().undo.last_do.clear();
        paint();
        popup(c.record.a, c.record.b);
        send(c.id);
        EXPECT_EQ(undo_name(), c.undo);
        EXPECT_EQ(repeated(), c.repeat);
    }
}

TEST_F(ContextCommandsTest, DeleteFromAMenuDeletesTheItemAndRepeatDeletesWhatIsMarkedThen) {
    popup(obj_a, 0);
    send(mid_object_delete);
    EXPECT_FALSE(has_object(obj_a));
    EXPECT_EQ(repeated(), mid_delete);
    // Repeat has no popup record to work from and deletes what is marked at that time. Marking
    // obj_b therefore decides what goes, and obj_c stays.
    mark(obj_b);
    send(mid_repeat);
    EXPECT_FALSE(has_object(obj_b));
    EXPECT_TRUE(has_object(obj_c));
}

TEST_F(ContextCommandsTest, BehindThenInFrontLeavesTheObjectDrawnLast) {
    popup(obj_a, 0);
    send(mid_object_send_behind);
    // The order of the object list is the drawing order: the first is furthest behind, the last in
    // front.
    EXPECT_EQ(prog().doc.j.first()->id, obj_a);
    paint();
    popup(obj_a, 0);
    send(mid_object_bring_to_front);
    const JRec* last = nullptr;
    // Walks the whole list, so obj_a must come after obj_c as well, though that one is on another
    // level.
    for (const JRec& o : prog().doc.j.each()) last = &o;
    EXPECT_EQ(last->id, obj_a);
}

TEST_F(ContextCommandsTest, InFrontOfAnObjectNotDrawnMarksItAndRecordsNothing) {
    popup(obj_c, 0);  // on level 3, not shown
    // The mark is set even though the object is not moved, so a mark does not show that the
    // command changed anything.
    send(mid_object_bring_to_front);
    EXPECT_EQ(marked_objects(), std::vector<uint16_t>{obj_c});
    EXPECT_TRUE(prog().undo.last_do.empty());
}

TEST_F(ContextCommandsTest, ReverseTwiceRestoresTheLinkAndSwapsTheEndsEachTime) {
    popup(obj_a, obj_b);
    send(mid_link_reverse);
    std::optional<BRec> r = doc_get_link(prog().doc, obj_b, obj_a);
    ASSERT_TRUE(r);
    EXPECT_FALSE(doc_get_link(prog().doc, obj_a, obj_b));
    // The two bytes of ends trade places, 0x0102 becoming 0x0201, so each end keeps its own look
    // when the direction turns. The label stays as it was.
    EXPECT_EQ(r->ends, 0x0201);
    EXPECT_EQ(r->label, "B");
    EXPECT_EQ(prog().registry.marked_link.first()->from, obj_b);
    // The record must name the link as it now runs, from obj_b to obj_a; the old pair would find
    // nothing.
    popup(obj_b, obj_a);
    send(mid_link_reverse);
    r = doc_get_link(prog().doc, obj_a, obj_b);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ends, 0x0102);
}

TEST_F(ContextCommandsTest, ReverseRefusesToMakeASecondLinkWithTheSameEnds) {
    BRec back;
    back.from = obj_b;
    back.to = obj_a;
    // Added straight to the document, which records no undo step, so the empty undo list checked
    // below speaks for the refused command alone.
    prog().doc.b.append(back);
    popup(obj_a, obj_b);
    send(mid_link_reverse);
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].text, std::string(link_exists_note));
    EXPECT_TRUE(doc_get_link(prog().doc, obj_a, obj_b));
    EXPECT_EQ(prog().doc.b.size(), 2u);
    EXPECT_TRUE(prog().undo.last_do.empty());
}

TEST_F(ContextCommandsTest, CopyAndPasteLabelGoThroughTheClipboardAsPlainText) {
    popup(obj_a, obj_b);
    send(mid_link_copy_label);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "B");
    // Two lines, to show that a line break from the clipboard is kept in the label.
    QGuiApplication::clipboard()->setText("two\nlines");
    popup(obj_a, obj_b);
    send(mid_link_paste_label);
    EXPECT_EQ(doc_get_link(prog().doc, obj_a, obj_b)->label, "two\nlines");
    EXPECT_EQ(undo_name(), "Paste Label");
}

TEST_F(ContextCommandsTest, FollowLinkAndCentralizeGoToTheItemsLevelAndPlace) {
    BRec far;
    far.from = obj_a;
    far.to = obj_c;
    prog().doc.b.append(far);
    popup(obj_a, obj_c);
    send(mid_link_follow);
    EXPECT_EQ(view_get_position(prog()).level, 3);
    // The view is still on level 3 from the link followed above, so reaching level 1 shows that
    // the command changed the level.
    popup(shape_id, 0);
    send(mid_shape_centralize);
    EXPECT_EQ(view_get_position(prog()).level, 1);
}

TEST_F(ContextCommandsTest, ActivateLabelRunsTheActionOfTheObjectNamedByTheLabel) {
    // The link's label is "B", which is also the name of obj_b, and that is how the action is
    // found. This edits a copy, so it takes effect only through doc_set_object.
    JRec b = *doc_get_object(prog().doc, obj_b);
    b.action = 11;  // Goto Level ID*
    b.ext = "3 Far";
    doc_set_object(prog(), b);
    popup(obj_a, obj_b);
    send(mid_link_activate_label);
    EXPECT_EQ(view_get_position(prog()).level, 3);
}

TEST_F(ContextCommandsTest, PointCommandsFindThePointThroughItsSignedRecordAndAreUndoable) {
    popup(uint16_t(-5), 3);  // held as 65531
    send(mid_point_recolor);
    ASSERT_EQ(prog().doc.xy.size(), 1u);
    // Takes the second value of the current colour set in SetUp, while the point's shape stays 2.
    EXPECT_EQ(prog().doc.xy.first()->colour, 0x0000FF);
    EXPECT_EQ(prog().doc.xy.first()->shape, 2);
    EXPECT_EQ(undo_name(), "Re-color Point");
    popup(uint16_t(-5), 3);
    send(mid_point_delete);
    EXPECT_TRUE(prog().doc.xy.empty());
    // The point removed comes back with Undo, as it was before.
    EXPECT_EQ(undo_name(), "Delete Point");
    // Takes back the deletion alone: the point returns with the new colour, not the one it was
    // loaded with.
    send(mid_undo);
    ASSERT_EQ(prog().doc.xy.size(), 1u);
    EXPECT_EQ(prog().doc.xy.first()->colour, 0x0000FF);
    send(mid_redo);
    EXPECT_TRUE(prog().doc.xy.empty());
}

TEST_F(ContextCommandsTest, BackgroundRecolorSetsTheBackgroundColourWithoutAnUndoStep) {
    popup(0, 0);
    send(mid_back_recolor);
    // The background takes the first value of the current colour, 4, where a point takes the
    // second.
    EXPECT_EQ(doc_get_param(prog().doc, param_background_colour), 4);
    EXPECT_TRUE(prog().undo.last_do.empty());
}

TEST_F(ContextCommandsTest, ChangeIdMarksTheObjectItOpensTheLabelBoxOn) {
    popup(obj_b, 0);
    send(mid_object_change_id);
    EXPECT_EQ(marked_objects(), std::vector<uint16_t>{obj_b});
}

// Values from 32768 up stand for negative ones, less 65536: 65531 - 65536 = -5. The cases on
// either side of that border are 32767, which stays, and 32768, which becomes -32768.
TEST(ContextRecords, APointsCoordinatesReadBackSigned) {
    EXPECT_EQ(app_word_to_int(65531), -5);
    EXPECT_EQ(app_word_to_int(32767), 32767);
    EXPECT_EQ(app_word_to_int(32768), -32768);
    EXPECT_EQ(app_word_to_int(0), 0);
}

}  // namespace
}  // namespace vp::test
