// Every main-menu command and every gesture of the view, run one after the
// other on the small document opened afresh, for the tests that check what
// each leaves behind: the changed flag and Undo (changed_flag_test.cpp),
// the pixels of the view and the status window (repaint_pixels_test.cpp).
#pragma once

#include <QKeyEvent>
#include <QMouseEvent>

#include <functional>
#include <vector>

#include "every_item_fixture.h"
#include "object_points.h"

#include "commands/command_dispatch.h"
#include "commands/menu_refresh.h"
#include "dialogs/shift_dialog.h"
#include "files/save.h"
#include "formats/command_ids.h"
#include "interaction/level_shift.h"
#include "interaction/mouse_handling.h"
#include "links/shape_draw.h"
#include "objects/object_cache.h"
#include "platform/dialogs.h"
#include "store/current_tools.h"
#include "store/menu_state.h"
#include "store/unmark.h"

namespace vp::test::every_item {

class EditSweepTest : public EveryItemTest {
protected:
    struct Gesture {
        const char* what;
        std::function<void()> run;
    };

    // The document as the test wrote it, opened afresh. A command may have
    // saved the document (Lock asks to): each starts from the file the test
    // wrote.
    virtual void fresh_document() {
        file_write_whole_text(path("small.vrn"), small_text_);
        fresh();
    }
    // A gesture that prepares the document (a group of shapes to pull a
    // handle of) has saved it as its starting point.
    virtual void taken_as_saved() {}
    // What comes before a gesture: nothing marked, the view painted; and
    // what follows its input: the view painted.
    virtual void before_gesture() {
        mark_unmark_all(prog());
        paint();
    }
    virtual void after_input() { paint(); }

    // Runs a main-menu command as a user chooses it, with text on the
    // clipboard: whether a user could not choose it here (a greyed item),
    // it opened another document, or it ran on this one.
    enum class Ran { greyed, elsewhere, here };
    Ran run_command(int32_t id) {
        menu_refresh(prog());
        if (menu_is_enabled(prog(), id) == 0) return Ran::greyed;
        const std::string name = current();
        QApplication::clipboard()->setText("pasted");
        app_send_menu_command(prog(), id);
        QCoreApplication::processEvents();
        return current() == name ? Ran::here : Ran::elsewhere;
    }

    // Runs every main-menu command a user can choose on the document opened
    // afresh (Exit aside: it ends the program), then after(id), unless the
    // command opened another document; answers how many ran.
    int sweep_commands(const std::function<void(int32_t)>& after) {
        int run = 0;
        for (int32_t id : cmd_menu_ids()) {
            if (id == mid_exit) continue;  // it ends the program: the close sequence's tests
            fresh_document();
            if (run_command(id) != Ran::here) continue;
            after(id);
            ++run;
        }
        return run;
    }
    // Runs every gesture of the view on the document opened afresh with
    // nothing marked (before_gesture), then after(what).
    void sweep_gestures(const std::function<void(const char*)>& after) { sweep(gestures(), after); }
    void sweep(const std::vector<Gesture>& list, const std::function<void(const char*)>& after) {
        for (const Gesture& g : list) {
            SCOPED_TRACE(g.what);
            fresh_document();
            before_gesture();
            g.run();
            after(g.what);
        }
    }

