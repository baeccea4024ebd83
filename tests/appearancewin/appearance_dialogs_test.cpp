// The Font dialog, the Background dialog and the Icon Browser in the started
// program, opened from their menu commands and driven as a user would.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include "appearance/icon_library.h"
#include "appearance/log_font.h"
#include "appearancewin/background_dialog.h"
#include "appearancewin/font_dialog.h"
#include "appearancewin/icon_browser.h"
#include "commands/commands_fixture.h"
#include "dialog_driver.h"
#include "dialogs/dialog_registry.h"
#include "files/settings.h"
#include "objects/object_labels.h"
#include "platform/clipboard.h"
#include "formats/codec.h"
#include "formats/whole_file.h"
#include "platform/screen.h"
#include "store/changed_flag.h"
#include "store/params.h"
#include "store/undo.h"
#include "store/undo_state.h"
#include "view/view_position.h"
#include "view/window_readers.h"

namespace vp::test {
namespace {

class FontDialogTest : public CommandsTest {};

TEST_F(FontDialogTest, ANewDocumentShowsItsFiveDefaultFonts) {
    std::vector<std::string> shown;
    // The second function opens the dialog and does not return while it is up; the first one acts
    // on it meanwhile. It must end by closing the dialog, here with 2 for Cancel and elsewhere
    // with 1 for OK, or the call would never come back.
    while_modal(
        [&](Dialog& d) {
            for (int id = 10505; id <= 10509; ++id) shown.push_back(d.text(id));
            click(d, 2);
        },
        [&] { return font_dialog(prog(), nullptr); });
    // The dialog works the points out from pixel heights and the screen's resolution, so these
    // sizes hold at 96 dots an inch. On another screen the strings stay empty and the loop checks
    // the faces alone.
    const std::string ten = screen_dpi_x() == 96 ? " 10pt" : "", eleven = screen_dpi_x() == 96 ? " 11pt" : "";
    const char* faces[] = {"Arial", "Times New Roman", "Times New Roman", "Arial", "Arial"};
    ASSERT_EQ(shown.size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(shown[k].rfind(faces[k], 0), 0u) << shown[k];
        if (!ten.empty()) EXPECT_TRUE(shown[k].ends_with(k < 3 ? ten : eleven)) << shown[k];
    }
}

TEST_F(FontDialogTest, ChangeTwiceKeepsTheSecondChoiceAndACancelledChooserKeepsIt) {
    QFont first("Liberation Mono");
    first.setPointSize(12);
    QFont second("Liberation Serif");
    second.setPointSize(14);
    second.setItalic(true);
    // The answers of three chooser runs in order; the empty one stands for a cancelled chooser.
    choosers_->fonts = {first, second, std::nullopt};
    const bool ok = while_modal(
        [&](Dialog& d) {
            click(d, 10510);
            click(d, 10510);
            click(d, 10510);
            EXPECT_EQ(d.text(10505).rfind("Liberation Serif", 0), 0u);
            click(d, 1);
        },
        [&] { return font_dialog(prog(), nullptr); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(doc_get_value(prog().doc, value_font_object), "Liberation Serif");
    // The size is stored as points above ten, so 14 points become 4.
    EXPECT_EQ(doc_get_param(prog().doc, param_font_object_size), 4);
    EXPECT_EQ(doc_get_param(prog().doc, param_font_object_style), 1);
    // OK must also rebuild the font cache, since font_get would otherwise still serve the old
    // face.
    EXPECT_EQ(font_face(font_get(prog(), 0, 1)), "Liberation Serif");
    EXPECT_EQ(font_get(prog(), 0, 1).italic, 1);
    // The chooser started the second time from the first choice.
    ASSERT_EQ(choosers_->fonts_asked.size(), 3u);
    EXPECT_EQ(choosers_->fonts_asked[1].family(), "Liberation Mono");
}

// OK with nothing changed writes nothing: leaving the document asks
// nothing.
TEST_F(FontDialogTest, OkWithoutAChangeWritesNoParameterAndLeavesTheDocumentUnchanged) {
    // Cleared first, so that a flag found set at the end can only come from the dialog.
    file_clear_document_changed(prog());
    const size_t before = prog().doc.p.size(), values = prog().doc.q.size();
    while_modal([&](Dialog& d) { click(d, 1); }, [&] { return font_dialog(prog(), nullptr); });
    EXPECT_EQ(prog().doc.p.size(), before);
    EXPECT_EQ(prog().doc.q.size(), values);
    EXPECT_FALSE(file_document_changed(prog()));
}

TEST_F(FontDialogTest, FontsDoesNothingWhileInsertTextIsOpen) {
    // A bare widget is enough to stand for the Insert Text dialog, because the registry is told
    // its kind and asks nothing more of it here.
    QWidget insert_text;
    dlgs_dialog_opened(prog(), &insert_text, dlg_insert_text, dlgkind_modeless);
    // Called without while_modal, since it must return at once. If it did open, nothing would
    // close it and the test would hang.
    EXPECT_FALSE(font_dialog(prog(), nullptr));
    EXPECT_EQ(running_modal(), nullptr);
    // Taken off the registry before the widget goes out of scope, so that no entry for a destroyed
    // window stays behind.
    dlgs_dialog_closed(prog(), &insert_text, dlg_insert_text, dlgkind_modeless);
}

TEST_F(FontDialogTest, CancelChangesNothing) {
    choosers_->fonts = {QFont("Liberation Mono")};
    while_modal(
        [&](Dialog& d) {
            // This button belongs to the second font, kind 1, as 10510 does to the first. The
            // parameter and the cached record are both checked below.
            click(d, 10511);
            click(d, 2);
        },
        [&] { return font_dialog(prog(), nullptr); });
    EXPECT_EQ(doc_get_value(prog().doc, value_font_alt), "Times New Roman");
    EXPECT_EQ(font_face(font_get(prog(), 1, 1)), "Times New Roman");
}

// ---- Background

class BackgroundDialogTest : public CommandsTest {
protected:
    // A test that stops early can leave the dialog open. The loop looks it up afresh each time and
    // relies on destroy() taking it out of the list of open dialogs; otherwise it would not end.
    void TearDown() override {
        while (Dialog* d = dialog()) d->destroy();
    }
    // Gives null when no Background dialog is open, which the tests use to see that a click has
    // closed it.
    Dialog* dialog() {
        const std::vector<QWidget*> open = app_find_modeless_dialogs(prog(), dlg_background);
        return open.empty() ? nullptr : Dialog::of(open.front());
    }
    // The dialog is modeless, so the command returns while it stays up and the test can drive it
    // directly, without while_modal. With one already open, the same dialog comes back.
    Dialog* open() {
        send(mid_background);
        return dialog();
    }
    int32_t param(int32_t key) { return doc_get_param(prog().doc, key); }
    // The first entry is the step done last, as the checks right after each change show. With no
    // step at all the name is empty.
    std::string last_step() {
        const LastDoRec* r = prog().undo.last_do.first();
        return r ? r->name : "";
    }
};

TEST_F(BackgroundDialogTest, CancelKeepsTheNewLevelPatternAndPutsTheRestBack) {
    const int32_t level = view_get_position(prog()).level;
    Dialog* d = open();
    ASSERT_TRUE(d);
    // The command given a second time must find the open dialog and not make another.
    EXPECT_EQ(open(), d);
    EXPECT_EQ(app_find_modeless_dialogs(prog(), dlg_background).size(), 1u) << "a second Background dialog";
    const struct {
        int id;
        int position;
        int32_t key;
        int32_t value;
    } changes[] = {
        {10589, 2, param_level_pattern_key(level), level_pattern_ellipses},
        {10586, 4, param_background_pattern, 4},
        {10587, 5, param_background_colour, 5},
        {10588, 6, param_pattern_colour, 6},
        {10590, 7, param_level_pattern_colour, 7},
        {10591, 3, param_level_pattern_percent, 3},
    };
    for (const auto& c : changes) {
        // Read before the choice, to tell below whether undo brings back exactly this value.
        const int32_t before = param(c.key);
        choose(*d, c.id, c.position);
        EXPECT_EQ(param(c.key), c.value) << c.id;
        EXPECT_EQ(last_step(), step_name_change_para) << c.id;
        // Each change is one step of its own.
        doc_undo(prog());
        EXPECT_EQ(param(c.key), before) << c.id;
        // Redo leaves the change in force for two reasons: the next row works on top of it, and
        // Cancel at the end needs something to put back.
        doc_redo(prog());
        EXPECT_EQ(param(c.key), c.value) << c.id;
    }
    // A check box that starts on, so one click must store 0.
    click(*d, 10593);
    EXPECT_EQ(param(param_shapes_behind_objects), 0);
    click(*d, 2);
    EXPECT_FALSE(dialog());
    // The level's pattern survives Cancel, while the six values below return to what they were
    // when the dialog opened.
    EXPECT_EQ(param(param_level_pattern_key(level)), level_pattern_ellipses);
    EXPECT_EQ(param(param_background_pattern), 0);
    EXPECT_EQ(param(param_background_colour), 1);
    EXPECT_EQ(param(param_pattern_colour), 0);
    EXPECT_EQ(param(param_level_pattern_colour), 15);
    EXPECT_EQ(param(param_level_pattern_percent), 8);
    EXPECT_EQ(param(param_shapes_behind_objects), 1);
}

TEST_F(BackgroundDialogTest, OkOnAUserBitmapWithoutANameAsksForOne) {
    Dialog* d = open();
    ASSERT_TRUE(d);
    // Position 8 is the user bitmap fill, the one choice that needs a file name as well.
    choose(*d, 10586, 8);
    click(*d, 1);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Bitmap File must be specified"});
    // OK was refused, so the very same dialog must still be up and take the name.
    ASSERT_EQ(dialog(), d);
    type(*d, 10585, "Sky.BMP");
    // The name is stored in lower case as soon as it is typed, before OK is clicked.
    EXPECT_EQ(doc_get_value(prog().doc, value_background_bitmap), "sky.bmp");
    click(*d, 1);
    EXPECT_FALSE(dialog());
    EXPECT_EQ(param(param_background_pattern), 8);
}

TEST_F(BackgroundDialogTest, BrowseTakesOnlyBitmaps) {
    Dialog* d = open();
    ASSERT_TRUE(d);
    // The file chooser stands in for the Picture Browser here.
    prog().services.picture_browser = nullptr;
    // Answers for two runs of the chooser: the first has the wrong type and must leave the stored
    // name alone, the second is accepted with its whole path in lower case.
    choosers_->files = {path("photo.png"), path("Sky.BMP")};
    click(*d, 10592);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Must be bitmap (.bmp)"});
    EXPECT_EQ(doc_get_value(prog().doc, value_background_bitmap), "");
    click(*d, 10592);
    EXPECT_EQ(doc_get_value(prog().doc, value_background_bitmap), ascii_lower(path("Sky.BMP")));
    // The check looks at the end of the name and ignores case, so a .bmp in the middle does not
    // count.
    EXPECT_TRUE(bg_check_bitmap_name("A.BMP"));
    EXPECT_FALSE(bg_check_bitmap_name("a.bmp.png"));
}

// ---- Icon Browser

class IconBrowserTest : public CommandsTest {
protected:
    // Runs the browser from Insert Icon and acts on it.
    void browse(std::function<void(Dialog&)> act) {
        // The menu command stays inside the browser until it is closed, so each act must finish
        // with a click on OK or Cancel.
        while_modal(act, [&] { return app_send_menu_command(prog(), mid_insert_icon); });
    }
};

TEST_F(IconBrowserTest, EveryBuiltInIconIsListedAndCategoriesCombine) {
    std::vector<std::string> totals;
    browse([&](Dialog& d) {
        totals.push_back(d.text(10482));
        click(d, 10489);  // Chart
        totals.push_back(d.text(10482));
        // The control is disabled once a category is chosen, and Reset enables it again.
        EXPECT_FALSE(d.is_enabled(10485));
        click(d, 10488);  // and Information
        totals.push_back(d.text(10482));
        // There is no user icon in this test, so the total falls to 0. That shows how categories
        // combine: an icon must belong to all of those chosen. If one were enough, adding a
        // category could never lower the total.
        click(d, 10494);  // and User Defined
        totals.push_back(d.text(10482));
        click(d, 10481);  // Reset
        totals.push_back(d.text(10482));
        EXPECT_TRUE(d.is_enabled(10485));
        click(d, 2);
    });
    EXPECT_EQ(totals, (std::vector<std::string>{"Total: 116", "Total: 21", "Total: 21", "Total: 0", "Total: 116"}));
}

TEST_F(IconBrowserTest, CancelRestoresTheIconOfTheOpening) {
    icon_set_current(prog(), 205);
    browse([&](Dialog& d) {
        // Moves the browser off icon 205, so that Cancel has something to restore.
        click(d, 10480);  // Random
        click(d, 2);
    });
    EXPECT_EQ(icon_current(prog()), 205);
}

TEST_F(IconBrowserTest, CreateNeedsAClipboardImageAndWritesA28PixelIcon) {
    // The clipboard outlives a single test and may still hold an image, so it is emptied to be
    // sure of the refusal.
    clip_clear();
    browse([&](Dialog& d) {
        click(d, 10496);  // Advanced
        click(d, 10495);
        click(d, 2);
    });
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"First Copy a small bitmap to the Windows Clipboard"});
    // Drops the box of the first part, so that the texts checked at the end count from 0.
    boxes().shown.clear();
    // Larger than 28 pixels both ways, so the icon has to be cut out of it.
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(clip_set_bitmap(image));
    // Answers the question whether to create the file; it must be in place before the browser
    // asks.
    boxes().answers = {msg_answer_yes};
    browse([&](Dialog& d) {
        click(d, 10496);
        click(d, 10495);
        // The list now holds the new user icon alone, not the 116 built-in ones.
        EXPECT_EQ(d.text(10482), "Total: 1");
        click(d, 1);
    });
    // 1001 is the lowest user number and the folder has no icon file yet, so the new icon gets it.
    const QImage written(QString::fromStdString(path("icon1001.bmp")));
    EXPECT_EQ(written.size(), QSize(28, 28));
    EXPECT_EQ(icon_current(prog()), 1001);
    // Stops the test if a box is missing, since the next two lines index the list.
    ASSERT_GE(boxes().texts().size(), 2u);
    EXPECT_EQ(boxes().texts()[0], "Create new icon as icon1001.bmp?");
    EXPECT_EQ(boxes().texts()[1], path("icon1001.bmp") + " created successfully");
}

TEST_F(IconBrowserTest, DeleteAndEditNeedAUserIcon) {
    // A built-in icon: both buttons must refuse it, each with a box of its own.
    icon_set_current(prog(), 201);
    browse([&](Dialog& d) {
        click(d, 10496);
        click(d, 10498);
        click(d, 10499);
        click(d, 2);
    });
    EXPECT_EQ(boxes().texts(), (std::vector<std::string>{"Not a User Defined Icon", "Not a User Defined Icon"}));
}

TEST_F(IconBrowserTest, DeleteRemovesTheUserIconFile) {
    QImage image(28, 28, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The file is there before the browser opens, which then lists it without a scan by the test:
    // 116 built-in icons and this one make 117.
    ASSERT_TRUE(image.save(QString::fromStdString(path("icon1003.bmp")), "BMP"));
    icon_set_current(prog(), 1003);
    boxes().answers = {msg_answer_yes};
    browse([&](Dialog& d) {
        EXPECT_EQ(d.text(10482), "Total: 117");
        click(d, 10496);
        click(d, 10498);
        click(d, 2);
    });
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Delete icon1003.bmp?"});
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("icon1003.bmp"))));
}

