/*
 * Builds a Qt dialog from a template, puts the values of a list of fields into its controls, and
 * reads the controls back into copies of those fields when it ends. The constructor does this in a
 * fixed order: widgets and layout, values, input guard, size, registry hook, and last the create
 * event to the handler. After that, widget signals go through notify, which asks the handler first
 * and falls back to the default meaning of buttons 1 and 2. Two flags are shared by nearly all of
 * it: quiet_ holds notifications back while code changes a control, and ended_ lets the dialog end
 * just once.
 */
#include "platform/dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <set>

#include "formats/codec.h"
#include "platform/cp1252_input.h"
#include "platform/dialog_owner_draw.h"
#include "platform/dialog_widgets.h"
#include "platform/event_target.h"
#include "platform/message_box.h"
#include "platform/plain_text_editor.h"

namespace vp {
namespace {

const char* const control_id_property = "vp_control_id";

// A function-local static, so the hooks exist from the first call on, whatever the order in which
// static objects are set up. Callers test a hook before they call it, since none may be set.
DialogRegistryHooks& registry_hooks() {
    static DialogRegistryHooks hooks;
    return hooks;
}

QString qs(std::string_view s) { return to_qstring(s); }

}  // namespace

// ---- fields

namespace field {
namespace {
// A field of the kind for the control id; the builders below add its value.
DialogField of(FieldKind kind, int id) {
    DialogField f;
    f.kind = kind;
    f.id = id;
    return f;
}
}  // namespace

DialogField checkbox(int id, bool checked) {
    DialogField f = of(FieldKind::checkbox, id);
    f.checked = checked;
    return f;
}
// The field goes by the id of its first button: that id finds it again in DialogValues and keys
// its button group. The range includes last_id.
DialogField radiobuttongroup(int first_id, int last_id, int chosen_id) {
    DialogField f = of(FieldKind::radiobuttongroup, first_id);
    f.last_id = last_id;
    f.chosen = chosen_id;
    return f;
}
DialogField editstr(int id, std::string text) {
    DialogField f = of(FieldKind::editstr, id);
    f.text = std::move(text);
    return f;
}
// Mandatory is enforced in check_fields, so it holds back button 1 only; a cancelled dialog may
// still return an empty text.
DialogField editstr_mandatory(int id, std::string text) {
    DialogField f = editstr(id, std::move(text));
    f.mandatory = true;
    return f;
}
// Here text holds UTF-8, and fill and read convert it as such. The flag also exempts the control
// from the cp1252 guard.
DialogField editstr_unicode(int id, std::string utf8) {
    DialogField f = editstr(id, std::move(utf8));
    f.unicode = true;
    return f;
}
// Without bounds the field is unranged: dialog_check_integer then lets an empty text pass. fill
// shows text, not int_value, so both are set.
DialogField editint(int id, int32_t value) {
    DialogField f = of(FieldKind::editint, id);
    f.int_value = value;
    f.text = std::to_string(value);
    return f;
}
// With both bounds set an empty text is refused as well, and name goes into the message that says
// so.
DialogField editint(int id, int32_t value, int32_t lo, int32_t hi, std::string name) {
    DialogField f = editint(id, value);
    f.int_min = lo;
    f.int_max = hi;
    f.name = std::move(name);
    return f;
}
DialogField editreal(int id, double value) {
    DialogField f = of(FieldKind::editreal, id);
    f.real_value = value;
    // Fifteen significant digits show 0.1 as "0.1" and not with a tail of binary rounding. A value
    // that needs more digits comes back slightly changed, even if the user never touches it: a
    // third is shown as 0.333333333333333.
    f.text = from_qstring(QString::number(value, 'g', 15));
    return f;
}
DialogField listbox(int id, std::vector<std::string> items, std::vector<int> positions) {
    DialogField f = of(FieldKind::listbox, id);
    f.items = std::move(items);
    f.positions = std::move(positions);
    return f;
}
DialogField listbutton(int id, std::vector<std::string> items, int position) {
    DialogField f = of(FieldKind::listbutton, id);
    f.items = std::move(items);
    // A negative position leaves the list empty, which fill turns into no selection.
    if (position >= 0) f.positions = {position};
    return f;
}
DialogField listedit(int id, std::vector<std::string> items, std::string text) {
    DialogField f = of(FieldKind::listedit, id);
    f.items = std::move(items);
    f.text = std::move(text);
    return f;
}
DialogField statictext(int id, std::string text) {
    DialogField f = of(FieldKind::statictext, id);
    f.text = std::move(text);
    return f;
}
}  // namespace field

// With duplicate ids the first field wins. The accessors below answer a missing field with an
// empty value, so a caller cannot tell it from an unchecked box or an empty text.
const DialogField* DialogValues::find(int id) const {
    for (const DialogField& f : fields)
        if (f.id == id) return &f;
    return nullptr;
}
bool DialogValues::checked(int id) const {
    const DialogField* f = find(id);
    return f && f->checked;
}
std::string DialogValues::text(int id) const {
    const DialogField* f = find(id);
    return f ? f->text : std::string();
}
// Empty both when there is no such field and when its text could not be read as an integer.
std::optional<int32_t> DialogValues::int_value(int id) const {
    const DialogField* f = find(id);
    return f ? f->int_value : std::nullopt;
}
std::optional<double> DialogValues::real_value(int id) const {
    const DialogField* f = find(id);
    return f ? f->real_value : std::nullopt;
}
std::vector<int> DialogValues::positions(int id) const {
    const DialogField* f = find(id);
    return f ? f->positions : std::vector<int>{};
}
std::optional<int> DialogValues::position(int id) const {
    const DialogField* f = find(id);
    // Several selected rows count as no single position, just like none at all.
    if (!f || f->positions.size() != 1) return std::nullopt;
    return f->positions.front();
}
// Takes the id of the group's first button. 0 stands for no choice, for a missing field and for a
// field of another kind, so 0 is no usable button id here.
int DialogValues::radio_choice(int first_id) const {
    const DialogField* f = find(first_id);
    return f && f->kind == FieldKind::radiobuttongroup ? f->chosen : 0;
}

// ---- the dialog

Dialog::Dialog(QWidget* parent, DialogTemplate tmpl, std::vector<DialogField> fields, DialogHandler handler,
               bool modeless)
    : QDialog(parent), tmpl_(std::move(tmpl)), fields_(std::move(fields)), handler_(std::move(handler)),
      modeless_(modeless) {
    setWindowTitle(qs(tmpl_.caption));
    setModal(!modeless_);
    // Set before build, because build measures size hints to line up columns and the controls
    // inherit the dialog's font.
    if (!tmpl_.font_face.empty() && tmpl_.font_points > 0) setFont(QFont(qs(tmpl_.font_face), tmpl_.font_points));
    build();
    // The signals are already connected by now, and the handler must not hear of changes before
    // its create event. The list box branch of fill changes its widget directly and relies on this
    // flag being held here.
    quiet_ = true;
    for (const DialogField& f : fields_) fill(f);
    quiet_ = false;
    guard_text_fields();
    // As wide as the controls ask, within the screen: Qt would hold a window
    // to two thirds of the screen's width and cut texts that fit.
    adjustSize();
    // Only the size is taken from the fitted rectangle; the place is settled in showEvent. The
    // width is the controls' own wish, the height is the one adjustSize chose.
    resize(dialog_fit_rect(QRect(pos(), QSize(sizeHint().width(), height())), minimumSize(), dialog_room(*this)).size());
    // Listed among the open dialogs and moved to its remembered place before
    // its handler first sees it.
    if (registry_hooks().opened && !tmpl_.register_at_close)
        registry_hooks().opened(this, tmpl_.resource_id, registry_kind());
    // From here on the handler is owed a destroy event, which the destructor checks by this flag.
    // The handler may end the dialog while it handles e_create, so whoever constructs one must
    // look at ended() before showing it.
    created_ = true;
    send(Event::of(e_create));
}

Dialog::~Dialog() {
    // A dialog deleted while it was open (its parent went away) still leaves
    // the registry.
    if (!ended_ && created_) {
        // Set before the event, so that an end or a click caused by the handler's reply does
        // nothing. The controls can still be read at this point: the QWidget base deletes its
        // children only after this body.
        ended_ = true;
        send(Event::of(e_destroy));
        if (registry_hooks().closed) registry_hooks().closed(this, tmpl_.resource_id, registry_kind());
    }
}

Dialog* Dialog::of(QWidget* w) { return qobject_cast<Dialog*>(w); }

// Guards the controls that no unicode field claims, including those without any field at all. For
// an editable combo box it is the inner line edit that takes the typing, so that is what gets
// guarded.
void Dialog::guard_text_fields() {
    std::set<int> unicode;
    for (const DialogField& f : fields_)
        if (f.unicode) unicode.insert(f.id);
    for (const auto& [id, w] : controls_) {
        if (unicode.count(id)) continue;
        // A password is no stored text: its dialog checks it whole at OK.
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->echoMode() == QLineEdit::Password) continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) cp1252_guard(w);
        else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) cp1252_guard(c->lineEdit());
    }
}

