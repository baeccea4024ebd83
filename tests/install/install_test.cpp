// The installed tree: what `cmake --install` delivers (the program, its
// shipped data, the desktop entry, the document type, the icons and the
// AppStream metadata), that the desktop's validators accept those files
// when they are present, that the installed program starts on an empty
// per-user folder and fills it, that it names the package of a desktop tool
// it misses and reports a registration the desktop's tools did not make,
// that building the program's target leaves everything the install takes,
// that the install keeps the user's files it finds in its way and upgrades
// the shipped ones nobody changed (also those an install from another build
// folder wrote, which it finds recorded in the prefix), and that the
// uninstall takes back each install whole, with the program's desktop
// registration, whatever other installs (these tests' own) came between,
// and removes nothing else.
//
// Every install of these tests goes into a temporary folder, and each test
// takes its install back, so that the build folder's notes of installs
// (installs/) are left as they were.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "file_contents.h"

namespace {

const QString app_id = "org.vornpad.Vornpad";

struct ToolRun {
    int status = -1;
    QString output;
};

// Runs program with args in env, in folder when one is given.
ToolRun run(const QString& program, const QStringList& args,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), const QString& folder = {}) {
    QProcess p;
    p.setProcessEnvironment(env);
    if (!folder.isEmpty()) p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    ToolRun r;
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        r.output = "did not end";
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAll());
    return r;
}

// Installs the build into prefix, as a user does; with take_over, as one who
// has it replace the files of the program's own in its way.
ToolRun install_into(const QString& prefix, bool take_over = false) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("VORNPAD_TAKE_OVER");
    if (take_over) env.insert("VORNPAD_TAKE_OVER", "1");
    return run(VORNPAD_CMAKE, {"--install", VORNPAD_BINARY_DIR, "--prefix", prefix}, env);
}

// Takes back the install into prefix alone, with the script the build's
// "uninstall" target runs for each prefix it installed into, as the user of
// env.
ToolRun uninstall_from(const QString& prefix,
                       const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    return run(VORNPAD_CMAKE,
               {"-DRECORDS=" + QString(VORNPAD_BINARY_DIR) + "/installs", "-DPREFIX=" + prefix, "-P",
                QString(VORNPAD_SOURCE_DIR) + "/cmake/uninstall.cmake"},
               env);
}

using vp::test::entries_under;

// The notes of installs the build folder holds.
QStringList install_records() { return entries_under(QString(VORNPAD_BINARY_DIR) + "/installs"); }

void write_file(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    f.write(bytes);
}

// One install of the build tree for the tests of the installed tree, taken
// back when they have run.
class InstalledTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new QTemporaryDir;
        const ToolRun r = install_into(prefix_->path());
        install_ok_ = r.status == 0;
        install_output_ = r.output;
    }
    static void TearDownTestSuite() {
        const ToolRun r = uninstall_from(prefix_->path());
        EXPECT_EQ(r.status, 0) << r.output.toStdString();
        delete prefix_;
        prefix_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(install_ok_) << install_output_.toStdString(); }

    static QString at(const QString& rel) { return prefix_->path() + "/" + rel; }

    static QTemporaryDir* prefix_;
    static bool install_ok_;
    static QString install_output_;
};

QTemporaryDir* InstalledTree::prefix_ = nullptr;
bool InstalledTree::install_ok_ = false;
QString InstalledTree::install_output_;

TEST_F(InstalledTree, HoldsTheProgramItsDataAndTheDesktopFiles) {
    const QStringList files = {
        "bin/vornpad",
        "share/vornpad/error.txt",
        "share/vornpad/index.vrn",
        "share/vornpad/vornpad.desktop.in",
        "share/vornpad/vornpad-mime.xml",
        "share/vornpad/vornpad.svg",
        "share/applications/" + app_id + ".desktop",
        "share/mime/packages/vornpad.xml",
        "share/metainfo/" + app_id + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" + app_id + ".svg",
    };
    for (const QString& f : files) EXPECT_TRUE(QFileInfo(at(f)).isFile()) << f.toStdString();
    EXPECT_TRUE(QFileInfo(at("bin/vornpad")).isExecutable());
    const QString entry = [&] {
        QFile f(at("share/applications/" + app_id + ".desktop"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    EXPECT_TRUE(entry.contains("\nExec=vornpad %f\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nIcon=" + app_id + "\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nMimeType=text/x-vornpad;\n")) << entry.toStdString();
}

TEST_F(InstalledTree, HoldsTheIconAtEverySizeOfTheTheme) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString name = QString("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(app_id);
        QImage icon(at(name));
        ASSERT_FALSE(icon.isNull()) << name.toStdString();
        EXPECT_EQ(icon.size(), QSize(size, size)) << name.toStdString();
        // Something is drawn: not every pixel is transparent.
        EXPECT_GT(qAlpha(icon.pixel(size / 2, size / 2)), 0) << name.toStdString();
    }
}

TEST_F(InstalledTree, TheDesktopEntryAndTheMetadataValidate) {
    const QString desktop_validate = QStandardPaths::findExecutable("desktop-file-validate");
    const QString appstream = QStandardPaths::findExecutable("appstreamcli");
    if (desktop_validate.isEmpty() && appstream.isEmpty()) GTEST_SKIP() << "no validator is installed";
    if (!desktop_validate.isEmpty()) {
        const ToolRun r = run(desktop_validate, {at("share/applications/" + app_id + ".desktop")});
        EXPECT_EQ(r.status, 0) << r.output.toStdString();
        EXPECT_EQ(r.output.trimmed(), "") << r.output.toStdString();
    }
    if (!appstream.isEmpty()) {
        const ToolRun r = run(appstream, {"validate", "--no-net", "--pedantic", at("share/metainfo/" + app_id + ".metainfo.xml")});
        EXPECT_EQ(r.status, 0) << r.output.toStdString();
    }
}

TEST_F(InstalledTree, TheDocumentTypeNamesVrnFiles) {
    const QString update = QStandardPaths::findExecutable("update-mime-database");
    if (update.isEmpty()) GTEST_SKIP() << "update-mime-database is not installed";
    // The database is built in a copy, so that the installed tree holds
    // only what the install delivered.
    QTemporaryDir mime;
    QDir().mkpath(mime.path() + "/packages");
    ASSERT_TRUE(QFile::copy(at("share/mime/packages/vornpad.xml"), mime.path() + "/packages/vornpad.xml"));
    const ToolRun r = run(update, {"-V", mime.path()});
    ASSERT_EQ(r.status, 0) << r.output.toStdString();
    EXPECT_FALSE(r.output.contains("rror")) << r.output.toStdString();
    QFile globs(mime.path() + "/globs2");
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(globs.readAll()).contains("text/x-vornpad:*.vrn"));
}

TEST_F(InstalledTree, TheInstalledProgramStartsOnAnEmptyUserFolderAndFillsIt) {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VORNPAD_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", home.path());
    const ToolRun version = run(at("bin/vornpad"), {"--version"}, env);
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.output.startsWith("Vornpad ")) << version.output.toStdString();

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(at("bin/vornpad"), {});
    ASSERT_TRUE(program.waitForStarted(60000));
    // The start copies in the shipped documents and makes the first-use
    // files; the program is then running on them.
    const QStringList expected = {"index.vrn", "userlist.kba"};
    auto filled = [&] {
        for (const QString& f : expected)
            if (!QFileInfo::exists(home.path() + "/" + f)) return false;
        return true;
    };
    for (int i = 0; i < 600 && !filled() && program.state() == QProcess::Running; ++i) QThread::msleep(100);
    EXPECT_TRUE(filled()) << QString::fromLocal8Bit(program.readAll()).toStdString();
    EXPECT_EQ(program.state(), QProcess::Running) << QString::fromLocal8Bit(program.readAll()).toStdString();
    program.terminate();
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
    }
}

