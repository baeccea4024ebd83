#include "platform/dialog_widgets.h"

#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QWindow>

#include <algorithm>
#include <climits>

namespace vp {

QRect dialog_fit_rect(const QRect& wanted, const QSize& minimum, const QRect& room) {
    const QSize size = wanted.size().boundedTo(room.size()).expandedTo(minimum);
    const int x = std::max(room.left(), std::min(wanted.left(), room.left() + room.width() - size.width()));
    const int y = std::max(room.top(), std::min(wanted.top(), room.top() + room.height() - size.height()));
    return QRect(QPoint(x, y), size);
}

QRect dialog_room(const QWidget& w) {
    const QScreen* screen = w.screen();
    if (!screen) return QRect(0, 0, INT_MAX / 2, INT_MAX / 2);
    // The frame the window manager gives the window: its own once it has
    // been shown, else the one of the window it belongs to.
    const QWidget* frame_of = w.window();
    if (!frame_of->isVisible() && frame_of->parentWidget()) frame_of = frame_of->parentWidget()->window();
    const QMargins frame =
        frame_of->isVisible() && frame_of->windowHandle() ? frame_of->windowHandle()->frameMargins() : QMargins();
    return screen->availableGeometry().marginsRemoved(frame);
}

int dialog_entry_width_limit(const QWidget& w) { return dialog_room(w).width() / 3; }

// ---- drop-down lists and combo boxes

DialogCombo::DialogCombo(QWidget* parent) : QComboBox(parent) {
    // Its wish follows its entries from the start, not only from its first
    // showing, so that its dialog is made as wide as they ask.
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

QSize DialogCombo::minimumSizeHint() const {
    // Room for a few characters beside the arrow: the box gives way to them
    // when its dialog must fit the screen.
    QStyleOptionComboBox opt;
    QComboBox::initStyleOption(&opt);
    const QSize few(fontMetrics().averageCharWidth() * 6, fontMetrics().height());
    QSize least = QComboBox::minimumSizeHint();
    least.setWidth(std::min(least.width(), style()->sizeFromContents(QStyle::CT_ComboBox, &opt, few, this).width()));
    return least;
}

QSize DialogCombo::sizeHint() const {
    QSize wanted = QComboBox::sizeHint();
    wanted.setWidth(std::max(std::min(wanted.width(), dialog_entry_width_limit(*this)), minimumSizeHint().width()));
    return wanted;
}

void DialogCombo::initStyleOption(QStyleOptionComboBox* option) const {
    QComboBox::initStyleOption(option);
    if (option->editable) return;  // the line edit shows the text and scrolls it
    // The style draws the label 1 pixel in from each side of the edit field,
    // after the icon when there is one.
    int room = style()->subControlRect(QStyle::CC_ComboBox, option, QStyle::SC_ComboBoxEditField, this).width() - 2;
    if (!option->currentIcon.isNull()) room -= option->iconSize.width() + 4;
    option->currentText = fontMetrics().elidedText(option->currentText, Qt::ElideRight, std::max(room, 0));
}

QString DialogCombo::shown_text() const {
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    return opt.editable ? currentText() : opt.currentText;
}

// ---- static texts

DialogLabel::DialogLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

QSize DialogLabel::minimumSizeHint() const {
    QSize least = QLabel::minimumSizeHint();
    if (!wordWrap()) least.setWidth(std::min(least.width(), dialog_entry_width_limit(*this)));
    return least;
}

QString DialogLabel::shown_text() const {
    const QString t = text();
    // Rich text and lines of their own lay themselves out.
    const bool plain = textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(t));
    if (!plain || wordWrap() || t.contains('\n')) return t;
    const int room = contentsRect().width() - 2 * margin();
    return fontMetrics().horizontalAdvance(t) <= room ? t : fontMetrics().elidedText(t, Qt::ElideRight, room);
}

void DialogLabel::paintEvent(QPaintEvent* event) {
    const QString shown = shown_text();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, r, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shown, foregroundRole());
}

}  // namespace vp
