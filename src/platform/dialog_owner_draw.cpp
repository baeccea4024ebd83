/*
 * Lets a dialog paint list items and the closed box of a drop-down list. In both, the style first
 * draws without text, then Dialog::paint_item paints into a slightly inset rectangle; if it
 * answers false, the style draws the usual text. The dialog pointer is used unchecked, so it must
 * be valid at every paint.
 */
#include "platform/dialog_owner_draw.h"

#include <QApplication>
#include <QPainter>
#include <QStylePainter>

#include "platform/dialogs.h"

namespace vp {

OwnerDrawDelegate::OwnerDrawDelegate(Dialog* dialog, int control_id, QObject* parent)
    : QStyledItemDelegate(parent), dialog_(dialog), id_(control_id) {}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QString text = o.text;
    o.text.clear();
    QStyle* style = o.widget ? o.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
    // Saving and restoring keeps the handler's pen, font or clip from reaching later drawing.
    painter->save();
    const bool painted = dialog_->paint_item(id_, index.row(), *painter, option.rect.adjusted(2, 2, -2, -2));
    painter->restore();
    if (!painted) {
        o.text = text;
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
    }
}

OwnerDrawCombo::OwnerDrawCombo(Dialog* dialog, int control_id, QWidget* parent)
    : DialogCombo(parent), dialog_(dialog), id_(control_id) {
    // The dropped-down items ask the handler under the same control id as the closed box.
    setItemDelegate(new OwnerDrawDelegate(dialog, control_id, this));
}

void OwnerDrawCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    // DialogCombo has already shortened this text to the field, so the fallback label fits.
    initStyleOption(&opt);
    const QString text = opt.currentText;
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    // Without a selection there is no row to hand over, and the empty frame stays.
    if (currentIndex() < 0) return;
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this).adjusted(1, 2, -1, -2);
    painter.save();
    const bool painted = dialog_->paint_item(id_, currentIndex(), painter, field);
    painter.restore();
    if (!painted) {
        opt.currentText = text;
        painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
    }
}

}  // namespace vp
