// The Find Objects and Find Links dialogs in the started program: opened by
// their menu commands, searching at every keystroke and filter click,
// showing a row's object without losing unsaved edits, reading the other
// documents of the folder apart from the open one, Contents, and the links
// of the last paint with the row-to-link map.
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QListWidget>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "commands/commands_fixture.h"
#include "dialog_driver.h"
#include "dialogs/dialog_registry.h"
#include "findwin/find_dialogs.h"
#include "furniture/label_box.h"
#include "interaction/mark_operations.h"
#include "textwin/hyper_editor.h"
#include "util/letters.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "links/links_state.h"
#include "objects/object_tables.h"
#include "platform/message_box.h"
#include "formats/codec.h"
#include "platform/rtf.h"
#include "formats/whole_file.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "store/view_requests.h"
#include "objects/object_cache.h"
#include "view/view_events.h"
#include "view/view_position.h"
#include "view/view_widget.h"

namespace vp::test {
namespace {

std::string obj_line(int id, const std::string& label, int level = 1, int x = 0, int y = 0,
                     const std::string& ext = "") {
    return "j_(" + std::to_string(id) + ",\"" + label + "\"," + std::to_string(level) + "," + std::to_string(x) +
           "," + std::to_string(y) + ",0,0,0,15,1,0,0,\"" + ext + "\")\n";
}

class FindDialogsTest : public CommandsTest {
protected:
    void TearDown() override {
        while (Dialog* d = finder()) d->destroy();
    }
    Dialog* finder() {
        const std::vector<QWidget*> open = dlgs_find_modeless(prog(), dlg_find_objects);
        return open.empty() ? nullptr : Dialog::of(open.front());
    }
    Dialog& open_finder() {
        send(mid_find_objects);
        Dialog* d = finder();
        EXPECT_TRUE(d);
        return *d;
    }
    std::vector<std::string> rows(Dialog& d, int list = findobj_ctl_list) { return d.items(list); }
    // The row whose text ends with the ending.
    int row_ending(Dialog& d, const std::string& ending) {
        const std::vector<std::string> items = d.items(findobj_ctl_list);
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].ends_with(ending)) return int(i);
        ADD_FAILURE() << "no row ends with " << ending;
        return -1;
    }
    size_t loading_reports() {
        size_t n = 0;
        for (const std::string& t : boxes().texts()) n += t.find("Loading") != std::string::npos;
        return n;
    }
    void put(uint16_t id, const std::string& label, int32_t level, int32_t x, int32_t y, std::string ext = "") {
        JRec o;
        o.id = id;
        o.id_text = label;
        o.level = level;
        o.x = x;
        o.y = y;
        o.size = 15;
        o.flags = 1;
        o.ext = std::move(ext);
        prog().doc.j.append(o);
        file_clear_document_changed(prog());  // the document as opened
    }
};

TEST_F(FindDialogsTest, ARowOfTheOpenDocumentGoesToItsObjectAndUnsavedEditsSurvive) {
    put(1, "Cat", 3, 400, -200, "a tabby");
    put(2, "Dog", 1, 0, 0);
    file_mark_document_changed(prog());
    write_whole_file(path("other.vrn"), obj_line(1, "cat in other", 1));
    const std::vector<std::string> before = record_lines();

    boxes().answers.push_back(msg_answer_no);  // do not save
    Dialog& d = open_finder();
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(rows(d).size(), 2u);  // an empty search lists every object
    type(d, findobj_ctl_search, "CAT");
    EXPECT_EQ(rows(d), std::vector<std::string>{"Cat" + std::string(17, ' ') + "1 index"});
    click(d, findobj_ctl_cur_path);
    EXPECT_EQ(rows(d).size(), 2u);
    choose(d, findobj_ctl_list, row_ending(d, "1 index"));

    EXPECT_EQ(view_get_position(prog()).level, 3);
    EXPECT_EQ(current(), path("index.vrn"));
    EXPECT_TRUE(file_document_changed(prog()));
    EXPECT_EQ(record_lines(), before);
    EXPECT_EQ(boxes().shown.size(), 1u);  // nothing asked again
    // A second Find Objects while one is open changes nothing.
    send(mid_find_objects);
    EXPECT_EQ(dlgs_find_modeless(prog(), dlg_find_objects).size(), 1u);
}

