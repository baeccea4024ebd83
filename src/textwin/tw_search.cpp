#include "textwin/tw_search.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

#include "platform/cp1252_input.h"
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

// Asks for the replacement. A window that keeps Windows-1252 takes no
// character that code page lacks: the field refuses it as it is typed,
// pasted or dropped, with the note typing gives, and keeps the rest.
std::optional<QString> ask_replacement(TextWindow& w) {
    QInputDialog d(&w);
    d.setWindowTitle(QStringLiteral("Replace Text"));
    d.setLabelText(QStringLiteral("Replace with:"));
    d.setInputMode(QInputDialog::TextInput);
    if (!w.editor().utf8())
        if (QLineEdit* edit = d.findChild<QLineEdit*>()) cp1252_guard(edit);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.textValue();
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
    const std::optional<QString> asked = ask_replacement(w);
    if (!asked) return false;
    const QString with = *asked;
    // Nothing the window cannot keep goes in, however the field came by it.
    if (!w.editor().utf8() && !cp1252_accepts(with)) return false;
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
