// The Analyzer in the started program: opened from the Idea menu on the
// scope text, a chosen analysis run into the report, Stop and the close box
// during a run, the delayed re-run of the numbering format, and the scope
// and Checklist row kept for the next opening.
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include "analysis/analyses.h"
#include "analysiswin/analyzer_dialog.h"
#include "analysiswin/report_edit.h"
#include "commands/commands_fixture.h"
#include "dialog_driver.h"
#include "files/load.h"
#include "formats/whole_file.h"
#include "platform/rtf.h"
#include "store/access.h"
#include "store/current_document.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "util/strings.h"

namespace vp::test {
namespace {

class AnalyzerDialogTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        ASSERT_TRUE(doc_consult_file(prog(), std::string(VORNPAD_FIXTURES) + "/outline/plan.vrn"));
        file_make_current(prog(), 1, path("plan.vrn"));
    }
    // Opens the Analyzer from the Idea menu and acts on it once it is up
    // (building the sequence lets events run before it appears); a dialog
    // the action leaves open is closed.
    void with_analyzer(const std::function<void(Dialog&)>& act) {
        EXPECT_TRUE(when_modal_up(dlg_analyzer, act, [&] { send(mid_analyzer); })) << "the Analyzer never came up";
    }
    static ReportEdit* report(Dialog& d) { return d.findChild<ReportEdit*>(); }
    static std::string report_text(Dialog& d) { return report(d)->report_text(); }
    static int row_of(const char* name) {
        for (const AnalysisFormat& f : analyze_formats())
            if (std::string_view(f.name) == name) return f.list_index;
        return -1;
    }
    static QTimer* rerun(Dialog& d) { return d.findChild<QTimer*>(analyze_rerun_timer); }
};

TEST_F(AnalyzerDialogTest, OpensOnPlainTextWithTheScopeShownAndRunsAChosenAnalysis) {
    with_analyzer([&](Dialog& d) {
        EXPECT_EQ(d.selected_index(analyze_format_list), 0);
        const std::vector<std::string> ids = d.items(analyze_id_list);
        ASSERT_EQ(ids.size(), 6u);
        EXPECT_EQ(ids[0], "<Entire file>");
        EXPECT_EQ(ids[1], util_object_line_of("Plan", 1));
        EXPECT_EQ(ids[3], util_object_line_of("Writing", 3));
        EXPECT_EQ(d.text(analyze_id_list), "<Entire file>");
        // The whole document's outline with the contents, and nothing run.
        EXPECT_EQ(report_text(d).substr(0, 38), "1 [Plan]\nThe whole plan of the book.\n\n");
        EXPECT_EQ(d.text(analyze_close), "&Close");

        choose(d, analyze_format_list, row_of("ID:Sorted"));
        EXPECT_EQ(report_text(d), "Draft\nNotes\nPlan\nResearch\nWriting");
        EXPECT_EQ(d.text(analyze_close), "&Cancel");
        EXPECT_EQ(report(d)->textCursor().position(), 0);

        // Another scope shows its text and goes back to Plain Text unrun.
        choose(d, analyze_id_list, 3);
        EXPECT_EQ(report_text(d), "Write every day.\nKeep the drafts.");
        EXPECT_EQ(d.selected_index(analyze_format_list), 0);
        choose(d, analyze_format_list, row_of("Statistics"));
        EXPECT_NE(report_text(d).find("Number of objects = 1\nNumber of sentences = 2\nNumber of words = 6\n"),
                  std::string::npos)
            << report_text(d);
    });
    // The sequence numbers were hidden at opening: the sequence built for
    // the ID list is removed again.
    EXPECT_EQ(menu_is_checked(prog(), mid_sequence_shown), 0);
    EXPECT_TRUE(prog().doc.obj_seq.empty());
    // The scope is kept for the next opening; the state of the run is not.
    EXPECT_EQ(prog().analyzer.prev_obj_id, 3);
    EXPECT_FALSE(prog().analyzer.scope);
    with_analyzer([&](Dialog& d) {
        EXPECT_EQ(d.selected_index(analyze_id_list), 3);
        EXPECT_EQ(report_text(d), "Write every day.\nKeep the drafts.");
    });
}

