// The advice engine's Previous Answers, the Questions dialog and Generate
// Ideas in the started program, opened from their menu commands.
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include "aids/hint_engine.h"
#include "aids/hint_state.h"
#include "aids/idea_generator.h"
#include "aids/questions.h"
#include "aidswin/advice_dialogs.h"
#include "commands/commands_fixture.h"
#include "dialog_driver.h"
#include "fakes/furniture.h"
#include "furniture/advice_service.h"
#include "platform/input_boxes.h"
#include "formats/whole_file.h"
#include "store/params.h"
#include "view/window_readers.h"

namespace vp::test {
namespace {

// Tests here open a dialog by its menu command or through the advice service, work its controls as
// a user would, and then compare what the dialog shows with what the program has stored. Modal
// dialogs are driven from callbacks that run while they are open; the modeless Questions dialog is
// looked up again through questions().
class AdviceDialogsTest : public CommandsTest {
protected:
    // The base set-up comes first because the lines after it reach into the program it prepares.
    void SetUp() override {
        CommandsTest::SetUp();
        prog().services.furniture = &furniture_;
        prog().hints->fixed_seed = 77;
    }
    // Open Questions dialogs are destroyed one after another until none is found, while the
    // furniture service they may post to is still in place.
    void TearDown() override {
        while (Dialog* d = questions()) d->destroy();
        // The service pointer leads to a member of this fixture, so it is cleared before that
        // member goes away.
        prog().services.furniture = nullptr;
        remove_input_boxes_presenter();
    }
    // Answers the first open Questions dialog, or null when there is none, so callers test the
    // result before using it.
    Dialog* questions() {
        const std::vector<QWidget*> open = app_find_modeless_dialogs(prog(), dlg_questions);
        return open.empty() ? nullptr : Dialog::of(open.front());
    }
    std::string title(Dialog& d) { return from_qstring(d.windowTitle()); }
    // Runs the event loop until done() holds (false when it never does).
    bool events_until(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        // The condition is tested before the clock, so one that already holds runs no events at
        // all. After 20 seconds without success the wait gives up, which turns a hang into a
        // failed check.
        while (!done()) {
            if (clock.elapsed() > 20000) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            // A short sleep keeps the wait from taking a whole processor while the timers run
            // down.
            QThread::msleep(5);
        }
        return true;
    }
    TickerFurniture furniture_;
};

using PreviousAnswers = AdviceDialogsTest;
using QuestionsDialog = AdviceDialogsTest;
using GenerateIdeas = AdviceDialogsTest;

TEST_F(PreviousAnswers, ChangeOnTheTopLineReasksTheOldestAndShowsAFreshDialog) {
    RecordingInputBoxes& inputs = install_recording_input_boxes();
    // The first three choices answer the three questions below; the fourth, 5, is left for the
    // question that Change asks again, which turns Analyze into Inform.
    inputs.chosen = {1, 2, 3, 5};
    hint_respond(prog(), 7001);
    hint_respond(prog(), 7100);
    hint_respond(prog(), 7102);
    std::vector<std::string> reopened;
    while_modal(
        [&](Dialog& d) {
            EXPECT_EQ(d.items(answers_list).front(), "What is your Goal?: [Analyze]");
            EXPECT_EQ(d.selected_index(answers_list), 0);
            // The look at the fresh dialog is queued before the click. A modal dialog holds up
            // whoever opened it until it ends, so code placed after the click could come too late
            // to read it or close it.
            QTimer::singleShot(0, [&] {
                // Without a running dialog the list stays empty, and the comparison at the end
                // fails instead of a null pointer being used.
                if (Dialog* again = running_modal()) {
                    reopened = again->items(answers_list);
                    again->destroy();
                }
            });
            click(d, answers_change);
        },
        [&] {
            prog().services.advice->hint_open_answers(app_main_window(prog()));
            return 0;
        });
    EXPECT_EQ(inputs.shown.back().title, "What is your Goal?");
    // The renewed answer moves to the end: the goal was the top line before and is the last one
    // now.
    EXPECT_EQ(reopened, (std::vector<std::string>{"What type of Project?: [Flowchart]",
                                                  "Who are your Audience?: [Professionals]",
                                                  "What is your Goal?: [Inform]"}));
}

TEST_F(PreviousAnswers, DeleteOnTheGoalLineRemovesTheRuleAndRepeatedUseNeverCrashes) {
    RecordingInputBoxes& inputs = install_recording_input_boxes();
    inputs.chosen = {3, 1};
    hint_respond(prog(), 7001);
    hint_respond(prog(), 7102);
    int rounds = 0;
    // The callback refers to itself so that it can queue its next round, which is why it is a
    // named std::function and not a plain lambda passed to the timer.
    std::function<void()> act_again = [&] {
        Dialog* d = running_modal();
        if (!d) return;
        ++rounds;
        // Rounds 1 and 2 delete and rounds 3 and 4 press Change. A fifth round closes the dialog,
        // so the test ends even if a dialog keeps coming back.
        if (rounds > 4) {
            d->destroy();
            return;
        }
        // Queued before the click, as the click may bring up another dialog that has to be handled
        // by the next round.
        QTimer::singleShot(0, act_again);
        // Delete twice, then Change with nothing to change, then Change again.
        click(*d, rounds <= 2 ? answers_delete : answers_change);
    };
    QTimer::singleShot(0, act_again);
    prog().services.advice->hint_open_answers(app_main_window(prog()));
    // Three rounds mean that both deletions and at least one Change on an empty list took place.
    EXPECT_GE(rounds, 3);
    EXPECT_EQ(hint_rule(prog(), 7001), nullptr);
    EXPECT_EQ(hint_rule(prog(), 7102), nullptr);
    // Deleting an answer removes its rule but not the value it had set: the 3 chosen for the goal
    // stays in the document.
    EXPECT_EQ(doc_get_param(prog().doc, param_project_goal), 3);
    EXPECT_TRUE(hint_answers_lines(prog()).empty());
}

TEST_F(QuestionsDialog, F7OpensItOnceAndThePlusFilterListsTaggedQuestions) {
    write_whole_file(path("question.kba"),
                     "q_(\"100000(P)\",\"Who gains from %s?\")\n"
                     "q_(\"100000\",\"where is %s?\")\n"
                     "q_(\"010000(M)\",\"Where does %s fail?\")\n");
    send(mid_questions);
    Dialog* d = questions();
    ASSERT_TRUE(d);
    EXPECT_EQ(title(*d), "Questions = 3");
    send(mid_questions);
    // The second command finds the dialog already open and adds no other.
    EXPECT_EQ(app_find_modeless_dialogs(prog(), dlg_questions).size(), 1u);
    choose_text(*d, quest_filter, "(P) Plus");
    // The pending refresh is stopped so that the list checked next can come from the click alone
    // and not from the timer.
    d->findChild<QTimer*>("vornpad_quest_refresh")->stop();
    click(*d, quest_unknown);  // refreshes at once
    EXPECT_EQ(d->items(quest_list), std::vector<std::string>{"Who gains from [    ]?"});
    d->set_text(quest_filter, "Where");
    click(*d, quest_unknown);
    // The filter heeds case, so "where is %s?" is left out although it differs from "Where" by one
    // letter.
    EXPECT_EQ(d->items(quest_list), std::vector<std::string>{"Where does [    ] fail?"});
}

TEST_F(QuestionsDialog, TypingRefreshesOnceAfterTheLastKey) {
    write_whole_file(path("question.kba"), "q_(\"100000\",\"Who gains from %s?\")\n");
    send(mid_questions);
    Dialog* d = questions();
    ASSERT_TRUE(d);
    QTimer* timer = d->findChild<QTimer*>("vornpad_quest_refresh");
    ASSERT_TRUE(timer);
    type(*d, quest_subject, "ab");
    EXPECT_TRUE(timer->isActive());
    // A single-shot timer fires once after it is started, so a burst of keys ends in one refresh
    // and not in a repeating one.
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), quest_refresh_ms);
    // Both keys are in, yet the list still shows the empty blank: typing starts the timer and
    // leaves the list alone until it fires.
    EXPECT_EQ(d->items(quest_list), std::vector<std::string>{"Who gains from [    ]?"});
    EXPECT_TRUE(events_until([&] { return d->items(quest_list).front() == "Who gains from AB?"; }));
}

