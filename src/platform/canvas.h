// The off-screen picture of a window: the view paints the diagram into it
// and the window shows it. Passing feedback (rubber bands, drag outlines,
// guide crosses) is drawn into it with the inverting raster operation, so
// that drawing the same figure a second time restores every pixel.
#pragma once

#include <QImage>
#include <QSize>

#include "platform/colours.h"
#include "platform/draw_context.h"

namespace vp {

// The picture has as many pixels as the screen shows for its size: on a
// screen with a device-pixel ratio of 2 it holds twice as many pixels each
// way, while everything is drawn on it in device-independent pixels, so that
// lines and text are sharp rather than doubled.
class Canvas {
public:
    explicit Canvas(QSize size = {}, ColourValue fill = colour_white, qreal pixel_ratio = 1.0);

    // The size in device-independent pixels.
    QSize size() const;
    qreal pixel_ratio() const { return image_.devicePixelRatio(); }
    // A new size and device-pixel ratio; the picture starts over in the fill
    // colour (the window paints it again after a resize). The drawing state
    // is kept.
    void resize(QSize size, ColourValue fill = colour_white, qreal pixel_ratio = 1.0);
    // Every pixel in one colour.
    void fill(ColourValue c);

    // The drawing context of the picture, with its state kept between calls.
    DrawContext& context() { return context_; }

    // The picture as drawn so far. Drawing may go on afterwards.
    const QImage& image();

    // Passing feedback: the context's raster operation switched to the
    // inverting one (with the pen and brush the caller selects) and back to
    // the normal copying one.
    void begin_inverted() { context_.set_raster_op(RasterOp::invert); }
    void end_inverted() { context_.set_raster_op(RasterOp::copy_pen); }

private:
    QImage image_;
    DrawContext context_;
};

}  // namespace vp
