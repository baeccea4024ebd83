#include "platform/canvas.h"

namespace vp {

namespace {

QImage blank(QSize size, ColourValue fill, qreal pixel_ratio) {
    if (!(pixel_ratio > 0)) pixel_ratio = 1.0;
    const QSize pixels = size.isValid() ? (QSizeF(size) * pixel_ratio).toSize() : QSize(0, 0);
    QImage image(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixel_ratio);
    if (!image.isNull()) image.fill(to_qcolor(fill));
    return image;
}

}  // namespace

Canvas::Canvas(QSize size, ColourValue fill, qreal pixel_ratio)
    : image_(blank(size, fill, pixel_ratio)), context_(&image_) {}

QSize Canvas::size() const { return image_.deviceIndependentSize().toSize(); }

void Canvas::resize(QSize size, ColourValue fill, qreal pixel_ratio) {
    context_.end();
    image_ = blank(size, fill, pixel_ratio);
}

void Canvas::fill(ColourValue c) {
    context_.end();
    if (!image_.isNull()) image_.fill(to_qcolor(c));
}

const QImage& Canvas::image() {
    // The painter writes straight into the picture's pixels; ending it makes
    // sure nothing is held back before the picture is read.
    context_.end();
    return image_;
}

}  // namespace vp