// Creates all widgets first and places them afterwards, so a control may name a neighbour that
// comes later in the template. A negative row means the button row; a control with beside set
// shares the cell of the one it names, which must itself stand in a grid.
void Dialog::build() {
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    // The button row joins the dialog only when it holds a button.
    auto buttons = std::make_unique<QHBoxLayout>();
    // The stretch pushes the buttons to the right. It counts as an item of the layout, which is
    // why the test at the end asks for more than one.
    buttons->addStretch(1);
    std::map<int, QGridLayout*> group_grids;

    // Group boxes first, so that the controls inside them find their grid.
    for (const ControlTemplate& c : tmpl_.controls) {
        if (c.kind != ControlKind::group) continue;
        // The cast holds because make_control answers the group kind with a QGroupBox.
        auto* box = static_cast<QGroupBox*>(make_control(c));
        group_grids[c.id] = new QGridLayout(box);
    }
    for (const ControlTemplate& c : tmpl_.controls)
        if (c.kind != ControlKind::group) make_control(c);
    // The controls beside each control, in template order.
    std::map<int, std::vector<QWidget*>> besides;
    for (const ControlTemplate& c : tmpl_.controls)
        if (c.beside != 0) besides[c.beside].push_back(controls_.at(c.id));
    // Controls with others beside them stand as wide as the widest of their
    // column, so that what stands beside them lines up.
    std::map<std::pair<int, int>, int> column_width;  // (group, column) -> width
    for (const ControlTemplate& c : tmpl_.controls)
        if (besides.count(c.id)) {
            // A new entry starts at 0 and grows to the widest hint. With two such controls of
            // widths 60 and 85 in one column, both get a minimum of 85. Controls with nothing
            // beside them are not counted.
            int& width = column_width[{c.group, c.col}];
            width = std::max(width, controls_.at(c.id)->sizeHint().width());
        }
    for (const ControlTemplate& c : tmpl_.controls) {
        if (c.beside != 0) continue;
        QWidget* w = controls_.at(c.id);
        if (c.row < 0) {
            buttons->addWidget(w);
            continue;
        }
        // Widgets are created as children of the dialog; adding one to a group's grid makes the
        // group box its parent. A group id that no group control carries makes at() throw.
        QGridLayout* target = c.group ? group_grids.at(c.group) : grid;
        auto beside = besides.find(c.id);
        if (beside == besides.end()) {
            target->addWidget(w, c.row, c.col, c.row_span, c.col_span);
            continue;
        }
        w->setMinimumWidth(column_width.at({c.group, c.col}));
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addWidget(w);
        for (QWidget* b : beside->second) row->addWidget(b);
        // Takes up the spare width, so the controls stay together at the left of their cell.
        row->addStretch(1);
        target->addLayout(row, c.row, c.col, c.row_span, c.col_span);
    }
    // The outer layout takes ownership here; without a button the unique_ptr deletes the unused
    // row.
    if (buttons->count() > 1) outer->addLayout(buttons.release());
    outer->addStretch(0);
}

