// The Find Objects and Find Links dialogs in the started program: opened by
// their menu commands, searching at every keystroke and filter click,
// showing a row's object without losing unsaved edits, reading the other
// documents of the folder apart from the open one, Contents, and the links
// of the last paint with the row-to-link map.
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include "commands/commands_fixture.h"
#include "dialog_driver.h"
#include "dialogs/dialog_registry.h"
#include "findwin/find_dialogs.h"
#include "links/links_state.h"
#include "objects/object_tables.h"
#include "platform/message_box.h"
#include "platform/rtf.h"
#include "formats/whole_file.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "store/view_requests.h"
#include "view/view_position.h"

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
    }
};

TEST_F(FindDialogsTest, ARowOfTheOpenDocumentGoesToItsObjectAndUnsavedEditsSurvive) {
    put(1, "Cat", 3, 400, -200, "a tabby");
    put(2, "Dog", 1, 0, 0);
    file_set_document_changed(prog());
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

TEST_F(FindDialogsTest, CancelAtTheSaveQuestionOpensNothing) {
    put(1, "Cat", 1, 0, 0);
    file_set_document_changed(prog());
    boxes().answers.push_back(msg_answer_cancel);
    send(mid_find_objects);
    EXPECT_FALSE(finder());
    EXPECT_TRUE(file_document_changed(prog()));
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

}  // namespace
}  // namespace vp::test
