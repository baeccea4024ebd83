// Every item a user can choose — each main-menu command, each item of the
// pop-up menus of the view, the toolbar, the toolbox, the status window and
// the text windows, and each object action code — run on a small document
// in the whole program. An item must change something a user can see (the
// document, the view, the marks, the settings, the windows, the clipboard),
// open a window or show a message; none may answer that it is missing.
#include "every_item_fixture.h"

#include "commands/command_dispatch.h"
#include "commands/menu_refresh.h"
#include "furniture/status_window.h"
#include "furniture/toolbar_window.h"
#include "furniture/toolbox_window.h"
#include "platform/event_target.h"
#include "platform/menus.h"
#include "store/menu_state.h"
#include "textwin/rich_window.h"
#include "textwin/text_windows.h"
#include "app/object_actions.h"

namespace vp::test::every_item {

namespace {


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
    {10760, "Repeat repeats the last command sent, Redo, which has nothing to redo here"},
    {10784, "Zoom to 100%: a freshly opened view already shows the diagram at 100 %"},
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
    {10681, "Hyperlink to Obj makes a hyperlink of a selection within one line: the whole text selected here "
            "spans three"},
    {10682, "Edit Hyperlink...: the caret is on no hyperlink"},
    {10684, "DeleteAll Hyperlink: the text holds no hyperlink"},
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