// Creates the widget for one template entry, enters it in controls_ and connects its signals. The
// dialog is the parent, so Qt deletes the widget with it.
QWidget* Dialog::make_control(const ControlTemplate& c) {
    QWidget* w = nullptr;
    const QString text = qs(c.text);
    switch (c.kind) {
    case ControlKind::group: w = new QGroupBox(text, this); break;
    case ControlKind::statictext: w = new DialogLabel(text, this); break;
    case ControlKind::checkbox: w = new QCheckBox(text, this); break;
    case ControlKind::radio: w = new QRadioButton(text, this); break;
    case ControlKind::edit:
        if (c.multiline) {
            auto* edit = new PlainTextEditor(text, this);
            edit->setReadOnly(c.readonly);
            edit->setLineWrapMode(QPlainTextEdit::NoWrap);
            w = edit;
        } else {
            auto* edit = new QLineEdit(text, this);
            edit->setReadOnly(c.readonly);
            if (c.password) edit->setEchoMode(QLineEdit::Password);
            w = edit;
        }
        break;
    case ControlKind::listbox:
    case ControlKind::multilistbox: {
        auto* list = new QListWidget(this);
        list->setSelectionMode(c.kind == ControlKind::listbox ? QAbstractItemView::SingleSelection
                                                              : QAbstractItemView::ExtendedSelection);
        if (c.owner_draw) list->setItemDelegate(new OwnerDrawDelegate(this, c.id, list));
        w = list;
        break;
    }
    case ControlKind::droplist:
    case ControlKind::combo: {
        auto* combo = c.owner_draw ? new OwnerDrawCombo(this, c.id, this) : new DialogCombo(this);
        // Making the box editable creates its line edit, so this has to come before
        // connect_notifications, which looks for one.
        combo->setEditable(c.kind == ControlKind::combo);
        // By default Enter would add the typed text to the list as a new entry, and the items read
        // back would no longer be those that were put in.
        if (combo->isEditable()) combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(16);
        w = combo;
        break;
    }
    case ControlKind::custom: w = new QWidget(this); break;
    case ControlKind::button: {
        auto* button = new QPushButton(text, this);
        // Inside a dialog Qt makes push buttons auto-default, so the one with the focus would take
        // Enter. Turned off, Enter stays with the button the template marks as default.
        button->setAutoDefault(false);
        button->setDefault(c.is_default);
        w = button;
        break;
    }
    }
    if (c.disabled) w->setEnabled(false);
    w->setProperty(control_id_property, c.id);
    // Must come before set_items, which finds the widget by its id through control().
    controls_[c.id] = w;
    if (!c.items.empty()) set_items(c.id, c.items);
    connect_notifications(c, w);
    return w;
}

