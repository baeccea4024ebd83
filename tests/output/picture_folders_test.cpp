/*
 * Checks the folder, file and volume lists of a picture browser against a real folder tree, and
 * the arithmetic of its preview cells against plain numbers. The PictureFolders fixture builds a
 * new tree under a temporary folder for each test, so no test depends on what another left behind.
 * picbrowse_path_rows yields a FolderRows, whose row numbers picbrowse_row_path turns back into
 * full paths.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "output/picture_folders.h"
#include "formats/codec.h"

namespace vp {
namespace {

class PictureFolders : public ::testing::Test {
protected:
    PictureFolders() {
        // The nested "deep" folder must stay out of the rows for pics, which list direct
        // subfolders only.
        for (const char* d : {"pics/beta", "pics/Alpha", "pics/GAMMA", "pics/.hidden", "pics/beta/deep"})
            QDir(tmp_.path()).mkpath(d);
        // Opening for writing is enough to create each file, left empty: the listings go by name.
        // The mixed case tells a sort that ignores case from a plain byte sort, which would put
        // Cat.BMP before apple.bmp.
        for (const char* f : {"pics/Cat.BMP", "pics/dog.bmp", "pics/apple.bmp", "pics/x.wmf", "pics/i.ico"}) {
            QFile file(tmp_.path() + "/" + f);
            file.open(QIODevice::WriteOnly);
        }
    }
    // Cleaned because the tests compare whole path strings.
    std::string root() const { return from_qstring(QDir::cleanPath(tmp_.path())); }
    QTemporaryDir tmp_;
};

// The parts of the temporary folder's path, as path rows after "/".
std::vector<std::string> parts(const std::string& path) {
    std::vector<std::string> out;
    for (const QString& p : to_qstring(path).split('/', Qt::SkipEmptyParts)) out.push_back(from_qstring(p));
    return out;
}

TEST_F(PictureFolders, RowsAreTheRootThePathAndTheSortedSubfolders) {
    const FolderRows r = picbrowse_path_rows(root() + "/pics");
    std::vector<std::string> expected{"/"};
    for (const std::string& p : parts(root())) expected.push_back(p);
    expected.push_back("pics");
    const int32_t current = int32_t(expected.size()) - 1;
    ASSERT_EQ(r.current, current);
    EXPECT_EQ(std::vector<std::string>(r.rows.begin(), r.rows.begin() + current + 1), expected);
    // The subfolders, hidden ones too, without regard to case.
    std::vector<std::string> subs(r.rows.begin() + current + 1, r.rows.end());
    ASSERT_EQ(subs.size(), 4u);
    // Only the count covers .hidden; it is dropped here so that this check does not depend on
    // where it sorts.
    std::erase(subs, ".hidden");
    EXPECT_EQ(subs, (std::vector<std::string>{"Alpha", "beta", "GAMMA"}));
    EXPECT_EQ(r.folder, root() + "/pics");
}

TEST_F(PictureFolders, APathNamingAFileOrAMissingFolderShowsItsFolder) {
    // The second path lacks two levels, so the search for a folder has to climb more than one
    // step.
    for (const std::string& path : {root() + "/pics/Cat.BMP", root() + "/pics/gone/further"}) {
        const FolderRows r = picbrowse_path_rows(path);
        EXPECT_EQ(r.folder, root() + "/pics") << path;
        EXPECT_EQ(r.rows[size_t(r.current)], "pics");
    }
    const FolderRows top = picbrowse_path_rows("/");
    EXPECT_EQ(top.current, 0);
    EXPECT_EQ(top.rows.front(), "/");
    EXPECT_EQ(top.folder, "/");
}

TEST_F(PictureFolders, ARowStandsForItsFolder) {
    const FolderRows r = picbrowse_path_rows(root() + "/pics");
    EXPECT_EQ(picbrowse_row_path(r, 0), "/");
    EXPECT_EQ(picbrowse_row_path(r, r.current), root() + "/pics");
    EXPECT_EQ(picbrowse_row_path(r, r.current - 1), root());
    // Three rows past pics is beta only while .hidden sorts before it, as in .hidden, Alpha, beta,
    // GAMMA.
    EXPECT_EQ(picbrowse_row_path(r, r.current + 3), root() + "/pics/beta");
}

TEST_F(PictureFolders, FilesOfOneTypeInAnyCaseSortedWithoutRegardToCase) {
    EXPECT_EQ(picbrowse_files(root() + "/pics", "*.bmp"), (std::vector<std::string>{"apple.bmp", "Cat.BMP", "dog.bmp"}));
    EXPECT_EQ(picbrowse_files(root() + "/pics", "*.wmf"), std::vector<std::string>{"x.wmf"});
    EXPECT_TRUE(picbrowse_files(root() + "/none", "*.bmp").empty());
}

TEST_F(PictureFolders, TheVolumesBeginWithTheRootAndHoldTheirPaths) {
    const std::vector<std::string> drives = picbrowse_drives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front(), "/");
    // The root holds every path, so the longest matching volume has to win. A match ends at a
    // whole folder name: /media/sticky is not on /media/stick and falls back to row 0.
    EXPECT_EQ(picbrowse_drive_row({"/", "/media/stick", "/media/stick2"}, "/media/stick/a/b"), 1);
    EXPECT_EQ(picbrowse_drive_row({"/", "/media/stick"}, "/media/sticky"), 0);
    EXPECT_EQ(picbrowse_drive_row({"/", "/home"}, "/home"), 1);
}

TEST_F(PictureFolders, AStartFolderIsMadeAbsoluteAndClean) {
    EXPECT_EQ(picbrowse_start_folder("", "/work"), "/work");
    EXPECT_EQ(picbrowse_start_folder("pics/", "/work"), "/work/pics");
    EXPECT_EQ(picbrowse_start_folder("/a//b/../c/", "/work"), "/a/c");
    EXPECT_EQ(picbrowse_start_folder("docs\\Pics", "/work"), "/work/docs/Pics");
}

TEST(PicturePreview, PicturesFillTheirCellCentredWithTheirAspectKept) {
    // Cell 2 starts at 2 * 60 = 120. A 100 x 50 picture scales by 0.6 to 60 x 30, which leaves (60
    // - 30) / 2 = 15 above and below. Small pictures are enlarged too, and one without width or
    // height gets no rectangle.
    EXPECT_EQ(picbrowse_picture_rect(100, 50, 60, 2), (CellRect{120, 15, 180, 45}));
    EXPECT_EQ(picbrowse_picture_rect(16, 16, 60, 0), (CellRect{0, 0, 60, 60}));
    EXPECT_EQ(picbrowse_metafile_rect(0, 0, 1000, 500, 60, 0), (CellRect{0, 15, 60, 45}));
    EXPECT_EQ(picbrowse_picture_rect(0, 0, 60, 0), std::nullopt);
    EXPECT_EQ(picbrowse_metafile_rect(10, 0, 10, 500, 60, 0), std::nullopt);
}

TEST(PicturePreview, InsertTakesTheFramedCellOnlyWhenItHoldsAFile) {
    // 3 + 2 = 5 is still below the 6 files, whereas 3 + 3 = 6 is past the last one.
    EXPECT_EQ(picbrowse_insert_row(3, 2, 6), 5);
    EXPECT_EQ(picbrowse_insert_row(3, 3, 6), std::nullopt);  // cell 3 framed, two files after the selection
    EXPECT_EQ(picbrowse_insert_row(0, 0, 0), std::nullopt);
}

}  // namespace
}  // namespace vp
