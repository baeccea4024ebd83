// The rich text in Qt's text document: building a document (or a part of
// one, at a cursor) from paragraphs and runs, taking them out of a document
// again, and the paragraph format of a rich text window's commands.
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextList>

#include <algorithm>
#include <cmath>

#include "formats/codec.h"
#include "platform/rtf.h"
#include "formats/rtf_model.h"

namespace vp::rtf {
namespace {

// Indents are layout units of 1/96 inch in the document: 15 twips each.
constexpr double twips_per_unit = 15.0;
double units(int twips) { return twips / twips_per_unit; }
long twips_exact(double u) { return std::lround(std::clamp(u * twips_per_unit, -1e9, 1e9)); }
int twips(double u) { return int(std::clamp<long>(twips_exact(u), -max_indent, max_indent)); }

// A list paragraph keeps its RTF indents here; its text starts where the
// bullet's hang ends, so the bullet is always shown.
constexpr int prop_list_left = QTextFormat::UserProperty + 0x7201;
constexpr int prop_list_first = QTextFormat::UserProperty + 0x7202;
// The number of a numbered list's first item (Qt shows it from 6.6 on).
constexpr int prop_list_start = QTextFormat::UserProperty + 0x7203;
constexpr int bullet_hang = 360;  // twips a bullet needs at least
int list_text_left(int left, int first) { return std::max(left, left + first + bullet_hang); }

QTextListFormat::Style list_style(ListKind k) {
    switch (k) {
    case ListKind::decimal: return QTextListFormat::ListDecimal;
    case ListKind::lower_alpha: return QTextListFormat::ListLowerAlpha;
    case ListKind::upper_alpha: return QTextListFormat::ListUpperAlpha;
    case ListKind::lower_roman: return QTextListFormat::ListLowerRoman;
    case ListKind::upper_roman: return QTextListFormat::ListUpperRoman;
    default: return QTextListFormat::ListDisc;
    }
}

ListKind list_kind(QTextListFormat::Style s) {
    switch (s) {
    case QTextListFormat::ListDecimal: return ListKind::decimal;
    case QTextListFormat::ListLowerAlpha: return ListKind::lower_alpha;
    case QTextListFormat::ListUpperAlpha: return ListKind::upper_alpha;
    case QTextListFormat::ListLowerRoman: return ListKind::lower_roman;
    case QTextListFormat::ListUpperRoman: return ListKind::upper_roman;
    default: return ListKind::bullet;
    }
}

QTextListFormat list_format(const ParaProps& p) {
    QTextListFormat f;
    f.setStyle(list_style(p.list));
    f.setIndent(0);  // the paragraph's own margin places it
    if (p.list != ListKind::bullet) {
        f.setNumberPrefix(p.before);
        f.setNumberSuffix(p.after);
        f.setProperty(prop_list_start, p.start);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        f.setStart(p.start);
#endif
    }
    return f;
}

QTextCharFormat char_format(const CharProps& p) {
    QTextCharFormat f;
    if (!p.font.isEmpty()) {
        f.setFontFamilies({p.font});
        // The single family too: the document finds formats by a hash that
        // leaves family lists out, so thousands of fonts would make every
        // insertion slow.
        f.setProperty(QTextFormat::FontFamily, p.font);
    }
    f.setFontPointSize(p.half_points / 2.0);
    f.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(p.italic);
    f.setFontUnderline(p.underline);
    f.setFontStrikeOut(p.strike);
    f.setVerticalAlignment(p.valign == VAlign::super ? QTextCharFormat::AlignSuperScript
                           : p.valign == VAlign::sub ? QTextCharFormat::AlignSubScript
                                                     : QTextCharFormat::AlignNormal);
    if (p.colour) f.setForeground(QColor::fromRgb(*p.colour));
    if (p.background) f.setBackground(QColor::fromRgb(*p.background));
    return f;
}

std::optional<QRgb> brush_colour(const QTextCharFormat& f, int property) {
    if (!f.hasProperty(property)) return std::nullopt;
    QBrush b = f.brushProperty(property);
    if (b.style() == Qt::NoBrush) return std::nullopt;
    return b.color().rgb();
}

CharProps char_props(const QTextCharFormat& f, const QFont& base) {
    QFont font = f.font().resolve(base);
    CharProps p;
    p.font = clean_name(font.family());
    // A family with no name (or only blanks) would be written into the font
    // table as an empty entry, which reads back as no family at all and so
    // as the document's default one: the text is written in that default
    // family at once, so that it reads back as it was written.
    if (p.font.isEmpty()) p.font = clean_name(base.family());
    double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    p.half_points = std::clamp(int(std::lround(points * 2)), 2, max_half_points);
    p.bold = font.weight() > QFont::Medium;
    p.italic = font.italic();
    p.underline = f.fontUnderline() || f.underlineStyle() != QTextCharFormat::NoUnderline;
    p.strike = font.strikeOut();
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) p.valign = VAlign::super;
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) p.valign = VAlign::sub;
    p.colour = brush_colour(f, QTextFormat::ForegroundBrush);
    p.background = brush_colour(f, QTextFormat::BackgroundBrush);
    return p;
}

