// The RTF writer: 7-bit RTF with a font and a colour table. Each paragraph
// states its paragraph format after \pard and the format of its paragraph
// mark after \plain; text in that format follows bare, every other run is
// a group of its own that starts with \plain. The reader turns this back
// into the same paragraphs and runs.
#include <QHash>

#include <algorithm>
#include <string>

#include "formats/codec.h"
#include "formats/rounding.h"
#include "formats/rtf_model.h"

namespace vp::rtf {
namespace {

class Out {
public:
    // A control word (name with its parameter, without the backslash).
    void word(std::string_view name) {
        s_ += '\\';
        s_ += name;
        open_ = true;
    }
    void word(std::string_view name, int value) {
        word(name);
        s_ += std::to_string(value);
    }
    void raw(std::string_view text) {
        s_ += text;
        open_ = false;
    }
    // Text, escaped; ';' too when it would end a table entry.
    void text(const QString& t, bool in_table = false) {
        for (QChar qc : t) {
            char16_t c = qc.unicode();
            if (c == '\\' || c == '{' || c == '}') {
                s_ += '\\';
                s_ += char(c);
                open_ = false;
            } else if (c == '\t') {
                word("tab");
            } else if (c == 0x2028) {
                word("line");
            } else if (!keeps_char(c)) {
                continue;
            } else if (c < 0x80 && !(in_table && c == ';')) {
                if (open_) s_ += ' ';
                s_ += char(c);
                open_ = false;
            } else if (int b = cp1252_byte(c); b >= 0) {
                static const char hex[] = "0123456789abcdef";
                s_ += "\\'";
                s_ += hex[b >> 4];
                s_ += hex[b & 15];
                open_ = false;
            } else {
                word("u", signed16(c));
                s_ += '?';
                open_ = false;
            }
        }
    }
    std::string take() { return std::move(s_); }

private:
    std::string s_;
    bool open_ = false;  // a control word was written last: text needs a blank first
};

// The font and colour tables of a text, in the order of first use.
struct Tables {
    std::vector<QString> fonts;
    std::vector<Rgb> colours;
    QHash<QString, int> font_index;
    QHash<Rgb, int> colour_index;

    int font(const QString& name) {
        auto it = font_index.constFind(name);
        if (it != font_index.cend()) return *it;
        fonts.push_back(name);
        return font_index[name] = int(fonts.size()) - 1;
    }
    // Index in the written table, whose entry 0 is the automatic colour.
    int colour(Rgb c) {
        auto it = colour_index.constFind(c);
        if (it != colour_index.cend()) return *it;
        colours.push_back(c);
        return colour_index[c] = int(colours.size());
    }
    void add(const CharProps& p) {
        font(p.font);
        if (p.colour) colour(*p.colour);
        if (p.background) colour(*p.background);
    }
};

void char_words(Out& o, Tables& t, const CharProps& p) {
    o.word("plain");
    o.word("f", t.font(p.font));
    o.word("fs", p.half_points);
    if (p.bold) o.word("b");
    if (p.italic) o.word("i");
    if (p.underline) o.word("ul");
    if (p.strike) o.word("strike");
    if (p.valign == VAlign::super) o.word("super");
    if (p.valign == VAlign::sub) o.word("sub");
    if (p.colour) o.word("cf", t.colour(*p.colour));
    if (p.background) o.word("highlight", t.colour(*p.background));
}

QString roman(int n, bool upper) {
    static const std::pair<int, const char*> parts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                        {100, "c"},  {90, "xc"},  {50, "l"},  {40, "xl"},
                                                        {10, "x"},   {9, "ix"},   {5, "v"},   {4, "iv"},
                                                        {1, "i"}};
    // List numbers stop at 32767, whose numeral (32 thousands and seven
    // more letters) is written whole, so that it reads back as the number.
    n = std::clamp(n, 0, 32767);
    QString out;
    for (auto [value, letters] : parts) {
        while (n >= value) {
            out += QLatin1String(letters);
            n -= value;
        }
    }
    return upper ? out.toUpper() : out;
}

QString alpha(int n, bool upper) {
    QString out;
    for (; n > 0 && out.size() < 8; n = (n - 1) / 26) out.prepend(QChar(u'a' + (n - 1) % 26));
    return upper ? out.toUpper() : out;
}

const char* list_word(ListKind kind) {
    switch (kind) {
    case ListKind::lower_alpha: return "pnlcltr";
    case ListKind::upper_alpha: return "pnucltr";
    case ListKind::lower_roman: return "pnlcrm";
    case ListKind::upper_roman: return "pnucrm";
    default: return "pndec";
    }
}

// The bullet or number of a list paragraph: its text for readers without
// lists, then its definition, with the first number of the list the
// paragraph stands in (a paragraph that continues a list keeps its start).
void list_words(Out& o, const ParaProps& p, const ListLevels::Place& place) {
    if (p.list == ListKind::bullet) {
        o.raw("{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}");
        return;
    }
    o.raw("{");
    o.word("pntext");
    o.text(p.before + list_number(p.list, place.number) + p.after);
    o.word("tab");
    o.raw("}{\\*\\pn\\pnlvlbody\\pnindent0");
    o.word("pnstart", place.start);
    o.word(list_word(p.list));
    if (!p.before.isEmpty()) {
        o.raw("{");
        o.word("pntxtb");
        o.text(p.before);
        o.raw("}");
    }
    if (!p.after.isEmpty()) {
        o.raw("{");
        o.word("pntxta");
        o.text(p.after);
        o.raw("}");
    }
    o.raw("}");
}

void para_words(Out& o, const ParaProps& p) {
    o.word("pard");
    if (p.left) o.word("li", p.left);
    if (p.right) o.word("ri", p.right);
    if (p.first) o.word("fi", p.first);
    if (p.align == Align::centre) o.word("qc");
    if (p.align == Align::right) o.word("qr");
    if (p.align == Align::justify) o.word("qj");
    for (const Tab& tab : p.tabs) {
        if (tab.kind == TabKind::centre) o.word("tqc");
        if (tab.kind == TabKind::right) o.word("tqr");
        if (tab.kind == TabKind::decimal) o.word("tqdec");
        o.word("tx", tab.twips);
    }
}

}  // namespace

