// The installed tree: what `cmake --install` delivers (the program, its
// shipped data, the desktop entry, the document type, the icons and the
// AppStream metadata), that the desktop's validators accept those files
// when they are present, that the installed program starts on an empty
// per-user folder and fills it, and that the uninstall removes only what
// the install delivered.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const QString app_id = "org.vornpad.Vornpad";

struct ToolRun {
    int status = -1;
    QString output;
};

ToolRun run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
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

// One install of the build tree for all the tests of this file.
class InstalledTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new QTemporaryDir;
        const ToolRun r = run(VORNPAD_CMAKE, {"--install", VORNPAD_BINARY_DIR, "--prefix", prefix_->path()});
        install_ok_ = r.status == 0;
        install_output_ = r.output;
    }
    static void TearDownTestSuite() {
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

TEST_F(InstalledTree, TheUninstallRemovesWhatTheInstallDeliveredAndNothingElse) {
    // A tree of its own, so that the other tests keep theirs.
    QTemporaryDir prefix;
    QTemporaryDir build;
    const QString manifest = build.path() + "/install_manifest.txt";
    // The manifest of an install into this prefix.
    const ToolRun inst = run(VORNPAD_CMAKE, {"--install", VORNPAD_BINARY_DIR, "--prefix", prefix.path()});
    ASSERT_EQ(inst.status, 0) << inst.output.toStdString();
    ASSERT_TRUE(QFile::copy(QString(VORNPAD_BINARY_DIR) + "/install_manifest.txt", manifest));
    // A file of the user's in the program's data folder, and one beside
    // the installed desktop entry.
    for (const QString& f : {prefix.path() + "/share/vornpad/my-notes.vrn", prefix.path() + "/share/applications/other.desktop"}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    const ToolRun un = run(VORNPAD_CMAKE, {"-DMANIFEST=" + manifest, "-P", QString(VORNPAD_SOURCE_DIR) + "/cmake/uninstall.cmake"});
    ASSERT_EQ(un.status, 0) << un.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(prefix.path() + "/bin/vornpad"));
    EXPECT_FALSE(QFileInfo::exists(prefix.path() + "/share/vornpad/error.txt"));
    EXPECT_FALSE(QFileInfo::exists(prefix.path() + "/share/applications/" + app_id + ".desktop"));
    EXPECT_FALSE(QFileInfo::exists(prefix.path() + "/share/icons/hicolor/48x48/apps/" + app_id + ".png"));
    EXPECT_TRUE(QFileInfo::exists(prefix.path() + "/share/vornpad/my-notes.vrn"));
    EXPECT_TRUE(QFileInfo::exists(prefix.path() + "/share/applications/other.desktop"));
}

}  // namespace
