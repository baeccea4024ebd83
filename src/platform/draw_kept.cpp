#include "platform/draw_context.h"

#include <QFontMetrics>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "formats/codec.h"
#include "platform/draw_internal.h"

namespace vp {

// A smooth figure of straight edges through the centres of pixels, drawn
// with a one-pixel solid pen (or none) and a solid brush (or none) over
// pixels of one colour, gives pixels that depend only on its shape, its
// colours and that colour: the painter's coverage of every pixel comes from
// whole multiples of its sub-pixel units, which a move by whole pixels
// leaves as they are, and each pixel's blend depends on nothing but the
// colours and that coverage. So once drawn over one colour, the pixels of
// its box are kept, and the same figure drawn anywhere else over the same
// colour is copied from them instead of being rasterized again (the
// painter's smooth filling and stroking cost tens of thousands of
// instructions even for an arrowhead). Anything else below the box (a line
// running under the figure) has the figure drawn as usual.
bool DrawContext::draw_kept_figure(const QPolygonF& device, bool closed) {
    constexpr int room = 3;          // beyond the points: the pen's and the smoothing's pixels
    constexpr int most_points = 16;  // longer figures are rarely drawn again alike
    if (!antialiased() || device.size() > most_points) return false;
    if (!(pen_.style == PenStyle::null || (pen_.style == PenStyle::solid && painter_->pen().widthF() == 1.0))) return false;
    // A polyline is not filled: its brush does not count.
    const bool filled = closed && brush_.style != BrushStyle::hollow;
    if ((filled && brush_.style != BrushStyle::solid) || (!closed && pen_.style == PenStyle::null)) return false;
    auto* image = dynamic_cast<QImage*>(device_);
    if (!image || image->format() != QImage::Format_RGB32 || painter_->opacity() != 1.0 ||
        painter_->compositionMode() != QPainter::CompositionMode_SourceOver || !on_whole_pixels() || clipped())
        return false;
    const QRectF bounds = device.boundingRect();
    const QRect box(QPoint(int(std::floor(bounds.left())) - room, int(std::floor(bounds.top())) - room),
                    QPoint(int(std::ceil(bounds.right())) + room, int(std::ceil(bounds.bottom())) + room));
    if (!image->rect().contains(box) || int64_t(box.width()) * box.height() > kept_box_pixels) return false;
    const std::optional<QRgb> below = one_colour_below(*image, box);
    if (!below) return false;
    // The figure as kept: its points in half pixels from the box's corner
    // (whole numbers, as every point lies on a pixel's centre), with its
    // colours.
    FigureKey key;
    key.reserve(size_t(device.size()) * 2 + 8);
    key.push_back(closed);
    key.push_back(int32_t(pen_.style));
    key.push_back(int32_t(painter_->pen().color().rgba()));
    key.push_back(filled);
    key.push_back(filled ? int32_t(painter_->brush().color().rgba()) : 0);
    key.push_back(int32_t(*below));
    key.push_back(box.width());
    key.push_back(box.height());
    for (const QPointF& p : device) {
        const double hx = 2 * (p.x() - box.left()), hy = 2 * (p.y() - box.top());
        if (hx != std::floor(hx) || hy != std::floor(hy)) return false;
        key.push_back(int32_t(hx));
        key.push_back(int32_t(hy));
    }
    copy_or_keep(*painter_, *image, box, std::move(key), kept_figures_, kept_pixels_, [&] {
        if (closed) painter_->drawPolygon(device, Qt::OddEvenFill);
        else painter_->drawPolyline(device);
    });
    return true;
}

size_t DrawContext::FigureKeyHash::operator()(const FigureKey& k) const {
    size_t h = k.size();
    for (const int32_t v : k) h = h * 1000003u ^ size_t(uint32_t(v));
    return h;
}

// The Qt fonts of the descriptions in use at the device sizes in use are
// made once and kept with their text widths: a paint selects a handful of
// fonts over and over (object, label and link fonts, enlarged symbols), and
// making a Qt font and finding its face each time costs more than drawing
// a short label.
DrawContext::FontWidths& DrawContext::font_widths() {
    if (current_widths_) return *current_widths_;
    FontDesc desc = font_;
    desc.escapement = desc.orientation = 0;
    const int height = device_font_height();
    const int width = font_.width != 0 ? std::max(1, magnitude(mapping_.size_to_device({font_.width, 0}).x)) : 0;
    for (const auto& w : widths_)
        if (w->height_asked == height && w->width_asked == width && same_qt_font(w->desc, desc))
            return *(current_widths_ = w.get());
    // Zooming through many scales leaves fonts that no paint selects again.
    constexpr size_t fonts_kept = 64;
    if (widths_.size() >= fonts_kept) {
        // Nothing refers into the kept fonts here: a font is looked up only
        // while no font is current, and the texts of a font are taken (and
        // held by the caller) only once it is current.
        widths_.clear();
        widths_count_ = layouts_count_ = 0;
        kept_memory_.release();
    }
    QFont f = qt_font(font_, height);
    if (width != 0) {
        const int avg = QFontMetrics(f).averageCharWidth();
        if (avg > 0) f.setStretch(std::clamp(int(std::lround(100.0 * width / avg)), 1, 4000));
    }
    auto w = std::make_unique<FontWidths>(&kept_memory_);
    w->desc = std::move(desc);
    w->height_asked = height;
    w->width_asked = width;
    w->font = f;
    const QFontMetrics metrics(f, device_);
    w->height = metrics.height();
    w->ascent = metrics.ascent();
    widths_.push_back(std::move(w));
    return *(current_widths_ = widths_.back().get());
}

namespace {

// A whole diagram's labels are measured at every paint at its scale, so
// their widths are kept; a bound on the number kept stops a long session of
// edits and zooms from growing them without end.
constexpr size_t widths_kept = size_t(1) << 18;

// The most threads that measure new lines of text together.
std::atomic<int> threads_measuring{4};
// Each thread takes at least this many new lines: a thread and the font
// engine it makes for itself cost about as much as measuring a thousand
// short labels.
constexpr size_t lines_per_thread = 2048;
// When this many lines handed over for measuring are all kept, the rest is
// taken as kept too (a paint of a diagram whose labels were measured before).
constexpr size_t lines_probed = 256;

// A copy of the font that shares nothing with it. A Qt font holds the
// engines of the thread that used it last and drops them when another
// thread uses it, so threads measuring with copies of one font would take
// each other's engines away; a change made and undone gives the copy data
// of its own, the same in every property.
QFont unshared_font(const QFont& font) {
    QFont copy = font;
    const uint mask = copy.resolveMask();
    if (const int pixels = copy.pixelSize(); pixels > 0) {
        copy.setPixelSize(pixels + 1);
        copy.setPixelSize(pixels);
    } else {
        const double points = copy.pointSizeF();
        copy.setPointSizeF(points + 1);
        copy.setPointSizeF(points);
    }
    copy.setResolveMask(mask);
    return copy;
}

}  // namespace

void DrawContext::set_measuring_threads(int threads) { threads_measuring = std::max(1, threads); }

int DrawContext::measuring_threads() { return threads_measuring; }

void DrawContext::keep_text_widths(const std::function<void(const TextSink&)>& each, size_t lines_expected) {
    FontWidths& fw = font_widths();
    const size_t first = fw.lines.size();
    size_t looked = 0;
    bool enough = false;
    try {
        each([&](std::string_view text) {
            if (enough || widths_count_ >= widths_kept) return;
            ++looked;
            const size_t h = KeptLines<KeptText>::hash(text);
            if (fw.lines.find(text, h) != KeptLines<KeptText>::npos) {
                enough = fw.lines.size() == first && looked >= lines_probed;
                return;
            }
            // Room for all the lines still to come at the first new one:
            // the table is not rebuilt time after time as it grows.
            if (fw.lines.size() == first && lines_expected > looked)
                fw.lines.reserve(std::min(widths_kept, fw.lines.size() + lines_expected - looked + 1));
            fw.lines.add(text, h);
            ++widths_count_;
        });
        measure_kept(fw, first);
    } catch (...) {
        // No line stays kept without its width.
        widths_count_ -= fw.lines.size() - first;
        fw.lines.truncate(first);
        throw;
    }
}

void DrawContext::measure_kept(FontWidths& fw, size_t first) {
    const size_t count = fw.lines.size() - first;
    // The lines are neither added nor removed while they are measured: each
    // thread writes the widths of its own lines.
    const auto measure = [&lines = fw.lines](const QFontMetrics& metrics, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) lines[i].width = text_line_width(metrics, to_qstring(lines[i].text()));
    };
    const size_t threads = std::clamp<size_t>(count / lines_per_thread, 1, size_t(threads_measuring.load()));
    const size_t per = (count + threads - 1) / threads;
    const auto from = [&](size_t t) { return first + std::min(count, t * per); };
    const auto to = [&](size_t t) { return first + std::min(count, (t + 1) * per); };
    // Every thread started is waited for, whatever happens here.
    std::vector<std::unique_ptr<QThread>> workers;
    std::vector<char> measured(threads, 0);
    struct Join {
        std::vector<std::unique_ptr<QThread>>& workers;
        ~Join() {
            for (auto& w : workers) w->wait();
        }
    } join{workers};
    for (size_t t = 1; t < threads; ++t) {
        // The device is asked for its resolution here, not on the thread.
        QFontMetrics metrics(unshared_font(fw.font), device_);
        workers.emplace_back(QThread::create([&measure, &measured, metrics, from = from(t), to = to(t), t] {
            try {
                measure(metrics, from, to);
                measured[t] = 1;
            } catch (...) {
                // Measured again on the calling thread below.
            }
        }));
        workers.back()->start();
    }
    const QFontMetrics metrics(fw.font, device_);
    measure(metrics, from(0), to(0));
    for (auto& w : workers) w->wait();
    for (size_t t = 1; t < threads; ++t)
        if (!measured[t]) measure(metrics, from(t), to(t));
}

