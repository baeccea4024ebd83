/*
 * Turns cursor numbers into QCursor objects. Numbers below 12 go through a switch to Qt's standard
 * shapes; the others are looked up in a table parsed from the compiled-in cursors.txt, drawn from
 * their SVG picture and cached. Table and cache are built on first use and last for the whole run.
 * Setting a cursor also stores its number on the widget, since a QCursor cannot give it back.
 */
#include "platform/cursors.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QVariant>
#include <QWidget>

#include <charconv>
#include <map>
#include <string>

#include "formats/resource_text.h"

// The pictures are compiled into the library; a static library needs the
// resource initialised by name, outside any namespace.
static void init_cursor_resources() {
    // The static makes the registration run once; it has to happen before the first ":/cursors/"
    // path is opened.
    static const bool done = [] {
        Q_INIT_RESOURCE(cursors);
        return true;
    }();
    (void)done;
}

namespace vp {

namespace {

constexpr int cursor_size = 32;
constexpr const char* cursor_property = "vornpad_cursor";

// The hot spot counts in the 32-unit square of the cursor, not in device pixels.
struct CursorPicture {
    QString file;
    int hot_x = 0, hot_y = 0;
};

// The whole word must be a number: "12a" stops before the end and fails, as do an empty word and a
// value too large for int.
bool to_int(const std::string& word, int& out) {
    const char* end = word.data() + word.size();
    auto [at, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && at == end;
}

// The rows of cursors.txt, read once: "cursor NUMBER NAME FILE HOTX HOTY".
const std::map<int32_t, CursorPicture>& cursor_table() {
    static const std::map<int32_t, CursorPicture> table = [] {
        init_cursor_resources();
        std::map<int32_t, CursorPicture> rows;
        QFile file(":/cursors/cursors.txt");
        // A failed open leaves an empty table for the rest of the run, and every number from 12 up
        // then shows the arrow.
        if (!file.open(QIODevice::ReadOnly)) return rows;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const auto tokens = resource_tokenize(std::string_view(line.constData(), size_t(line.size())));
            // Rows that do not fit the pattern are skipped, so one bad line does not cost the
            // others.
            if (!tokens || tokens->size() != 6 || (*tokens)[0].text != "cursor") continue;
            int number = 0, hx = 0, hy = 0;
            if (!to_int((*tokens)[1].text, number) || !to_int((*tokens)[4].text, hx) || !to_int((*tokens)[5].text, hy))
                continue;
            if (hx < 0 || hx >= cursor_size || hy < 0 || hy >= cursor_size) continue;
            // When a number occurs twice, the later row replaces the earlier one.
            rows[number] = CursorPicture{":/cursors/" + QString::fromStdString((*tokens)[3].text), hx, hy};
        }
        return rows;
    }();
    return table;
}

QCursor standard_cursor(int32_t number) {
    switch (number) {
    case 2: return QCursor(Qt::CrossCursor);
    case 3: return QCursor(Qt::IBeamCursor);
    case 4: return QCursor(Qt::ArrowCursor);
    case 5: return QCursor(Qt::SizeAllCursor);
    case 6: return QCursor(Qt::SizeBDiagCursor);
    case 7: return QCursor(Qt::SizeVerCursor);
    case 8: return QCursor(Qt::SizeFDiagCursor);
    case 9: return QCursor(Qt::SizeHorCursor);
    case 10: return QCursor(Qt::UpArrowCursor);
    case 11: return QCursor(Qt::WaitCursor);
    // Number 1 comes here too, along with 0 and negative numbers.
    default: return QCursor(Qt::ArrowCursor);
    }
}

// The picture drawn at the screen's pixel ratio, so that it stays sharp.
QCursor picture_cursor(const CursorPicture& c) {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // Rounded to the nearest pixel: a ratio of 1.33 gives 42.56, so a side of 43.
    const int side = int(cursor_size * ratio + 0.5);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QSvgRenderer svg(c.file);
    if (!svg.isValid()) return QCursor(Qt::ArrowCursor);
    {
        // The inner block ends the painter before the pixmap is changed and handed on.
        QPainter painter(&pixmap);
        svg.render(&painter, QRectF(0, 0, side, side));
    }
    // Set only after drawing, so that the rendering above works in device pixels. From here the
    // pixmap measures about 32 units again and the hot spot needs no scaling.
    pixmap.setDevicePixelRatio(ratio);
    return QCursor(pixmap, c.hot_x, c.hot_y);
}

}  // namespace

QCursor platform_cursor(int32_t number) {
    if (number < 12) return standard_cursor(number);
    static QHash<int32_t, QCursor> made;
    if (auto it = made.find(number); it != made.end()) return *it;
    const auto& table = cursor_table();
    const auto row = table.find(number);
    const QCursor cursor = row == table.end() ? QCursor(Qt::ArrowCursor) : picture_cursor(row->second);
    // The arrow for an unknown number is cached as well, so it is looked up only once.
    made.insert(number, cursor);
    return cursor;
}

// The numbers come in ascending order, as the map sorts them, not in the order of the rows.
std::vector<int32_t> platform_cursor_numbers() {
    std::vector<int32_t> out;
    for (const auto& [number, picture] : cursor_table()) out.push_back(number);
    return out;
}

void platform_set_cursor(QWidget* widget, int32_t number) {
    widget->setCursor(platform_cursor(number));
    widget->setProperty(cursor_property, number);
}

// A widget without the property gives 0.
int32_t platform_cursor_of(const QWidget* widget) { return widget->property(cursor_property).toInt(); }

}  // namespace vp
