// Fuzz target: the rich text writer on documents the reader could never
// have made. The input is a list of edits (text of any script, character
// formats, fonts with awkward names, colours, paragraphs with alignment and
// indents, lists, tabs and line breaks) made in a document; the writer's
// RTF of it reads back to the same text, and writing what was read gives
// the same bytes again.
#include <QColor>
#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextListFormat>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/rtf.h"

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Characters of many kinds: ASCII with RTF's own { } \, Windows-1252 and
// Latin-1, other scripts, one beyond 16 bits, a tab, a line break and a
// no-break space.
QString character(uint8_t pick) {
    static const char32_t table[] = {
        U'a',    U'Z',    U'0',    U' ',    U'{',    U'}',    U'\\',   U';',     U'\t',   U'\x2028', U'\xa0',
        U'\xe9', U'\xff', U'\x80', U'\x20ac', U'\x9f', U'\x3b1', U'\x416', U'\x4e2d', U'\x5d0', U'\x1f600', U'\xad',
        U'\x2019', U'\x201c', U'?',  U'\'',   U'"',    U'-',    U'\x2014', U'\x131', U'\x2122', U'\xb0',
    };
    const char32_t c = table[pick % (sizeof table / sizeof table[0])];
    return QString::fromUcs4(&c, 1);
}

// Font families, among them one with no name and one of blanks only.
QString family(uint8_t pick) {
    static const char* names[] = {"Liberation Serif", "DejaVu Sans", "Courier New", "Symbol",
                                  "Name; with {braces} and \\", "\xc3\xa9l\xc3\xa9gante", "", "  "};
    return QString::fromUtf8(names[pick % (sizeof names / sizeof names[0])]);
}

void edit(QTextCursor& c, Input& in) {
    const uint8_t op = in.byte() % 8;
    switch (op) {
    case 0: {
        const int n = 1 + in.byte() % 16;
        QString text;
        for (int i = 0; i < n; ++i) text += character(in.byte());
        c.insertText(text);
        break;
    }
    case 1: {
        const uint8_t bits = in.byte();
        QTextCharFormat f;
        f.setFontWeight(bits & 1 ? QFont::Bold : QFont::Normal);
        f.setFontItalic(bits & 2);
        f.setFontUnderline(bits & 4);
        f.setFontStrikeOut(bits & 8);
        if (bits & 16) f.setVerticalAlignment(bits & 32 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
        c.mergeCharFormat(f);
        break;
    }
    case 2: {
        QTextCharFormat f;
        f.setFontPointSize(1 + in.byte() % 96 + (in.byte() & 1 ? 0.5 : 0.0));
        c.mergeCharFormat(f);
        break;
    }
    case 3: {
        QTextCharFormat f;
        f.setFontFamilies({family(in.byte())});
        c.mergeCharFormat(f);
        break;
    }
    case 4: {
        const uint8_t which = in.byte();
        QTextCharFormat f = c.charFormat();
        const QColor colour(in.byte(), in.byte(), in.byte());
        if (which & 1) {
            if (which & 2) f.clearForeground(); else f.setForeground(colour);
        } else {
            if (which & 2) f.clearBackground(); else f.setBackground(colour);
        }
        c.setCharFormat(f);
        break;
    }
    case 5: {
        QTextBlockFormat b;
        static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
        b.setAlignment(aligns[in.byte() % 4]);
        b.setLeftMargin(in.byte() * 2);
        b.setRightMargin(in.byte());
        b.setTextIndent(int(in.byte()) - 128);
        c.insertBlock(b);
        break;
    }
    case 6: {
        QTextListFormat l;
        l.setStyle(in.byte() & 1 ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
        l.setIndent(1 + in.byte() % 3);
        c.insertList(l);
        break;
    }
    default: {
        // Moves the caret, so that later edits land inside earlier text.
        const int to = c.document()->characterCount() > 1 ? in.byte() % (c.document()->characterCount() - 1) : 0;
        c.setPosition(to);
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vp::fuzz::app();
    const vp::fuzz::InputScope input_scope("rtf_writer_fuzz");
    Input in(data, size);
    QTextDocument doc;
    QTextCursor c(&doc);
    for (int edits = 0; !in.done() && edits < 200; ++edits) edit(c, in);
    const std::string once = vp::rtf_write(doc);
    QTextDocument back;
    vp::rtf_read(once, back);
    if (back.toPlainText() != doc.toPlainText()) std::abort();
    if (vp::rtf_write(back) != once) std::abort();
    return 0;
}
