// What a dialog sets live while it is open (the print preview's zoom and
// place, the zoom of the Zoom dialog, the background of the Background
// dialog, the levels of the Level dialog) is the dialog's until OK: every
// way the program closes or leaves the document ends such a dialog as its
// Cancel does before the document is asked about, so that a document the
// user has not changed is neither asked about nor written. What the user
// ticked in a dialog that keeps it until it closes (the Checklist dialog's
// marks, the Questions dialog's categories and subject) is stored by every
// way the program closes or leaves the document, and by every way the
// dialog ends by itself.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>

#include <ostream>
#include <string>
#include <vector>

#include "aids/checklist_state.h"
#include "aids/checklists.h"
#include "aidswin/advice_dialogs.h"
#include "app/asking_program.h"
#include "app/checklist_steps.h"
#include "dialog_driver.h"
#include "file_contents.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/history.h"
#include "outputwin/output_fixture.h"
#include "outputwin/print_dialog.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "store/params.h"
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
        for (int32_t id : {dlg_find_objects, dlg_zoom, dlg_background, dlg_checklist, dlg_questions})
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

// ---- the dialogs that keep what the user ticked

// A dialog that keeps what the user ticked in it until it closes, opened on
// the current document with its ticks made as the user makes them.
struct KeepingDialog {
    const char* name;
    int32_t dlg_id;
    // Whether what it keeps goes into the document (which is then asked
    // about) rather than into a file of the program's own.
    bool into_the_document;
    void (*open_and_tick)(DialogViewState& t);
    // What it kept is there: in the program's file, or in the document (in
    // its file when saved).
    void (*check_kept)(DialogViewState& t, bool saved);
};

// A way a dialog ends by itself; only_for: the dialog it belongs to (0:
// every one).
struct OwnEnding {
    const char* name;
    int32_t only_for;
    void (*act)(DialogViewState& t, Dialog& d);
};

struct KeepingRow {
    const KeepingDialog* dialog;
    const Way* way;            // the program closes or leaves the document
    const OwnEnding* ending;   // else: the dialog ends by itself
};

void PrintTo(const KeepingRow& row, std::ostream* os) {
    *os << row.dialog->name << " ended by " << (row.way ? row.way->name : row.ending->name);
}

class DialogKeepsTheTicks : public DialogViewState, public ::testing::WithParamInterface<KeepingRow> {};

// The shipped data files a dialog reads, in the program folder.
void data_files_in_the_program_folder(DialogViewState& t, std::initializer_list<const char*> names) {
    for (const char* name : names)
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(VORNPAD_DATA_DIR "/") + QString::fromUtf8(name),
                                to_qstring(t.path(name))))
            << name;
}

// The Checklist dialog opened on "Writing a Report", its line row ticked.
void tick_the_report(DialogViewState& t, int row) {
    t.send(mid_checklists);
    Dialog* d = t.modeless(dlg_checklist);
    ASSERT_TRUE(d);
    choose_text(*d, clist_descriptions, "Writing a Report");
    tick(*d, row);
}

// The Checklist dialog on "Writing a Report", two of its lines ticked.
void open_and_tick_a_checklist(DialogViewState& t) {
    data_files_in_the_program_folder(t, {"clist.kba", "report.l"});
    tick_the_report(t, 1);
    tick(*t.modeless(dlg_checklist), 4);
}

// The check-mark file, read as the next start reads it, holds the ticks.
void the_ticks_are_in_the_check_marks(DialogViewState& t, bool) {
    t.prog().checklists = std::make_unique<ChecklistState>();
    clist_load_marks(t.prog());
    const ClistChecksRec* report =
        t.prog().checklists->checks.first([](const ClistChecksRec& r) { return r.file == "report.l"; });
    ASSERT_TRUE(report) << "no marks of report.l in " << clist_marks_path(t.prog());
    EXPECT_EQ(report->rows, (std::vector<int32_t>{1, 4}));
}

const KeepingDialog checklist{"Checklist", dlg_checklist, false, open_and_tick_a_checklist,
                              the_ticks_are_in_the_check_marks};
// The Checklist dialog opened again after the Checklist Editor, reached by
// Advance, has added a checklist (which moves the remembered row): line 1
// ticked before Advance, line 4 after.
const KeepingDialog checklist_after_the_editor{
    "ChecklistAfterTheEditor", dlg_checklist, false,
    [](DialogViewState& t) {
        data_files_in_the_program_folder(t, {"clist.kba", "report.l"});
        tick_the_report(t, 1);
        add_a_checklist_in_the_editor(*t.modeless(dlg_checklist));
        ASSERT_FALSE(t.modeless(dlg_checklist));
        tick_the_report(t, 4);
    },
    the_ticks_are_in_the_check_marks};