// The environment of a user whose home is home: everything the desktop's
// tools write goes below it, the data folder ($XDG_DATA_HOME) into data/.
QProcessEnvironment user_environment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("VORNPAD_HOME", home + "/vornpad");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_RUNTIME_DIR", home);
    env.remove("XDG_CURRENT_DESKTOP");
    env.remove("DESKTOP_SESSION");
    return env;
}

TEST_F(InstalledTree, RegisteringWithTheDesktopWithoutXdgUtilsNamesTheMissingToolAndItsPackage) {
    // A search path without the desktop's tools, and a home of its own.
    QTemporaryDir home, tools;
    QProcessEnvironment env = user_environment(home.path());
    env.insert("PATH", tools.path());
    const ToolRun reg = run(at("bin/vornpad"), {"--register-desktop"}, env);
    EXPECT_EQ(reg.status, 1) << reg.output.toStdString();
    EXPECT_TRUE(reg.output.contains("Cannot find the program xdg-desktop-menu: it comes with the package xdg-utils "
                                    "(apt-get install xdg-utils)."))
        << reg.output.toStdString();
    EXPECT_FALSE(reg.output.contains("DDE")) << reg.output.toStdString();
    const ToolRun unreg = run(at("bin/vornpad"), {"--unregister-desktop"}, env);
    EXPECT_EQ(unreg.status, 1) << unreg.output.toStdString();
    EXPECT_TRUE(unreg.output.contains("Cannot find the program xdg-desktop-menu: it comes with the package xdg-utils"))
        << unreg.output.toStdString();
    EXPECT_TRUE(unreg.output.contains("Cannot find the program xdg-mime: it comes with the package xdg-utils"))
        << unreg.output.toStdString();
    EXPECT_EQ(entries_under(home.path() + "/data"), QStringList());
}

TEST_F(InstalledTree, WithXdgUtilsTheRegistrationAddsTheMenuEntryAndTheDocumentTypeForTheUserAndTakesThemOut) {
    const QString xdg_mime = QStandardPaths::findExecutable("xdg-mime");
    if (xdg_mime.isEmpty() || QStandardPaths::findExecutable("xdg-desktop-menu").isEmpty())
        GTEST_SKIP() << "xdg-utils is not installed";
    // Everything the desktop's tools write goes into a home of its own.
    QTemporaryDir home;
    const QProcessEnvironment env = user_environment(home.path());
    const ToolRun reg = run(at("bin/vornpad"), {"--register-desktop"}, env);
    ASSERT_EQ(reg.status, 0) << reg.output.toStdString();
    const QString entry = home.path() + "/data/applications/" + app_id + ".desktop";
    ASSERT_TRUE(QFileInfo(entry).isFile()) << entries_under(home.path()).join("\n").toStdString();
    QFile f(entry);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains("\nExec=\"" + at("bin/vornpad") + "\" %f\n"));
    EXPECT_TRUE(QFileInfo(home.path() + "/data/mime/packages/vornpad-mime.xml").isFile())
        << entries_under(home.path()).join("\n").toStdString();
    const ToolRun query = run(xdg_mime, {"query", "default", "text/x-vornpad"}, env);
    EXPECT_EQ(query.output.trimmed(), app_id + ".desktop") << query.output.toStdString();

    const ToolRun unreg = run(at("bin/vornpad"), {"--unregister-desktop"}, env);
    ASSERT_EQ(unreg.status, 0) << unreg.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/data/mime/packages/vornpad-mime.xml"));
}

