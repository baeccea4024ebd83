#include "platform/draw_context.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "formats/codec.h"
#include "platform/draw_internal.h"

namespace vp {

// ---- text

void DrawContext::text_out(int32_t x, int32_t y, std::string_view text) {
    if (text.empty()) return;
    Pnt d = mapping_.to_device(Pnt{x, y});
    const QString s = to_qstring(text);
    if (reaching_ && raster_op_ == RasterOp::copy_pen) {
        const QFontMetrics metrics(device_font(), device_);
        QTransform turn;
        turn.translate(d.x, d.y);
        turn.rotate(-font_.escapement / 10.0);
        join_reach(turn.mapRect(QRectF(0, -metrics.ascent(), metrics.horizontalAdvance(s), metrics.height())));
    }
    if (!can_draw()) return;
    const auto draw = [&] {
        apply_text_state();
        ++texts_laid_out_;
        if (font_.escapement == 0) {
            painter_->drawText(QPoint(d.x, d.y), s);
            return;
        }
        painter_->save();
        painter_->translate(d.x, d.y);
        painter_->rotate(-font_.escapement / 10.0);
        painter_->drawText(QPoint(0, 0), s);
        painter_->restore();
    };
    if (!paper_ && !draw_grounds_only()) return draw();
    const QFontMetrics metrics(device_font(), device_);
    const QRect bounds(QPoint(d.x, d.y - metrics.ascent()), QSize(metrics.horizontalAdvance(s), metrics.height()));
    inked_text(text_places(bounds, font_.escapement / 10.0, QPointF(d.x, d.y)), draw);
}

// Draws text on the paper or, while only grounds are drawn, its background
// alone.
void DrawContext::inked_text(const MarkPlaces& places, const std::function<void()>& draw) {
    if (draw_grounds_only()) return text_ground(places);
    draw_inked(Inked::text, places, draw);
}

namespace {

// Where text in a rectangle is drawn: the device rectangle its lines are
// drawn in, its Qt flags and the rectangle it is clipped to.
struct TextFrame {
    QRect rect;
    int flags = 0;
    std::optional<QRect> clip;
};

TextFrame frame_text(const Mapping& m, const Rct& r, uint32_t format) {
    namespace tf = text_format;
    const Rct corners = m.to_device(r);
    const int left = std::min(corners.left, corners.right);
    const int width = std::max(1, std::max(corners.left, corners.right) - left);
    const int top = corners.top;        // where the text starts
    const int bottom = corners.bottom;  // the other edge
    // Far more room than any text needs below (or above) its starting edge:
    // the text is placed by its alignment at one edge, never measured here.
    constexpr int room = 1 << 22;

    TextFrame f;
    int flags = Qt::TextDontClip;
    if (format & tf::center) flags |= Qt::AlignHCenter;
    else if (format & tf::right) flags |= Qt::AlignRight;
    else flags |= Qt::AlignLeft;
    if ((format & tf::single_line) && (format & tf::vcenter)) {
        flags |= Qt::AlignVCenter;
        f.rect = QRect(left, std::min(top, bottom), width, std::max(1, std::abs(bottom - top)));
    } else if ((format & tf::single_line) && (format & tf::bottom)) {
        flags |= Qt::AlignBottom;
        f.rect = QRect(left, bottom - room, width, room);
    } else {
        flags |= Qt::AlignTop;
        f.rect = QRect(left, top, width, room);
    }
    if (format & tf::single_line) flags |= Qt::TextSingleLine;
    else if (format & tf::word_break) flags |= Qt::TextWordWrap;
    if (format & tf::expand_tabs) flags |= Qt::TextExpandTabs;
    if (!(format & tf::no_prefix)) flags |= Qt::TextShowMnemonic;
    f.flags = flags;
    if (!(format & tf::no_clip))
        f.clip = QRect(QPoint(left, std::min(top, bottom)), QPoint(left + width - 1, std::max(top, bottom) - 1));
    return f;
}

// Whether text needs no layout of its own beyond its kept width: one line
// without tabs, line breaks or (where they count) mnemonic marks.
bool plain_line(std::string_view text, int flags) {
    return !(flags & Qt::TextWordWrap) &&
           text.find_first_of((flags & Qt::TextShowMnemonic) ? "&\n\r\t" : "\n\r\t") == std::string_view::npos;
}

// Whether placed text is one plain line of the program's bytes, drawn
// through the kept widths.
bool kept_line(const PlacedText& t) { return !t.unicode && plain_line(t.source, t.flags); }

// The box of one line of text width x height pixels aligned in rect.
QRect line_box(const QRect& rect, int flags, int width, int height) {
    int x = rect.left();
    if (flags & Qt::AlignHCenter) x += (rect.width() - width) / 2;
    else if (flags & Qt::AlignRight) x = rect.left() + rect.width() - width;
    int y = rect.top();
    if (flags & Qt::AlignVCenter) y += (rect.height() - height) / 2;
    else if (flags & Qt::AlignBottom) y = rect.top() + rect.height() - height;
    return QRect(x, y, width, height);
}

// Whether clipping a line of text to clip can change a pixel: whether its
// ink (placed at the left end of the base line of its box) or its box,
// with a margin for the text engine's sub-pixel placement and for
// underlines, reaches outside the clip. Text wholly inside is drawn
// without the cost of a clip.
bool clip_matters(const QRect& clip, const QRect& box, int ascent, const QRect& ink) {
    constexpr int margin = 3;
    const QRect covered = (ink.translated(box.left(), box.top() + ascent) | box).adjusted(-margin, -margin, margin, margin);
    return !clip.contains(covered);
}

// Whether clipping the kept line of text aligned in rect can change a
// pixel; measures the text's ink once and keeps it with the text. A long
// line is clipped without its ink measured.
template <class Kept, class Widths>
bool line_clip_matters(const QRect& clip, const QRect& rect, int flags, Kept& kept, const Widths& fw,
                       QPaintDevice* device) {
    if (kept.text.size() > long_text_chars) return true;
    if (!kept.ink) kept.ink = QFontMetrics(fw.font, device).boundingRect(kept.text);
    return clip_matters(clip, line_box(rect, flags, kept.width, fw.height), fw.ascent, *kept.ink);
}

}  // namespace

PlacedText DrawContext::place_text(const Rct& r, std::string_view text, uint32_t format) {
    return place(r, std::string(text), to_qstring(text), false, format);
}

PlacedText DrawContext::place(const Rct& r, std::string source, QString text, bool unicode, uint32_t format) {
    const TextFrame f = frame_text(mapping_, r, format);
    PlacedText t;
    t.rect = f.rect;
    t.flags = f.flags;
    t.clip = f.clip;
    t.source = std::move(source);
    t.text = std::move(text);
    t.unicode = unicode;
    t.degrees = font_.escapement / 10.0;
    if (t.degrees != 0) t.pivot = QPointF(text_bounds(t).topLeft());
    return t;
}

// The device rectangle the text's lines take, unturned. One line of plain
// text is measured through the kept widths; other text is laid out.
QRect DrawContext::text_bounds(const PlacedText& t) {
    if (!kept_line(t)) {
        ++texts_laid_out_;
        return QFontMetrics(device_font(), device_).boundingRect(t.rect, t.flags, t.text);
    }
    return line_box(t.rect, t.flags, device_text_width(t.source), font_widths().height);
}

namespace {

QTransform turn_of(const PlacedText& t) {
    QTransform turn;
    if (t.degrees != 0) {
        turn.translate(t.pivot.x(), t.pivot.y());
        turn.rotate(-t.degrees);
        turn.translate(-t.pivot.x(), -t.pivot.y());
    }
    return turn;
}

}  // namespace

QRectF DrawContext::placed_text_box(const PlacedText& t) {
    // The clip is the device's, the turn the text's within it.
    QRectF box = turn_of(t).mapRect(QRectF(text_bounds(t)));
    if (t.clip) box &= QRectF(*t.clip);
    return box;
}

void DrawContext::draw_placed_text(const PlacedText& t) {
    if (reaching_ && !t.text.isEmpty()) reach_device(placed_text_box(t));
    if (t.text.isEmpty() || !can_draw()) return;
    const bool turned = t.degrees != 0;
    if (!turned && kept_line(t) && line_off_device(kept_text(t.source).width, t.rect, t.flags)) return;
    if (!turned && !kept_line(t) && lines_off_device(t)) return;
    bool clip = t.clip.has_value();
    if (clip && !turned && kept_line(t))
        clip = line_clip_matters(*t.clip, t.rect, t.flags, drawn_text(t.source, &t.text), font_widths(), device_);
    const auto draw = [&] {
        apply_text_state();
        if (clip || turned) painter_->save();
        if (clip) painter_->setClipRect(*t.clip, Qt::IntersectClip);
        if (turned) painter_->setTransform(turn_of(t), true);
        if (kept_line(t)) {
            draw_kept_line(drawn_text(t.source, &t.text), t.rect, t.flags);
        } else {
            ++texts_laid_out_;
            painter_->drawText(t.rect, t.flags, long_text_reaching(*painter_, t.text, t.rect, t.flags));
        }
        if (clip || turned) painter_->restore();
    };
    if (!paper_ && !draw_grounds_only()) return draw();
    QRect bounds = text_bounds(t);
    if (clip) bounds &= *t.clip;
    inked_text(text_places(bounds, t.degrees, t.pivot), draw);
}

bool DrawContext::draw_plain_line(const Rct& r, std::string_view text, uint32_t format) {
    if (!(format & text_format::single_line) || (format & text_format::calc_rect) || font_.escapement != 0)
        return false;
    const TextFrame f = frame_text(mapping_, r, format);
    if (!plain_line(text, f.flags)) return false;
    if (reaching_ && !text.empty()) {
        QRect bounds = line_box(f.rect, f.flags, kept_text(text).width, font_widths().height);
        if (f.clip) bounds &= *f.clip;
        reach_device(QRectF(bounds));
    }
    if (text.empty() || !can_draw()) return true;
    if (line_off_device(kept_text(text).width, f.rect, f.flags)) return true;
    KeptText& kept = drawn_text(text);
    const bool clip = f.clip && line_clip_matters(*f.clip, f.rect, f.flags, kept, font_widths(), device_);
    const auto draw = [&] {
        apply_text_state();
        if (clip) {
            painter_->save();
            painter_->setClipRect(*f.clip, Qt::IntersectClip);
        }
        draw_kept_line(kept, f.rect, f.flags);
        if (clip) painter_->restore();
    };
    if (!paper_ && !draw_grounds_only()) {
        draw();
        return true;
    }
    QRect bounds = line_box(f.rect, f.flags, kept.width, font_widths().height);
    if (clip) bounds &= *f.clip;
    inked_text(text_places(bounds, 0, {}), draw);
    return true;
}

// A line of text lies within its box aligned in the rectangle; its ink
// reaches out of that box by less than a line's height (accents, italic
// overhangs, underlines).
bool DrawContext::line_off_device(int width, const QRect& rect, int flags) {
    const FontWidths& fw = font_widths();
    return off_device(QRectF(line_box(rect, flags, width, fw.height)), fw.height);
}

// Text the painter lays out in lines from the top of its rectangle takes at
// most a line for each of its characters and one more, each less than twice
// the font's height (leading and ink included), and reaches across no
// further than its clip (without one, anywhere across): when that lies off
// the device, the text leaves every pixel as it is, and it is not laid out.
bool DrawContext::lines_off_device(const PlacedText& t) {
    if (t.flags & (Qt::AlignVCenter | Qt::AlignBottom)) return false;
    constexpr double anywhere = 1e12;
    const double line = 2.0 * font_widths().height + 2;
    QRectF box(-anywhere, t.rect.top(), 2 * anywhere, (double(t.text.size()) + 1) * line);
    if (t.clip) box &= QRectF(*t.clip);
    return box.isEmpty() || off_device(box, int(line));
}

namespace {

// Where a line of that width and height starts in the rectangle, as the
// painter places it by the alignment flags.
QPointF line_origin(const QRect& rect, int flags, double width, double height) {
    double x = rect.x(), y = rect.y();
    if (flags & Qt::AlignRight) x += rect.width() - width;
    else if (flags & Qt::AlignHCenter) x += (rect.width() - width) / 2;
    if (flags & Qt::AlignBottom) y += rect.height() - height;
    else if (flags & Qt::AlignVCenter) y += (rect.height() - height) / 2;
    return QPointF(x, y);
}

}  // namespace

// The painter lays a line of text in a rectangle out afresh at every call:
// it breaks it into runs, shapes them and only then draws the glyphs, and a
// paint draws the same labels again and again. A kept line is laid out once
// as the painter lays it out (left to right, one line as wide as it needs,
// at the top of its layout) and drawn where the painter would draw it: its
// left end at the rectangle's left, moved by half the room left over when
// centred and by all of it when aligned right; its top at the rectangle's
// top, moved likewise by the room left over below the line's height (ascent
// and descent) when centred vertically or aligned at the bottom. The glyphs
// then go through the same drawing as the painter's own.
void DrawContext::draw_kept_line(KeptText& kept, const QRect& rect, int flags) {
    if (kept.text.size() > long_text_chars) {
        const QFontMetricsF metrics(painter_->font(), device_);
        const QPointF at = line_origin(rect, flags, kept.width, metrics.ascent() + metrics.descent());
        draw_long_line(*painter_, kept.text, at.x(), at.y());
        return;
    }
    // Underlines and strike-outs are drawn by the painter's own layout.
    if (font_.underline || font_.strike_out || kept.text.isEmpty()) {
        ++texts_laid_out_;
        painter_->drawText(rect, flags, kept.text);
        return;
    }
    if (!kept.layout) {
        ++texts_laid_out_;
        // The layouts hold shaped glyphs; a long session of scrolling
        // through a large diagram would keep one for every label.
        constexpr size_t layouts_kept = 16384;
        if (layouts_count_ >= layouts_kept) {
            for (const auto& w : widths_)
                for (KeptText& k : w->drawn) k.layout.reset();
            layouts_count_ = 0;
        }
        auto layout = std::make_unique<QTextLayout>(kept.text, painter_->font(), device_);
        QTextOption option;
        option.setTextDirection(painter_->layoutDirection());
        option.setAlignment(Qt::AlignLeft);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        if (line.isValid()) {
            line.setLineWidth(0x01000000);
            line.setPosition(QPointF(0, 0));
        }
        const bool one_line = line.isValid() && !layout->createLine().isValid();
        layout->endLayout();
        if (!one_line) {
            painter_->drawText(rect, flags, kept.text);
            return;
        }
        kept.layout = std::move(layout);
        ++layouts_count_;
    }
    const QTextLine line = kept.layout->lineAt(0);
    line.draw(painter_, line_origin(rect, flags, line.horizontalAdvance(), line.ascent() + line.descent()));
}

namespace {

// The advances of a font's characters in pixels, each asked of the font
// once: the characters of the program's text lie below this table's end.
class CharAdvances {
public:
    explicit CharAdvances(const QFontMetricsF& metrics) : metrics_(metrics) {}
    double operator()(QChar c) {
        const char16_t u = c.unicode();
        if (u >= table_.size()) return metrics_.horizontalAdvance(c);
        if (table_[u] < 0) table_[u] = metrics_.horizontalAdvance(c);
        return table_[u];
    }

private:
    QFontMetricsF metrics_;
    std::vector<double> table_ = std::vector<double>(0x2200, -1.0);
};

// The device's area in the painter's coordinates, within its clip.
QRectF seen_area(QPainter& painter) {
    const QPaintDevice* d = painter.device();
    QRectF seen = painter.worldTransform().inverted().mapRect(QRectF(0, 0, d->width(), d->height()));
    if (painter.hasClipping()) seen &= painter.clipBoundingRect();
    return seen;
}

}  // namespace

int long_line_width(const QFontMetricsF& metrics, const QString& text) {
    CharAdvances advance(metrics);
    double width = 0;
    for (const QChar c : text) width += advance(c);
    return int(std::lround(width));
}

void draw_long_line(QPainter& painter, const QString& text, double x, double y) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    CharAdvances advance(metrics);
    // A margin of a few line heights for the ink beyond a character's advance.
    const QRectF seen = seen_area(painter);
    const double margin = 4 * (metrics.ascent() + metrics.descent());
    qsizetype from = 0;
    double at = x;
    while (from < text.size() && at + advance(text[from]) < seen.left() - margin) at += advance(text[from++]);
    qsizetype to = from;
    for (double end = at; to < text.size() && end <= seen.right() + margin;) end += advance(text[to++]);
    if (to > from) painter.drawText(QPointF(at, y + metrics.ascent()), text.mid(from, to - from));
}