void Dialog::connect_notifications(const ControlTemplate& c, QWidget* w) {
    const int id = c.id;
    // The flags are tested when the signal arrives, not when it is connected. The id is captured
    // by value, because the template entry is only a reference here.
    auto post = [this, id](ControlNotify n) {
        if (!quiet_ && !ended_) notify(id, n);
    };
    // clicked, activated and textEdited come from the user, while itemSelectionChanged and
    // textChanged also fire when code changes the widget. For those two, quiet_ is what keeps the
    // program's own changes from the handler.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        connect(b, &QAbstractButton::clicked, this, [post] { post(ControlNotify::clicked); });
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        connect(list, &QListWidget::itemSelectionChanged, this, [post] { post(ControlNotify::selection_changed); });
        connect(list, &QListWidget::itemDoubleClicked, this, [post] { post(ControlNotify::double_clicked); });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        connect(combo, &QComboBox::activated, this, [post] { post(ControlNotify::selection_changed); });
        if (combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, [post] { post(ControlNotify::edit_changed); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        connect(edit, &QLineEdit::textEdited, this, [post] { post(ControlNotify::edit_changed); });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        connect(text, &QPlainTextEdit::textChanged, this, [post] { post(ControlNotify::edit_changed); });
    }
}

// An unknown id throws, so the methods built on this one throw too. Where an id may be absent, as
// in a radio range with gaps, ask has_control first.
QWidget* Dialog::control(int id) const {
    auto it = controls_.find(id);
    if (it == controls_.end())
        throw DialogError("dialog " + std::to_string(tmpl_.resource_id) + " has no control " + std::to_string(id));
    return it->second;
}

std::vector<int> Dialog::control_ids() const {
    std::vector<int> ids;
    for (const auto& [id, w] : controls_) ids.push_back(id);
    return ids;
}

std::string Dialog::text(int id) const { return from_qstring(unicode_text(id)); }

// Gives the whole text, even of a label or box that shows it cut. A control without a text, such
// as a custom one, gives an empty string.
QString Dialog::unicode_text(int id) const {
    QWidget* w = control(id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        QListWidgetItem* item = l->currentItem();
        // A list's current item survives clearSelection, so being current is not enough to count
        // as chosen.
        return item && item->isSelected() ? item->text() : QString();
    }
    return {};
}

void Dialog::set_text(int id, std::string_view text) { set_unicode_text(id, qs(text)); }

// Changes the control without notifying the handler. On a drop-down list the text chooses the
// entry that matches it exactly, case included, and an unknown text clears the selection. List
// boxes and custom controls are left as they are.
void Dialog::set_unicode_text(int id, const QString& t) {
    QWidget* w = control(id);
    // The former state is put back, not false: inside the constructor's quiet stretch a plain
    // reset would switch notifications on too early.
    const bool was_quiet = quiet_;
    quiet_ = true;
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setPlainText(t);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) c->setEditText(t);
        else c->setCurrentIndex(c->findText(t));
    } else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(t);
    quiet_ = was_quiet;
}

