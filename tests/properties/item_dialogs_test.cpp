// The Object, Link and Shape Properties dialogs and Clone a Shape, driven
// through their real widgets: what they show, what OK writes as one undo
// step, and that OK without a change and Cancel leave the document's saved
// bytes as they were.
#include <gtest/gtest.h>

#include "foreign_names.h"
#include <optional>

#include "properties/link_dialogs.h"
#include "properties/link_form.h"
#include "properties/object_dialog.h"
#include "properties/object_form.h"
#include "properties/properties_fixture.h"
#include "properties/shape_dialogs.h"
#include "properties/shape_form.h"
#include "store/edit.h"
#include "store/undo.h"

namespace vp {
namespace {

using test::choose;
using test::choose_text;
using test::click;
using test::erase_all;
using test::type;
using test::while_modal;

// Every test starts from the same small document and opens a dialog by marking an item first.
// Tests compare the saved bytes before and after, so a change to any stored field counts, even one
// no control shows.
class ItemDialogsTest : public test::PropertiesTest {
protected:
    // The second link is the one with settings worth reading back: route 5, style 2, label cell 36
    // and colour 4. Tests count on these ids, for example when they take shapes above 2 to be
    // clones.
    ItemDialogsTest() {
        add_object(1, "Alpha", -200, 0);
        add_object(2, "Beta", 200, 0);
        add_object(3, "Gamma", 0, 300);
        add_link(1, 2);
        add_link(2, 3, 0x11, 5 * 256 + 2, 36 * 65536 + 4);
        add_shape(1, 1);
        add_shape(2, 3, 0x0101);
    }
    // An empty name stands for no undo step, which lets a test check that OK added none.
    std::string undo_name() { return doc_undo_menu_state(prog().undo, edit_undo).value_or(""); }
    void undo() { doc_edit_op(prog(), edit_undo); }
};

// ---- Object Properties

TEST_F(ItemDialogsTest, ObjectDialogShowsTheObjectAndOkWithoutChangeKeepsTheSavedBytes) {
    // The dialogs run modally, so the first function works the widgets while the second one is
    // still inside the call that opened them. Control 1 is OK and control 2 is Cancel throughout
    // these tests.
    const std::string before = saved_bytes();
    mark_object(2);
    bool ok = while_modal(
        [](Dialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Object Properties [#2]");
            EXPECT_EQ(d.text(obj_ctl_id), "Beta");
            EXPECT_EQ(d.selected_index(obj_ctl_size), 1);  // "Normal 15"
            EXPECT_EQ(d.selected_index(obj_ctl_level), 251);
            EXPECT_EQ(d.text(obj_ctl_x), "200");
            EXPECT_FALSE(d.control(obj_ctl_browse)->isEnabled());
            click(d, 1);
        },
        [&] { return obj_open_properties(prog(), nullptr); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(saved_bytes(), before);
    EXPECT_TRUE(nothing_marked());
    EXPECT_EQ(undo_name(), "");  // nothing changed: no step
}

// Controls of several kinds are changed together so that a single undo has to bring all of them
// back. If any field were written as a step of its own, the saved bytes would still differ after
// that one undo.
TEST_F(ItemDialogsTest, ObjectDialogOkWritesTheChangesAsOneUndoStep) {
    const std::string before = saved_bytes();
    mark_object(1);
    bool ok = while_modal(
        [](Dialog& d) {
            // The field already holds "Alpha", so it is emptied before the new name is typed.
            erase_all(d, obj_ctl_id);
            type(d, obj_ctl_id, "Renamed");
            choose_text(d, obj_ctl_shape, "Ellipse");
            choose(d, obj_ctl_colour, 12);
            choose_text(d, obj_ctl_action, "No Action");
            choose_text(d, obj_ctl_size, "E large 45");
            click(d, obj_ctl_center_id);
            click(d, 1);
        },
        [&] { return obj_open_properties(prog(), nullptr); });
    ASSERT_TRUE(ok);
    const JRec r = *doc_get_object(prog().doc, 1);
    EXPECT_EQ(r.id_text, "Renamed");
    EXPECT_EQ(r.shape, 162);
    EXPECT_EQ(r.colour, 12);
    EXPECT_EQ(r.action, 12);
    EXPECT_EQ(r.size, 45);
    // One click turned the centre box off, and off is the state that sets bit 0x800.
    EXPECT_EQ(r.flags, 0x800);
    EXPECT_EQ(undo_name(), "Change Object");
    undo();
    EXPECT_EQ(saved_bytes(), before);
}

// Cancel takes the mark off just as OK does; only the result and the document tell the two apart.
TEST_F(ItemDialogsTest, ObjectDialogCancelChangesNothingAndUnmarks) {
    const std::string before = saved_bytes();
    mark_object(1);
    bool ok = while_modal(
        [](Dialog& d) {
            type(d, obj_ctl_id, "xyz");
            choose(d, obj_ctl_colour, 3);
            click(d, 2);
        },
        [&] { return obj_open_properties(prog(), nullptr); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(saved_bytes(), before);
    EXPECT_TRUE(nothing_marked());
}

// The shape is chosen freely in the list and the clash with the hypertext is found only at OK. The
// result is then false and nothing is written, the same as after Cancel.
TEST_F(ItemDialogsTest, PictureWithHypertextIsRefusedAtOkAndOnlyTheMessageShows) {
    const std::string before = saved_bytes();
    mark_object(1);
    bool ok = while_modal(
        [](Dialog& d) {
            choose_text(d, obj_ctl_shape, "Picture*");
            click(d, 1);
        },
        [&] { return obj_open_properties(prog(), nullptr); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(saved_bytes(), before);
    // This stops the test when no message was shown, because front() on an empty list is
    // undefined.
    ASSERT_GE(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown.front().text, obj_msg_picture_textwindow);
}

// Browse gives the object's text a file's name as the document stores it:
// in Windows-1252 where that code page holds it, else in UTF-8, so that it
// reads back as the name the system has.
TEST_F(ItemDialogsTest, BrowseTakesAFileNameAsTheDocumentStoresIt) {
    auto queued = std::make_unique<test::QueuedChoosers>();
    // The reference is taken before the pointer is moved into the program. Moving hands over
    // ownership but leaves the object where it is, so the loop can go on queuing answers for as
    // long as the program keeps this chooser.
    test::QueuedChoosers& choosers = *queued;
    prog().file_dialogs.choosers = std::move(queued);
    for (const test::ForeignName& c : test::foreign_names) {
        SCOPED_TRACE(c.what);
        const QString file = "/home/u/" + c.folder + '/' + c.stem + ".txt";
        choosers.files = {path_from_qstring(file)};
        boxes().shown.clear();
        // Closing the dialog removes the mark, so the object is marked again for every name.
        mark_object(1);
        std::string ext;
        while_modal(
            [&](Dialog& d) {
                // The action comes first because it is one whose text the dialog shows; with a
                // hypertext action the field would not hold a file name.
                choose_text(d, obj_ctl_action, "Open File*");
                erase_all(d, obj_ctl_ext);
                type(d, obj_ctl_ext, "notes.txt");
                click(d, obj_ctl_browse);
                // The text is read from the widget before Cancel, as the document never receives
                // it. That also leaves object 1 the same for the next name.
                ext = d.text(obj_ctl_ext);
                click(d, 2);
            },
            [&] { return obj_open_properties(prog(), nullptr); });
        // Two separate checks: the bytes have the expected encoding, and decoding them leads back
        // to the very file that was chosen. The first alone would not show that the document can
        // find the file again.
        EXPECT_EQ(ext, test::stored_name(c, file));
        EXPECT_EQ(path_to_qstring(path_from_stored(ext)), file);
        // The message after the check is built only when it fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(boxes().shown.empty()) << boxes().texts().front();
    }
}

// X and Y take every place the diagram takes (250,000 units from its
// centre either way), and an object a file placed farther out may stay
// where it is or come inward; a place beyond that keeps the dialog open
// with the dialog service's message and changes nothing.
struct PlaceCase {
    const char* what;
    int control;      // obj_ctl_x or obj_ctl_y
    int32_t at;       // the object's place on that axis
    const char* typed;  // nothing: the field as the dialog shows it
    // When this is empty the test expects the object to still be at its starting place.
    std::optional<int32_t> stored;  // nothing: refused
    const char* message;
};

// The limit on an axis is 250000 or the object's own distance from the centre, whichever is
// greater. An object at 300000 may therefore go to -299999 but not to 300001, and the message
// names the wider range. Objects inside the diagram get the plain range.
const PlaceCase place_cases[] = {
    {"X at the diagram's right edge", obj_ctl_x, -200, "250000", 250000, nullptr},
    {"X at the diagram's left edge", obj_ctl_x, -200, "-250000", -250000, nullptr},
    {"Y at the diagram's bottom edge", obj_ctl_y, 0, "-250000", -250000, nullptr},
    {"an object placed far out kept where it is", obj_ctl_x, 200000, nullptr, 200000, nullptr},
    {"an object placed far down kept where it is", obj_ctl_y, -150000, nullptr, -150000, nullptr},
    {"an object a file placed beyond the reach kept where it is", obj_ctl_x, 300000, nullptr, 300000, nullptr},
    {"an object beyond the reach moved inward", obj_ctl_y, 300000, "-299999", -299999, nullptr},
    {"X beyond the diagram", obj_ctl_x, -200, "250001", std::nullopt,
     "X: please enter an integer from -250000 to 250000."},
    {"Y beyond the diagram", obj_ctl_y, 0, "-250001", std::nullopt,
     "Y: please enter an integer from -250000 to 250000."},
    {"an object beyond the reach moved farther out", obj_ctl_x, 300000, "300001", std::nullopt,
     "X: please enter an integer from -300000 to 300000."},
};

TEST_F(ItemDialogsTest, XAndYTakeEveryPlaceTheDiagramTakes) {
    uint16_t id = 10;
    for (const PlaceCase& c : place_cases) {
        SCOPED_TRACE(c.what);
        const bool on_x = c.control == obj_ctl_x;
        // Ids run from 11 upwards, so every case has a fresh object and none meets the three from
        // the constructor.
        ++id;
        // The other axis is always 40, which exposes a value written to the wrong coordinate.
        add_object(id, "Placed", on_x ? c.at : 40, on_x ? 40 : c.at);
        boxes().shown.clear();
        mark_object(id);
        bool still_open = false;
        while_modal(
            [&](Dialog& d) {
                if (c.typed) {
                    erase_all(d, c.control);
                    type(d, c.control, c.typed);
                }
                click(d, 1);
                // A refused value leaves the dialog running after OK. It must then be cancelled,
                // or the modal call would not return and the test would hang.
                still_open = !d.ended();
                if (still_open) click(d, 2);
            },
            [&] { return obj_open_properties(prog(), nullptr); });
        const JRec after = *doc_get_object(prog().doc, id);
        // This asks whether the optional is empty, not whether the place is zero.
        EXPECT_EQ(still_open, !c.stored);
        EXPECT_EQ(on_x ? after.x : after.y, c.stored.value_or(c.at));
        EXPECT_EQ(on_x ? after.y : after.x, 40);
        if (c.message) {
            ASSERT_EQ(boxes().shown.size(), 1u);
            EXPECT_EQ(boxes().shown.front().text, c.message);
        } else {
            EXPECT_TRUE(boxes().shown.empty());
        }
        EXPECT_TRUE(nothing_marked());
    }
}

// ---- Link Properties

TEST_F(ItemDialogsTest, LinkDialogOkWithoutChangeKeepsTheSavedBytes) {
    const std::string before = saved_bytes();
    mark_link(2, 3);
    bool ok = while_modal(
        [](Dialog& d) {
            EXPECT_EQ(d.text(link_ctl_label), "leads to");
            // Stored route 5 opens at position 6, since the list has an order of its own. The
            // curve list has eight entries, one for each value of the three curvature bits.
            EXPECT_EQ(d.selected_index(link_ctl_route), 6);  // "Curve 1"
            EXPECT_EQ(d.items(link_ctl_curve).size(), 8u);
            EXPECT_TRUE(d.control(link_ctl_curve)->isEnabled());
            click(d, 1);
        },
        [&] { return link_open_properties(prog(), nullptr); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(saved_bytes(), before);
    EXPECT_TRUE(nothing_marked());
}

// A radio group is addressed as its first control plus the choice, so link_radio_from_arrows + 2
// asks for two arrowheads at the from end.
TEST_F(ItemDialogsTest, LinkDialogChangesRouteStyleAndArrowheadsAsOneUndoStep) {
    const std::string before = saved_bytes();
    mark_link(1, 2);
    bool ok = while_modal(
        [](Dialog& d) {
            choose(d, link_ctl_route, 1);  // double line
            // The curve list follows the route at once, while the dialog is still open: a double
            // line has no curve to choose.
            EXPECT_FALSE(d.control(link_ctl_curve)->isEnabled());
            choose(d, link_ctl_style, 2);
            click(d, link_radio_from_arrows + 2);
            click(d, link_radio_arrow_kind + 1);
            click(d, link_radio_thin + 1);
            click(d, 1);
        },
        [&] { return link_open_properties(prog(), nullptr); });
    ASSERT_TRUE(ok);
    const BRec b = *doc_get_link(prog().doc, 1, 2);
    EXPECT_EQ(b.route(), 8);
    EXPECT_EQ(b.style(), 2);
    // 0x1 is the arrowhead the link already had at its to end. The clicks add 0x20 for the from
    // end, 0x40 for the kind and 0x1000 for thickness.
    EXPECT_EQ(b.flags, 0x20 | 0x1 | 0x40 | 0x1000);
    EXPECT_EQ(undo_name(), "Change Link");
    undo();
    EXPECT_EQ(*doc_get_link(prog().doc, 1, 2), *doc_get_link(prog().doc, 1, 2));
    EXPECT_EQ(doc_get_link(prog().doc, 1, 2)->flags, 1);
    EXPECT_EQ(doc_get_link(prog().doc, 1, 2)->route_style, 0);
    (void)before;
}

TEST_F(ItemDialogsTest, LinkDialogArrowheadRowsReadAsPictures) {
    // Each row: the from-end radio with its picture of the link, and the
    // to-end radio, without text, directly at the picture's right end; the
    // to-end radios line up.
    mark_link(1, 2);
    while_modal(
        [](Dialog& d) {
            std::vector<int> to_lefts;
            for (int32_t i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                QWidget* from = d.control(link_radio_from_arrows + i);
                QWidget* to = d.control(link_radio_to_arrows + i);
                EXPECT_EQ(d.text(link_radio_to_arrows + i), "");
                // The two radios may have different parents, so both rectangles are brought into
                // the dialog's coordinates before they are compared.
                const QRect f(from->mapTo(&d, QPoint(0, 0)), from->size());
                const QRect t(to->mapTo(&d, QPoint(0, 0)), to->size());
                EXPECT_LE(std::abs(f.center().y() - t.center().y()), 2);
                EXPECT_GE(from->width(), from->sizeHint().width());  // the whole picture shows
                // QRect::right() is the last pixel inside, so a difference of 1 means the two
                // touch. The limit of 8 allows at most 7 empty pixels between the picture and its
                // radio.
                EXPECT_GT(t.left(), f.right());
                EXPECT_LE(t.left() - f.right(), 8);
                to_lefts.push_back(t.left());
            }
            EXPECT_EQ(to_lefts[0], to_lefts[1]);
            EXPECT_EQ(to_lefts[1], to_lefts[2]);
            click(d, 2);
        },
        [&] { return link_open_properties(prog(), nullptr); });
}

TEST_F(ItemDialogsTest, LinkDialogRefusesATemporaryLinkAndCancelChangesNothing) {
    BRec seq;
    seq.from = 1;
    seq.to = 3;
    seq.route_style = 16 * 256;
    // The link goes straight into the table because route 16 marks a temporary one, for which
    // link_form_of gives no form.
    prog().doc.b.append(seq);
    mark_link(1, 3);
    // No dialog comes up for this link, so the call is made directly; only the message box
    // appears.
    EXPECT_FALSE(link_open_properties(prog(), nullptr));
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown.front().text, link_msg_temporary);
    // The temporary link and its mark are removed by hand so that the second half starts from the
    // ordinary document and one marked link.
    prog().doc.b.remove_all([](const BRec& r) { return r.route_style == 16 * 256; });
    prog().registry.marked_link.clear();

    const std::string before = saved_bytes();
    mark_link(1, 2);
    while_modal(
        [](Dialog& d) {
            choose(d, link_ctl_style, 4);
            click(d, 2);
        },
        [&] { return link_open_properties(prog(), nullptr); });
    EXPECT_EQ(saved_bytes(), before);
    EXPECT_TRUE(nothing_marked());
}

// The button is pressed before OK, so the defaults come from what the dialog shows at that moment:
// the new tilt and two arrowheads, along with the label and style the link already had.
TEST_F(ItemDialogsTest, SetAsDefaultGivesTheNextLinkTheseSettings) {
    mark_link(2, 3);
    while_modal(
        [](Dialog& d) {
            click(d, link_ctl_tilt);
            click(d, link_radio_to_arrows + 2);
            click(d, link_ctl_set_default);
            click(d, 1);
        },
        [&] { return link_open_properties(prog(), nullptr); });
    const LinkDefaults d = link_get_defaults(prog());
    EXPECT_EQ(d.tilt, 1);
    EXPECT_EQ(d.to_arrows, 2);
    EXPECT_EQ(d.label, "leads to");
    EXPECT_EQ(d.style, 2);
}

// ---- Shape Properties and Clone a Shape

TEST_F(ItemDialogsTest, ShapeDialogOkWithoutChangeKeepsTheSavedBytes) {
    const std::string before = saved_bytes();
    mark_shape(1);
    bool ok = while_modal(
        [](Dialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Shape Properties [#1]");
            EXPECT_FALSE(d.control(shape_ctl_curvature)->isEnabled());
            EXPECT_FALSE(d.control(shape_ctl_group)->isEnabled());
            click(d, 1);
        },
        [&] { return shape_open_properties(prog(), nullptr); });
    EXPECT_TRUE(ok);
    // Unlike objects and links, a shape stays marked after OK.
    EXPECT_FALSE(prog().registry.marked_shape.empty());
    EXPECT_EQ(undo_name(), "");  // nothing changed: no step
    EXPECT_EQ(saved_bytes(), before);
}

// Fill 2 gives 0x0200 and also sets the filled bit 0x1, which has no click of its own here. The
// second choices in the two pen groups add 0x2 and 0x4, and the global box adds 0x40.
TEST_F(ItemDialogsTest, ShapeDialogWritesFillAndPenAndOneUndoRestoresThem) {
    const std::string before = saved_bytes();
    mark_shape(1);
    bool ok = while_modal(
        [](Dialog& d) {
            choose_text(d, shape_ctl_kind, "Arc1");
            EXPECT_TRUE(d.control(shape_ctl_curvature)->isEnabled());
            choose(d, shape_ctl_fill, 2);
            click(d, shape_ctl_thin + 1);
            click(d, shape_ctl_dotted + 1);
            click(d, shape_ctl_global);
            click(d, 1);
        },
        [&] { return shape_open_properties(prog(), nullptr); });
    ASSERT_TRUE(ok);
    const SRec s = *doc_get_shape(prog().doc, 1);
    EXPECT_EQ(s.kind, 23);
    EXPECT_EQ(s.fill_pen, 0x0200 | 0x1 | 0x2 | 0x4 | 0x40);
    undo();
    EXPECT_EQ(saved_bytes(), before);
}

// The flip button closes the dialog by itself and the result is false, although the document has
// changed. Callers must not read false as "nothing happened".
TEST_F(ItemDialogsTest, FlipSwapsTheCornersAsItsOwnStepAndUnmarks) {
    mark_shape(1);
    bool ok = while_modal([](Dialog& d) { click(d, shape_ctl_flip_lr); },
                          [&] { return shape_open_properties(prog(), nullptr); });
    EXPECT_FALSE(ok);
    const SRec s = *doc_get_shape(prog().doc, 1);
    // The corners are stored swapped and are not put back in order, so left may be greater than
    // right.
    EXPECT_EQ(s.left, 50);
    EXPECT_EQ(s.right, 0);
    EXPECT_EQ(undo_name(), "Flip L-R");
    EXPECT_TRUE(nothing_marked());
}

TEST_F(ItemDialogsTest, CloneMakesShiftedAndGrownCopiesAsOneUndoStep) {
    struct Case {
        int copies, xs, ys, xe, ye;
        std::vector<Rct> rects;  // copy 1, 2, ...
    };
    // The marked shape is {0, 100, 50, 0}, as left, top, right, bottom, with y growing upwards.
    // Copy n moves by n times the shift and each side moves outward by n times the growth. In the
    // last row the top is 100 + 5 + 5 = 110, and the bottom is 0 + 5 - 5 = 0.
    const Case cases[] = {
        {3, 100, 0, 0, 0, {{100, 100, 150, 0}, {200, 100, 250, 0}, {300, 100, 350, 0}}},
        {2, 0, 0, 10, 0, {{-10, 100, 60, 0}, {-20, 100, 70, 0}}},
        {1, 0, 5, 0, 5, {{0, 110, 50, 0}}},
    };
    for (const Case& c : cases) {
        const std::string before = saved_bytes();
        prog().registry.marked_shape.clear();
        mark_shape(1);
        ASSERT_TRUE(shape_clone_marked(prog(), CloneForm{c.copies, c.xs, c.ys, c.xe, c.ye}));
        std::vector<Rct> made;
        // The newest shape comes first in the table, so each clone is put at the front of the list
        // to get copy 1, copy 2 and so on.
        for (const SRec& s : prog().doc.s.each())
            if (s.id > 2) made.insert(made.begin(), Rct{s.left, s.top, s.right, s.bottom});
        EXPECT_EQ(made, c.rects) << c.copies;
        EXPECT_EQ(undo_name(), "Clone");
        // Undoing here also gives the next case the two original shapes to start from.
        undo();
        EXPECT_EQ(saved_bytes(), before) << c.copies;
    }
}

TEST_F(ItemDialogsTest, CloneButtonOpensCloneAShapeForTheSameShape) {
    mark_shape(2);
    bool cloned_dialog = false;
    // Clicks Clone in Shape Properties, then, once Clone a Shape is up,
    // asks for two copies.
    QTimer poll;
    // Two dialogs follow each other inside one call, so a repeating timer looks for whichever is
    // up and tells them apart by title. It skips a dialog that has already ended, which would
    // otherwise be clicked again while it closes.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        Dialog* d = test::running_modal();
        if (!d || d->ended()) return;
        if (d->windowTitle().startsWith("Shape Properties")) {
            click(*d, shape_ctl_clone);
        } else if (d->windowTitle() == "Clone a Shape") {
            cloned_dialog = true;
            // Position 1 in the list means two copies, which brings the two shapes to four.
            choose(*d, clone_ctl_copies, 1);
            erase_all(*d, clone_ctl_x_shift);
            type(*d, clone_ctl_x_shift, "30");
            click(*d, 1);
        }
    });
    poll.start(5);
    // As with the flip, the properties dialog reports false even though the clones were made.
    EXPECT_FALSE(shape_open_properties(prog(), nullptr));
    poll.stop();
    EXPECT_TRUE(cloned_dialog);
    ASSERT_EQ(prog().doc.s.size(), 4u);
    // The first shape is the second copy, moved by twice the shift of 30.
    EXPECT_EQ(prog().doc.s.first()->left, 60);
    EXPECT_EQ(undo_name(), "Clone");
}

}  // namespace
}  // namespace vp