TEST_F(InstalledTree, AnXdgMimeThatEndsWithoutAnErrorButDoesNothingMakesTheRegistrationFailAndSayWhatWasNotSetUp) {
    if (QStandardPaths::findExecutable("xdg-desktop-menu").isEmpty()) GTEST_SKIP() << "xdg-utils is not installed";
    // The real menu tool, and an xdg-mime before the real one that ends
    // without an error and does nothing.
    QTemporaryDir home, tools;
    write_file(tools.path() + "/xdg-mime", "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(tools.path() + "/xdg-mime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = user_environment(home.path());
    env.insert("PATH", tools.path() + ":" + env.value("PATH"));
    const ToolRun reg = run(at("bin/vornpad"), {"--register-desktop"}, env);
    EXPECT_EQ(reg.status, 1) << reg.output.toStdString();
    const QString report = "Error: Running xdg-mime install --mode user --novendor ";
    const QString not_set_up = "/vornpad-mime.xml did not install the document type text/x-vornpad: " + home.path() +
                               "/data/mime/packages/vornpad-mime.xml was not made.";
    EXPECT_TRUE(reg.output.contains(report) && reg.output.contains(not_set_up)) << reg.output.toStdString();
    // The menu entry was made: only the document type failed.
    EXPECT_TRUE(QFileInfo(home.path() + "/data/applications/" + app_id + ".desktop").isFile());
}

TEST_F(InstalledTree, InAHomeWhosePathHoldsABlankTheRegistrationSaysWhatTheDesktopsToolsDid) {
    const QString xdg_mime = QStandardPaths::findExecutable("xdg-mime");
    if (xdg_mime.isEmpty() || QStandardPaths::findExecutable("xdg-desktop-menu").isEmpty())
        GTEST_SKIP() << "xdg-utils is not installed";
    // The tools find the user's folders from the home's path, which holds a
    // blank; some versions of xdg-utils give up there without an error, and
    // write into the part of the path after the blank, taken from the
    // current folder (so they run in the temporary one).
    QTemporaryDir base;
    const QString home = base.path() + "/my home";
    ASSERT_TRUE(QDir().mkpath(home));
    QProcessEnvironment env = user_environment(home);
    env.remove("XDG_DATA_HOME");
    env.remove("XDG_CONFIG_HOME");
    const ToolRun reg = run(at("bin/vornpad"), {"--register-desktop"}, env, base.path());
    const ToolRun query = run(xdg_mime, {"query", "default", "text/x-vornpad"}, env, base.path());
    const bool registered = QFileInfo(home + "/.local/share/applications/" + app_id + ".desktop").isFile() &&
                            QFileInfo(home + "/.local/share/mime/packages/vornpad-mime.xml").isFile() &&
                            query.output.trimmed() == app_id + ".desktop";
    // Success is reported exactly when the registration holds; a failure
    // says what was not set up.
    EXPECT_EQ(reg.status, registered ? 0 : 1) << reg.output.toStdString();
    if (!registered)
        EXPECT_TRUE(reg.output.contains(QRegularExpression("Error: Running xdg-\\S+ .* did not .*: .*")))
            << reg.output.toStdString();
}

TEST(InstallRecord, TheUninstallTakesBackTheInstallAndKeepsWhatTheUserMadeOrChanged) {
    QTemporaryDir prefix;
    const QString p = prefix.path();
    // A folder that was there before, with another program in it.
    ASSERT_TRUE(QDir(p).mkpath("bin"));
    write_file(p + "/bin/other", "another program");
    const QStringList records = install_records();
    const ToolRun inst = install_into(p);
    ASSERT_EQ(inst.status, 0) << inst.output.toStdString();
    EXPECT_EQ(install_records().size(), records.size() + 1);
    // The user's own files beside the installed ones, and a shipped document
    // edited in place.
    write_file(p + "/share/vornpad/my-notes.vrn", "mine");
    write_file(p + "/share/applications/other.desktop", "mine");
    write_file(p + "/share/vornpad/index.vrn", "edited");
    const ToolRun un = uninstall_from(p);
    ASSERT_EQ(un.status, 0) << un.output.toStdString();
    EXPECT_TRUE(un.output.contains("Keeping " + p + "/share/vornpad/index.vrn: it was changed after the install"))
        << un.output.toStdString();
    // The folders the install made went with its files; those that hold
    // something of the user's stay.
    EXPECT_EQ(entries_under(p), QStringList({"bin", "bin/other", "share", "share/applications",
                                             "share/applications/other.desktop", "share/vornpad",
                                             "share/vornpad/index.vrn", "share/vornpad/my-notes.vrn"}));
    EXPECT_EQ(install_records(), records);
    const ToolRun again = uninstall_from(p);
    EXPECT_EQ(again.status, 0) << again.output.toStdString();
    EXPECT_TRUE(again.output.contains("Nothing is recorded as installed in " + p + ": nothing to remove."))
        << again.output.toStdString();
}

std::string read_file(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<missing>";
}

TEST(InstallRecord, TheUninstallTakesItsDocumentTypeOutOfTheDatabaseBuiltFromIt) {
    const QString update = QStandardPaths::findExecutable("update-mime-database");
    if (update.isEmpty()) GTEST_SKIP() << "update-mime-database is not installed";
    QTemporaryDir prefix;
    const QString p = prefix.path();
    const ToolRun inst = install_into(p);
    ASSERT_EQ(inst.status, 0) << inst.output.toStdString();
    // The desktop builds its database of document types from what the
    // install put into share/mime/packages.
    const ToolRun built = run(update, {p + "/share/mime"});
    ASSERT_EQ(built.status, 0) << built.output.toStdString();
    ASSERT_TRUE(QFileInfo::exists(p + "/share/mime/text/x-vornpad.xml"));
    const ToolRun un = uninstall_from(p);
    ASSERT_EQ(un.status, 0) << un.output.toStdString();
    // No trace of the type is left for the desktop to find.
    EXPECT_FALSE(QFileInfo::exists(p + "/share/mime/text/x-vornpad.xml")) << un.output.toStdString();
    EXPECT_FALSE(QString::fromStdString(read_file(p + "/share/mime/globs2")).contains("vrn"));
}


// Installs into prefix, with the install's own functions, an older version
// built in the folder build, whose install wrote files (paths below the
// prefix, with their bytes; those in bin/ as programs).
ToolRun install_earlier_version(const QString& prefix, const std::map<QString, QByteArray>& files,
                                const QString& build = VORNPAD_BINARY_DIR) {
    QTemporaryDir older;
    QStringList folders;
    for (const auto& [rel, bytes] : files) folders << QFileInfo(rel).path();
    QString script = "include(\"" + QString(VORNPAD_SOURCE_DIR) + "/cmake/install_record.cmake\")\n"
                     "vornpad_install_begin(\"" + folders.join(';') + "\")\n";
    for (const auto& [rel, bytes] : files) {
        const QString source = older.path() + "/" + rel;
        QDir().mkpath(QFileInfo(source).path());
        write_file(source, bytes);
        const QString type = rel.startsWith("bin/") ? "EXECUTABLE" : "FILE";
        script += "vornpad_install_file(\"" + QFileInfo(rel).path() + "\" " + type + " \"" + source + "\" " +
                  QFileInfo(rel).fileName() + ")\n";
    }
    script += "vornpad_install_end()\n";
    write_file(older.path() + "/install.cmake", script.toUtf8());
    return run(VORNPAD_CMAKE, {"-DCMAKE_INSTALL_PREFIX=" + prefix, "-DVORNPAD_INSTALL_RECORDS=" + build + "/installs",
                               "-DVORNPAD_PACKAGE_STAGING=" + build + "/_CPack_Packages", "-P",
                               older.path() + "/install.cmake"});
}

TEST(InstallRecord, TheInstallKeepsTheUsersFilesAndUpgradesTheShippedOnesNobodyChanged) {
    // The prefix ~/.local: its data folder is the user's program folder,
    // which holds documents before any install.
    QTemporaryDir prefix, elsewhere;
    const QString p = prefix.path(), data = p + "/share/vornpad";
    const QStringList records = install_records();
    ASSERT_TRUE(QDir(data).mkpath("."));
    // An older version installed two documents; the user then edited one.
    const ToolRun older = install_earlier_version(p, {{"share/vornpad/ideas.vrn", "ideas of an older version"},
                                                      {"share/vornpad/link.vrn", "links of an older version"}});
    ASSERT_EQ(older.status, 0) << older.output.toStdString();
    write_file(data + "/link.vrn", "links the user edited");
    // Documents of the user's that no install wrote: one edited, and one
    // kept elsewhere and linked into the folder.
    write_file(data + "/index.vrn", "the user's own index");
    write_file(elsewhere.path() + "/plot.vrn", "the user's plot");
    ASSERT_TRUE(QFile::link(elsewhere.path() + "/plot.vrn", data + "/plot.vrn"));

    const ToolRun inst = install_into(p);
    ASSERT_EQ(inst.status, 0) << inst.output.toStdString();
    struct Case {
        QString name;
        std::string after_install;  // "" for the shipped file
        QString kept_because;       // "" when the install writes it
        std::string after_uninstall;
    };
    const std::vector<Case> cases = {
        {"ideas.vrn", "", "", "<missing>"},
        {"link.vrn", "links the user edited", "it was changed after the earlier install", "links the user edited"},
        {"index.vrn", "the user's own index",
         "it differs from the file the install would write there, and no recorded install wrote it",
         "the user's own index"},
        {"plot.vrn", "the user's plot", "it is a symbolic link, which the install does not write through",
         "the user's plot"},
    };
    for (const Case& c : cases) {
        const std::string shipped = read_file(QString(VORNPAD_SOURCE_DIR) + "/data/" + c.name);
        EXPECT_EQ(read_file(data + "/" + c.name), c.after_install.empty() ? shipped : c.after_install)
            << c.name.toStdString();
        const QString kept = "-- Keeping " + data + "/" + c.name + ": " + c.kept_because + "\n";
        EXPECT_EQ(inst.output.contains(kept), !c.kept_because.isEmpty()) << c.name.toStdString() << "\n"
                                                                         << inst.output.toStdString();
        EXPECT_EQ(inst.output.contains("Installing: " + data + "/" + c.name + "\n"), c.kept_because.isEmpty())
            << c.name.toStdString();
    }
    EXPECT_EQ(inst.output.count("-- Keeping "), 3) << inst.output.toStdString();
    EXPECT_TRUE(QFileInfo(data + "/plot.vrn").isSymLink());

    const ToolRun un = uninstall_from(p);
    ASSERT_EQ(un.status, 0) << un.output.toStdString();
    for (const Case& c : cases) EXPECT_EQ(read_file(data + "/" + c.name), c.after_uninstall) << c.name.toStdString();
    EXPECT_TRUE(QFileInfo(data + "/plot.vrn").isSymLink());
    EXPECT_EQ(entries_under(p), QStringList({"share", "share/vornpad", "share/vornpad/index.vrn",
                                             "share/vornpad/link.vrn", "share/vornpad/plot.vrn"}));
    EXPECT_EQ(install_records(), records);
}

TEST(InstallRecord, AnInstallMadeTwiceIsTakenBackWhole) {
    QTemporaryDir prefix;
    for (int i = 0; i < 2; ++i) {
        const ToolRun inst = install_into(prefix.path());
        ASSERT_EQ(inst.status, 0) << inst.output.toStdString();
    }
    EXPECT_TRUE(QFileInfo(prefix.path() + "/bin/vornpad").isExecutable());
    const ToolRun un = uninstall_from(prefix.path());
    ASSERT_EQ(un.status, 0) << un.output.toStdString();
    EXPECT_EQ(entries_under(prefix.path()), QStringList());
}

TEST(InstallRecord, AnInstallFromAnotherBuildFolderUpgradesWhatAnEarlierOneWroteAndItsUninstallTakesItAllBack) {
    // Build A, the build folder of an older version, installed into the
    // prefix and was removed since: the prefix's record says what A wrote.
    const std::map<QString, QByteArray> written_by_a = {
        {"bin/vornpad", "#!/bin/sh\necho the program of build A\n"},
        {"share/vornpad/index.vrn", "the index of build A"},
        {"share/vornpad/older.vrn", "a document only build A shipped"},
        {"share/vornpad/older/notes.txt", "in a folder only build A had"},
        {"share/applications/" + app_id + ".desktop", "[Desktop Entry]\nExec=the program of build A\n"},
    };
    struct Case {
        QString what;
        std::map<QString, QByteArray> users;  // what the user wrote or changed after A's install
        std::map<QString, QString> kept;      // the files this build's install keeps, and why
        QStringList left;                     // what stays in the prefix after the uninstall
    };
    const std::vector<Case> cases = {
        {"nobody changed anything", {}, {}, {}},
        {"the user's own file at an install path, and a document of A the user edited",
         {{"share/vornpad/ideas.vrn", "the user's own ideas"}, {"share/vornpad/older.vrn", "edited by the user"}},
         {{"share/vornpad/ideas.vrn",
           "it differs from the file the install would write there, and no recorded install wrote it"},
          {"share/vornpad/older.vrn", "it was changed after the earlier install"}},
         {"share", "share/vornpad", "share/vornpad/ideas.vrn", "share/vornpad/older.vrn"}},
    };
    const QString build = VORNPAD_BINARY_DIR, source = VORNPAD_SOURCE_DIR;
    const QStringList records = install_records();
    // What this build's install puts into an empty prefix.
    QStringList fresh;
    {
        QTemporaryDir empty;
        ASSERT_EQ(install_into(empty.path()).status, 0);
        fresh = entries_under(empty.path());
        ASSERT_EQ(uninstall_from(empty.path()).status, 0);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        QTemporaryDir prefix;
        const QString p = prefix.path();
        {
            QTemporaryDir build_a;
            const ToolRun a = install_earlier_version(p, written_by_a, build_a.path());
            ASSERT_EQ(a.status, 0) << a.output.toStdString();
        }
        for (const auto& [rel, bytes] : c.users) write_file(p + "/" + rel, bytes);

        const ToolRun b = install_into(p);
        ASSERT_EQ(b.status, 0) << b.output.toStdString();
        // This build's program and files took the place of A's.
        EXPECT_TRUE(read_file(p + "/bin/vornpad") == read_file(build + "/vornpad")) << "not this build's program";
        EXPECT_TRUE(QFileInfo(p + "/bin/vornpad").isExecutable());
        EXPECT_EQ(read_file(p + "/share/vornpad/index.vrn"), read_file(source + "/data/index.vrn"));
        EXPECT_EQ(read_file(p + "/share/applications/" + app_id + ".desktop"),
                  read_file(build + "/desktop/" + app_id + ".desktop"));
        // What only A shipped is gone, unless the user changed it.
        EXPECT_FALSE(QFileInfo::exists(p + "/share/vornpad/older"));
        EXPECT_TRUE(b.output.contains("-- Removing " + p + "/share/vornpad/older/notes.txt: an earlier install "
                                      "wrote it, and this one does not\n"))
            << b.output.toStdString();
        for (const auto& [rel, why] : c.kept) {
            EXPECT_TRUE(b.output.contains("-- Keeping " + p + "/" + rel + ": " + why + "\n")) << b.output.toStdString();
            EXPECT_EQ(read_file(p + "/" + rel), c.users.at(rel).toStdString());
        }
        EXPECT_EQ(b.output.count("-- Keeping "), qsizetype(c.kept.size())) << b.output.toStdString();
        if (!c.kept.count("share/vornpad/older.vrn")) EXPECT_FALSE(QFileInfo::exists(p + "/share/vornpad/older.vrn"));
        // Nothing stale: the prefix holds what an install into an empty one
        // holds, and the files of the user's it kept.
        QStringList expected = fresh;
        for (const auto& [rel, why] : c.kept) expected << rel;
        expected.removeDuplicates();
        expected.sort();
        EXPECT_EQ(entries_under(p).join("\n").toStdString(), expected.join("\n").toStdString());

        const ToolRun un = uninstall_from(p);
        ASSERT_EQ(un.status, 0) << un.output.toStdString();
        EXPECT_EQ(entries_under(p).join("\n").toStdString(), c.left.join("\n").toStdString()) << un.output.toStdString();
        for (const auto& [rel, why] : c.kept) EXPECT_EQ(read_file(p + "/" + rel), c.users.at(rel).toStdString());
    }
    EXPECT_EQ(install_records(), records);
}

// The SHA-256 of every file below folder, by its path below it; a symbolic
// link as "-> " and where it leads.
std::map<QString, std::string> contents_under(const QString& folder) {
    std::map<QString, std::string> out;
    for (const QString& rel : entries_under(folder)) {
        const QFileInfo info(folder + "/" + rel);
        if (info.isSymLink())
            out[rel] = "-> " + info.symLinkTarget().toStdString();
        else if (info.isFile())
            out[rel] = QCryptographicHash::hash(QByteArray::fromStdString(read_file(info.filePath())),
                                                QCryptographicHash::Sha256)
                           .toHex()
                           .toStdString();
    }
    return out;
}

// text as the install's message writes it as one word of the shell.
QString shell_word(const QString& text) {
    static const QRegularExpression plain("^[-A-Za-z0-9_./+,:=@%]+$");
    if (plain.match(text).hasMatch()) return text;
    return "'" + QString(text).replace("'", "'\\''") + "'";
}

TEST(InstallRecord, AnInstallOverFilesOfTheProgramsOwnThatNoRecordedInstallWroteFailsUnlessToldToTakeThemOver) {
    const QString build = VORNPAD_BINARY_DIR, source = VORNPAD_SOURCE_DIR;
    const QString entry = "share/applications/" + app_id + ".desktop";
    // What this build's install writes at a path below the prefix.
    const std::map<QString, QString> shipped = {
        {"bin/vornpad", build + "/vornpad"},
        {"share/vornpad/error.txt", source + "/data/error.txt"},
        {"share/vornpad/help/about.html", source + "/data/help/about.html"},
        {entry, build + "/desktop/" + app_id + ".desktop"},
    };
    const QString unrecorded =
        "it differs from the file the install would write there, and no recorded install wrote it";
    const QString a_link = "it is a symbolic link, which the install does not write through";
    const QByteArray hand_copied = "#!/bin/sh\necho a program copied by hand\n";
    struct Case {
        QString what;
        // An install of this build whose record was lost, as an earlier
        // version's install whose record was in its build folder.
        bool earlier_install;
        std::map<QString, QByteArray> found;  // what the prefix holds then ("<P>": the prefix)
        QString link;                          // a path holding a link to a program elsewhere
        bool take_over;
        std::map<QString, QString> in_the_way;  // files of the program's own, and why they are in the way
        std::map<QString, QString> kept;        // the user's files kept, and why
        // What the prefix holds after the uninstall: the user's files, and
        // the prefix's own folders (bin, share) the install did not make.
        QStringList left;
    };
    const std::map<QString, QByteArray> earlier_release = {
        {"bin/vornpad", "#!/bin/sh\necho the earlier release\n"},
        {"share/vornpad/error.txt", "the earlier release's messages"},
        {"share/vornpad/help/about.html", "the earlier release's page"},
    };
    std::map<QString, QByteArray> earlier_and_a_document = earlier_release;
    earlier_and_a_document["share/vornpad/link.vrn"] = "links the user edited";
    const std::map<QString, QString> earlier_in_the_way = {{"bin/vornpad", unrecorded},
                                                           {"share/vornpad/error.txt", unrecorded},
                                                           {"share/vornpad/help/about.html", unrecorded}};
    const std::vector<Case> cases = {
        {"a program copied by hand", false, {{"bin/vornpad", hand_copied}}, "", false,
         {{"bin/vornpad", unrecorded}}, {}, {}},
        {"a program copied by hand, taken over, beside the user's index", false,
         {{"bin/vornpad", hand_copied}, {"share/vornpad/index.vrn", "the user's index"}}, "", true,
         {{"bin/vornpad", unrecorded}}, {{"share/vornpad/index.vrn", unrecorded}},
         {"bin", "share", "share/vornpad", "share/vornpad/index.vrn"}},
        {"a link to a program elsewhere", false, {}, "bin/vornpad", false, {{"bin/vornpad", a_link}}, {}, {}},
        {"a link to a program elsewhere, taken over", false, {}, "bin/vornpad", true, {{"bin/vornpad", a_link}}, {},
         {"bin"}},
        {"an earlier install without its record, and a document the user edited", true, earlier_and_a_document, "",
         false, earlier_in_the_way, {}, {}},
        {"an earlier install without its record, taken over", true, earlier_release, "", true, earlier_in_the_way, {},
         {"bin", "share"}},
        {"the same with a document the user edited", true, earlier_and_a_document, "", true, earlier_in_the_way,
         {{"share/vornpad/link.vrn", unrecorded}}, {"bin", "share", "share/vornpad", "share/vornpad/link.vrn"}},
        {"the desktop registration's menu entry for the program the install writes", false,
         {{entry, "[Desktop Entry]\nExec=\"<P>/bin/vornpad\" %f\n"}}, "", false, {}, {{entry, unrecorded}},
         {"share", "share/applications", entry}},
        {"a menu entry that starts another program", false,
         {{entry, "[Desktop Entry]\nExec=\"/opt/other/vornpad\" %f\n"}}, "", false, {{entry, unrecorded}}, {}, {}},
    };
    const QStringList records = install_records();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        // A prefix whose path holds a blank, as many a user's does.
        QTemporaryDir base, elsewhere;
        const QString p = base.path() + "/Check Out/inst";
        ASSERT_TRUE(QDir().mkpath(p));
        if (c.earlier_install) {
            ASSERT_EQ(install_into(p).status, 0);
            ASSERT_TRUE(QDir(p + "/lib").removeRecursively());
            const QString key = QCryptographicHash::hash(p.toUtf8(), QCryptographicHash::Md5).toHex();
            ASSERT_TRUE(QFile::remove(build + "/installs/" + key + ".txt"));
        }
        for (const auto& [rel, bytes] : c.found) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(p + "/" + rel).path()));
            write_file(p + "/" + rel, QByteArray(bytes).replace("<P>", p.toUtf8()));
        }
        if (!c.link.isEmpty()) {
            write_file(elsewhere.path() + "/program", hand_copied);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(p + "/" + c.link).path()));
            ASSERT_TRUE(QFile::link(elsewhere.path() + "/program", p + "/" + c.link));
        }
        const std::map<QString, std::string> before = contents_under(p);

        const ToolRun inst = install_into(p, c.take_over);
        const std::string said = inst.output.toStdString();
        const bool refused = !c.take_over && !c.in_the_way.empty();
        EXPECT_EQ(inst.status == 0, !refused) << said;
        for (const auto& [rel, why] : c.in_the_way) {
            const QString line = (refused ? "-- Keeping " : "-- Taking over ") + p + "/" + rel + ": " + why + "\n";
            EXPECT_TRUE(inst.output.contains(line)) << line.toStdString() << "\n" << said;
        }
        for (const auto& [rel, why] : c.kept)
            EXPECT_TRUE(inst.output.contains("-- Keeping " + p + "/" + rel + ": " + why + "\n")) << said;
        EXPECT_EQ(inst.output.count("-- Keeping "), qsizetype(refused ? c.in_the_way.size() : c.kept.size())) << said;
        EXPECT_EQ(read_file(elsewhere.path() + "/program"), c.link.isEmpty() ? "<missing>" : hand_copied.toStdString());
        if (refused) {
            // Nothing was written, and the message says how to take over.
            EXPECT_EQ(contents_under(p), before);
            if (inst.status == 0) uninstall_from(p);  // so that a failure leaves no note of the install behind
            EXPECT_TRUE(inst.output.contains("Vornpad was not installed into " + p)) << said;
            EXPECT_TRUE(inst.output.contains("\n  VORNPAD_TAKE_OVER=1 cmake --install " + shell_word(build) +
                                             " --prefix " + shell_word(p) + "\n"))
                << said;
            EXPECT_EQ(install_records(), records);
            continue;
        }
        // The program's own files are this build's, the user's as they were.
        for (const auto& [rel, from] : shipped)
            if (!c.kept.count(rel))
                EXPECT_TRUE(read_file(p + "/" + rel) == read_file(from)) << "not this build's: " << rel.toStdString();
        EXPECT_FALSE(QFileInfo(p + "/bin/vornpad").isSymLink());
        EXPECT_TRUE(QFileInfo(p + "/bin/vornpad").isExecutable());
        for (const auto& [rel, why] : c.kept) EXPECT_EQ(contents_under(p).at(rel), before.at(rel)) << rel.toStdString();

        const ToolRun un = uninstall_from(p);
        ASSERT_EQ(un.status, 0) << un.output.toStdString();
        EXPECT_EQ(entries_under(p).join("\n").toStdString(), c.left.join("\n").toStdString()) << un.output.toStdString();
        for (const auto& [rel, why] : c.kept) EXPECT_EQ(contents_under(p).at(rel), before.at(rel)) << rel.toStdString();
    }
    EXPECT_EQ(install_records(), records);
}

