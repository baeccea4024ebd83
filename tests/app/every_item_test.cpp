// Every item a user can choose — each main-menu command, each item of the
// pop-up menus of the view, the toolbar, the toolbox, the status window and
// the text windows, and each object action code — run on a small document
// in the whole program. An item must change something a user can see (the
// document, the view, the marks, the settings, the windows, the clipboard),
// open a window or show a message; none may answer that it is missing.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <sstream>

#include "app/desktop_service.h"
#include "app/object_actions.h"
#include "app/program_dir.h"
#include "commands/command_dispatch.h"
#include "commands/commands_fixture.h"
#include "commands/menu_refresh.h"
#include "files/settings.h"
#include "furniture/status_state.h"
#include "furniture/status_window.h"
#include "furniture/toolbar_window.h"
#include "furniture/toolbox_window.h"
#include "objects/object_tables.h"
#include "formats/codec.h"
#include "platform/desktop_open.h"
#include "platform/event_target.h"
#include "formats/facts.h"
#include "platform/menus.h"
#include "store/menu_state.h"
#include "textwin/rich_window.h"
#include "textwin/text_windows.h"
#include "textwin/textwin_state.h"
#include "view/view_events.h"
#include "view/view_widget.h"

namespace vp::test::every_item {

namespace {

constexpr uint16_t obj_a = 1, obj_b = 2, obj_far = 3, obj_rich = 4;
constexpr uint16_t shape_id = 7;

// An item allowed to leave everything as it was, and why.
struct Allowed {
    int32_t id;
    const char* reason;
};

// The main-menu items that may run without a visible effect here.
const Allowed main_menu_allowed[] = {
    {mid_exit, "ends the program: tested by the close sequence's tests"},
    {mid_open_hold, "greyed in the menu: it cannot be chosen"},
    {mid_network_session, "greyed in the menu: it cannot be chosen"},
    {mid_network_settings, "greyed in the menu: it cannot be chosen"},
    {10755, "File4: the history holds no fourth document"},
    {10789, "Refresh draws the view again: the drawing is already current"},
    {10790, "Centralize (0,0): a freshly opened view already has (0,0) at its centre"},
    {mid_palette_1, "Palette 1 is already the palette shown"},
    {10795, "Open Windows opens the text of each object of the level whose action opens its text: "
            "the small document's objects hold no text"},
    {10803, "Promote acts on the rich text window that has the focus: none is open here"},
    {10879, "Status Display > Commands: already the status display chosen"},
};

// The items greyed on the small document with an object marked: nothing to
// go forward to, save, undo or redo, no history, already on level 1, and
// the text windows' own commands.
const std::vector<int32_t> greyed_here = {10745, 10746, 10756, 10758, 10759, 10765, 10773, 10774,
                                          10775, 10793, 10801, 10802, 10804, 10805, 10806};

// The pop-up items that may leave everything as it was here.
const Allowed popup_allowed[] = {
    {10724, "Centralize (0,0): a freshly opened view already has (0,0) at its centre"},
    {10733, "Forward: no slide show runs, so there is no slide to go forward to"},
    {10647, "Respond to Message: the ticker shows no message to respond to"},
    {10648, "Next Message: moves the ticker's strip, which this test does not compare"},
    {10682, "Edit Hyperlink...: the caret is on no hyperlink"},
    {10653, "the status window's Commands: already the status display chosen"},
};

// The object action codes that may run without a visible effect here.
const Allowed action_allowed[] = {
    {5, "no action of the Action list has this code"},
    {12, "No Action: an object that does nothing when activated"},
    {13, "no action of the Action list has this code"},
    {action_end_program, "ends the program, as Exit does"},
    {action_dde_execute, "needs another running copy of the program: the DDE client's tests"},
    {action_dde_request, "needs another running copy of the program: the DDE client's tests"},
    {22, "no action of the Action list has this code"},
    {28, "no action of the Action list has this code"},
};

const char* allowed_reason(const Allowed* begin, const Allowed* end, int32_t id) {
    for (const Allowed* a = begin; a != end; ++a)
        if (a->id == id) return a->reason;
    return nullptr;
}

template <size_t N>
const char* allowed_reason(const Allowed (&table)[N], int32_t id) {
    return allowed_reason(table, table + N, id);
}

}  // namespace

// Counts what the program hands to the desktop: files and addresses to
// open, programs to run, sounds to play, list selections.
class CountingDesktop : public DesktopService {
public:
    bool desktop_open(const std::string&, DesktopFailure) override { return ++calls, true; }
    bool desktop_run(const std::string&, const std::vector<std::string>&) override { return ++calls, true; }
    void desktop_play(const std::string&) override { ++calls; }
    std::optional<std::string> desktop_choose(QWidget*, const std::string&, const std::vector<std::string>&) override {
        ++calls;
        return std::nullopt;
    }
    int calls = 0;
};

class EveryItemTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        // The shipped data beside the program, as the program finds them:
        // the help pages.
        prog().shipped_dir = app_shipped_data_dir();
        real_desktop_ = prog().services.desktop;
        prog().services.desktop = &desktop_;
        desktop_set_opener([this](const std::string&, const DesktopFailure&) { return ++desktop_.calls, true; });
        window_->resize(900, 700);
        window_->show();
        auto object = [](uint16_t id, const std::string& label, int32_t level, int32_t action,
                         const std::string& ext) {
            JRec o = small_document_object(id, label, level);
            o.action = action;
            o.ext = ext;
            return o;
        };
        const std::string text = small_document_text({
            object(obj_a, "A", 1, 0, "=1"),
            object(obj_b, "B", 1, 0, "first\r\nsecond\r\nthird"),
            object(obj_far, "Far", 3, 0, ""),
            object(obj_rich, "Plan", 1, action_open_richtext, "{\\rtf1\\ansi\\pard plain \\b bold\\b0\\par}"),
        });
        file_write_whole_text(path("small.vrn"), text);
        file_write_whole_text(path("notes.txt"), "a note\r\n");
        fresh();
    }
    void TearDown() override {
        prog().services.desktop = real_desktop_;
        desktop_set_opener({});
        QApplication::clipboard()->clear();
    }

    // The small document opened again, its object A marked, the windows
    // the last item opened closed.
    void fresh() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window_.get() && w->isVisible() && !w->inherits("QMenu") && w != status_window(prog()))
                w->close();
        QCoreApplication::processEvents();
        file_clear_document_changed(prog());
        ASSERT_EQ(file_open_document(prog(), path("small.vrn")), OpenResult::opened);
        prog().registry.marked_obj.clear();
        prog().registry.marked_obj.append(MarkedIdRec{obj_a});
        prog().registry.same_as.clear();
        prog().registry.create_obj_later.clear();
        paint();
        boxes().shown.clear();
    }
    void paint() {
        if (auto* view = dynamic_cast<ViewWidget*>(view_get_view_inst(prog()))) view->client()->repaint();
        QCoreApplication::processEvents();
    }

    // What a user could see of the program, as text.
    std::string state() {
        std::ostringstream out;
        Document& d = prog().doc;
        for (const JRec& r : d.j.each()) out << fact_to_line(r) << '\n';
        for (const BRec& r : d.b.each()) out << fact_to_line(r) << '\n';
        for (const SRec& r : d.s.each()) out << fact_to_line(r) << '\n';
        for (const XYRec& r : d.xy.each()) out << fact_to_line(r) << '\n';
        for (const PRec& r : d.p.each()) out << fact_to_line(r) << '\n';
        for (const QRec& r : d.q.each()) out << fact_to_line(r) << '\n';
        for (const FRec& r : d.f.each()) out << fact_to_line(r) << '\n';
        for (const XRec& r : d.x.each()) out << fact_to_line(r) << '\n';
        for (const CRec& r : d.c.each()) out << fact_to_line(r) << '\n';
        out << "doc " << current() << ' ' << file_document_changed(prog()) << '\n';
        out << "undo " << undo_name() << ' ' << prog().undo.can_redo.size() << '\n';
        if (const PosRec* pos = prog().view.pos.first())
            out << "pos " << pos->x << ' ' << pos->y << ' ' << pos->level << ' ' << pos->zoom << '\n';
        for (const MarkedIdRec& r : prog().registry.marked_obj.each()) out << "mo " << r.id << '\n';
        for (const MarkedIdRec& r : prog().registry.marked_shape.each()) out << "ms " << r.id << '\n';
        for (const MarkedLinkRec& r : prog().registry.marked_link.each()) out << "ml " << r.from << ' ' << r.to << '\n';
        out << "armed " << prog().registry.same_as.size() << ' ' << prog().registry.create_obj_later.size() << '\n';
        for (int32_t id : cmd_menu_ids()) out << menu_is_checked(prog(), id);
        out << '\n';
        const std::string settings = path("state.ini");
        file_write_settings(prog(), settings);
        out << file_read_whole(settings) << '\n';
        for (const StatusTextRec& t : prog().status.text.each()) out << "st " << t.code << ' ' << t.text << '\n';
        out << "log " << prog().status.log << ' ' << prog().status.messg_q.size() << '\n';
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                out << "window " << w->metaObject()->className() << ' ' << from_qstring(w->windowTitle()) << ' '
                    << w->x() << ',' << w->y() << ' ' << w->width() << 'x' << w->height() << '\n';
        for (QWidget* w : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            out << "child " << w->metaObject()->className() << ' ' << w->isVisible() << ' ' << w->x() << ','
                << w->y() << '\n';
        for (QTextEdit* e : text_edits<QTextEdit>())
            out << "rich " << from_qstring(e->toHtml()) << e->textCursor().position() << ' '
                << e->textCursor().anchor() << '\n';
        for (QPlainTextEdit* e : text_edits<QPlainTextEdit>())
            out << "text " << from_qstring(e->toPlainText()) << e->textCursor().position() << ' '
                << e->textCursor().anchor() << '\n';
        const QMimeData* clip = QApplication::clipboard()->mimeData();
        if (clip) out << "clip " << from_qstring(clip->formats().join(",")) << ' ' << from_qstring(clip->text()) << '\n';
        return out.str();
    }
    template <class Edit>
    std::vector<Edit*> text_edits() {
        std::vector<Edit*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window_.get())
                for (Edit* e : w->findChildren<Edit*>()) out.push_back(e);
        return out;
    }
    // The messages, modal dialogs, file and font choosers and the desktop's
    // openings met so far.
    int shown() {
        return closer_.closed + int(boxes().shown.size()) + int(choosers_->asked.size()) +
               int(choosers_->fonts_asked.size()) + choosers_->print_setups + desktop_.calls;
    }

    // Runs item and says whether it did something a user sees; fails on an
    // answer that something is missing.
    template <class F>
    bool acts(const std::string& what, F item) {
        const std::string before = state();
        const int shown_before = shown();
        item();
        QCoreApplication::processEvents();
        paint();
        const std::string after = state();
        for (const MsgBox& b : boxes().shown)
            EXPECT_EQ(b.text.find("not built"), std::string::npos) << what << ": " << b.text;
        EXPECT_EQ(after.find("not built"), std::string::npos) << what;
        return after != before || shown() != shown_before;
    }

    ModalCloser closer_;
    CountingDesktop desktop_;
    DesktopService* real_desktop_ = nullptr;
};

