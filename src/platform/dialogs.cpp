#include "platform/dialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <set>

#include "platform/codec.h"
#include "platform/resource_text.h"

// The templates are compiled into the library; a static library needs the
// resource initialised by name, outside any namespace.
static void init_dialog_resources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(dialogs);
        return true;
    }();
    (void)done;
}

namespace vp {
namespace {

const char* const control_id_property = "vp_control_id";

DialogRegistryHooks& registry_hooks() {
    static DialogRegistryHooks hooks;
    return hooks;
}

// ---- template text

using Token = ResourceToken;

std::vector<Token> tokenize(std::string_view line, int line_no) {
    auto tokens = resource_tokenize(line);
    if (!tokens) throw DialogError("line " + std::to_string(line_no) + ": unclosed quote");
    return std::move(*tokens);
}

class LineReader {
public:
    LineReader(std::vector<Token> tokens, int line_no) : tokens_(std::move(tokens)), line_no_(line_no) {}
    bool done() const { return pos_ >= tokens_.size(); }
    [[noreturn]] void fail(const std::string& what) const {
        throw DialogError("line " + std::to_string(line_no_) + ": " + what);
    }
    std::string word() {
        if (done() || tokens_[pos_].quoted) fail("a word expected");
        return tokens_[pos_++].text;
    }
    std::string quoted() {
        if (done() || !tokens_[pos_].quoted) fail("a quoted text expected");
        return tokens_[pos_++].text;
    }
    bool next_is_quoted() const { return !done() && tokens_[pos_].quoted; }
    int number() {
        std::string w = word();
        int v = 0;
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (ec != std::errc() || end != w.data() + w.size()) fail("a number expected, not '" + w + "'");
        return v;
    }

private:
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    int line_no_;
};

ControlKind control_kind(const std::string& w, const LineReader& r) {
    static const std::pair<const char*, ControlKind> kinds[] = {
        {"group", ControlKind::group},       {"static", ControlKind::statictext},
        {"checkbox", ControlKind::checkbox}, {"radio", ControlKind::radio},
        {"edit", ControlKind::edit},         {"listbox", ControlKind::listbox},
        {"multilistbox", ControlKind::multilistbox}, {"droplist", ControlKind::droplist},
        {"combo", ControlKind::combo},       {"button", ControlKind::button},
    };
    for (const auto& [name, kind] : kinds)
        if (w == name) return kind;
    r.fail("unknown control kind '" + w + "'");
}

QString qs(std::string_view s) { return to_qstring(s); }

}  // namespace

// ---- templates

const ControlTemplate* DialogTemplate::find(int id) const {
    for (const ControlTemplate& c : controls)
        if (c.id == id) return &c;
    return nullptr;
}

DialogTemplate parse_dialog_template(std::string_view text, int resource_id) {
    DialogTemplate t;
    t.resource_id = resource_id;
    bool have_header = false;
    std::set<int> ids;
    int line_no = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++line_no;
        std::vector<Token> tokens = tokenize(line, line_no);
        if (tokens.empty() || (!tokens[0].quoted && tokens[0].text.starts_with('#'))) continue;
        LineReader r(std::move(tokens), line_no);
        const std::string head = r.word();
        if (head == "dialog") {
            if (have_header) r.fail("a second dialog line");
            if (r.number() != resource_id) r.fail("the dialog's number differs from its file's");
            t.caption = r.quoted();
            have_header = true;
        } else if (head == "flags") {
            while (!r.done()) {
                const std::string f = r.word();
                if (f == "modal") t.modeless = false;
                else if (f == "modeless") t.modeless = true;
                else if (f == "register-at-close") t.register_at_close = true;
                else r.fail("unknown flag '" + f + "'");
            }
        } else if (head == "font") {
            t.font_face = r.quoted();
            t.font_points = r.number();
        } else if (head == "control") {
            ControlTemplate c;
            c.id = r.number();
            c.kind = control_kind(r.word(), r);
            c.text = r.quoted();
            while (!r.done()) {
                const std::string opt = r.word();
                if (opt == "at") {
                    c.row = r.number();
                    c.col = r.number();
                    if (c.row < 0 || c.col < 0) r.fail("a place on the grid counts from 0");
                } else if (opt == "span") {
                    c.row_span = r.number();
                    c.col_span = r.number();
                    if (c.row_span < 1 || c.col_span < 1) r.fail("a span counts from 1");
                } else if (opt == "in") {
                    c.group = r.number();
                } else if (opt == "default") {
                    c.is_default = true;
                } else if (opt == "multiline" || opt == "readonly" || opt == "password") {
                    if (c.kind != ControlKind::edit) r.fail("'" + opt + "' belongs to an edit");
                    (opt == "multiline" ? c.multiline : opt == "readonly" ? c.readonly : c.password) = true;
                } else if (opt == "sorted") {
                    if (c.kind != ControlKind::listbox && c.kind != ControlKind::multilistbox)
                        r.fail("'sorted' belongs to a list box");
                    c.sorted = true;
                } else if (opt == "items") {
                    while (r.next_is_quoted()) c.items.push_back(r.quoted());
                    if (!r.done()) r.fail("items must come last");
                } else {
                    r.fail("unknown option '" + opt + "'");
                }
            }
            if (c.row < 0 && c.kind != ControlKind::button) r.fail("only buttons go without a place");
            if (!ids.insert(c.id).second) r.fail("control id " + std::to_string(c.id) + " used twice");
            t.controls.push_back(std::move(c));
        } else {
            r.fail("unknown line '" + head + "'");
        }
    }
    if (!have_header) throw DialogError("template " + std::to_string(resource_id) + " has no dialog line");
    for (const ControlTemplate& c : t.controls) {
        if (c.group == 0) continue;
        const ControlTemplate* g = t.find(c.group);
        if (!g || g->kind != ControlKind::group)
            throw DialogError("control " + std::to_string(c.id) + " sits in " + std::to_string(c.group) +
                              ", which is no group box");
        if (c.row < 0) throw DialogError("button " + std::to_string(c.id) + " in a group box needs a place");
    }
    return t;
}

