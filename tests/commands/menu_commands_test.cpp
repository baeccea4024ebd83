/*
 * Sends menu commands to the started program on a small document and checks what they leave
 * behind. A test builds objects, links and shapes in the tables, marks some of them, sends a
 * command id, then reads the records, the marks, the undo step's name, the menu check marks and
 * the message boxes shown. Commands that wait for a click also need the view painted first,
 * because clicks are placed through its mapping. Calls that would reach the desktop or the
 * furniture go to recorders held in the fixture, and other answers, such as a chosen file or list
 * entry, are prepared before the command is sent.
 */
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include "store/changed_flag.h"
#include "commands/command_dispatch.h"
#include "commands_fixture.h"
#include "fakes/furniture.h"
#include "files/settings.h"
#include "furniture/label_box.h"
#include "objects/object_cache.h"
#include "objects/object_tables.h"
#include "platform/clipboard.h"
#include "platform/cursors.h"
#include "platform/desktop_open.h"
#include "store/current_document.h"
#include "store/lookups.h"
#include "store/params.h"
#include "store/undo.h"
#include "interaction/mouse_ports.h"
#include "view/view_events.h"
#include "view/view_factory.h"
#include "view/view_widget.h"

namespace vp::test {


class MenuCommandsTest : public CommandsTest {
protected:
    // The base class sets up first, since the lines after it already work on prog(). The furniture
    // recorder is put into the services before it is told to follow the program.
    void SetUp() override {
        CommandsTest::SetUp();
        prog().services.furniture = &furniture_;
        furniture_.follow(prog());
        // The opener notes the address, keeps the failure callback for the test to run later, and
        // answers with open_answer_. It captures this, so it must not outlive the fixture.
        desktop_set_opener([this](const std::string& url, const DesktopFailure& failed) {
            opened_.push_back(url);
            later_failure_ = failed;
            return open_answer_;
        });
        clip_clear();
    }
    // Takes back the opener and the furniture pointer, since both refer to this fixture's members
    // and would dangle for the next test. The clipboard is shared beyond the program, so it is
    // emptied here as well as in SetUp.
    void TearDown() override {
        desktop_set_opener({});
        prog().services.furniture = nullptr;
        clip_clear();
    }
    // Appends a mark straight to the registry, without a click. Called twice with one id it
    // appends twice, which the group test uses for a group of two shapes.
    void mark_shape(uint16_t id) { prog().registry.marked_shape.append(MarkedIdRec{id}); }
    // The ids in table order. Shapes of one group share an id, so the same number can come up more
    // than once.
    std::vector<uint16_t> shape_ids() {
        std::vector<uint16_t> out;
        for (const SRec& s : prog().doc.s.each()) out.push_back(s.id);
        return out;
    }