DrawContext::KeptLine& DrawContext::kept_text(std::string_view text) {
    FontWidths& fw = font_widths();
    const size_t h = KeptLines<KeptText>::hash(text);
    size_t i = fw.lines.find(text, h);
    if (i == KeptLines<KeptText>::npos) {
        // The fonts stay (callers may hold them); their texts go.
        if (widths_count_ >= widths_kept) drop_kept_lines();
        const int width = text_line_width(QFontMetrics(fw.font, device_), to_qstring(text));
        i = fw.lines.add(text, h);
        fw.lines[i].width = width;
        ++widths_count_;
    }
    return fw.lines[i];
}

void DrawContext::drop_kept_lines() {
    // The lines go before the memory their texts stand in.
    for (const auto& w : widths_) {
        w->lines.clear();
        std::deque<KeptText>().swap(w->drawn);
    }
    kept_memory_.release();
    widths_count_ = layouts_count_ = 0;
}

DrawContext::KeptText& DrawContext::drawn_text(std::string_view text, const QString* converted) {
    KeptLine& line = kept_text(text);
    if (!line.drawn) {
        FontWidths& fw = font_widths();
        KeptText& kept = fw.drawn.emplace_back();
        kept.width = line.width;
        kept.text = converted ? *converted : to_qstring(text);
        line.drawn = &kept;
    }
    return *line.drawn;
}

