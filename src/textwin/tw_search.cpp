#include "textwin/tw_search.h"

#include <QInputDialog>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/message_box.h"
#include "textwin/hyper_editor.h"
#include "textwin/text_window.h"

namespace vp {

namespace {

// The text searched for last, for Find Next in any text window.
QString& last_search() {
    static QString text;
    return text;
}

bool find_next(HyperEditor& ed, const QString& text) {
    if (text.isEmpty()) return false;
    if (ed.find(text)) return true;
    QTextCursor start = ed.textCursor();
    start.movePosition(QTextCursor::Start);
    ed.setTextCursor(start);
    if (ed.find(text)) return true;
    msgbox_note("Text not found");
    return false;
}

}  // namespace

void tw_search_dialog(TextWindow& w) {
    bool ok = false;
    const QString selected = w.editor().textCursor().selectedText();
    const QString text = QInputDialog::getText(&w, QStringLiteral("Find Text"), QStringLiteral("Find:"),
                                               QLineEdit::Normal, selected.isEmpty() ? last_search() : selected, &ok);
    if (!ok || text.isEmpty()) return;
    last_search() = text;
    find_next(w.editor(), text);
}

void tw_search_again(TextWindow& w) { find_next(w.editor(), last_search()); }

bool tw_replace_dialog(TextWindow& w) {
    bool ok = false;
    const QString find = QInputDialog::getText(&w, QStringLiteral("Replace Text"), QStringLiteral("Find:"),
                                               QLineEdit::Normal, last_search(), &ok);
    if (!ok || find.isEmpty()) return false;
    const QString with = QInputDialog::getText(&w, QStringLiteral("Replace Text"), QStringLiteral("Replace with:"),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok) return false;
    last_search() = find;
    QTextDocument* doc = w.editor().document();
    QTextCursor edit(doc);
    edit.beginEditBlock();
    int replaced = 0;
    for (QTextCursor c = doc->find(find); !c.isNull(); c = doc->find(find, c)) {
        // The replacement takes the format of what it replaces, so a field
        // keeps its hidden text.
        c.insertText(with, c.charFormat());
        ++replaced;
    }
    edit.endEditBlock();
    if (!replaced) msgbox_note("Text not found");
    return replaced > 0;
}

}  // namespace vp