TEST(InstallRecord, TheUninstallTakesBackTheDesktopRegistrationOfTheProgramItRemoves) {
    if (QStandardPaths::findExecutable("xdg-mime").isEmpty() ||
        QStandardPaths::findExecutable("xdg-desktop-menu").isEmpty())
        GTEST_SKIP() << "xdg-utils is not installed";
    if (QStandardPaths::findExecutable("update-mime-database").isEmpty())
        GTEST_SKIP() << "update-mime-database is not installed";
    // A user installs into ~/.local, registers the program with the desktop
    // twice (the second registration replaces the first one's entry) and
    // uninstalls without taking the registration out first.
    QTemporaryDir home_dir;
    const QString home = home_dir.path(), prefix = home + "/.local";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "VORNPAD_HOME",
                             "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"})
        env.remove(name);
    env.insert("HOME", home);
    const ToolRun inst = install_into(prefix);
    ASSERT_EQ(inst.status, 0) << inst.output.toStdString();
    for (int i = 0; i < 2; ++i) {
        const ToolRun reg = run(prefix + "/bin/vornpad", {"--register-desktop"}, env);
        ASSERT_EQ(reg.status, 0) << reg.output.toStdString();
    }
    ASSERT_TRUE(QString::fromStdString(read_file(prefix + "/share/applications/" + app_id + ".desktop"))
                    .contains("\nExec=\"" + prefix + "/bin/vornpad\" %f\n"));

    const ToolRun un = uninstall_from(prefix, env);
    ASSERT_EQ(un.status, 0) << un.output.toStdString();
    EXPECT_TRUE(un.output.contains("-- Taking " + prefix + "/bin/vornpad out of the desktop of " + prefix + "/share"))
        << un.output.toStdString();
    EXPECT_FALSE(un.output.contains("Keeping")) << un.output.toStdString();
    // Nothing of the program's is left in the home: nothing is named after
    // it, and nothing mentions it but the desktop's lists of the programs
    // that open each type, which xdg-mime has no way to take an entry out
    // of. What stays is what xdg-utils keep for every program: those lists,
    // the database of document types, the menu's merge file, and the
    // folders they made.
    static const QRegularExpression xdg_utils_keep(
        R"re(^(\.config|\.config/mimeapps\.list|\.config/menus(/.*)?|\.gnome|\.gnome/apps|\.local|\.local/share|)re"
        R"re(\.local/share/applications(/mimeinfo\.cache|/defaults\.list)?|\.local/share/mime(/.*)?)$)re");
    const QStringList lists_of_defaults = {".config/mimeapps.list", ".local/share/applications/defaults.list"};
    const QStringList left = entries_under(home);
    for (const QString& entry : left) {
        EXPECT_FALSE(entry.contains("vornpad", Qt::CaseInsensitive)) << entry.toStdString();
        EXPECT_TRUE(xdg_utils_keep.match(entry).hasMatch()) << entry.toStdString();
        if (QFileInfo(home + "/" + entry).isFile() && !lists_of_defaults.contains(entry))
            EXPECT_FALSE(QString::fromStdString(read_file(home + "/" + entry)).contains("vornpad", Qt::CaseInsensitive))
                << entry.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(prefix + "/bin")) << left.join("\n").toStdString();
}