TEST_F(QuestionsDialog, RandomKeepsTheDialogAndStoresTheChoiceForTheTicker) {
    write_whole_file(path("question.kba"), "q_(\"100000\",\"Who gains from %s?\")\n");
    send(mid_questions);
    Dialog* d = questions();
    ASSERT_TRUE(d);
    d->set_text(quest_subject, "apple");
    // The first category is bit 0, so the mask stored by Random is 1.
    click(*d, quest_first_category);
    click(*d, quest_random);
    EXPECT_EQ(questions(), d);
    EXPECT_EQ(doc_get_param(prog().doc, param_questions_display), 1);
    // The topic is stored as typed. The listing shows it in upper case, but the ticker's question
    // below reads "apple".
    EXPECT_EQ(doc_get_value(prog().doc, value_question_topic), "apple");
    ASSERT_FALSE(furniture_.posts.empty());
    EXPECT_EQ(furniture_.kinds_and_texts().back(), (std::pair<int32_t, std::string>{-2, "question.kba"}));
    // The service draws from the two stored values and the file. With a single matching record the
    // draw can have one result.
    EXPECT_EQ(prog().services.advice->quest_random_question(), "Who gains from apple?");
}

TEST_F(GenerateIdeas, F9ShowsIdeasAtOnceAndCopyTakesEveryLine) {
    auto obj = [&](uint16_t id, const std::string& label, const std::string& text) {
        JRec j;
        j.id = id;
        j.id_text = label;
        j.ext = text;
        prog().doc.j.append(j);
    };
    obj(1, "Color+Shape", "");
    // The lines of an object's text are the alternatives an idea draws from, and the label
    // Color+Shape names the two objects that supply them.
    obj(2, "Color", "red\nblue");
    obj(3, "Shape", "circle\nsquare");
    // This link is what brings objects 1 and 2 into the Start list. Shape has no link and is
    // missing there, though the ideas use it.
    put_link(1, 2);
    doc_set_param(prog(), param_generator_repeat, 3);
    doc_set_param(prog(), param_seq_start_object, 1);
    std::vector<std::string> shown;
    std::vector<std::string> starts;
    while_modal(
        [&](Dialog& d) {
            shown = d.items(gen_list);
            starts = d.items(gen_start);
            click(d, gen_copy);
        },
        [&] {
            send(mid_generator);
            return 0;
        });
    // With the repeat parameter at 3 the list holds four ideas.
    ASSERT_EQ(shown.size(), 4u);
    // A row is the label padded to 20 characters and then the id. Color comes before Color+Shape
    // because a blank sorts before a plus sign.
    EXPECT_EQ(starts, (std::vector<std::string>{"(Undefined)", "Color               2", "Color+Shape         1"}));
    std::string joined;
    // The lines are parted by CR LF with none after the last, which is the exact form the
    // clipboard must have.
    for (size_t i = 0; i < shown.size(); ++i) joined += (i ? "\r\n" : "") + shown[i];
    EXPECT_EQ(from_qstring(QApplication::clipboard()->text()), joined);
    for (const std::string& idea : shown) EXPECT_NE(idea.find(' '), std::string::npos) << idea;
}