// Sets the paragraph's format on f, keeping what the model does not hold;
// the list membership is the caller's.
void apply_para(QTextBlockFormat& f, const ParaProps& p) {
    f.setAlignment(p.align == Align::centre  ? Qt::AlignHCenter
                   : p.align == Align::right ? Qt::AlignRight
                   : p.align == Align::justify ? Qt::AlignJustify
                                               : Qt::AlignLeft);
    f.setIndent(0);
    f.setRightMargin(units(p.right));
    if (p.list == ListKind::none) {
        f.setLeftMargin(units(p.left));
        f.setTextIndent(units(p.first));
        f.clearProperty(prop_list_left);
        f.clearProperty(prop_list_first);
    } else {
        f.setLeftMargin(units(list_text_left(p.left, p.first)));
        f.setTextIndent(0);
        f.setProperty(prop_list_left, p.left);
        f.setProperty(prop_list_first, p.first);
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 6, 0)
    // Qt before 6.6 counts every list from 1: it shows no number of a
    // numbered paragraph, which rtf_draw_list_numbers draws instead.
    if (p.list != ListKind::none && p.list != ListKind::bullet)
        f.setProperty(QTextFormat::ListStyle, int(QTextListFormat::ListStyleUndefined));
    else
        f.clearProperty(QTextFormat::ListStyle);
#endif
    QList<QTextOption::Tab> tabs;
    for (const Tab& t : p.tabs) {
        QTextOption::TabType type = t.kind == TabKind::centre  ? QTextOption::CenterTab
                                    : t.kind == TabKind::right ? QTextOption::RightTab
                                    : t.kind == TabKind::decimal ? QTextOption::DelimiterTab
                                                                 : QTextOption::LeftTab;
        tabs.append(QTextOption::Tab(units(t.twips), type, t.kind == TabKind::decimal ? QChar(u'.') : QChar()));
    }
    f.setTabPositions(tabs);
}

QTextBlockFormat block_format(const ParaProps& p) {
    QTextBlockFormat f;
    apply_para(f, p);
    return f;
}

// The first number of a numbered list.
int list_start(const QTextListFormat& f) {
    return f.hasProperty(prop_list_start) ? std::clamp(f.intProperty(prop_list_start), 0, 32767) : 1;
}

// The number a paragraph of a numbered list shows: its place in the list,
// counted from the list's first number.
int shown_number(const QTextList& list, const QTextBlock& b) {
    return std::clamp(list_start(list.format()) + list.itemNumber(b), 0, 32767);
}

