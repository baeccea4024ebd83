// The white page under a drawing, and the inks that read on it.
#include <QPaintDevice>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/colours.h"
#include "platform/draw_context.h"
#include "platform/draw_internal.h"

namespace vp {

namespace {

// The contrast at which text and lines read, and the one a colour darkened
// to read aims at where it can.
constexpr double readable = 3.0;
constexpr double comfortable = 4.5;

// The largest side of the kept page, in its pixels.
constexpr int kept_page_side = 2048;

// One component's light back as a component 0..255, rounded down, so that
// a colour made darker never comes out lighter than asked.
int component_of(double light) {
    const double v = light <= 0.0031308 ? 12.92 * light : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
    return std::clamp(int(std::floor(v * 255)), 0, 255);
}

}  // namespace

ColourValue darkened_to_read(ColourValue c, double ground) {
    const double ratio = (ground + 0.05) / comfortable - 0.05 >= 0 ? comfortable : readable;
    const double target = (ground + 0.05) / ratio - 0.05;
    const int r = colour_red(c), g = colour_green(c), b = colour_blue(c);
    if (target <= 0 || (r == g && g == b)) return colour_black;
    const double own = colour_luminance(qRgb(r, g, b));
    if (own <= target) return c;
    // The same hue and saturation with less light: every component's light
    // scaled alike.
    for (double k = target / own; k > 0; k *= 0.97) {
        const ColourValue d = rgb_value(component_of(linear_light(r) * k), component_of(linear_light(g) * k),
                                        component_of(linear_light(b) * k));
        if (luminance_contrast(colour_luminance(to_qcolor(d).rgb()), ground) >= ratio) return d;
    }
    return colour_black;
}

PaperGround::PaperGround(QSize device) : device_(device.expandedTo(QSize(1, 1))) {
    const int side = std::max(device_.width(), device_.height());
    scale_ = side > kept_page_side ? double(kept_page_side) / side : 1.0;
    ground_ = QImage(std::max(1, int(std::ceil(device_.width() * scale_))),
                     std::max(1, int(std::ceil(device_.height() * scale_))), QImage::Format_RGB32);
    ground_.fill(Qt::white);
    painter_.begin(&ground_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(Qt::NoPen);
    painter_.scale(scale_, scale_);
}

void PaperGround::cover(const QPainterPath& path, const QColor& colour) {
    const QRectF page = QRectF(QPointF(0, 0), QSizeF(device_)).adjusted(-8, -8, 8, 8);
    const QRectF bounds = path.controlPointRect();
    if (!bounds.intersects(page)) return;
    // A figure reaching far beyond the page is cut to it first, as the
    // painter would walk its whole outline.
    if (bounds.width() > 4 * page.width() || bounds.height() > 4 * page.height()) {
        QPainterPath cut;
        cut.addRect(page);
        painter_.fillPath(path.intersected(cut), colour);
        return;
    }
    painter_.fillPath(path, colour);
}

void PaperGround::cover(const QRectF& box, const QColor& colour) {
    const QRectF page = QRectF(QPointF(0, 0), QSizeF(device_)).adjusted(-8, -8, 8, 8);
    painter_.fillRect(box.normalized().intersected(page), colour);
}

void PaperGround::cover(const QRectF& box, const QImage& picture) { painter_.drawImage(box, picture); }

InkPlan PaperGround::plan(ColourValue c, const MarkPlaces& places) {
    InkPlan plan;
    const QRgb ink = to_qcolor(c).rgb();
    // Black reads wherever a darker ink would: a ground it does not read on
    // has no darker colour that reads there either.
    const QRgb black = qRgb(0, 0, 0);
    const double ink_light = colour_luminance(ink);
    if (ink_light <= colour_luminance(black)) return plan;
    const int r = std::max(1, int(std::ceil(places.reach * scale_)));
    // How far the dark area reaches beyond the pixels under the mark where
    // nothing else was looked at: the areas in which a line is drawn in each
    // colour are then bands a few pixels wide on any device (a printer's clip
    // that keeps only whole pixels keeps the line).
    constexpr int widened = 2;
    // The kept pixels the places reach, with the paper around the page.
    QRectF reach;
    for (const QPolygonF& line : places.lines) reach |= line.boundingRect().adjusted(-1, -1, 1, 1);
    if (places.box) reach |= *places.box;
    const QRect area = QRectF(reach.topLeft() * scale_, reach.bottomRight() * scale_)
                           .toAlignedRect()
                           .adjusted(-r - widened, -r - widened, r + widened, r + widened)
                           .intersected(ground_.rect().adjusted(-2 * r - widened, -2 * r - widened,
                                                                2 * r + widened, 2 * r + widened));
    if (area.isEmpty()) return plan;

    // Per pixel of the area: 0 not under the mark, 1 its own colour reads
    // there (or no darker one would), 2 a darker one is needed (3: next to
    // such a pixel, in the dark area).
    // (Kept between marks: a page has tens of thousands of them.)
    std::vector<uint8_t>& under = under_;
    under.assign(size_t(area.width()) * size_t(area.height()), 0);
    // The grounds met, with their kinds: a mark lies on few colours.
    std::vector<std::pair<QRgb, uint8_t>>& kinds = kinds_;
    kinds.clear();
    double darkest = 1;
    // Most pixels under a mark are of the colour of the one before.
    QRgb last = 0;
    uint8_t last_kind = 0;
    const auto kind_of = [&](QRgb g) {
        if (last_kind != 0 && g == last) return last_kind;
        last = g;
        for (const auto& [colour, kind] : kinds)
            if (colour == g) return last_kind = kind;
        const double light = colour_luminance(g);
        uint8_t kind = 1;
        if (luminance_contrast(ink_light, light) < readable && colour_contrast(black, g) >= readable) {
            kind = 2;
            darkest = std::min(darkest, light);
        }
        kinds.emplace_back(g, kind);
        return last_kind = kind;
    };
    const int left = area.left(), top = area.top(), right = area.right(), bottom = area.bottom();
    const int width = ground_.width(), height = ground_.height();
    const auto sample = [&](int x, int y) {
        if (x < left || x > right || y < top || y > bottom) return;
        uint8_t& u = under[size_t(y - top) * size_t(area.width()) + size_t(x - left)];
        if (u != 0) return;
        const QRgb g = x >= 0 && y >= 0 && x < width && y < height
                           ? reinterpret_cast<const QRgb*>(ground_.constScanLine(y))[x]
                           : qRgb(255, 255, 255);
        u = kind_of(g | 0xFF000000u);
    };
    const QRectF clip = QRectF(area);
    for (const QPolygonF& line : places.lines) {
        for (int i = 0; i + 1 < line.size(); ++i) {
            // The piece of the segment that lies over the area.
            QPointF a = line[i] * scale_, b = line[i + 1] * scale_;
            double t0 = 0, t1 = 1;
            const double dx = b.x() - a.x(), dy = b.y() - a.y();
            const auto cut = [&](double p, double q) {
                if (p == 0) return q >= 0;
                const double t = q / p;
                if (p < 0) t0 = std::max(t0, t);
                else t1 = std::min(t1, t);
                return t0 <= t1;
            };
            if (!cut(-dx, a.x() - (clip.left() - r)) || !cut(dx, clip.right() + r - a.x()) ||
                !cut(-dy, a.y() - (clip.top() - r)) || !cut(dy, clip.bottom() + r - a.y()))
                continue;
            const QPointF from = a + (b - a) * t0, to = a + (b - a) * t1;
            const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
            const int steps = std::max(1, int(std::ceil(length)));
            // The square of pixels within r of each point along the piece.
            // A step moves a point by a pixel at most each way: only the row
            // and the column its square gains over the last one's are new.
            int last_x = 0, last_y = 0;
            for (int s = 0; s <= steps; ++s) {
                const QPointF p = from + (to - from) * (double(s) / steps);
                const int px = int(std::floor(p.x())), py = int(std::floor(p.y()));
                const int dx = px - last_x, dy = py - last_y;
                if (s == 0 || std::abs(dx) > 1 || std::abs(dy) > 1) {
                    for (int y = py - r; y <= py + r; ++y)
                        for (int x = px - r; x <= px + r; ++x) sample(x, y);
                } else {
                    if (dx != 0)
                        for (int y = py - r; y <= py + r; ++y) sample(px + dx * r, y);
                    if (dy != 0)
                        for (int x = px - r; x <= px + r; ++x) sample(x, py + dy * r);
                }
                last_x = px;
                last_y = py;
            }
        }
    }
    if (places.box) {
        const QRect box = QRectF(places.box->topLeft() * scale_, places.box->bottomRight() * scale_)
                              .toAlignedRect()
                              .intersected(area);
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) sample(x, y);
    }
    size_t own = 0, dark = 0;
    for (uint8_t u : under) {
        own += u == 1;
        dark += u == 2;
    }
    if (dark == 0) return plan;
    plan.ground = darkest;
    plan.how = own == 0 ? InkPlan::dark : InkPlan::split;
    if (plan.how == InkPlan::dark) return plan;
    // The dark area widened where nothing was looked at.
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            if (under[size_t(y) * size_t(area.width()) + size_t(x)] != 2) continue;
            for (int yy = std::max(0, y - widened); yy <= std::min(area.height() - 1, y + widened); ++yy)
                for (int xx = std::max(0, x - widened); xx <= std::min(area.width() - 1, x + widened); ++xx) {
                    uint8_t& u = under[size_t(yy) * size_t(area.width()) + size_t(xx)];
                    if (u == 0) u = 3;
                }
        }
    // The dark area in device pixels: the runs of each kept row, rows of
    // the same runs taken together, as the device pixels the kept ones
    // cover.
    const auto device = [&](int v) { return int(std::floor(v / scale_)); };
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> band, runs;
    int band_top = 0;
    const auto close_band = [&](int bottom) {
        const int top = device(area.top() + band_top), end = device(area.top() + bottom);
        for (const auto& [from, to] : band) {
            const int left = device(area.left() + from), right = device(area.left() + to);
            rects.emplace_back(left, top, right - left, end - top);
        }
    };
    for (int y = 0; y <= area.height(); ++y) {
        runs.clear();
        if (y < area.height()) {
            const uint8_t* row = under.data() + size_t(y) * size_t(area.width());
            for (int x = 0; x < area.width();) {
                if (row[x] < 2) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < area.width() && row[end] >= 2) ++end;
                runs.emplace_back(x, end);
                x = end;
            }
        }
        if (y > 0 && runs == band) continue;
        if (y > 0) close_band(y);
        band = runs;
        band_top = y;
    }
    plan.dark_area.setRects(rects.data(), int(rects.size()));
    return plan;
}