QString list_number(ListKind kind, int n) {
    switch (kind) {
    case ListKind::lower_alpha: return alpha(n, false);
    case ListKind::upper_alpha: return alpha(n, true);
    case ListKind::lower_roman: return roman(n, false);
    case ListKind::upper_roman: return roman(n, true);
    default: return QString::number(n);
    }
}

ListLevels::Place ListLevels::next(const ParaProps& p) {
    const bool interrupted = interrupted_;
    interrupted_ = false;
    while (!open_.empty() && open_.back().props.left > p.left) open_.pop_back();
    if (!open_.empty() && open_.back().props.left == p.left) {
        Open& top = open_.back();
        const bool follows = p.number == 0 ? !interrupted : p.number == top.number + 1;
        if (same_list(top.props, p) && (follows || (p.list == ListKind::bullet && !interrupted)))
            return {++top.number, open_.size(), false, top.props.start};
        open_.pop_back();
    }
    if (interrupted && open_.empty()) reset();
    const int first = p.list == ListKind::bullet ? 1 : p.number > 0 ? p.number : p.start;
    open_.push_back({p, first});
    return {open_.back().number, open_.size(), true, p.start};
}

std::string serialize(const Text& text) {
    Tables t;
    for (const Paragraph& p : text.paragraphs) {
        t.add(p.mark);
        for (const Run& r : p.runs) t.add(r.props);
    }
    Out o;
    o.raw("{\\rtf1\\ansi\\ansicpg1252\\deff0");
    if (text.default_tab != default_tab_twips) o.word("deftab", text.default_tab);
    o.raw("{\\fonttbl");
    for (size_t i = 0; i < t.fonts.size(); ++i) {
        o.raw("{");
        o.word("f", int(i));
        o.word("fnil");
        o.text(t.fonts[i], true);
        o.raw(";}");
    }
    o.raw("}\n");
    if (!t.colours.empty()) {
        o.raw("{\\colortbl ;");
        for (Rgb c : t.colours) {
            o.word("red", rgb_red(c));
            o.word("green", rgb_green(c));
            o.word("blue", rgb_blue(c));
            o.raw(";");
        }
        o.raw("}\n");
    }
    ListLevels levels;
    for (const Paragraph& p : text.paragraphs) {
        para_words(o, p.para);
        if (p.para.list != ListKind::none) list_words(o, p.para, levels.next(p.para));
        else levels.interrupt();
        char_words(o, t, p.mark);
        for (const Run& r : p.runs) {
            if (r.props == p.mark) {
                o.text(r.text);
                continue;
            }
            o.raw("{");
            char_words(o, t, r.props);
            o.text(r.text);
            o.raw("}");
        }
        o.word("par");
        o.raw("\n");
    }
    o.raw("}");
    return o.take();
}

QString plain(const Text& text) {
    QString out;
    for (size_t i = 0; i < text.paragraphs.size(); ++i) {
        if (i > 0) out += u'\n';
        for (const Run& r : text.paragraphs[i].runs) out += r.text;
    }
    out.replace(QChar(0x2028), u'\n');
    return out;
}

}  // namespace vp::rtf