// A row of an object beyond the view's scroll range at its zoom: the view
// zooms out as far as it must and shows the object in its middle.
TEST_F(FindDialogsTest, ARowOfAnObjectFarFromTheCentreShowsItInTheMiddleOfTheView) {
    for (auto [id, x, y] : {std::tuple{1, 0, 0}, {2, 25000, 12000}, {3, -25000, -12000}}) {
        put(uint16_t(id), "Box " + std::to_string(id), 1, x, y);
        JRec o = *doc_first_object(prog().doc, uint16_t(id));
        prog().doc.j.remove_all([&](const JRec& r) { return r.id == o.id; });
        o.shape = obj_shape_box;
        prog().doc.j.append(o);
    }
    window_->resize(900, 700);
    window_->show();
    auto* v = dynamic_cast<ViewWidget*>(view_get_view_inst(prog()));
    ASSERT_TRUE(v);
    v->client()->grab();
    Dialog& d = open_finder();
    for (int id : {2, 3}) {
        choose(d, findobj_ctl_list, row_ending(d, std::to_string(id) + " index"));
        v->invalidate();
        v->client()->grab();
        const std::optional<Rct> r = obj_get_rect(prog(), uint16_t(id));
        ASSERT_TRUE(r) << id;
        const QRect drawn = device_rect(v->draw_context().mapping().to_device(*r));
        const QPoint middle(v->client_size().width() / 2, v->client_size().height() / 2);
        EXPECT_LE((drawn.center() - middle).manhattanLength(), 2) << id;
        EXPECT_LT(view_get_position(prog()).zoom_percent, 100) << id;
    }
}

TEST_F(FindDialogsTest, CancelAtTheSaveQuestionOpensNothing) {
    put(1, "Cat", 1, 0, 0);
    file_mark_document_changed(prog());
    boxes().answers.push_back(msg_answer_cancel);
    send(mid_find_objects);
    EXPECT_FALSE(finder());
    EXPECT_TRUE(file_document_changed(prog()));
}

// The document stays open behind Find Objects: only its own question is
// asked. No closes and drops nothing; Yes closes the text windows (each
// edited file asking its own question) and saves, as File > Save does.
TEST_F(FindDialogsTest, OpeningAsksOnlyTheDocumentAndNoKeepsEveryTextWindow) {
    for (const int answer : {msg_answer_no, msg_answer_yes}) {
        SCOPED_TRACE(answer == msg_answer_yes ? "Yes" : "No");
        prog().doc.j.clear();
        put(1, "Cat", 1, 0, 0, "a tabby");
        const std::string notes = path("notes.txt");
        write_whole_file(notes, "old\r\n");
        TextFileWindowService& tw = *prog().services.text_file_windows;
        tw.tw_open(0, notes, 3);
        tw.tw_open(1, "", 1);
        const std::vector<TextWindowRec> windows = prog().registry.tw_inst.to_vector();
        ASSERT_EQ(windows.size(), 2u);
        for (const TextWindowRec& r : windows) tw_window_of(r.window)->editor().paste_at(1, "new ");
        file_mark_document_changed(prog());
        boxes().shown.clear();
        boxes().answers = {answer, msg_answer_yes};  // the document, then the file window

        Dialog& d = open_finder();
        EXPECT_EQ(boxes().shown[0].text, "File index.vrn has been changed, save it?");
        if (answer == msg_answer_no) {
            EXPECT_EQ(boxes().shown.size(), 1u);
            EXPECT_EQ(prog().registry.tw_inst.to_vector(), windows);
            for (const TextWindowRec& r : windows)
                EXPECT_TRUE(tw_window_of(r.window)->editor().stored_text().starts_with("new "));
            EXPECT_EQ(read_whole_file(notes), "old\r\n");
            EXPECT_TRUE(file_document_changed(prog()));
            for (const TextWindowRec& r : windows) {
                tw_window_of(r.window)->editor().clear_modified();
                r.window->close();
            }
        } else {
            ASSERT_EQ(boxes().shown.size(), 2u);
            EXPECT_EQ(boxes().shown[1].text, "Save textfile notes.txt ?");
            EXPECT_TRUE(prog().registry.tw_inst.empty());
            EXPECT_EQ(read_whole_file(notes), "new old\r\n");
            EXPECT_FALSE(file_document_changed(prog()));
            EXPECT_NE(read_whole_file(current()).find("\"new a tabby\""), std::string::npos);
        }
        d.destroy();
        QApplication::processEvents();
    }
}