    // The view shown and painted once, so that the hit test finds what the
    // document holds.
    ViewWidget* painted_view() {
        // The order matters: the window gets its size and is shown, then the diagram is fitted to
        // it, and last grab() paints at once instead of waiting for the event loop. Items must be
        // in the document before this call. Gives null if the view is not a ViewWidget, so callers
        // check the result before clicking.
        window_->resize(900, 700);
        window_->show();
        auto* v = dynamic_cast<ViewWidget*>(view_get_view_inst(prog()));
        if (!v) return nullptr;
        view_fit_window(prog());
        v->invalidate();
        v->client()->grab();
        return v;
    }
    // A click of the user at a diagram point: the pointer goes there, the
    // button goes down and up.
    void click_at(ViewWidget* v, Pnt diagram, Qt::MouseButton b = Qt::LeftButton) {
        // The pixel comes from the view's present mapping, so a change of zoom or position before
        // the call moves the click along with the diagram.
        const Pnt d = v->draw_context().mapping().to_device(diagram);
        const QPoint at(d.x, d.y);
        QCursor::setPos(v->client()->mapToGlobal(at));
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // As Qt does for real input, the press lists the button among those held and the
            // release no longer does.
            QMouseEvent e(t, QPointF(at), QPointF(v->client()->mapToGlobal(at)), b,
                          t == QEvent::MouseButtonPress ? Qt::MouseButtons(b) : Qt::NoButton, Qt::NoModifier);
            // sendEvent delivers directly, so the view has handled both press and release when
            // click_at returns.
            QCoreApplication::sendEvent(v->client(), &e);
        }
    }
    // A box object that the view draws, spaced along a row by its id.
    void add_box(uint16_t id, const std::string& label) {
        // The record goes into the table directly, without an undo step. Box 1 stands at x 150,
        // box 2 at 300 and box 3 at 450, all at y -100, so a click on the middle of one does not
        // meet its neighbour.
        JRec o;
        o.id = id;
        o.id_text = label;
        o.level = 1;
        o.x = 150 * id;
        o.y = -100;
        o.shape = obj_shape_box;
        o.size = 25;
        o.flags = 1;
        prog().doc.j.append(o);
    }
    // The object must have a rectangle, as value() is taken without a check. The clicks use this
    // point to be sure of hitting the object itself.
    Pnt middle_of(uint16_t id) {
        const Rct r = obj_get_rect(prog(), id).value();
        return Pnt{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // prog().services.furniture points here between SetUp and TearDown.
    RecordingFurniture furniture_;
    // Every address handed to the opener, in order, whether it was taken or refused. Tests clear
    // it between cases.
    std::vector<std::string> opened_;
    bool open_answer_ = true;        // whether the desktop takes an address
    DesktopFailure later_failure_;  // what it runs when its program fails
};

// The objects, shapes and link are marked beforehand so that many of the commands find something
// to work on instead of stopping at a refusal.
TEST_F(MenuCommandsTest, EveryItemOfTheseMenusRunsOnASmallDocumentAndLeavesNoBoxOpen) {
    add_object(1, "Alpha");
    add_object(2, "Beta");
    add_shape(1, 1, 0, 50, 40, 0);
    // The shape with id 0 is the region, which Capture Region looks for. Its corners lie around
    // shape 1.
    add_shape(0, 1, -10, 60, 60, -10, 0);
    mark(1);
    mark(2);
    mark_shape(1);
    prog().registry.marked_link.append(MarkedLinkRec{1, 2});
    // Stays alive through the whole loop to close the dialogs that commands open; without it a
    // modal dialog would block the test.
    ModalCloser closer;
    std::vector<int32_t> ids = {mid_spell_check, mid_check_while_typing};
    for (int32_t id : cmd_later_menu_ids()) ids.push_back(id);
    for (int32_t id : ids) {
        SCOPED_TRACE(id);
        send(id);
        // Lets work that the command queued run now, so that a dialog opened late is charged to
        // the command that caused it.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // An assertion that ends the test, because the commands still to come would be sent to a
        // window that is gone.
        ASSERT_FALSE(window_->is_destroyed());
        // A pick or an insertion waits for its click: the view lets the mouse go.
        prog().registry.same_as.clear();
        prog().registry.create_obj_later.clear();
    }
    EXPECT_TRUE(app_has_view_window(prog()));
}

// A formula names another object by its id text: object 1 holds 6, so object 2 with "=Six * 7"
// comes to 42. Mode 1 of the compute parameter selects this kind of recomputing.
TEST_F(MenuCommandsTest, RecomputeInTheFormulasModeGivesEveryFormulaObjectItsValue) {
    add_object(1, "Six");
    add_object(2, "Total");
    for (auto [id, text] : {std::pair<uint16_t, const char*>{1, "6"}, {2, "=Six * 7"}}) {
        // Copied before the removal, since the pointer into the table cannot be relied on once its
        // record is gone.
        JRec o = *doc_first_object(prog().doc, id);
        prog().doc.j.remove_this(doc_first_object(prog().doc, id));
        o.ext = text;
        prog().doc.j.append(o);
    }
    doc_set_param(prog(), param_compute_mode, 1);
    // Cleared after the preparations, so that the flag seen at the end was set by the command.
    file_clear_document_changed(prog());
    send(mid_recompute);
    ASSERT_TRUE(doc_first_formula(prog().doc, 2));
    EXPECT_EQ(doc_first_formula(prog().doc, 2)->value, "42");
    EXPECT_TRUE(file_document_changed(prog()));
    EXPECT_TRUE(boxes().shown.empty());
}

// Mode 2 computes the critical path. The label of the link is its duration: A starts at 0 and the
// link takes 12, so B gets ES=12 and, as the end of the one path, LC=12 too.
TEST_F(MenuCommandsTest, RecomputeOnTheCriticalPathPutsTheTimeAxisAndTheRowsOnLevelTwo) {
    add_object(1, "A");
    add_object(2, "B");
    put_link(1, 2);
    // The link is copied, the table emptied and the copy put back with its label, which leaves
    // exactly one link from A to B.
    BRec b = *doc_first_link(prog().doc, 1, 2);
    prog().doc.b.clear();
    b.label = "12";
    prog().doc.b.append(b);
    doc_set_param(prog(), param_compute_mode, 2);
    file_make_current(prog(), 1, path("cp.vrn"));
    file_clear_document_changed(prog());
    send(mid_recompute);
    EXPECT_TRUE(boxes().shown.empty());
    std::vector<std::string> level2;
    for (const JRec& j : prog().doc.j.each())
        if (j.level == 2) level2.push_back(j.id_text.substr(0, 3));
    // The ticks 0 .. 400, the row of A -> B and the header row.
    ASSERT_EQ(level2.size(), 23u);
    // The 23 records are 21 ticks at indexes 0 to 20, then the row at 21 and the header at 22.
    // Just the first three characters were collected, so "A  " shows that the name is padded with
    // blanks.
    EXPECT_EQ(level2.front(), "0");
    EXPECT_EQ(level2[21], "A  ");
    EXPECT_EQ(level2[22], "EVE");
    EXPECT_EQ(doc_first_object(prog().doc, 2)->ext, "[ES=12  LC=12]");
    EXPECT_TRUE(doc_first_link(prog().doc, 1, 2)->flags & 4);
    EXPECT_TRUE(file_document_changed(prog()));
}

// Mode 3 is neither the formulas (1) nor the critical path (2). The command then has to end
// quietly, with no message and with the document still counted as unchanged.
TEST_F(MenuCommandsTest, RecomputeWithAnUnknownModeChangesNothing) {
    add_object(1, "A");
    doc_set_param(prog(), param_compute_mode, 3);
    file_clear_document_changed(prog());
    app_send_menu_command(prog(), mid_recompute);
    EXPECT_FALSE(file_document_changed(prog()));
    EXPECT_TRUE(boxes().shown.empty());
}

// 1e200 times 1e200 would be 1e400, while a double ends near 1.8e308, so the product overflows.
// The error must end this one command with a report and leave no formula value behind.
TEST_F(MenuCommandsTest, ARunTimeErrorInRecomputeIsReportedAndTheProgramGoesOn) {
    add_object(1, "Big");
    JRec o = *doc_first_object(prog().doc, 1);
    prog().doc.j.remove_this(doc_first_object(prog().doc, 1));
    o.ext = "=1e200*1e200";
    prog().doc.j.append(o);
    doc_set_param(prog(), param_compute_mode, 1);
    send(mid_recompute);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{
        "Run-time error ErrNo=1030 A computed number is too large: it lies beyond the range of real numbers."});
    EXPECT_FALSE(doc_first_formula(prog().doc, 1));
    // The next command runs as usual.
    o.ext = "=2*3";
    // The table still holds the failing record, so it is removed before the corrected copy goes
    // in; otherwise two objects would carry id 1.
    prog().doc.j.remove_this(doc_first_object(prog().doc, 1));
    prog().doc.j.append(o);
    send(mid_recompute);
    ASSERT_TRUE(doc_first_formula(prog().doc, 1));
    EXPECT_EQ(doc_first_formula(prog().doc, 1)->value, "6");
}

TEST_F(MenuCommandsTest, ChangeToSetsTheActionOrAFlagOfEveryMarkedObjectAsOneStep) {
    for (uint16_t id : {1, 2, 3}) {
        add_object(id, "O");
        mark(id);
    }
    // Object 1 gets an action of its own, 5, so that Undo has a value to bring back that differs
    // from the 12 the command sets.
    JRec first = *doc_first_object(prog().doc, 1);
    first.action = 5;
    prog().doc.j.remove_this(doc_first_object(prog().doc, 1));
    prog().doc.j.append(first);
    send(mid_change_no_action);
    // One command changes all three objects, and the single Undo below takes it back as one step.
    for (uint16_t id : {1, 2, 3}) EXPECT_EQ(doc_first_object(prog().doc, id)->action, 12) << id;
    EXPECT_EQ(undo_name(), "Change");
    send(mid_undo);
    EXPECT_EQ(doc_first_object(prog().doc, 1)->action, 5);
    // Read Only sets its bit and keeps the others.
    send(mid_change_read_only);
    EXPECT_EQ(doc_first_object(prog().doc, 2)->flags, 1 | 8);
    // Sent again, the flags stay at 1 | 8, which is 9. A command that flipped the bit would give 1
    // here.
    send(mid_change_read_only);
    EXPECT_EQ(doc_first_object(prog().doc, 2)->flags, 1 | 8);
    EXPECT_EQ(undo_name(), "Change");
    EXPECT_TRUE(boxes().shown.empty());
}

// Each command needs its own kind of mark. A marked shape does not count for commands on objects,
// links or a region, and a marked object does not count for commands on shapes.
TEST_F(MenuCommandsTest, CommandsOnMarkedItemsRefuseWhenNothingFittingIsMarked) {
    add_object(1, "O");
    add_shape(5, 1, 0, 10, 10, 0);
    mark_shape(5);
    struct Case {
        int32_t id;
        const char* text;
    };
    const Case cases[] = {
        {mid_change_read_only, "Mark one or more Objects"},  {mid_same_id, "Mark one or more Objects"},
        {mid_distribute, "First mark two or more Objects"},  {mid_same_label, "Mark one or more Links"},
        {mid_default_curvature, "Mark one or more Links"},   {mid_capture_region, "Mark region to be captured and try again"},
    };
    for (const Case& c : cases) {
        boxes().shown.clear();
        send(c.id);
        EXPECT_EQ(boxes().texts(), std::vector<std::string>({c.text})) << c.id;
    }
    // A refused pick must not stay armed, or the user's next ordinary click would be taken as its
    // answer.
    EXPECT_TRUE(prog().registry.same_as.empty());
    prog().registry.marked_shape.clear();
    mark(1);
    boxes().shown.clear();
    send(mid_same_shape_height);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>({"Mark one or more Shapes"}));
    boxes().shown.clear();
    // No shape is marked at this point, which is below the two that Group needs.
    send(mid_group);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>({"First mark 2 or more Shapes"}));
}

