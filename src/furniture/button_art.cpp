/*
 * Draws button pictures from SVG files compiled into the program and keeps each result for the
 * life of the process. button_picture looks in its cache first; on a miss it asks picture_files,
 * which on first use registers the resources and reads both tables into one map from bitmap number
 * to file name. An unknown number or an invalid drawing gives a null pixmap, which is cached as
 * well.
 */
#include "furniture/button_art.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <charconv>
#include <map>
#include <string>

#include "formats/resource_text.h"

// The pictures are compiled into the library; a static library needs each
// resource initialised by name, outside any namespace.
static void init_button_art() {
    static const bool done = [] {
        Q_INIT_RESOURCE(toolbox);
        Q_INIT_RESOURCE(toolbar);
        return true;
    }();
    (void)done;
}

namespace vp {

namespace {

// The "button" rows of a picture table: the bitmap number in column
// number_at, the file name in the last column.
void read_table(const QString& folder, const QString& table, size_t number_at, std::map<int32_t, QString>& out) {
    QFile file(folder + table);
    if (!file.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const auto tokens = resource_tokenize(std::string_view(line.constData(), size_t(line.size())));
        if (!tokens || tokens->size() <= number_at + 1 || (*tokens)[0].text != "button") continue;
        const std::string& word = (*tokens)[number_at].text;
        int32_t number = 0;
        auto [at, ec] = std::from_chars(word.data(), word.data() + word.size(), number);
        // The whole word must be a number: "12a" stops at the a and the row is skipped.
        if (ec != std::errc() || at != word.data() + word.size()) continue;
        // A later row replaces an earlier one of the same number, so toolbar rows, read second,
        // win over toolbox rows.
        out[number] = folder + QString::fromStdString(tokens->back().text);
    }
}

const std::map<int32_t, QString>& picture_files() {
    static const std::map<int32_t, QString> files = [] {
        init_button_art();
        std::map<int32_t, QString> rows;
        read_table(":/toolbox/", "toolbox.txt", 1, rows);
        read_table(":/toolbar/", "toolbar.txt", 2, rows);
        return rows;
    }();
    return files;
}

}  // namespace

QPixmap button_picture(int32_t bitmap, QSize size, qreal ratio) {
    static QHash<QString, QPixmap> made;
    const QString key = QString("%1/%2x%3@%4").arg(bitmap).arg(size.width()).arg(size.height()).arg(ratio);
    if (auto it = made.find(key); it != made.end()) return *it;
    const auto& files = picture_files();
    const auto row = files.find(bitmap);
    QPixmap picture;
    if (row != files.end()) {
        QSvgRenderer svg(row->second);
        if (svg.isValid()) {
            // Physical pixels, rounded to nearest: 25 x 22 at ratio 1.5 gives 38 x 33.
            picture = QPixmap(int(size.width() * ratio + 0.5), int(size.height() * ratio + 0.5));
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(picture.size())));
            painter.end();
            // Set only after drawing, as the render rectangle above is in physical pixels.
            picture.setDevicePixelRatio(ratio);
        }
    }
    made.insert(key, picture);
    return picture;
}

}  // namespace vp