// Find Objects opened while a new object's label box is open keeps the
// object: the question and the dialog hold the box, whose close delay no
// longer runs; Enter or Esc still end it.
TEST_F(FindDialogsTest, ANewObjectWhoseLabelBoxIsOpenOutlivesTheQuestionAndTheDialog) {
    const uint16_t id = mark_create_object_at(prog(), "Idea", 0, 0, "", 1);
    LabelBoxWindow* box = textbox_window(prog());
    ASSERT_TRUE(box);
    const int delay = box->timer();
    ASSERT_NE(delay, 0);
    ASSERT_TRUE(file_document_changed(prog()));
    boxes().answers = {msg_answer_no};
    Dialog& d = open_finder();
    EXPECT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(rows(d).size(), 1u);
    // The delay's end changes nothing now.
    ASSERT_EQ(textbox_window(prog()), box);
    EXPECT_EQ(box->timer(), 0);
    box->deliver(Event::timer(delay));
    QApplication::processEvents();
    EXPECT_EQ(textbox_window(prog()), box);
    EXPECT_TRUE(doc_first_object(prog().doc, id));
}

TEST_F(FindDialogsTest, ARowOfAnotherDocumentOpensItsRealFile) {
    write_whole_file(path("My Plans.vrn"), obj_line(1, "Goal", 2, 300, 100));
    Dialog& d = open_finder();
    click(d, findobj_ctl_cur_path);
    const int at = row_ending(d, "1 my plans");
    ASSERT_GE(at, 0);
    EXPECT_EQ(rows(d)[size_t(at)], "Goal" + std::string(16, ' ') + "1 my plans");
    choose(d, findobj_ctl_list, at);
    EXPECT_EQ(current(), path("My Plans.vrn"));
    EXPECT_EQ(view_get_position(prog()).level, 2);
    ASSERT_TRUE(doc_first_object(prog().doc, 1));
}

TEST_F(FindDialogsTest, BadDocumentsOfTheFolderAreReportedOnceAndChangeNothing) {
    put(1, "Cat", 1, 0, 0);
    write_whole_file(path("good.vrn"), obj_line(1, "Cat two") + obj_line(2, "Bird"));
    write_whole_file(path("cut.vrn"), obj_line(1, "Cat three") + "j_(2,\"Ca");
    write_whole_file(path("foreign.vrn"), obj_line(1, "Cat four") + "marked_obj_(1)\n");
    const std::vector<std::string> before = record_lines();

    Dialog& d = open_finder();
    click(d, findobj_ctl_cur_path);
    type(d, findobj_ctl_search, "ca");
    type(d, findobj_ctl_search, "t");
    EXPECT_EQ(loading_reports(), 2u);
    EXPECT_EQ(rows(d).size(), 2u);  // Cat of the open document, Cat two
    EXPECT_EQ(record_lines(), before);
    EXPECT_TRUE(prog().registry.marked_obj.empty());
    EXPECT_EQ(current(), path("index.vrn"));
}