TEST_F(MenuCommandsTest, PicksAndInsertionsWaitForTheNextClickOneAtATime) {
    add_object(1, "O");
    mark(1);
    send(mid_same_id);
    send(mid_same_object_size);
    // Two picks were sent and one record waits, so the picks do not pile up.
    ASSERT_EQ(prog().registry.same_as.size(), 1u);
    EXPECT_EQ(prog().registry.same_as.first()->kind, 1);
    EXPECT_EQ(prog().registry.same_as.first()->variant, 1);
    add_shape(5, 1, 0, 10, 10, 0);
    mark_shape(5);
    send(mid_same_shape_height);
    send(mid_same_shape_width);
    // The pick for shapes has taken the place of the pick for objects that was still waiting: the
    // kind went from 1 to 3 and the list still holds one record.
    ASSERT_EQ(prog().registry.same_as.size(), 1u);
    EXPECT_EQ(prog().registry.same_as.first()->kind, 3);
    EXPECT_EQ(prog().registry.same_as.first()->variant, 2);
    send(mid_insert_object);
    send(mid_insert_object);
    ASSERT_EQ(prog().registry.create_obj_later.size(), 1u);
    EXPECT_EQ(prog().registry.create_obj_later.first()->text, "");
    // Insert Picture: the chosen file waits, and the Picture tool is taken.
    // The file chooser stands in for the Picture Browser, which its own
    // tests drive.
    prog().services.picture_browser = nullptr;
    // One answer is put in the queue, for the first Insert Picture. The second one below finds
    // none left and so counts as cancelled.
    choosers_->files.push_back(path("cat.bmp"));
    send(mid_insert_picture);
    EXPECT_EQ(prog().registry.create_obj_later.first()->text, path("cat.bmp"));
    // 169 is the number that a picture object carries as its shape, as the Insert Picture test
    // further down shows.
    EXPECT_EQ(furniture_.calls.back(), (RecordingFurniture::Call{1, 4, 169}));
    // Cancelled, it arms nothing new.
    send(mid_insert_object);
    send(mid_insert_picture);
    EXPECT_EQ(prog().registry.create_obj_later.first()->text, "");
}

