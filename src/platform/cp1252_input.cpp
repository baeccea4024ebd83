/*
 * Filters the events that bring text into an editor and checks that text before the editor sees
 * it. Key presses, input method commits, drops, middle-button releases and the context menu's
 * Paste meet in one check, which tells the owner, then beeps and shows the note. An event whose
 * text passes goes on to the editor; a refused one is swallowed. The context menu is built here
 * because its Paste calls the editor directly, with no event to filter.
 */
#include "platform/cp1252_input.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <functional>
#include <memory>

#include "formats/codec.h"
#include "platform/message_box.h"

namespace vp {

namespace {

// An empty string stands both for a clipboard without data and for one without text.
QString clipboard_text(QClipboard::Mode mode) {
    const QMimeData* d = QGuiApplication::clipboard()->mimeData(mode);
    return d && d->hasText() ? d->text() : QString();
}

// Watches one editor (and, for a scroll area, its viewport, which takes
// its mouse, drop and context-menu events).
class Cp1252Guard : public QObject {
public:
    // The editor is the guard's QObject parent, so Qt deletes the guard together with it and
    // nobody else has to hold the pointer.
    Cp1252Guard(QWidget* editor, std::function<void()> refused)
        : QObject(editor), editor_(editor), refused_(std::move(refused)) {
        editor->installEventFilter(this);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(editor)) area->viewport()->installEventFilter(this);
    }

protected:
    // Returning true keeps the event from the editor, false lets it through. The read-only state
    // is asked at each event, so a later change of it takes effect.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (read_only()) return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            // A paste key does not carry the text it inserts, so the clipboard is checked in its
            // place. Other keys are judged by their own text.
            return refuses(k->matches(QKeySequence::Paste) ? clipboard_text(QClipboard::Clipboard) : k->text());
        }
        case QEvent::InputMethod: {
            auto* e = static_cast<QInputMethodEvent*>(event);
            if (!refuses(e->commitString())) return false;
            // The composition ends without its text.
            QInputMethodEvent cleared(e->preeditString(), e->attributes());
            // This event passes through the same filter again. It has no commit string, so it
            // holds nothing to refuse a second time.
            QCoreApplication::sendEvent(watched, &cleared);
            return true;
        }
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(event);
            if (!d->mimeData() || !d->mimeData()->hasText() || !refuses(d->mimeData()->text())) return false;
            // Ignoring the event marks the drop as not taken; returning true then keeps the editor
            // from inserting the text.
            d->ignore();
            return true;
        }
        case QEvent::MouseButtonRelease:
            // The middle button pastes the mouse selection, not the clipboard, so that is the text
            // to check.
            if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton) return false;
            return refuses(clipboard_text(QClipboard::Selection));
        case QEvent::ContextMenu: return context_menu(static_cast<QContextMenuEvent*>(event));
        default: return false;
        }
    }

private:
    // Whether the entry of text is refused; the owner hears of it before
    // the note shows.
    bool refuses(const QString& text) {
        if (cp1252_holds(text)) return false;
        if (refused_) refused_();
        // Called for its beep and note alone: the text is already known to fail, so the answer is
        // not used. It must come after the owner's callback, since the note waits for the user.
        cp1252_accepts(text);
        return true;
    }

    bool read_only() const {
        if (auto* e = qobject_cast<QLineEdit*>(editor_)) return e->isReadOnly();
        if (auto* e = qobject_cast<QPlainTextEdit*>(editor_)) return e->isReadOnly();
        if (auto* e = qobject_cast<QTextEdit*>(editor_)) return e->isReadOnly();
        return false;
    }

    // The editor's own menu, whose Paste takes the clipboard only when the
    // code page holds its text.
    bool context_menu(QContextMenuEvent* e) {
        // The caller owns a menu made by createStandardContextMenu, so it is held here until exec
        // returns.
        std::unique_ptr<QMenu> menu;
        std::function<void()> paste;
        if (auto* l = qobject_cast<QLineEdit*>(editor_)) {
            menu.reset(l->createStandardContextMenu());
            paste = [l] { l->paste(); };
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(editor_)) {
            menu.reset(p->createStandardContextMenu(e->pos()));
            paste = [p] { p->paste(); };
        } else if (auto* t = qobject_cast<QTextEdit*>(editor_)) {
            menu.reset(t->createStandardContextMenu(e->pos()));
            paste = [t] { t->paste(); };
        }
        if (!menu) return false;
        if (QAction* a = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
            // The action's built-in connection is cut first; otherwise it would paste the text
            // past the check.
            a->disconnect();
            connect(a, &QAction::triggered, this, [this, paste] {
                if (!refuses(clipboard_text(QClipboard::Clipboard))) paste();
            });
        }
        menu->exec(e->globalPos());
        // The event counts as handled, or the editor would open its own menu after this one.
        return true;
    }

    QWidget* editor_;
    std::function<void()> refused_;
};

}  // namespace

std::string cp1252_refusal_text(const std::string& missing) {
    const size_t at = cp1252_refusal_note.find("%s");
    std::string text(cp1252_refusal_note.substr(0, at));
    text += missing;
    text += cp1252_refusal_note.substr(at + 2);
    return text;
}

bool cp1252_accepts(const QString& text) {
    const std::string missing = cp1252_missing_char(text);
    if (missing.empty()) return true;
    QApplication::beep();
    msgbox_note(cp1252_refusal_text(missing));
    return false;
}

void cp1252_guard(QWidget* editor, std::function<void()> refused) {
    if (editor) new Cp1252Guard(editor, std::move(refused));
}

}  // namespace vp
