// The RTF reader: one pass over the bytes with an explicit stack of group
// states, so that neither deep nesting nor a long file can exhaust the call
// stack, and every step consumes input, so that no input can make it loop.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "formats/code_pages.h"
#include "formats/codec.h"
#include "formats/rtf_model.h"

namespace vp::rtf {
namespace {

// Where the text of the current group goes.
enum class Dest {
    text,          // the document
    skip,          // nowhere: a group the reader does not show
    font_table,    // font names
    colour_table,  // colour entries (only their ';' matter)
    list_text,     // the bullet or number a paragraph carries for older readers
    pn,            // a paragraph numbering definition
    pn_before,     // its text before the number
    pn_after,      // its text after the number
};

// The control words the reader acts on.
enum class W {
    skip_dest, fonttbl, colortbl, pn, pntext, pntxta, pntxtb,
    deff, deftab, f, fs, plain, b, i, ul, ulnone, strike, super, sub, nosupersub, up, dn,
    cf, cb, red, green, blue,
    pard, li, ri, fi, ql, qc, qr, qj, tx, tqr, tqc, tqdec, ls,
    pnlvlblt, pnlvlbody, pnlvlcont, pndec, pnucltr, pnlcltr, pnucrm, pnlcrm,
    par, sect, line, tab, cell, u, uc, v,
    emdash, endash, emspace, enspace, qmspace, bullet, lquote, rquote, ldblquote, rdblquote,
    zwj, zwnj, ltrmark, rtlmark,
    ansi, ansicpg, mac, pc, pca, fcharset, cpg, page, caps, pnstart, text_group,
};

const std::unordered_map<std::string_view, W>& words() {
    static const std::unordered_map<std::string_view, W> table = [] {
        std::unordered_map<std::string_view, W> t{
            {"fonttbl", W::fonttbl}, {"colortbl", W::colortbl}, {"pn", W::pn},
            {"pntext", W::pntext}, {"listtext", W::pntext}, {"pntxta", W::pntxta}, {"pntxtb", W::pntxtb},
            {"deff", W::deff}, {"deftab", W::deftab}, {"f", W::f}, {"fs", W::fs}, {"plain", W::plain},
            {"b", W::b}, {"i", W::i}, {"ul", W::ul}, {"ulnone", W::ulnone}, {"uld", W::ul},
            {"uldash", W::ul}, {"uldb", W::ul}, {"ulth", W::ul}, {"ulw", W::ul}, {"ulwave", W::ul},
            {"strike", W::strike}, {"striked", W::strike},
            {"super", W::super}, {"sub", W::sub}, {"nosupersub", W::nosupersub}, {"up", W::up}, {"dn", W::dn},
            {"cf", W::cf}, {"cb", W::cb}, {"highlight", W::cb}, {"chcbpat", W::cb},
            {"red", W::red}, {"green", W::green}, {"blue", W::blue},
            {"pard", W::pard}, {"li", W::li}, {"lin", W::li}, {"ri", W::ri}, {"rin", W::ri}, {"fi", W::fi},
            {"ql", W::ql}, {"qc", W::qc}, {"qr", W::qr}, {"qj", W::qj}, {"qd", W::qj},
            {"tx", W::tx}, {"tqr", W::tqr}, {"tqc", W::tqc}, {"tqdec", W::tqdec}, {"ls", W::ls},
            {"pnlvlblt", W::pnlvlblt}, {"pnlvlbody", W::pnlvlbody}, {"pnlvl", W::pnlvlbody},
            {"pnlvlcont", W::pnlvlcont},
            {"pndec", W::pndec}, {"pncard", W::pndec}, {"pnord", W::pndec}, {"pnordt", W::pndec},
            {"pncardt", W::pndec}, {"pnucltr", W::pnucltr}, {"pnlcltr", W::pnlcltr},
            {"pnucrm", W::pnucrm}, {"pnlcrm", W::pnlcrm},
            {"par", W::par}, {"sect", W::sect}, {"v", W::v}, {"row", W::par}, {"nestrow", W::par},
            {"line", W::line}, {"tab", W::tab}, {"cell", W::cell}, {"nestcell", W::cell},
            {"u", W::u}, {"uc", W::uc},
            {"emdash", W::emdash}, {"endash", W::endash}, {"emspace", W::emspace},
            {"enspace", W::enspace}, {"qmspace", W::qmspace}, {"bullet", W::bullet},
            {"lquote", W::lquote}, {"rquote", W::rquote}, {"ldblquote", W::ldblquote},
            {"rdblquote", W::rdblquote}, {"zwj", W::zwj}, {"zwnj", W::zwnj},
            {"ltrmark", W::ltrmark}, {"rtlmark", W::rtlmark},
            {"ansi", W::ansi}, {"ansicpg", W::ansicpg}, {"mac", W::mac}, {"pc", W::pc}, {"pca", W::pca},
            {"fcharset", W::fcharset}, {"cpg", W::cpg}, {"page", W::page}, {"caps", W::caps},
            {"scaps", W::caps}, {"pnstart", W::pnstart},
            // The properties of a nested table's row: the row's end mark
            // stands in it, and some writers put the row's text there too.
            {"nesttableprops", W::text_group},
        };
        // Groups whose content is no text of the document: pictures, object
        // data, field instructions, headers and footers, notes, document
        // information, style and list tables and the like.
        for (std::string_view d :
             {"aftncn", "aftnsep", "aftnsepc", "annotation", "atnauthor", "atndate", "atnicn", "atnid",
              "atnparent", "atnref", "atntime", "atrfend", "atrfstart", "author", "background", "bkmkend",
              "bkmkstart", "buptim", "category", "colorschememapping", "comment", "company", "creatim",
              "datastore", "defchp", "defpap", "do", "doccomm", "docvar", "falt", "fchars", "filetbl",
              "fldinst", "footer", "footerf", "footerl", "footerr", "footnote", "ftncn", "ftnsep",
              "ftnsepc", "generator", "header", "headerf", "headerl", "headerr", "hlinkbase", "info",
              "keywords", "latentstyles", "lchars", "listoverridetable", "listpicture", "listtable",
              "manager", "mmathPr", "nonesttables", "nonshppict", "objalias", "objclass", "objdata", "objname",
              "objsect", "objtime", "operator", "panose", "pgdsctbl", "pict", "pnseclvl", "printim",
              "private", "protusertbl", "pxe", "revtbl", "revtim", "rsidtbl", "rxe", "shp", "shpinst",
              "shppict", "sn", "sp", "stylesheet", "subject", "sv", "tc", "template", "themedata",
              "title", "txe", "userprops", "wgrffmtfilter", "xe", "xmlnstbl"})
            t.emplace(d, W::skip_dest);
        return t;
    }();
    return table;
}

bool is_destination(W w) {
    switch (w) {
    case W::skip_dest: case W::fonttbl: case W::colortbl: case W::pn:
    case W::pntext: case W::pntxta: case W::pntxtb: case W::text_group:
        return true;
    default:
        return false;
    }
}

// The characters of the Windows-1252 bytes.
const std::array<char16_t, 256>& cp1252() {
    static const std::array<char16_t, 256> table = [] {
        std::string all;
        for (int b = 0; b < 256; ++b) all.push_back(char(b));
        QString s = to_qstring(all);
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) t[size_t(b)] = s.at(b).unicode();
        return t;
    }();
    return table;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Character state as the reader tracks it: fonts and colours as table
// numbers, looked up when a run is made.
struct CharState {
    int font = -1;  // -1: the default font (\deff)
    int half_points = default_half_points;
    bool bold = false, italic = false, underline = false, strike = false;
    bool hidden = false;
    bool caps = false;  // shown in capitals
    VAlign valign = VAlign::normal;
    int colour = 0;
    int background = 0;
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    int left = 0, right = 0, first = 0;
    Align align = Align::left;
    std::vector<Tab> tabs;
    TabKind next_tab = TabKind::left;
    int ls = 0;  // a word processor's list reference
    ListKind pn = ListKind::none;
    bool pn_cont = false;  // a list's paragraph that shows no number of its own (\pnlvlcont)
    QString pn_before, pn_after;
    int pn_start = 1;
};

struct Group {
    CharState chr;
    ParaState para;
    Dest dest = Dest::text;
    int uc = 1;             // fallback characters after \u
    bool pn_root = false;   // the group that began a numbering definition
};

inline constexpr int max_name = 256;  // characters of a font name, list or number text
inline constexpr int max_word = 32;   // letters of a control word

// The list kind a paragraph's marker text shows ("1.", "a)", a bullet).
ListKind guess_list(const QString& marker, QString& before, QString& after) {
    QString m = clean_name(marker);
    qsizetype a = 0;
    while (a < m.size() && !m.at(a).isLetterOrNumber()) ++a;
    qsizetype z = a;
    while (z < m.size() && m.at(z).isLetterOrNumber()) ++z;
    if (z == a) return ListKind::bullet;
    QString core = m.mid(a, z - a);
    before = m.left(a);
    after = m.mid(z);
    bool digits = std::all_of(core.begin(), core.end(), [](QChar c) { return c.isDigit(); });
    if (digits) return ListKind::decimal;
    bool roman = std::all_of(core.begin(), core.end(),
                             [](QChar c) { return QStringLiteral("ivxlcdmIVXLCDM").contains(c); });
    bool upper = core.at(0).isUpper();
    if (roman && (core.size() > 1 || core.at(0).toLower() == u'i'))
        return upper ? ListKind::upper_roman : ListKind::lower_roman;
    if (core.size() == 1) return upper ? ListKind::upper_alpha : ListKind::lower_alpha;
    return ListKind::bullet;
}

// The number a list paragraph's marker text shows ("3.", "c)", "iv"), or 0.
// The texts around the number are the paragraph's own where its marker
// shows them (a "1." before the number or a "301t." after it hold digits of
// their own), else what the marker itself suggests.
int marker_number(const QString& marker, const ParaProps& p) {
    const ListKind kind = p.list;
    if (kind == ListKind::none || kind == ListKind::bullet) return 0;
    const QString m = clean_name(marker);
    QString before, after;
    if (m.size() > p.before.size() + p.after.size() && m.startsWith(p.before) && m.endsWith(p.after)) {
        before = p.before;
        after = p.after;
    } else if (guess_list(marker, before, after) == ListKind::bullet) {
        return 0;
    }
    QString core = m.mid(before.size(), m.size() - before.size() - after.size());
    int n = 0;
    switch (kind) {
    case ListKind::decimal:
        n = core.toInt();
        break;
    case ListKind::lower_alpha: case ListKind::upper_alpha:
        for (QChar c : core.toLower()) n = n * 26 + (c.unicode() - u'a' + 1);
        break;
    default: {  // roman
        static const std::pair<QChar, int> values[] = {{u'i', 1}, {u'v', 5}, {u'x', 10}, {u'l', 50},
                                                       {u'c', 100}, {u'd', 500}, {u'm', 1000}};
        int previous = 0;
        for (qsizetype i = core.size(); i-- > 0;) {
            int v = 0;
            for (auto [ch, value] : values)
                if (core.at(i).toLower() == ch) v = value;
            n += v < previous ? -v : v;
            previous = std::max(previous, v);
        }
    }
    }
    return std::clamp(n, 0, 32767);
}

class Parser {
public:
    explicit Parser(std::string_view in) : in_(in) {}

