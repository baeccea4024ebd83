// What the files of the drawing context (draw_context.cpp, draw_figures.cpp,
// draw_parts.cpp, draw_kept.cpp, draw_text.cpp) share among themselves; not
// for its users.
#pragma once

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>

#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/draw_context.h"

namespace vp {

// Text of more characters than a view shows on a line (a label of
// megabytes) is measured by the advances of its characters, without being
// laid out, and only what can reach the device is laid out and drawn.
inline constexpr qsizetype long_text_chars = 16384;
// The width in pixels of a long line, by its characters' advances.
int long_line_width(const QFontMetricsF& metrics, const QString& text);
// Draws the stretch of a long line of text that can reach the painter's
// device (its clip), the line's box's top left corner at (x, y), each
// character placed by the advances of those before it.
void draw_long_line(QPainter& painter, const QString& text, double x, double y);
// The beginning of a long text wrapped at the width of rect from its top
// that holds every line down to the bottom of what the painter's device
// shows (lines below it need no layout); the whole text when it is no such
// text or no shorter beginning surely holds those lines.
QString long_text_reaching(QPainter& painter, const QString& text, const QRect& rect, int flags);

// The magnitude of a device or logical size, kept within range.
inline int magnitude(int32_t v) { return v < 0 ? (v == INT32_MIN ? INT32_MAX : -v) : v; }

// The parts of a font description that make its Qt font: the turn of the
// text (escapement, orientation) is applied when drawing, not by the font.
inline bool same_qt_font(const FontDesc& a, const FontDesc& b) {
    return a.height == b.height && a.width == b.width && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline && a.strike_out == b.strike_out && a.face == b.face;
}

// Figures drawn by parts that land on the same pixels as the painter's
// smooth drawing of the whole figure, at a fraction of its cost; false
// (having drawn nothing) when the figure is not one that can be drawn so.
// A polyline of axis-aligned segments through the centres of pixels:
bool axis_polyline_by_parts(QPainter& painter, std::span<const QPoint> pts, bool clipped);
// A box with a one-pixel outline over a solid fill:
bool outlined_box_by_parts(QPainter& painter, const QRect& outline, bool clipped);

// Figures kept as pixels (polygons, polylines and ellipses drawn over one
// colour): the largest box kept, and how many and how many pixels at most.
inline constexpr int kept_box_pixels = 160 * 160;
inline constexpr size_t figures_kept = 1024;
inline constexpr int64_t pixels_kept = int64_t(1) << 22;  // 16 MB of kept pixels at most

// The colour of every pixel of the box, if they are all of one: the box's
// first row of one colour, and every other row the same as the first.
inline std::optional<QRgb> one_colour_below(const QImage& image, const QRect& box) {
    const uchar* first = image.constScanLine(box.top()) + size_t(box.left()) * sizeof(QRgb);
    const QRgb below = reinterpret_cast<const QRgb*>(first)[0];
    for (int x = 1; x < box.width(); ++x)
        if (reinterpret_cast<const QRgb*>(first)[x] != below) return std::nullopt;
    const size_t row_bytes = size_t(box.width()) * sizeof(QRgb);
    for (int y = box.top() + 1; y <= box.bottom(); ++y)
        if (std::memcmp(first + (y - box.top()) * image.bytesPerLine(), first, row_bytes) != 0) return std::nullopt;
    return below;
}

// Where a line, outline, text or mark lies on the device: along the edges
// of polylines, within reach of them (half the pen and the smoothing), and
// over a box.
struct MarkPlaces {
    std::vector<QPolygonF> lines;  // each closed when its first point ends it too
    double reach = 1;
    std::optional<QRectF> box;
};

// How a line, text or mark of one colour is drawn on white paper: in its
// own colour (keep), in the dark colour (dark), or in the dark colour over
// the dark area and its own elsewhere (split).
struct InkPlan {
    enum How { keep, dark, split };
    How how = keep;
    // The luminance of the darkest ground the dark colour must read on.
    double ground = 1;
    QRegion dark_area;  // in device pixels, with split
};

// The colour of the hue of c darkened until it reads on a ground of the
// luminance given (a contrast of 4.5:1 where a colour can reach it, else
// 3:1); black for white, greys and a ground no colour reads on.
ColourValue darkened_to_read(ColourValue c, double ground);

// The white page under a drawing: the fills and pictures drawn on it so
// far, kept at a scale of at most about 2000 pixels a side (aliased, so that
// each keeps its own colour), to tell what lies under a line or text about
// to be drawn.
class PaperGround {
public:
    explicit PaperGround(QSize device);
    // A fill of a device path or box in a colour, or a picture in a box.
    void cover(const QPainterPath& path, const QColor& colour);
    void cover(const QRectF& box, const QColor& colour);
    void cover(const QRectF& box, const QImage& picture);
    // How a mark of colour c over the places is drawn.
    InkPlan plan(ColourValue c, const MarkPlaces& places);

private:
    QSize device_;
    double scale_ = 1;
    QImage ground_;
    QPainter painter_;
    // What plan reads under a mark, kept for the next.
    std::vector<uint8_t> under_;
    std::vector<std::pair<QRgb, uint8_t>> kinds_;
};

// Copies the kept pixels of the figure (key) onto its box, or draws it and
// keeps the pixels of its box.
template <class Kept, class Draw>
void copy_or_keep(QPainter& painter, const QImage& image, const QRect& box, typename Kept::key_type&& key, Kept& kept,
                  int64_t& kept_pixels, Draw draw) {
    if (const auto it = kept.find(key); it != kept.end()) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(box.topLeft(), it->second);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    draw();
    const int64_t pixels = int64_t(box.width()) * box.height();
    if (kept.size() >= figures_kept || kept_pixels + pixels > pixels_kept) {
        kept.clear();
        kept_pixels = 0;
    }
    kept.emplace(std::move(key), image.copy(box));
    kept_pixels += pixels;
}

}  // namespace vp