TEST_F(AnalyzerDialogTest, StopKeepsThePartialReportAndTheDialogOpen) {
    with_analyzer([&](Dialog& d) {
        // A long scope: Stop comes with the first events the count lets run.
        prog().analyzer.scope = AnalysisScope{std::string(200000, 'a') + " b c", 3};
        QTimer::singleShot(0, &d, [&d] { click(d, analyze_close); });
        choose(d, analyze_format_list, row_of("Statistics"));
        EXPECT_FALSE(d.ended());
        EXPECT_EQ(d.text(analyze_close), "&Cancel");
        EXPECT_NE(report_text(d).find("Number of words = 1\n"), std::string::npos) << report_text(d);
        EXPECT_NE(report_text(d).find("Number of bytes = 200004\n"), std::string::npos);
        click(d, analyze_close);
        EXPECT_TRUE(d.ended());
    });
}

// The word list of a long text goes into the report while events run:
// Stop at the first of them ends it.
TEST_F(AnalyzerDialogTest, StopEndsALongWordList) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "w" + std::to_string(1000 + i) + "x ";
    write_whole_file(path("comwords.txt"), "the\n");
    with_analyzer([&](Dialog& d) {
        prog().analyzer.scope = AnalysisScope{text, 3};
        QTimer::singleShot(0, &d, [&d] { click(d, analyze_close); });
        choose(d, analyze_format_list, row_of("Index"));
        EXPECT_FALSE(d.ended());
        EXPECT_EQ(d.text(analyze_close), "&Cancel");
        const std::string report = report_text(d);
        EXPECT_FALSE(report.empty());
        EXPECT_LT(std::count(report.begin(), report.end(), '\n'), 100) << report.substr(0, 200);
    });
}

// Without a start object F5 asks for one once: the message and the
// Sequence Settings come before the Analyzer, and not a second time for
// its scope text.
TEST_F(AnalyzerDialogTest, WithoutAStartObjectTheAnalyzerAsksOnce) {
    doc_set_param(prog(), param_seq_start_object, 0);
    int settings = 0;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        Dialog* d = running_modal();
        if (!d || d->resource_id() != dlg_sequence_settings) return;
        ++settings;
        d->destroy();
    });
    closer.start();
    with_analyzer([&](Dialog& d) {
        EXPECT_EQ(d.items(analyze_id_list), std::vector<std::string>{"<Entire file>"});
        EXPECT_EQ(report_text(d), "");
    });
    closer.stop();
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Starting Object not defined"});
}

TEST_F(AnalyzerDialogTest, TheCloseBoxDuringARunClosesOnceTheAnalysisHasReturned) {
    with_analyzer([&](Dialog& d) {
        QPointer<Dialog> guard(&d);
        prog().analyzer.scope = AnalysisScope{std::string(200000, 'a'), 3};
        QTimer::singleShot(0, &d, [&d] { d.close(); });
        choose(d, analyze_format_list, row_of("Statistics"));
        ASSERT_TRUE(guard);
        EXPECT_TRUE(d.ended());
    });
    EXPECT_FALSE(prog().analyzer.processing);
    EXPECT_EQ(prog().analyzer.prev_obj_id, 3);
}

TEST_F(AnalyzerDialogTest, ThePrefixReRunsOnceAfterTheLastChangeAndRefusesBrackets) {
    with_analyzer([&](Dialog& d) {
        type(d, analyze_prefix, "A.a");
        QTimer* t = rerun(d);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->isActive());
        EXPECT_TRUE(t->isSingleShot());
        EXPECT_EQ(t->interval(), 600);
        type(d, analyze_prefix, ".1");
        QTimer* restarted = rerun(d);
        ASSERT_NE(restarted, nullptr);
        EXPECT_TRUE(restarted->isActive());
        EXPECT_EQ(doc_get_value(prog().doc, value_numbering_format), "1.1.1.1.1");
        // The tick: the format is stored and the shown analysis runs again.
        choose(d, analyze_format_list, row_of("ID:Sequenced"));
        const std::string before = report_text(d);
        EXPECT_EQ(before.substr(0, 7), "1 Plan\n");
        restarted->start(0);
        for (int i = 0; i < 20 && prog().analyzer.timer_pending; ++i) QCoreApplication::processEvents();
        EXPECT_FALSE(prog().analyzer.timer_pending);
        EXPECT_EQ(doc_get_value(prog().doc, value_numbering_format), "A.a.1");
        EXPECT_NE(report_text(d), before);
        EXPECT_NE(report_text(d).find("Plan\n"), std::string::npos) << report_text(d);

        boxes().shown.clear();
        type(d, analyze_prefix, "[");
        EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Cannot use '[' or ']' in Prefix"});
        EXPECT_FALSE(prog().analyzer.timer_pending);
    });
}