DialogTemplate load_dialog_template(int resource_id) {
    init_dialog_resources();
    QFile f(QStringLiteral(":/dialogs/%1.dlg").arg(resource_id));
    if (!f.open(QIODevice::ReadOnly)) throw DialogError("no dialog template " + std::to_string(resource_id));
    const QByteArray bytes = f.readAll();
    return parse_dialog_template(std::string_view(bytes.constData(), size_t(bytes.size())), resource_id);
}

std::vector<int> dialog_template_ids() {
    init_dialog_resources();
    std::vector<int> ids;
    const QStringList names = QDir(QStringLiteral(":/dialogs")).entryList({QStringLiteral("*.dlg")}, QDir::Files);
    for (const QString& name : names) {
        bool ok = false;
        const int id = name.chopped(4).toInt(&ok);
        if (ok) ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// ---- fields

namespace field {
DialogField checkbox(int id, bool checked) {
    DialogField f;
    f.kind = FieldKind::checkbox;
    f.id = id;
    f.checked = checked;
    return f;
}
DialogField radiobuttongroup(int first_id, int last_id, int chosen_id) {
    DialogField f;
    f.kind = FieldKind::radiobuttongroup;
    f.id = first_id;
    f.last_id = last_id;
    f.chosen = chosen_id;
    return f;
}
DialogField editstr(int id, std::string text) {
    DialogField f;
    f.kind = FieldKind::editstr;
    f.id = id;
    f.text = std::move(text);
    return f;
}
DialogField editint(int id, int32_t value) {
    DialogField f;
    f.kind = FieldKind::editint;
    f.id = id;
    f.int_value = value;
    f.text = std::to_string(value);
    return f;
}
DialogField editreal(int id, double value) {
    DialogField f;
    f.kind = FieldKind::editreal;
    f.id = id;
    f.real_value = value;
    f.text = from_qstring(QString::number(value, 'g', 15));
    return f;
}
DialogField listbox(int id, std::vector<std::string> items, std::vector<int> positions) {
    DialogField f;
    f.kind = FieldKind::listbox;
    f.id = id;
    f.items = std::move(items);
    f.positions = std::move(positions);
    return f;
}
DialogField listbutton(int id, std::vector<std::string> items, int position) {
    DialogField f;
    f.kind = FieldKind::listbutton;
    f.id = id;
    f.items = std::move(items);
    if (position >= 0) f.positions = {position};
    return f;
}
DialogField listedit(int id, std::vector<std::string> items, std::string text) {
    DialogField f;
    f.kind = FieldKind::listedit;
    f.id = id;
    f.items = std::move(items);
    f.text = std::move(text);
    return f;
}
DialogField statictext(int id, std::string text) {
    DialogField f;
    f.kind = FieldKind::statictext;
    f.id = id;
    f.text = std::move(text);
    return f;
}
}  // namespace field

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
    if (!f || f->positions.size() != 1) return std::nullopt;
    return f->positions.front();
}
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
    if (!tmpl_.font_face.empty() && tmpl_.font_points > 0) setFont(QFont(qs(tmpl_.font_face), tmpl_.font_points));
    build();
    quiet_ = true;
    for (const DialogField& f : fields_) fill(f);
    quiet_ = false;
    adjustSize();
    // Listed among the open dialogs and moved to its remembered place before
    // its handler first sees it.
    if (registry_hooks().opened && !tmpl_.register_at_close)
        registry_hooks().opened(this, tmpl_.resource_id, registry_kind());
    created_ = true;
    send(Event::of(e_create));
}

