/*
 * Colours a document through a QSyntaxHighlighter, which Qt calls for each block whose text
 * changes. Three patterns run over the block one after the other, and where their matches overlap
 * the last one decides. No state is passed between blocks, so a comment or string is coloured only
 * within its own block.
 */
#include "textwin/keyword_colouring.h"

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextDocument>

namespace vp {

namespace {

// Keywords shared by C, C++, Java, JavaScript, Pascal, Basic and Python.
constexpr const char* keyword_pattern =
    "\\b(if|then|else|elif|end|for|foreach|while|do|loop|until|repeat|return|break|continue|switch|case|"
    "default|goto|function|procedure|sub|def|class|struct|union|enum|begin|var|const|let|static|public|"
    "private|protected|virtual|void|int|long|short|char|float|double|bool|boolean|true|false|null|nullptr|"
    "new|delete|try|catch|finally|throw|import|include|using|namespace|and|or|not|in|is|with|as|program|"
    "unit|uses|record|of|to|downto|dim|next|select|print)\\b";

class KeywordColouring : public QSyntaxHighlighter {
public:
    // The patterns are built once per highlighter and reused for each block. Case is ignored for
    // the keywords, as Pascal and Basic allow both "begin" and "BEGIN".
    explicit KeywordColouring(QTextDocument* d)
        : QSyntaxHighlighter(d),
          keywords_(QString::fromLatin1(keyword_pattern), QRegularExpression::CaseInsensitiveOption),
          // A block may hold several lines, joined by line separators
          // (textwin/hyper_editor.h): no string or comment goes past one.
          strings_(QStringLiteral("\"[^\"\\x{2028}]*\"|'[^'\\x{2028}]*'")),
          comments_(QStringLiteral("(//|#|--)[^\\x{2028}]*|/\\*[^\\x{2028}]*\\*/")) {
        keyword_.setForeground(Qt::darkBlue);
        keyword_.setFontWeight(QFont::Bold);
        string_.setForeground(Qt::darkRed);
        comment_.setForeground(Qt::darkGreen);
    }

protected:
    void highlightBlock(const QString& text) override {
        // The order is the precedence: setFormat replaces the whole format, so an "if" inside a
        // comment turns green and loses its bold weight.
        apply(text, keywords_, keyword_);
        apply(text, strings_, string_);
        apply(text, comments_, comment_);
    }

private:
    void apply(const QString& text, const QRegularExpression& re, const QTextCharFormat& f) {
        for (auto it = re.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), f);
        }
    }

    QRegularExpression keywords_, strings_, comments_;
    QTextCharFormat keyword_, string_, comment_;
};

}  // namespace

// The base class makes the document its parent, so the highlighter is deleted with it. Each call
// adds another highlighter; call it once per document.
void tw_colour_keywords(QTextDocument* document) { new KeywordColouring(document); }

}  // namespace vp