// Grouping takes the marked shapes of the current level out of the table and appends them under
// one new id, so it also changes their place in the table order.
TEST_F(MenuCommandsTest, GroupAndUngroupGiveTheMarkedShapesOneIdAndThenOneEach) {
    add_shape(1, 1, 0, 10, 10, 0);
    add_shape(2, 1, 20, 10, 30, 0);
    add_shape(3, 2, 40, 10, 50, 0);
    add_shape(4, 1, 60, 10, 70, 0);
    add_shape(0, 1, -5, 80, 80, -5, 0);
    // Marked out of id order, to show that the order of the marks decides. Shape 3 is marked too
    // but lies on level 2, so it is left out of the group.
    for (uint16_t id : {4, 1, 3}) mark_shape(id);
    file_clear_document_changed(prog());
    send(mid_group);
    // The region went; 2 and 3 (another level) stay; 4 and 1 share a new id
    // at the end, in the order of the marks.
    std::vector<uint16_t> ids = shape_ids();
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], 3);
    const uint16_t g = ids[2];
    EXPECT_EQ(ids[3], g);
    EXPECT_TRUE(g != 1 && g != 2 && g != 3 && g != 4);
    // Left edge 0 belongs to the former shape 1 and 60 to the former shape 4. The last record is
    // therefore shape 1, which was marked after shape 4.
    EXPECT_EQ(prog().doc.s.last()->left, 0);
    // The flag and the shared id go together: every member has the flag and no other shape does.
    for (const SRec& s : prog().doc.s.each()) EXPECT_EQ((s.fill_pen & shape_flag_grouped) != 0, s.id == g);
    EXPECT_TRUE(prog().registry.marked_shape.empty());
    EXPECT_TRUE(file_document_changed(prog()));
    // "-" is the name shown when there is no step to undo, so Group cannot be taken back with
    // Undo.
    EXPECT_EQ(undo_name(), "-");
    // Ungroup needs two marks too; the group marked once per member splits.
    mark_shape(g);
    mark_shape(g);
    send(mid_ungroup);
    ids = shape_ids();
    ASSERT_EQ(ids.size(), 4u);
    // Both former members get new ids; neither the old ones nor the group's id is expected to
    // return.
    EXPECT_NE(ids[2], ids[3]);
    EXPECT_NE(ids[2], g);
    for (const SRec& s : prog().doc.s.each()) EXPECT_EQ(s.fill_pen & shape_flag_grouped, 0);
    EXPECT_TRUE(prog().registry.marked_shape.empty());
}