// The Start list offers every object record that a link starts or ends at,
// on any level, each once however many links it has, sorted by its line;
// an object no link reaches adds nothing, and a link whose other end does
// not exist still offers the end that does.
TEST_F(GenerateIdeas, TheStartListOffersEachObjectALinkStartsOrEndsAt) {
    const auto obj = [&](uint16_t id, const std::string& label, int32_t level) {
        object(id).label(label).level(level).at(10 * id, 5 * id).size(15).add_to(prog().doc);
    };
    obj(1, "Source", 1);
    obj(2, "Target", 1);
    obj(3, "Stray", 1);
    obj(4, "Deeper", 3);
    obj(5, "Itself", 1);
    // Two objects share the label Hub and stay two rows, since the id is part of the row. Object 6
    // has four links and is still offered once.
    obj(6, "Hub", 2);
    obj(7, "Hub", 1);
    obj(8, "Alone", 4);
    put_link(1, 2);
    put_link(6, 4);
    // A link from an object to itself names it as start and as end, and must not list it twice.
    put_link(5, 5);
    put_link(7, 6);
    put_link(6, 2);
    put_link(9, 3);    // object 9 does not exist: Stray is its end
    put_link(10, 11);    // neither end exists
    std::vector<std::string> starts;
    while_modal([&](Dialog& d) { starts = d.items(gen_start); },
                [&] {
                    send(mid_generator);
                    return 0;
                });
    EXPECT_EQ(starts, (std::vector<std::string>{"(Undefined)", "Deeper              4", "Hub                 6",
                                                "Hub                 7", "Itself              5",
                                                "Source              1", "Stray               3",
                                                "Target              2"}));
}

}  // namespace
}  // namespace vp::test