void Dialog::enable(int id, bool on) { control(id)->setEnabled(on); }
bool Dialog::is_enabled(int id) const { return control(id)->isEnabled(); }

// Can leave a set of radio buttons with none down, which a click cannot do. fill needs that when
// the chosen id matches no button, such as 0. A control that is no button is ignored.
void Dialog::check(int id, bool on) {
    auto* b = qobject_cast<QAbstractButton*>(control(id));
    if (!b) return;
    const bool was_quiet = quiet_;
    quiet_ = true;
    if (!on && b->isChecked() && b->group() && b->group()->exclusive()) {
        // A button of an exclusive group cannot be unchecked on its own.
        b->group()->setExclusive(false);
        b->setChecked(false);
        b->group()->setExclusive(true);
    } else if (!on && b->autoExclusive() && b->isChecked()) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    } else {
        // A push button is not checkable by default and would ignore setChecked.
        b->setCheckable(true);
        b->setChecked(on);
    }
    quiet_ = was_quiet;
}

bool Dialog::is_checked(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(control(id));
    return b && b->isChecked();
}

void Dialog::set_items(int id, const std::vector<std::string>& items) {
    QStringList list;
    list.reserve(qsizetype(items.size()));
    for (const std::string& s : items) list.push_back(qs(s));
    set_item_texts(id, std::move(list));
}

// Replaces the entries. For a sorted control positions count in the sorted order, so those a field
// brings must be meant that way. The sort ignores case and is stable: "beta", "Alpha", "alpha"
// becomes "Alpha", "alpha", "beta".
void Dialog::set_item_texts(int id, QStringList list) {
    QWidget* w = control(id);
    if (const ControlTemplate* c = tmpl_.find(id); c && c->sorted)
        std::stable_sort(list.begin(), list.end(),
                         [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    auto* combo = qobject_cast<QComboBox*>(w);
    // clear() also empties the edit line of an editable combo box, so what the user typed is saved
    // here and put back below.
    const QString kept = combo && combo->isEditable() ? combo->currentText() : QString();
    const bool was_quiet = quiet_;
    quiet_ = true;
    if (auto* l = qobject_cast<QListWidget*>(w)) l->clear();
    else if (combo) combo->clear();
    quiet_ = was_quiet;
    add_item_texts(id, list);
    if (!combo) return;
    // Qt makes the first entry current when entries go into an empty box. A drop-down list is set
    // back to no selection, so that a choice comes only from the user or from select.
    quiet_ = true;
    if (combo->isEditable()) combo->setEditText(kept);
    else combo->setCurrentIndex(-1);
    quiet_ = was_quiet;
}

// Appends the entries as given, without sorting, even where the template asks for a sorted list.
void Dialog::add_item_texts(int id, const QStringList& items) {
    QWidget* w = control(id);
    const bool was_quiet = quiet_;
    quiet_ = true;
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        l->addItems(items);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QString kept = c->isEditable() ? c->currentText() : QString();
        c->addItems(items);
        if (c->isEditable()) c->setEditText(kept);
    } else {
        // Nothing restores the flag on its own when an exception leaves, so it is put back by hand
        // before the throw.
        quiet_ = was_quiet;
        throw DialogError("control " + std::to_string(id) + " is no list");
    }
    quiet_ = was_quiet;
}

std::vector<std::string> Dialog::items(int id) const {
    std::vector<std::string> out;
    for (const QString& t : item_texts(id)) out.push_back(from_qstring(t));
    return out;
}

// A control that is no list gives an empty result here, where adding entries to it throws.
QStringList Dialog::item_texts(int id) const {
    QWidget* w = control(id);
    QStringList out;
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        for (int i = 0; i < l->count(); ++i) out.push_back(l->item(i)->text());
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < c->count(); ++i) out.push_back(c->itemText(i));
    }
    return out;
}