// ---- the drawing context on the paper

void DrawContext::set_white_paper(bool on) {
    if (on == white_paper()) return;
    paper_ = on ? std::make_unique<PaperGround>(device_size()) : nullptr;
    pen_ink_ = brush_ink_ = text_ink_ = std::nullopt;
    held_ = Held::nothing;
}

double DrawContext::device_pixels_per_mm() const { return (device_ ? device_->logicalDpiX() : 96) / 25.4; }

void DrawContext::draw_inked(Inked what, const MarkPlaces& places, const std::function<void()>& draw) {
    // A figure without outline or mark is a fill alone: it keeps its colour.
    const bool fill_alone = what == Inked::figure && pen_.style == PenStyle::null && !brush_.mark;
    if (!paper_ || raster_op_ != RasterOp::copy_pen || fill_alone) {
        draw();
        return;
    }
    const bool on_background = what == Inked::text && background_mode_ == BackgroundMode::opaque;
    InkPlan plan;
    if (on_background) {
        // Text on an opaque background lies on that background.
        const QRgb g = to_qcolor(background_colour_).rgb();
        if (colour_contrast(to_qcolor(text_colour_).rgb(), g) < readable && colour_contrast(qRgb(0, 0, 0), g) >= readable) {
            plan.how = InkPlan::dark;
            plan.ground = colour_luminance(g);
        }
    } else {
        const ColourValue own = what == Inked::text ? text_colour_
                                : pen_.style != PenStyle::null ? pen_.colour
                                                               : brush_.colour;
        plan = paper_->plan(own, places);
    }
    // The painter's state is set again only where an ink changes.
    const auto inks = [&](bool dark) {
        const auto ink = [&](std::optional<Ink>& now, ColourValue own, bool inked) {
            std::optional<Ink> next;
            if (dark && inked) next = Ink{own, darkened_to_read(own, plan.ground)};
            if (next == now) return;
            now = next;
            held_ = Held::nothing;
        };
        ink(pen_ink_, pen_.colour, true);
        ink(brush_ink_, brush_.colour, brush_.mark);
        ink(text_ink_, text_colour_, true);
    };
    switch (plan.how) {
    case InkPlan::keep:
        inks(false);
        draw();
        break;
    case InkPlan::dark:
        inks(true);
        draw();
        break;
    case InkPlan::split: {
        // The dark part, then the rest, each clipped to its own area.
        constexpr int far = 1 << 24;
        const QRegion areas[2] = {plan.dark_area, QRegion(-far, -far, 2 * far, 2 * far).subtracted(plan.dark_area)};
        for (int part = 0; part < 2; ++part) {
            painter_->save();
            painter_->setClipRegion(areas[part], Qt::IntersectClip);
            inks(part == 0);
            draw();
            // The painter's state goes back to what it was before.
            painter_->restore();
            held_ = Held::nothing;
            common_dirty_ = true;
        }
        break;
    }
    }
    if (on_background && places.box) paper_->cover(*places.box, to_qcolor(background_colour_));
}

