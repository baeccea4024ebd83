// The file chooser's filters as the dialog applies them, the names it gives,
// and the files whose names it cannot give.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include "foreign_names.h"
#include "formats/codec.h"
#include "platform/choosers.h"
#include "platform/window_help.h"

namespace vp {
namespace {

// A description without its pattern would be taken as the patterns
// themselves ("Richtext" and "file"), and the chooser would list no file.
TEST(Choosers, AFilterShowsAndAppliesItsPattern) {
    struct Case {
        const char *description, *pattern, *filter;
    };
    for (const Case c : {Case{"Richtext file", "*.rtf", "Richtext file (*.rtf)"},
                         Case{"Vorn Files", "*.vrn", "Vorn Files (*.vrn)"},
                         Case{"Vorn Files(*.vrn)", "*.vrn", "Vorn Files(*.vrn)"},
                         Case{"*.txt", "*.txt", "*.txt"}})
        EXPECT_EQ(choosers_name_filter(c.description, c.pattern), c.filter) << c.description;
}


// Runs act on the chooser's dialog once it is up, from the dialog's own
// event loop.
void when_up(const std::function<void(QDialog*)>& act, int after_ms = 0) {
    QTimer::singleShot(after_ms, [act] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) act(d);
        else when_up(act, 10);
    });
}

// Runs the real file chooser, answering it as a user would: the file name
// typed, then Enter.
std::optional<std::string> choose(const FileChoice& choice, const QString& typed) {
    bool answered = false;
    when_up([&](QDialog* d) {
        answered = true;
        static_cast<QFileDialog*>(d)->selectFile(typed);
        d->accept();  // as the dialog's own button does
    });
    QtChoosers choosers;
    std::optional<std::string> chosen = choosers.choose_file(choice);
    EXPECT_TRUE(answered);
    return chosen;
}

// The chooser starts in a folder named outside ASCII and gives the name
// chosen there as the system has it, in Polish, Russian, Greek, Japanese
// and with blanks; a name typed without its extension gets the filter's.
TEST(Choosers, TheChooserStartsInAndGivesNamesOutsideAsciiAsTheSystemHasThem) {
    QTemporaryDir top;
    for (const test::ForeignName& c : test::foreign_names) {
        SCOPED_TRACE(c.what);
        const QString folder = top.path() + '/' + c.folder;
        test::put_file(folder + '/' + c.stem + ".vrn");

        FileChoice open;
        open.kind = FileChoice::Kind::open;
        open.title = "Open File";
        open.initial_name = "*.vrn";
        open.filters = {{"Vorn Files(*.vrn)", "*.vrn"}};
        open.directory = path_from_qstring(folder);
        const std::optional<std::string> opened = choose(open, folder + '/' + c.stem + ".vrn");
        ASSERT_TRUE(opened);
        EXPECT_EQ(path_to_qstring(*opened), folder + '/' + c.stem + ".vrn");

        FileChoice save = open;
        save.kind = FileChoice::Kind::save;
        save.title = "Save File as";
        const std::optional<std::string> saved = choose(save, folder + '/' + c.stem + " 2");
        ASSERT_TRUE(saved);
        EXPECT_EQ(path_to_qstring(*saved), folder + '/' + c.stem + " 2.vrn");
    }
}

// A file whose name is not UTF-8 is one Qt leaves out of the list and
// cannot open: the chooser names it under the list, with its other bytes as
// \xNN, in each folder that holds one, and says nothing elsewhere.
TEST(Choosers, TheChooserNamesTheFilesItLeavesOutOfAFoldersList) {
    QTemporaryDir top;
    ASSERT_TRUE(QDir(top.path()).mkpath("from elsewhere"));
    ASSERT_TRUE(QDir(top.path()).mkpath("plain"));
    const std::string native = from_qstring(top.path()) + "/from elsewhere/caf\xE9 plan.vrn";
    const int fd = ::open(native.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // The visible lines of the dialog that name the file left out.
    const auto naming = [](QFileDialog* d) {
        int n = 0;
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->isVisible() && l->text().contains(QStringLiteral(u"caf\\xE9 plan.vrn"))) ++n;
        return n;
    };
    std::vector<int> seen;
    when_up([&](QDialog* dialog) {
        auto* d = static_cast<QFileDialog*>(dialog);
        seen.push_back(naming(d));
        d->setDirectory(top.path() + "/plain");
        seen.push_back(naming(d));
        d->setDirectory(top.path() + "/from elsewhere");
        seen.push_back(naming(d));
        d->reject();
    });
    FileChoice open;
    open.title = "Open File";
    open.filters = {{"Vorn Files(*.vrn)", "*.vrn"}};
    open.directory = from_qstring(top.path()) + "/from elsewhere";
    EXPECT_FALSE(QtChoosers().choose_file(open));
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 1}));
    // Qt cannot name the file to remove it with its folder.
    ::unlink(native.c_str());
}

// F1 in a chooser opens the page of what it chooses: the file chooser's and
// the font chooser's windows carry their pages, and so does any widget in
// them.
TEST(Choosers, EachChooserCarriesTheHelpPageF1Opens) {
    std::vector<int32_t> seen;
    const auto look = [&](QDialog* d) {
        seen.push_back(help_window_topic(d));
        // A widget of the dialog (not a window of its own, such as a list's
        // pop-up).
        QWidget* part = nullptr;
        for (QWidget* w : d->findChildren<QWidget*>())
            if (!w->isWindow() && w->window() == d) part = w;
        seen.push_back(part ? help_window_topic(part) : -1);
        d->reject();
    };
    when_up(look);
    FileChoice open;
    open.title = "Open File";
    open.filters = {{"Vorn Files(*.vrn)", "*.vrn"}};
    EXPECT_FALSE(QtChoosers().choose_file(open));
    when_up(look);
    EXPECT_FALSE(QtChoosers().choose_font(QFont()));
    EXPECT_EQ(seen, (std::vector<int32_t>{file_chooser_help_topic, file_chooser_help_topic, font_chooser_help_topic,
                                          font_chooser_help_topic}));
}

}  // namespace
}  // namespace vp
