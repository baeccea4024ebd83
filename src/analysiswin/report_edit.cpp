#include "analysiswin/report_edit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTextBlock>

#include <algorithm>

#include "formats/codec.h"

namespace vp {

namespace {

bool is_enter(const QKeyEvent* e) {
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

}  // namespace

ReportEdit::ReportEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("Analyze");
    setReadOnly(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

std::string ReportEdit::report_text() const { return to_utf8(toPlainText()); }

void ReportEdit::set_report_text(std::string_view text) {
    const QSignalBlocker quiet(this);
    setPlainText(from_utf8(text));
}

void ReportEdit::insert_at_caret(std::string_view text) {
    if (text.empty()) return;
    const QSignalBlocker quiet(this);
    QTextCursor c = textCursor();
    c.insertText(from_utf8(text));
    setTextCursor(c);
}

void ReportEdit::move_caret(int position) {
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(position - 1, 0, int(document()->characterCount()) - 1));
    setTextCursor(c);
}

std::pair<int, int> ReportEdit::selection_range() const {
    const QTextCursor c = textCursor();
    return {c.selectionStart() + 1, c.selectionEnd() + 1};
}

void ReportEdit::select_range(int start, int end) {
    const int last = int(document()->characterCount()) - 1;
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(start - 1, 0, last));
    c.setPosition(std::clamp(end - 1, 0, last), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void ReportEdit::enter() {
    QTextCursor c = textCursor();
    const QString line = c.block().text();
    int n = 0;
    while (n < line.size() && n < c.positionInBlock() && (line[n] == ' ' || line[n] == '\t')) ++n;
    c.insertText("\n" + line.left(n));
    setTextCursor(c);
}

void ReportEdit::keyPressEvent(QKeyEvent* e) {
    // Enter acts when the key comes up.
    if (is_enter(e)) {
        e->accept();
        return;
    }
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

void EditReport::flush(bool all) {
    const size_t lines = kept_.rfind('\n');
    const size_t end = all ? kept_.size() : lines == std::string::npos ? 0 : lines + 1;
    size_t from = 0;
    while (from < end && edit_) {
        // A block ends at the end of a line.
        const size_t lf = kept_.find('\n', std::min(end, from + report_block_chars) - 1);
        const size_t n = std::min(end, lf == std::string::npos ? end : lf + 1) - from;
        edit_->insert_at_caret(std::string_view(kept_).substr(from, n));
        from += n;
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
