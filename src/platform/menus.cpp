/*
 * Turns menu and accelerator texts from the compiled-in resources into Qt menus and key handling.
 * The parsers check a text line by line and throw MenuError at the first mistake; CommandMenus
 * then builds the menus from the template in one pass and reports a triggered item by its id. The
 * accelerator bindings are split by is_window_wide_key: CommandMenus makes the ordinary keys
 * shortcuts of their items, while WindowKeys catches the window-wide ones in an event filter and
 * hands them to its sink. A context menu is built the same way, but lives only while it is being
 * run.
 */
#include "platform/menus.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <charconv>
#include <memory>
#include <set>

#include "formats/codec.h"
#include "formats/resource_text.h"

// The tables are compiled into the library; a static library needs the
// resource initialised by name, outside any namespace.
static void init_menu_resources() {
    // The initialiser of a local static runs once, on the first call, so read_resource can call
    // this before each file it opens.
    static const bool done = [] {
        Q_INIT_RESOURCE(menus);
        return true;
    }();
    (void)done;
}

namespace vp {
namespace {

using Token = ResourceToken;

// Does not return, so the code after a failed check may rely on what was checked, such as the
// number of tokens.
[[noreturn]] void fail(int resource_id, int line_no, const std::string& what) {
    throw MenuError("menu resource " + std::to_string(resource_id) + " line " + std::to_string(line_no) + ": " + what);
}

std::vector<Token> tokenize(std::string_view line, int resource_id, int line_no) {
    auto tokens = resource_tokenize(line);
    if (!tokens) fail(resource_id, line_no, "unclosed quote");
    return std::move(*tokens);
}

// The whole word must be a positive number: "12x", "0", "-3" and a value too large for int all
// fail. Refusing 0 matters, because an id of 0 means "no header yet" in the parsers and a parent
// of 0 means the top level in build.
int to_number(const std::string& w, int resource_id, int line_no) {
    int v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size() || v <= 0) fail(resource_id, line_no, "a number expected, not '" + w + "'");
    return v;
}

template <class F>
void each_line(std::string_view text, F f) {
    int line_no = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        ++line_no;
        f(text.substr(pos, end - pos), line_no);
        pos = end + 1;
    }
}

std::string read_resource(const QString& path) {
    init_menu_resources();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw MenuError("missing menu resource " + path.toStdString());
    QByteArray b = f.readAll();
    return std::string(b.constData(), size_t(b.size()));
}

}  // namespace

// A linear search in template order; separators are passed over because the parser reads no id for
// them.
const MenuEntry* MenuTemplate::find(int wanted) const {
    for (const MenuEntry& e : entries)
        if (e.id == wanted && e.kind != MenuEntryKind::separator) return &e;
    return nullptr;
}

MenuTemplate parse_menu_template(std::string_view text, int resource_id) {
    MenuTemplate t;
    // Popups and items share one set of ids, so an id is unique across both; the second set holds
    // only popups, the entries that may be named as a parent.
    std::set<int> ids, popups;
    each_line(text, [&](std::string_view line, int n) {
        std::vector<Token> tok = tokenize(line, resource_id, n);
        if (tok.empty()) return;
        if (tok[0].quoted) fail(resource_id, n, "a keyword expected");
        const std::string& kw = tok[0].text;
        if (kw == "menu") {
            // A number other than the one the resource was asked for fails, so a text stored under
            // the wrong id is noticed. Since to_number refuses 0, t.id is nonzero from here on.
            if (tok.size() != 2 || to_number(tok[1].text, resource_id, n) != resource_id)
                fail(resource_id, n, "the header must name this menu");
            t.id = resource_id;
            return;
        }
        if (t.id == 0) fail(resource_id, n, "the header \"menu ID\" must come first");
        MenuEntry e;
        size_t i = 1;
        if (kw == "separator") {
            e.kind = MenuEntryKind::separator;
        } else if (kw == "popup" || kw == "item") {
            e.kind = kw == "popup" ? MenuEntryKind::popup : MenuEntryKind::item;
            if (tok.size() < 3 || tok[1].quoted || !tok[2].quoted) fail(resource_id, n, "ID \"TEXT\" expected");
            e.id = to_number(tok[1].text, resource_id, n);
            e.text = tok[2].text;
            if (!ids.insert(e.id).second) fail(resource_id, n, "id " + std::to_string(e.id) + " is used twice");
            // The flags follow the keyword, the id and the text, so they start at token 3; for a
            // separator they start at token 1.
            i = 3;
        } else {
            fail(resource_id, n, "unknown keyword '" + kw + "'");
        }
        while (i < tok.size()) {
            if (tok[i].quoted) fail(resource_id, n, "unexpected text");
            const std::string& w = tok[i++].text;
            if (w == "in") {
                if (i >= tok.size() || tok[i].quoted) fail(resource_id, n, "a menu id expected after 'in'");
                e.parent = to_number(tok[i++].text, resource_id, n);
                // A parent must stand on an earlier line; build depends on this order, as it looks
                // each parent up while creating the menus.
                if (!popups.count(e.parent)) fail(resource_id, n, "menu " + std::to_string(e.parent) + " is not declared before");
            } else if (w == "check" && e.kind == MenuEntryKind::item) {
                e.checkable = true;
            } else if (w == "checked" && e.kind == MenuEntryKind::item) {
                // A set mark implies a checkable item, so "checked" does not need "check" beside
                // it.
                e.checkable = e.checked = true;
            } else if (w == "grey" && e.kind == MenuEntryKind::item) {
                e.grey = true;
            } else {
                fail(resource_id, n, "unknown flag '" + w + "'");
            }
        }
        // Entered only after the line's own flags are read, so a popup naming itself after "in" is
        // refused as not declared before.
        if (e.kind == MenuEntryKind::popup) popups.insert(e.id);
        t.entries.push_back(std::move(e));
    });
    if (t.id == 0) throw MenuError("menu resource " + std::to_string(resource_id) + " has no header");
    return t;
}

