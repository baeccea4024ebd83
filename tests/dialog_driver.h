// Drives the program's dialogs in tests as a user would: choosing list
// items, clicking buttons and typing, through the real widgets (the running
// of modal dialogs from a test is in dialogs/dialogs_fixture.h).
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/codec.h"
#include "platform/dialogs.h"

namespace vp::test {

// The user chooses the item at position in a list or combo box.
inline void choose(Dialog& d, int id, int position) {
    QWidget* w = d.control(id);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->setCurrentIndex(position);
        emit combo->activated(position);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        list->setCurrentRow(position);
    } else {
        ADD_FAILURE() << "control " << id << " is no list";
    }
}

// The user chooses the item with this text.
inline void choose_text(Dialog& d, int id, const std::string& text) {
    const std::vector<std::string> items = d.items(id);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return choose(d, id, int(i));
    ADD_FAILURE() << "control " << id << " has no item " << text;
}

inline void click(Dialog& d, int id) {
    auto* b = qobject_cast<QAbstractButton*>(d.control(id));
    ASSERT_NE(b, nullptr) << "control " << id << " is no button";
    b->click();
}

// The user types the characters into an edit or editable combo box, one key
// at a time.
inline void type(Dialog& d, int id, const std::string& text) {
    QWidget* w = d.control(id);
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    if (auto* combo = qobject_cast<QComboBox*>(w)) edit = combo->lineEdit();
    ASSERT_NE(edit, nullptr) << "control " << id << " takes no typing";
    for (char c : text) {
        const QString s = to_qstring(std::string(1, c));
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, s);
        QCoreApplication::sendEvent(edit, &press);
    }
}

// The user empties an edit or editable combo box with Backspace.
inline void erase_all(Dialog& d, int id) {
    QWidget* w = d.control(id);
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    if (auto* combo = qobject_cast<QComboBox*>(w)) edit = combo->lineEdit();
    ASSERT_NE(edit, nullptr);
    edit->end(false);
    while (!edit->text().isEmpty()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &press);
    }
}

}  // namespace vp::test