Dialog::~Dialog() {
    // A dialog deleted while it was open (its parent went away) still leaves
    // the registry.
    if (!ended_ && created_) {
        ended_ = true;
        send(Event::of(e_destroy));
        if (registry_hooks().closed) registry_hooks().closed(this, tmpl_.resource_id, registry_kind());
    }
}

Dialog* Dialog::of(QWidget* w) { return qobject_cast<Dialog*>(w); }

void Dialog::build() {
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    std::map<int, QGridLayout*> group_grids;

    // Group boxes first, so that the controls inside them find their grid.
    for (const ControlTemplate& c : tmpl_.controls) {
        if (c.kind != ControlKind::group) continue;
        auto* box = static_cast<QGroupBox*>(make_control(c));
        group_grids[c.id] = new QGridLayout(box);
    }
    for (const ControlTemplate& c : tmpl_.controls) {
        QWidget* w = c.kind == ControlKind::group ? controls_.at(c.id) : make_control(c);
        if (c.row < 0) {
            buttons->addWidget(w);
            continue;
        }
        QGridLayout* target = c.group ? group_grids.at(c.group) : grid;
        target->addWidget(w, c.row, c.col, c.row_span, c.col_span);
    }
    if (buttons->count() > 1) outer->addLayout(buttons);
    else delete buttons;
    outer->addStretch(0);
}

QWidget* Dialog::make_control(const ControlTemplate& c) {
    QWidget* w = nullptr;
    const QString text = qs(c.text);
    switch (c.kind) {
    case ControlKind::group: w = new QGroupBox(text, this); break;
    case ControlKind::statictext: w = new QLabel(text, this); break;
    case ControlKind::checkbox: w = new QCheckBox(text, this); break;
    case ControlKind::radio: w = new QRadioButton(text, this); break;
    case ControlKind::edit:
        if (c.multiline) {
            auto* edit = new QPlainTextEdit(text, this);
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
        w = list;
        break;
    }
    case ControlKind::droplist:
    case ControlKind::combo: {
        auto* combo = new QComboBox(this);
        combo->setEditable(c.kind == ControlKind::combo);
        if (combo->isEditable()) combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(16);
        w = combo;
        break;
    }
    case ControlKind::button: {
        auto* button = new QPushButton(text, this);
        button->setAutoDefault(false);
        button->setDefault(c.is_default);
        w = button;
        break;
    }
    }
    w->setProperty(control_id_property, c.id);
    controls_[c.id] = w;
    if (!c.items.empty()) set_items(c.id, c.items);
    connect_notifications(c, w);
    return w;
}

