// File and folder names outside ASCII: documents in such folders open, save
// and show their names as the system has them; the settings file keeps the
// recent documents it can hold, in Windows-1252, says which it cannot, and
// reads the names older files stored as before.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "file_contents.h"
#include "files/context.h"
#include "files/file_dialogs.h"
#include "files/history.h"
#include "files/load.h"
#include "files/open.h"
#include "files/save.h"
#include "files/settings.h"
#include "files_fixture.h"
#include "foreign_names.h"

namespace vp::test {
namespace {

class NamesTest : public FilesTest {
protected:
    // The case's document as the system names it (prefix and stem), in its
    // folder, which is made here.
    QString document(const ForeignName& c, const QString& prefix = {}) {
        EXPECT_TRUE(QDir(home_.path()).mkpath(c.folder));
        return home_.path() + '/' + c.folder + '/' + prefix + c.stem + ".vrn";
    }
    // The name as the program is given it (by the file chooser, the command
    // line, a drop).
    static std::string given(const QString& file) { return path_from_qstring(file); }
    static void put_document(const QString& file) { put_file(file, small_document); }
    QStringList files_in(const ForeignName& c) const {
        QStringList names = QDir(home_.path() + '/' + c.folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.sort();
        return names;
    }
    std::string last_box() { return boxes().shown.empty() ? std::string() : boxes().shown.back().text; }
};

TEST_F(NamesTest, ADocumentInAFolderNamedOutsideAsciiOpensSavesAsAndShowsItsName) {
    start();
    for (const ForeignName& c : foreign_names) {
        SCOPED_TRACE(c.what);
        const QString file = document(c);
        put_document(file);
        boxes().shown.clear();
        ASSERT_EQ(file_open_document(prog(), given(file)), OpenResult::opened) << last_box();
        EXPECT_TRUE(boxes().shown.empty()) << last_box();
        EXPECT_TRUE(prog().doc.j.first([](const JRec& j) { return j.id_text == "Idea"; }));
        EXPECT_EQ(path_to_qstring(current_name()), file);
        EXPECT_EQ(from_utf8(window_.caption()), "Vornpad - " + file + " ");
        EXPECT_EQ(from_utf8(window_.menu_texts[10752]), "&1 " + file);

        // Save As in the same folder: the file bears the name chosen, and so
        // do the document and the caption.
        const QString copy = document(c, "copy ");
        ASSERT_TRUE(doc_save_or_export(prog(), given(copy)));
        EXPECT_NE(test::file_contents(copy).value_or("").find("\"Idea\""), std::string::npos);
        EXPECT_EQ(path_to_qstring(current_name()), copy);
        EXPECT_EQ(from_utf8(window_.caption()), "Vornpad - " + copy + " ");
        QStringList wanted{c.stem + ".vrn", "copy " + c.stem + ".vrn"};
        wanted.sort();
        EXPECT_EQ(files_in(c), wanted);
        EXPECT_TRUE(boxes().shown.empty()) << last_box();
    }
}

TEST_F(NamesTest, AMissingDocumentIsNamedInTheQuestionAsTheSystemHasItAndMadeUnderThatName) {
    start();
    for (const ForeignName& c : foreign_names) {
        SCOPED_TRACE(c.what);
        const QString file = document(c, "new ");
        boxes().shown.clear();
        boxes().answers.push_back(msg_answer_yes);
        ASSERT_EQ(file_open_document(prog(), given(file)), OpenResult::opened);
        ASSERT_EQ(boxes().shown.size(), 1u);
        EXPECT_TRUE(boxes().shown.front().utf8);
        EXPECT_EQ(from_utf8(boxes().shown.front().text), "File " + file + " does not exist, create it?");
        EXPECT_TRUE(QFileInfo(file).isFile());
        EXPECT_EQ(files_in(c), QStringList{"new " + c.stem + ".vrn"});
    }
}

TEST_F(NamesTest, AReportNamesTheFileAsTheSystemHasIt) {
    start();
    for (const ForeignName& c : foreign_names) {
        SCOPED_TRACE(c.what);
        const QString file = document(c);
        put_file(file, "this is no saved fact\r\n");
        boxes().shown.clear();
        EXPECT_EQ(doc_open_document(prog(), given(file)), DocOpenResult::incomplete);
        ASSERT_EQ(boxes().shown.size(), 1u);
        EXPECT_TRUE(boxes().shown.front().utf8);
        EXPECT_TRUE(from_utf8(boxes().shown.front().text).startsWith("Loading " + file + " ErrNo="))
            << boxes().shown.front().text;
    }
}

TEST_F(NamesTest, ADocumentNamedOnTheCommandLineFromSuchAFolderBecomesCurrent) {
    file_make_current(prog(), 4, path("index.vrn"));
    for (const ForeignName& c : foreign_names) {
        SCOPED_TRACE(c.what);
        const QString file = document(c);
        put_document(file);
        // As a shell passes a name with blanks: in quotes.
        const std::optional<std::string> opened = doc_open_command_line_file(prog(), "\"" + given(file) + "\"");
        ASSERT_TRUE(opened);
        EXPECT_EQ(path_to_qstring(*opened), file);
        EXPECT_EQ(path_to_qstring(current_name()), file);
    }
}

TEST_F(NamesTest, MoreFilesAndFileInformationShowTheNamesAsTheSystemHasThem) {
    start();
    std::vector<QString> opened;
    for (const ForeignName& c : foreign_names) {
        const QString file = document(c);
        put_document(file);
        ASSERT_EQ(file_open_document(prog(), given(file)), OpenResult::opened) << c.what;
        opened.insert(opened.begin(), file);
        const std::optional<std::string> info = file_info_text(prog());
        ASSERT_TRUE(info);
        EXPECT_TRUE(from_utf8(*info).contains("Filename = " + file)) << *info;
    }
    // The list shows every name; the one chosen opens.
    EXPECT_TRUE(while_modal(
        [&](Dialog& d) {
            const QStringList lines = d.item_texts(more_files_list);
            ASSERT_GE(lines.size(), qsizetype(opened.size()));
            for (size_t i = 0; i < opened.size(); ++i) EXPECT_EQ(lines[qsizetype(i)], opened[i]);
            choose(d, more_files_list, 2);
            click(d, 1);
        },
        [&] { return file_more_files_dialog(prog(), nullptr); }));
    EXPECT_EQ(path_to_qstring(current_name()), opened[2]);
}

TEST_F(NamesTest, TheSettingsFileKeepsTheRecentDocumentsItCanHoldAndSaysWhichItCannot) {
    start();
    for (const ForeignName& c : foreign_names) {
        const QString file = document(c);
        put_document(file);
        ASSERT_EQ(file_open_document(prog(), given(file)), OpenResult::opened) << c.what;
    }
    boxes().shown.clear();
    file_save_settings(prog(), 1);
    const std::string ini = read_bytes(path("vornmind.ini"));
    // The most recent document the file can hold comes first, in
    // Windows-1252; the next is the one before the four it cannot hold.
    const std::string cafe = home_.path().toStdString() + "/my plans/caf\xE9 plan.vrn";
    EXPECT_NE(ini.find("i1_(\"File1\",\"" + cafe + "\")"), std::string::npos) << ini;
    EXPECT_NE(ini.find("i1_(\"File2\",\"" + path("index.vrn") + "\")"), std::string::npos) << ini;
    EXPECT_EQ(ini.find('?'), std::string::npos) << ini;
    // Each name it cannot hold is said so, as the system has the name.
    std::vector<QString> noted;
    for (const MsgBox& b : boxes().shown) {
        EXPECT_TRUE(b.utf8);
        noted.push_back(from_utf8(b.text));
    }
    ASSERT_EQ(noted.size(), 4u);
    for (const ForeignName& c : foreign_names) {
        if (c.storable) continue;
        const QString file = document(c);
        EXPECT_TRUE(std::any_of(noted.begin(), noted.end(), [&](const QString& n) {
            return n.contains(file) && n.contains(QStringLiteral("settings file"));
        })) << c.what;
    }
}

TEST_F(NamesTest, NamesAnOlderSettingsFileStoredReadAsUtf8WhenValidAndElseAsWindows1252) {
    const ForeignName& cafe = foreign_names[4];
    const ForeignName& cyrillic = foreign_names[1];
    const QString first = document(cafe);
    const QString second = document(cyrillic);
    put_document(first);
    put_document(second);
    const std::string home = home_.path().toStdString();
    write_bytes(path("vornmind.ini"), "i1_(\"File1\",\"" + home + "/my plans/caf\xE9 plan.vrn\")\r\n" +
                                          "i1_(\"File2\",\"" + second.toUtf8().toStdString() + "\")\r\n");
    file_load_settings(prog());
    EXPECT_EQ(path_to_qstring(current_name()), first);
    EXPECT_EQ(from_utf8(window_.menu_texts[10752]), "&1 " + first);
    EXPECT_EQ(from_utf8(window_.menu_texts[10753]), "&2 " + second);
    ASSERT_TRUE(file_switch_document(prog(), current_name()));
    EXPECT_TRUE(boxes().shown.empty()) << last_box();
}

TEST_F(NamesTest, FileSettingsRefusesANameTheSettingsFileCannotHold) {
    for (const ForeignName& c : foreign_names) {
        SCOPED_TRACE(c.what);
        const std::string name = given(document(c));
        const std::string refusal = file_settings_refusal(FileSetRec{"Home File=", "*.vrn", name});
        if (c.storable) {
            EXPECT_EQ(refusal, "");
        } else {
            EXPECT_NE(refusal.find(name), std::string::npos) << refusal;
            EXPECT_NE(refusal.find("Windows-1252"), std::string::npos) << refusal;
        }
    }
}

}  // namespace
}  // namespace vp::test
