// The program's own pictures: every cursor, toolbox and toolbar picture the
// tables in resources/ list, and the About picture, are compiled in, draw
// at one and two times their size, and have the size and hot spot the
// program relies on.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/menus.h"
#include "formats/resource_text.h"

// The pictures are compiled into the library; a static library needs each
// resource initialised by name, outside any namespace.
static void init_art_resources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(cursors);
        Q_INIT_RESOURCE(toolbox);
        Q_INIT_RESOURCE(toolbar);
        Q_INIT_RESOURCE(about);
        return true;
    }();
    (void)done;
}

namespace vp {
namespace {

// The rows of a picture table that begin with kind, as their words.
std::vector<std::vector<std::string>> table_rows(const QString& name, const std::string& kind) {
    init_art_resources();
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "table " << name.toStdString() << " is missing";
        return {};
    }
    std::vector<std::vector<std::string>> rows;
    for (const QByteArray& line : file.readAll().split('\n')) {
        auto tokens = resource_tokenize(std::string_view(line.constData(), size_t(line.size())));
        if (!tokens) {
            ADD_FAILURE() << "unclosed quote in " << name.toStdString() << ": " << line.toStdString();
            continue;
        }
        if (tokens->empty() || (*tokens)[0].text != kind) continue;
        std::vector<std::string> words;
        for (const auto& t : *tokens) words.push_back(t.text);
        rows.push_back(std::move(words));
    }
    return rows;
}

int number(const std::string& word) {
    size_t used = 0;
    int v = std::stoi(word, &used);
    EXPECT_EQ(used, word.size()) << "not a number: " << word;
    return v;
}

// The picture drawn at scale times its own size on a transparent image.
QImage render(const QString& name, int scale) {
    QSvgRenderer renderer(name);
    EXPECT_TRUE(renderer.isValid()) << name.toStdString();
    QImage image(renderer.defaultSize() * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

// Whether the image shows anything: more than one colour in it.
bool shows_a_picture(const QImage& image) {
    if (image.isNull()) return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return true;
    return false;
}

// Checks that a listed picture exists, has its size and draws at one and
// two times that size; returns the drawing at one time its size.
QImage check_picture(const QString& name, QSize size) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_TRUE(QFile::exists(name)) << "missing picture";
    QImage one;
    for (int scale : {1, 2}) {
        QImage image = render(name, scale);
        EXPECT_EQ(image.size(), size * scale);
        EXPECT_TRUE(shows_a_picture(image)) << "empty at " << scale << " times its size";
        if (scale == 1) one = image;
    }
    return one;
}

std::set<int> numbers_in(const std::vector<std::vector<std::string>>& rows, size_t column) {
    std::set<int> out;
    for (const auto& row : rows)
        if (row.size() > column) EXPECT_TRUE(out.insert(number(row[column])).second) << "listed twice: " << row[column];
    return out;
}

TEST(ArtResources, EveryCursorIsListedOnceAndDrawsAroundItsHotSpot) {
    const auto rows = table_rows(":/cursors/cursors.txt", "cursor");
    std::set<int> expected{9002};
    for (int n = 11114; n <= 11127; ++n) expected.insert(n);
    EXPECT_EQ(numbers_in(rows, 1), expected);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 6u) << "cursor NUMBER NAME FILE HOTX HOTY";
        const QString name = QString::fromStdString(":/cursors/" + row[3]);
        const QImage image = check_picture(name, QSize(32, 32));
        const int hx = number(row[4]), hy = number(row[5]);
        ASSERT_TRUE(hx >= 0 && hx < 32 && hy >= 0 && hy < 32) << row[1];
        // The hot spot lies on the drawing, not on a transparent pixel
        // beside it.
        int strongest = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.rect().contains(hx + dx, hy + dy))
                    strongest = std::max(strongest, qAlpha(image.pixel(hx + dx, hy + dy)));
        EXPECT_GE(strongest, 128) << row[1] << " has its hot spot off the picture";
    }
}

TEST(ArtResources, EveryToolboxButtonHasAPictureOnAWholeButtonFace) {
    const auto rows = table_rows(":/toolbox/toolbox.txt", "button");
    std::set<int> expected{10926, 10927, 11058};
    for (int n = 10930; n <= 10967; ++n) expected.insert(n);
    for (int n = 11083; n <= 11113; ++n) expected.insert(n);
    ASSERT_EQ(expected.size(), 72u);
    EXPECT_EQ(numbers_in(rows, 1), expected);
    for (const auto& row : rows) {
        ASSERT_GE(row.size(), 3u) << "button BITMAP FILE";
        const QImage image = check_picture(QString::fromStdString(":/toolbox/" + row[2]), QSize(25, 22));
        // The cell is covered: the picture is drawn with its button face.
        for (QPoint corner : {QPoint(0, 0), QPoint(24, 0), QPoint(0, 21), QPoint(24, 21)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 255) << row[2];
    }
}

TEST(ArtResources, EveryToolbarButtonHasAPictureAndAMainMenuCommand) {
    const auto rows = table_rows(":/toolbar/toolbar.txt", "button");
    std::set<int> expected;
    for (int n = 0; n <= 19; ++n) expected.insert(n);
    EXPECT_EQ(numbers_in(rows, 1), expected);
    numbers_in(rows, 2);  // no bitmap twice
    const MenuTemplate main_menu = load_menu_template(10737);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 5u) << "button INDEX BITMAP COMMAND FILE";
        const MenuEntry* item = main_menu.find(number(row[3]));
        EXPECT_TRUE(item && item->kind == MenuEntryKind::item) << row[4] << " runs no main-menu command";
        check_picture(QString::fromStdString(":/toolbar/" + row[4]), QSize(28, 28));
    }
}

TEST(ArtResources, AboutPictureFillsTheFreeAreaOfTheAboutWindow) {
    init_art_resources();
    // Right of the red bar (from x 55) and from y 110 down to the bottom
    // bar at 316 of the 269-pixel wide window.
    check_picture(":/about/about.svg", QSize(214, 206));
}

}  // namespace
}  // namespace vp
