/*
 * Compares the menus with a full list of expected ids and texts, and follows an id from its table
 * to the command it sends. A numbered template becomes a set of QActions that carry their command
 * id as data, and the accelerator table gives some of them a key. Choosing an action, or pressing
 * a window-wide key, sends the id to the command handler. Check marks belong to the store's menu
 * state, and the actions only mirror them. The parser tests need no window and work on short
 * texts.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>

#include <map>
#include <set>

#include "formats/codec.h"
#include "platform/menus.h"
#include "shell_fixture.h"
#include "store/menu_state.h"

namespace vp {
namespace {

using test::ShellTest;

struct Item {
    int id;
    // The caption, with & before its menu letter, and after a tab the shortcut label. The label is
    // only text: "&Delete\tDel" binds no key, and the real keys come from the accelerator table.
    const char* text;
};

// Every command of the main menu with its text, shortcut label included.
const Item main_menu_items[] = {
    {10739, "&New\tCtr+N"}, {10740, "&Open\tCtr+O"}, {10741, "Ope&n (Hold)\tCtr+H"}, {10742, "&Reload\tCtr+R"},
    {10743, "&Home\tAlt+B"}, {10744, "&Back\tAlt+Left"}, {10745, "&Forward\tAlt+Right"}, {10746, "&Save\tCtr+S"},
    {10747, "Save &as...\tF12"}, {10748, "&Print...\tCtr+P"}, {10749, "Print Set&up..."},
    {10750, "&Information..."}, {10751, "E&xit\tAlt+F4"}, {10752, "File1"}, {10753, "File2"}, {10754, "File3"},
    {10755, "File4"}, {10756, "&More Files...\tCtr+M"},
    {10758, "&Undo\tCtr+Z"}, {10759, "&Redo\tAlt+Z"}, {10760, "R&epeat\tF2"}, {10761, "Cu&t\tCtrl+X"},
    {10762, "&Copy\tCtrl+C"}, {10763, "&Paste\tCtrl+V"}, {10764, "&Delete\tDel"},
    {10765, "Select all &Texts\tCtr+A"}, {10766, "Select all &Objects\tCtr+W"},
    {10767, "Select all &Links\tCtr+U"}, {10768, "Select all &Shapes"}, {10769, "Select current Le&vel"},
    {10771, "Find &Objects...\tCtr+F"}, {10772, "Find &Links...\tCtr+J"}, {10773, "Find &Text...\tCtr+F2"},
    {10774, "Find &Next\tCtr+F3"}, {10775, "&Replace Text...\tSh+F3"},
    {10777, "&Start Slideshow\tF3"}, {10778, "&Next Slide\tF4"}, {10779, "Slideshow S&ettings..."},
    {10780, "&Background..."}, {10781, "&Level..."}, {10782, "&Zoom..."}, {10783, "Zoom to &fit\tCtr+G"},
    {10784, "Zoom to &100%\t="}, {10785, "Sn&ap..."}, {10786, "S&hift..."}, {10787, "&Clear..."},
    {10788, "Loc&k On/Off"}, {10789, "&Refresh\tF11"}, {10790, "Central&ize (0,0)\tCR"},
    {10791, "&Up Lev\tPgUp"}, {10792, "Do&wn Lev\tPgDn"}, {10793, "&Goto Lev 1\tCtr+1"},
    {10795, "&Open Windows\tCtr+K"}, {10796, "Close &Windows\tEsc"}, {10797, "Open &Connected"},
    {10798, "&Multi Windows On/Off"}, {10799, "&Spell Check...\tCtr+B"}, {10800, "Check while &Typing On/Off"},
    {10801, "&Insert...\tCtr+I"}, {10802, "Insert &Date\tCtr+L"}, {10803, "&Promote\tCtr+Y"},
    {10804, "&Upper Case\tSh+F4"}, {10805, "&Lower Case\tSh+F5"}, {10806, "So&rt\tSh+F6"},
    {10808, "Object De&faults..."}, {10809, "Insert &Picture..."}, {10810, "Insert &Icon..."},
    {10811, "Insert...\tInsert"}, {10812, "Same ID as..."}, {10813, "Same Size as..."}, {10815, "No Action"},
    {10816, "Read Only"}, {10817, "Alternate Font"}, {10818, "Drop Text"}, {10819, "&Cluster Settings..."},
    {10820, "&Sequence Settings..."}, {10821, "Seq# Sho&w/Hide\tAlt+Q"}, {10822, "Re-sequence Marked"},
    {10823, "&Distribute\tCtr+D"}, {10824, "&Randomize\tCtr+E"}, {10825, "Mark 'Effects' On/Off\tAlt+M"},
    {10826, "Mark 'Causes' On/Off\tAlt+J"}, {10827, "W&arn Dupl ID On/Off"},
    {10829, "&Link Defaults..."}, {10830, "Connect A-B\tCtr+Q"}, {10831, "Connect A-B A-C"},
    {10832, "Connect A-B-C"}, {10833, "Connect B-A C-A"}, {10834, "Same Label as..."}, {10836, "Style"},
    {10837, "Curvature"}, {10838, "Link Pos"}, {10839, "Tilt label"}, {10840, "Multiline label"},
    {10841, "Arrowheads"}, {10842, "&Warn Closed Loop On/Off"}, {10843, "Show/hide L&inks"},
    {10844, "Show/hide L&abels"},
    {10846, "Shape &Defaults..."}, {10847, "&Group\tAlt+G"}, {10848, "&Ungroup\tAlt+U"},
    {10849, "Same &Size as..."}, {10850, "Same &Height as..."}, {10851, "Same &Width as..."},
    {10852, "Gra&vity On/Off"},
    {10854, "P&lot Points..."}, {10855, "Show/Hide &Points"}, {10856, "Show/Hide (&X,Y)"},
    {10857, "&Clear Points..."},
    {10859, "&Left\tCtr+F4"}, {10860, "C&enter\tCtr+F5"}, {10861, "&Right\tCtr+F6"}, {10862, "&Top\tCtr+F7"},
    {10863, "&Middle\tCtr+F8"}, {10864, "&Bottom\tCtr+F9"},
    {10866, "&Analyzer..."}, {10867, "&Checklists..."}, {10868, "&Questions..."}, {10869, "&Random Words..."},
    {10870, "&Generator..."}, {10871, "G&oal Object"}, {10872, "&To Do"}, {10873, "&Network Session...\tCtr+4"},
    {10875, "&Fonts..."}, {10876, "Fi&les..."}, {10877, "&Compute..."}, {10879, "&Commands"},
    {10880, "&Mouse Position"}, {10881, "&Preference..."}, {10882, "&Network Settings..."},
    {10885, "On Left"}, {10886, "On Top"}, {10887, "None"}, {10889, "Palette 1"}, {10890, "Palette 2"},
    {10891, "Six Hats"}, {10892, "Invert On/Off"}, {10893, "Tool&box On/Off"}, {10894, "&Statusbar On/Off"},
    {10895, "S&crollbars On/Off"}, {10896, "&Hypertext Editor"}, {10897, "&Richtext Editor"},
    {10898, "So&urce Editor"}, {10899, "&Dictionary Editor"}, {10900, "&Wordwrap On/Off"},
    {10901, "T&oolbar Editor..."}, {10903, "Window"}, {10904, "Region"}, {10905, "&Encrypt/Decrypt..."},
    {10906, "Reco&mpute"},
    {10908, "Hel&p Topics\tF1"}, {10909, "&New in Vornpad"}, {10910, "&Tutorial"}, {10911, "&How To"},
    {10912, "&Glossary"}, {10915, "Open Vornpad &Web"}, {10917, "&About Vornpad"},
};

// Every action of a menu and its submenus, by id.
void collect(QMenu* m, std::multimap<int, QAction*>& out) {
    // Goes down into submenus. An action that opens a submenu is not listed itself, and separators
    // are left out because without data they would all be entered under id 0.
    for (QAction* a : m->actions()) {
        if (a->menu()) collect(a->menu(), out);
        else if (!a->isSeparator()) out.emplace(a->data().toInt(), a);
    }
}

// A multimap, since a plain map would silently drop the second action with the same id and hide
// the duplicate the tests look for.
std::multimap<int, QAction*> actions_of(QMenuBar* bar) {
    std::multimap<int, QAction*> out;
    for (QAction* a : bar->actions())
        if (a->menu()) collect(a->menu(), out);
    return out;
}

TEST_F(ShellTest, MenuBarHasTheFourteenMenusInOrder) {
    auto w = start();
    QStringList titles;
    for (QAction* a : w->menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "F&ind", "&View", "Te&xt", "&Object", "&Link", "&Shape",
                                   "&Point", "&Align", "I&dea", "Optio&n", "&Tools", "&Help"}));
    // Each menu opens with a letter of its own.
    QSet<QChar> letters;
    // Takes the character after the &, so "F&ind" gives i. Lower case makes letters that differ
    // only in case collide, and the set drops repeats, so equal sizes mean that no letter is used
    // twice.
    for (const QString& t : titles) letters.insert(t.at(t.indexOf('&') + 1).toLower());
    EXPECT_EQ(letters.size(), titles.size());
}

TEST_F(ShellTest, EveryMainMenuCommandExistsOnceWithItsText) {
    // The template is loaded a second time on its own, so the table's text and the text of the
    // built action are checked separately.
    MenuTemplate table = load_menu_template(10737);
    auto w = start();
    std::multimap<int, QAction*> actions = actions_of(w->menuBar());
    for (const Item& item : main_menu_items) {
        SCOPED_TRACE(item.id);
        // Asserted rather than expected, because the next line dereferences the pointer.
        ASSERT_NE(table.find(item.id), nullptr);
        EXPECT_EQ(table.find(item.id)->text, item.text);
        // Exactly one is required here: with none, the find() below would give end(), which must
        // not be dereferenced.
        ASSERT_EQ(actions.count(item.id), 1u);
        // The recent-file items are retexted with the documents at start.
        if (item.id < 10752 || item.id > 10755)
            EXPECT_EQ(from_qstring(actions.find(item.id)->second->text()), item.text);
    }
    // The first recent-file item shows its number as the menu letter, followed by the full path of
    // the home document that start-up opened.
    EXPECT_EQ(from_qstring(w->menus().action(10752)->text()), "&1 " + path("index.vrn"));
    // The File menu shows its items with their shortcut labels; a fresh
    // program folder has opened one document, so the other recent-file
    // items are hidden rather than shown as bare numbers.
    for (int id : {10739, 10740, 10746, 10747, 10748, 10751, 10752})
        EXPECT_TRUE(w->menus().action(id)->isVisible()) << id;
    EXPECT_EQ(from_qstring(w->menus().action(10747)->text()), "Save &as...\tF12");
    for (int id : {10753, 10754, 10755}) EXPECT_FALSE(w->menus().action(id)->isVisible()) << id;
    // Only the e-mail item, whose text is the program's own, is not listed.
    EXPECT_EQ(actions.size(), std::size(main_menu_items) + 1);
    // The loop above cannot notice an item that is absent from the list; the total can. An added
    // menu command therefore needs a line in main_menu_items too.
    EXPECT_EQ(actions.count(10916), 1u);
}

TEST_F(ShellTest, NoShortcutIsBoundTwiceAndTheFirstBindingWins) {
    auto w = start();
    std::multimap<int, QAction*> actions = actions_of(w->menuBar());
    std::map<int, int> owner;
    for (const auto& [id, a] : actions) {
        if (a->shortcut().isEmpty()) continue;
        // toCombined() folds key and modifiers into one number that serves as the map key. On a
        // clash emplace() inserts nothing and returns the earlier entry, so the message can name
        // both commands.
        auto [it, fresh] = owner.emplace(a->shortcut()[0].toCombined(), id);
        EXPECT_TRUE(fresh) << a->shortcut().toString().toStdString() << " on " << it->second << " and " << id;
    }
    EXPECT_EQ(w->menus().action(10859)->shortcut(), QKeySequence("Ctrl+F4"));
    // This command loses its key to an earlier entry of the table and is left with none, instead
    // of sharing it.
    EXPECT_TRUE(w->menus().action(10875)->shortcut().isEmpty());
    // A key does not depend on a label: the Analyzer's text shows none, yet F5 is bound to it.
    EXPECT_EQ(w->menus().action(10866)->shortcut(), QKeySequence("F5"));
    EXPECT_EQ(w->menus().action(10906)->shortcut(), QKeySequence("F10"));
    // Keys without a table entry: Delete and "=" come from the windows.
    EXPECT_TRUE(w->menus().action(10764)->shortcut().isEmpty());
    EXPECT_TRUE(w->menus().action(10784)->shortcut().isEmpty());
}

TEST(AcceleratorTable, HoldsSeventyFiveEntriesAndKeepsTheFirstOfTwoBindings) {
    AcceleratorTable t = load_accelerator_table(9001);
    ASSERT_EQ(t.entries.size(), 75u);
    // First and last entry pin the order of the table, which matters because the earlier of two
    // bindings wins.
    EXPECT_EQ(t.entries.front().command, 10739);
    EXPECT_EQ(t.entries.back().command, 10908);
    std::map<int, QKeySequence> b = t.bindings();
    EXPECT_EQ(b.at(10859), QKeySequence("Ctrl+F4"));
    EXPECT_EQ(b.count(10875), 0u);
    // One entry of the 75 is dropped for its clash, which leaves 74.
    EXPECT_EQ(b.size(), 74u);
}

TEST(MenuTemplate, RefusesMalformedTables) {
    // Each text breaks one rule, named beside it. All are parsed as menu 5, so the last one fails
    // on its number alone.
    const char* bad[] = {
        "popup 1 \"&A\"\n",                                          // no header
        "menu 5\npopup 1 \"&A\"\nitem 2 \"x\" in 1\nitem 2 \"y\" in 1\n",  // an id twice
        "menu 5\nitem 2 \"x\" in 9\n",                                // parent not declared
        "menu 5\nitem 2 \"x\" sideways\n",                             // unknown flag
        "menu 5\nitem 2 \"x\n",                                       // unclosed quote
        "menu 6\n",                                                   // another menu's header
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parse_menu_template(text, 5), MenuError);
    }
    // The first table has a valid header but an unknown key name; the second has a valid key but
    // no header.
    EXPECT_THROW(parse_accelerator_table("accelerators 1\nCtrl+Nope 5\n", 1), MenuError);
    EXPECT_THROW(parse_accelerator_table("Ctrl+N 5\n", 1), MenuError);
}

TEST_F(ShellTest, CheckMarksFollowTheMenuState) {
    auto w = start();
    // Checked as the menu resource loads them.
    for (int id : {10842, 10900, 10798}) {
        EXPECT_EQ(menu_is_checked(prog(), id), 1) << id;
        EXPECT_TRUE(w->menus().action(id)->isChecked()) << id;
    }
    EXPECT_FALSE(w->menus().action(10788)->isChecked());
    // The change is made in the store, and the action has to follow without being touched by the
    // test.
    menu_check(prog(), 10788, 1);
    EXPECT_TRUE(w->menus().action(10788)->isChecked());
    menu_toggle(prog(), 10788);
    EXPECT_FALSE(w->menus().action(10788)->isChecked());
    // Choosing a checkable item whose command does not change the store
    // leaves the mark as the store holds it.
    w->menus().action(10788)->trigger();
    // Qt flips a checkable action by itself when it is triggered, so the mark has to be set again
    // from the store. Comparing with the store, and not with a fixed value, keeps the check right
    // whatever the command does.
    EXPECT_EQ(w->menus().action(10788)->isChecked(), menu_is_checked(prog(), 10788) == 1);
}

TEST_F(ShellTest, AlwaysGreyItemsStayGrey) {
    auto w = start();
    for (int id : {10741, 10873, 10882}) {
        EXPECT_FALSE(w->menus().action(id)->isEnabled()) << id;
        // Asking for these items to be enabled has no effect; they stay grey whatever the
        // program's state asks for.
        w->menus().menu_enable(id, true);
        EXPECT_FALSE(w->menus().action(id)->isEnabled()) << id;
    }
    // An ordinary item does follow menu_enable(), so the refusal above is particular to those
    // three.
    w->menus().menu_enable(10746, false);
    EXPECT_FALSE(w->menus().action(10746)->isEnabled());
}

TEST_F(ShellTest, TriggeringAnItemSendsItsCommand) {
    test::RecordingCommands commands;
    prog().services.commands = &commands;
    auto w = start();
    w->menus().action(10783)->trigger();
    EXPECT_EQ(commands.ids, std::vector<int32_t>({10783}));
    // A chosen menu item is remembered for Repeat just like a command sent from code.
    EXPECT_EQ(app_prev_command(prog()), 10783);
}

// A key pressed in a widget of window, as the user types it.
void press(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Qt offers a key as ShortcutOverride before it delivers the KeyPress, so both are sent in
    // that order. sendEvent() returns after the event is handled and does not take ownership, so
    // the events can live on the stack and the results can be read at once.
    QKeyEvent over(QEvent::ShortcutOverride, key, mods);
    QApplication::sendEvent(target, &over);
    QKeyEvent down(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &down);
}

TEST_F(ShellTest, WindowWideKeysBecomeCommandsAlsoInsideAnEditor) {
    test::RecordingCommands commands;
    prog().services.commands = &commands;
    auto w = start();
    w->show();
    // The window is the parent and deletes the editor; being inside that window is also what makes
    // the window-wide keys apply to it.
    auto* editor = new QPlainTextEdit(w.get());
    editor->setPlainText("one\ntwo");
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        int id;
    };
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 10790}, {Qt::Key_Enter, Qt::KeypadModifier, 10790},
        {Qt::Key_PageUp, Qt::NoModifier, 10791}, {Qt::Key_PageDown, Qt::NoModifier, 10792},
        {Qt::Key_Escape, Qt::NoModifier, 10796}, {Qt::Key_Left, Qt::AltModifier, 10744},
    };
    for (const Case& c : cases) {
        // Cleared for each key, so the comparison also shows that the two events of one press send
        // the command only once.
        commands.ids.clear();
        press(editor, c.key, c.mods);
        EXPECT_EQ(commands.ids, std::vector<int32_t>({c.id})) << c.key;
    }
    // The editor got none of them.
    EXPECT_EQ(editor->toPlainText(), "one\ntwo");
    // Keys with other modifiers stay the editor's.
    commands.ids.clear();
    // The modifier decides: Alt+Left is the Back command, while Left alone only moves the editor's
    // cursor.
    press(editor, Qt::Key_Left, Qt::NoModifier);
    press(editor, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(commands.ids.empty());
}

TEST_F(ShellTest, DialogsKeepTheirKeys) {
    test::RecordingCommands commands;
    prog().services.commands = &commands;
    auto w = start();
    w->show();
    // Declared after w and so destroyed before it. In the other order the window would try to
    // delete a child that lives on the stack.
    QDialog dialog(w.get());
    auto* editor = new QPlainTextEdit(&dialog);
    press(editor, Qt::Key_Return);
    press(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(commands.ids.empty());
    // The Return reached the editor and made a line there, although the main window is the
    // dialog's parent.
    EXPECT_EQ(editor->toPlainText(), "\n");
}

TEST(ContextMenus, BuildWithTheirItems) {
    QWidget parent;
    std::vector<int> sent;
    // The callback takes the place of the main window's command sending. It keeps a reference to
    // sent, which is declared first and so outlives the menus.
    CommandMenus slide(load_menu_template(10730), &parent, [&](int id) { sent.push_back(id); });
    ASSERT_NE(slide.context_menu(), nullptr);
    EXPECT_EQ(slide.command_ids(), std::vector<int>({10731, 10732, 10733, 10734, 10735, 10736}));
    EXPECT_EQ(slide.action(10736)->text(), "Exit Slideshow");
    slide.action(10734)->trigger();
    EXPECT_EQ(sent, std::vector<int>({10734}));
    CommandMenus status(load_menu_template(10646), &parent, [](int) {});
    EXPECT_EQ(status.action(10654)->text(), "Position");
    // A submenu is found by its own id through popup(), not through action().
    EXPECT_EQ(status.popup(10652)->title(), "Status Display");
    CommandMenus toolbar(load_menu_template(10644), &parent, [](int) {});
    EXPECT_EQ(toolbar.action(10645)->text(), "Whats this?");
}

}  // namespace
}  // namespace vp
