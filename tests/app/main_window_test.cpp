/*
 * Runs a real main window from creation to close and checks what it leaves behind. Most tests take
 * the window from start(), act on it by command, event or close(), then read the results back from
 * prog(): its registry, its settings and the command remembered for Repeat. Message boxes are
 * scripted: answers supplies the replies, and shown keeps what appeared. A command recorder is put
 * into the services before the window is made, so it is in place for the first command sent.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QScreen>

#include <algorithm>

#include "app/main_window.h"
#include "file_contents.h"
#include "files/file_names.h"
#include "files/settings.h"
#include "formats/codec.h"
#include "formats/rounding.h"
#include "shell_fixture.h"
#include "store/changed_flag.h"
#include "store/menu_state.h"
#include "view/window_readers.h"

namespace vp {
namespace {

using test::RecordingCommands;

// The text of the settings file; empty when there is none.
std::string settings_text(const Program& p) { return test::file_contents(file_settings_path(p)).value_or(""); }
using test::ShellTest;

// The unique_ptr owns the C++ object, so w can still be questioned after close(); is_destroyed()
// tells whether the window has ended, not whether the object is gone.
TEST_F(ShellTest, StartsRecordsItselfAndCloses) {
    auto w = start();
    ASSERT_FALSE(w->is_destroyed());
    EXPECT_EQ(app_main_window(prog()), w.get());
    EXPECT_NE(app_screen_window(prog()), nullptr);
    EXPECT_EQ(prog().services.shell, w.get());
    // The view's creation opened the home document and named it.
    EXPECT_EQ(from_qstring(w->windowTitle()).rfind("Vornpad - ", 0), 0u);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>());  // the only instance: no note
    w->show();
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(w->is_destroyed());
    EXPECT_FALSE(w->isVisible());
    // The close stored the window's rectangle and wrote the settings.
    std::vector<int32_t> rect = file_get_setting_list(prog(), "Window", {});
    ASSERT_EQ(rect.size(), 4u);
    // The list holds left, top, right and bottom, so third minus first is the width.
    EXPECT_EQ(rect[2] - rect[0], w->frameGeometry().width());
    // The list above is the copy in memory; searching the file's text proves that the close wrote
    // it to disk as well.
    EXPECT_NE(settings_text(prog()).find("\"Window\""), std::string::npos);
    EXPECT_NE(settings_text(prog()).find("\"File1\""), std::string::npos);
    EXPECT_FALSE(w->dde_server());
}

TEST_F(ShellTest, TheMainWindowShowsTheProgramsIcon) {
    auto w = start();
    const QIcon icon = w->windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(64, 64).toImage();
    // Both sides are rendered at the same size, so the images compare pixel by pixel. Two empty
    // renderings would also be equal, which is why one known pixel is tested next.
    EXPECT_EQ(image, QIcon(":/icons/vornpad.svg").pixmap(64, 64).toImage());
    // The raised yellow object at the bottom of the sheet.
    EXPECT_EQ(image.pixelColor(30, 47), QColor(0xff, 0xf3, 0x6b));
}

TEST_F(ShellTest, YearFrom2090OnRefusesToStart) {
    MainWindowOptions o = options();
    o.year = [] { return 2090; };
    auto w = std::make_unique<MainWindow>(prog(), o);
    EXPECT_FALSE(w->create());
    EXPECT_TRUE(w->is_destroyed());
    EXPECT_EQ(boxes().texts(), std::vector<std::string>({"Year > 2090!"}));
    EXPECT_EQ(boxes().shown[0].title, "Error");
    // Nothing of the start-up after the year test ran.
    EXPECT_TRUE(settings_text(prog()).empty());
    EXPECT_EQ(app_main_window(prog()), nullptr);
    // 2089 is the last year accepted, so the two halves pin the limit from both sides.
    o.year = [] { return 2089; };
    boxes().shown.clear();
    auto ok = std::make_unique<MainWindow>(prog(), o);
    EXPECT_TRUE(ok->create());
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(ShellTest, SentCommandsRunSynchronouslyAndAreRememberedForRepeat) {
    RecordingCommands commands;
    prog().services.commands = &commands;
    auto w = start();
    ASSERT_TRUE(app_send_menu_command(prog(), 10740));
    // The handler has run, the recorder before the command clauses.
    EXPECT_EQ(commands.ids, std::vector<int32_t>({10740}));
    // The id was already the remembered one when the handler saw it, so remembering comes before
    // running.
    EXPECT_EQ(commands.prev_at_arrival, std::vector<int32_t>({10740}));
    EXPECT_EQ(app_prev_command(prog()), 10740);
    // Repeat is never recorded; an id no clause handles is.
    app_send_menu_command(prog(), 10760);
    // Were 10760 remembered, the next Repeat would find only itself to repeat.
    EXPECT_EQ(app_prev_command(prog()), 10740);
    app_send_menu_command(prog(), 12345);
    EXPECT_EQ(app_prev_command(prog()), 12345);
    // The same id twice runs twice.
    app_send_menu_command(prog(), 10789);
    app_send_menu_command(prog(), 10789);
    EXPECT_EQ(commands.ids, std::vector<int32_t>({10740, 10760, 12345, 10789, 10789}));
    EXPECT_EQ(app_prev_command(prog()), 10789);
    // A command sending another leaves the inner one for Repeat.
    commands.during = [&](int32_t id) {
        // The hook also runs for the inner 10782; the test on the id stops it from sending without
        // end.
        if (id == 10783) app_send_menu_command(prog(), 10782);
    };
    app_send_menu_command(prog(), 10783);
    // Each id is remembered before its handler runs: 10783 is stored first, then its handler sends
    // 10782, which overwrites it.
    EXPECT_EQ(app_prev_command(prog()), 10782);
    // Through the shell service the store uses.
    commands.during = nullptr;
    EXPECT_TRUE(prog().services.shell->app_send_menu_command(10793));
    EXPECT_EQ(commands.ids.back(), 10793);
}

TEST_F(ShellTest, SendingWithoutAMainWindowFails) {
    EXPECT_FALSE(app_send_menu_command(prog(), 10740));
    // The failed send above left nothing to repeat.
    EXPECT_FALSE(app_prev_command(prog()));
}

TEST_F(ShellTest, RepeatStartsEmptyAfterTheSettingsReplay) {
    RecordingCommands commands;
    prog().services.commands = &commands;
    // Built by hand because the start-up commands themselves are wanted here; after start() the
    // other tests find only their own ids in the recorder.
    auto w = std::make_unique<MainWindow>(prog(), options());
    w->create();
    // The start-up menu state switches the status bar on through its command.
    EXPECT_NE(std::find(commands.ids.begin(), commands.ids.end(), 10894), commands.ids.end());
    EXPECT_FALSE(app_prev_command(prog()));
}

TEST_F(ShellTest, CloseOnAChangedDocumentAsksAndCancelKeepsRunning) {
    auto w = start();
    w->show();
    file_make_current(prog(), 1, path("plan.vrn"));
    file_mark_document_changed(prog());
    boxes().shown.clear();
    boxes().answers = {3};  // Cancel
    EXPECT_FALSE(w->close());
    // The question gives the file name without its folder, although the current document was set
    // with a full path.
    EXPECT_EQ(boxes().texts(), std::vector<std::string>({"File plan.vrn has been changed, save it?"}));
    EXPECT_EQ(boxes().shown[0].buttons, MsgButtons::yes_no_cancel);
    EXPECT_FALSE(w->is_destroyed());
    EXPECT_TRUE(w->isVisible());
    // Nothing was stored.
    EXPECT_TRUE(file_get_setting_list(prog(), "Window", {}).empty());
    // Both memory and file are without the rectangle, so the question has to come before anything
    // is stored.
    EXPECT_EQ(settings_text(prog()).find("\"Window\""), std::string::npos);
    // No: the window closes and the settings are written.
    boxes().answers = {2};
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(w->is_destroyed());
    EXPECT_NE(settings_text(prog()).find("\"Window\""), std::string::npos);
}

TEST_F(ShellTest, FileExitClosesThroughTheCloseRequest) {
    auto w = start();
    w->show();
    file_make_current(prog(), 1, path("plan.vrn"));
    file_mark_document_changed(prog());
    boxes().answers = {3};
    // The Exit command has to meet the same question as close(): Cancel leaves the window alive,
    // and No ends it.
    app_send_menu_command(prog(), 10751);
    EXPECT_FALSE(w->is_destroyed());
    boxes().answers = {2};
    app_send_menu_command(prog(), 10751);
    EXPECT_TRUE(w->is_destroyed());
}

TEST_F(ShellTest, DeleteCharacterRunsEditDelete) {
    RecordingCommands commands;
    prog().services.commands = &commands;
    auto w = start();
    Event c = Event::of(e_char);
    // 127 is the Delete character. It is consumed and becomes command 10764, while an ordinary
    // letter is returned unhandled and sends nothing.
    c.character = 127;
    EXPECT_TRUE(w->deliver(c));
    c.character = 'a';
    EXPECT_FALSE(w->deliver(c));
    EXPECT_EQ(commands.ids, std::vector<int32_t>({10764}));
}

TEST_F(ShellTest, MenuBarMenusBlockTheClickThatClosesThem) {
    auto w = start();
    Event n = Event::of(e_native);
    n.user_code = native_exit_menu_loop;
    // Leaving the menu loop sets the block, so the click that closed a menu does not also create
    // an object; entering the loop clears it.
    EXPECT_TRUE(w->deliver(n));
    EXPECT_FALSE(prog().registry.block_new_obj.empty());
    n.user_code = native_enter_menu_loop;
    EXPECT_TRUE(w->deliver(n));
    EXPECT_TRUE(prog().registry.block_new_obj.empty());
    // A context menu's loop (parameter 1) is not the menu bar's.
    n.user_code = native_exit_menu_loop;
    n.control_id = 1;
    EXPECT_FALSE(w->deliver(n));
    EXPECT_TRUE(prog().registry.block_new_obj.empty());
}

TEST_F(ShellTest, KeysWithAltAloneAreLeftToTheMenuBar) {
    auto w = start();
    Event k = Event::of(e_keydown);
    k.key = Qt::Key_F;
    k.modifiers = mod_alt;
    // If the window consumed Alt+F, the menu bar could not open the menu whose letter is F.
    EXPECT_FALSE(w->deliver(k));
}

TEST_F(ShellTest, EnterReleasedWithoutPendingCreationIsLeftAlone) {
    auto w = start();
    Event k = Event::of(e_keyup);
    k.key = Qt::Key_Return;
    EXPECT_FALSE(w->deliver(k));
    // One waiting record is enough for the release of Enter to be consumed.
    prog().registry.create_obj_later.append(CreateObjLaterRec{""});
    EXPECT_TRUE(w->deliver(k));
}

TEST(WindowRect, IsClampedToTheScreen) {
    struct Case {
        std::vector<int32_t> saved;
        QRect want;
    };
    // The left and top edges are kept between 0 and 50 pixels short of the screen's far edge, the
    // size is cut at that edge, and at least 250 by 200 remains. For 2000..2500 on a width of
    // 1024, left becomes 1024 - 50 = 974, the 50 pixels left over are raised to 250, and the
    // window reaches past the edge.
    const Case cases[] = {
        {{0, 0, 1024, 768}, QRect(0, 0, 1024, 768)},
        {{-100, -100, 50, 50}, QRect(0, 0, 250, 200)},
        {{2000, 10, 2500, 400}, QRect(QPoint(974, 10), QSize(250, 390))},
        {{10, 700, 600, 900}, QRect(QPoint(10, 700), QSize(590, 200))},
        {{100, 100, 5000, 5000}, QRect(QPoint(100, 100), QSize(924, 668))},
        // Not four numbers: the whole screen.
        {{1, 2, 3}, QRect(0, 0, 1024, 768)},
        {{}, QRect(0, 0, 1024, 768)},
    };
    for (const Case& c : cases) EXPECT_EQ(app_window_rect(c.saved, 1024, 768), c.want);
}

TEST_F(ShellTest, TheSavedRectangleIsClampedAtStart) {
    auto w0 = std::make_unique<MainWindow>(prog(), options());
    // This window is never created; it only serves to learn the size of the screen.
    QSize screen = w0->screen()->geometry().size();
    w0.reset();
    // The settings file of the last run holds the rectangle.
    file_set_setting_list(prog(), "Window", {-100, -100, 50, 50});
    file_write_settings(prog(), file_settings_path(prog()));
    auto w = start();
    EXPECT_EQ(w->frameGeometry(), QRect(0, 0, 250, 200));
    w.reset();
    file_set_setting_list(prog(), "Window", {screen.width() + 500, 20, screen.width() + 900, 300});
    file_write_settings(prog(), file_settings_path(prog()));
    w = start();
    EXPECT_EQ(w->frameGeometry().left(), screen.width() - 50);
    // The saved width is 400, but only 50 pixels remain right of the clamped edge, so the minimum
    // applies.
    EXPECT_EQ(w->frameGeometry().width(), 250);
}

TEST(SmallOperations, OfTheCommandClauses) {
    // Values from 32768 up wrap by 65536: 65535 - 65536 = -1.
    EXPECT_EQ(signed16(65535), -1);
    EXPECT_EQ(signed16(32767), 32767);
    EXPECT_EQ(signed16(32768), -32768);
    EXPECT_EQ(app_strip_after_vrn("plan.vrn#Level 2"), "plan.vrn");
    EXPECT_EQ(app_strip_after_vrn("notes.txt"), "notes.txt");
    // Only a lower-case ".vrn" is recognised, so this name keeps its tail.
    EXPECT_EQ(app_strip_after_vrn("PLAN.VRN#x"), "PLAN.VRN#x");
    EXPECT_TRUE(app_is_change_link_command(10838));
    EXPECT_FALSE(app_is_change_link_command(10835));
    EXPECT_EQ(app_front_behind(3, 10709), 9);
    EXPECT_EQ(app_front_behind(1, 10699), 10);
    // The same id gives a result with 1 but none with 3, so both arguments decide.
    EXPECT_FALSE(app_front_behind(3, 10699));
    EXPECT_EQ(app_level_step(10791), -1);
    EXPECT_EQ(app_level_step(10792), 1);
    EXPECT_EQ(app_popup_to_main(10736), 10796);
    EXPECT_EQ(app_popup_to_main(10735), 10792);
    // An id without a counterpart in the main menu gives an empty result.
    EXPECT_FALSE(app_popup_to_main(10730));
}

TEST_F(ShellTest, PrintSetupNoticeOnlyForCopiesOtherThanOne) {
    app_print_setup(1);
    EXPECT_TRUE(boxes().shown.empty());
    app_print_setup(2);
    EXPECT_EQ(boxes().texts(),
              std::vector<std::string>({"The Copies selection is ignored, use File|Print to select copies"}));
}

TEST_F(ShellTest, ClosingThePopupSendsOnlyWithARecord) {
    RecordingCommands commands;
    prog().services.commands = &commands;
    auto w = start();
    // Without a record the call refuses and sends nothing; the single id in the recorder at the
    // end confirms it.
    EXPECT_FALSE(app_close_popup_then_command(prog(), 10780));
    prog().registry.popup_menu_inst.append(PopupMenuRec{0, 0});
    EXPECT_TRUE(app_close_popup_then_command(prog(), 10780));
    EXPECT_TRUE(prog().registry.popup_menu_inst.empty());
    EXPECT_EQ(commands.ids, std::vector<int32_t>({10780}));
}

}  // namespace
}  // namespace vp