    Text run() {
        size_t start = in_.find('{');
        pos_ = start == std::string_view::npos ? in_.size() : start;
        while (pos_ < in_.size() && !done_) step();
        flush();
        // The final paragraph mark of a text ends its last paragraph; what
        // follows it is no paragraph of its own.
        if (!para_.runs.empty() || marker_seen_ || out_.paragraphs.empty()) end_paragraph();
        return std::move(out_);
    }

private:
    void step() {
        char c = in_[pos_];
        switch (c) {
        case '{': ++pos_; skip_chars_ = 0; push(); return;
        case '}': ++pos_; skip_chars_ = 0; pop(); return;
        case '\\': control(); return;
        case '\r': case '\n': ++pos_; return;
        default: break;
        }
        ++pos_;
        ignorable_ = false;
        if (skip_chars_ > 0) { --skip_chars_; return; }
        byte(static_cast<unsigned char>(c), true);
    }

    // The code page of the bytes at this point: a font table entry's own,
    // else the current font's, else the document's.
    int text_page() {
        if (g_.dest == Dest::font_table) {
            int page = font_cpg_ ? font_cpg_ : code_page_of_charset(font_charset_);
            return page && page != code_page_symbol ? page : doc_page_;
        }
        int font = g_.chr.font < 0 ? deff_ : g_.chr.font;
        if (font != page_font_) {
            auto f = fonts_.find(font);
            page_font_ = font;
            page_of_font_ = f != fonts_.end() ? f->second.page : 0;
        }
        return page_of_font_ ? page_of_font_ : doc_page_;
    }

