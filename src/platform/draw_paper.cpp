// The white page under a drawing, and the inks that read on it.
#include <QPaintDevice>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <unordered_map>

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

double contrast_of_luminances(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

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
        if (contrast_of_luminances(colour_luminance(to_qcolor(d).rgb()), ground) >= ratio) return d;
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
    // Two kept pixels at least on each side: the areas in which a line is
    // drawn in each colour are then bands a few pixels wide on any device
    // (a printer's clip that keeps whole pixels keeps the line).
    const int r = std::max(2, int(std::ceil(places.reach * scale_)) + 1);
    // The kept pixels the places reach, with the paper around the page.
    QRectF reach;
    for (const QPolygonF& line : places.lines) reach |= line.boundingRect().adjusted(-1, -1, 1, 1);
    if (places.box) reach |= *places.box;
    const QRect area = QRectF(reach.topLeft() * scale_, reach.bottomRight() * scale_)
                           .toAlignedRect()
                           .adjusted(-r, -r, r, r)
                           .intersected(ground_.rect().adjusted(-2 * r, -2 * r, 2 * r, 2 * r));
    if (area.isEmpty()) return plan;

    // Per pixel of the area: 0 not under the mark, 1 its own colour reads
    // there (or no darker one would), 2 a darker one is needed.
    std::vector<uint8_t> under(size_t(area.width()) * size_t(area.height()), 0);
    std::unordered_map<QRgb, uint8_t> kinds;
    double darkest = 1;
    const QRgb black = qRgb(0, 0, 0);
    // Most pixels under a mark are of the colour of the one before.
    QRgb last = 0;
    uint8_t last_kind = 0;
    const auto kind_of = [&](QRgb g) {
        if (last_kind != 0 && g == last) return last_kind;
        const auto [at, added] = kinds.try_emplace(g, 1);
        if (added && colour_contrast(ink, g) < readable && colour_contrast(black, g) >= readable) {
            at->second = 2;
            darkest = std::min(darkest, colour_luminance(g));
        }
        last = g;
        last_kind = at->second;
        return last_kind;
    };
    const auto sample = [&](int x, int y) {
        if (!area.contains(x, y)) return;
        uint8_t& u = under[size_t(y - area.top()) * size_t(area.width()) + size_t(x - area.left())];
        if (u != 0) return;
        const QRgb g = ground_.rect().contains(x, y)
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
            const int steps = std::max(1, int(std::ceil(length / 0.7)));
            for (int s = 0; s <= steps; ++s) {
                const QPointF p = from + (to - from) * (double(s) / steps);
                const int px = int(std::floor(p.x())), py = int(std::floor(p.y()));
                for (int y = py - r; y <= py + r; ++y)
                    for (int x = px - r; x <= px + r; ++x) sample(x, y);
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
                if (row[x] != 2) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < area.width() && row[end] == 2) ++end;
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
        if (colour_contrast(to_qcolor(text_colour_).rgb(), g) < 3 && colour_contrast(qRgb(0, 0, 0), g) >= 3) {
            plan.how = InkPlan::dark;
            plan.ground = colour_luminance(g);
        }
    } else {
        const ColourValue own = what == Inked::text ? text_colour_
                                : pen_.style != PenStyle::null ? pen_.colour
                                                               : brush_.colour;
        plan = paper_->plan(own, places);
    }
    const auto inks = [&](bool dark) {
        const auto ink = [&](ColourValue c) {
            return dark ? std::optional<ColourValue>(darkened_to_read(c, plan.ground)) : std::nullopt;
        };
        pen_ink_ = ink(pen_.colour);
        brush_ink_ = brush_.mark ? ink(brush_.colour) : std::nullopt;
        text_ink_ = ink(text_colour_);
        held_ = Held::nothing;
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
            painter_->restore();
            common_dirty_ = true;
        }
        break;
    }
    }
    pen_ink_ = brush_ink_ = text_ink_ = std::nullopt;
    held_ = Held::nothing;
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
