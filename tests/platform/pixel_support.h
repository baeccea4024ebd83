// Pictures for the drawing tests: a blank image and where it is inked.
#pragma once

#include <QImage>
#include <QRect>

namespace vp::test {

inline QImage blank(int w, int h, QColor c = Qt::white) {
    QImage im(w, h, QImage::Format_RGB32);
    im.fill(c);
    return im;
}

// Whether the pixel is darker than middle grey; false outside the image.
inline bool inked(const QImage& im, int x, int y) {
    if (x < 0 || y < 0 || x >= im.width() || y >= im.height()) return false;
    return qGray(im.pixel(x, y)) < 128;
}

// The smallest rectangle holding every inked pixel.
inline QRect dark_box(const QImage& im) {
    QRect box;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (inked(im, x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace vp::test