std::optional<int> Dialog::selected_index(int id) const {
    QWidget* w = control(id);
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        const QList<QListWidgetItem*> sel = l->selectedItems();
        if (sel.isEmpty()) return std::nullopt;
        QListWidgetItem* cur = l->currentItem();
        // With several rows selected the current one is preferred, if it is itself selected;
        // otherwise the first that Qt lists is taken.
        return l->row(cur && cur->isSelected() ? cur : sel.front());
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        const int i = c->currentIndex();
        // An editable combo whose text no longer is its item has no selection.
        if (i < 0 || (c->isEditable() && c->currentText() != c->itemText(i))) return std::nullopt;
        return i;
    }
    return std::nullopt;
}

// For a list box the rows come in ascending order, whatever order they were selected in. A combo
// box gives one position or none.
std::vector<int> Dialog::selected_indices(int id) const {
    std::vector<int> out;
    if (auto* l = qobject_cast<QListWidget*>(control(id))) {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->isSelected()) out.push_back(i);
    } else if (auto i = selected_index(id)) {
        out.push_back(*i);
    }
    return out;
}

// A position out of range, such as -1, clears the selection. The handler is not told.
void Dialog::select(int id, int position) {
    QWidget* w = control(id);
    const bool was_quiet = quiet_;
    quiet_ = true;
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        l->clearSelection();
        if (position >= 0 && position < l->count()) {
            l->setCurrentRow(position);
            l->item(position)->setSelected(true);
        }
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setCurrentIndex(position >= 0 && position < c->count() ? position : -1);
    }
    quiet_ = was_quiet;
}

void Dialog::set_caption(std::string_view caption) { setWindowTitle(qs(caption)); }

// The answer true means the handler has dealt with the event and the default should not follow.
// Without a handler nothing counts as dealt with.
bool Dialog::send(const Event& e) { return handler_ ? handler_(*this, e) : false; }

bool Dialog::paint_item(int id, int item, QPainter& painter, const QRect& rect) {
    if (ended_ || !handler_) return false;
    Event e = Event::of(e_ownerdraw);
    e.control_id = id;
    e.item = item;
    e.rect = rect;
    // The painter is reachable through owner_painter_ only while the handler runs. The former one
    // is kept and put back, so a paint that starts inside another does not take the painter from
    // it.
    QPainter* outer = owner_painter_;
    owner_painter_ = &painter;
    const bool painted = send(e);
    owner_painter_ = outer;
    return painted;
}

// Stops at the first field that fails, in field order, and puts the focus there. Mandatory texts
// are not trimmed, so a single space passes. Reals are not checked: an unreadable one comes back
// without a value.
bool Dialog::check_fields() {
    for (const DialogField& f : fields_) {
        if (!has_control(f.id)) continue;
        std::optional<std::string> why;
        if (f.kind == FieldKind::editint) why = dialog_check_integer(f, text(f.id));
        if (f.kind == FieldKind::editstr && f.mandatory && text(f.id).empty()) why = dialog_mandatory_message;
        if (!why) continue;
        msgbox_error(*why);
        QWidget* w = control(f.id);
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        return false;
    }
    return true;
}

void Dialog::notify(int id, ControlNotify n) {
    if (ended_) return;
    if (send(Event::control(id, n))) return;
    // The handler may have ended the dialog itself and still returned false, so ended_ is asked
    // again. Other buttons have no meaning of their own and do nothing unless the handler acts.
    if (n != ControlNotify::clicked || (id != 1 && id != 2) || ended_) return;
    if (id == 1 && !check_fields()) return;
    end(id);
}

// Reads the values whichever button ends the dialog, Cancel included, and without checking them.
// Callers should look at the button before they use the values.
void Dialog::end(int button) { finish(button, true); }
// Ends as if by button 2, but leaves the values unread.
void Dialog::destroy() { finish(2, false); }

void Dialog::finish(int button, bool with_button) {
    if (ended_) return;
    // Set first: the handler may call end again while it handles e_destroy, and that call must
    // return at once.
    ended_ = true;
    result_.button = with_button ? button : 2;
    // Read before the destroy event, so nothing the handler does there to the controls changes the
    // result.
    if (with_button) result_.values = values();
    send(Event::of(e_destroy));
    // Called for templates with register_at_close as well, although the constructor skips the
    // opened hook for them.
    if (registry_hooks().closed) registry_hooks().closed(this, tmpl_.resource_id, registry_kind());
    if (modeless_) {
        hide();
        // The end often comes from a signal of one of the dialog's own buttons, so deletion waits
        // for the event loop. A modal dialog is not deleted here; done() makes exec return and its
        // owner deletes it.
        deleteLater();
    } else {
        done(result_.button);
    }
}

