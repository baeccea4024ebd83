// What a dialog sets live while it is open (the print preview's zoom and
// place, the zoom of the Zoom dialog, the background of the Background
// dialog, the levels of the Level dialog) is the dialog's until OK: it never
// counts as a change of the document and no write of the document holds
// it. Every way the program closes or leaves the document ends such a
// dialog as its Cancel does once the close goes ahead, so that a document
// the user has not changed is neither asked about nor written; a close
// cancelled at the question leaves the dialog open with all it shows.
// What the user ticked in a dialog that keeps it until it closes (the
// Checklist dialog's marks, the Questions dialog's categories and subject) is
// stored before the document is asked about, by every way the program
// closes or leaves the document, and by every way the dialog ends by
// itself; a close cancelled at the question leaves the dialog open, what it
// stored kept.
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
#include "commands/menu_refresh.h"
#include "files/save.h"
#include "files/settings.h"
#include "furniture/toolbar_model.h"
#include "view/view_widget.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "store/params.h"
#include "util/format.h"
#include "view/view_position.h"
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

    // The document's question, as plan.vrn is asked about.
    static std::vector<std::string> plan_question() {
        return {util_format_name(save_question_format, "plan.vrn")};
    }
    // The way acted on, its question answered Cancel: the question came
    // and nothing went ahead nor was written.
    void cancel_at_the_question(void (*act)(DialogViewState&)) {
        boxes().shown.clear();
        boxes().answers = {msg_answer_cancel};
        act(*this);
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes().texts(), plan_question());
        EXPECT_FALSE(window_->is_destroyed());
        EXPECT_EQ(current(), plan_);
        EXPECT_FALSE(modeless(dlg_find_objects));
        EXPECT_EQ(file_contents(plan_).value_or("<missing>"), plan_bytes_);
    }

    std::string plan_, other_, plan_bytes_;
};