TEST_F(MenuCommandsTest, CaptureBitmapPutsThePictureOfTheViewOnTheClipboard) {
    window_->show();
    auto* view = dynamic_cast<ViewWidget*>(view_get_view_inst(prog()));
    ASSERT_NE(view, nullptr);
    send(mid_capture_window);
    std::optional<QImage> shot = clip_get_bitmap();
    ASSERT_TRUE(shot);
    // The picture is counted in device pixels, so on a screen with a scale of 2 it is twice the
    // view's size in each direction.
    EXPECT_EQ(shot->size(), view->size() * view->devicePixelRatioF());
    // A region drawn from its lower right corner to its upper left one, with
    // a mark outside it: the mark goes, the region's part of the view is taken.
    clip_clear();
    add_object(1, "O");
    mark(1);
    const Mapping& m = view->draw_context().mapping();
    // The corners are chosen as pixels and turned into diagram points, because the region is
    // stored in diagram units and mapped back when it is captured.
    const Pnt a = m.to_logical(Pnt{10, 10}), b = m.to_logical(Pnt{60, 40});
    add_shape(0, 1, b.x, b.y, a.x, a.y, 0);
    send(mid_capture_region);
    shot = clip_get_bitmap();
    ASSERT_TRUE(shot);
    // Both edge pixels belong to the picture: from 10 to 60 is 51 pixels and from 10 to 40 is 31.
    // The tolerance of 1 covers the rounding on the way to diagram units and back.
    EXPECT_NEAR(shot->width() / view->devicePixelRatioF(), 51, 1);
    EXPECT_NEAR(shot->height() / view->devicePixelRatioF(), 31, 1);
    EXPECT_TRUE(prog().registry.marked_obj.empty());
    EXPECT_TRUE(boxes().shown.empty());
}

// Without a VornEmail setting the item uses an address built into the program; a setting takes its
// place. The value must be one address and nothing more before it is handed to the desktop.
TEST_F(MenuCommandsTest, TheMailItemOpensOnlyOnePlainAddress) {
    send(mid_mail);
    EXPECT_EQ(opened_, std::vector<std::string>({"mailto:feedback@vornpad.org"}));
    opened_.clear();
    file_set_setting_string(prog(), "VornEmail", "ideas@example.org");
    send(mid_mail);
    EXPECT_EQ(opened_, std::vector<std::string>({"mailto:ideas@example.org"}));
    // In a mailto address a question mark begins header fields such as a body, and a comma adds a
    // second recipient, so these values would ask for more than a mail to one address. Others have
    // a blank, no domain, a domain that starts with a hyphen, or a quoted name.
    for (const char* bad : {"a@b.org?attach=/etc/passwd", "a@b.org,c@d.org", "a b@c.org", "", "a@", "a@-b.org",
                            "a@b.org&body=x", "\"a\"@b.org"}) {
        opened_.clear();
        boxes().shown.clear();
        file_set_setting_string(prog(), "VornEmail", bad);
        send(mid_mail);
        EXPECT_TRUE(opened_.empty()) << bad;
        // A refused address is reported in one box instead of being dropped silently.
        EXPECT_EQ(boxes().shown.size(), 1u) << bad;
    }
}

// The desktop picks a program by the scheme of what it is given. Another scheme, a plain file path
// or a host with a blank in it must therefore never reach the opener.
TEST_F(MenuCommandsTest, TheWebItemOpensOnlyAWebAddress) {
    file_set_setting_string(prog(), "VornWeb", "https://example.org/vorn");
    send(mid_open_web);
    EXPECT_EQ(opened_, std::vector<std::string>({"https://example.org/vorn"}));
    opened_.clear();
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "https://exa mple.org", "/bin/sh"}) {
        file_set_setting_string(prog(), "VornWeb", bad);
        send(mid_open_web);
        EXPECT_TRUE(opened_.empty()) << bad;
    }
    // During a slide show neither item does anything.
    menu_check(prog(), mid_start_slideshow, 1);
    // A web address that is accepted otherwise, so that the empty list below is due to the slide
    // show and not to the bad value left by the loop.
    file_set_setting_string(prog(), "VornWeb", "https://example.org/");
    send(mid_open_web);
    send(mid_mail);
    EXPECT_TRUE(opened_.empty());
    menu_check(prog(), mid_start_slideshow, 0);
}

