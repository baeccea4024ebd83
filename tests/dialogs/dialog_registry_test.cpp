// The open-dialog registries, remembered places and the control helpers.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <gtest/gtest.h>

#include "dialogs/dialog_registry.h"
#include "dialogs/dialogs_fixture.h"
#include "every_kind_dialog.h"
#include "objects/palette_service.h"
#include "platform/dialogs.h"
#include "test_support.h"

namespace vp {
namespace {

// These tests call the registry and control helpers directly on the context that prog() returns
// and then read back its lists and saved rectangles. Where only the bookkeeping matters, a plain
// QWidget stands in for a dialog; where controls matter, make builds a real Dialog from template
// text. Opening adds a record to the modeless or the modal list, and closing removes it and saves
// the window's rectangle under the dialog number, which a later opening reads. The tests built on
// real dialogs show that constructing and ending a Dialog makes these same calls itself, without
// the test calling them.
class DialogRegistryTest : public test::DialogsTest {};
class DialogServiceTest : public test::DialogsTest {};

using test::click;
using test::make_every_kind;

// The caller owns the result and wraps it in a unique_ptr. The id must be the number written in
// the template text, as the registry and the saved places go by it. Without a handler the dialog
// runs on its default behaviour.
Dialog* make(const char* text, int id, bool modeless, DialogHandler h = {}) {
    return new Dialog(nullptr, parse_dialog_template(text, id), {}, std::move(h), modeless);
}

// The six checkbox ids are consecutive, so bit n of a flags value belongs to 10456 + n. The list
// box serves the copy, selection and fitting tests, the edit box the enabling one.
const char* const checks_text = R"(dialog 20001 "Checks"
control 10456 checkbox "a" at 0 0
control 10457 checkbox "b" at 1 0
control 10458 checkbox "c" at 2 0
control 10459 checkbox "d" at 3 0
control 10460 checkbox "e" at 4 0
control 10461 checkbox "f" at 5 0
control 10462 listbox  ""  at 6 0 items "a" "b" "c"
control 10463 edit     ""  at 7 0
)";

// A new modeless record goes to the front and a new modal one to the back: opening a then b lists
// b, a, while c then d stays c, d.
TEST_F(DialogRegistryTest, ModelessDialogsGoFirstAndModalOnesLast) {
    QWidget a, b, c, d;
    dlgs_dialog_opened(prog(), &a, 10074, dlgkind_modeless);
    dlgs_dialog_opened(prog(), &b, 10265, dlgkind_modeless);
    dlgs_dialog_opened(prog(), &c, 10093, dlgkind_modal);
    dlgs_dialog_opened(prog(), &d, 10099, dlgkind_modal);
    dlgs_dialog_opened(prog(), &d, 10099, 7);  // no registry for other kinds
    const auto modeless = prog().registry.modelessdlg_inst.to_vector();
    ASSERT_EQ(modeless.size(), 2u);
    EXPECT_EQ(modeless[0], (DialogInstRec{&b, 10265}));
    EXPECT_EQ(modeless[1], (DialogInstRec{&a, 10074}));
    const auto modal = prog().registry.modaldlg_inst.to_vector();
    ASSERT_EQ(modal.size(), 2u);
    EXPECT_EQ(modal[0], (DialogInstRec{&c, 10093}));
    EXPECT_EQ(modal[1], (DialogInstRec{&d, 10099}));
}

// Records are matched by dialog number alone: closing a as modeless also drops the record of b,
// and the modal one under the same number.
TEST_F(DialogRegistryTest, ClosingRemovesEveryRecordOfTheNumberAndRemembersOnePlace) {
    QWidget a, b;
    a.setGeometry(10, 20, 300, 200);
    dlgs_dialog_opened(prog(), &a, 10265, dlgkind_modeless);
    dlgs_dialog_opened(prog(), &b, 10265, dlgkind_modeless);
    dlgs_dialog_opened(prog(), &b, 10265, dlgkind_modal);
    dlgs_dialog_closed(prog(), &a, 10265, dlgkind_modeless);
    EXPECT_TRUE(prog().registry.modelessdlg_inst.empty());
    EXPECT_TRUE(prog().registry.modaldlg_inst.empty());
    // No record is open under this number any more, yet closing still saves the place. The one
    // saved rectangle now counts as modal, so asking for the modeless kind finds nothing.
    dlgs_dialog_closed(prog(), &a, 10265, dlgkind_modal);
    ASSERT_EQ(prog().dialogs.dlg_rect.size(), 1u);  // one record per number, of either kind
    EXPECT_EQ(dlgs_saved_rect(prog(), 10265, dlgkind_modal), QRect(10, 20, 300, 200));
    EXPECT_EQ(dlgs_saved_rect(prog(), 10265, dlgkind_modeless), std::nullopt);
}

// The click ends the dialog, which saves its geometry under 20002. Constructing a second dialog
// with that number is enough to apply it; no further call is needed.
TEST_F(DialogRegistryTest, ADialogReopensWhereItWasClosed) {
    const char* text = "dialog 20002 \"Placed\"\ncontrol 1 button \"&O K\"\n";
    std::unique_ptr<Dialog> first(make(text, 20002, true));
    first->setGeometry(123, 145, 260, 170);
    test::click(*first, 1);
    std::unique_ptr<Dialog> again(make(text, 20002, true));
    EXPECT_EQ(again->geometry(), QRect(123, 145, 260, 170));
    again->destroy();
}

// Closing saves the icon browser's rectangle like that of other dialogs, but opening does not
// apply it. Hence the new window keeps 1, 2, 30, 40 while the saved value still reads 5, 6, 70,
// 80.
TEST_F(DialogRegistryTest, TheIconBrowserAlwaysOpensAtItsOwnPlace) {
    QWidget w;
    w.setGeometry(5, 6, 70, 80);
    dlgs_dialog_closed(prog(), &w, dlg_icon_browser, dlgkind_modal);
    QWidget again;
    again.setGeometry(1, 2, 30, 40);
    dlgs_dialog_opened(prog(), &again, dlg_icon_browser, dlgkind_modal);
    EXPECT_EQ(again.geometry(), QRect(1, 2, 30, 40));
    EXPECT_EQ(dlgs_saved_rect(prog(), dlg_icon_browser, dlgkind_modal), QRect(5, 6, 70, 80));
}

TEST_F(DialogRegistryTest, SetChecksFollowsTheBitsOfTheFlags) {
    std::unique_ptr<Dialog> d(make(checks_text, 20001, false));
    // Checked beforehand to show that a clear bit also unchecks its box. The flags value 5 is
    // binary 101, so boxes 0 and 2 end up checked and box 1 loses its mark.
    d->check(10457, true);
    dlgs_set_checks(*d, 10456, 5, 10456, 10461);
    const std::vector<int32_t> expected{1, 0, 1, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dlgs_is_checked(*d, 10456 + i), expected[size_t(i)]) << 10456 + i;
    d->destroy();
}

// With no selection the whole list is copied, joined by CR LF and with no line end after the last
// item. With a selection only that item's text replaces the clipboard's content.
TEST_F(DialogRegistryTest, CopyListTakesTheSelectionOrEveryItem) {
    std::unique_ptr<Dialog> d(make(checks_text, 20001, false));
    dlgs_copy_list(*d, 10462);
    EXPECT_EQ(from_qstring(QGuiApplication::clipboard()->text()), "a\r\nb\r\nc");
    d->select(10462, 1);
    dlgs_copy_list(*d, 10462);
    EXPECT_EQ(from_qstring(QGuiApplication::clipboard()->text()), "b");
    d->destroy();
}

// No selection gives nullopt rather than 0 or -1, so it cannot be mistaken for the first item,
// whose position is 0.
TEST_F(DialogRegistryTest, SelectedIndexFailsWithoutASelection) {
    std::unique_ptr<Dialog> d(make(checks_text, 20001, false));
    EXPECT_EQ(dlgs_selected_index(*d, 10462), std::nullopt);
    d->select(10462, 2);
    EXPECT_EQ(dlgs_selected_index(*d, 10462), 2);
    dlgs_enable(*d, 10463, 0);
    EXPECT_FALSE(d->is_enabled(10463));
    dlgs_enable(*d, 10463, 1);
    EXPECT_TRUE(d->is_enabled(10463));
    d->destroy();
}

// A margin of 0 leaves that direction as it was, here the left and right edges. Otherwise the far
// edge lies the margin short of the dialog's frame size, but never below 80.
TEST_F(DialogRegistryTest, FitControlKeepsAnEdgeForMarginZeroAndFloorsAt80) {
    std::unique_ptr<Dialog> d(make(checks_text, 20001, false));
    d->resize(400, 300);
    const QRect before = dlgs_control_rect(*d, 10462);
    dlgs_fit_control(*d, 10462, 0, 30);
    QRect after = dlgs_control_rect(*d, 10462);
    EXPECT_EQ(after.left(), before.left());
    EXPECT_EQ(after.right(), before.right());
    // The edge is computed as top plus height because QRect::bottom() is one less than that.
    EXPECT_EQ(after.top() + after.height(), std::max(d->frameGeometry().height() - 30, 80));

    // A width of about 100 less the margin 60 would put the edge near 40, so the floor of 80
    // applies.
    d->resize(100, 300);  // narrower than the margin plus 80
    dlgs_fit_control(*d, 10462, 60, 0);
    after = dlgs_control_rect(*d, 10462);
    EXPECT_EQ(after.left() + after.width(), 80);
    d->destroy();
}

TEST_F(DialogRegistryTest, NumberListsRunFromLowToHigh) {
    struct Case {
        int lo, hi, step;
        size_t count;
        std::string first, last;
    };
    // When the step divides the range, the count is (hi - lo) / step + 1: 25 to 2000 by 5 gives
    // 1975 / 5 + 1 = 396.
    const Case cases[] = {
        {0, 500, 10, 51, "0", "500"},
        {1, 275, 1, 275, "1", "275"},
        {-250, 250, 1, 501, "-250", "250"},
        {25, 2000, 5, 396, "25", "2000"},
        {0, 50, 10, 6, "0", "50"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> l = dlgs_number_list(c.lo, c.hi, c.step);
        ASSERT_EQ(l.size(), c.count) << c.lo << ".." << c.hi;
        EXPECT_EQ(l.front(), c.first);
        EXPECT_EQ(l.back(), c.last);
    }
    EXPECT_TRUE(dlgs_number_list(10, 5, 5).empty());  // hi = lo - step
    EXPECT_TRUE(dlgs_number_list(0, 10, 0).empty());
    EXPECT_TRUE(dlgs_number_list(0, 10, -1).empty());
    // The steps are aligned to the high end, not the low one: 10, 6, 2 fit, and the next, -2, lies
    // below 0. The low end is therefore missing when the step does not divide the range.
    EXPECT_EQ(dlgs_number_list(0, 10, 4), (std::vector<std::string>{"2", "6", "10"}));
}

TEST_F(DialogRegistryTest, UpdateReachesTheNewestModelessDialogFirst) {
    const char* spell = "dialog 10074 \"Spell Check\"\ncontrol 1 button \"&O K\"\n";
    const char* find = "dialog 10265 \"Find Objects\"\ncontrol 1 button \"&O K\"\n";
    // Declared before the dialogs, whose handlers write to it, so that it outlives them.
    std::vector<int> order;
    auto recorder = [&](Dialog& w, const Event& e) {
        if (e.kind == e_update && e.rect == QRect(0, 0, 0, 0)) order.push_back(w.resource_id());
        return true;
    };
    // The second dialog is put in front of the first in the modeless list, and the update walks
    // that list from the front, so 10265 is reached before 10074.
    std::unique_ptr<Dialog> a(make(spell, 10074, true, recorder));
    std::unique_ptr<Dialog> b(make(find, 10265, true, recorder));
    dlgs_update_modeless(prog());
    EXPECT_EQ(order, (std::vector<int>{10265, 10074}));
    a->destroy();
    b->destroy();
}

class TwoColourPalette : public PaletteService {
public:
    // Red sits in the lowest byte and blue in the third, so 0x00FF0000 is blue. An index outside 0
    // to 31 gives no colour, which makes the swatch helper return false.
    std::optional<int32_t> tbar_palette_color(int32_t index) override {
        if (index < 0 || index > 31) return std::nullopt;
        return index == 4 ? 0x00FF0000 : 0x000000FF;  // 4 blue, others red
    }
};

TEST_F(DialogRegistryTest, SwatchIsFilledWithThePaletteColour) {
    TwoColourPalette palette;
    test::ScopedSlot<PaletteService> in_slot(prog().services.palette, &palette);
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setPen(Qt::NoPen);
    EXPECT_TRUE(dlgs_paint_swatch(prog(), 4, painter, QRect(0, 0, 10, 10)));
    // Index 32 is the first one past the palette. This call and the next aim at the second square,
    // which must stay white, since a failed call paints nothing.
    EXPECT_FALSE(dlgs_paint_swatch(prog(), 32, painter, QRect(10, 10, 10, 10)));
    EXPECT_FALSE(dlgs_paint_swatch(prog(), -1, painter, QRect(10, 10, 10, 10)));
    painter.end();
    EXPECT_EQ(img.pixelColor(5, 5), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(15, 15), QColor(Qt::white));
}

TEST_F(DialogServiceTest, OpenDialogsAreListedUntilTheyClose) {
    std::unique_ptr<Dialog> modal(make_every_kind());
    ASSERT_EQ(prog().registry.modaldlg_inst.size(), 1u);
    EXPECT_EQ(prog().registry.modaldlg_inst.first()->window, modal.get());
    EXPECT_EQ(prog().registry.modaldlg_inst.first()->dlg_id, 20000);

    // Held by a QPointer, not a unique_ptr, because this dialog deletes itself after closing and
    // the pointer then turns null.
    QPointer<Dialog> modeless = dialog_open_modeless(nullptr, 10055, {}, {});
    ASSERT_TRUE(modeless);
    EXPECT_EQ(dlgs_find_modeless(prog(), 10055), std::vector<QWidget*>{modeless.data()});

    click(*modal, 2);
    EXPECT_TRUE(prog().registry.modaldlg_inst.empty());
    click(*modeless, 1);
    EXPECT_TRUE(prog().registry.modelessdlg_inst.empty());
    // The deletion is only posted when the dialog closes. No event loop runs here, so the test
    // delivers that event itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(modeless);  // a closed modeless dialog deletes itself
}

}  // namespace
}  // namespace vp
