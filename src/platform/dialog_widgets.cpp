#include "platform/dialog_widgets.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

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

namespace {

// Bounds the width QFontMetrics::boundingRect gives a text, from its
// characters alone: the sum of their advances, each allowed some kerning,
// plus the most any glyph reaches out beyond its advance on either side.
// Text outside printable ASCII may take its glyphs from another font and
// has no bound.
class TextWidthBound {
public:
    explicit TextWidthBound(const QFont& font) {
        const QFontMetricsF fm(font);
        qreal widest = 0;
        for (char16_t c = first; c <= last; ++c) {
            const qreal advance = fm.horizontalAdvance(QChar(c));
            const QRectF ink = fm.boundingRect(QChar(c));
            advance_[c - first] = advance;
            widest = std::max(widest, advance);
            overhang_ = std::max(overhang_, std::max(qreal(0), -ink.left()) + std::max(qreal(0), ink.right() - advance));
        }
        // A fixed-pitch font keeps every advance; another may kern a pair
        // apart a little.
        kerning_ = QFontInfo(font).fixedPitch() ? 0 : widest / 8;
    }

    double of(const QString& text) const {
        double sum = 0;
        for (const QChar c : text) {
            if (c.unicode() < first || c.unicode() > last) return std::numeric_limits<double>::infinity();
            sum += advance_[c.unicode() - first] + kerning_;
        }
        return sum + 2 * overhang_ + 2;  // and the rounding of the measure
    }

private:
    static constexpr char16_t first = 0x20, last = 0x7E;
    qreal advance_[last - first + 1] = {};
    qreal overhang_ = 0;
    qreal kerning_ = 0;
};

}  // namespace

DialogCombo::DialogCombo(QWidget* parent) : QComboBox(parent) {
    // Its wish follows its entries from the start, not only from its first
    // showing, so that its dialog is made as wide as they ask.
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    follow_entries();
}

void DialogCombo::follow_entries() {
    QAbstractItemModel* m = model();
    const auto forget = [this] { forget_entry_widths(); };
    connect(m, &QAbstractItemModel::rowsInserted, this, forget);
    connect(m, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(m, &QAbstractItemModel::rowsMoved, this, forget);
    connect(m, &QAbstractItemModel::dataChanged, this, forget);
    connect(m, &QAbstractItemModel::modelReset, this, forget);
    connect(m, &QAbstractItemModel::layoutChanged, this, forget);
    widths_model_ = m;
}

const DialogCombo::EntryWidths& DialogCombo::entry_widths() const {
    if (widths_known_ && widths_font_ == font() && widths_model_ == model()) return widths_;
    // Each entry's bound first; then only the entries whose bound passes
    // the widest measured so far of their kind are measured, the one with
    // the highest bound of each kind first.
    const TextWidthBound bound_of(font());
    const QFontMetrics fm = fontMetrics();
    const int n = count();
    std::vector<double> bound(size_t(n), 0.0);
    std::vector<bool> iconed(size_t(n), false);
    int highest[2] = {-1, -1};
    for (int i = 0; i < n; ++i) {
        bound[size_t(i)] = bound_of.of(itemText(i));
        iconed[size_t(i)] = !itemIcon(i).isNull();
        int& h = highest[iconed[size_t(i)] ? 1 : 0];
        if (h < 0 || bound[size_t(i)] > bound[size_t(h)]) h = i;
    }
    EntryWidths w;
    const auto measure = [&](int i) {
        int& widest = iconed[size_t(i)] ? w.widest_iconed : w.widest;
        if (widest >= 0 && bound[size_t(i)] <= widest) return;
        widest = std::max(widest, fm.boundingRect(itemText(i)).width());
    };
    for (int h : highest)
        if (h >= 0) measure(h);
    for (int i = 0; i < n; ++i) measure(i);
    widths_ = w;
    widths_font_ = font();
    // A model set in place of the box's own is not followed: measured anew.
    widths_known_ = widths_model_ == model();
    return widths_;
}

QSize DialogCombo::contents_size_hint() const {
    // A box that asks otherwise is measured as QComboBox measures it.
    if (sizeAdjustPolicy() != QComboBox::AdjustToContents || minimumContentsLength() > 0)
        return QComboBox::sizeHint();
    const QFontMetrics fm = fontMetrics();
    const QSize icon = iconSize();
    QSize sh;
    bool has_icon = false;
    if (count() == 0) {
        sh.setWidth(7 * fm.horizontalAdvance(u'x'));
    } else {
        const EntryWidths& w = entry_widths();
        has_icon = w.widest_iconed >= 0;
        sh.setWidth(std::max(w.widest, has_icon ? w.widest_iconed + icon.width() + 4 : -1));
    }
    if (!placeholderText().isEmpty()) sh.setWidth(std::max(sh.width(), fm.boundingRect(placeholderText()).width()));
    sh.setHeight(std::max(int(std::ceil(QFontMetricsF(fm).height())), 14) + 2);
    if (has_icon) sh.setHeight(std::max(sh.height(), icon.height() + 2));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, sh, this);
}

QSize DialogCombo::minimumSizeHint() const {
    // Room for a few characters beside the arrow: the box gives way to them
    // when its dialog must fit the screen.
    QStyleOptionComboBox opt;
    QComboBox::initStyleOption(&opt);
    const QSize few(fontMetrics().averageCharWidth() * 6, fontMetrics().height());
    QSize least = contents_size_hint();
    least.setWidth(std::min(least.width(), style()->sizeFromContents(QStyle::CT_ComboBox, &opt, few, this).width()));
    return least;
}

QSize DialogCombo::sizeHint() const {
    QSize wanted = contents_size_hint();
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