QString long_text_reaching(QPainter& painter, const QString& text, const QRect& rect, int flags) {
    if (text.size() <= long_text_chars || !(flags & Qt::TextWordWrap) || !(flags & Qt::AlignTop)) return text;
    const QFontMetricsF metrics(painter.font(), painter.device());
    CharAdvances advance(metrics);
    // A line holds no more characters than its width holds of the
    // narrowest, save a word longer than the width and the blanks after it.
    double narrowest = std::numeric_limits<double>::infinity();
    qsizetype word = 0, blanks = 0, longest_word = 0, most_blanks = 0;
    for (const QChar c : text) {
        narrowest = std::min(narrowest, advance(c));
        const bool blank = c.isSpace();
        word = blank ? 0 : word + 1;
        blanks = blank ? blanks + 1 : 0;
        longest_word = std::max(longest_word, word);
        most_blanks = std::max(most_blanks, blanks);
    }
    if (!(narrowest > 0)) return text;
    const double lines = std::max(0.0, seen_area(painter).bottom() - rect.top()) / (metrics.ascent() + metrics.descent()) + 2;
    const double per_line = std::max(rect.width() / narrowest, double(longest_word)) + double(most_blanks) + 2;
    const double reaching = std::ceil(lines * per_line);
    return reaching < double(text.size()) ? text.left(qsizetype(reaching)) : text;
}

