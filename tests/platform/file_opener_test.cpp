// The one opener of files for reading: it refuses what is not a regular
// file without waiting on it, and every place in the program that opens a
// file for reading goes through it.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "formats/codec.h"
#include "formats/facts.h"
#include "formats/whole_file.h"

namespace vp {
namespace {

// Each test gets a fresh fixture and with it an empty folder, so the names one test uses can't
// collide with another's.
class FileOpener : public ::testing::Test {
protected:
    std::string path(const QString& name) const { return path_from_qstring(dir_.filePath(name)); }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not
    // the test that called it. The bytes are on disk when put returns, because the QFile closes as
    // it goes out of scope.
    void put(const QString& name, const QByteArray& bytes) const {
        QFile f(dir_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Deletes the folder and all that was made in it, pipes and links too, when the fixture is
    // destroyed.
    QTemporaryDir dir_;
};

// A named pipe without a writer would block an ordinary open for good; the
// opener answers at once.
TEST_F(FileOpener, OpensRegularFilesOnlyAndNeverWaits) {
    put("plain.bmp", "BM picture");
    ASSERT_EQ(::mkfifo(path("pipe.bmp").c_str(), 0600), 0);
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.bmp"));
    // The link holds the full path of its target, so it resolves whatever the working directory
    // is.
    ASSERT_EQ(::symlink(path("plain.bmp").c_str(), path("link.bmp").c_str()), 0);
    struct Case {
        const char* name;
        bool opens;
        QByteArray contents;
    };
    // A link is judged by what it leads to, so link.bmp opens and gives the bytes of plain.bmp.
    // /dev/zero can be opened and read without end, so it has to be refused for its kind, not for
    // an error on opening.
    const Case cases[] = {
        {"plain.bmp", true, "BM picture"},
        {"link.bmp", true, "BM picture"},
        {"pipe.bmp", false, {}},
        {"folder.bmp", false, {}},
        {"missing.bmp", false, {}},
        {"/dev/zero", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A name starting with '/' is taken as it is, since QTemporaryDir::filePath gives no path
        // for an absolute name.
        const std::string at = c.name[0] == '/' ? std::string(c.name) : path(c.name);
        QFile f;
        EXPECT_EQ(open_file_for_reading(f, at), c.opens);
        // The QFile must agree with the answer: a refused file leaves it closed.
        EXPECT_EQ(f.isOpen(), c.opens);
        // Getting the contents from their first byte shows that the opener's checks consumed
        // nothing.
        if (c.opens) EXPECT_EQ(f.readAll(), c.contents);
    }
}

TEST_F(FileOpener, ACopyKeepsTheSourcesPermissionsAndRefusesAPipe) {
    put("plan.vrn", "p_(1,1)\r\n");
    // Set explicitly, because the permissions of a new file depend on the umask; with the common
    // 022 a copy made afresh would be readable by group and others.
    ASSERT_TRUE(QFile::setPermissions(dir_.filePath("plan.vrn"), QFile::ReadOwner | QFile::WriteOwner));
    copy_regular_file(path("plan.vrn"), path("plan.BAK"));
    QFile copy(dir_.filePath("plan.BAK"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("p_(1,1)\r\n"));
    // Qt keeps one hex digit for each class of user: 0x0070 masks the group's rights and 0x0007
    // those of others.
    EXPECT_EQ(QFileInfo(copy).permissions() & 0x0077, QFile::Permissions());  // nothing for group or others

    ASSERT_EQ(::mkfifo(path("pipe.vrn").c_str(), 0600), 0);
    // Stays 0 if nothing is thrown, so a copy that wrongly succeeds fails the comparison below.
    int number = 0;
    try {
        copy_regular_file(path("pipe.vrn"), path("pipe.BAK"));
    } catch (const FactError& e) {
        number = e.number();
    }
    EXPECT_EQ(number, 7005);
    // The refusal must leave no empty or partial destination behind.
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("pipe.BAK")));
}

// Every way the sources have of opening a file by its name. A line that
// opens one must go through the opener, name a built-in resource (":/"), or
// be one of the places listed below with the reason it may open the file
// itself.
struct Opening {
    const char* what;
    const char* pattern;
};
// Each pattern is tried on one line at a time, and the first that matches names the line. "QFile
// f;" matches none, as it names no file yet; the lookahead lets "QFile f()" pass too. The POSIX
// pattern wants no word character before the colons, so "fd = ::open(" matches and "Foo::open("
// does not.
const Opening openings[] = {
    {"a QFile given a name", R"(\bQFile\s+\w+\s*\((?!\s*\))|\bnew\s+QFile\s*\(|make_(shared|unique)<QFile>\s*\()"},
    {"a copy by Qt", R"(\bQFile::copy\s*\()"},
    {"C and C++ streams", R"(\bstd::[io]?fstream\b|\bf(re)?open\s*\()"},
    {"POSIX open", R"((^|[^\w.>])::open(at)?\s*\()"},
    {"a picture read by Qt", R"(\bQImageReader\b|\bQ(Image|Pixmap|Icon|Movie)\s*\w*\s*\(\s*((path_)?to_qstring|QString|QStringLiteral|\w*(path|name|file)\b)|\.load\s*\(\s*((path_)?to_qstring|QString|\w*(path|name|file)\b))"},
    {"an SVG read by Qt", R"(\bQSvgRenderer\s+\w+\s*\()"},
    {"a medium or page read by Qt", R"(\bsetSource\s*\(|\bsetSourceDevice\s*\()"},
    {"Qt's settings", R"(\bQSettings\b)"},
};

struct Allowed {
    const char* file;
    // Compared with the code before any "//", so it must stand whole on one source line and hold
    // no part of a comment.
    const char* line;  // a part of the line that opens
    const char* why;
};
// An entry excuses every line of its file that contains its text, so the text should be as
// particular as the line permits. An entry that excuses nothing fails the test.
const Allowed allowed[] = {
    {"src/formats/facts.cpp", "::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)", "the opener itself"},
    {"src/formats/whole_file.cpp", "O_TMPFILE | O_WRONLY", "the atomic writer's temporary file, for writing"},
    {"src/formats/whole_file.cpp", "O_CREAT | O_EXCL | O_WRONLY", "the atomic writer's temporary file, for writing"},
    {"src/formats/whole_file.cpp", "O_RDONLY | O_DIRECTORY", "a folder, opened only to sync it"},
    {"src/platform/menus.cpp", "QFile f(path)", "reads the built-in menu resources (\":/menus/\") only"},
    {"src/furniture/button_art.cpp", "QFile file(folder + table)", "reads the built-in tables (\":/toolbox/\", \":/toolbar/\") only"},
    {"src/furniture/button_art.cpp", "QSvgRenderer svg(row->second)", "pictures named by the built-in tables only"},
    {"src/appearance/icon_library.cpp", "QSvgRenderer renderer(name)", "built-in icons (\":/icons/\") only"},
    {"src/platform/cursors.cpp", "QSvgRenderer svg(c.file)", "cursor pictures named by the built-in cursor table only"},
    {"src/app/main_window.cpp", "QIcon(QString::fromLatin1(app_icon_resource))", "the built-in program icon"},
    {"src/app/about_window.cpp", "QSvgRenderer svg(QString::fromLatin1(about_builtin_picture))", "the built-in About picture"},
    {"src/app/help_viewer.cpp", "browser_->setSource(url)", "the page is read by HelpBrowser::loadResource, through the opener"},
    {"src/platform/sound.cpp", "player.setSource(", "a checked regular file, opened by the media backend on its own threads; the wait for it is bounded"},
    {"src/platform/sound.cpp", "player->setSource(", "a checked regular file, opened by the media backend on its own threads; the program does not wait"},
};

// Walks the .cpp and .h files under src and sorts each line that matches a pattern: it passes if
// the same line names the opener or a built-in resource, is counted for its entry if listed, and
// is otherwise reported. An opener call on a neighbouring line does not count.
TEST(FileOpeners, EveryFileOpenedForReadingGoesThroughTheOneOpener) {
    const QString root = QStringLiteral(VORNPAD_SOURCE_DIR);
    std::vector<std::pair<QRegularExpression, const char*>> patterns;
    for (const Opening& o : openings) patterns.emplace_back(QRegularExpression(QString::fromLatin1(o.pattern)), o.what);
    // Keyed by the address of the entry in allowed, so the loops over that array must go by
    // reference, not by copy.
    std::map<const Allowed*, int> used;
    std::vector<std::string> unchecked;
    int sites = 0;
    QDirIterator it(root + "/src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Relative to the source root, to compare equal with entries such as
        // "src/platform/sound.cpp" wherever the tree lies.
        const std::string rel = path_from_qstring(QDir(root).relativeFilePath(file));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << rel;
        int number = 0;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            ++number;
            const QString line = QString::fromUtf8(raw);
            // Comments may mention an opening freely: a line that is all comment becomes empty,
            // and of others only the part before the first "//" is searched.
            const QString code = line.trimmed().startsWith("//") ? QString() : line.section("//", 0, 0);
            for (const auto& [re, what] : patterns) {
                if (!re.match(code).hasMatch()) continue;
                ++sites;
                // These lines still count as sites.
                if (code.contains("open_file_for_reading") || code.contains("\":/")) break;
                const Allowed* found = nullptr;
                for (const Allowed& a : allowed)
                    if (rel == a.file && code.contains(QString::fromLatin1(a.line))) found = &a;
                if (found)
                    ++used[found];
                else
                    unchecked.push_back(rel + ":" + std::to_string(number) + " (" + what + "): " +
                                        from_qstring(line.trimmed()));
                // One line is one site and at most one report, even if further patterns would
                // match it.
                break;
            }
        }
    }
    // Without this, a wrong source folder or broken patterns would find nothing to report and pass
    // the check below.
    EXPECT_GT(sites, 10);  // the patterns find the places there are
    EXPECT_TRUE(unchecked.empty()) << "opened without the opener (formats/whole_file.h):\n"
                                   << [&] {
                                          // Runs only on failure, since gtest evaluates what is
                                          // streamed to an expectation only then.
                                          std::string all;
                                          for (const std::string& u : unchecked) all += "  " + u + "\n";
                                          return all;
                                      }();
    for (const Allowed& a : allowed)
        EXPECT_TRUE(used.count(&a)) << "no longer in the sources, remove it from the list: " << a.file << ": " << a.line;
}

}  // namespace
}  // namespace vp
