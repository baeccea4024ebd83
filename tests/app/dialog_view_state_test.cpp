// What a dialog sets live while it is open (the print preview's zoom and
// place, the zoom of the Zoom dialog, the background of the Background
// dialog, the levels of the Level dialog) is the dialog's until OK: every
// way the program closes or leaves the document ends such a dialog as its
// Cancel does before the document is asked about, so that a document the
// user has not changed is neither asked about nor written.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include <ostream>
#include <string>
#include <vector>

#include "app/asking_program.h"
#include "dialog_driver.h"
#include "file_contents.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/history.h"
#include "outputwin/output_fixture.h"
#include "outputwin/print_dialog.h"
#include "store/changed_flag.h"
#include "view/window_readers.h"

namespace vp::test {
namespace {

// Controls the rows choose in: the Zoom dialog's zoom list, the Background
// dialog's background colour list and the Level dialog's count of lower
// levels shown.
constexpr int zoom_list = 10056;
constexpr int background_colour_list = 10587;
constexpr int lower_levels_list = 10605;

class DialogViewState : public OutputTest {
public:
    // What the rows below use of the fixture.
    using OutputTest::boxes;
    using OutputTest::choosers_;
    using OutputTest::current;
    using OutputTest::path;
    using OutputTest::prog;
    using OutputTest::send;
    using OutputTest::window_;

    void SetUp() override {
        OutputTest::SetUp();
        window_->resize(900, 700);
        window_->show();
        ASSERT_TRUE(QDir(home_.path()).mkpath("work"));
        plan_ = path("work/plan.vrn");
        other_ = path("work/other.vrn");
        file_write_whole_text(plan_, small_document_text({small_document_object(1, "One", 1),
                                                          small_document_object(2, "Two", 1),
                                                          small_document_object(3, "Three", 2)}));
        file_write_whole_text(other_, small_document_text({small_document_object(1, "Else", 1)}));
        plan_bytes_ = file_contents(plan_).value_or("<missing>");
    }
    void TearDown() override {
        for (int32_t id : {dlg_find_objects, dlg_zoom, dlg_background})
            for (QWidget* w : app_find_modeless_dialogs(prog(), id)) Dialog::of(w)->destroy();
        OutputTest::TearDown();
    }

    void open(const std::string& name) { ASSERT_EQ(file_open_document(prog(), name), OpenResult::opened); }
    // The open modeless dialog of the resource, or null.
    Dialog* modeless(int32_t dlg_id) {
        const std::vector<QWidget*> open = app_find_modeless_dialogs(prog(), dlg_id);
        return open.empty() ? nullptr : Dialog::of(open.front());
    }
    // The recent-file item that opens name; 0 when none does.
    int32_t recent_item_of(const std::string& name) {
        for (int32_t id = mid_recent_first; id <= mid_recent_last; ++id)
            if (file_recent_file_name(prog(), id) == name) return id;
        return 0;
    }

