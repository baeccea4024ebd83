// Help access: the control-context map, the help window reached from the
// Help menu, F1 in a dialog and the training-card links.
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>

#include "app/help_access.h"
#include "app/shell_parts.h"
#include "commands/commands_fixture.h"
#include "app/help_viewer.h"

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
