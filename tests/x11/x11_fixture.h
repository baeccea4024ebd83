// The whole program on the X server of the test program (tests/x_server.h),
// with the clipboard in each state a desktop leaves it in, and input
// delivered as the window system delivers it (Qt Test's keys and clicks):
// keys meet the shortcuts first, so that the main window's shortcuts and the
// editors' own keys compete as they do for a user.
#pragma once

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>

#include <memory>
#include <optional>
#include <string>

#include "app/every_item_fixture.h"
#include "platform/clipboard.h"
#include "store/params.h"
#include "x_server.h"

namespace vp::test::x11 {

using every_item::obj_a;
using every_item::obj_b;
using every_item::obj_far;
using every_item::obj_rich;

// What the clipboard holds when a paste comes.
enum class ClipState {
    none,               // nothing: emptied by the program
    no_owner,           // the program that copied has ended, no clipboard manager kept its data
    foreign_text,       // a line of text another program offers
    foreign_long_text,  // 4 MiB of lines of text another program offers
    pictures_only,      // a PNG picture another program offers, and nothing else
    own_block,          // the program's own copied items
};
inline constexpr ClipState clip_states[] = {ClipState::none,          ClipState::no_owner,
                                            ClipState::foreign_text,  ClipState::foreign_long_text,
                                            ClipState::pictures_only, ClipState::own_block};
inline const char* clip_state_name(ClipState s) {
    switch (s) {
    case ClipState::none: return "nothing";
    case ClipState::no_owner: return "no owner";
    case ClipState::foreign_text: return "foreign text";
    case ClipState::foreign_long_text: return "4 MiB of foreign text";
    case ClipState::pictures_only: return "a picture alone";
    case ClipState::own_block: return "the program's own block";
    }
    return "?";
}
inline bool clip_state_is_text(ClipState s) {
    return s == ClipState::foreign_text || s == ClipState::foreign_long_text;
}

// Another program that owns the clipboard: this test program run as one
// (tests/x_server.h), offering bytes as one type ("text", or a MIME type)
// until it is ended.
class ForeignOwner {
public:
    ForeignOwner(const QByteArray& bytes, const QString& type) {
        owner_.setProgram(QCoreApplication::applicationFilePath());
        owner_.setArguments({QString::fromLatin1(own_clipboard_option), type});
        owner_.setStandardOutputFile(QProcess::nullDevice());
        owner_.setStandardErrorFile(QProcess::nullDevice());
        owner_.start();
        owner_.waitForStarted();
        owner_.write(bytes);
        owner_.closeWriteChannel();
    }
    ~ForeignOwner() { end(); }
    ForeignOwner(const ForeignOwner&) = delete;
    ForeignOwner& operator=(const ForeignOwner&) = delete;

    // The program ends, its X connection with it.
    void end() {
        if (owner_.state() == QProcess::NotRunning) return;
        owner_.terminate();
        if (!owner_.waitForFinished(5000)) owner_.kill();
        owner_.waitForFinished(5000);
    }

private:
    QProcess owner_;
};

class ProgramOnX : public every_item::EveryItemTest {
protected:
    void SetUp() override {
        EveryItemTest::SetUp();
        // The diagram's first object starts the sequence the Analyzer reads.
        doc_set_param(prog(), param_seq_start_object, obj_a);
        file_clear_document_changed(prog());
        // The program's own block: its Copy of object A.
        send(mid_copy);
        ASSERT_TRUE(serve_until([] { return clip_has_private_data(); }));
        own_block_ = clip_get_private_data().value_or(std::string());
        ASSERT_FALSE(own_block_.empty());
        stamp_.winId();
        activate(window_.get());
    }
    void TearDown() override {
        owner_.reset();
        EveryItemTest::TearDown();
    }

    ViewWidget* view() { return dynamic_cast<ViewWidget*>(view_get_view_inst(prog())); }

