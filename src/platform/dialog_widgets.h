// The widgets and the rule that keep every dialog within its screen.
//
// A dialog is made as large as its controls ask, but no larger than the room
// of its screen: the screen's available area less the window's frame. Text
// that comes from the user's data must not widen a dialog beyond that: a
// drop-down list or combo box asks for the width of its longest entry only
// up to a third of that room, and an entry wider than its box shows cut with
// an ellipsis (the popped-up list shows it whole as far as the screen
// allows); a static text asks for its whole width, but gives way, cut with
// an ellipsis, when its dialog would not fit the screen otherwise. What the
// dialog service reads back from them is always the whole text.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QMargins>
#include <QRect>
#include <QSize>

namespace vp {

// Where a window of the size wanted goes on a screen whose room is room (in
// global coordinates, the window's frame left out): as large as wanted but no
// larger than the room, yet never below minimum; moved as little as it takes
// to lie inside the room, its top-left corner kept inside when it is larger.
QRect dialog_fit_rect(const QRect& wanted, const QSize& minimum, const QRect& room);

// The room for the client area of a top-level window on the screen w is on.
QRect dialog_room(const QWidget& w);

// The widest a list's entries make its box: a third of the room.
int dialog_entry_width_limit(const QWidget& w);

// A drop-down list or combo box of a dialog.
class DialogCombo : public QComboBox {
public:
    explicit DialogCombo(QWidget* parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // What the closed box of a drop-down list shows: its current entry, cut
    // with an ellipsis when the box is narrower.
    QString shown_text() const;
    // What the box asks for by its entries, as QComboBox asks when it
    // adjusts to its contents; only the entries that can be the widest are
    // measured.
    QSize contents_size_hint() const;

protected:
    void initStyleOption(QStyleOptionComboBox* option) const override;

private:
    // The widest entry's text, measured as the box measures it: once for
    // every change of the entries or of the font.
    struct EntryWidths {
        int widest = -1;       // of the entries without an icon
        int widest_iconed = -1;  // of the entries with one
    };
    const EntryWidths& entry_widths() const;
    void forget_entry_widths() { widths_known_ = false; }
    void follow_entries();

    mutable EntryWidths widths_;
    mutable bool widths_known_ = false;
    mutable QFont widths_font_;
    mutable const QAbstractItemModel* widths_model_ = nullptr;
};

// A static text of a dialog.
class DialogLabel final : public QLabel {
public:
    DialogLabel(const QString& text, QWidget* parent);
    QSize minimumSizeHint() const override;
    // What the label shows: its text, cut with an ellipsis when the label is
    // narrower.
    QString shown_text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vp