    // A byte of text, raw or as \'hh: bytes of a code page other than
    // Windows-1252 gather until something else comes and are then read as
    // characters of their page, so that both bytes of a two-byte character
    // make one character. The byte after a lead byte is its second byte
    // whatever it is.
    void byte(unsigned char b, bool literal) {
        if (g_.dest == Dest::skip || g_.dest == Dest::colour_table || g_.dest == Dest::pn) {
            if (b == ';' && literal) text_char(b, true);
            return;
        }
        if (!pending_.empty() && trail_expected_) {
            pending_.push_back(char(b));
            trail_expected_ = false;
            return;
        }
        int page = text_page();
        if (page == code_page_symbol && g_.dest == Dest::font_table) page = doc_page_;
        if (!pending_.empty() && page != pending_page_) flush();
        if (page == code_page_ansi || (b < 0x80 && page != code_page_symbol)) {
            flush();
            char16_t ch = b < 0x80 ? char16_t(b) : cp1252()[b];
            if (ch >= 0x20 || ch == '\t') text_char(ch, literal);
            return;
        }
        pending_.push_back(char(b));
        pending_page_ = page;
        trail_expected_ = code_page_lead_byte(page, b);
    }

    void flush() {
        if (pending_.empty()) return;
        // A lead byte without its second byte is no character.
        if (trail_expected_) pending_.back() = '?';
        QString text = code_page_decode(pending_page_, pending_);
        if (trail_expected_) text.back() = QChar(QChar::ReplacementCharacter);
        pending_.clear();
        trail_expected_ = false;
        for (QChar ch : text)
            if (ch == u'\t' || keeps_char(ch.unicode())) text_char(ch.unicode());
    }