// The first search over the folder reads its documents while the program
// answers: the caption counts them, a key typed meanwhile has its search run
// once the reading is done, and closing the dialog meanwhile ends it.
TEST_F(FindDialogsTest, ReadingTheFolderShowsProgressAndAnswersMeanwhile) {
    put(1, "Cat one", 1, 0, 0);
    for (const char* name : {"a.vrn", "b.vrn", "c.vrn"})
        write_whole_file(path(name), obj_line(1, std::string("Cat in ") + name) + obj_line(2, "Dog"));
    FindObjectsState s;
    s.progress_interval_ms = 0;  // after every document
    ASSERT_TRUE(findobj_dialog(prog(), s, window_.get()));
    Dialog* d = finder();
    ASSERT_TRUE(d);
    std::vector<std::string> captions;
    QTimer::singleShot(0, [&] {
        captions.push_back(from_qstring(d->windowTitle()));
        type(*d, findobj_ctl_search, "cat");
        QTimer::singleShot(0, [&] { captions.push_back(from_qstring(d->windowTitle())); });
    });
    click(*d, findobj_ctl_cur_path);
    EXPECT_EQ(captions, (std::vector<std::string>{"Find Objects: 1 of 3 documents read",
                                                  "Find Objects: 2 of 3 documents read"}));
    EXPECT_EQ(from_qstring(d->windowTitle()), "Find Objects");
    // The search asked for meanwhile ran with the typed text.
    EXPECT_EQ(rows(*d).size(), 4u);
    EXPECT_FALSE(s.searching);

    // Closed while it reads: the search ends, and a new dialog searches again.
    d->destroy();
    QApplication::processEvents();
    write_whole_file(path("d.vrn"), obj_line(1, "Cat four"));
    write_whole_file(path("e.vrn"), obj_line(1, "Cat five"));
    ASSERT_TRUE(findobj_dialog(prog(), s, window_.get()));
    d = finder();
    ASSERT_TRUE(d);
    QTimer::singleShot(0, [&] { d->destroy(); });
    click(*d, findobj_ctl_cur_path);
    QApplication::processEvents();
    EXPECT_FALSE(finder());
    EXPECT_FALSE(s.searching);
    ASSERT_TRUE(findobj_dialog(prog(), s, window_.get()));
    d = finder();
    ASSERT_TRUE(d);
    click(*d, findobj_ctl_cur_path);
    EXPECT_EQ(rows(*d).size(), 6u);  // "cat" in the open document and five others
    d->destroy();
}

// The list and the rows behind it stand in one order, so that choosing a
// row shows that row's object, whatever letters the labels hold.
TEST_F(FindDialogsTest, AChosenRowShowsItsOwnObjectWhateverItsLetters) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Each on a level of its own: the level shown names the object.
    put(1, "fig", 1, 0, 0);
    put(2, "\xC9" "clair", 2, 0, 0);
    put(3, "_under", 3, 0, 0);
    put(4, "Zed", 4, 0, 0);
    put(5, "~tilde", 5, 0, 0);
    Dialog& d = open_finder();
    const std::vector<std::string> shown = rows(d);
    ASSERT_EQ(shown.size(), 5u);
    for (size_t at = 0; at < shown.size(); ++at) {
        SCOPED_TRACE(shown[at]);
        choose(d, findobj_ctl_list, int(at));
        const uint16_t id = findobj_parse_row(shown[at])->id;
        EXPECT_EQ(view_get_position(prog()).level, doc_first_object(prog().doc, id)->level);
    }
    QLocale::setDefault(previous);
}