    // Puts the clipboard in a state and waits until the program sees it so.
    void put_on_clipboard(ClipState s) {
        owner_.reset();
        QClipboard* cb = QApplication::clipboard();
        switch (s) {
        case ClipState::none:
            bring_x_time();
            cb->clear();
            break;
        case ClipState::no_owner:
            owner_ = std::make_unique<ForeignOwner>("copied by a program that has ended", "text");
            ASSERT_TRUE(serve_until([] { return clip_has_text(); })) << "the other program did not take the clipboard";
            owner_->end();
            break;
        case ClipState::foreign_text:
        case ClipState::foreign_long_text:
            owner_ = std::make_unique<ForeignOwner>(foreign_text(s), "text");
            break;
        case ClipState::pictures_only: owner_ = std::make_unique<ForeignOwner>(picture_png(), "image/png"); break;
        case ClipState::own_block:
            bring_x_time();
            clip_set_private_data(own_block_);
            break;
        }
        ASSERT_TRUE(serve_until([&] { return clipboard_shows(s); })) << clip_state_name(s);
    }

    // The X server takes the program's claim to the clipboard only when it
    // is no older than the last owner's, and the program dates it with the
    // last X event it had: a user's key or click brings one, the test's
    // keys and clicks, delivered within the program, do not. A change of a
    // window's title does.
    void bring_x_time() {
        stamp_.setWindowTitle(QString::number(++stamps_));
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
    }

    // The text a foreign program offers in a state.
    static QByteArray foreign_text(ClipState s) {
        if (s == ClipState::foreign_text) return "words from another program";
        QByteArray text;
        for (int line = 0; text.size() < (4 << 20); ++line)
            text += "line " + QByteArray::number(line) + " of a long text from another program\n";
        return text;
    }
    static QByteArray picture_png() {
        QImage picture(32, 24, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        picture.save(&out, "PNG");
        return png;
    }
    // The data a drop of the state's contents brings.
    std::unique_ptr<QMimeData> dropped_data(ClipState s) const {
        auto d = std::make_unique<QMimeData>();
        switch (s) {
        case ClipState::none:
        case ClipState::no_owner: break;
        case ClipState::foreign_text:
        case ClipState::foreign_long_text: d->setText(QString::fromUtf8(foreign_text(s))); break;
        case ClipState::pictures_only: d->setData("image/png", picture_png()); break;
        case ClipState::own_block:
            d->setData(QString::fromLatin1(clip_private_mime), QByteArray::fromStdString(own_block_));
            break;
        }
        return d;
    }

    // Whether the program's clipboard shows the state.
    bool clipboard_shows(ClipState s) {
        const QMimeData* d = QApplication::clipboard()->mimeData();
        switch (s) {
        case ClipState::none:
        case ClipState::no_owner: return !d || d->formats().isEmpty();
        case ClipState::foreign_text:
        case ClipState::foreign_long_text: return d && d->text().toUtf8() == foreign_text(s);
        case ClipState::pictures_only: return d && d->hasImage() && !d->hasText();
        case ClipState::own_block: return clip_get_private_data() == own_block_;
        }
        return false;
    }

    // Makes the top-level window of w the active one, w its focus, as a
    // click into it would. The X server, too, takes the program's request
    // for the focus only when it is dated after the last change of focus.
    void activate(QWidget* w) {
        // The events that run meanwhile may take the window away.
        const QPointer<QWidget> target(w), top(w->window());
        for (int tries = 0; tries < 3 && top && QApplication::activeWindow() != top; ++tries) {
            bring_x_time();
            if (!top) return;
            top->raise();
            top->activateWindow();
            for (int i = 0; i < 50 && top && QApplication::activeWindow() != top; ++i) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                QThread::msleep(2);
            }
        }
        if (!target) return;
        target->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }

    // A key pressed and released on the widget, which has the focus, as the
    // window system delivers keys: shortcuts first, then the widget.
    void key(QWidget* focus, Qt::Key k, Qt::KeyboardModifiers m) {
        activate(focus);
        QTest::keyClick(focus, k, m);
        QCoreApplication::processEvents();
    }
    // Data dragged over a widget and dropped at its middle; for a scroll
    // area, on its viewport, which takes its drops.
    static void drop(QWidget* into, const QMimeData* data) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(into)) into = area->viewport();
        const QPointer<QWidget> target(into);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (!target || !enter.isAccepted()) return;
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        if (!target || !move.isAccepted()) return;
        QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
        QCoreApplication::processEvents();
    }

    std::string own_block_;
    std::unique_ptr<ForeignOwner> owner_;
    QWidget stamp_;  // a window never shown, whose title brings X times
    int stamps_ = 0;
};

}  // namespace vp::test::x11