TEST_F(EveryItemTest, EveryMainMenuCommandDoesSomethingAUserSees) {
    const MenuTemplate menu = load_menu_template(menu_main);
    int run = 0;
    std::vector<int32_t> greyed;
    for (int32_t id : cmd_menu_ids()) {
        const MenuEntry* e = menu.find(id);
        ASSERT_TRUE(e) << id;
        const std::string what = std::to_string(id) + " " + e->text;
        const char* reason = allowed_reason(main_menu_allowed, id);
        if (reason) {
            // Greyed items are the only ones a user cannot choose.
            EXPECT_EQ(e->grey, std::string(reason).find("greyed") == 0) << what;
            continue;
        }
        EXPECT_FALSE(e->grey) << what;
        fresh();
        QApplication::clipboard()->setText("pasted");
        menu_refresh(prog());
        // An item greyed in this state (Undo with nothing to undo, a text
        // window's command in the main window) cannot be chosen: sent all
        // the same, it may leave everything as it was.
        const bool enabled = menu_is_enabled(prog(), id) != 0;
        const bool acted = acts(what, [&] { app_send_menu_command(prog(), id); });
        if (enabled) {
            EXPECT_TRUE(acted) << what << ": nothing changed";
            ++run;
        } else {
            greyed.push_back(id);
        }
        ASSERT_FALSE(window_->is_destroyed()) << what;
    }
    // The items greyed on the small document with an object marked.
    EXPECT_EQ(greyed, greyed_here);
    EXPECT_GT(run, 100);
}

