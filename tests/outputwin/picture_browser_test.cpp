// The Picture Browser in the started program: where it opens, moving
// through folders with the mouse and keys, framing a cell and what Insert
// and Cancel give.
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "output_fixture.h"
#include "outputwin/context.h"
#include "outputwin/picture_browser.h"

namespace vp::test {
namespace {

// Opens the picture chooser on a temporary folder tree and checks both the state of its controls
// and the path it returns. Each dialog test hands a callback to the browse helper, which runs it
// on the open dialog; the callback selects rows, sends keys or clicks and ends by pressing a
// button, so that the modal call returns. What a test wants to compare later is copied into locals
// inside the callback. The last test needs no dialog and draws into an image instead.
class PictureBrowserTest : public OutputTest {
protected:
    PictureBrowserTest() {
        QDir(tmp_.path()).mkpath("pics/beta");
        QDir(tmp_.path()).mkpath("pics/Alpha");
        QDir(tmp_.path()).mkpath("pics/GAMMA");
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(Qt::blue);
        for (const char* f : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"})
            img.save(tmp_.path() + "/pics/" + f, "BMP");
        // The signature is followed by a little-endian size of 0x7FFFFFFF, though the file holds
        // only 14 bytes. Its name still puts it in the file list, as row 5.
        QFile broken(tmp_.path() + "/pics/f.bmp");  // a lying bitmap
        broken.open(QIODevice::WriteOnly);
        broken.write("BM\xff\xff\xff\x7f garbage");
    }
    std::string pics() const { return from_qstring(QDir::cleanPath(tmp_.path())) + "/pics"; }
    std::optional<std::string> browse(const std::string& start, std::function<void(Dialog&)> act) {
        return while_modal(act, [&] { return picbrowse_choose_file(prog(), nullptr, 0, start); });
    }
    static void key(Dialog& d, int id, Qt::Key k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(d.control(id), &press);
    }
    static void click_cell(Dialog& d, int32_t cell) {
        QWidget* strip = d.control(picbrowse_preview);
        // Cells are as wide as the strip is high, so in a strip 60 high cell 2 is hit at x = 2 *
        // 60 + 3 = 123.
        const QPointF at(cell * strip->height() + 3, 3);
        QMouseEvent e(QEvent::MouseButtonPress, at, strip->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(strip, &e);
    }
    QTemporaryDir tmp_;
};

TEST_F(PictureBrowserTest, APathNamingAFileShowsItsFoldersRows) {
    const QString cwd = QDir::currentPath();
    std::vector<std::string> rows, files;
    std::string path;
    const std::optional<std::string> chosen = browse(pics() + "/c.bmp", [&](Dialog& d) {
        path = d.text(picbrowse_path_field);
        rows = d.items(picbrowse_folder_list);
        files = d.items(picbrowse_file_list);
        click(d, 2);
    });
    EXPECT_EQ(chosen, std::nullopt) << "Cancel chooses nothing";
    EXPECT_EQ(picbrowse_default_file(prog()), "cat.bmp");
    EXPECT_EQ(path, pics());
    // Stops the test here on a short list, since rows.end() - 4 below would otherwise point before
    // its start.
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows.front(), "/");
    // The open folder comes first, then its subfolders sorted without regard to case; by plain
    // character codes GAMMA would stand before beta.
    EXPECT_EQ(std::vector<std::string>(rows.end() - 4, rows.end()),
              (std::vector<std::string>{"pics", "Alpha", "beta", "GAMMA"}));
    EXPECT_EQ(files, (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp", "f.bmp"}));
    EXPECT_EQ(QDir::currentPath(), cwd) << "the working folder never changes";
}

TEST_F(PictureBrowserTest, EnterOrSpaceActivatesTheSelectedRow) {
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Space}) {
        std::string selected_path, activated_path;
        std::vector<std::string> rows;
        browse(pics(), [&](Dialog& d) {
            // The rows end in pics, Alpha, beta, GAMMA, so beta is the second from the end however
            // deep the temporary folder lies.
            const int32_t beta = int32_t(d.items(picbrowse_folder_list).size()) - 2;
            choose(d, picbrowse_folder_list, beta);
            selected_path = d.text(picbrowse_path_field);
            key(d, picbrowse_folder_list, k);
            // Selecting has already changed the path, so only the row list read next tells
            // activation from selection.
            activated_path = d.text(picbrowse_path_field);
            rows = d.items(picbrowse_folder_list);
            click(d, 2);
        });
        EXPECT_EQ(selected_path, pics() + "/beta");
        EXPECT_EQ(activated_path, pics() + "/beta");
        EXPECT_EQ(rows.back(), "beta") << "the rows now end in the folder moved into";
    }
}

TEST_F(PictureBrowserTest, InsertTakesTheFramedCellsFileAndRemembersIt) {
    const std::optional<std::string> chosen = browse(pics(), [&](Dialog& d) {
        // The strip starts at the selected file: row 1 is b.bmp, so cell 2 shows row 1 + 2 = 3,
        // d.bmp.
        choose(d, picbrowse_file_list, 1);
        click_cell(d, 2);
        click(d, 1);
    });
    EXPECT_EQ(chosen, pics() + "/d.bmp");
    EXPECT_EQ(picbrowse_default_file(prog()), pics() + "/d.bmp");
    EXPECT_EQ(prog().picture_browser.framed_cell, 2) << "the frame is kept for the next opening";
}

TEST_F(PictureBrowserTest, AFramedCellBeyondTheLastFileInsertsNothing) {
    const std::optional<std::string> chosen = browse(pics(), [&](Dialog& d) {
        choose(d, picbrowse_file_list, 3);  // d.bmp, with two files after it
        // Row 3 + 3 = 6 lies past f.bmp, the last file at row 5.
        click_cell(d, 3);
        click(d, 1);
    });
    EXPECT_EQ(chosen, std::nullopt);
    EXPECT_EQ(picbrowse_default_file(prog()), "cat.bmp");
}

TEST_F(PictureBrowserTest, TheStripDrawsReadablePicturesAndLeavesALyingOneEmpty) {
    QImage strip(6 * 60, 60, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    EXPECT_TRUE(picbrowse_draw_picture(painter, 0, pics() + "/a.bmp", 60));
    EXPECT_FALSE(picbrowse_draw_picture(painter, 1, pics() + "/f.bmp", 60));
    EXPECT_FALSE(picbrowse_draw_picture(painter, 2, pics() + "/missing.wmf", 60));
    painter.end();
    EXPECT_EQ(strip.pixel(30, 30), qRgb(0, 0, 255));  // 20 x 10 drawn 60 x 30, centred
    EXPECT_EQ(strip.pixel(30, 5), qRgb(255, 255, 255));
    // The middle of cell 1, 60 + 30 = 90, is still the white fill after the failed draw.
    EXPECT_EQ(strip.pixel(90, 30), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace vp::test