// A dialog that sets the view live, opened on the current document, with
// one change made in it as the user makes it.
struct LiveDialog {
    const char* name;
    int32_t dlg_id;
    void (*open_and_change)(DialogViewState& t, Dialog*& d);
    // What the change shows while the dialog is open.
    std::string (*shown)(DialogViewState& t);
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

std::string zoom_shown(DialogViewState& t) {
    return "zoom " + std::to_string(view_get_position(t.prog()).zoom_percent);
}

const LiveDialog print_preview{"PrintPreview", dlg_print,
                               [](DialogViewState& t, Dialog*& d) {
                                   t.send(mid_print);
                                   d = t.modeless(dlg_print);
                                   if (d) choose_text(*d, print_scale_box, "50");
                               },
                               zoom_shown};
const LiveDialog zoom{"Zoom", dlg_zoom,
                      [](DialogViewState& t, Dialog*& d) {
                          t.send(mid_zoom);
                          d = t.modeless(dlg_zoom);
                          if (d) choose_text(*d, zoom_list, "50");
                      },
                      zoom_shown};
const LiveDialog background{"Background", dlg_background,
                            [](DialogViewState& t, Dialog*& d) {
                                t.send(mid_background);
                                d = t.modeless(dlg_background);
                                if (d) choose(*d, background_colour_list, 5);
                            },
                            [](DialogViewState& t) {
                                return "background colour " +
                                       std::to_string(doc_get_param(t.prog().doc, param_background_colour));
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

const Way close_box{"CloseBox", Leaves::program, Ways::plan_alone, [](DialogViewState& t) { t.window_->close(); }};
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
                       [](DialogViewState& t) { t.send(mid_find_objects); }};
const Way* const ways[] = {&close_box, &file_exit, &file_new,     &file_open,    &home,
                           &back,      &forward,   &recent_file, &another_copy, &find_objects};

// The rows of a table: each of the dialogs with each of the others (ways,
// writes), in that order.
template <class R, class Dialogs, class Others>
std::vector<R> every_pair(const Dialogs& dialogs, const Others& others) {
    std::vector<R> out;
    for (const auto* d : dialogs)
        for (const auto* o : others) out.push_back(R{d, o});
    return out;
}

std::vector<Row> rows() { return every_pair<Row>(live_dialogs, ways); }

// Whether the way went ahead: the program closed, the document it leads to
// is the current one, or (the document staying) Find Objects opened.
void expect_went_ahead(DialogViewState& t, const Way& way, const std::string& target) {
    switch (way.leaves) {
    case Leaves::program: EXPECT_TRUE(t.window_->is_destroyed()); break;
    case Leaves::document: EXPECT_EQ(t.current(), target); break;
    case Leaves::nothing:
        EXPECT_EQ(t.current(), t.plan_);
        EXPECT_TRUE(t.modeless(dlg_find_objects));
        break;
    }
}

// Each dialog changes the view of a document the user has not changed, and
// each way of closing or leaving it follows: no question is asked, the way
// goes ahead, the dialog is gone where the document went (the document
// staying, it stays open) and the document's file keeps its bytes. Should
// the question come, Yes would write what the dialog set.
TEST_P(DialogViewStateTable, EndsTheDialogAsCancelBeforeTheDocumentIsJudged) {
    const Row& row = GetParam();
    const std::string target = row.way->prepare(*this);
    ASSERT_EQ(current(), plan_);
    QCoreApplication::processEvents();
    ASSERT_FALSE(file_document_changed(prog()));
    Dialog* dialog = nullptr;
    row.dialog->open_and_change(*this, dialog);
    ASSERT_TRUE(dialog) << row.dialog->name << " did not open";
    const std::string shown = row.dialog->shown(*this);
    boxes().shown.clear();
    boxes().answers = {msg_answer_yes};

    row.way->act(*this);
    QCoreApplication::processEvents();

    EXPECT_EQ(boxes().texts(), std::vector<std::string>{});
    EXPECT_EQ(file_contents(plan_).value_or("<missing>"), plan_bytes_);
    expect_went_ahead(*this, *row.way, target);
    if (row.way->leaves != Leaves::nothing) {
        EXPECT_FALSE(modeless(row.dialog->dlg_id));
        return;
    }
    EXPECT_TRUE(modeless(row.dialog->dlg_id));
    EXPECT_EQ(row.dialog->shown(*this), shown);
    EXPECT_FALSE(file_document_changed(prog()));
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

// The rows of "Writing a Report" the check-mark file holds, read as the
// next start reads it; the program's own checklist state, which an open
// dialog uses, is left as it was.
std::vector<int32_t> report_rows_in_the_check_marks(DialogViewState& t) {
    std::unique_ptr<ChecklistState> own = std::move(t.prog().checklists);
    t.prog().checklists = std::make_unique<ChecklistState>();
    clist_load_marks(t.prog());
    const ClistChecksRec* report =
        t.prog().checklists->checks.first([](const ClistChecksRec& r) { return r.file == "report.l"; });
    std::vector<int32_t> rows = report ? report->rows : std::vector<int32_t>{-1};
    t.prog().checklists = std::move(own);
    return rows;
}

// The check-mark file, read as the next start reads it, holds the ticks.
void the_ticks_are_in_the_check_marks(DialogViewState& t, bool) {
    EXPECT_EQ(report_rows_in_the_check_marks(t), (std::vector<int32_t>{1, 4}))
        << "in " << clist_marks_path(t.prog());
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
// (where the document stays, Find Objects, it stays open) and what was
// ticked is kept. The check marks are written, the document untouched and
// asked nothing; the question categories go into the document, which the
// program's ways then ask about (Yes writes them).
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

    const bool document_stays = row.way && row.way->leaves == Leaves::nothing;
    EXPECT_EQ(modeless(dialog.dlg_id) != nullptr, document_stays);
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

// ---- a close cancelled at the question with a dialog that keeps ticks

// A dialog that keeps what the user ticked, its ticks made, and one more
// tick made after a close was cancelled; answers what it then keeps.
struct TickingDialog {
    const KeepingDialog* dialog;
    void (*tick_more)(DialogViewState& t, Dialog& d);
    // What was stored is there (in the program's file or in the document);
    // more: with the tick made after the Cancel; saved: in the document's
    // file, the document having been saved.
    void (*check_stored)(DialogViewState& t, bool more, bool saved);
};

const TickingDialog ticking_checklist{
    &checklist, [](DialogViewState&, Dialog& d) { tick(d, 6); },
    [](DialogViewState& t, bool more, bool) {
        EXPECT_EQ(report_rows_in_the_check_marks(t),
                  (more ? std::vector<int32_t>{1, 4, 6} : std::vector<int32_t>{1, 4}));
    }};
const TickingDialog ticking_questions{
    &questions, [](DialogViewState&, Dialog& d) { click(d, quest_first_category + 1); },
    [](DialogViewState& t, bool more, bool saved) {
        const int32_t categories = more ? 3 : 1;
        if (!saved) {
            EXPECT_EQ(doc_get_param(t.prog().doc, param_questions_display), categories);
            EXPECT_EQ(doc_get_value(t.prog().doc, value_question_topic), "Plan");
            return;
        }
        const std::string text = file_contents(t.plan_).value_or("<missing>");
        EXPECT_NE(text.find("p_(334," + std::to_string(categories) + ")"), std::string::npos) << text;
        EXPECT_NE(text.find("q_(30,\"Plan\")"), std::string::npos) << text;
    }};
const TickingDialog* const ticking_dialogs[] = {&ticking_checklist, &ticking_questions};

struct TickingRow {
    const TickingDialog* dialog;
    const Way* way;
};
void PrintTo(const TickingRow& row, std::ostream* os) {
    *os << row.dialog->dialog->name << " open, " << row.way->name << " cancelled, then answered Yes";
}

class DialogKeepsTheTicksThroughACancel : public DialogViewState,
                                          public ::testing::WithParamInterface<TickingRow> {};

std::vector<TickingRow> ticking_rows() { return every_pair<TickingRow>(ticking_dialogs, ways); }

// The document holds a change of its own when ticks are made in a dialog
// that keeps them and the program is closed or left: the ticks are stored
// before the question comes, and Cancel stops the close with the dialog
// open, what it stored kept and the dialog still in use. Asked again after
// one more tick, Yes saves the document, what was ticked stored with it;
// the dialog ends where the document goes and stays open where it stays.
TEST_P(DialogKeepsTheTicksThroughACancel, TheDialogStaysOpenWithWhatItStored) {
    const TickingRow& row = GetParam();
    const KeepingDialog& dialog = *row.dialog->dialog;
    const std::string target = row.way->prepare(*this);
    ASSERT_EQ(current(), plan_);
    add_object(9, "Real");
    QCoreApplication::processEvents();
    ASSERT_TRUE(file_document_changed(prog()));
    dialog.open_and_tick(*this);
    Dialog* d = modeless(dialog.dlg_id);
    ASSERT_TRUE(d) << dialog.name << " did not open";

    cancel_at_the_question(row.way->act);
    ASSERT_EQ(modeless(dialog.dlg_id), d);
    row.dialog->check_stored(*this, false, false);

    row.dialog->tick_more(*this, *d);
    boxes().shown.clear();
    boxes().answers = {msg_answer_yes};
    row.way->act(*this);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes().texts(), plan_question());
    expect_went_ahead(*this, *row.way, target);
    EXPECT_EQ(modeless(dialog.dlg_id) != nullptr, row.way->leaves == Leaves::nothing);
    row.dialog->check_stored(*this, true, true);
}

INSTANTIATE_TEST_SUITE_P(EveryTickingDialogEveryWay, DialogKeepsTheTicksThroughACancel,
                         ::testing::ValuesIn(ticking_rows()), [](const ::testing::TestParamInfo<TickingRow>& info) {
                             return std::string(info.param.dialog->dialog->name) + "_" + info.param.way->name;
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

// ---- the writes of the document while a dialog stays open

// A write of the document a user can make while a modeless dialog is open;
// answers the file it wrote.
struct Write {
    const char* name;
    std::string (*write)(DialogViewState& t);
};

const Write save{"Save", [](DialogViewState& t) {
                     t.send(mid_save);
                     return t.plan_;
                 }};
const Write save_as{"SaveAs", [](DialogViewState& t) {
                        const std::string as = t.path("work/plan2.vrn");
                        t.choosers_->files = {as};
                        t.send(mid_save_as);
                        EXPECT_EQ(t.current(), as);
                        return as;
                    }};
// Save with the copy after every save on: the copy is the file saved.
const Write save_and_copy{"SaveAndItsCopy", [](DialogViewState& t) {
                              file_set_setting_list(t.prog(), "Backup", {4, 0, 1});
                              t.send(mid_save);
                              return t.path("work/plan.bk2");
                          }};
// Save, and then the timed backup copy of the file as saved, the timer's
// tick delivered to the view as the program's timer delivers it.
const Write timed_backup{"SaveAndTheTimedBackup", [](DialogViewState& t) {
                             file_set_setting_list(t.prog(), "Backup", {0, 1, 0});
                             doc_restart_backup_timer(t.prog());
                             t.send(mid_save);
                             const TimerRec* timer = t.prog().view_state.timer.first();
                             auto* view = dynamic_cast<ViewWidget*>(view_get_view_inst(t.prog()));
                             EXPECT_TRUE(timer && view);
                             if (timer && view) {
                                 Event tick = Event::of(e_timer);
                                 tick.timer_id = timer->timer_id;
                                 view->deliver(tick);
                             }
                             return t.path("work/plan.bak");
                         }};
const Write* const writes[] = {&save, &save_as, &save_and_copy, &timed_backup};

struct WriteRow {
    const LiveDialog* dialog;
    const Write* write;
};
void PrintTo(const WriteRow& row, std::ostream* os) { *os << row.write->name << " with " << row.dialog->name << " open"; }

class DialogWritesTable : public DialogViewState, public ::testing::WithParamInterface<WriteRow> {};

std::vector<WriteRow> write_rows() { return every_pair<WriteRow>(live_dialogs, writes); }

// Each dialog changes the view of a document the user has not changed, and
// the document is written while the dialog stays open: the file written is
// byte for byte the file a save writes once the dialog has been cancelled,
// which is the file saved before the dialog opened. The dialog stays open
// with what it shows, and the document counts as unchanged before and after
// the Cancel.
TEST_P(DialogWritesTable, WritesTheDocumentAsTheDialogsCancelWouldLeaveIt) {
    const WriteRow& row = GetParam();
    open(plan_);
    QCoreApplication::processEvents();
    const std::string before = path("work/before.vrn");
    ASSERT_EQ(doc_save(prog(), before), SaveResult::written);
    Dialog* dialog = nullptr;
    row.dialog->open_and_change(*this, dialog);
    ASSERT_TRUE(dialog) << row.dialog->name << " did not open";
    const std::string shown = row.dialog->shown(*this);

    const std::string written = row.write->write(*this);
    QCoreApplication::processEvents();
    const std::string bytes = file_contents(written).value_or("<missing>");
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{});
    EXPECT_FALSE(file_document_changed(prog()));
    ASSERT_EQ(modeless(row.dialog->dlg_id), dialog);
    EXPECT_EQ(row.dialog->shown(*this), shown);

    click(*dialog, 2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(file_document_changed(prog()));
    const std::string cancelled = path("work/cancelled.vrn");
    ASSERT_EQ(doc_save(prog(), cancelled), SaveResult::written);
    EXPECT_EQ(bytes, file_contents(cancelled).value_or("<missing>"));
    EXPECT_EQ(bytes, file_contents(before).value_or("<missing>"));
}

INSTANTIATE_TEST_SUITE_P(EveryLiveDialogEveryWrite, DialogWritesTable, ::testing::ValuesIn(write_rows()),
                         [](const ::testing::TestParamInfo<WriteRow>& info) {
                             return std::string(info.param.dialog->name) + "_" + info.param.write->name;
                         });

// ---- the changed flag while a dialog is open

class DialogFlagTable : public DialogViewState, public ::testing::WithParamInterface<const LiveDialog*> {
public:
    // Whether Save is offered, in the File menu and on the toolbar.
    bool save_offered() {
        menu_refresh(prog());
        const bool item = menu_is_enabled(prog(), mid_save) != 0;
        const std::optional<int32_t> at = tbar_band_position_of_bitmap(prog().toolbar, tbar_bitmap_save);
        EXPECT_TRUE(at);
        const bool button = at && !tbar_button_sunken(prog().toolbar, *at);
        EXPECT_EQ(item, button);
        return item;
    }
};

// What a dialog sets live never makes the document count as changed: the
// flag and Save stay as the file left them, while a change of the document's
// own still counts, and taking it back clears the flag again. OK makes the
// dialog's change the document's, as it always has: the zoom the Zoom dialog
// chose, the scale the Print dialog keeps, the background chosen.
TEST_P(DialogFlagTable, WhatTheDialogSetsCountsAsAChangeOnlyAfterOk) {
    const LiveDialog& dialog_row = *GetParam();
    open(plan_);
    QCoreApplication::processEvents();
    ASSERT_FALSE(file_document_changed(prog()));
    Dialog* dialog = nullptr;
    dialog_row.open_and_change(*this, dialog);
    ASSERT_TRUE(dialog) << dialog_row.name << " did not open";
    QCoreApplication::processEvents();
    EXPECT_FALSE(file_document_changed(prog()));
    EXPECT_FALSE(save_offered());

    add_object(9, "Real");
    QCoreApplication::processEvents();
    EXPECT_TRUE(file_document_changed(prog()));
    EXPECT_TRUE(save_offered());
    prog().doc.j.remove_first([](const JRec& r) { return r.id == 9; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(file_document_changed(prog()));
    EXPECT_FALSE(save_offered());

    click(*dialog, 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(modeless(dialog_row.dlg_id));
    EXPECT_TRUE(file_document_changed(prog()));
    EXPECT_TRUE(save_offered());
}

INSTANTIATE_TEST_SUITE_P(EveryLiveDialog, DialogFlagTable, ::testing::ValuesIn(live_dialogs),
                         [](const ::testing::TestParamInfo<const LiveDialog*>& info) {
                             return std::string(info.param->name);
                         });

// The Level dialog, modal, shows the lower levels it sets at once: while it
// runs the document counts as unchanged; OK makes them the document's.
TEST_F(DialogViewState, TheLevelsTheLevelDialogShowsCountAsAChangeOnlyAfterOk) {
    open(plan_);
    QCoreApplication::processEvents();
    ASSERT_FALSE(file_document_changed(prog()));
    const bool acted = when_modal_up(
        dlg_level,
        [&](Dialog& d) {
            choose(d, lower_levels_list, 2);
            QCoreApplication::processEvents();
            EXPECT_EQ(doc_get_param(prog().doc, param_lower_levels_count), 2);
            EXPECT_FALSE(file_document_changed(prog()));
            menu_refresh(prog());
            EXPECT_EQ(menu_is_enabled(prog(), mid_save), 0);
            click(d, 1);
        },
        [&] { send(mid_level); });
    ASSERT_TRUE(acted);
    QCoreApplication::processEvents();
    EXPECT_EQ(doc_get_param(prog().doc, param_lower_levels_count), 2);
    EXPECT_TRUE(file_document_changed(prog()));
}

// ---- a close cancelled at the question

struct CloseRow {
    const LiveDialog* dialog;
    const Way* way;
    int second_answer;  // msg_answer_yes or msg_answer_no
};
void PrintTo(const CloseRow& row, std::ostream* os) {
    *os << row.dialog->name << " open, " << row.way->name << " cancelled, then answered "
        << (row.second_answer == msg_answer_yes ? "Yes" : "No");
}

class DialogCancelledCloseTable : public DialogViewState, public ::testing::WithParamInterface<CloseRow> {
public:
    // The document's own change: an object added.
    void change_document() {
        add_object(9, "Real");
        QCoreApplication::processEvents();
    }
    // The file the program writes for plan.vrn holding its own change,
    // saved from a copy of it.
    std::string saved_with_change() {
        const std::string copy = path("work/copy.vrn");
        EXPECT_TRUE(QFile::copy(path_to_qstring(plan_), path_to_qstring(copy)));
        open(copy);
        change_document();
        EXPECT_EQ(doc_save(prog(), copy), SaveResult::written);
        return file_contents(copy).value_or("<missing>");
    }
};

std::vector<CloseRow> close_rows() {
    std::vector<CloseRow> out;
    for (const LiveDialog* d : live_dialogs)
        for (const Way* w : ways)
            for (int answer : {msg_answer_no, msg_answer_yes}) out.push_back(CloseRow{d, w, answer});
    return out;
}

// The document holds a change of its own when a dialog changes its view and
// the program is closed or left: the question comes, and Cancel stops it
// with the dialog open and all it shows, nothing written. Asked again, No
// drops the change and Yes writes it, without anything the dialog set; the
// dialog ends where the document goes, and stays open where it stays.
TEST_P(DialogCancelledCloseTable, CancelKeepsTheDialogAndTheSecondCloseWritesNothingOfIt) {
    const CloseRow& row = GetParam();
    const std::string with_change = saved_with_change();
    const std::string target = row.way->prepare(*this);
    ASSERT_EQ(current(), plan_);
    change_document();
    ASSERT_TRUE(file_document_changed(prog()));
    Dialog* dialog = nullptr;
    row.dialog->open_and_change(*this, dialog);
    ASSERT_TRUE(dialog) << row.dialog->name << " did not open";
    const std::string shown = row.dialog->shown(*this);

    cancel_at_the_question(row.way->act);
    EXPECT_EQ(modeless(row.dialog->dlg_id), dialog);
    EXPECT_EQ(row.dialog->shown(*this), shown);

    boxes().shown.clear();
    boxes().answers = {row.second_answer};
    row.way->act(*this);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes().texts(), plan_question());
    expect_went_ahead(*this, *row.way, target);
    EXPECT_EQ(file_contents(plan_).value_or("<missing>"),
              row.second_answer == msg_answer_yes ? with_change : plan_bytes_);
    if (row.way->leaves != Leaves::nothing) {
        EXPECT_FALSE(modeless(row.dialog->dlg_id));
        return;
    }
    EXPECT_EQ(modeless(row.dialog->dlg_id), dialog);
    EXPECT_EQ(row.dialog->shown(*this), shown);
}

INSTANTIATE_TEST_SUITE_P(EveryLiveDialogEveryWay, DialogCancelledCloseTable, ::testing::ValuesIn(close_rows()),
                         [](const ::testing::TestParamInfo<CloseRow>& info) {
                             return std::string(info.param.dialog->name) + "_" + info.param.way->name + "_" +
                                    (info.param.second_answer == msg_answer_yes ? "Yes" : "No");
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
            EXPECT_EQ(doc_get_param(prog().doc, param_lower_levels_count), 2);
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