ParaProps para_props(const QTextBlock& b, const QTextDocument& doc) {
    QTextBlockFormat f = b.blockFormat();
    ParaProps p;
    Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter) p.align = Align::centre;
    else if (a & (Qt::AlignRight | Qt::AlignTrailing)) p.align = Align::right;
    else if (a & Qt::AlignJustify) p.align = Align::justify;
    p.right = twips(f.rightMargin());
    double left = f.leftMargin() + f.indent() * doc.indentWidth();
    if (QTextList* list = b.textList()) {
        QTextListFormat lf = list->format();
        left += lf.indent() * doc.indentWidth();
        int shown = twips(left);
        bool kept = f.hasProperty(prop_list_left) && f.hasProperty(prop_list_first);
        int kept_left = f.intProperty(prop_list_left), kept_first = f.intProperty(prop_list_first);
        if (kept && list_text_left(kept_left, kept_first) == twips_exact(left)) {
            p.left = kept_left;
            p.first = kept_first;
        } else {
            p.left = shown;
            p.first = f.hasProperty(prop_list_first) ? kept_first : -std::min(std::max(shown, 0), bullet_hang);
        }
        p.list = list_kind(lf.style());
        if (p.list != ListKind::bullet) {
            p.before = clean_name(lf.numberPrefix());
            p.after = clean_name(lf.numberSuffix());
            p.start = list_start(lf);
            p.number = shown_number(*list, b);
        }
    } else {
        p.left = twips(left);
        p.first = twips(f.textIndent());
    }
    p.left = std::clamp(p.left, -max_indent, max_indent);
    p.first = std::clamp(p.first, -max_indent, max_indent);
    for (const QTextOption::Tab& t : f.tabPositions()) {
        if (int(p.tabs.size()) >= max_tabs) break;
        TabKind kind = t.type == QTextOption::CenterTab      ? TabKind::centre
                       : t.type == QTextOption::RightTab     ? TabKind::right
                       : t.type == QTextOption::DelimiterTab ? TabKind::decimal
                                                             : TabKind::left;
        p.tabs.push_back({std::clamp(twips(t.position), 0, max_indent), kind});
    }
    return p;
}

// Builds the paragraphs at the cursor. Paragraph formats go to the blocks
// that hold only inserted text; a block that also holds text from before
// keeps its own format.
void build(QTextCursor& c, const Text& t) {
    const size_t n = t.paragraphs.size();
    bool first_own = c.atBlockStart() && (n > 1 || c.atBlockEnd());
    bool last_own = c.atBlockEnd();
    QTextBlockFormat tail_format = c.blockFormat();
    QTextCharFormat tail_chars = c.blockCharFormat();
    ListLevels levels;
    std::vector<QTextList*> lists;  // the open list of each level
    for (size_t i = 0; i < n; ++i) {
        const Paragraph& p = t.paragraphs[i];
        bool own = i == 0 ? first_own : (i + 1 < n || last_own);
        if (i == 0 && own) {
            c.setBlockFormat(block_format(p.para));
            c.setBlockCharFormat(char_format(p.mark));
        } else if (i > 0) {
            if (own) c.insertBlock(block_format(p.para), char_format(p.mark));
            else c.insertBlock(tail_format, tail_chars);
        }
        if (own && p.para.list != ListKind::none) {
            ListLevels::Place place = levels.next(p.para);
            lists.resize(place.level);
            if (place.new_list) {
                // A list starts at the number its first paragraph shows,
                // which may differ from the start its definition names.
                ParaProps first = p.para;
                first.start = place.number;
                lists.back() = c.createList(list_format(first));
            }
            else lists.back()->add(c.block());
        } else if (own) {
            levels.interrupt();
        } else {
            levels.reset();
            lists.clear();
        }
        for (const Run& r : p.runs) c.insertText(r.text, char_format(r.props));
    }
}

QString kept_text(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar ch : s)
        if (keeps_char(ch.unicode())) out += ch;
    return out;
}