TEST_F(FindDialogsTest, ContentsWritesTheListedObjectsAndAsksBeforeReplacing) {
    put(1, "Cat", 1, 0, 0, "line one\nline two");
    put(2, "Dog", 1, 0, 0, "woof");
    Dialog& d = open_finder();
    type(d, findobj_ctl_search, "zzz");
    click(d, findobj_ctl_contents);
    EXPECT_FALSE(file_exists(path("index.txt")));

    erase_all(d, findobj_ctl_search);
    click(d, findobj_ctl_contents);
    const std::string written = "[Cat]\r\nline one\r\nline two\r\n\r\n[Dog]\r\nwoof\r\n\r\n";
    EXPECT_EQ(read_whole_file(path("index.txt")), written);
    EXPECT_EQ(prog().registry.tw_inst.size(), 1u);
    EXPECT_TRUE(boxes().shown.empty());

    // The file exists now: No keeps it, Yes replaces it.
    type(d, findobj_ctl_search, "dog");
    boxes().answers.push_back(msg_answer_no);
    click(d, findobj_ctl_contents);
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].buttons, MsgButtons::yes_no);
    EXPECT_EQ(read_whole_file(path("index.txt")), written);
    boxes().answers.push_back(msg_answer_yes);
    click(d, findobj_ctl_contents);
    EXPECT_EQ(read_whole_file(path("index.txt")), "[Dog]\r\nwoof\r\n\r\n");
}

// The contents of an object's rich text in another script keep their
// characters: the file is written as UTF-8 (a list of Windows-1252 texts
// alone stays Windows-1252, above).
TEST_F(FindDialogsTest, ContentsOfRichTextsInOtherScriptsAreWrittenAsUtf8) {
    for (const QString& text : {QStringLiteral(u"Привет, мир"), QStringLiteral(u"Καλημέρα κόσμε"),
                                QStringLiteral(u"Łódź i źdźbło"), QStringLiteral(u"日本語の文章")}) {
        SCOPED_TRACE(text.toStdString());
        QTextDocument rich;
        rich.setPlainText(text);
        prog().doc.j.clear();
        put(1, "Caf\xE9", 1, 0, 0, rtf_write(rich));
        JRec o = *prog().doc.j.first();
        o.action = 42;
        prog().doc.j.clear();
        prog().doc.j.append(o);
        QFile::remove(to_qstring(path("index.txt")));
        Dialog& d = open_finder();
        click(d, findobj_ctl_contents);
        EXPECT_EQ(from_utf8(read_whole_file(path("index.txt"))), QStringLiteral(u"[Caf\u00e9]\r\n") + text + "\r\n\r\n");
        d.destroy();
    }
}

// ---- Find Links

class FindLinksTest : public FindDialogsTest {
protected:
    // Plan and Budget on level 2, Risks on level 1; every link drawn by the
    // last paint.
    void SetUp() override {
        FindDialogsTest::SetUp();
        put(1, "Plan", 2, 0, 0);
        put(2, "Budget", 2, 100, 0);
        put(3, "Risks", 1, 0, 100);
        link(1, 2, "needs");
        link(2, 3, "");
        link(3, 1, "");
    }
    void link(uint16_t from, uint16_t to, const std::string& label) {
        BRec b;
        b.from = from;
        b.to = to;
        b.label = label;
        prog().doc.b.append(b);
        LabelPtRec drawn;
        drawn.from = from;
        drawn.to = to;
        prog().links.label_pt.append(drawn);
    }
    // Runs Find Links from the menu and acts on it while it is open.
    void with_find_links(std::function<void(Dialog&)> act) {
        while_modal(act, [&] { return app_send_menu_command(prog(), mid_find_links); });
    }
};