    std::string plan_, other_, plan_bytes_;
};

// A dialog that sets the view live, opened on the current document, with
// one change made in it as the user makes it.
struct LiveDialog {
    const char* name;
    int32_t dlg_id;
    void (*open_and_change)(DialogViewState& t, Dialog*& d);
};

// A way the program closes, or leaves the current document for another one.
enum class Leaves { program, document, nothing };
struct Way {
    const char* name;
    Leaves leaves;
    // Opens plan.vrn with the history the way needs; answers the document
    // the way goes to (empty when the program closes or the document stays).
    std::string (*prepare)(DialogViewState& t);
    void (*act)(DialogViewState& t);
};

struct Row {
    const LiveDialog* dialog;
    const Way* way;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.dialog->name << " ended by " << row.way->name; }

class DialogViewStateTable : public DialogViewState, public ::testing::WithParamInterface<Row> {};

// ---- the dialogs

const LiveDialog print_preview{"PrintPreview", dlg_print, [](DialogViewState& t, Dialog*& d) {
                                   t.send(mid_print);
                                   d = t.modeless(dlg_print);
                                   if (d) choose_text(*d, print_scale_box, "50");
                               }};
const LiveDialog zoom{"Zoom", dlg_zoom, [](DialogViewState& t, Dialog*& d) {
                          t.send(mid_zoom);
                          d = t.modeless(dlg_zoom);
                          if (d) choose_text(*d, zoom_list, "50");
                      }};
const LiveDialog background{"Background", dlg_background, [](DialogViewState& t, Dialog*& d) {
                                t.send(mid_background);
                                d = t.modeless(dlg_background);
                                if (d) choose(*d, background_colour_list, 5);
                            }};
const LiveDialog* const live_dialogs[] = {&print_preview, &zoom, &background};

// ---- the ways

struct Ways {
    static std::string plan_alone(DialogViewState& t) {
        t.open(t.plan_);
        return {};
    }
    // other.vrn and then plan.vrn were opened: Back and the recent list lead
    // to other.vrn.
    static std::string after_other(DialogViewState& t) {
        t.open(t.other_);
        t.open(t.plan_);
        return t.other_;
    }
    static std::string to_other(DialogViewState& t) {
        t.open(t.plan_);
        return t.other_;
    }
};

const Way close_box{"CloseBox", Leaves::program, Ways::plan_alone,
                    [](DialogViewState& t) { EXPECT_TRUE(t.window_->close()); }};
const Way file_exit{"FileExit", Leaves::program, Ways::plan_alone, [](DialogViewState& t) { t.send(mid_exit); }};
const Way file_new{"FileNew", Leaves::document,
                   [](DialogViewState& t) {
                       // The untitled document exists, so that New asks nothing of its own.
                       const std::string untitled = file_program_dir_path(t.prog(), untitled_document);
                       file_write_whole_text(untitled, small_document_text({}));
                       t.open(t.plan_);
                       return untitled;
                   },
                   [](DialogViewState& t) { t.send(mid_new); }};
const Way file_open{"FileOpen", Leaves::document, Ways::to_other, [](DialogViewState& t) {
                        t.choosers_->files = {t.other_};
                        t.send(mid_open);
                    }};
const Way home{"Home", Leaves::document,
               [](DialogViewState& t) {
                   t.open(t.plan_);
                   return t.path("index.vrn");
               },
               [](DialogViewState& t) { t.send(mid_home); }};
const Way back{"Back", Leaves::document, Ways::after_other, [](DialogViewState& t) { t.send(mid_back); }};
const Way forward{"Forward", Leaves::document,
                  [](DialogViewState& t) {
                      t.open(t.plan_);
                      t.open(t.other_);
                      t.send(mid_back);
                      EXPECT_EQ(t.current(), t.plan_);
                      return t.other_;
                  },
                  [](DialogViewState& t) { t.send(mid_forward); }};
const Way recent_file{"RecentFile", Leaves::document, Ways::after_other, [](DialogViewState& t) {
                          const int32_t item = t.recent_item_of(t.other_);
                          ASSERT_NE(item, 0);
                          t.send(item);
                      }};
const Way another_copy{"AnotherCopysOpenRequest", Leaves::document, Ways::to_other, [](DialogViewState& t) {
                           DdeServer* server = t.window_->dde_server();
                           ASSERT_TRUE(server);
                           AskingProgram asker(server->socket_path(), open_command(t.other_), true);
                           ASSERT_TRUE(serve_until([&] { return asker.finished(); }));
                           EXPECT_EQ(asker.answer(), dde_fack);
                       }};
// The question before Find Objects, whose document stays open.
const Way find_objects{"FindObjects", Leaves::nothing, Ways::plan_alone,
                       [](DialogViewState& t) {
                           t.send(mid_find_objects);
                           EXPECT_TRUE(t.modeless(dlg_find_objects));
                       }};
const Way* const ways[] = {&close_box, &file_exit, &file_new,     &file_open,    &home,
                           &back,      &forward,   &recent_file, &another_copy, &find_objects};

std::vector<Row> rows() {
    std::vector<Row> out;
    for (const LiveDialog* d : live_dialogs)
        for (const Way* w : ways) out.push_back(Row{d, w});
    return out;
}

// Each dialog changes the view of a document the user has not changed, and
// each way of closing or leaving it follows: no question is asked, the
// dialog is gone, the way goes ahead and the document's file keeps its
// bytes. Should the question come, Yes would write what the dialog set.
TEST_P(DialogViewStateTable, EndsTheDialogAsCancelBeforeTheDocumentIsJudged) {
    const Row& row = GetParam();
    const std::string target = row.way->prepare(*this);
    ASSERT_EQ(current(), plan_);
    QCoreApplication::processEvents();
    ASSERT_FALSE(file_document_changed(prog()));
    Dialog* dialog = nullptr;
    row.dialog->open_and_change(*this, dialog);
    ASSERT_TRUE(dialog) << row.dialog->name << " did not open";
    // The view the dialog set differs from the document's file while it is open.
    ASSERT_TRUE(file_document_changed(prog()));
    boxes().shown.clear();
    boxes().answers = {msg_answer_yes};

    row.way->act(*this);
    QCoreApplication::processEvents();

    EXPECT_EQ(boxes().texts(), std::vector<std::string>{});
    EXPECT_EQ(file_contents(plan_).value_or("<missing>"), plan_bytes_);
    EXPECT_FALSE(modeless(row.dialog->dlg_id));
    switch (row.way->leaves) {
    case Leaves::program: EXPECT_TRUE(window_->is_destroyed()); break;
    case Leaves::document: EXPECT_EQ(current(), target); break;
    case Leaves::nothing:
        EXPECT_EQ(current(), plan_);
        EXPECT_FALSE(file_document_changed(prog()));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLiveDialogEveryWay, DialogViewStateTable, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.dialog->name) + "_" + info.param.way->name;
                         });

// The Level dialog is modal: the program's commands and the main window's
// close box wait while it runs, and so does another copy's request, which
// goes ahead once the dialog has been cancelled, asking nothing.
TEST_F(DialogViewState, AnotherCopysRequestWaitsForTheLevelDialogAndAsksNothingAfterItsCancel) {
    open(plan_);
    QCoreApplication::processEvents();
    ASSERT_FALSE(file_document_changed(prog()));
    DdeServer* server = window_->dde_server();
    ASSERT_TRUE(server);
    std::unique_ptr<AskingProgram> asker;
    const bool acted = when_modal_up(
        dlg_level,
        [&](Dialog& d) {
            choose(d, lower_levels_list, 2);
            EXPECT_TRUE(file_document_changed(prog()));
            asker = std::make_unique<AskingProgram>(server->socket_path(), open_command(other_), true);
            EXPECT_TRUE(serve_until([&] { return server->waiting() == 1; }));
            EXPECT_EQ(current(), plan_);
            EXPECT_TRUE(boxes().shown.empty());
            click(d, 2);
        },
        [&] { send(mid_level); });
    ASSERT_TRUE(acted);
    ASSERT_TRUE(asker);
    boxes().answers = {msg_answer_yes};
    ASSERT_TRUE(serve_until([&] { return asker->finished(); }));
    EXPECT_EQ(asker->answer(), dde_fack);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{});
    EXPECT_EQ(current(), other_);
    EXPECT_EQ(file_contents(plan_).value_or("<missing>"), plan_bytes_);
}

}  // namespace
}  // namespace vp::test