// Draws a numbered paragraph's number as Qt draws the numbers it shows:
// in the font and colour of the paragraph mark (or the selection's colours
// when the selection reaches into the paragraph from before it), one blank
// before the first line's text.
void draw_marker(QPainter& painter, const QTextBlock& b, const QString& marker, QPointF at,
                 const QTextCharFormat* selection, const QPalette& palette) {
    const QTextLayout* layout = b.layout();
    if (!layout || layout->lineCount() == 0) return;
    const QTextCharFormat chars = b.charFormat();
    const QFont font = chars.font();
    const QFontMetrics metrics(font);
    const Qt::LayoutDirection dir = b.textDirection();
    QPointF pos = at.toPoint();
    const QRectF first = layout->lineAt(0).naturalTextRect();
    pos += first.topLeft().toPoint();
    if (dir == Qt::RightToLeft) pos.rx() += first.width();
    const QSizeF size(metrics.horizontalAdvance(marker), metrics.height());
    QRectF r(pos, size);
    const qreal blank = metrics.horizontalAdvance(u' ');
    // Half a pixel up where the font's height is odd, as Qt places it.
    r.translate(dir == Qt::LeftToRight ? -blank - size.width() : blank, metrics.height() / 2 - size.height() / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (selection) {
        painter.setPen(QPen(selection->foreground(), 0));
        painter.fillRect(r, selection->background());
    } else {
        QBrush fg = chars.foreground();
        if (fg.style() == Qt::NoBrush) fg = palette.text();
        painter.setPen(QPen(fg, 0));
    }
    QTextLayout text(marker, font);
    text.setCacheEnabled(true);
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(dir);
    text.setTextOption(option);
    text.beginLayout();
    QTextLine line = text.createLine();
    if (line.isValid()) line.setLeadingIncluded(true);
    text.endLayout();
    text.draw(&painter, QPointF(r.left(), pos.y()));
    painter.restore();
}

Text extract(const QTextDocument& doc, int from, int to) {
    int last = doc.characterCount() - 1;
    from = std::clamp(from, 0, last);
    to = std::clamp(to, from, last);
    QFont base = doc.defaultFont();
    Text t;
    t.default_tab = std::clamp(twips(doc.defaultTextOption().tabStopDistance()), 1, max_indent);
    for (QTextBlock b = doc.findBlock(from); b.isValid(); b = b.next()) {
        Paragraph p;
        p.para = para_props(b, doc);
        p.mark = char_props(b.charFormat(), base);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextFragment fr = it.fragment();
            int s = std::max(fr.position(), from), e = std::min(fr.position() + fr.length(), to);
            if (s >= e) continue;
            QString text = kept_text(fr.text().mid(s - fr.position(), e - s));
            if (text.isEmpty()) continue;
            CharProps props = char_props(fr.charFormat(), base);
            if (!p.runs.empty() && p.runs.back().props == props) p.runs.back().text += text;
            else p.runs.push_back({props, text});
        }
        t.paragraphs.push_back(std::move(p));
        if (to <= b.position() + b.length() - 1) break;  // the range ends in this paragraph
    }
    if (t.paragraphs.empty()) t.paragraphs.emplace_back();
    return t;
}

}  // namespace
}  // namespace vp::rtf

