// A program with one rich text window: a window with the program's menu bar
// around a rich text editor, registered as an object or a file window and
// holding the focus.
#pragma once

#include <QMainWindow>
#include <QMenuBar>
#include <QTextCursor>
#include <QTextEdit>

#include <memory>

#include "app/shell_fixture.h"
#include "formats/command_ids.h"
#include "platform/menus.h"
#include "textwin/rich_format.h"

namespace vp::test {

class RichWindowTest : public ProgramTest {
protected:
    void SetUp() override { open_window(7); }
    void TearDown() override {
        prog().registry.tw_inst.clear();
        prog().registry.focused_tw.clear();
    }
    // A fresh window for the object obj_id, or a file window for 0.
    void open_window(uint16_t obj_id) {
        prog().registry.tw_inst.clear();
        prog().registry.focused_tw.clear();
        window = std::make_unique<QMainWindow>();
        editor = new QTextEdit(window.get());
        window->setCentralWidget(editor);
        menus = new CommandMenus(load_menu_template(menu_main), nullptr, window->menuBar(), [](int) {});
        prog().registry.tw_inst.append(TextWindowRec{window.get(), obj_id, tw_kind_rich_text});
        prog().registry.focused_tw.append(FocusedTwRec{window.get(), tw_kind_rich_text});
    }
    // Replaces the text and puts the caret at position at.
    // The text is plain: it does not take the format last typed.
    void set_text(const QString& text, int at = 0) {
        editor->clear();
        editor->setCurrentCharFormat(QTextCharFormat());
        editor->setPlainText(text);
        select(at, at);
    }
    void select(int from, int to) {
        QTextCursor c = editor->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        editor->setTextCursor(c);
    }
    int caret() const { return editor->textCursor().position(); }
    bool has_selection() const { return editor->textCursor().hasSelection(); }
    bool enabled(int32_t id) const { return menus->action(id)->isEnabled(); }
    // The character format at position at (of the character after it).
    QTextCharFormat format_at(int at) const {
        QTextCursor c(editor->document());
        c.setPosition(at + 1);
        return c.charFormat();
    }

    std::unique_ptr<QMainWindow> window;
    QTextEdit* editor = nullptr;
    CommandMenus* menus = nullptr;
};

}  // namespace vp::test
