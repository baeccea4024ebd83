/*
 * Checks the stored menu state and the refresh that carries it to the window's actions. The first
 * group of tests puts a recording menu in the menu bar's slot, so the state kept by the program
 * can be compared with what the menu was told. The second group works on a real window: it changes
 * marks, the document or the clipboard, sets off a refresh by opening the Edit menu or sending a
 * key, and then reads the actions. Nothing refreshes on its own between those steps, so a test has
 * to trigger the refresh before it looks.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>

#include <functional>
#include <map>

#include "store/changed_flag.h"
#include "commands/menu_refresh.h"
#include "commands_fixture.h"
#include "objects/palette_service.h"
#include "platform/clipboard.h"
#include "platform/menus.h"
#include "store/undo.h"
#include "view/view_position.h"

namespace vp::test {

namespace {

// A menu that records its look by id.
// A palette of no colours in the toolbar's slot.
class NoPalette : public PaletteService {
public:
    std::optional<int32_t> tbar_palette_color(int32_t) override { return std::nullopt; }
};

// Keeps just the last value sent for each id. A repeated call overwrites the earlier one, so the
// maps show the final look and not how often the service was called.
class RecordingMenu : public MenuBarService {
public:
    void menu_show_check(int32_t id, bool checked) override { checks[id] = checked; }
    void menu_enable(int32_t id, bool enabled) override { enabled_[id] = enabled; }
    // An id that was never sent counts as enabled, so a true answer does not prove that
    // menu_enable was called for it.
    bool enabled(int32_t id) const { auto it = enabled_.find(id); return it == enabled_.end() || it->second; }
    // Reading with checks[id] inserts false for an id that was never sent. Where "unchecked" and
    // "never sent" must be told apart, use count(id), as the test of the text window's menu does.
    std::map<int32_t, bool> checks;
    std::map<int32_t, bool> enabled_;
};


// ---- the menu-state service

class MenuStateTest : public ProgramTest {
protected:
    // The member menu_ exists by the time this body runs, so the recorder is in place before the
    // first line of a test.
    MenuStateTest() { prog().services.menu_bar = &menu_; }
    // Counts on past the first match, so a duplicate record shows up as 2.
    size_t records(int32_t tag) {
        size_t n = 0;
        for (const MenuCheckedRec& r : prog().menu.checked.each()) n += r.tag == tag;
        return n;
    }
    RecordingMenu menu_;
};

TEST_F(MenuStateTest, SwitchesStartAsTheMenuShowsThem) {
    for (int32_t tag : {10842, 10900, 10798}) EXPECT_EQ(menu_is_checked(prog(), tag), 1) << tag;
    for (int32_t tag : {10788, 10800, 10821, 10825, 10826, 10827, 10843, 10844, 10852, 10855, 10856, 10879, 10880,
                        10885, 10886, 10887, 10893, 10889, 10890, 10891, 10892, 10894, 10895, 10777})
        EXPECT_EQ(menu_is_checked(prog(), tag), 0) << tag;
    // The two lists above hold 3 + 24 = 27 tags, so this size is not simply the number of tags
    // read there.
    EXPECT_EQ(prog().menu.checkable.size(), 26u);
}

// menu_toggle returns the new state. Off is kept as the absence of a record, not as a record with
// a zero in it.
TEST_F(MenuStateTest, ToggleAndCheckKeepOneRecordPerTag) {
    EXPECT_EQ(menu_toggle(prog(), 10825), 1);
    EXPECT_EQ(records(10825), 1u);
    EXPECT_TRUE(menu_.checks[10825]);
    EXPECT_EQ(menu_toggle(prog(), 10825), 0);
    EXPECT_EQ(records(10825), 0u);
    EXPECT_FALSE(menu_.checks[10825]);
    // The second check must find the first one's record; appending again would give 2 here, and
    // one uncheck might then leave a record behind.
    menu_check(prog(), 10826, 1);
    menu_check(prog(), 10826, 1);
    EXPECT_EQ(records(10826), 1u);
    menu_check(prog(), 10827, 0);
    EXPECT_EQ(menu_is_checked(prog(), 10827), 0);
    // Any non-zero value shows the mark; only 1 makes it a switch that is on.
    menu_check(prog(), 10844, 2);
    EXPECT_TRUE(menu_.checks[10844]);
    EXPECT_EQ(menu_is_checked(prog(), 10844), 0);
}

TEST_F(MenuStateTest, RadioGroupsCheckOneAndRefuseATagOutsideTheGroup) {
    menu_check(prog(), 10879, 1);
    // The arguments are the first tag, the last tag and the tag to check. 10881 lies past the
    // group 10879 to 10880, and the refusal must come before the group is cleared, or the mark on
    // 10879 would be lost.
    EXPECT_FALSE(menu_check_radio(prog(), 10879, 10880, 10881));
    EXPECT_EQ(menu_is_checked(prog(), 10879), 1);
    EXPECT_TRUE(menu_check_radio(prog(), 10889, 10891, 10890));
    // The sum shows that exactly one of the three is on; the next line shows which.
    EXPECT_EQ(menu_is_checked(prog(), 10889) + menu_is_checked(prog(), 10890) + menu_is_checked(prog(), 10891), 1);
    EXPECT_EQ(menu_is_checked(prog(), 10890), 1);
}

// An offset of 0 has two meanings, the first item checked or none checked, so a caller that cares
// must ask menu_is_checked as well.
TEST_F(MenuStateTest, CheckedOffsetIsZeroForTheFirstAndForNone) {
    EXPECT_EQ(menu_checked_offset(prog(), 10879, 3), 0);
    menu_check(prog(), 10879, 1);
    EXPECT_EQ(menu_checked_offset(prog(), 10879, 3), 0);
    // This moves the mark from 10879 to 10880, one tag past the first, hence the offset 1.
    menu_check_radio(prog(), 10879, 10880, 10880);
    EXPECT_EQ(menu_checked_offset(prog(), 10879, 3), 1);
}

TEST_F(MenuStateTest, GreyingIsRecordedAndUndoneAllAtOnce) {
    // Id 0 addresses all items at once, and the call succeeds even when nothing is greyed.
    EXPECT_TRUE(menu_enable(prog(), 0, 1));
    EXPECT_TRUE(prog().menu.disabled.empty());
    menu_disable(prog(), 10761);
    EXPECT_EQ(menu_is_enabled(prog(), 10761), 0);
    EXPECT_FALSE(menu_.enabled(10761));
    EXPECT_TRUE(menu_enable(prog(), 10761, 1));
    EXPECT_EQ(menu_is_enabled(prog(), 10761), 1);
    EXPECT_FALSE(menu_enable(prog(), 10761, 2));
    // Greying 10762 twice and 10764 once leaves two records, since a tag is recorded once.
    menu_disable(prog(), 10762);
    menu_disable(prog(), 10762);
    menu_disable(prog(), 10764);
    EXPECT_EQ(prog().menu.disabled.size(), 2u);
    menu_enable(prog(), 0, 1);
    EXPECT_TRUE(prog().menu.disabled.empty());
    // Greying had sent false for these ids, so the recorder reads true only if the call with id 0
    // told the menu about each of them.
    EXPECT_TRUE(menu_.enabled(10762) && menu_.enabled(10764));
}

TEST_F(MenuStateTest, ATextWindowsMenuTakesTheMainMenusState) {
    RecordingMenu text_menu;
    menu_disable(prog(), 10746);
    menu_check(prog(), 10825, 1);
    menu_check(prog(), 10777, 1);
    menu_apply_to_menu(prog(), text_menu);
    EXPECT_FALSE(text_menu.enabled(10746));
    // Each tag is looked up in the stored state and in the menu passed in, so the two cannot drift
    // apart unnoticed.
    for (const MenuCheckedRec& r : prog().menu.tw_menu.each()) {
        EXPECT_EQ(menu_is_enabled(prog(), r.tag), 1) << r.tag;
        EXPECT_TRUE(text_menu.enabled(r.tag)) << r.tag;
    }
    for (const MenuCheckedRec& r : prog().menu.object_menu.each()) {
        EXPECT_EQ(menu_is_enabled(prog(), r.tag), 0) << r.tag;
        EXPECT_FALSE(text_menu.enabled(r.tag)) << r.tag;
    }
    EXPECT_TRUE(text_menu.checks[10825]);
    // Nothing in this test checks 10842. It starts on, which shows that initial marks are carried
    // over too.
    EXPECT_TRUE(text_menu.checks[10842]);
    EXPECT_FALSE(text_menu.checks[10826]);
    // The slide-show flag is no switch of a text window.
    EXPECT_EQ(text_menu.checks.count(10777), 0u);
}

TEST_F(MenuStateTest, TextWindowGreyingWithoutAFocusedTextWindowChangesNothing) {
    menu_tw_disable(prog(), 10746);
    // Looks at the map itself because enabled(10746) would also be true if nothing had been sent.
    EXPECT_TRUE(menu_.enabled_.empty());
    EXPECT_TRUE(prog().menu.disabled.empty());
}

// ---- the main menu refresh

class MenuRefreshTest : public CommandsTest {
protected:
    // Text left on the clipboard would enable 10763, and a remembered command 10760, so both are
    // emptied before a test expects them greyed.
    void SetUp() override {
        CommandsTest::SetUp();
        clip_clear();
        prog().registry.prev_cmd.clear();
    }
    void TearDown() override { clip_clear(); }
    QAction* action(int32_t id) { return window_->menus().action(id); }
    // Opens the Edit menu as the user does.
    void open_menu() { emit window_->menus().popup(10757)->aboutToShow(); }
    // Makes one undoable step that adds a shape. The step is opened before the record is appended
    // and committed after it, and the name given to commit is what the Undo item later shows.
    void shape_step(const std::string& name) {
        UndoStep step(prog());
        SRec s;
        s.id = 40;
        s.kind = 1;
        s.level = 1;
        s.right = 10;
        s.top = 10;
        prog().doc.s.append(s);
        // The step keeps what it made, marked.
        prog().registry.marked_shape.append(MarkedIdRec{s.id});
        step.commit(name);
        // Otherwise the refresh would see a marked shape as well as the undo step.
        prog().registry.marked_shape.clear();
    }
};

// The rows run in order on one program, and each lists just the items it is about. A row that
// touches further state needs a matching reset at the end of the loop.
TEST_F(MenuRefreshTest, ItemsFollowTheSituationWhenAMenuOpens) {
    struct Situation {
        const char* name;
        std::function<void()> make;
        std::vector<std::pair<int32_t, bool>> enabled;  // item -> enabled after the refresh
    };
    const std::vector<Situation> table = {
        {"a fresh document",
         [] {},
         {{10746, false}, {10758, false}, {10759, false}, {10760, false}, {10761, false}, {10762, false},
          {10764, false}, {10797, false}, {10763, false}, {10744, false}, {10745, false}, {10756, false},
          {10782, true}, {10793, false}, {10741, false}, {10873, false}, {10882, false}, {10765, false},
          {10773, false}, {10801, false}, {10766, true}, {10859, true}}},
        {"an object marked", [this] { add_object(1, "A"); mark(1); },
         {{10761, true}, {10762, true}, {10764, true}, {10797, true}}},
        {"a link marked", [this] { prog().registry.marked_link.append(MarkedLinkRec{1, 2}); },
         {{10761, true}, {10764, true}}},
        {"a changed document", [this] { file_mark_document_changed(prog()); }, {{10746, true}}},
        {"a changed, locked document",
         [this] {
             // The lock wins over the change: the row before enables 10746 for a changed document,
             // this one expects it greyed.
             doc_set_param(prog(), param_file_locked, 1);
             file_mark_document_changed(prog());
         },
         {{10746, false}}},
        {"a remembered command", [this] { prog().registry.prev_cmd.append(PrevCmdRec{10789}); },
         {{10760, true}}},
        {"level 2", [this] { view_set_position(prog(), 2, 0, 0); }, {{10793, true}}},
        {"text on the clipboard", [] { clip_set_text("idea"); }, {{10763, true}}},
        {"a picture on the clipboard", [] { clip_set_bitmap(QImage(4, 4, QImage::Format_RGB32)); },
         {{10763, true}}},
        {"an undo step", [this] { shape_step("Create Shape"); }, {{10758, true}, {10759, false}}},
        {"the Print dialog open",
         [this] { prog().registry.modelessdlg_inst.append(DialogInstRec{nullptr, dlg_print}); },
         {{10782, false}, {10783, false}, {10784, false}}},
    };
    for (const Situation& s : table) {
        SCOPED_TRACE(s.name);
        s.make();
        open_menu();
        for (const auto& [id, on] : s.enabled) {
            // Compares the stored state and the visible action, which the refresh has to keep in
            // step.
            EXPECT_EQ(menu_is_enabled(prog(), id), on ? 1 : 0) << id;
            EXPECT_EQ(action(id)->isEnabled(), on) << id;
        }
        // Back to the fresh document for the next row.
        prog().registry.marked_obj.clear();
        // No reset here takes back an undo step, so that row stands near the end; the Print row
        // after it does not look at 10758.
        prog().registry.marked_link.clear();
        prog().registry.prev_cmd.clear();
        prog().registry.modelessdlg_inst.clear();
        prog().doc.p.clear();
        file_clear_document_changed(prog());
        view_set_position(prog(), 1, 0, 0);
        clip_clear();
    }
}

// The menus keep the clipboard's answer for a turn of the event loop; a
// copy made in another program meanwhile still counts at once.
TEST_F(MenuRefreshTest, PasteFollowsTextAnotherProgramPutsOnTheClipboard) {
    open_menu();
    ASSERT_FALSE(action(10763)->isEnabled());
    // Goes straight to Qt instead of through clip_set_text, as another program's copy would. No
    // event loop turn is run in between, so the answer kept from the first opening has to be
    // dropped.
    QGuiApplication::clipboard()->setText(QStringLiteral("copied elsewhere"));
    open_menu();
    EXPECT_TRUE(action(10763)->isEnabled());
    QGuiApplication::clipboard()->clear();
    open_menu();
    EXPECT_FALSE(action(10763)->isEnabled());
}

TEST_F(MenuRefreshTest, UndoNamesTheLastStepAndKeepsItsTextWhenGreyed) {
    shape_step("Create Shape");
    open_menu();
    // Qt's menus show what follows the tab in the shortcut column.
    EXPECT_EQ(action(10758)->text().toStdString(), "Undo Create Shape\tCtr+Z");
    EXPECT_TRUE(action(10758)->isEnabled());
    send(10758);
    open_menu();
    EXPECT_EQ(action(10758)->text().toStdString(), "Undo Create Shape\tCtr+Z");
    EXPECT_FALSE(action(10758)->isEnabled());
    EXPECT_TRUE(action(10759)->isEnabled());
}

TEST_F(MenuRefreshTest, NoRefreshRunsWhileASlideShowRuns) {
    open_menu();
    ASSERT_FALSE(action(10761)->isEnabled());
    add_object(1, "A");
    mark(1);
    menu_check(prog(), mid_start_slideshow, 1);
    open_menu();
    // The marked object would enable 10761, so the action staying greyed shows that the refresh
    // was skipped.
    EXPECT_FALSE(action(10761)->isEnabled());
    menu_check(prog(), mid_start_slideshow, 0);
    open_menu();
    EXPECT_TRUE(action(10761)->isEnabled());
}

TEST_F(MenuRefreshTest, AKeyOfAGreyedItemFindsItUpToDate) {
    // The toolbar's button refresh after an edit brings the menu up to date
    // too; without it (a stand-in palette in the toolbar's place) only the
    // menu and its keys do.
    static NoPalette palette;  // outlives the program
    prog().services.palette = &palette;
    open_menu();
    ASSERT_FALSE(action(10758)->isEnabled());
    shape_step("Create Shape");
    window_->show();
    // The window asks whether a widget overrides Ctrl+Z before it looks the
    // key's item up.
    QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
    QApplication::sendEvent(window_.get(), &over);
    // No menu was opened since the step was made, so only the key can have enabled the item.
    EXPECT_TRUE(action(10758)->isEnabled());
    // After the undo, a key no item has refreshes nothing; Ctrl+Z again does.
    send(10758);
    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier);
    QApplication::sendEvent(window_.get(), &other);
    // The step is already undone, so this enabled state is out of date, which proves that the
    // unmatched key ran no refresh.
    EXPECT_TRUE(action(10758)->isEnabled());
    QApplication::sendEvent(window_.get(), &over);
    EXPECT_FALSE(action(10758)->isEnabled());
}

}  // namespace
}  // namespace vp::test