// The desktop can fail in two ways: it refuses at once, or it takes the address and its program
// fails afterwards. Both have to lead to the same report.
TEST_F(MenuCommandsTest, TheWebAndMailItemsReportADesktopThatCannotOpenTheAddress) {
    file_set_setting_string(prog(), "VornWeb", "https://example.org/vorn");
    file_set_setting_string(prog(), "VornEmail", "ideas@example.org");
    struct Case {
        int32_t id;
        bool refused_at_once;  // else its program fails later
        const char* report;
    };
    const Case cases[] = {
        {mid_open_web, true, "Opening File (https://example.org/vorn) ErrNo=10031"},
        {mid_open_web, false, "Opening File (https://example.org/vorn) ErrNo=10031"},
        {mid_mail, true, "Opening File (mailto:ideas@example.org) ErrNo=10031"},
        {mid_mail, false, "Opening File (mailto:ideas@example.org) ErrNo=10031"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        boxes().shown.clear();
        // Emptied for each case, so that the callback found below was handed over by this command
        // and not by the one before.
        later_failure_ = nullptr;
        open_answer_ = !c.refused_at_once;
        send(c.id);
        if (!c.refused_at_once) {
            // Taken: nothing to say until the desktop's program fails.
            EXPECT_TRUE(boxes().shown.empty());
            ASSERT_TRUE(later_failure_);
            // Runs the failure after the command has returned, so the callback must hold the
            // address itself in order to name it in the report.
            later_failure_();
        }
        ASSERT_EQ(boxes().shown.size(), 1u);
        // rfind with position 0 finds the text just at the very start, which makes this a test of
        // the beginning; whatever follows the error number is left open.
        EXPECT_EQ(boxes().shown[0].text.rfind(c.report, 0), 0u) << boxes().shown[0].text;
    }
}

// Turning gravity on sets a shape grid of 1 to 0 and says so. A grid of 10 is kept without a
// message.
TEST_F(MenuCommandsTest, GravityTurnsAShapeGridOfOneOff) {
    doc_set_param(prog(), param_snap_shapes, 1);
    send(mid_gravity);
    EXPECT_EQ(menu_is_checked(prog(), mid_gravity), 1);
    EXPECT_EQ(doc_get_param(prog().doc, param_snap_shapes), 0);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>({"Shape Snap is now O"}));
    // Switches gravity off again, so that the next command turns it on with the grid at 10.
    send(mid_gravity);
    doc_set_param(prog(), param_snap_shapes, 10);
    send(mid_gravity);
    EXPECT_EQ(doc_get_param(prog().doc, param_snap_shapes), 10);
    EXPECT_EQ(boxes().shown.size(), 1u);
}

// The state is kept in the document's parameter and shown as a check mark in the menu, and sending
// the command again must clear both.
TEST_F(MenuCommandsTest, HidingLinksStoresItInTheDocumentAndRemovesEveryMark) {
    add_object(1, "A");
    mark(1);
    file_clear_document_changed(prog());
    send(mid_links_hidden);
    EXPECT_EQ(doc_get_param(prog().doc, param_links_hidden), 1);
    EXPECT_TRUE(prog().registry.marked_obj.empty());
    EXPECT_TRUE(file_document_changed(prog()));
    send(mid_links_hidden);
    EXPECT_EQ(doc_get_param(prog().doc, param_links_hidden), 0);
    EXPECT_EQ(menu_is_checked(prog(), mid_links_hidden), 0);
}

TEST_F(MenuCommandsTest, ScrollbarsMakeANewViewThatKeepsTheUnsavedDocument) {
    add_object(7, "Kept");
    file_mark_document_changed(prog());
    const std::string name = current();
    // A QPointer turns null when its widget is destroyed, so the test can tell that the old view
    // is really gone without touching freed memory.
    QPointer<QWidget> before = dynamic_cast<QWidget*>(view_get_view_inst(prog()));
    ASSERT_TRUE(before);
    send(mid_scrollbars);
    EXPECT_EQ(menu_is_checked(prog(), mid_scrollbars), 1);
    EXPECT_FALSE(before);
    // Asked for again, since the pointer taken before the switch no longer leads to a view.
    auto* after = dynamic_cast<QWidget*>(view_get_view_inst(prog()));
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(after->findChildren<QScrollBar*>().isEmpty());
    EXPECT_TRUE(has_object(7));
    EXPECT_TRUE(file_document_changed(prog()));
    EXPECT_EQ(current(), name);
    // Nothing may be left waiting here once the new view is in place.
    EXPECT_TRUE(prog().registry.suspend_consult.empty());
}

TEST_F(MenuCommandsTest, GoalObjectWithoutAGoalOpensFileInformation) {
    ModalCloser closer;
    // With no object 99 to go to, the command passes on to File Information, which shows one
    // dialog for the closer to close. The previous command's id tells that it was this dialog and
    // not another.
    doc_set_param(prog(), param_goal_object, 99);  // an object that is gone
    send(mid_goal_object);
    EXPECT_EQ(closer.closed, 1);
    EXPECT_EQ(app_prev_command(prog()), mid_information);
}