TEST_F(AnalyzerDialogTest, ClosingBeforeTheReRunLeavesTheNumberingFormat) {
    with_analyzer([&](Dialog& d) {
        type(d, analyze_prefix, "I A(1)");
        EXPECT_TRUE(prog().analyzer.timer_pending);
    });
    EXPECT_FALSE(prog().analyzer.timer_pending);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(doc_get_value(prog().doc, value_numbering_format), "1.1.1.1.1");
}

// The RTF of a text as the program writes it.
std::string rtf_of(const QString& text) {
    QTextDocument d;
    d.setPlainText(text);
    return rtf_write(d);
}

// A rich text object in another script: the Analyzer shows what it holds,
// its Copy carries it out whole, its index lists the words in small
// letters and its statistics count each character once; so does the scope
// of the whole document.
TEST_F(AnalyzerDialogTest, ARichTextOfEveryScriptIsShownCopiedIndexedAndCounted) {
    struct Case { const char* what; QString text; QString index; int chars; };
    const Case cases[] = {
        {"Polish", QStringLiteral(u"Łódź i łódź, źdźbło."), QStringLiteral(u"łódź   2\nźdźbło   1\n"), 17},
        {"Cyrillic", QStringLiteral(u"Привет, мир! Привет."), QStringLiteral(u"привет   2\nмир   1\n"), 18},
        {"Greek", QStringLiteral(u"Καλημέρα κόσμε, καλημέρα."), QStringLiteral(u"καλημέρα   2\nκόσμε   1\n"), 23},
        {"Japanese", QStringLiteral(u"日本語の文章。日本語の文章"), QStringLiteral(u"日本語の文章   2\n"), 13},
    };
    write_whole_file(path("comwords.txt"), "the\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JRec o = *doc_get_object(prog().doc, 3);
        o.action = action_open_richtext;
        o.ext = rtf_of(c.text);
        ASSERT_TRUE(doc_set_object(prog(), o));
        prog().analyzer.prev_obj_id = 3;
        with_analyzer([&](Dialog& d) {
            EXPECT_EQ(report(d)->toPlainText(), c.text);
            QGuiApplication::clipboard()->clear();
            click(d, analyze_copy);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text);
            choose(d, analyze_format_list, row_of("Index"));
            EXPECT_EQ(report(d)->toPlainText(), c.index);
            choose(d, analyze_format_list, row_of("Statistics"));
            EXPECT_TRUE(report(d)->toPlainText().contains(QString("Number of characters = %1\n").arg(c.chars)))
                << report_text(d);
            choose(d, analyze_id_list, 0);
            EXPECT_TRUE(report(d)->toPlainText().contains("[Writing]\n" + c.text + "\n")) << report_text(d);
        });
    }
}

TEST_F(AnalyzerDialogTest, TheReportBreaksLinesWithTheirIndentWhenEnterIsReleased) {
    with_analyzer([&](Dialog& d) {
        ReportEdit* r = report(d);
        r->set_report_text("  ab");
        r->move_caret(4);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent(r, &press);
        EXPECT_EQ(r->report_text(), "  ab");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent(r, &release);
        EXPECT_EQ(r->report_text(), "  a\n  b");
        EXPECT_EQ(r->selection_range(), std::make_pair(7, 7));
    });
}

}  // namespace
}  // namespace vp::test
