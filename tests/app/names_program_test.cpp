// The whole program with names outside ASCII: started with its program
// folder inside "Michał" and a document of "Документы" on its command line,
// it uses that very folder, opens that document, and opens documents of
// other such folders when another program asks.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/ipc.h"
#include "foreign_names.h"
#include "started_program.h"
#include "formats/codec.h"

namespace vp {
namespace {

constexpr int64_t executed = 0x8000;

// [open("NAME")] as another program sends it: the name in UTF-8.
std::string open_command(const QString& file) { return "[open(\"" + file.toUtf8().toStdString() + "\")]"; }

TEST(NamesOutsideAscii, TheProgramUsesItsFolderInMichalAndOpensDocumentsOfSuchFolders) {
    QTemporaryDir top, runtime;
    const QString home = top.filePath(QStringLiteral(u"Michał/vornpad"));
    // A document in each folder of the names, "Документы/план.vrn" among them.
    std::vector<QString> documents;
    QStringList folders;
    for (const test::ForeignName& c : test::foreign_names) {
        documents.push_back(top.path() + '/' + c.folder + '/' + c.stem + ".vrn");
        test::put_file(documents.back(), test::small_document);
        folders.push_back(c.folder);
    }
    const QString plan = documents[1];

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VORNPAD_HOME", home);
    env.insert("VORNPAD_RUNTIME_DIR", runtime.path());
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QString(VORNPAD_BINARY_DIR) + "/vornpad", {plan});
    ASSERT_TRUE(program.waitForStarted(10000));
    test::ProgramEnder ender(program);

    // Its service answers once its start-up has ended.
    const std::string folder = path_from_qstring(runtime.path());
    ASSERT_TRUE(test::wait_for_service(program, folder)) << program.readAll().toStdString();

    // The program folder is the one named, made and seeded; no other folder
    // appeared beside the documents' folders.
    EXPECT_TRUE(QFile::exists(home + "/index.vrn"));
    EXPECT_TRUE(QFile::exists(home + "/vornmind.ini"));
    QStringList made = QDir(top.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    made.sort();
    folders.sort();
    EXPECT_EQ(made, folders);

    DdeClient client(folder);
    ASSERT_TRUE(client.connect("Vorn", "System"));
    // The document of the command line is the current one: opening it again
    // is refused.
    EXPECT_EQ(client.execute(open_command(plan), 10000), 0);
    // Documents of the other folders open, names with blanks too; each is
    // then the current one.
    for (const QString& d : documents) {
        if (d == plan) continue;
        SCOPED_TRACE(d.toStdString());
        EXPECT_EQ(client.execute(open_command(d), 10000), executed);
        EXPECT_EQ(client.execute(open_command(d), 10000), 0);
    }
    EXPECT_EQ(client.execute(open_command(plan), 10000), executed);
    client.disconnect();
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAll().toStdString();
}

}  // namespace
}  // namespace vp