AcceleratorTable parse_accelerator_table(std::string_view text, int resource_id) {
    AcceleratorTable t;
    each_line(text, [&](std::string_view line, int n) {
        std::vector<Token> tok = tokenize(line, resource_id, n);
        if (tok.empty()) return;
        if (tok.size() != 2 || tok[0].quoted || tok[1].quoted) fail(resource_id, n, "KEY ID expected");
        if (tok[0].text == "accelerators") {
            if (to_number(tok[1].text, resource_id, n) != resource_id) fail(resource_id, n, "the header must name this table");
            t.id = resource_id;
            return;
        }
        if (t.id == 0) fail(resource_id, n, "the header \"accelerators ID\" must come first");
        // PortableText reads key names in their untranslated form, so the table means the same
        // under every interface language.
        QKeySequence key = QKeySequence::fromString(QString::fromLatin1(tok[0].text.c_str()), QKeySequence::PortableText);
        // Exactly one key stroke is accepted, because the code using the entries looks at key[0]
        // alone.
        if (key.isEmpty() || key.count() != 1 || key[0].key() == Qt::Key_unknown)
            fail(resource_id, n, "unknown key '" + tok[0].text + "'");
        t.entries.push_back({key, to_number(tok[1].text, resource_id, n)});
    });
    if (t.id == 0) throw MenuError("accelerator table " + std::to_string(resource_id) + " has no header");
    return t;
}

// Gives each command at most one key and each key at most one command. With F2 for 10, F2 for 11
// and F3 for 10, the second entry is dropped because F2 is taken and the third because emplace
// keeps the key 10 already has: the result is 10 with F2, and 11 has no key.
std::map<int, QKeySequence> AcceleratorTable::bindings() const {
    std::map<int, QKeySequence> out;
    std::set<int> taken;
    for (const AcceleratorEntry& e : entries) {
        if (!taken.insert(e.key[0].toCombined()).second) continue;  // the first binding wins
        out.emplace(e.command, e.key);
    }
    return out;
}

// The id both picks the file and is the number its header must repeat. A missing file and a
// malformed text both end in MenuError.
MenuTemplate load_menu_template(int resource_id) {
    return parse_menu_template(read_resource(QString(":/menus/%1.menu").arg(resource_id)), resource_id);
}

AcceleratorTable load_accelerator_table(int resource_id) {
    return parse_accelerator_table(read_resource(QString(":/menus/%1.acc").arg(resource_id)), resource_id);
}

// Decides which of the two classes handles a key, so both must keep asking this one function;
// otherwise a key could run its command twice or not at all. The modifiers must match exactly:
// Escape counts, Shift+Escape does not.
bool is_window_wide_key(const QKeySequence& key) {
    if (key.count() != 1) return false;
    QKeyCombination k = key[0];
    Qt::KeyboardModifiers m = k.keyboardModifiers();
    switch (k.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape: return m == Qt::NoModifier;
    case Qt::Key_Left: return m == Qt::AltModifier;
    default: return false;
    }
}

// ---- CommandMenus

