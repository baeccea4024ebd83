// A picture drawn from a diagram, read at diagram points through the
// mapping it was drawn with.
#pragma once

#include <QImage>

#include <algorithm>
#include <cmath>

#include "platform/mapping.h"

namespace vp::test {

struct DiagramPicture {
    QImage image;
    Mapping mapping;

    // The colour at a diagram point; an invalid colour outside the image.
    QColor at(int32_t x, int32_t y) const {
        const Pnt d = mapping.to_device(Pnt{x, y});
        if (!image.rect().contains(d.x, d.y)) return QColor();
        return image.pixelColor(d.x, d.y);
    }
    QColor at(double x, double y) const { return at(int32_t(std::lround(x)), int32_t(std::lround(y))); }
    // Whether some pixel within radius pixels of the point has colour c.
    bool near_within(double x, double y, QColor c, int radius) const {
        const Pnt d = mapping.to_device(Pnt{int32_t(std::lround(x)), int32_t(std::lround(y))});
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const QPoint q(d.x + dx, d.y + dy);
                if (image.rect().contains(q) && image.pixelColor(q) == c) return true;
            }
        return false;
    }
    // The number of pixels in the diagram rectangle that are (or are not)
    // of colour c.
    int count(const Rct& r, QColor c) const { return count_if(r, [&](QColor q) { return q == c; }); }
    int count_not(const Rct& r, QColor c) const { return count_if(r, [&](QColor q) { return q != c; }); }

private:
    template <class Pred>
    int count_if(const Rct& r, Pred pred) const {
        const Pnt a = mapping.to_device(Pnt{r.left, r.top});
        const Pnt b = mapping.to_device(Pnt{r.right, r.bottom});
        int n = 0;
        for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
            for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
                if (image.rect().contains(x, y) && pred(image.pixelColor(x, y))) ++n;
        return n;
    }
};

}  // namespace vp::test
