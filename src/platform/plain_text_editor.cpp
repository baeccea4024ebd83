/*
 * Pasted and dropped text passes the checks here, then goes through the virtual
 * insert_pasted_text, after which the view scrolls to the caret.
 */
#include "platform/plain_text_editor.h"

#include <QMimeData>
#include <QTextCursor>

namespace vp {

bool PlainTextEditor::canInsertFromMimeData(const QMimeData* source) const { return source && source->hasText(); }

void PlainTextEditor::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source || !source->hasText()) return;
    insert_pasted_text(source->text());
    ensureCursorVisible();
}

void PlainTextEditor::insert_pasted_text(const QString& text) {
    QTextCursor c = textCursor();
    c.insertText(text);
    // textCursor() returned a copy, so the editor's caret moves only here.
    setTextCursor(c);
}

}  // namespace vp
