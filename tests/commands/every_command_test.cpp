#include <QApplication>
#include <QTimer>

#include "commands_fixture.h"
#include "platform/desktop_open.h"
#include "view/window_readers.h"

namespace vp::test {

TEST(CommandTable, EveryMenuIdHasAClauseOrIsLeftToTheTextWindowsOrIsNeverHandled) {
    // The text windows' own commands, and Open (Hold), Network Session and
    // Network Settings, which nothing handles.
    const std::vector<int32_t> text_window_only = {10741, 10765, 10773, 10774, 10775,
                                                   10804, 10805, 10806, 10873, 10882};
    for (int32_t id : cmd_menu_ids()) {
        bool taken = false;
        for (const CommandClause& c : cmd_clauses()) taken = taken || (id >= c.first_id && id <= c.last_id);
        const bool text_only = std::find(text_window_only.begin(), text_window_only.end(), id) != text_window_only.end();
        EXPECT_NE(taken, text_only) << id;
    }
    EXPECT_EQ(cmd_menu_ids().size(), 158u);
}

// The desktop's opener stood in for while it lives: Open Vornpad Web and
// Mail to Vornpad would start the desktop's own, which opens a browser and,
// without one, reports its failure from the event loop of a later test.
struct StandInOpener {
    StandInOpener() {
        desktop_set_opener([this](const std::string& url, const DesktopFailure&) { return urls.push_back(url), true; });
    }
    ~StandInOpener() { desktop_set_opener({}); }
    std::vector<std::string> urls;
};

TEST_F(CommandsTest, EveryMenuCommandRunsOnASmallDocumentWithoutHanging) {
    StandInOpener opener;
    add_object(1, "Alpha");
    add_object(2, "Beta", 2);
    mark(1);
    ModalCloser closer;
    std::vector<int32_t> ids = cmd_menu_ids();
    // Exit last: it ends the window.
    ids.erase(std::find(ids.begin(), ids.end(), 10751));
    ids.push_back(10751);
    for (int32_t id : ids) {
        ASSERT_FALSE(window_->is_destroyed()) << id;
        // The commands changed the document (Links Hidden, for one): Exit
        // asks to save it, and No ends the program.
        if (id == mid_exit) boxes().answers.push_back(msg_answer_no);
        send(id);
    }
    EXPECT_TRUE(window_->is_destroyed());
    // The modal dialogs of Level, Clear, Snap, Shift, Information, More
    // Files, Files and Encrypt/Decrypt were met and closed.
    EXPECT_GE(closer.closed, 8);
    EXPECT_EQ(opener.urls, (std::vector<std::string>{"https://vornpad.org/", "mailto:feedback@vornpad.org"}));
}

// Background and Palette 1 keep the current document and show no message
// box; every clause that goes through an interface names its service.
TEST_F(CommandsTest, BackgroundAndPaletteKeepTheDocumentAndEveryInterfaceClauseNamesItsService) {
    const std::vector<int32_t> ids = {10780, 10889};
    const std::string before = current();
    for (int32_t id : ids) {
        send(id);
        EXPECT_TRUE(boxes().shown.empty()) << id;
    }
    EXPECT_EQ(current(), before);
    for (const CommandClause& c : cmd_clauses())
        if (c.connection == Connection::interface) EXPECT_NE(std::string(c.through), "") << c.command;
    // A row a window library fills names the library and what it calls.
    for (const CommandClause& c : cmd_clauses()) {
        if (c.connection != Connection::installed) continue;
        EXPECT_EQ(c.run, nullptr) << c.command;
        ASSERT_NE(c.owner, nullptr) << c.command;
        EXPECT_NE(std::string(c.owner), "commands") << c.command;
        EXPECT_NE(std::string(c.through), "") << c.command;
    }
}

}  // namespace vp::test