CommandMenus::CommandMenus(const MenuTemplate& tmpl, const AcceleratorTable* accels, QMenuBar* bar,
                           CommandCallback on_command)
    : QObject(bar), on_command_(std::move(on_command)), bar_(bar) {
    // The items must exist before the accelerators are handled, since the loop below finds them in
    // actions_. With a null root, top-level entries go to the bar.
    build(tmpl, bar, bar, nullptr);
    if (!accels) return;
    for (const auto& [id, key] : accels->bindings()) {
        if (is_window_wide_key(key)) continue;  // WindowKeys turns them into commands
        auto it = actions_.find(id);
        // A key whose command has no item in this menu gets no shortcut here.
        if (it == actions_.end()) continue;
        it->second->setShortcut(key);
        // The item shows the label of its text; the key itself works in
        // every widget of the window.
        it->second->setShortcutContext(Qt::WindowShortcut);
        accelerator_keys_.insert(key[0].toCombined());
    }
    // Installed on the application because the event goes to whichever widget has the focus;
    // eventFilter narrows it down to the bar's own window.
    if (!accelerator_keys_.empty() && qApp) qApp->installEventFilter(this);
}

bool CommandMenus::eventFilter(QObject* watched, QEvent* event) {
    // The focus widget is asked whether it overrides a key before the key's
    // item is looked up: the moment to bring the greying up to date.
    if (event->type() != QEvent::ShortcutOverride || !bar_) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != bar_->window()) return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    // A key of the numeric keypad carries an extra modifier, which would keep it from matching a
    // key written without it.
    const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
    // Only announces the key. The event is not consumed, so Qt goes on to look up the shortcut and
    // finds the item as the signal's receivers left it.
    if (accelerator_keys_.count(QKeyCombination(mods, Qt::Key(ke->key())).toCombined()))
        emit accelerator_coming();
    return false;
}

CommandMenus::CommandMenus(const MenuTemplate& tmpl, QWidget* parent, CommandCallback on_command)
    : QObject(parent), on_command_(std::move(on_command)) {
    root_menu_ = new QMenu(parent);
    build(tmpl, parent, nullptr, root_menu_);
}

// Creates the menus in one pass over the entries, so a popup must come before its children; at()
// throws for a parent not yet created. An entry without a parent goes into root when there is one,
// otherwise onto the bar.
void CommandMenus::build(const MenuTemplate& tmpl, QWidget* root_parent, QMenuBar* bar, QMenu* root) {
    for (const MenuEntry& e : tmpl.entries) {
        QMenu* parent_menu = e.parent ? popups_.at(e.parent) : root;
        switch (e.kind) {
        case MenuEntryKind::separator:
            if (parent_menu) parent_menu->addSeparator();
            else if (bar) bar->addSeparator();
            break;
        case MenuEntryKind::popup: {
            QMenu* m = new QMenu(to_qstring(e.text), parent_menu ? static_cast<QWidget*>(parent_menu) : root_parent);
            m->menuAction()->setData(e.id);
            if (parent_menu) parent_menu->addMenu(m);
            else if (bar) {
                // Only menus directly on the bar are connected, so opening a submenu does not
                // count as entering the menu loop again.
                bar->addMenu(m);
                // A menu of the bar opening and closing: the menu loop.
                connect(m, &QMenu::aboutToShow, this, &CommandMenus::menu_loop_entered);
                connect(m, &QMenu::aboutToHide, this, &CommandMenus::menu_loop_left);
            }
            popups_[e.id] = m;
            break;
        }
        case MenuEntryKind::item: {
            QAction* a = new QAction(to_qstring(e.text), parent_menu ? static_cast<QObject*>(parent_menu) : this);
            a->setData(e.id);
            a->setCheckable(e.checkable);
            a->setChecked(e.checked);
            if (e.grey) a->setEnabled(false);
            // Remembered apart from the action's enabled state, which menu_enable changes later.
            grey_[e.id] = e.grey;
            if (e.checked) checked_at_start_.push_back(e.id);
            // The lambda takes a copy of the id, because e belongs to the template, which may be
            // gone when the item is triggered.
            int id = e.id;
            connect(a, &QAction::triggered, this, [this, id] {
                on_command_(id);
            });
            if (parent_menu) parent_menu->addAction(a);
            else if (bar) bar->addAction(a);
            actions_[e.id] = a;
            break;
        }
        }
    }
}

// Knows items only: the id of a popup gives null, so the menu_ functions below leave popups and
// unknown ids alone.
QAction* CommandMenus::action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* CommandMenus::popup(int id) const {
    auto it = popups_.find(id);
    return it == popups_.end() ? nullptr : it->second;
}

std::vector<int> CommandMenus::command_ids() const {
    std::vector<int> out;
    for (const auto& [id, a] : actions_) out.push_back(id);
    return out;
}

std::vector<int> CommandMenus::checked_at_start() const { return checked_at_start_; }

