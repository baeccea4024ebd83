#include "analysiswin/report_edit.h"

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

std::string ReportEdit::report_text() const { return from_qstring(toPlainText()); }

void ReportEdit::set_report_text(std::string_view text) {
    const QSignalBlocker quiet(this);
    setPlainText(to_qstring(text));
}

void ReportEdit::insert_at_caret(std::string_view text) {
    if (text.empty()) return;
    const QSignalBlocker quiet(this);
    QTextCursor c = textCursor();
    c.insertText(to_qstring(text));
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

}  // namespace vp