TEST_F(IconBrowserTest, EditStartsTheImageEditorWithTheFileAsItsArgument) {
    // An "editor" that removes its argument shows that it got the file's
    // path as one argument.
    QImage image(28, 28, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const std::string file = path("icon1004.bmp");
    ASSERT_TRUE(image.save(QString::fromStdString(file), "BMP"));
    // The setting names the program to run; the browser adds the file's path itself.
    file_set_setting_string(prog(), "ImageEditor", "/bin/rm");
    icon_set_current(prog(), 1004);
    browse([&](Dialog& d) {
        click(d, 10496);
        click(d, 10499);
        click(d, 2);
    });
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
    // The picture is loaded afresh after the editor: its file is gone now.
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Cannot open " + file});
}

TEST_F(IconBrowserTest, AnUnreadableUserIconIsReportedOnceThePageIsPaintedNotWhileItPaints) {
    // A text file in the place of a user icon: the page's paint cannot read
    // it. The report waits until no painter is active on any window, so that
    // its box runs no event loop in the middle of the paint.
    write_whole_file(path("icon1002.bmp"), "this is no picture");
    // Qt sets this attribute on a widget for the time of its paint event, so one widget that has
    // it means a paint is under way.
    auto painting = [] {
        const QWidgetList all = QApplication::allWidgets();
        return std::any_of(all.begin(), all.end(),
                           [](QWidget* w) { return w->testAttribute(Qt::WA_WState_InPaintEvent); });
    };
    std::vector<bool> painting_at_box;
    // Runs while a box is up and notes whether anything was painting then. One entry is added for
    // each box, so the list also counts the boxes.
    boxes().while_up = [&](const MsgBox&) { painting_at_box.push_back(painting()); };
    browse([&](Dialog& d) {
        // repaint() paints before it returns, and processEvents() then lets the waiting report
        // through. The second round shows that the same file is not reported again.
        d.control(10483)->repaint();
        QCoreApplication::processEvents();
        d.control(10483)->repaint();
        QCoreApplication::processEvents();
        click(d, 2);
    });
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Cannot open " + path("icon1002.bmp")});
    // A single false: one box appeared, and no widget was painting at that time.
    EXPECT_EQ(painting_at_box, std::vector<bool>{false});
}

TEST(IconPage, AClickChoosesTheEntryOfItsCell) {
    EXPECT_EQ(icon_entry_at(0, 0, 0, 10), 0);
    // Cells are 28 pixels wide and high, and entries run down a column of eight before the next
    // begins. Here 29 / 28 is column 1 and 3 / 28 is row 0, so the entry is 1 * 8 + 0 = 8.
    EXPECT_EQ(icon_entry_at(29, 3, 0, 10), 8);
    EXPECT_EQ(icon_entry_at(3, 29, 0, 10), 1);
    // This cell would be entry 9, but nine entries end at number 8, so the click hits nothing.
    EXPECT_EQ(icon_entry_at(29, 29, 0, 9), std::nullopt);
    // A page holds 64 entries, so the first cell of page 1 is entry 64.
    EXPECT_EQ(icon_entry_at(1, 1, 1, 70), 64);
    // One pixel into a ninth column, outside the page. Nothing is chosen, although there are
    // enough entries to reach that far.
    EXPECT_EQ(icon_entry_at(8 * 28 + 1, 1, 0, 100), std::nullopt);
}

}  // namespace
}  // namespace vp::test
