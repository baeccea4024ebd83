#include "analysiswin/report_edit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

#include "formats/codec.h"

namespace vp {

namespace {

bool is_enter(const QKeyEvent* e) {
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

// The block format's mark of a piece that continues the line of the block
// before it.
constexpr int continues_line = QTextFormat::UserProperty + 1;

bool continues(const QTextBlock& b) { return b.isValid() && b.blockFormat().boolProperty(continues_line); }

QTextBlockFormat piece_format(QTextBlockFormat f) {
    f.setProperty(continues_line, true);
    return f;
}

QTextBlockFormat line_format(QTextBlockFormat f) {
    f.clearProperty(continues_line);
    return f;
}

// What the editor takes for the end of a paragraph when text is inserted.
bool is_break(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// Text whose lines, but for the first one, the caret's block does not
// continue: each line break begins a line of its own.
void insert_lines(QTextCursor& c, QStringView text) {
    if (text.isEmpty()) return;
    qsizetype brk = 0;
    while (brk < text.size() && !is_break(text[brk])) ++brk;
    if (brk == text.size() || !continues(c.block())) {
        // New paragraphs take the format of the caret's block.
        c.insertText(text.toString());
        return;
    }
    c.insertText(text.left(brk).toString());
    const qsizetype next = brk + (text[brk] == u'\r' && brk + 1 < text.size() && text[brk + 1] == u'\n' ? 2 : 1);
    c.insertBlock(line_format(c.blockFormat()));
    c.insertText(text.mid(next).toString());
}

// How many characters of the start of a long line one piece takes, at most
// Most: up to its last blank in the second half, else all of them but a
// character cut in two.
qsizetype piece_size(QStringView line, qsizetype most) {
    if (most >= line.size()) return line.size();
    for (qsizetype i = most; i > most / 2; --i)
        if (line[i - 1] == u' ') return i;
    return line[most - 1].isHighSurrogate() ? most - 1 : most;
}

// A line without breaks, in pieces: the caret's block filled up to a piece
// while it holds less than half of one, then each further piece a block
// that continues it.
void insert_long_line(QTextCursor& c, QStringView line) {
    for (bool first = true; !line.isEmpty(); first = false) {
        const qsizetype held = c.block().length() - 1;
        if (held >= report_piece_chars || (first && held >= report_piece_chars / 2)) {
            c.insertBlock(piece_format(c.blockFormat()));
            continue;
        }
        const qsizetype n = piece_size(line, report_piece_chars - held);
        if (n == 0) {
            c.insertBlock(piece_format(c.blockFormat()));
            continue;
        }
        c.insertText(line.left(n).toString());
        line = line.mid(n);
    }
}

}  // namespace

ReportEdit::ReportEdit(QWidget* parent) : PlainTextEditor(parent) {
    setObjectName("Analyze");
    setReadOnly(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void ReportEdit::insert_text(QTextCursor& c, QStringView text) {
    // Runs of lines that fit a piece go in as they are; a longer line goes
    // in pieces. The first line adds to what the caret's block holds.
    qsizetype run = 0, line = 0, held = c.block().length() - 1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !is_break(text[i])) continue;
        if (held + (i - line) > report_piece_chars) {
            insert_lines(c, text.mid(run, line - run));
            insert_long_line(c, text.mid(line, i - line));
            run = i;
        }
        held = 0;
        line = i + 1;
    }
    insert_lines(c, text.mid(run));
}

QString ReportEdit::plain_between(int from, int to) const {
    // The document's plain text has one character for each of its own
    // (a paragraph's end reads as a line feed).
    const QString all = document()->toPlainText();
    to = std::min<int>(to, int(all.size()));
    QString out;
    out.reserve(std::max(0, to - from));
    int at = from;
    for (QTextBlock b = document()->findBlock(from).next(); b.isValid() && b.position() - 1 < to; b = b.next()) {
        if (!continues(b)) continue;
        out += QStringView(all).mid(at, b.position() - 1 - at);
        at = b.position();
    }
    if (to > at) out += QStringView(all).mid(at, to - at);
    return out;
}

int ReportEdit::document_position(int index) const {
    int skipped = 0;
    for (QTextBlock b = document()->begin().next(); b.isValid(); b = b.next()) {
        if (!continues(b)) continue;
        // The break before b stands after the index's character.
        if (index <= b.position() - 1 - skipped) break;
        ++skipped;
    }
    return index + skipped;
}

int ReportEdit::report_index(int position) const {
    int skipped = 0;
    for (QTextBlock b = document()->begin().next(); b.isValid() && b.position() <= position; b = b.next())
        skipped += continues(b);
    return position - skipped;
}

std::string ReportEdit::report_text() const { return to_utf8(plain_between(0, document()->characterCount() - 1)); }

void ReportEdit::set_report_text(std::string_view text) {
    const QSignalBlocker quiet(this);
    setPlainText(QString());
    // As a replaced text, it cannot be undone.
    QTextDocument* doc = document();
    doc->setUndoRedoEnabled(false);
    QTextCursor c(doc);
    c.beginEditBlock();
    insert_text(c, from_utf8(text));
    c.endEditBlock();
    doc->setUndoRedoEnabled(true);
    setTextCursor(QTextCursor(doc));
}

void ReportEdit::insert_at_caret(std::string_view text) {
    if (text.empty()) return;
    const QSignalBlocker quiet(this);
    QTextCursor c = textCursor();
    c.beginEditBlock();
    insert_text(c, from_utf8(text));
    c.endEditBlock();
    setTextCursor(c);
}

void ReportEdit::move_caret(int position) {
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(document_position(position - 1), 0, int(document()->characterCount()) - 1));
    setTextCursor(c);
}

std::pair<int, int> ReportEdit::selection_range() const {
    const QTextCursor c = textCursor();
    return {report_index(c.selectionStart()) + 1, report_index(c.selectionEnd()) + 1};
}

void ReportEdit::select_range(int start, int end) {
    const int last = int(document()->characterCount()) - 1;
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(document_position(start - 1), 0, last));
    c.setPosition(std::clamp(document_position(end - 1), 0, last), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void ReportEdit::enter() {
    QTextCursor c = textCursor();
    // The line's leading blanks stand in its first piece.
    QTextBlock first = c.block();
    while (continues(first) && first.previous().isValid()) first = first.previous();
    const QString line = first.text();
    const int in_line = c.position() - first.position();
    int n = 0;
    while (n < line.size() && n < in_line && (line[n] == ' ' || line[n] == '\t')) ++n;
    c.beginEditBlock();
    c.insertBlock(line_format(c.blockFormat()));
    c.insertText(line.left(n));
    c.endEditBlock();
    setTextCursor(c);
}

void ReportEdit::keyPressEvent(QKeyEvent* e) {
    // Enter acts when the key comes up.
    if (is_enter(e)) {
        e->accept();
        return;
    }
    const QTextCursor before = textCursor();
    const bool deletes = (e->key() == Qt::Key_Backspace && before.atBlockStart() && continues(before.block())) ||
                         (e->key() == Qt::Key_Delete && before.atBlockEnd() && continues(before.block().next()));
    QPlainTextEdit::keyPressEvent(e);
    // A key that only crossed the break between two pieces, or removed it,
    // acts once more on the report's own characters.
    const QTextCursor after = textCursor();
    const int low = std::min(before.position(), after.position()), high = std::max(before.position(), after.position());
    const bool crossed = high == low + 1 && !after.hasSelection() && !before.hasSelection() &&
                         document()->findBlock(high).position() == high && continues(document()->findBlock(high));
    if ((deletes && !before.hasSelection() && e->modifiers() == Qt::NoModifier) ||
        (crossed && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) && e->modifiers() == Qt::NoModifier))
        QPlainTextEdit::keyPressEvent(e);
}

void ReportEdit::keyReleaseEvent(QKeyEvent* e) {
    if (is_enter(e) && !e->isAutoRepeat() && !isReadOnly()) {
        enter();
        e->accept();
        return;
    }
    QPlainTextEdit::keyReleaseEvent(e);
}

void ReportEdit::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    QPlainTextEdit::mousePressEvent(e);
}

QMimeData* ReportEdit::createMimeDataFromSelection() const {
    const QTextCursor c = textCursor();
    auto* data = new QMimeData;
    data->setText(plain_between(c.selectionStart(), c.selectionEnd()));
    return data;
}

void ReportEdit::insert_pasted_text(const QString& text) {
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    insert_text(c, text);
    c.endEditBlock();
    setTextCursor(c);
}

// ---- the report of an analysis

void EditReport::set_text(std::string_view text) {
    kept_.clear();
    if (edit_) edit_->set_report_text(text);
}

void EditReport::pump() {
    if (!due()) return;
    flush(false);
    run_events();
}

void EditReport::finish() {
    flush(true);
    if (!edit_) return;
    edit_->move_caret(1);
    edit_->setFocus(Qt::OtherFocusReason);
}

namespace {

// Where a part of a line of S that is to end near At (from < At < S's size)
// ends: after the last blank of its second half, else at the start of the
// UTF-8 character that At falls in.
size_t line_cut(std::string_view s, size_t from, size_t at) {
    const size_t blank = s.rfind(' ', at - 1);
    if (blank != std::string_view::npos && blank >= from + (at - from) / 2) return blank + 1;
    while (at > from + 1 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
    return at;
}

}  // namespace

void EditReport::flush(bool all) {
    size_t end = kept_.size();
    if (!all) {
        // Whole lines, and of a line longer than a piece what lies before
        // its last blank.
        const size_t lf = kept_.rfind('\n');
        const size_t line = lf == std::string::npos ? 0 : lf + 1;
        end = kept_.size() - line >= size_t(report_piece_chars) ? line_cut(kept_, line, kept_.size() - 1) : line;
    }
    size_t from = 0;
    while (from < end && edit_) {
        // A block ends at the end of a line when one comes within another
        // block's length, else it is a piece of its line.
        size_t stop = std::min(end, from + report_block_chars);
        if (stop < end) {
            const size_t lf = kept_.find('\n', stop - 1);
            const size_t piece = from + size_t(report_piece_chars);
            stop = lf < end && lf + 1 - stop <= report_block_chars ? lf + 1
                   : piece < end                                  ? line_cut(kept_, from, piece)
                                                                  : end;
        }
        edit_->insert_at_caret(std::string_view(kept_).substr(from, stop - from));
        from = stop;
        if (from < end && due()) {
            run_events();
            // Stop ends the writing too: the report keeps what it shows.
            if (st_.stop_pressed) {
                kept_.clear();
                return;
            }
        }
    }
    kept_.erase(0, from);
}

void EditReport::run_events() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    clock_.start();
}

}  // namespace vp