TextBox DrawContext::text_box(const PlacedText& t) {
    const QTransform turn = turn_of(t);
    const QRect b = text_bounds(t);
    const QPointF device[4] = {QPointF(b.left(), b.top()), QPointF(b.left() + b.width(), b.top()),
                               QPointF(b.left() + b.width(), b.top() + b.height()),
                               QPointF(b.left(), b.top() + b.height())};
    TextBox box;
    for (int i = 0; i < 4; ++i) {
        const QPointF d = turn.map(device[i]);
        box.corners[i] = mapping_.to_logical(Pnt{int32_t(std::lround(d.x())), int32_t(std::lround(d.y()))});
    }
    return box;
}

bool TextBox::contains(Pnt p) const {
    // Inside a convex figure: on the same side of all four edges.
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Pnt& a = corners[i];
        const Pnt& b = corners[(i + 1) % 4];
        const int64_t cross = (int64_t(b.x) - a.x) * (int64_t(p.y) - a.y) - (int64_t(b.y) - a.y) * (int64_t(p.x) - a.x);
        if (cross == 0) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return sign != 0;
}

int32_t DrawContext::draw_text(Rct& r, std::string_view text, uint32_t format) {
    if (draw_plain_line(r, text, format)) return 0;
    return measure_or_draw(r, place_text(r, text, format), format);
}

