#include "platform/canvas.h"

namespace vp {

namespace {

QImage blank(QSize size, ColourValue fill) {
    QImage image(size.isValid() ? size : QSize(0, 0), QImage::Format_RGB32);
    if (!image.isNull()) image.fill(to_qcolor(fill));
    return image;
}

}  // namespace

Canvas::Canvas(QSize size, ColourValue fill) : image_(blank(size, fill)), context_(&image_) {}

void Canvas::resize(QSize size, ColourValue fill) {
    context_.end();
    image_ = blank(size, fill);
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
