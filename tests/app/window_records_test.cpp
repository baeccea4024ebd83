// The registry's window records follow the windows: closing the program's
// windows in any order leaves no record that names a window that is gone,
// and a record that outlives its window reads as no window at all.
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/object_actions.h"
#include "commands/commands_fixture.h"
#include "objects/object_tables.h"
#include "store/access.h"

namespace vp::test {
namespace {

// The kinds of records that hold a window whose window is gone.
std::vector<std::string> stale_records(const Registry& g) {
    std::vector<std::string> stale;
    auto check = [&stale](const auto& table, const char* kind) {
        for (const auto& r : table.each())
            if (!r.window) stale.emplace_back(kind);
    };
    check(g.tw_inst, "tw_inst");
    check(g.main_inst, "main_inst");
    check(g.modelessdlg_inst, "modelessdlg_inst");
    check(g.modaldlg_inst, "modaldlg_inst");
    check(g.status_inst, "status_inst");
    check(g.textbox_inst, "textbox_inst");
    check(g.tbar_inst, "tbar_inst");
    check(g.toolbox_inst, "toolbox_inst");
    check(g.focused_tw, "focused_tw");
    return stale;
}

// Frees the windows whose deletion was posted.
void free_posted() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

enum class Small { text_window, dialog, label_box };

class WindowRecordsTest : public CommandsTest {
protected:
    // Opens the zoom dialog, an object's text window and the label box on
    // that object, and answers each as a window.
    std::array<QWidget*, 3> open_small_windows() {
        add_object(1, "Idea");
        JRec o = *doc_get_object(prog().doc, 1);
        o.action = action_open_hypertext;
        o.ext = "text";
        o.shape = obj_shape_box;
        doc_set_object(prog(), o);
        send(mid_zoom);
        EXPECT_TRUE(act_perform_object_action(prog(), action_open_hypertext, 1, ""));
        EXPECT_TRUE(act_perform_object_action(prog(), action_change_id, 1, ""));
        const DialogInstRec* d = prog().registry.modelessdlg_inst.first();
        const TextWindowRec* t = prog().registry.tw_inst.first();
        const TextboxInstRec* b = prog().registry.textbox_inst.first();
        if (!d || !t || !b) return {};
        return {t->window, d->window, b->window};
    }
};

TEST_F(WindowRecordsTest, ClosingTheWindowsInEveryOrderLeavesNoStaleRecord) {
    std::array<Small, 3> order{Small::text_window, Small::dialog, Small::label_box};
    do {
        std::string trace;
        for (Small s : order) trace += std::to_string(int(s));
        SCOPED_TRACE("closing order " + trace);
        const std::array<QWidget*, 3> windows = open_small_windows();
        ASSERT_TRUE(windows[0] && windows[1] && windows[2]);
        for (Small s : order) {
            windows[size_t(s)]->close();
            free_posted();
            EXPECT_EQ(stale_records(prog().registry), std::vector<std::string>());
        }
        EXPECT_TRUE(prog().registry.tw_inst.empty());
        EXPECT_TRUE(prog().registry.focused_tw.empty());
        EXPECT_TRUE(prog().registry.modelessdlg_inst.empty());
        EXPECT_TRUE(prog().registry.textbox_inst.empty());
        prog().doc.j.clear();
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(WindowRecordsTest, ClosingTheMainWindowFirstLeavesNoRecordOfAnyWindow) {
    const std::array<QWidget*, 3> windows = open_small_windows();
    ASSERT_TRUE(windows[0] && windows[1] && windows[2]);
    EXPECT_TRUE(window_->close());
    free_posted();
    EXPECT_EQ(stale_records(prog().registry), std::vector<std::string>());
    EXPECT_TRUE(prog().registry.tw_inst.empty());
    // The windows inside the main window go with it.
    window_.reset();
    free_posted();
    EXPECT_EQ(stale_records(prog().registry), std::vector<std::string>());
    EXPECT_TRUE(prog().registry.main_inst.empty());
    EXPECT_TRUE(prog().registry.textbox_inst.empty());
    EXPECT_TRUE(prog().registry.status_inst.empty());
    EXPECT_TRUE(prog().registry.tbar_inst.empty());
}

TEST(WindowRefTest, ARecordWhoseWindowIsDestroyedNamesNoWindow) {
    auto w = std::make_unique<QWidget>();
    QWidget* raw = w.get();
    const TextWindowRec r{w.get(), 3, 1};
    EXPECT_EQ(r.window, raw);
    EXPECT_TRUE(r.window);
    w.reset();
    EXPECT_EQ(r.window.get(), nullptr);
    EXPECT_FALSE(r.window);
    EXPECT_EQ(r, (TextWindowRec{nullptr, 3, 1}));
}

}  // namespace
}  // namespace vp::test
