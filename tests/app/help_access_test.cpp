// Help access: the control-context map, the help window reached from the
// Help menu, F1 in a dialog and in every other kind of window, and the
// training-card links.
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextBrowser>
#include <QUrl>

#include "app/help_access.h"
#include "app/shell_parts.h"
#include "commands/commands_fixture.h"
#include "app/help_viewer.h"
#include "files/text_file_window_service.h"
#include "furniture/label_box.h"
#include "view/label_box_service.h"
#include "objects/objects_state.h"
#include "store/access.h"
#include "textwin/hyper_editor.h"
#include "textwin/rich_window.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"

// Qt's GUI library gives its own test tools this way of typing a key as the
// window system delivers it: the focus widget is asked whether it overrides
// the key, then the shortcuts of the active window are tried; true when one
// of them took the key, which then never comes as a key press.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

namespace vp::test {

TEST(HelpContexts, AControlFindsItsContextByRunThenByRowElseZero) {
    HelpData data;
    help_read_data(std::string(VORNPAD_DATA_DIR) + "/help", data);
    struct Case {
        int32_t control;
        int32_t context;
    };
    const std::vector<Case> cases = {
        {1, 11},       {2, 12},        {10507, 309},  {10505, 307}, {10509, 311}, {10512, 89},
        {10557, 32},   {10572, 32},    {10113, 279},  {10056, 13},  {10576, 9},   {10232, 2},
        {10215, 322},  {99999, 0},     {0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(help_context_of(data, c.control), c.context) << c.control;
}

class HelpAccessTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        prog().shipped_dir = VORNPAD_DATA_DIR;
    }
    HelpViewer* viewer() { return prog().services.help_access->viewer(); }
};

TEST_F(HelpAccessTest, HelpMenuItemsOpenTheirTopicsInTheHelpWindow) {
    struct Case {
        int32_t id;
        std::string page;
    };
    const std::vector<Case> cases = {{mid_help_topics, "contents.html"}, {mid_help_glossary, "glossary.html"},
                                     {mid_help_tutorial, "tutorial.html"}, {mid_help_how_to, "howto.html"},
                                     {mid_help_new, "new.html"}};
    for (const Case& c : cases) {
        send(c.id);
        ASSERT_NE(viewer(), nullptr);
        EXPECT_TRUE(viewer()->isVisible());
        EXPECT_EQ(viewer()->current_page(), c.page);
    }
}

TEST_F(HelpAccessTest, AKeywordOpensItsTopicAndAnUnknownOneTheIndex) {
    ASSERT_TRUE(prog().services.help_access->show_keyword("zoom dialog"));
    EXPECT_EQ(viewer()->current_page(), "zoom.html");
    prog().services.help_access->show_keyword("no such keyword at all");
    EXPECT_EQ(viewer()->current_page(), "index.html");
}

TEST_F(HelpAccessTest, F1InTheZoomDialogOpensItsPage) {
    send(mid_zoom);
    const DialogInstRec* open = prog().registry.modelessdlg_inst.first();
    ASSERT_NE(open, nullptr);
    Dialog* d = Dialog::of(open->window);
    ASSERT_NE(d, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(d->control(d->control_ids().front()), &press);
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(viewer()->current_page(), "zoom.html");
    d->destroy();
}

// F1 typed into focus, a widget of the window made the active one.
void type_f1(QWidget* focus) {
    QWidget* window = focus->window();
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    focus->setFocus();
    if (qt_sendShortcutOverrideEvent(focus, 0, Qt::Key_F1, Qt::NoModifier)) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
}

TEST_F(HelpAccessTest, F1OpensThePageOfTheWindowThatHasTheFocus) {
    add_object(1, "Plan");
    add_object(2, "Notes");
    JRec rich = *doc_get_object(prog().doc, 2);
    rich.action = action_open_richtext;
    rich.ext = "{\\rtf1\\ansi notes}";
    prog().doc.j.remove_all([](const JRec& r) { return r.id == 2; });
    prog().doc.j.append(rich);
    // The main window: its Help Topics, the contents.
    type_f1(window_->centralWidget());
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(viewer()->current_page(), "contents.html");
    // A text window: the text windows' page, not the contents.
    viewer()->show_topic(3);
    prog().services.text_file_windows->tw_open(1, "", 1);
    TextWindow* text = tw_window_of(prog().registry.tw_inst.last()->window);
    ASSERT_NE(text, nullptr);
    type_f1(&text->editor());
    EXPECT_EQ(viewer()->current_page(), "text-windows.html");
    // A rich text window: the rich text page.
    prog().services.text_file_windows->rich_open(2, rich.ext, 0);
    RichWindow* rich_window = rich_window_of(prog().registry.tw_inst.last()->window);
    ASSERT_NE(rich_window, nullptr);
    type_f1(&rich_window->control());
    EXPECT_EQ(viewer()->current_page(), "rich-text.html");
    // The help window: the page that tells how the help is used.
    type_f1(viewer());
    EXPECT_EQ(viewer()->current_page(), "menu-help.html");
    // The label box in the main window: its own page.
    ASSERT_TRUE(prog().services.label_box->textbox_open(nullptr, label_box_object, 1, 0, false));
    LabelBoxWindow* box = window_->findChild<LabelBoxWindow*>();
    ASSERT_NE(box, nullptr);
    type_f1(box->edit());
    EXPECT_EQ(viewer()->current_page(), "label-box.html");
    // The pages exist under those names.
    for (const std::string& page : {"text-windows.html", "rich-text.html", "menu-help.html", "label-box.html"})
        EXPECT_TRUE(QFileInfo::exists(QString(VORNPAD_DATA_DIR) + "/help/" + to_qstring(page))) << page;
}

TEST_F(HelpAccessTest, LinksFollowPagesAndCardsOnlyAndARequestAboutAMenuItemIsDeclined) {
    send(mid_help_topics);
    viewer()->follow(QUrl("zoom.html"));
    EXPECT_EQ(viewer()->current_page(), "zoom.html");
    viewer()->follow(QUrl("../../etc/passwd"));
    viewer()->follow(QUrl("file:///etc/hosts"));
    viewer()->follow(QUrl("javascript:alert(1)"));
    EXPECT_EQ(viewer()->current_page(), "zoom.html");
    file_write_whole_text(path("link.vrn"), util_format(new_document_template, {format_release_current}));
    viewer()->follow(QUrl("card:101"));
    EXPECT_EQ(current(), path("link.vrn"));
    EXPECT_FALSE(prog().services.help_access->context_popup(help_request(0, 5)));
}

}  // namespace vp::test