TEST_F(MenuCommandsTest, SwitchesFlipTheirMarks) {
    for (int32_t id : {mid_check_while_typing, mid_mark_effects, mid_mark_causes, mid_warn_duplicate_id,
                       mid_labels_hidden, mid_points_hidden}) {
        // The expected value is worked out from the state found, so the check holds for items that
        // start on as well as for those that start off. The second send puts the switch back.
        const int32_t before = menu_is_checked(prog(), id);
        send(id);
        EXPECT_EQ(menu_is_checked(prog(), id), 1 - before) << id;
        send(id);
        EXPECT_EQ(menu_is_checked(prog(), id), before) << id;
    }
    // One command leaves these two unchecked, so they are expected to be on at the start.
    for (int32_t id : {mid_warn_closed_loop, mid_wordwrap}) {
        send(id);
        EXPECT_EQ(menu_is_checked(prog(), id), 0) << id;
    }
    // This item is a choice and not a switch: sent twice it stays chosen, where a flip would have
    // taken the mark away.
    send(mid_mouse_position);
    send(mid_mouse_position);
    EXPECT_EQ(menu_checked_offset(prog(), mid_status_commands, 3), 1);
    EXPECT_EQ(menu_is_checked(prog(), mid_status_commands), 0);
}

TEST_F(MenuCommandsTest, SameIdAsTakesTheIdTextOfTheObjectClickedNext) {
    add_box(1, "Alpha");
    add_box(2, "Beta");
    add_box(3, "Gamma");
    mark(1);
    mark(3);
    ViewWidget* v = painted_view();
    ASSERT_NE(v, nullptr);
    send(mid_same_id);
    // This cursor shows that a pick is waiting; it has to go again once the click has been taken.
    EXPECT_EQ(platform_cursor_of(v->client()), 11114);
    click_at(v, middle_of(2));
    EXPECT_EQ(doc_first_object(prog().doc, 1)->id_text, "Beta");
    EXPECT_EQ(doc_first_object(prog().doc, 3)->id_text, "Beta");
    EXPECT_EQ(undo_name(), "Same ID");
    EXPECT_TRUE(prog().registry.same_as.empty());
    EXPECT_NE(platform_cursor_of(v->client()), 11114);
    // One Undo brings back both id texts, so the change to two objects is a single step.
    send(mid_undo);
    EXPECT_EQ(doc_first_object(prog().doc, 1)->id_text, "Alpha");
    EXPECT_EQ(doc_first_object(prog().doc, 3)->id_text, "Gamma");
}

TEST_F(MenuCommandsTest, ARightClickCancelsAPickAndChangesNothing) {
    add_box(1, "Alpha");
    add_box(2, "Beta");
    mark(1);
    ViewWidget* v = painted_view();
    ASSERT_NE(v, nullptr);
    send(mid_same_object_size);
    click_at(v, middle_of(2), Qt::RightButton);
    EXPECT_TRUE(prog().registry.same_as.empty());
    // The ordinary cursor is back, and the "-" below shows that cancelling left no undo step.
    EXPECT_EQ(platform_cursor_of(v->client()), 1);
    EXPECT_EQ(doc_first_object(prog().doc, 1)->id_text, "Alpha");
    EXPECT_EQ(undo_name(), "-");
}

TEST_F(MenuCommandsTest, SameHeightAsResizesTheMarkedShapeAfterTheShapeClickedNext) {
    add_shape(5, 1, 100, 100, 200, 60);   // 100 x 40
    add_shape(6, 1, 300, 140, 330, 60);   // 30 x 80
    mark_shape(5);
    ViewWidget* v = painted_view();
    ASSERT_NE(v, nullptr);
    send(mid_same_shape_height);
    // x 300 is the left edge of shape 6, and y 100 lies between its bottom 60 and its top 140.
    click_at(v, Pnt{300, 100});  // on its outline
    const SRec* s = doc_first_shape(prog().doc, 5);
    ASSERT_NE(s, nullptr);
    // The edges may be stored in either order, hence the absolute values and the min and max.
    // Shape 5 keeps its width of 100, its left edge at 100 and its top at 100; its height goes
    // from 40 to 80, so its lower edge comes to 20.
    EXPECT_EQ(std::abs(s->right - s->left), 100);
    EXPECT_EQ(std::abs(s->top - s->bottom), 80);
    EXPECT_EQ(std::min(s->left, s->right), 100);
    EXPECT_EQ(std::max(s->top, s->bottom), 100);
    EXPECT_EQ(undo_name(), "Same Ht");
}

namespace {

// Answers the list choice a command asks for, and records the question.
class ScriptedList : public ListPrompter {
public:
    // Answers at once without showing a list and ignores the entries offered. The number of titles
    // is thus the number of questions asked.
    std::optional<int32_t> choose_from_list(const std::string& title, const std::vector<std::string>&,
                                            int32_t) override {
        titles.push_back(title);
        return answer;
    }
    // No value stands for a list that the user closed without choosing.
    std::optional<int32_t> answer;
    std::vector<std::string> titles;
};

}  // namespace