void CommandMenus::menu_show_check(int32_t id, bool checked) {
    if (QAction* a = action(id)) {
        // An item without a check flag in the template can be given a mark too. It stays checkable
        // afterwards, so Qt itself toggles the mark on a click before the command runs.
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

void CommandMenus::menu_enable(int32_t id, bool enabled) {
    // An item marked grey in the template stays disabled even when enabled is true.
    if (QAction* a = action(id)) a->setEnabled(enabled && !grey_[id]);
}

void CommandMenus::menu_set_text(int32_t id, const std::string& text) { menu_set_unicode_text(id, to_qstring(text)); }

void CommandMenus::menu_set_unicode_text(int32_t id, const QString& text) {
    if (QAction* a = action(id)) a->setText(text);
}

void CommandMenus::menu_show(int32_t id, bool shown) {
    if (QAction* a = action(id)) a->setVisible(shown);
}

MenuBarService* menu_bar_of_window(QWidget* window) {
    if (!window) return nullptr;
    // The search also goes down into child windows, so a bar belonging to another window, such as
    // a dialog, is skipped. CommandMenus is a direct child of its bar, which is why the inner
    // search stops at one level.
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->window() == window)
            if (auto* menus = bar->findChild<CommandMenus*>(QString(), Qt::FindDirectChildrenOnly)) return menus;
    return nullptr;
}

// ---- WindowKeys

WindowKeys::WindowKeys(const AcceleratorTable& accels, Sink sink, QObject* parent)
    : QObject(parent), sink_(std::move(sink)) {
    for (const auto& [id, key] : accels.bindings()) {
        // The opposite test to the one in CommandMenus: exactly the keys passed over there are
        // taken here.
        if (!is_window_wide_key(key)) continue;
        keys_[key[0].toCombined()] = id;
        // The keypad's Enter is the same key.
        if (key[0].key() == Qt::Key_Return) keys_[QKeyCombination(key[0].keyboardModifiers(), Qt::Key_Enter).toCombined()] = id;
    }
}

std::optional<int> WindowKeys::command_of(int key, Qt::KeyboardModifiers modifiers) const {
    modifiers &= ~Qt::KeypadModifier;
    auto it = keys_.find(QKeyCombination(modifiers, Qt::Key(key)).toCombined());
    if (it == keys_.end()) return std::nullopt;
    return it->second;
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
    QEvent::Type t = event->type();
    if (t != QEvent::KeyPress && t != QEvent::ShortcutOverride) return false;
    // While the sink runs a command, which may open an event loop of its own, further keys pass
    // through untouched instead of starting a second command.
    if (running_) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    std::optional<int> id = command_of(ke->key(), ke->modifiers());
    if (!id) return false;
    QWidget* top = w->window();
    // Dialogs and open menus keep their keys (Enter, Escape, paging in lists).
    if (qobject_cast<QDialog*>(top) || qobject_cast<QMenu*>(top) || QApplication::activePopupWidget()) return false;
    if (t == QEvent::ShortcutOverride) {
        // Claim the key before an editor does, so that the KeyPress comes.
        event->accept();
        return true;
    }
    running_ = true;
    // The destructor clears the flag on return and also when the sink throws; without it one
    // exception would leave the window keys dead. This object must outlive the sink call, because
    // the flag is its member.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    // The sink's answer decides the key's fate: true consumes it, false lets it go on to the
    // focused widget.
    return sink_(top, *id, ke->key());
}

// Blocks until the menu closes. The answer 0 means that nothing was chosen or that the template
// could not be loaded; it cannot be mistaken for an item, as the parser refuses an id of 0.
int menu_run_context(int menu_id, QWidget* parent, QPoint screen_point, MenuPlace place) {
    MenuTemplate menu;
    try {
        menu = load_menu_template(menu_id);
    } catch (const MenuError&) {
        return 0;
    }
    int chosen = 0;
    // Capturing chosen by reference works because exec runs within this function and the item is
    // triggered before exec returns.
    CommandMenus built(menu, parent, [&](int id) { chosen = id; });
    // Declared after built, so the menu is destroyed first, and on return rather than when parent
    // goes.
    const std::unique_ptr<QMenu> popup(built.context_menu());
    const int width = popup->sizeHint().width();
    // With the point at x 300 and a menu 120 wide, right-aligned starts at 180, centred at 240 and
    // otherwise at 300. The top edge is requested at the point's y in each case.
    const int left = place == MenuPlace::right_aligned ? screen_point.x() - width
                     : place == MenuPlace::centred     ? screen_point.x() - width / 2
                                                       : screen_point.x();
    popup->exec(QPoint(left, screen_point.y()));
    return chosen;
}

}  // namespace vp
