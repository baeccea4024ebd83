// What follows the store's announcements in the started program: the
// toolbar's Save button, the status window's counts, the level range and a
// shown sequence follow every edit, Undo and Redo without being told; the
// toolbar's swatch follows the current colour, which Invert leaves as it is.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "furniture/toolbar_window.h"
#include "platform/colours.h"
#include "status_fixture.h"
#include "store/changed_flag.h"
#include "store/current_colour.h"
#include "store/menu_state.h"
#include "store/notifier.h"
#include "store/params.h"

namespace vp::test {
namespace {

class StoreFollowersTest : public StatusTest {
protected:
    // The Save button is pressed in (disabled) exactly when Save is.
    bool save_disabled() {
        const std::optional<int32_t> at = tbar_band_position_of_bitmap(prog().toolbar, tbar_bitmap_save);
        EXPECT_TRUE(at);
        return at && tbar_button_sunken(prog().toolbar, *at);
    }
    int32_t param(int32_t key) { return doc_get_param(prog().doc, key); }
    // The colour of the toolbar's current-colour swatch as it paints now.
    QColor swatch() {
        ToolbarWindow* bar = toolbar_window(prog());
        EXPECT_TRUE(bar);
        if (!bar) return {};
        const bool left = menu_is_checked(prog(), mid_toolbar_left) != 0;
        return bar->grab().toImage().pixelColor(tbar_swatch_rect(prog().toolbar, left).center());
    }
};

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QObject* watched) { watched->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

TEST_F(StoreFollowersTest, TheToolbarTheCountsAndTheLevelRangeFollowEveryEditUndoAndRedo) {
    add_object(prog(), 1, 1);
    add_object(prog(), 2, 5);
    file_clear_document_changed(prog());
    doc_announce(prog(), change_flag);
    EXPECT_TRUE(save_disabled());
    struct Case {
        const char* what;
        int32_t command;
        int32_t objects, highest;
        bool saved;  // the document as in its file
    };
    prog().registry.marked_obj.append(MarkedIdRec{2});
    for (const Case& c : {Case{"Delete", mid_delete, 1, 1, false}, {"Undo", mid_undo, 2, 5, true},
                          {"Redo", mid_redo, 1, 1, false}}) {
        ASSERT_TRUE(app_send_menu_command(prog(), c.command)) << c.what;
        QCoreApplication::processEvents();
        EXPECT_EQ(save_disabled(), menu_is_enabled(prog(), mid_save) == 0) << c.what;
        EXPECT_EQ(save_disabled(), c.saved) << c.what;
        EXPECT_EQ(param(param_object_count), c.objects) << c.what;
        EXPECT_EQ(param(param_highest_level), c.highest) << c.what;
    }
}

// A shown sequence is built anew once an event that wrote the objects or
// links is over; an announcement alone builds nothing, nor does a hidden
// sequence.
TEST_F(StoreFollowersTest, AShownSequenceIsRebuiltWhenItsObjectsOrLinksAreWritten) {
    add_object(prog(), 1, 1);
    add_object(prog(), 2, 1);
    doc_set_param(prog(), param_seq_start_object, 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(prog().doc.obj_seq.empty());  // the sequence is not shown
    menu_check(prog(), mid_sequence_shown, 1);
    doc_announce(prog(), change_layout);
    QCoreApplication::processEvents();
    EXPECT_TRUE(prog().doc.obj_seq.empty());
    add_object(prog(), 3, 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(prog().doc.obj_seq.empty());
}

TEST_F(StoreFollowersTest, AChangeOfTheCurrentColourIsAnnouncedAndTheToolbarRepaintsIt) {
    ToolbarWindow* bar = toolbar_window(prog());
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->isVisible());
    PaintCounter counter(bar);
    QCoreApplication::processEvents();
    counter.paints = 0;
    int announced = 0;
    StoreSubscription tools(prog().notifier, change_tools, [&](uint32_t, int32_t) { ++announced; });
    const CurrentColour red{4, int32_t(default_palette[4])};
    ASSERT_NE(doc_current_colour(prog()), red);
    doc_set_current_colour(prog(), red);
    EXPECT_EQ(announced, 1);
    QCoreApplication::processEvents();
    EXPECT_GE(counter.paints, 1);
    EXPECT_EQ(swatch(), to_qcolor(ColourValue(red.colour)));
}

// Invert complements the palette but not the current colour, whether a pick
// recorded it or it still is the document's; a document loaded afterwards
// takes its colour from the inverted palette.
TEST_F(StoreFollowersTest, InvertingThePaletteKeepsTheCurrentColoursValue) {
    struct Case {
        const char* what;
        std::optional<CurrentColour> before;
    };
    for (const Case& c : {Case{"picked", CurrentColour{4, int32_t(default_palette[4])}},
                          Case{"the document's", std::nullopt}}) {
        doc_set_current_colour(prog(), c.before);
        const int32_t document = param(param_current_colour);
        const CurrentColour kept = c.before.value_or(CurrentColour{document, int32_t(default_palette[size_t(document)])});
        ASSERT_EQ(tbar_palette_color(prog().toolbar, kept.index), ColourValue(kept.colour)) << c.what;
        ASSERT_TRUE(app_send_menu_command(prog(), mid_invert)) << c.what;
        EXPECT_EQ(tbar_palette_color(prog().toolbar, kept.index), invert_colour(ColourValue(kept.colour))) << c.what;
        EXPECT_EQ(doc_current_colour(prog()), kept) << c.what;
        EXPECT_EQ(swatch(), to_qcolor(ColourValue(kept.colour))) << c.what;
        ASSERT_TRUE(app_send_menu_command(prog(), mid_invert)) << c.what;  // the palette as it was
    }
    ASSERT_TRUE(app_send_menu_command(prog(), mid_invert));
    tbar_take_document_colour(prog());
    const int32_t document = param(param_current_colour);
    EXPECT_EQ(doc_current_colour(prog()), (CurrentColour{document, int32_t(invert_colour(default_palette[size_t(document)]))}));
}

// A document whose colour index names no palette colour gives new items
// palette index 0 as the palette shows it, inverted or not.
TEST_F(StoreFollowersTest, ADocumentColourOutsideThePaletteGivesIndexZeroAsThePaletteShowsIt) {
    struct Case {
        const char* what;
        bool inverted;
        ColourValue colour;
    };
    for (const Case& c : {Case{"plain", false, default_palette[0]}, {"inverted", true, invert_colour(default_palette[0])}}) {
        if ((menu_is_checked(prog(), mid_invert) != 0) != c.inverted)
            ASSERT_TRUE(app_send_menu_command(prog(), mid_invert)) << c.what;
        ASSERT_EQ(tbar_palette_color(prog().toolbar, 0), c.colour) << c.what;
        doc_set_param(prog(), param_current_colour, 40);
        tbar_take_document_colour(prog());
        EXPECT_EQ(doc_current_colour(prog()), (CurrentColour{0, int32_t(c.colour)})) << c.what;
    }
}

}  // namespace
}  // namespace vp::test