// The Questions dialog with the category Event ticked and a subject typed.
const KeepingDialog questions{"Questions", dlg_questions, true,
                              [](DialogViewState& t) {
                                  data_files_in_the_program_folder(t, {"question.kba"});
                                  t.send(mid_questions);
                                  Dialog* d = t.modeless(dlg_questions);
                                  ASSERT_TRUE(d);
                                  click(*d, quest_first_category);
                                  type(*d, quest_subject, "Plan");
                              },
                              [](DialogViewState& t, bool saved) {
                                  if (!saved) {
                                      EXPECT_EQ(doc_get_param(t.prog().doc, param_questions_display), 1);
                                      EXPECT_EQ(doc_get_value(t.prog().doc, value_question_topic), "Plan");
                                      return;
                                  }
                                  const std::string text = file_contents(t.plan_).value_or("<missing>");
                                  EXPECT_NE(text.find("p_(334,1)"), std::string::npos) << text;
                                  EXPECT_NE(text.find("q_(30,\"Plan\")"), std::string::npos) << text;
                              }};
const KeepingDialog* const keeping_dialogs[] = {&checklist, &checklist_after_the_editor, &questions};

void press_escape(DialogViewState&, Dialog& d) {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&d, &esc);
}

const OwnEnding own_endings[] = {
    {"CloseOrCancel", 0, [](DialogViewState&, Dialog& d) { click(d, 2); }},
    {"Escape", 0, press_escape},
    {"ItsCloseBox", 0, [](DialogViewState&, Dialog& d) { EXPECT_TRUE(d.close()); }},
    // Advance, then the editor cancelled.
    {"AdvanceThenCancel", dlg_checklist,
     [](DialogViewState&, Dialog& d) { in_the_editor(d, [](Dialog& editor) { click(editor, 2); }); }},
    // Edit... opens the question file in a text window.
    {"Edit", dlg_questions, [](DialogViewState&, Dialog& d) { click(d, quest_edit); }},
};

std::vector<KeepingRow> keeping_rows() {
    std::vector<KeepingRow> out;
    for (const KeepingDialog* d : keeping_dialogs) {
        for (const Way* w : ways) out.push_back(KeepingRow{d, w, nullptr});
        for (const OwnEnding& e : own_endings)
            if (e.only_for == 0 || e.only_for == d->dlg_id) out.push_back(KeepingRow{d, nullptr, &e});
    }
    return out;
}

// Ticks made in each dialog, then each way the program closes or leaves
// the document, and each way the dialog ends by itself: the dialog is gone
// and what was ticked is kept. The check marks are written, the document
// untouched and asked nothing; the question categories go into the
// document, which the program's ways then ask about (Yes writes them).
TEST_P(DialogKeepsTheTicks, EveryWayItEndsStoresThem) {
    const KeepingRow& row = GetParam();
    const KeepingDialog& dialog = *row.dialog;
    const std::string target = row.way ? row.way->prepare(*this) : Ways::plan_alone(*this);
    ASSERT_EQ(current(), plan_);
    QCoreApplication::processEvents();
    ASSERT_FALSE(file_document_changed(prog()));
    dialog.open_and_tick(*this);
    ASSERT_TRUE(modeless(dialog.dlg_id)) << dialog.name << " did not open";
    boxes().shown.clear();
    boxes().answers = {msg_answer_yes};

    if (row.way) {
        row.way->act(*this);
    } else {
        row.ending->act(*this, *modeless(dialog.dlg_id));
    }
    QCoreApplication::processEvents();

    EXPECT_FALSE(modeless(dialog.dlg_id));
    const bool asked = dialog.into_the_document && row.way;
    EXPECT_EQ(boxes().texts(), asked ? std::vector<std::string>{"File plan.vrn has been changed, save it?"}
                                     : std::vector<std::string>{});
    if (!dialog.into_the_document) EXPECT_EQ(file_contents(plan_).value_or("<missing>"), plan_bytes_);
    if (row.way) {
        switch (row.way->leaves) {
        case Leaves::program: EXPECT_TRUE(window_->is_destroyed()); break;
        case Leaves::document: EXPECT_EQ(current(), target); break;
        case Leaves::nothing: EXPECT_EQ(current(), plan_); break;
        }
    }
    // Where the document was asked about, Yes saved it with what was ticked;
    // else the document holds it, changed.
    if (dialog.into_the_document && !asked) EXPECT_TRUE(file_document_changed(prog()));
    dialog.check_kept(*this, asked);
}

INSTANTIATE_TEST_SUITE_P(EveryKeepingDialogEveryWay, DialogKeepsTheTicks, ::testing::ValuesIn(keeping_rows()),
                         [](const ::testing::TestParamInfo<KeepingRow>& info) {
                             return std::string(info.param.dialog->name) + "_" +
                                    (info.param.way ? info.param.way->name : info.param.ending->name);
                         });

// The Checklist and Questions dialogs opened on a document the user has not
// changed and left as they opened: Exit asks nothing and the document keeps
// its bytes.
TEST_F(DialogViewState, DialogsThatKeepTicksOpenedAndLeftAsTheyWereAskNothingAtExit) {
    data_files_in_the_program_folder(*this, {"clist.kba", "question.kba"});
    open(plan_);
    QCoreApplication::processEvents();
    ASSERT_FALSE(file_document_changed(prog()));
    send(mid_checklists);
    send(mid_questions);
    ASSERT_TRUE(modeless(dlg_checklist));
    ASSERT_TRUE(modeless(dlg_questions));
    boxes().shown.clear();
    boxes().answers = {msg_answer_yes};
    send(mid_exit);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_->is_destroyed());
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{});
    EXPECT_EQ(file_contents(plan_).value_or("<missing>"), plan_bytes_);
}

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