int32_t DrawContext::draw_utf8_text(Rct& r, std::string_view utf8, uint32_t format) {
    QString text = from_utf8(utf8);
    if (cp1252_holds(text)) return draw_text(r, from_qstring(text), format);
    return measure_or_draw(r, place(r, std::string(), std::move(text), true, format), format);
}

int32_t DrawContext::measure_or_draw(Rct& r, const PlacedText& t, uint32_t format) {
    if (format & text_format::calc_rect) {
        const QRect bounds = QFontMetrics(device_font(), device_).boundingRect(t.rect, t.flags, t.text);
        const Pnt top = mapping_.to_device(Pnt{r.left, r.top});
        r = {mapping_.x_to_logical(t.rect.left()), r.top, mapping_.x_to_logical(t.rect.left() + bounds.width()),
             mapping_.y_to_logical(top.y + bounds.height())};
        return magnitude(mapping_.size_to_logical({0, bounds.height()}).y);
    }
    draw_placed_text(t);
    return 0;
}

int DrawContext::device_font_pixels() { return device_font().pixelSize(); }

TextMetrics DrawContext::text_metrics() {
    const QFont& f = device_font();
    QFontMetrics fm(f, device_);
    auto ly = [&](int v) { return magnitude(mapping_.size_to_logical({0, v}).y); };
    auto lx = [&](int v) { return magnitude(mapping_.size_to_logical({v, 0}).x); };
    TextMetrics m;
    m.ascent = ly(fm.ascent());
    m.descent = ly(fm.descent());
    m.height = ly(fm.ascent() + fm.descent());
    m.internal_leading = ly(std::max(0, fm.ascent() + fm.descent() - f.pixelSize()));
    m.external_leading = ly(std::max(0, fm.leading()));
    m.average_char_width = lx(fm.averageCharWidth());
    return m;
}

}  // namespace vp