int DrawContext::device_text_width(std::string_view text) { return kept_text(text).width; }

int text_line_width(const QFontMetrics& metrics, const QString& text) {
    if (text.size() > long_text_chars) return long_line_width(QFontMetricsF(metrics), text);
    return metrics.horizontalAdvance(text);
}

void TextWidthRange::narrow(const TextWidthRange& o) {
    if (!o.known) return;
    if (!known) {
        *this = o;
        return;
    }
    low = std::max(low, o.low);
    high = std::min(high, o.high);
}

void TextWidthRange::join(const TextWidthRange& o) {
    low = std::min(low, o.low);
    high = std::max(high, o.high);
    chars = std::max(chars, o.chars);
    known = known && o.known;
}

TextWidthRange DrawContext::text_width_range(std::string_view text) {
    FontWidths& fw = font_widths();
    const int pixels = fw.font.pixelSize();
    TextWidthRange r;
    if (font_.width != 0 || pixels <= 0) return r;
    r.chars = uint32_t(std::min<size_t>(text.size(), UINT32_MAX));
    const double width = device_text_width(text), slack = TextScale::width_slack(r.chars);
    // Rounded outward, so that the bounds hold.
    r.low = std::nextafter(float(std::max(0.0, (width - slack) / pixels)), 0.0f);
    r.high = std::nextafter(float((width + slack) / pixels), std::numeric_limits<float>::infinity());
    r.known = true;
    return r;
}

TextScale DrawContext::text_scale() {
    FontWidths& fw = font_widths();
    TextScale s;
    const int32_t x = mapping_.viewport_ext.x;
    s.units_per_pixel = x == 0 ? 0.0 : std::fabs(double(mapping_.window_ext.x) / x);
    s.line = magnitude(mapping_.size_to_logical({0, fw.height}).y);
    s.pixels = fw.font.pixelSize();
    s.proportional = font_.width == 0;
    return s;
}

Pnt DrawContext::text_extent(std::string_view text) {
    const int width = device_text_width(text);
    Pnt size = mapping_.size_to_logical({width, font_widths().height});
    return {magnitude(size.x), magnitude(size.y)};
}

}  // namespace vp