TEST_F(EveryItemTest, EveryItemOfTheViewsPopUpMenusDoesSomethingAUserSees) {
    const std::vector<std::pair<int32_t, PopupMenuRec>> menus = {
        {menu_object_context, {obj_b, 0}},      {menu_link_context, {obj_a, obj_b}},
        {menu_shape_context, {shape_id, 0}},    {menu_background_context, {0, 0}},
        {menu_point_context, {uint16_t(-5), 3}}, {menu_slideshow_context, {0, 0}},
    };
    int run = 0;
    for (const auto& [menu, record] : menus) {
        for (const MenuEntry& e : load_menu_template(menu).entries) {
            if (e.kind != MenuEntryKind::item) continue;
            const std::string what = std::to_string(e.id) + " " + e.text;
            fresh();
            const bool acted = acts(what, [&, r = record, id = e.id] {
                prog().registry.popup_menu_inst.clear();
                prog().registry.popup_menu_inst.append(r);
                app_send_menu_command(prog(), id);
            });
            EXPECT_TRUE(acted || allowed_reason(popup_allowed, e.id)) << what << ": nothing changed";
            ++run;
        }
    }
    EXPECT_EQ(run, 3 + 11 + 8 + 9 + 9 + 6);
}

TEST_F(EveryItemTest, EveryItemOfTheFurnituresPopUpMenusDoesSomethingAUserSees) {
    StatusWindow* status = status_window(prog());
    ASSERT_TRUE(status);
    for (const MenuEntry& e : load_menu_template(menu_status_context).entries) {
        if (e.kind != MenuEntryKind::item) continue;
        const std::string what = std::to_string(e.id) + " " + e.text;
        fresh();
        QApplication::clipboard()->setText("from the clipboard");
        const bool acted = acts(what, [&, id = e.id] { status->deliver(Event::menu(id)); });
        EXPECT_TRUE(acted || allowed_reason(popup_allowed, e.id)) << what << ": nothing changed";
    }
    // What's this? on the toolbar's palette and on the toolbox.
    send(mid_toolbox);
    QCoreApplication::processEvents();
    std::vector<std::pair<std::string, EventTarget*>> owners;
    if (ToolbarWindow* t = toolbar_window(prog())) owners.emplace_back("toolbar", t);
    if (ToolboxWindow* t = toolbox_window(prog())) owners.emplace_back("toolbox", t);
    ASSERT_EQ(owners.size(), 2u);
    for (const auto& [name, owner] : owners) {
        EXPECT_TRUE(acts(name + " Whats this?", [&, o = owner] {
            prog().registry.popup_menu_inst.clear();
            prog().registry.popup_menu_inst.append(PopupMenuRec{1, 0});
            o->deliver(Event::menu(mid_whats_this));
        })) << name;
    }
}

