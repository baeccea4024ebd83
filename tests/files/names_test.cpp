// File and folder names outside ASCII: documents in such folders open, save
// and show their names as the system has them; the settings file keeps
// every name, in Windows-1252 where that holds it and else in UTF-8, and
// reads the names older files stored as before.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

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

// Qt names files in UTF-8 only: a document whose name on the disk is other
// bytes (Windows-1252 from another system) cannot be opened, and the start
// says which name that is rather than showing the current document
// without a word; once a run, however often the view is made again.
TEST_F(NamesTest, ANameOnTheCommandLineThatIsNoUtf8IsNamedAsOneThatCannotBeOpened) {
    file_make_current(prog(), 4, path("index.vrn"));
    ASSERT_TRUE(QDir(home_.path()).mkdir("from elsewhere"));
    const std::string native = path("from elsewhere") + "/caf\xE9 plan.vrn";
    const int fd = ::open(native.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    for (int creation = 0; creation < 2; ++creation) {
        boxes().shown.clear();
        EXPECT_EQ(doc_open_command_line_file(prog(), "\"" + native + "\""), path("index.vrn"));
        EXPECT_EQ(current_name(), path("index.vrn"));
        if (creation > 0) {
            EXPECT_TRUE(boxes().shown.empty()) << last_box();
            continue;
        }
        ASSERT_EQ(boxes().shown.size(), 1u);
        EXPECT_TRUE(boxes().shown.front().utf8);
        EXPECT_EQ(boxes().shown.front().text, path_not_utf8_note(native));
        EXPECT_NE(last_box().find("/from elsewhere/caf\\xE9 plan.vrn cannot be opened"), std::string::npos)
            << last_box();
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

// With the program folder itself named outside Windows-1252, Exit stores
// every recent document and the home document without a note, in
// Windows-1252 where that holds the name and in UTF-8 where not, and the
// next start reads each back as the system has it.
TEST_F(NamesTest, AtExitTheSettingsFileKeepsEveryNameWithoutANoteAndTheNextStartReadsThemBack) {
    const QString folder = home_.path() + QStringLiteral(u"/Michał/vornpad");
    ASSERT_TRUE(QDir().mkpath(folder));
    prog().program_dir = given(folder);
    const QString home_file = folder + "/index.vrn";
    put_document(home_file);
    file_load_settings(prog());
    ASSERT_TRUE(file_switch_document(prog(), current_name()));
    file_set_setting_string(prog(), "HomeFile", given(home_file));
    std::vector<QString> opened{home_file};
    for (const ForeignName& c : foreign_names) {
        const QString file = document(c);
        put_document(file);
        ASSERT_EQ(file_open_document(prog(), given(file)), OpenResult::opened) << c.what;
        opened.insert(opened.begin(), file);
    }
    boxes().shown.clear();
    file_save_settings(prog(), 1);
    EXPECT_TRUE(boxes().shown.empty()) << last_box();
    const std::string ini = read_bytes(given(folder + "/vornmind.ini"));
    EXPECT_EQ(ini.find('?'), std::string::npos) << ini;
    const std::string cafe = home_.path().toStdString() + "/my plans/caf\xE9 plan.vrn";
    EXPECT_NE(ini.find("i1_(\"File1\",\"" + cafe + "\")"), std::string::npos) << ini;

    file_load_settings(prog());
    EXPECT_TRUE(boxes().shown.empty()) << last_box();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(from_utf8(window_.menu_texts[10752 + i]), '&' + QString::number(i + 1) + ' ' + opened[size_t(i)]);
    EXPECT_EQ(path_to_qstring(current_name()), opened[0]);
    EXPECT_EQ(path_to_qstring(file_get_setting_string(prog(), "HomeFile", "")), home_file);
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

TEST_F(NamesTest, FileSettingsTakesANameWhateverItsCharacters) {
    for (const ForeignName& c : foreign_names) {
        SCOPED_TRACE(c.what);
        const std::string name = given(document(c));
        EXPECT_EQ(file_settings_refusal(FileSetRec{"Home File=", "*.vrn", name}), "");
    }
}

}  // namespace
}  // namespace vp::test