void Dialog::connect_notifications(const ControlTemplate& c, QWidget* w) {
    const int id = c.id;
    auto post = [this, id](ControlNotify n) {
        if (!quiet_ && !ended_) notify(id, n);
    };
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

std::string Dialog::text(int id) const {
    QWidget* w = control(id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return from_qstring(e->text());
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return from_qstring(e->toPlainText());
    if (auto* c = qobject_cast<QComboBox*>(w)) return from_qstring(c->currentText());
    if (auto* l = qobject_cast<QLabel*>(w)) return from_qstring(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return from_qstring(b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) return from_qstring(g->title());
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        QListWidgetItem* item = l->currentItem();
        return item && item->isSelected() ? from_qstring(item->text()) : std::string();
    }
    return {};
}

void Dialog::set_text(int id, std::string_view text) {
    QWidget* w = control(id);
    const QString t = qs(text);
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

void Dialog::check(int id, bool on) {
    auto* b = qobject_cast<QAbstractButton*>(control(id));
    if (!b) return;
    const bool was_quiet = quiet_;
    quiet_ = true;
    if (!on && b->autoExclusive() && b->isChecked()) {
        // An exclusive radio button cannot be unchecked on its own.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    } else {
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
    QWidget* w = control(id);
    QStringList list;
    list.reserve(qsizetype(items.size()));
    for (const std::string& s : items) list.push_back(qs(s));
    if (const ControlTemplate* c = tmpl_.find(id); c && c->sorted)
        std::stable_sort(list.begin(), list.end(),
                         [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const bool was_quiet = quiet_;
    quiet_ = true;
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        l->clear();
        l->addItems(list);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QString kept = c->isEditable() ? c->currentText() : QString();
        c->clear();
        c->addItems(list);
        if (c->isEditable()) c->setEditText(kept);
        else c->setCurrentIndex(-1);
    } else {
        quiet_ = was_quiet;
        throw DialogError("control " + std::to_string(id) + " is no list");
    }
    quiet_ = was_quiet;
}

std::vector<std::string> Dialog::items(int id) const {
    QWidget* w = control(id);
    std::vector<std::string> out;
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        for (int i = 0; i < l->count(); ++i) out.push_back(from_qstring(l->item(i)->text()));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < c->count(); ++i) out.push_back(from_qstring(c->itemText(i)));
    }
    return out;
}

std::optional<int> Dialog::selected_index(int id) const {
    QWidget* w = control(id);
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        const QList<QListWidgetItem*> sel = l->selectedItems();
        if (sel.isEmpty()) return std::nullopt;
        QListWidgetItem* cur = l->currentItem();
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

bool Dialog::send(const Event& e) { return handler_ ? handler_(*this, e) : false; }

void Dialog::notify(int id, ControlNotify n) {
    if (ended_) return;
    if (send(Event::control(id, n))) return;
    if (n == ControlNotify::clicked && (id == 1 || id == 2) && !ended_) end(id);
}

void Dialog::end(int button) { finish(button, true); }
void Dialog::destroy() { finish(2, false); }

void Dialog::finish(int button, bool with_button) {
    if (ended_) return;
    ended_ = true;
    result_.button = with_button ? button : 2;
    if (with_button) result_.values = values();
    send(Event::of(e_destroy));
    if (registry_hooks().closed) registry_hooks().closed(this, tmpl_.resource_id, registry_kind());
    if (modeless_) {
        hide();
        deleteLater();
    } else {
        done(result_.button);
    }
}

void Dialog::run_modal() {
    if (ended_) return;
    exec();
    // exec ended in a way the service did not see (the application quit).
    if (!ended_) destroy();
}

void Dialog::closeEvent(QCloseEvent* event) {
    if (ended_) {
        event->accept();
        return;
    }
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

void Dialog::fill(const DialogField& f) {
    switch (f.kind) {
    case FieldKind::checkbox: check(f.id, f.checked); break;
    case FieldKind::radiobuttongroup:
        for (int id = f.id; id <= f.last_id; ++id)
            if (has_control(id)) check(id, id == f.chosen);
        break;
    case FieldKind::editstr:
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
    DialogField out = f;
    switch (f.kind) {
    case FieldKind::checkbox: out.checked = is_checked(f.id); break;
    case FieldKind::radiobuttongroup:
        out.chosen = 0;
        for (int id = f.id; id <= f.last_id; ++id)
            if (has_control(id) && is_checked(id)) {
                out.chosen = id;
                break;
            }
        break;
    case FieldKind::editstr:
    case FieldKind::statictext: out.text = text(f.id); break;
    case FieldKind::editint: {
        out.text = text(f.id);
        bool ok = false;
        const int v = to_qstring(out.text).trimmed().toInt(&ok);
        out.int_value = ok ? std::optional<int32_t>(v) : std::nullopt;
        break;
    }
    case FieldKind::editreal: {
        out.text = text(f.id);
        bool ok = false;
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

DialogRegistryHooks dialog_set_registry_hooks(DialogRegistryHooks hooks) {
    std::swap(registry_hooks(), hooks);
    return hooks;
}

ModalResult dialog_run_modal(QWidget* parent, int resource_id, std::vector<DialogField> fields,
                             DialogHandler handler) {
    auto* dlg = new Dialog(parent, load_dialog_template(resource_id), std::move(fields), std::move(handler), false);
    dlg->run_modal();
    ModalResult result = dlg->take_result();
    delete dlg;
    return result;
}

Dialog* dialog_open_modeless(QWidget* parent, int resource_id, std::vector<DialogField> fields,
                             DialogHandler handler) {
    auto* dlg = new Dialog(parent, load_dialog_template(resource_id), std::move(fields), std::move(handler), true);
    if (dlg->ended()) return nullptr;
    dlg->show();
    return dlg;
}

}  // namespace vp