void Dialog::run_modal() {
    // The handler may already have ended the dialog in its create event; exec would then show a
    // finished dialog.
    if (ended_) return;
    release_mouse_before_modal();
    exec();
    // exec ended in a way the service did not see (the application quit).
    if (!ended_) destroy();
}

// Spontaneous events come from the window system, as when a minimized window is restored, and
// leave the user's size alone. Otherwise the width only grows at first: at 300 with controls
// asking 500 and room for 400 it becomes 400, while 450 stays until the fit below cuts it.
void Dialog::showEvent(QShowEvent* event) {
    // As wide as its controls ask, now that its handler has filled them,
    // within the screen; then, wherever it was put (beside its parent, or
    // where it was last closed, perhaps on a larger screen), whole on it.
    if (!event->spontaneous())
        resize(std::max(width(), std::min(sizeHint().width(), dialog_room(*this).width())), height());
    // The base class may place a dialog that was not moved before, using its size. So the width is
    // set ahead of this call and the fit to the screen comes after it.
    QDialog::showEvent(event);
    if (!event->spontaneous()) setGeometry(dialog_fit_rect(geometry(), minimumSize(), dialog_room(*this)));
}

void Dialog::closeEvent(QCloseEvent* event) {
    if (ended_) {
        event->accept();
        return;
    }
    // True from the handler keeps the window open, unless the handler has ended the dialog itself;
    // then the event stays accepted. If the handler does not object, the dialog ends without its
    // values being read, unlike a click on Cancel.
    if (send(Event::of(e_closerequest)) || ended_) {
        if (!ended_) event->ignore();
        return;
    }
    destroy();
    event->accept();
}

void Dialog::reject() {
    // Escape, as on every dialog of the program, is a click on Cancel.
    if (!ended_) notify(2, ControlNotify::clicked);
}

void Dialog::group_radios(const DialogField& f) {
    // The buttons of one field exclude each other and no others, wherever
    // they sit in the dialog.
    QButtonGroup*& group = radio_groups_[f.id];
    if (group) return;
    group = new QButtonGroup(this);
    // Both ends are included. Ids without a control, or whose control is no button, are skipped.
    for (int id = f.id; id <= f.last_id; ++id) {
        if (!has_control(id)) continue;
        auto* b = qobject_cast<QAbstractButton*>(control(id));
        if (!b) continue;
        b->setAutoExclusive(false);
        group->addButton(b);
    }
}

// Expects the field's control to exist and throws through control() if it does not; only radio
// ranges may have gaps.
void Dialog::fill(const DialogField& f) {
    switch (f.kind) {
    case FieldKind::checkbox: check(f.id, f.checked); break;
    case FieldKind::radiobuttongroup:
        // Grouped before the checks, so that check() finds the exclusive group it has to lift when
        // it unchecks a button.
        group_radios(f);
        for (int id = f.id; id <= f.last_id; ++id)
            if (has_control(id)) check(id, id == f.chosen);
        break;
    case FieldKind::editstr:
        if (f.unicode) set_unicode_text(f.id, from_utf8(f.text));
        else set_text(f.id, f.text);
        break;
    case FieldKind::editint:
    case FieldKind::editreal:
    case FieldKind::statictext: set_text(f.id, f.text); break;
    case FieldKind::listbox: {
        set_items(f.id, f.items);
        auto* l = qobject_cast<QListWidget*>(control(f.id));
        if (!l) break;
        l->clearSelection();
        for (int p : f.positions)
            if (p >= 0 && p < l->count()) {
                l->item(p)->setSelected(true);
                // The Select flag adds the row to the selection. Without it, making a row current
                // in a list with multiple selection would drop the rows selected before: of
                // positions 1 and 3 only 3 would remain.
                l->setCurrentRow(p, QItemSelectionModel::Select);
            }
        break;
    }
    case FieldKind::listbutton:
        set_items(f.id, f.items);
        select(f.id, f.positions.empty() ? -1 : f.positions.front());
        break;
    case FieldKind::listedit:
        set_items(f.id, f.items);
        set_text(f.id, f.text);
        break;
    }
}

