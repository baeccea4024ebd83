// The widgets of owner-drawn lists: a drop-down list whose closed box and
// dropped-down items, and a list whose items, are painted by the dialog's
// handler (Dialog::paint_item).
#pragma once

#include <QStyledItemDelegate>

#include "platform/dialog_widgets.h"

namespace vp {

class Dialog;

// Paints each item of a list view through the dialog: the selection
// background as the style draws it, then the handler's painting inside it.
class OwnerDrawDelegate final : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(Dialog* dialog, int control_id, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Dialog* dialog_;
    int id_;
};

// A drop-down list whose closed box shows the selected item as the handler
// paints it.
class OwnerDrawCombo final : public DialogCombo {
public:
    OwnerDrawCombo(Dialog* dialog, int control_id, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Dialog* dialog_;
    int id_;
};

}  // namespace vp