    ViewWidget* view() { return dynamic_cast<ViewWidget*>(view_get_view_inst(prog())); }
    QPoint at(int32_t x, int32_t y) { return view_point(*view(), x, y); }
    QPoint grab(uint16_t id) { return grab_point(prog(), *view(), id); }
    QPoint middle(uint16_t id) { return middle_point(prog(), *view(), id); }
    // The right edge of an object's box, where a marked object's handle lies.
    QPoint right_edge(uint16_t id) {
        const Rct r = obj_get_rect(prog(), id).value();
        return at(r.right, (r.top + r.bottom) / 2);
    }
    void mouse(QEvent::Type t, QPoint p, Qt::MouseButton b, Qt::MouseButtons held, Qt::KeyboardModifiers m = {}) {
        QWidget* client = view()->client();
        QCursor::setPos(client->mapToGlobal(p));
        QMouseEvent e(t, QPointF(p), QPointF(client->mapToGlobal(p)), b, held, m);
        QCoreApplication::sendEvent(client, &e);
    }
    void drag(std::vector<QPoint> path, Qt::KeyboardModifiers m = {}) {
        mouse(QEvent::MouseButtonPress, path.front(), Qt::LeftButton, Qt::LeftButton, m);
        for (size_t i = 1; i < path.size(); ++i) mouse(QEvent::MouseMove, path[i], Qt::NoButton, Qt::LeftButton, m);
        mouse(QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton, m);
        after_input();
    }
    void click(QPoint p) { drag({p}); }
    // Types into the widget that has the focus (the label box), then Return.
    // Where marks made before the gesture keep the box shut (a click then
    // takes the marks away), nothing is typed.
    void type_and_return(const QString& text) {
        if (box_may_stay_shut_ && prog().registry.textbox_inst.empty()) return;
        QWidget* w = QApplication::focusWidget();
        ASSERT_TRUE(w);
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w, &typed);
        for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent ret(t, Qt::Key_Return, Qt::NoModifier, "\r");
            QCoreApplication::sendEvent(w, &ret);
        }
        after_input();
    }
    // An object renamed in its label box, opened as its context menu's
    // Change ID opens it.
    void rename_in_label_box(uint16_t id, const QString& text) {
        mark_unmark_all(prog());
        prog().registry.popup_menu_inst.clear();
        prog().registry.popup_menu_inst.append(PopupMenuRec{id, 0});
        app_send_menu_command(prog(), mid_object_change_id);
        type_and_return(text);
    }
    void tool(int32_t group, int32_t value) {
        CurrentTools tools = doc_current_tools(prog()).value_or(CurrentTools{});
        tools.values[size_t(group - 1)] = value;
        doc_set_current_tools(prog(), tools);
    }

    std::vector<Gesture> gestures() {
        return {
            {"a click on empty space makes an object, labelled in its box",
             [&] {
                 click(at(-300, -250));
                 type_and_return("Newone");
             }},
            {"an object moved by its grab band", [&] { drag({grab(obj_b), grab(obj_b) + QPoint(40, 30)}); }},
            {"an object moved and brought back", [&] { drag({grab(obj_b), grab(obj_b) + QPoint(40, 30), grab(obj_b)}); }},
            {"a marked object resized by its right edge",
             [&] {
                 click(grab(obj_b));
                 drag({right_edge(obj_b), right_edge(obj_b) + QPoint(30, 0)});
             }},
            {"a link drawn with Ctrl from A to Plan",
             [&] {
                 mark_unmark_all(prog());
                 drag({grab(obj_a), middle(obj_rich)}, Qt::ControlModifier);
             }},
            {"a link drawn with Ctrl from A to empty space, its new object labelled",
             [&] {
                 mark_unmark_all(prog());
                 drag({grab(obj_a), at(-250, 250)}, Qt::ControlModifier);
                 type_and_return("Team");
             }},
            {"an object's label changed in its box", [&] { rename_in_label_box(obj_b, "Renamed"); }},
            {"a link's label changed in its box",
             [&] {
                 prog().registry.popup_menu_inst.clear();
                 prog().registry.popup_menu_inst.append(PopupMenuRec{obj_a, obj_b});
                 app_send_menu_command(prog(), mid_link_change_label);
                 type_and_return("pays for");
             }},
            {"a rectangle drawn with the toolbox's tool",
             [&] {
                 tool(toolbox_group_shape_tool, shape_kind_rectangle);
                 drag({at(-350, 150), at(-300, 100), at(-250, 50)});
                 tool(toolbox_group_shape_tool, 0);
             }},
            {"points drawn with the pen",
             [&] {
                 tool(toolbox_group_shape_tool, tool_point);
                 drag({at(300, -250), at(320, -240), at(340, -230), at(360, -220)});
                 tool(toolbox_group_shape_tool, 0);
             }},
            {"the point rubbed out",
             [&] {
                 tool(toolbox_group_shape_tool, tool_eraser);
                 drag({at(-15, 3), at(-5, 3), at(5, 3)});
                 tool(toolbox_group_shape_tool, 0);
             }},
            {"a rubber band marks what it holds", [&] { drag({at(-400, 350), at(-100, 100)}); }},
            {"an object marked by its grab band", [&] { click(grab(obj_b)); }},
            {"a group's frame pulled out by a handle",
             [&] {
                 // Two shapes grouped, the document taken as saved so.
                 mark_unmark_all(prog());
                 for (uint16_t id : {20, 21}) {
                     const int32_t left = -400 + 150 * (id - 20);
                     prog().doc.s.append(SRec{id, shape_kind_rectangle, 1, 0, 0, left, -100, left + 100, -200});
                     prog().registry.marked_shape.append(MarkedIdRec{id});
                 }
                 app_send_menu_command(prog(), mid_group);
                 ASSERT_EQ(doc_save(prog(), path("small.vrn")), SaveResult::written);
                 taken_as_saved();
                 mark_unmark_all(prog());
                 paint();
                 const SRec member = *prog().doc.s.first([](const SRec& s) { return s.left == -400; });
                 click(at(member.left, (member.top + member.bottom) / 2));
                 const SRec* frame = prog().doc.s.first([](const SRec& s) { return s.kind == shape_kind_group_frame; });
                 ASSERT_TRUE(frame);
                 drag({at(frame->right, frame->bottom), at(frame->right + 60, frame->bottom)});
             }},
            {"a level shift refused: the current level is not empty",
             [&] {
                 QTimer::singleShot(0, [] {
                     auto* d = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
                     if (!d) return;
                     d->notify(shift_delete_level, ControlNotify::clicked);
                     d->notify(2, ControlNotify::clicked);
                 });
                 app_send_menu_command(prog(), mid_shift);
             }},
            {"a level shift of the current level up by one",
             [&] {
                 QTimer::singleShot(0, [] {
                     auto* d = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
                     if (!d) return;
                     d->select(shift_tens_list, 0);
                     d->select(shift_units_list, 1);
                     d->notify(shift_up, ControlNotify::clicked);
                     d->notify(2, ControlNotify::clicked);
                 });
                 app_send_menu_command(prog(), mid_shift);
             }},
        };
    }

    bool box_may_stay_shut_ = false;
};

}  // namespace vp::test::every_item