ColourValue DrawContext::mark_ink(ColourValue c, const MarkPlaces& places) {
    if (!paper_ || raster_op_ != RasterOp::copy_pen) return c;
    const InkPlan plan = paper_->plan(c, places);
    return plan.how == InkPlan::keep ? c : darkened_to_read(c, plan.ground);
}

void DrawContext::cover_paper(const QPainterPath& device, const Brush& brush) {
    if (!paper_ || brush.style != BrushStyle::solid || brush.mark || raster_op_ != RasterOp::copy_pen) return;
    paper_->cover(device, to_qcolor(brush.colour));
}

void DrawContext::cover_paper(const QRectF& device, const Brush& brush) {
    if (!paper_ || brush.style != BrushStyle::solid || brush.mark || raster_op_ != RasterOp::copy_pen) return;
    paper_->cover(device, to_qcolor(brush.colour));
}

MarkPlaces DrawContext::text_places(const QRect& bounds, double degrees, QPointF pivot) {
    // The ink of a line reaches a little beyond its box (accents, italic
    // overhangs).
    const int room = std::max(1, font_widths().height / 8);
    QRectF box = QRectF(bounds).adjusted(-room, -room, room, room);
    if (degrees != 0) {
        QTransform turn;
        turn.translate(pivot.x(), pivot.y());
        turn.rotate(-degrees);
        turn.translate(-pivot.x(), -pivot.y());
        box = turn.mapRect(box);
    }
    MarkPlaces places;
    places.box = box;
    return places;
}

void DrawContext::text_ground(const MarkPlaces& places) {
    if (background_mode_ != BackgroundMode::opaque || !places.box) return;
    apply_common_state();
    painter_->fillRect(*places.box, to_qcolor(background_colour_));
    if (paper_) paper_->cover(*places.box, to_qcolor(background_colour_));
}

}  // namespace vp