TEST(InstallRecord, TheInstallTestsBetweenAnInstallAndItsUninstallLeaveItWhole) {
    // The user installs, runs the tests of the installed tree (which install
    // into folders of their own and take those installs back) and then
    // uninstalls: everything the install wrote goes, with its folders.
    QTemporaryDir prefix;
    const QStringList records = install_records();
    const ToolRun inst = install_into(prefix.path());
    ASSERT_EQ(inst.status, 0) << inst.output.toStdString();
    ASSERT_FALSE(entries_under(prefix.path()).isEmpty());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const ToolRun tests = run(QString(VORNPAD_BINARY_DIR) + "/test_install",
                              {"--gtest_filter=InstalledTree.*:InstallRecord.TheUninstallTakesBack*"}, env);
    ASSERT_EQ(tests.status, 0) << tests.output.toStdString();
    ASSERT_TRUE(tests.output.contains("[  PASSED  ]")) << tests.output.toStdString();
    const ToolRun un = uninstall_from(prefix.path());
    ASSERT_EQ(un.status, 0) << un.output.toStdString();
    EXPECT_EQ(entries_under(prefix.path()), QStringList());
    EXPECT_EQ(install_records(), records);
}

// A value of the build folder's cache.
QString cache_value(const QString& key) {
    QFile f(QString(VORNPAD_BINARY_DIR) + "/CMakeCache.txt");
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : f.readAll().split('\n')) {
        const qsizetype colon = line.indexOf(':'), equals = line.indexOf('=');
        if (colon > 0 && equals > colon && line.left(colon) == key.toUtf8())
            return QString::fromUtf8(line.mid(equals + 1)).trimmed();
    }
    return {};
}