    void push() {
        flush();
        ignorable_ = false;
        if (int(stack_.size()) >= max_depth) {
            // Deeper groups are only counted: their formats and
            // destinations would land in the group around them, so the text
            // is not read as the file means it, unless it is skipped anyway.
            if (g_.dest != Dest::skip) out_.cut = Cut::depth;
            ++overflow_;
            return;
        }
        stack_.push_back(g_);
        g_.pn_root = false;
    }

    void pop() {
        flush();
        ignorable_ = false;
        if (overflow_ > 0) { --overflow_; return; }
        // The outermost group ends the text; its state stays for the last
        // paragraph.
        if (stack_.size() <= 1) { done_ = true; return; }
        Group inner = std::move(g_);
        g_ = std::move(stack_.back());
        stack_.pop_back();
        if (inner.dest == Dest::font_table && !font_name_.isEmpty()) commit_font();
        if (inner.pn_root) end_numbering();
    }

    void control() {
        ++pos_;
        if (pos_ >= in_.size()) return;
        char c = in_[pos_];
        if (!is_letter(c)) { ++pos_; symbol(c); return; }
        flush();
        size_t start = pos_;
        while (pos_ < in_.size() && is_letter(in_[pos_])) ++pos_;
        std::string_view name = in_.substr(start, pos_ - start);
        bool negative = false, has_param = false;
        int64_t value = 0;
        if (pos_ + 1 < in_.size() && in_[pos_] == '-' && is_digit(in_[pos_ + 1])) { negative = true; ++pos_; }
        while (pos_ < in_.size() && is_digit(in_[pos_])) {
            has_param = true;
            if (value <= INT32_MAX) value = value * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        value = std::min<int64_t>(value, INT32_MAX);
        if (negative) value = -value;
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        if (name == "bin") {  // binary data: stepped over whatever the state
            if (has_param && value > 0) pos_ += std::min<size_t>(size_t(value), in_.size() - pos_);
            return;
        }
        if (skip_chars_ > 0) { --skip_chars_; return; }
        bool ignorable = ignorable_;
        ignorable_ = false;
        auto it = name.size() <= size_t(max_word) ? words().find(name) : words().end();
        if (ignorable && (it == words().end() || !is_destination(it->second))) {
            g_.dest = Dest::skip;
            return;
        }
        if (it == words().end() || g_.dest == Dest::skip) return;
        word(it->second, has_param, int(value));
    }

    void symbol(char c) {
        if (c == '\'') {
            int hi = pos_ < in_.size() ? hex_digit(in_[pos_]) : -1;
            int lo = pos_ + 1 < in_.size() ? hex_digit(in_[pos_ + 1]) : -1;
            if (hi < 0 || lo < 0) return;  // a broken escape: the rest is read as text
            pos_ += 2;
            if (skip_chars_ > 0) { --skip_chars_; return; }
            byte(static_cast<unsigned char>(hi * 16 + lo), false);
            return;
        }
        if (skip_chars_ > 0) { --skip_chars_; return; }
        // An escaped brace or backslash can be the second byte of a
        // two-byte character.
        if ((c == '\\' || c == '{' || c == '}') && trail_expected_) { byte(static_cast<unsigned char>(c), false); return; }
        flush();
        if (c == '*') { ignorable_ = true; return; }
        ignorable_ = false;
        switch (c) {
        case '\\': case '{': case '}': text_char(char16_t(c)); break;
        case '~': text_char(0x00A0); break;
        case '-': text_char(0x00AD); break;
        case '_': text_char(0x2011); break;
        case '\r': case '\n': paragraph_break(); break;
        default: break;
        }
    }

    // The words that open a destination or set the document's font and
    // colour tables and code pages.
    bool destination_word(W w, bool has_param, int v) {
        CharState& ch = g_.chr;
        switch (w) {
        case W::skip_dest: g_.dest = Dest::skip; break;
        case W::text_group: break;
        case W::fonttbl:
            g_.dest = Dest::font_table;
            font_name_.clear();
            font_charset_ = -1;
            font_cpg_ = 0;
            break;
        case W::colortbl: g_.dest = Dest::colour_table; red_ = green_ = blue_ = -1; break;
        case W::deff: deff_ = v; break;
        case W::deftab:
            if (v > 0) out_.default_tab = std::min(v, max_indent);
            break;
        case W::f:
            if (g_.dest == Dest::font_table) {
                if (!font_name_.isEmpty()) commit_font();
                font_num_ = v;
                font_charset_ = -1;
                font_cpg_ = 0;
            } else {
                ch.font = v;
            }
            break;
        case W::ansi: doc_page_ = code_page_ansi; break;
        case W::mac: doc_page_ = code_page_mac; break;
        case W::pc: doc_page_ = code_page_pc; break;
        case W::pca: doc_page_ = code_page_pca; break;
        case W::ansicpg:
            if (has_param && code_page_known(v)) doc_page_ = v;
            break;
        case W::fcharset:
            if (g_.dest == Dest::font_table) font_charset_ = v;
            break;
        case W::cpg:
            if (g_.dest == Dest::font_table && code_page_known(v)) font_cpg_ = v;
            break;
        case W::red: red_ = std::clamp(v, 0, 255); break;
        case W::green: green_ = std::clamp(v, 0, 255); break;
        case W::blue: blue_ = std::clamp(v, 0, 255); break;
        default: return false;
        }
        return true;
    }

    // The words of the numbering of list paragraphs.
    bool numbering_word(W w, int v) {
        switch (w) {
        case W::pn:
            g_.dest = Dest::pn;
            g_.pn_root = true;
            pn_kind_ = ListKind::none;
            pn_body_ = false;
            pn_cont_ = false;
            pn_before_.clear();
            pn_after_.clear();
            pn_start_ = 1;
            break;
        case W::pntext: g_.dest = Dest::list_text; marker_seen_ = true; marker_.clear(); break;
        case W::pntxta: if (g_.dest == Dest::pn) g_.dest = Dest::pn_after; break;
        case W::pntxtb: if (g_.dest == Dest::pn) g_.dest = Dest::pn_before; break;
        case W::pnstart: pn_start_ = std::clamp(v, 0, 32767); break;
        case W::pnlvlblt: pn_kind_ = ListKind::bullet; break;
        case W::pnlvlbody: pn_body_ = true; break;
        case W::pnlvlcont: pn_cont_ = true; break;
        case W::pndec: pn_kind_ = ListKind::decimal; break;
        case W::pnucltr: pn_kind_ = ListKind::upper_alpha; break;
        case W::pnlcltr: pn_kind_ = ListKind::lower_alpha; break;
        case W::pnucrm: pn_kind_ = ListKind::upper_roman; break;
        case W::pnlcrm: pn_kind_ = ListKind::lower_roman; break;
        default: return false;
        }
        return true;
    }

    // The words of character formatting.
    bool character_word(W w, bool has_param, int v) {
        CharState& ch = g_.chr;
        const bool on = !has_param || v != 0;
        switch (w) {
        case W::caps: ch.caps = on; break;
        case W::fs: ch.half_points = std::clamp(has_param ? v : default_half_points, 2, max_half_points); break;
        case W::plain: ch = CharState{}; break;
        case W::b: ch.bold = on; break;
        case W::i: ch.italic = on; break;
        case W::ul: ch.underline = on; break;
        case W::ulnone: ch.underline = false; break;
        case W::strike: ch.strike = on; break;
        case W::super: ch.valign = VAlign::super; break;
        case W::sub: ch.valign = VAlign::sub; break;
        case W::nosupersub: ch.valign = VAlign::normal; break;
        case W::up: ch.valign = on ? VAlign::super : VAlign::normal; break;
        case W::dn: ch.valign = on ? VAlign::sub : VAlign::normal; break;
        case W::cf: ch.colour = v; break;
        case W::cb: ch.background = v; break;
        case W::v: ch.hidden = on; break;
        default: return false;
        }
        return true;
    }

    // The words of paragraph formatting.
    bool paragraph_word(W w, int v) {
        ParaState& pa = g_.para;
        switch (w) {
        case W::pard: pa = ParaState{}; break;
        case W::li: pa.left = std::clamp(v, -max_indent, max_indent); break;
        case W::ri: pa.right = std::clamp(v, -max_indent, max_indent); break;
        case W::fi: pa.first = std::clamp(v, -max_indent, max_indent); break;
        case W::ql: pa.align = Align::left; break;
        case W::qc: pa.align = Align::centre; break;
        case W::qr: pa.align = Align::right; break;
        case W::qj: pa.align = Align::justify; break;
        case W::tx:
            if (int(pa.tabs.size()) < max_tabs) pa.tabs.push_back({std::clamp(v, 0, max_indent), pa.next_tab});
            pa.next_tab = TabKind::left;
            break;
        case W::tqr: pa.next_tab = TabKind::right; break;
        case W::tqc: pa.next_tab = TabKind::centre; break;
        case W::tqdec: pa.next_tab = TabKind::decimal; break;
        case W::ls: pa.ls = v; break;
        default: return false;
        }
        return true;
    }

    // The words that stand for a character or a break.
    bool special_word(W w, int v) {
        switch (w) {
        case W::page:  // a page break ends its paragraph
            if (!para_.runs.empty()) paragraph_break();
            break;
        case W::par: paragraph_break(); break;
        case W::sect:  // a section ends its paragraph, which is mostly ended already
            if (!para_.runs.empty()) paragraph_break();
            break;
        case W::line: text_char(0x2028); break;
        case W::tab: case W::cell: text_char('\t'); break;
        case W::u:
            if (v >= -32768 && v <= 65535) {
                char16_t c = char16_t(v < 0 ? v + 65536 : v);
                // Word writes the Symbol font's characters at U+F020..U+F0FF.
                if (c >= 0xF020 && c <= 0xF0FF && text_page() == code_page_symbol) c = symbol_char(uint8_t(c - 0xF000));
                if (keeps_char(c)) text_char(c);
            }
            skip_chars_ = g_.uc;
            break;
        case W::uc: g_.uc = std::clamp(v, 0, 64); break;
        case W::emdash: text_char(0x2014); break;
        case W::endash: text_char(0x2013); break;
        case W::emspace: text_char(0x2003); break;
        case W::enspace: text_char(0x2002); break;
        case W::qmspace: text_char(0x2005); break;
        case W::bullet: text_char(0x2022); break;
        case W::lquote: text_char(0x2018); break;
        case W::rquote: text_char(0x2019); break;
        case W::ldblquote: text_char(0x201C); break;
        case W::rdblquote: text_char(0x201D); break;
        case W::zwj: text_char(0x200D); break;
        case W::zwnj: text_char(0x200C); break;
        case W::ltrmark: text_char(0x200E); break;
        case W::rtlmark: text_char(0x200F); break;
        default: return false;
        }
        return true;
    }

    void word(W w, bool has_param, int v) {
        if (destination_word(w, has_param, v) || numbering_word(w, v) || character_word(w, has_param, v) ||
            paragraph_word(w, v))
            return;
        special_word(w, v);
    }

    // A character of the text; literal when it stood as itself in the
    // bytes, so that only a literal ';' ends a table entry.
    void text_char(char16_t c, bool literal = false) {
        switch (g_.dest) {
        case Dest::text: document_char(c); break;
        case Dest::font_table:
            if (c == ';' && literal) commit_font();
            else if (font_name_.size() < max_name) font_name_.append(QChar(c));
            break;
        case Dest::colour_table:
            if (c == ';' && literal) commit_colour();
            break;
        case Dest::list_text:
            if (c != '\t' && marker_.size() < max_name) marker_.append(QChar(c));
            break;
        case Dest::pn_before:
            if (pn_before_.size() < max_name) pn_before_.append(QChar(c));
            break;
        case Dest::pn_after:
            if (pn_after_.size() < max_name) pn_after_.append(QChar(c));
            break;
        case Dest::pn: case Dest::skip: break;
        }
    }

    void document_char(char16_t c) {
        if (g_.chr.hidden) return;
        if (g_.chr.caps) c = QChar::toUpper(c);
        if (chars_ >= max_text) {
            out_.cut = Cut::length;
            done_ = true;
            return;
        }
        if (!run_valid_ || !(run_state_ == g_.chr)) {
            CharProps props = resolve(g_.chr);
            run_state_ = g_.chr;
            run_valid_ = true;
            if (para_.runs.empty()) {
                para_.runs.push_back({props, {}});
                ++runs_;
            } else if (!(para_.runs.back().props == props)) {
                // Past a limit the text goes on in the last run's format,
                // and the text is no longer read whole.
                if (runs_ < max_runs && int(para_.runs.size()) < max_paragraph_runs && word_runs_ < max_word_runs) {
                    para_.runs.push_back({props, {}});
                    ++runs_;
                    ++word_runs_;
                } else {
                    out_.cut = Cut::formats;
                }
            }
        }
        para_.runs.back().text.append(QChar(c));
        ++chars_;
        if (breaks_word(c)) word_runs_ = 0;
    }

    void paragraph_break() {
        if (g_.dest != Dest::text) return;
        if (chars_ >= max_text || int(out_.paragraphs.size()) + 1 >= max_paragraphs) {
            out_.cut = chars_ >= max_text ? Cut::length : Cut::paragraphs;
            done_ = true;
            return;
        }
        ++chars_;
        end_paragraph();
    }

    void end_paragraph() {
        const ParaState& s = g_.para;
        ParaProps& p = para_.para;
        p.left = s.left;
        p.right = s.right;
        p.first = s.first;
        p.align = s.align;
        p.tabs = s.tabs;
        if (s.pn != ListKind::none) {
            p.list = s.pn;
            if (p.list != ListKind::bullet) {
                p.before = s.pn_before;
                p.after = s.pn_after;
                p.start = s.pn_start;
            }
        } else if (marker_seen_ || (s.ls > 0 && !s.pn_cont)) {
            p.list = guess_list(marker_, p.before, p.after);
            if (p.list == ListKind::bullet) {
                p.before.clear();
                p.after.clear();
            }
        }
        if (marker_seen_) p.number = marker_number(marker_, p);
        para_.mark = resolve(g_.chr);
        out_.paragraphs.push_back(std::move(para_));
        para_ = Paragraph{};
        run_valid_ = false;
        word_runs_ = 0;
        marker_seen_ = false;
        marker_.clear();
    }

    // The end of a numbering definition sets the numbering of the paragraph
    // state around it.
    void end_numbering() {
        // A paragraph that continues a list item shows no number: it is no
        // list paragraph, whatever kind of number its definition names.
        if (pn_cont_) {
            g_.para.pn = ListKind::none;
            g_.para.pn_cont = true;
            return;
        }
        ListKind k = pn_kind_;
        if (k == ListKind::none && pn_body_) k = ListKind::decimal;
        if (k == ListKind::none) return;
        g_.para.pn = k;
        g_.para.pn_cont = false;
        g_.para.pn_before = clean_name(pn_before_);
        g_.para.pn_after = clean_name(pn_after_);
        g_.para.pn_start = pn_start_;
    }

    void commit_font() {
        if (fonts_.size() < size_t(max_table) || fonts_.count(font_num_)) {
            Font& f = fonts_[font_num_];
            f.name = clean_name(font_name_);
            f.page = font_cpg_ ? font_cpg_ : code_page_of_charset(font_charset_);
            // Only the Symbol font itself has the Symbol page's characters;
            // other fonts of that set (pictures of Wingdings and the like)
            // keep the bytes as Windows-1252.
            if (f.page == code_page_symbol && !f.name.startsWith(QLatin1String("Symbol"), Qt::CaseInsensitive))
                f.page = code_page_ansi;
            page_font_ = INT32_MIN;
        }
        font_name_.clear();
    }

    void commit_colour() {
        if (int(colours_.size()) < max_table) {
            if (red_ < 0 && green_ < 0 && blue_ < 0) colours_.push_back(std::nullopt);
            else colours_.push_back(rgb(std::max(red_, 0), std::max(green_, 0), std::max(blue_, 0)));
        }
        red_ = green_ = blue_ = -1;
    }

    std::optional<Rgb> colour(int index) const {
        if (index < 0 || index >= int(colours_.size())) return std::nullopt;
        return colours_[size_t(index)];
    }

    CharProps resolve(const CharState& s) const {
        CharProps p;
        auto f = fonts_.find(s.font < 0 ? deff_ : s.font);
        if (f != fonts_.end()) p.font = f->second.name;
        p.half_points = s.half_points;
        p.bold = s.bold;
        p.italic = s.italic;
        p.underline = s.underline;
        p.strike = s.strike;
        p.valign = s.valign;
        p.colour = colour(s.colour);
        p.background = colour(s.background);
        return p;
    }

    std::string_view in_;
    size_t pos_ = 0;
    bool done_ = false;
    std::vector<Group> stack_;
    Group g_;
    int overflow_ = 0;     // braces beyond the depth limit, still open
    int skip_chars_ = 0;   // fallback characters of \u still to skip
    bool ignorable_ = false;

    struct Font {
        QString name;
        int page = 0;  // 0: the document's code page
    };
    std::map<int, Font> fonts_;
    int deff_ = 0;
    int font_num_ = 0;
    int font_charset_ = -1;  // of the font table entry being read
    int font_cpg_ = 0;
    QString font_name_;
    int doc_page_ = code_page_ansi;
    int page_font_ = INT32_MIN;  // the font whose page page_of_font_ holds
    int page_of_font_ = 0;
    std::string pending_;  // bytes of pending_page_ not yet read as characters
    int pending_page_ = code_page_ansi;
    bool trail_expected_ = false;
    std::vector<std::optional<Rgb>> colours_;
    int red_ = -1, green_ = -1, blue_ = -1;

    ListKind pn_kind_ = ListKind::none;
    bool pn_body_ = false;
    bool pn_cont_ = false;
    QString pn_before_, pn_after_;
    int pn_start_ = 1;

    Text out_;
    Paragraph para_;
    bool marker_seen_ = false;
    QString marker_;
    CharState run_state_;
    bool run_valid_ = false;
    int chars_ = 0;
    int runs_ = 0;
    int word_runs_ = 0;  // changes of format since the last place a line may break
};

Text parse_plain(std::string_view bytes) {
    Text out;
    Paragraph para;
    int chars = 0;
    auto end_line = [&] {
        out.paragraphs.push_back(std::move(para));
        para = Paragraph{};
    };
    for (char c : bytes) {
        if (chars >= max_text) {
            out.cut = Cut::length;
            break;
        }
        if (c == '\n') {
            if (int(out.paragraphs.size()) + 1 >= max_paragraphs) {
                out.cut = Cut::paragraphs;
                break;
            }
            end_line();
            ++chars;
            continue;
        }
        char16_t ch = cp1252()[static_cast<unsigned char>(c)];
        if (!keeps_char(ch)) continue;
        if (para.runs.empty()) para.runs.push_back({});
        para.runs.back().text.append(QChar(ch));
        ++chars;
    }
    if (!para.runs.empty() || out.paragraphs.empty()) end_line();
    return out;
}

}  // namespace

bool keeps_char(char16_t ch) {
    if (ch == '\t' || ch == 0x2028) return true;
    if (ch < 0x20 || ch == 0x7F) return false;
    // Paragraph separator, object replacement and the document's frame marks.
    return ch != 0x2029 && ch != 0xFFFC && ch != 0xFDD0 && ch != 0xFDD1;
}

bool breaks_word(char16_t ch) {
    if (ch == ' ' || ch == '\t' || ch == 0x2028) return true;
    // Other spaces break too, except those that keep words together.
    return QChar::isSpace(char32_t(ch)) && ch != 0x00A0 && ch != 0x2007 && ch != 0x202F;
}

QString clean_name(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (QChar ch : name)
        if (keeps_char(ch.unicode()) && ch != u'\t' && ch.unicode() != 0x2028) out += ch;
    return out.trimmed();
}

Text parse(std::string_view bytes) {
    if (!rtf_is_rtf(bytes)) return parse_plain(bytes);
    return Parser(bytes).run();
}

}  // namespace vp::rtf

namespace vp {

bool rtf_is_rtf(std::string_view bytes) {
    size_t i = 0;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
    return bytes.substr(i, 5) == "{\\rtf";
}

}  // namespace vp