TEST_F(FindLinksTest, SearchFiltersAndLevelModesRebuildTheListInPlace) {
    view_goto_point(prog(), 0, 0, 2);
    with_find_links([&](Dialog& d) {
        EXPECT_EQ(d.text(findlink_ctl_search), "");
        EXPECT_EQ(d.items(findlink_ctl_list),
                  (std::vector<std::string>{"Budget--->Risks <>", "Plan--->Budget <needs>", "Risks--->Plan <>"}));
        const QPoint at = d.pos();
        type(d, findlink_ctl_search, "--->");
        EXPECT_EQ(d.items(findlink_ctl_list).size(), 3u);
        erase_all(d, findlink_ctl_search);
        type(d, findlink_ctl_search, "NEEDS");
        EXPECT_EQ(d.items(findlink_ctl_list), std::vector<std::string>{"Plan--->Budget <needs>"});
        erase_all(d, findlink_ctl_search);
        click(d, findlink_ctl_current);
        EXPECT_EQ(d.items(findlink_ctl_list), std::vector<std::string>{"Plan--->Budget <needs>"});
        click(d, findlink_ctl_across);
        EXPECT_EQ(d.items(findlink_ctl_list),
                  (std::vector<std::string>{"Budget--->Risks <>", "Risks--->Plan <>"}));
        EXPECT_EQ(d.pos(), at);
        EXPECT_EQ(prog().registry.modaldlg_inst.size(), 1u);
    });
}

TEST_F(FindLinksTest, OpensWithTheFirstMarkedObjectAndChangeMarksTheRowsLink) {
    mark(3);
    with_find_links([&](Dialog& d) {
        EXPECT_EQ(d.text(findlink_ctl_search), "Risks");
        EXPECT_EQ(d.items(findlink_ctl_list),
                  (std::vector<std::string>{"Budget--->Risks <>", "Risks--->Plan <>"}));
        click(d, findlink_ctl_change);
        EXPECT_EQ(boxes().texts(), std::vector<std::string>{"No link selected"});
        choose(d, findlink_ctl_list, 1);
        // Link Properties opens over the main window; it is cancelled at once.
        QTimer::singleShot(0, [&] {
            Dialog* props = running_modal();
            ASSERT_TRUE(props && props != &d);
            EXPECT_EQ(prog().registry.marked_link.size(), 1u);
            EXPECT_EQ(prog().registry.marked_link.first()->from, 3);
            EXPECT_EQ(prog().registry.marked_link.first()->to, 1);
            props->destroy();
        });
        click(d, findlink_ctl_change);
    });
    EXPECT_TRUE(prog().registry.modaldlg_inst.empty());
}

TEST_F(FindLinksTest, TheObjectActionShowLinksSearchesForItsObject) {
    JRec risks = *doc_first_object(prog().doc, 3);
    prog().doc.j.remove_this(doc_first_object(prog().doc, 3));
    risks.action = action_show_links;
    prog().doc.j.append(risks);
    while_modal(
        [&](Dialog& d) {
            EXPECT_EQ(d.text(findlink_ctl_search), "Risks");
            EXPECT_EQ(d.items(findlink_ctl_list).size(), 2u);
        },
        [&] { return doc_run_object_action(prog(), 3); });
    EXPECT_TRUE(prog().registry.marked_obj.first_with_key(3));
}