TEST_F(EveryItemTest, EveryItemOfTheTextWindowsPopUpMenusDoesSomethingAUserSees) {
    struct Menu {
        int32_t menu;
        std::function<EventTarget*()> open;
    };
    const Menu menus[] = {
        {menu_text_context,
         [&]() -> EventTarget* {
             prog().services.text_file_windows->tw_open(obj_b, "", tw_kind_object_text);
             const TextWindowRec* last = prog().registry.tw_inst.last();
             return last ? tw_window_of(last->window) : nullptr;
         }},
        {menu_rich_context,
         [&]() -> EventTarget* {
             prog().services.text_file_windows->rich_open(obj_rich, "Plan", 0);
             const TextWindowRec* last = prog().registry.tw_inst.last();
             return last ? rich_window_of(last->window) : nullptr;
         }},
    };
    for (const Menu& m : menus) {
        for (const MenuEntry& e : load_menu_template(m.menu).entries) {
            if (e.kind != MenuEntryKind::item) continue;
            const std::string what = std::to_string(e.id) + " " + e.text;
            fresh();
            EventTarget* w = m.open();
            ASSERT_TRUE(w) << what;
            QApplication::clipboard()->setText("pasted");
            // The window's whole text selected, for the items that act on
            // a selection.
            for (QTextEdit* t : text_edits<QTextEdit>()) t->selectAll();
            for (QPlainTextEdit* t : text_edits<QPlainTextEdit>()) t->selectAll();
            const bool acted = acts(what, [&, id = e.id] { w->deliver(Event::menu(id)); });
            EXPECT_TRUE(acted || allowed_reason(popup_allowed, e.id)) << what << ": nothing changed";
        }
    }
}

TEST_F(EveryItemTest, EveryObjectActionDoesSomethingAUserSees) {
    for (int32_t code = 0; code <= action_open_richtext; ++code) {
        const std::string what = "action " + std::to_string(code);
        if (allowed_reason(action_allowed, code)) continue;
        fresh();
        // The target each action needs: a level's object, an object to
        // activate, a file; Activate Cluster runs on the object that links.
        const std::string target = code == action_goto_level_id || code == action_gosub_level_id ? "3 Far"
                                   : code == action_activate_id                                 ? "A"
                                                                                                : "notes.txt";
        const uint16_t obj = code == action_activate_cluster ? obj_a : obj_b;
        EXPECT_TRUE(acts(what, [&] { act_perform_object_action(prog(), code, obj, target); }))
            << what << ": nothing changed";
        ASSERT_FALSE(window_->is_destroyed()) << what;
    }
}

}  // namespace vp::test::every_item