// The files of the build folder that the install copies, as the install
// script names them: in the project's own rule for one file, or in CMake's.
QStringList installed_build_files() {
    const QString build = VORNPAD_BINARY_DIR;
    QFile f(build + "/cmake_install.cmake");
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString script = QString::fromUtf8(f.readAll());
    static const QRegularExpression ours(R"re(vornpad_install_file\("[^"]*" \w+ ("[^"]*"))re");
    static const QRegularExpression cmakes(R"re(file\(INSTALL DESTINATION[^)]*?FILES((?:\s+"[^"]*")+))re");
    static const QRegularExpression quoted(R"re("([^"]*)")re");
    QStringList out;
    for (const QRegularExpression* install : {&ours, &cmakes})
        for (auto block = install->globalMatch(script); block.hasNext();)
            for (auto name = quoted.globalMatch(block.next().captured(1)); name.hasNext();) {
                const QString file = name.next().captured(1);
                if (file.startsWith(build + "/")) out << file;
            }
    return out;
}

// What ninja's build graph says of its nodes (as ninja names them): for each
// node that a build step makes, the nodes that step takes (its inputs,
// implicit and order-only ones included); a node no step makes is absent.
std::map<QString, QStringList> ninja_steps(const QString& ninja, const QStringList& nodes) {
    const ToolRun r = run(ninja, QStringList{"-C", VORNPAD_BINARY_DIR, "-t", "query"} + nodes);
    std::map<QString, QStringList> steps;
    QString node;
    bool inputs = false;
    for (const QString& line : r.output.split('\n')) {
        if (!line.startsWith(' ')) {
            node = line.endsWith(':') ? line.chopped(1) : QString();
            inputs = false;
        } else if (line.startsWith("  input:")) {
            inputs = true;
            steps[node];
        } else if (line.startsWith("  ") && !line.startsWith("    ")) {
            inputs = false;  // "outputs:" and the like
        } else if (inputs && !node.isEmpty()) {
            QString input = line.trimmed();
            if (input.startsWith("|| ")) input = input.mid(3);
            else if (input.startsWith("| ")) input = input.mid(2);
            steps[node] << input;
        }
    }
    return steps;
}

// A node of ninja's graph as a full path, so that its names relative to the
// build folder and full ones meet.
QString full_node(const QString& node) {
    return QDir::cleanPath(node.startsWith('/') ? node : QString(VORNPAD_BINARY_DIR) + "/" + node);
}

// Every node that building target makes or takes, as full paths.
std::set<QString> made_on_the_way(const QString& ninja, const QString& target) {
    std::set<QString> seen{full_node(target)};
    QStringList next{target};
    while (!next.isEmpty()) {
        const std::map<QString, QStringList> steps = ninja_steps(ninja, next);
        next.clear();
        for (const auto& [node, inputs] : steps)
            for (const QString& input : inputs)
                if (seen.insert(full_node(input)).second) next << input;
    }
    return seen;
}

TEST(ProgramTarget, BuildingTheProgramsTargetAloneLeavesEverythingTheInstallTakes) {
    // ./scripts/start builds the target "vornpad" alone; the install right
    // after it needs every file of the build folder it copies. Whatever of
    // those a build step makes must be made on the way to the program: the
    // build graph says so without building anything.
    const QString generator = cache_value("CMAKE_GENERATOR");
    const QString ninja = cache_value("CMAKE_MAKE_PROGRAM");
    if (generator != "Ninja" || ninja.isEmpty())
        GTEST_SKIP() << "the build graph is read through Ninja; this build folder uses " << generator.toStdString();
    const QString build = QDir::cleanPath(VORNPAD_BINARY_DIR);
    const QStringList files = installed_build_files();
    ASSERT_TRUE(files.contains(build + "/vornpad")) << files.join("\n").toStdString();
    const std::set<QString> made = made_on_the_way(ninja, "vornpad");
    int made_by_steps = 0, icons = 0;
    for (const QString& file : files) {
        // Asked one at a time: ninja refuses a whole question that names a
        // file its graph does not hold (a file made when configuring).
        const QString node = QDir(build).relativeFilePath(file);
        if (ninja_steps(ninja, {node}).count(node) == 0) {
            EXPECT_FALSE(file.contains("/icons/")) << "not made by the build: " << file.toStdString();
            continue;
        }
        ++made_by_steps;
        if (file.contains("/icons/")) ++icons;
        EXPECT_TRUE(made.count(full_node(node))) << "not made on the way to the program: " << file.toStdString();
    }
    EXPECT_EQ(icons, 8);
    EXPECT_EQ(made_by_steps, 9);  // the program and its icons
}

}  // namespace
