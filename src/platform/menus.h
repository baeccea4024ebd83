// Menus and accelerator tables.
//
// A menu is a small text table in resources/menus/, named after its
// resource number (10737.menu):
//
//     menu 10737
//     popup 10738 "&File"                 a menu of the menu bar
//     item 10739 "&New\tCtr+N" in 10738   a command of that menu
//     separator in 10738
//     popup 10814 "Change to" in 10807    a submenu
//
// The text after "\t" is the shortcut label shown beside the item. Flags
// after an item: "check" (the item can carry a check mark), "checked" (it
// carries one when the program starts), "grey" (always disabled). Items
// without "in" belong to the menu itself (a context menu). Texts are
// Windows-1252 in double quotes, with \t, \" and \\ as escapes.
//
// An accelerator table (9001.acc) lists "KEY ID" lines after its header
// "accelerators 9001", KEY in Qt's key-sequence words ("Ctrl+N",
// "Alt+Left", "PgUp"). A key bound twice keeps its first binding.
//
// CommandMenus builds a menu into a QMenuBar (or a context QMenu) with one
// QAction per command id; triggering an action calls the command callback
// with its id. Enter, PgUp, PgDn, Esc and Alt+Left are not given to the
// actions: WindowKeys turns them into commands in every program window
// (text editors included) but not in dialogs.
#pragma once

#include <QKeySequence>
#include <QPoint>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/menu_bar_service.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace vp {

class MenuError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class MenuEntryKind { popup, item, separator };

struct MenuEntry {
    MenuEntryKind kind = MenuEntryKind::item;
    int id = 0;       // 0 for a separator
    int parent = 0;   // 0: the menu itself
    std::string text;
    bool checkable = false;
    bool checked = false;
    bool grey = false;
};

struct MenuTemplate {
    int id = 0;
    std::vector<MenuEntry> entries;  // in file order
    const MenuEntry* find(int id) const;
};

struct AcceleratorEntry {
    QKeySequence key;
    int command = 0;
};

struct AcceleratorTable {
    int id = 0;
    std::vector<AcceleratorEntry> entries;  // in file order
    // The key of each command after the rule that a key bound twice keeps
    // its first binding; a command whose key was taken gets none.
    std::map<int, QKeySequence> bindings() const;
};

MenuTemplate parse_menu_template(std::string_view text, int resource_id);
AcceleratorTable parse_accelerator_table(std::string_view text, int resource_id);
// The compiled-in resources; raise MenuError when missing or malformed.
MenuTemplate load_menu_template(int resource_id);
AcceleratorTable load_accelerator_table(int resource_id);

// Keys that become commands in every program window rather than QAction
// shortcuts: Enter, PgUp, PgDn, Esc and Alt+Left.
bool is_window_wide_key(const QKeySequence& key);

using CommandCallback = std::function<void(int)>;

class CommandMenus : public QObject, public MenuBarService {
    Q_OBJECT
public:
    // Builds tmpl into bar, binding the keys of accels (window-wide keys
    // excepted). Each triggered action calls on_command(id).
    CommandMenus(const MenuTemplate& tmpl, const AcceleratorTable* accels, QMenuBar* bar, CommandCallback on_command);
    // Builds tmpl into a context menu owned by parent.
    CommandMenus(const MenuTemplate& tmpl, QWidget* parent, CommandCallback on_command);

    QAction* action(int id) const;
    QMenu* popup(int id) const;
    QMenu* context_menu() const { return root_menu_; }
    std::vector<int> command_ids() const;
    // The items the template shows checked at start.
    std::vector<int> checked_at_start() const;

    void menu_show_check(int32_t id, bool checked) override;
    void menu_enable(int32_t id, bool enabled) override;
    // Sets the text of item id (mnemonic and "\t" label included).
    void menu_set_text(int32_t id, const std::string& text);
    // Shows or hides item id.
    void menu_show(int32_t id, bool shown);
    // The same with every character.
    void menu_set_unicode_text(int32_t id, const QString& text);

signals:
    // A menu of the menu bar opens (entered) or closes (left).
    void menu_loop_entered();
    void menu_loop_left();
    // A key of the accelerator table is about to reach its item (as the
    // platform sends the menu's opening before an accelerator's command):
    // whoever greys items brings them up to date now, so that the key
    // finds its item as the menu would show it.
    void accelerator_coming();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const MenuTemplate& tmpl, QWidget* root_parent, QMenuBar* bar, QMenu* root);
    CommandCallback on_command_;
    std::map<int, QAction*> actions_;
    std::map<int, QMenu*> popups_;
    std::map<int, bool> grey_;
    std::vector<int> checked_at_start_;
    std::set<int> accelerator_keys_;  // QKeyCombination::toCombined() of the items' keys
    QMenuBar* bar_ = nullptr;
    QMenu* root_menu_ = nullptr;
};

// How a context menu stands at its point.
enum class MenuPlace { right_aligned, centred, left_aligned };

// Shows context menu menu_id, owned by parent, at a screen point: its top
// at the point's y, its right edge at the point's x (right_aligned), its
// middle there (centred) or its left edge there (left_aligned). Returns when it closes, with the command chosen;
// 0 when none was chosen or there is no such menu.
int menu_run_context(int menu_id, QWidget* parent, QPoint screen_point, MenuPlace place);

// Turns the window-wide keys into commands. Installed on the application;
// a key pressed in a dialog or a menu is left alone. sink(window, id, key)
// receives the top-level window the key was pressed in, the command and the
// Qt key that gave it; it answers whether it took the key.
class WindowKeys : public QObject {
    Q_OBJECT
public:
    using Sink = std::function<bool(QWidget* window, int id, int key)>;
    WindowKeys(const AcceleratorTable& accels, Sink sink, QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The command of a key press, if it is a window-wide key.
    std::optional<int> command_of(int key, Qt::KeyboardModifiers modifiers) const;

private:
    std::map<int, int> keys_;  // QKeyCombination::toCombined() -> command
    Sink sink_;
    // A command of a window-wide key is running: a key it sends to an
    // editor (Enter, PgUp, PgDn typed into a text window) reaches the
    // editor instead of coming back as the command again.
    bool running_ = false;
};

}  // namespace vp