// A search of many links runs in steps, the program answering its events
// between them: the list fills from the top in blocks, in the order of the
// whole list, and ends as the search of a few does at once. A new search
// text takes the place of the search under way; closing the dialog ends it.
class ManyLinksTest : public FindDialogsTest {
protected:
    static constexpr int links = 600;
    void SetUp() override {
        FindDialogsTest::SetUp();
        for (int i = 0; i <= links; ++i)
            put(uint16_t(10 + i), (i % 2 ? "topic " : "Topic ") + std::to_string(i % 97), 1, i * 50, 0);
        for (int i = 0; i < links; ++i) {
            BRec b;
            b.from = uint16_t(10 + i);
            b.to = uint16_t(11 + i);
            b.label = "step " + std::to_string(i);
            prog().doc.b.append(b);
            prog().links.label_pt.append(LabelPtRec{b.from, b.to});
        }
        state_.step_ms = 0;
        state_.block_rows = 64;
    }
    void TearDown() override {
        if (dialog_) dialog_->destroy();
        FindDialogsTest::TearDown();
    }
    Dialog& open() {
        dialog_ = dialog_open_modeless(nullptr, dlg_find_links, {field::editstr(findlink_ctl_search, "")},
                                       [this](Dialog& w, const Event& e) { return dlg_links_eh(prog(), state_, w, e); });
        return *dialog_;
    }
    int listed() { return qobject_cast<QListWidget*>(dialog_->control(findlink_ctl_list))->count(); }
    // The list a search of the text gives at once.
    std::vector<std::string> whole_list(const std::string& text) {
        std::vector<std::pair<uint16_t, uint16_t>> drawn;
        for (const LabelPtRec& r : prog().links.label_pt.each()) drawn.emplace_back(r.from, r.to);
        return findlink_list(findlink_rows(prog().doc, drawn, util_parse_query(text_lower(text)), {}));
    }
    // Runs the events until the search is done; answers the counts the list
    // held after each turn, and how often a timer of its own ticked
    // meanwhile.
    std::pair<std::vector<int>, int> run_search() {
        int ticks = 0;
        QTimer other;
        QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
        other.start(0);
        std::vector<int> counts;
        for (int turn = 0; turn < 10000 && findlink_searching(state_); ++turn) {
            QCoreApplication::processEvents();
            counts.push_back(listed());
        }
        return {counts, ticks};
    }

    FindLinksState state_;
    QPointer<Dialog> dialog_;
};

TEST_F(ManyLinksTest, TheListFillsInBlocksBetweenEventsAndEndsAsTheWholeSearch) {
    Dialog& d = open();
    ASSERT_TRUE(findlink_searching(state_)) << "the search of many links was done at once";
    EXPECT_EQ(listed(), 0);
    const auto [counts, ticks] = run_search();
    EXPECT_FALSE(findlink_searching(state_));
    EXPECT_GT(ticks, 3) << "the program did not answer its events between the steps";
    // The list grew block by block over several turns.
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    std::vector<int> partial;
    for (int c : counts)
        if (c > 0 && c < links && (partial.empty() || partial.back() != c)) partial.push_back(c);
    EXPECT_GT(partial.size(), 3u);
    for (int c : partial) EXPECT_EQ(c % 64, 0) << c;
    const std::vector<std::string> whole = whole_list("");
    ASSERT_EQ(whole.size(), size_t(links));
    EXPECT_EQ(d.items(findlink_ctl_list), whole);
    // A row chosen from the list is its own link.
    choose(d, findlink_ctl_list, 100);
    ASSERT_TRUE(findlink_select_row(prog(), state_, d));
    const MarkedLinkRec* marked = prog().registry.marked_link.first();
    ASSERT_TRUE(marked);
    const LinkRow* row = findlink_row_link(state_.rows, whole[100]);
    ASSERT_TRUE(row);
    EXPECT_EQ(std::pair(marked->from, marked->to), std::pair(row->from, row->to));
}

TEST_F(ManyLinksTest, ANewSearchTextTakesThePlaceOfTheSearchUnderWayAndClosingEndsIt) {
    Dialog& d = open();
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
    ASSERT_TRUE(findlink_searching(state_));
    type(d, findlink_ctl_search, "step 1");
    run_search();
    const std::vector<std::string> narrowed = whole_list("step 1");
    ASSERT_LT(narrowed.size(), size_t(links));
    EXPECT_EQ(d.items(findlink_ctl_list), narrowed);

    erase_all(d, findlink_ctl_search);
    ASSERT_TRUE(findlink_searching(state_));
    d.destroy();
    EXPECT_FALSE(findlink_searching(state_));
    EXPECT_TRUE(state_.rows.empty());
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
}

}  // namespace
}  // namespace vp::test