TEST_F(MenuCommandsTest, ConnectLinksTheMarkedObjectsByItsPatternInMarkingOrder) {
    using Links = std::vector<std::pair<uint16_t, uint16_t>>;
    struct Case {
        int32_t id;
        std::optional<int32_t> chosen;  // the answer to "Select link pattern"
        Links links;
    };
    // The objects are marked 3, 1, 2, so A is 3, B is 1 and C is 2. "A-B, A-C" gives 3 to 1 and 3
    // to 2, while the chain gives 3 to 1 and 1 to 2. Ids in rising order could not tell marking
    // order from id order.
    const Case cases[] = {
        {mid_connect_ab_ac, {}, {{3, 1}, {3, 2}}},
        {mid_connect_abc, {}, {{3, 1}, {1, 2}}},
        {mid_connect_ba_ca, {}, {{1, 3}, {2, 3}}},
        {mid_connect_ab, 1, {{3, 1}, {1, 2}}},
        {mid_connect_ab, std::nullopt, {}},
    };
    ScriptedList list;
    prog().services.list_prompter = &list;
    for (uint16_t id : {1, 2, 3}) add_box(id, "O");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        prog().doc.b.clear();
        prog().registry.marked_obj.clear();
        for (uint16_t id : {3, 1, 2}) mark(id);
        list.answer = c.chosen;
        list.titles.clear();
        send(c.id);
        Links made;
        for (const BRec& b : prog().doc.b.each()) made.emplace_back(b.from, b.to);
        EXPECT_EQ(made, c.links);
        // With three objects marked, plain A-B is ambiguous and asks for the pattern; the other
        // commands already name theirs.
        EXPECT_EQ(list.titles.size(), c.id == mid_connect_ab ? 1u : 0u);
        // The marks go even when the question was cancelled and no link was made.
        EXPECT_TRUE(prog().registry.marked_obj.empty());
        if (!c.links.empty()) EXPECT_EQ(undo_name(), "Create Link");
    }
    // Two marked: A-B without a question.
    prog().doc.b.clear();
    mark(2);
    mark(1);
    list.titles.clear();
    send(mid_connect_ab);
    ASSERT_EQ(prog().doc.b.size(), 1u);
    EXPECT_EQ(prog().doc.b.first()->from, 2);
    EXPECT_TRUE(list.titles.empty());
    // The prompter is a local of this test, so the service must let go of it before it is
    // destroyed.
    prog().services.list_prompter = nullptr;
}

TEST_F(MenuCommandsTest, InsertCreatesAnObjectWhereTheUserClicksNext) {
    ViewWidget* v = painted_view();
    ASSERT_NE(v, nullptr);
    const size_t before = prog().doc.j.size();
    send(mid_insert_object);
    EXPECT_EQ(platform_cursor_of(v->client()), 11116);
    click_at(v, Pnt{400, -300});
    // The label box opens on the new object; Enter takes what was typed.
    LabelBoxWindow* box = textbox_window(prog());
    ASSERT_TRUE(box);
    box->edit()->setText("Made");
    // Sending another command while the label box is open makes the box hand over its text first,
    // so the object has its name when the table is read.
    send(mid_centralize);
    ASSERT_EQ(prog().doc.j.size(), before + 1);
    const JRec& made = *prog().doc.j.last();
    EXPECT_EQ(made.id_text, "Made");
    EXPECT_EQ(made.level, 1);
    EXPECT_TRUE(prog().registry.create_obj_later.empty());
    // A right click cancels the next one.
    send(mid_insert_object);
    // The right click ends the waiting insertion: the count stays where the first insertion left
    // it.
    click_at(v, Pnt{600, -300}, Qt::RightButton);
    EXPECT_EQ(prog().doc.j.size(), before + 1);
    EXPECT_TRUE(prog().registry.create_obj_later.empty());
}

TEST_F(MenuCommandsTest, InsertPictureCreatesAPictureObjectOfTheChosenFile) {
    const std::string picture = path("photo.bmp");
    // A real picture file is written, so that the command and the view have something to load.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(picture), "BMP"));
    ViewWidget* v = painted_view();
    ASSERT_NE(v, nullptr);
    prog().services.picture_browser = nullptr;  // the file chooser in its place
    choosers_->files.push_back(picture);
    send(mid_insert_picture);
    click_at(v, Pnt{400, -300});
    const JRec& made = *prog().doc.j.last();
    EXPECT_EQ(made.shape, 169);
    // 12 is the action that "No Action" sets in the Change test above.
    EXPECT_EQ(made.action, 12);
    EXPECT_EQ(made.ext, picture);
    // The Picture tool stays the current object tool after the insertion,
    // for the objects made by later clicks: nothing selects another.
    std::optional<int32_t> object_tool;
    // The calls are in order, so the last one that matches decides which object tool is current at
    // the end.
    for (const RecordingFurniture::Call& c : furniture_.calls)
        if (c[0] == 1 && c[1] == 4) object_tool = c[2];
    EXPECT_EQ(object_tool, 169);
}

}  // namespace vp::test