namespace vp {

using namespace rtf;

RtfCut rtf_read(std::string_view bytes, QTextDocument& doc) {
    Text t = parse(bytes);
    bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    QTextCursor c(&doc);
    c.beginEditBlock();  // also spares the cursor a line layout after every insertion
    build(c, t);
    c.endEditBlock();
    QTextOption option = doc.defaultTextOption();
    option.setTabStopDistance(units(t.default_tab));
    doc.setDefaultTextOption(option);
    doc.setUndoRedoEnabled(undo);
    return t.cut;
}

RtfCut rtf_insert(QTextCursor& cursor, std::string_view bytes) {
    Text t = parse(bytes);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    build(cursor, t);
    cursor.endEditBlock();
    return t.cut;
}

std::string rtf_write(const QTextDocument& doc) { return serialize(extract(doc, 0, doc.characterCount() - 1)); }

std::string rtf_write_range(const QTextDocument& doc, int from, int to) { return serialize(extract(doc, from, to)); }

std::string rtf_write_selection(const QTextCursor& cursor) {
    if (!cursor.document()) return serialize(Text{{Paragraph{}}});
    return rtf_write_range(*cursor.document(), cursor.selectionStart(), cursor.selectionEnd());
}

std::string rtf_selected_text(const QTextCursor& cursor) { return program_text(cursor.selectedText()); }

QString rtf_selected_unicode(const QTextCursor& cursor) { return unicode_program_text(cursor.selectedText()); }

QString rtf_list_marker(const QTextBlock& block) {
    const QTextList* list = block.textList();
    if (!list) return {};
    const QTextListFormat f = list->format();
    const ListKind kind = list_kind(f.style());
    if (kind == ListKind::bullet) return {};
    // Without a text after the number Qt shows a full stop there.
    const QString after = f.hasProperty(QTextFormat::ListNumberSuffix) ? f.numberSuffix() : QStringLiteral(".");
    return f.numberPrefix() + list_number(kind, shown_number(*list, block)) + after;
}

void rtf_draw_list_numbers(QPainter& painter, const QTextDocument& doc,
                           const QAbstractTextDocumentLayout::PaintContext& context) {
    const QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const QRectF area = context.clip.isValid() ? context.clip : QRectF(QPointF(), doc.size());
    const int top = layout->hitTest(area.topLeft(), Qt::FuzzyHit);
    for (QTextBlock b = doc.findBlock(std::max(top, 0)); b.isValid(); b = b.next()) {
        const QRectF box = layout->blockBoundingRect(b);
        if (box.top() > area.bottom()) break;
        if (box.bottom() < area.top() || !b.textList()) continue;
        // Only the paragraphs whose number Qt does not show.
        const QTextBlockFormat f = b.blockFormat();
        if (!f.hasProperty(QTextFormat::ListStyle) || f.intProperty(QTextFormat::ListStyle) != QTextListFormat::ListStyleUndefined)
            continue;
        const QString marker = rtf_list_marker(b);
        if (marker.isEmpty()) continue;
        const QTextCharFormat* selection = nullptr;
        for (const QAbstractTextDocumentLayout::Selection& s : context.selections)
            if (s.cursor.selectionStart() < b.position() && s.cursor.selectionEnd() > b.position())
                selection = &s.format;
        draw_marker(painter, b, marker, box.topLeft(), selection, context.palette);
    }
}

RtfParagraphFormat rtf_paragraph_format(const QTextCursor& cursor) {
    RtfParagraphFormat r;
    const QTextDocument* doc = cursor.document();
    if (!doc) return r;
    ParaProps p = para_props(doc->findBlock(cursor.selectionStart()), *doc);
    r.start_indent = p.left + p.first;
    r.offset = -p.first;
    r.right_indent = p.right;
    r.alignment = p.align == Align::centre  ? rtf_align_centre
                  : p.align == Align::right ? rtf_align_right
                  : p.align == Align::justify ? rtf_align_justify
                                              : rtf_align_left;
    r.numbering = p.list == ListKind::none ? 0 : 1;
    for (const Tab& t : p.tabs) r.tabs.push_back(t.twips);
    return r;
}

void rtf_set_paragraph_format(QTextCursor& cursor, const RtfParagraphFormat& format, unsigned mask) {
    QTextDocument* doc = cursor.document();
    if (!doc) return;
    cursor.beginEditBlock();
    QTextBlock first = doc->findBlock(cursor.selectionStart());
    QTextBlock last = doc->findBlock(cursor.selectionEnd());
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        ParaProps p = para_props(b, *doc);
        int start = p.left + p.first, offset = -p.first;
        if (mask & rtf_para_start_indent) start = format.start_indent;
        if (mask & rtf_para_offset) offset = format.offset;
        if (mask & rtf_para_right_indent) p.right = std::clamp(format.right_indent, -max_indent, max_indent);
        p.left = std::clamp(start + offset, -max_indent, max_indent);
        p.first = std::clamp(-offset, -max_indent, max_indent);
        if (mask & rtf_para_alignment) {
            p.align = format.alignment == rtf_align_centre  ? Align::centre
                      : format.alignment == rtf_align_right ? Align::right
                      : format.alignment == rtf_align_justify ? Align::justify
                                                              : Align::left;
        }
        if (mask & rtf_para_tabs) {
            p.tabs.clear();
            for (int pos : format.tabs)
                if (int(p.tabs.size()) < max_tabs) p.tabs.push_back({std::clamp(pos, 0, max_indent), TabKind::left});
        }
        QTextList* list = b.textList();
        if (mask & rtf_para_numbering) {
            if (format.numbering == 0) p.list = ListKind::none;
            else if (!list) p.list = ListKind::bullet;
        }
        QTextBlockFormat f = b.blockFormat();
        apply_para(f, p);
        QTextCursor bc(b);
        if (p.list == ListKind::none) {
            f.setObjectIndex(-1);
            bc.setBlockFormat(f);
        } else if (list) {
            bc.setBlockFormat(f);  // keeps its list: the object index is part of f
        } else {
            f.setObjectIndex(-1);
            bc.setBlockFormat(f);
            QTextList* before = b.previous().textList();
            if (before && list_kind(before->format().style()) == ListKind::bullet) before->add(b);
            else bc.createList(list_format(p));
        }
        if (b == last) break;
    }
    cursor.endEditBlock();
}

}  // namespace vp
