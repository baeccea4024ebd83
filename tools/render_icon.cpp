// Renders an SVG picture into a square PNG of the size given, for the icon
// sizes a desktop's icon theme holds. Used while building:
//     render_icon PICTURE.svg SIZE OUT.png
// An OUT.bmp gets a 24-bit bitmap on white instead, as the shipped fallback
// picture data/cat.bmp was made:
//     render_icon resources/icons/cat.svg 28 data/cat.bmp
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_icon PICTURE.svg SIZE OUT.png|OUT.bmp\n");
        return 2;
    }
    // No screen is needed to draw into a picture.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int size = QString::fromLocal8Bit(argv[2]).toInt();
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid() || size < 1 || size > 4096) {
        std::fprintf(stderr, "render_icon: cannot render %s at %s\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    svg.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    const QString out = QString::fromLocal8Bit(argv[3]);
    const bool bitmap = out.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
    if (bitmap) {
        // A bitmap has no transparency: the picture stands on white.
        QImage flat(image.size(), QImage::Format_RGB888);
        flat.fill(Qt::white);
        QPainter onto(&flat);
        onto.drawImage(0, 0, image);
        onto.end();
        image = flat;
    }
    if (!image.save(out, bitmap ? "BMP" : "PNG")) {
        std::fprintf(stderr, "render_icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