DialogField Dialog::read(const DialogField& f) const {
    // Starts from a copy, so the id, kind, bounds and name come back along with the new value.
    DialogField out = f;
    switch (f.kind) {
    case FieldKind::checkbox: out.checked = is_checked(f.id); break;
    case FieldKind::radiobuttongroup:
        // Stays 0 when no button of the range is down.
        out.chosen = 0;
        for (int id = f.id; id <= f.last_id; ++id)
            if (has_control(id) && is_checked(id)) {
                out.chosen = id;
                break;
            }
        break;
    case FieldKind::editstr: out.text = f.unicode ? to_utf8(unicode_text(f.id)) : text(f.id); break;
    case FieldKind::statictext: out.text = text(f.id); break;
    case FieldKind::editint: {
        out.text = text(f.id);
        bool ok = false;
        // The text is returned as typed and trimmed only for the conversion: " 12 " gives 12. An
        // empty text, or a number too large for an int such as 99999999999, gives no value.
        const int v = to_qstring(out.text).trimmed().toInt(&ok);
        out.int_value = ok ? std::optional<int32_t>(v) : std::nullopt;
        break;
    }
    case FieldKind::editreal: {
        out.text = text(f.id);
        bool ok = false;
        // QString reads numbers in the C locale whatever the user's settings are: "1.5" is read,
        // "1,5" gives no value.
        const double v = to_qstring(out.text).trimmed().toDouble(&ok);
        out.real_value = ok ? std::optional<double>(v) : std::nullopt;
        break;
    }
    case FieldKind::listbox:
    case FieldKind::listbutton:
        out.items = items(f.id);
        out.positions = selected_indices(f.id);
        break;
    case FieldKind::listedit:
        out.items = items(f.id);
        out.text = text(f.id);
        out.positions = selected_indices(f.id);
        break;
    }
    return out;
}

DialogValues Dialog::values() const {
    DialogValues v;
    for (const DialogField& f : fields_) v.fields.push_back(read(f));
    return v;
}

// Returns nothing when the text is acceptable, otherwise the message to show. Bounds count only
// when both are set. With 1 to 20, "20" passes, while "21", "abc" and an empty text get the range
// message. Without bounds an empty text passes and "abc" gets the integer message.
std::optional<std::string> dialog_check_integer(const DialogField& f, const std::string& text) {
    const QString t = to_qstring(text).trimmed();
    const bool ranged = f.int_min && f.int_max;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (t.isEmpty() ? !ranged : ok && (!ranged || (v >= *f.int_min && v <= *f.int_max))) return std::nullopt;
    if (!ranged) return std::string(dialog_integer_message);
    std::string m = dialog_range_message;
    // Replaces the first occurrence of a key and leaves the message alone when the key is not in
    // it. The keys are plain text to search for, not printf conversions.
    auto put = [&m](std::string_view key, const std::string& value) {
        const size_t at = m.find(key);
        if (at == std::string::npos) return;
        std::string filled(m, 0, at);
        filled += value;
        filled.append(m, at + key.size());
        m = std::move(filled);
    };
    put("%s", f.name);
    put("%lo", std::to_string(*f.int_min));
    put("%hi", std::to_string(*f.int_max));
    return m;
}

DialogRegistryHooks dialog_set_registry_hooks(DialogRegistryHooks hooks) {
    // After the swap the parameter holds the former hooks, which go back to the caller so that it
    // can restore them later.
    std::swap(registry_hooks(), hooks);
    return hooks;
}

ModalResult dialog_run_modal(QWidget* parent, int resource_id, std::vector<DialogField> fields,
                             DialogHandler handler) {
    const auto dlg = std::make_unique<Dialog>(parent, load_dialog_template(resource_id), std::move(fields),
                                              std::move(handler), false);
    dlg->run_modal();
    // The result is taken before the dialog is deleted at the end of this function. If the handler
    // ended it on creation, run_modal returned at once and the result is already there.
    return dlg->take_result();
}

Dialog* dialog_open_modeless(QWidget* parent, int resource_id, std::vector<DialogField> fields,
                             DialogHandler handler) {
    auto* dlg = new Dialog(parent, load_dialog_template(resource_id), std::move(fields), std::move(handler), true);
    // A handler that ended the dialog on creation has already caused its deletion to be scheduled,
    // so the pointer is not handed out. Otherwise the dialog deletes itself when it ends, and the
    // caller must neither delete it then nor use the pointer afterwards.
    if (dlg->ended()) return nullptr;
    dlg->show();
    return dlg;
}

}  // namespace vp
