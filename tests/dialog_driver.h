// Drives the program's dialogs in tests as a user would: choosing list
// items, clicking buttons and typing through the real widgets, acting on a
// modal dialog while it runs, and answering the file choosers from a queue.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/choosers.h"
#include "formats/codec.h"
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

// The file and printer choosers, answering from queues and recording what
// they were asked.
class QueuedChoosers : public PlatformChoosers {
public:
    std::optional<std::string> choose_file(const FileChoice& c) override {
        asked.push_back(c);
        if (files.empty()) return std::nullopt;
        std::optional<std::string> f = files.front();
        files.pop_front();
        return f;
    }
    std::optional<int32_t> choose_print_setup() override {
        ++print_setups;
        return copies;
    }
    std::optional<QFont> choose_font(const QFont& initial) override {
        fonts_asked.push_back(initial);
        if (fonts.empty()) return std::nullopt;
        std::optional<QFont> f = fonts.front();
        fonts.pop_front();
        return f;
    }
    std::deque<std::optional<std::string>> files;
    std::vector<FileChoice> asked;
    std::deque<std::optional<QFont>> fonts;
    std::vector<QFont> fonts_asked;
    std::optional<int32_t> copies;
    int print_setups = 0;
};

// The modal dialog running now, or null.
inline Dialog* running_modal() { return qobject_cast<Dialog*>(QApplication::activeModalWidget()); }

// Runs open(), which runs a modal dialog, and acts on the dialog once it is
// up. A dialog the action leaves open is destroyed, so the test never waits
// for a user.
template <class Open>
auto while_modal(std::function<void(Dialog&)> act, Open open) {
    bool acted = false;
    QTimer::singleShot(0, [&] {
        Dialog* d = running_modal();
        if (!d) {
            ADD_FAILURE() << "no modal dialog is open";
            return;
        }
        QPointer<Dialog> guard(d);
        act(*d);
        acted = true;
        if (guard && !guard->ended()) guard->destroy();
    });
    // A watchdog against a dialog that never came up.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        while (Dialog* d = running_modal()) d->destroy();
    });
    watchdog.start(20000);
    auto result = open();
    EXPECT_TRUE(acted) << "the dialog was never acted on";
    return result;
}

// Runs open(), which runs the modal dialog of the resource once other events
// have run (a dialog that builds its contents first), and acts on that
// dialog once it is up; whether it did. A dialog the action leaves open is
// destroyed.
template <class Open>
bool when_modal_up(int resource, const std::function<void(Dialog&)>& act, Open open) {
    bool acted = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        Dialog* d = running_modal();
        if (acted || !d || d->resource_id() != resource) return;
        acted = true;
        poll.stop();
        QPointer<Dialog> guard(d);
        act(*d);
        if (guard && !guard->ended()) guard->destroy();
    });
    poll.start();
    open();
    return acted;
}

}  // namespace vp::test
