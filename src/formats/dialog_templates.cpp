// The dialog templates: reading a template's text into its controls.
#include <QDir>
#include <QFile>

#include <algorithm>
#include <charconv>
#include <set>

#include "formats/dialog_templates.h"
#include "formats/resource_text.h"

// The templates are compiled into the library; a static library needs the
// resource initialised by name, outside any namespace.
static void init_dialog_resources() {
    // The initialiser of a function-local static runs once, on the first call. Both
    // load_dialog_template and dialog_template_ids call this before they touch ":/dialogs", since
    // in a static library the resources are not registered until then.
    static const bool done = [] {
        Q_INIT_RESOURCE(dialogs);
        return true;
    }();
    (void)done;
}

namespace vp {
namespace {

// ---- template text

using Token = ResourceToken;

std::vector<Token> tokenize(std::string_view line, int line_no) {
    auto tokens = resource_tokenize(line);
    if (!tokens) throw DialogError("line " + std::to_string(line_no) + ": unclosed quote");
    return std::move(*tokens);
}

// A forward-only cursor over the tokens of one line. Each read checks the kind of the next token
// before taking it and throws through fail on a mismatch, so the callers use the results without
// testing them.
class LineReader {
public:
    LineReader(std::vector<Token> tokens, int line_no) : tokens_(std::move(tokens)), line_no_(line_no) {}
    bool done() const { return pos_ >= tokens_.size(); }
    [[noreturn]] void fail(const std::string& what) const {
        throw DialogError("line " + std::to_string(line_no_) + ": " + what);
    }
    // A quoted token is refused even when its text would fit, so "dialog" in quotes does not count
    // as a keyword.
    std::string word() {
        if (done() || tokens_[pos_].quoted) fail("a word expected");
        return tokens_[pos_++].text;
    }
    std::string quoted() {
        if (done() || !tokens_[pos_].quoted) fail("a quoted text expected");
        return tokens_[pos_++].text;
    }
    bool next_is_quoted() const { return !done() && tokens_[pos_].quoted; }
    // The whole word must convert: "12x" stops at the x and is refused, as is a number too large
    // for an int. "-1" passes, so range checks are left to the caller.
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

// The reader is passed only so that an unknown kind is reported with its line number; fail never
// returns, so no value is needed after the loop.
ControlKind control_kind(const std::string& w, const LineReader& r) {
    static const std::pair<const char*, ControlKind> kinds[] = {
        {"group", ControlKind::group},       {"static", ControlKind::statictext},
        {"checkbox", ControlKind::checkbox}, {"radio", ControlKind::radio},
        {"edit", ControlKind::edit},         {"listbox", ControlKind::listbox},
        {"multilistbox", ControlKind::multilistbox}, {"droplist", ControlKind::droplist},
        {"combo", ControlKind::combo},       {"button", ControlKind::button},
        {"custom", ControlKind::custom},
    };
    for (const auto& [name, kind] : kinds)
        if (w == name) return kind;
    r.fail("unknown control kind '" + w + "'");
}

}  // namespace

// ---- templates

const ControlTemplate* DialogTemplate::find(int id) const {
    // The ids are unique in a parsed template, so the first match is the only one. The pointer
    // leads into the controls vector and does not survive the vector's growth.
    for (const ControlTemplate& c : controls)
        if (c.id == id) return &c;
    return nullptr;
}

namespace {

// A "flags" line: the dialog's flags.
void read_flags(LineReader& r, DialogTemplate& t) {
    // Flags apply in the order they stand, so of "modal modeless" the later one wins.
    while (!r.done()) {
        const std::string f = r.word();
        if (f == "modal") t.modeless = false;
        else if (f == "modeless") t.modeless = true;
        else if (f == "register-at-close") t.register_at_close = true;
        else r.fail("unknown flag '" + f + "'");
    }
}

// One option of a "control" line.
void read_control_option(LineReader& r, ControlTemplate& c) {
    const std::string opt = r.word();
    if (opt == "at") {
        c.row = r.number();
        c.col = r.number();
        // Negative places are refused so that a row of -1 can only mean that no "at" was given;
        // read_control and place_beside_and_in_groups rely on that.
        if (c.row < 0 || c.col < 0) r.fail("a place on the grid counts from 0");
    } else if (opt == "span") {
        c.row_span = r.number();
        c.col_span = r.number();
        if (c.row_span < 1 || c.col_span < 1) r.fail("a span counts from 1");
    } else if (opt == "in") {
        c.group = r.number();
    } else if (opt == "beside") {
        c.beside = r.number();
    } else if (opt == "default") {
        c.is_default = true;
    } else if (opt == "disabled") {
        c.disabled = true;
    } else if (opt == "ownerdraw") {
        c.owner_draw = true;
    } else if (opt == "multiline" || opt == "readonly" || opt == "password") {
        // This test needs the control's kind, which read_control has set before it reads any
        // option.
        if (c.kind != ControlKind::edit) r.fail("'" + opt + "' belongs to an edit");
        (opt == "multiline" ? c.multiline : opt == "readonly" ? c.readonly : c.password) = true;
    } else if (opt == "sorted") {
        if (c.kind != ControlKind::listbox && c.kind != ControlKind::multilistbox && c.kind != ControlKind::droplist &&
            c.kind != ControlKind::combo)
            r.fail("'sorted' belongs to a list");
        c.sorted = true;
    } else if (opt == "items") {
        while (r.next_is_quoted()) c.items.push_back(r.quoted());
        // The loop above stops at the first unquoted token, so a word left here is an option after
        // the items: items "A" "B" sorted is refused, sorted items "A" "B" is taken.
        if (!r.done()) r.fail("items must come last");
    } else {
        r.fail("unknown option '" + opt + "'");
    }
}

// A "control" line: the control with its options, checked on its own.
ControlTemplate read_control(LineReader& r) {
    ControlTemplate c;
    c.id = r.number();
    c.kind = control_kind(r.word(), r);
    c.text = r.quoted();
    while (!r.done()) read_control_option(r, c);
    // These checks wait for the end of the line because the options may come in any order. Whether
    // the ids named by "in" and "beside" exist cannot be told yet, as those controls may follow on
    // later lines.
    if (c.beside != 0 && c.row >= 0) r.fail("a control beside another has no place of its own");
    if (c.row < 0 && c.beside == 0 && c.kind != ControlKind::button) r.fail("only buttons go without a place");
    if (c.owner_draw && c.kind != ControlKind::listbox && c.kind != ControlKind::droplist)
        r.fail("only a list or drop-down list is drawn by its owner");
    return c;
}

// Once every control is read: a control beside another stands in that
// one's cell and group box, and every control in a group box names one.
void place_beside_and_in_groups(DialogTemplate& t) {
    // This pass must come before the next one, which checks the groups it hands down. With 12
    // beside 11 and 11 in group box 10, control 12 gets group 10. The neighbour has a place of its
    // own, so this loop never changes its group and the order of the controls does not matter.
    for (ControlTemplate& c : t.controls) {
        if (c.beside == 0) continue;
        const ControlTemplate* a = t.find(c.beside);
        const std::string name = "control " + std::to_string(c.id);
        if (!a || a->row < 0 || a->beside != 0)
            throw DialogError(name + " stands beside " + std::to_string(c.beside) + ", which has no place of its own");
        // A group left at 0 is inherited without complaint; one given explicitly must agree with
        // the neighbour's.
        if (c.group != 0 && c.group != a->group)
            throw DialogError(name + " stands beside a control of another group box");
        c.group = a->group;
    }
    for (const ControlTemplate& c : t.controls) {
        if (c.group == 0) continue;
        const ControlTemplate* g = t.find(c.group);
        if (!g || g->kind != ControlKind::group)
            throw DialogError("control " + std::to_string(c.id) + " sits in " + std::to_string(c.group) +
                              ", which is no group box");
        // Only a button can get here without a place, since read_control has refused every other
        // kind.
        if (c.row < 0 && c.beside == 0)
            throw DialogError("button " + std::to_string(c.id) + " in a group box needs a place");
    }
}

}  // namespace

// Splits the text into lines and dispatches each on its first word. What concerns a single line is
// checked as it is read; references between controls are resolved after the last line. Any failure
// throws, so a half-read template is never returned.
DialogTemplate parse_dialog_template(std::string_view text, int resource_id) {
    DialogTemplate t;
    t.resource_id = resource_id;
    bool have_header = false;
    std::set<int> ids;
    int line_no = 0;
    size_t start = 0;
    // With <= a start equal to the size still gives one last, empty line, which is skipped; start
    // then becomes size + 1 and the loop ends. An empty text thus reaches the missing header error
    // below.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++line_no;
        std::vector<Token> tokens = tokenize(line, line_no);
        // A quoted token starting with '#' is not a comment: it goes on to r.word(), which refuses
        // it.
        if (tokens.empty() || (!tokens[0].quoted && tokens[0].text.starts_with('#'))) continue;
        LineReader r(std::move(tokens), line_no);
        const std::string head = r.word();
        if (head == "dialog") {
            if (have_header) r.fail("a second dialog line");
            if (r.number() != resource_id) r.fail("the dialog's number differs from its file's");
            t.caption = r.quoted();
            have_header = true;
        } else if (head == "flags") {
            read_flags(r, t);
        } else if (head == "font") {
            t.font_face = r.quoted();
            t.font_points = r.number();
        } else if (head == "control") {
            ControlTemplate c = read_control(r);
            // insert answers false for an id already present. Unique ids keep "in" and "beside"
            // unambiguous when they are looked up with find.
            if (!ids.insert(c.id).second) r.fail("control id " + std::to_string(c.id) + " used twice");
            t.controls.push_back(std::move(c));
        } else {
            r.fail("unknown line '" + head + "'");
        }
    }
    // Tested only after the loop, so the dialog line need not come first.
    if (!have_header) throw DialogError("template " + std::to_string(resource_id) + " has no dialog line");
    place_beside_and_in_groups(t);
    return t;
}

DialogTemplate load_dialog_template(int resource_id) {
    init_dialog_resources();
    QFile f(QStringLiteral(":/dialogs/%1.dlg").arg(resource_id));
    if (!f.open(QIODevice::ReadOnly)) throw DialogError("no dialog template " + std::to_string(resource_id));
    const QByteArray bytes = f.readAll();
    // The view points into bytes, which lives until the parse has returned; the template keeps
    // strings of its own.
    return parse_dialog_template(std::string_view(bytes.constData(), size_t(bytes.size())), resource_id);
}

std::vector<int> dialog_template_ids() {
    init_dialog_resources();
    std::vector<int> ids;
    const QStringList names = QDir(QStringLiteral(":/dialogs")).entryList({QStringLiteral("*.dlg")}, QDir::Files);
    for (const QString& name : names) {
        bool ok = false;
        // Dropping the four characters of ".dlg" leaves the number; a file whose name is not a
        // number is passed over.
        const int id = name.chopped(4).toInt(&ok);
        if (ok) ids.push_back(id);
    }
    // The directory lists names as text, where "1000.dlg" comes before "200.dlg", so the numbers
    // are sorted here.
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace vp
