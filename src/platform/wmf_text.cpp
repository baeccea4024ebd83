#include "platform/wmf_text.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "formats/codec.h"
#include "formats/wmf_format.h"

namespace vp::wmf {
namespace {

// The Symbol font's encoding from 0x20 to 0x7E and from 0xA0 to 0xFF; 0
// where it assigns nothing.
constexpr char16_t symbol_low[95] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B,
    0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7,
    0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B,
    0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C,
};
constexpr char16_t symbol_high[96] = {
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194,
    0x2190, 0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118,
    0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4,
    0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x27E8, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0x0000, 0x27E9, 0x222B, 0x2320,
    0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0x0000,
};

constexpr int symbol_charset = 2;
// Fonts are opened at a whole pixel size no larger than this and scaled
// to the exact size by the painter.
constexpr int max_font_pixels = 512;
// The default height of a font whose record gives none, in logical units.
constexpr double default_height = 12.0;

bool is_symbol_face(const std::string& face) { return ascii_lower(face) == "symbol"; }

// The font of a logical font at a whole pixel size. A face the machine
// lacks is left to fontconfig's substitution (Arial to a metric-compatible
// sans face, Symbol to a symbol face), helped by the family the record
// names for faces that no rule knows.
QFont qt_font(const LogFont& f, int pixels) {
    QFont q(to_qstring(f.face.empty() ? std::string("Arial") : f.face));
    switch ((f.pitch_family >> 4) & 0x0F) {
        case 1: q.setStyleHint(QFont::Serif); break;
        case 2: q.setStyleHint(QFont::SansSerif); break;
        case 3: q.setStyleHint(QFont::TypeWriter); break;
        case 4: q.setStyleHint(QFont::Cursive); break;
        case 5: q.setStyleHint(QFont::Decorative); break;
        default: break;
    }
    if ((f.pitch_family & 0x03) == 1) q.setFixedPitch(true);
    q.setPixelSize(pixels);
    q.setWeight(QFont::Weight(std::clamp(f.weight <= 0 ? 400 : f.weight, 1, 1000)));
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strike);
    // Metafiles place text as the platform did, without pair kerning.
    q.setKerning(false);
    return q;
}

// The characters of a record's bytes in the font found for it. A font of
// the Symbol face's own encoding (a metric-compatible symbol face) takes
// the bytes as they are; any other face that stands in for Symbol gets the
// Unicode characters the bytes mean.
QString decode(const LogFont& f, bool font_in_symbol_encoding, const std::string& bytes) {
    const bool symbol = f.charset == symbol_charset || is_symbol_face(f.face);
    if (!symbol) return to_qstring(bytes);
    QString s;
    s.reserve(qsizetype(bytes.size()));
    for (char c : bytes) {
        const uint8_t b = uint8_t(c);
        const char16_t u = font_in_symbol_encoding || !is_symbol_face(f.face) ? 0 : symbol_char(b);
        s.append(QChar(u != 0 ? u : char16_t(b)));
    }
    return s;
}

}  // namespace

const FontCache::Entry& FontCache::get(const LogFont& f, int pixels) {
    const Key key{f.face, f.weight, f.italic, f.underline, f.strike, f.charset, f.pitch_family, pixels};
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    // A picture that asks for ever new sizes starts the cache over rather
    // than growing it without end.
    if (entries_.size() >= 256) entries_.clear();
    const QFont font = qt_font(f, pixels);
    const QFontMetricsF fm(font);
    const bool symbol_encoding = !fm.inFont(QChar(0x03B1)) && fm.inFont(QChar('a'));
    return entries_.emplace(key, Entry{font, fm, symbol_encoding}).first->second;
}

char16_t symbol_char(uint8_t byte) {
    if (byte >= 0x20 && byte <= 0x7E) return symbol_low[byte - 0x20];
    if (byte >= 0xA0) return symbol_high[byte - 0xA0];
    return 0;
}

double max_text_height(const QRectF& device) {
    return std::clamp(4.0 * std::max(device.width(), device.height()), 64.0, 100000.0);
}

namespace {

// The font a text record is drawn in and the painter's scale to its exact
// size: vertical (vs), and horizontal (hs) for an anisotropic font.
struct RunFont {
    const FontCache::Entry& found;
    double vs, hs;
};

// The character height (em) in device pixels; a cell height is turned into
// one through the face's own ascent and descent. The font is opened at a
// whole pixel size and scaled by the painter to the exact size.
RunFont run_font(FontCache& fonts, const LogFont& lf, double sx, double sy, double limit) {
    double em = lf.height < 0 ? -double(lf.height) * sy : (lf.height == 0 ? default_height : double(lf.height)) * sy;
    if (lf.height > 0) {
        const QFontMetricsF& probe = fonts.get(lf, 100).metrics;
        const double cell = probe.ascent() + probe.descent();
        if (cell > 0) em = em * 100.0 / cell;
    }
    em = std::clamp(em, 0.0, limit);
    if (!(em > 0)) em = 1e-3;
    const int pixels = std::clamp(int(std::lround(em)), 1, max_font_pixels);
    const FontCache::Entry& found = fonts.get(lf, pixels);
    const double vs = em / pixels;
    double hs = vs;
    if (lf.width != 0) {
        // An anisotropic font: its average character width as the record
        // gives it, however the face is proportioned.
        const double natural = found.metrics.averageCharWidth() * vs;
        const double wanted = std::fabs(double(lf.width)) * sx;
        if (natural > 0) hs = vs * std::clamp(wanted / natural, 0.02, 50.0);
    }
    return {found, vs, hs};
}

// Where each character of a run placed on its own stands (in the font's
// pixels, from the run's start), and the run's width. With a spacing array
// or extra spacing each character is placed on its own: the array's
// advances first, the face's own (plus the extra) for characters beyond it.
struct RunPlaces {
    bool per_char = false;
    std::vector<QPointF> at;
    double width = 0;
};

RunPlaces run_places(const QString& text, const RunFont& f, const TextState& st, const TextRun& run,
                     const QTransform& to_device, double sx) {
    const QFontMetricsF& fm = f.found.metrics;
    RunPlaces places;
    places.per_char = !run.dx.empty() || st.char_extra != 0;
    if (!places.per_char) {
        places.width = fm.horizontalAdvance(text);
        return places;
    }
    const qsizetype n = text.size();
    places.at.reserve(size_t(n));
    QPointF pen(0, 0);
    for (qsizetype i = 0; i < n; ++i) {
        places.at.push_back(pen);
        const size_t k = size_t(i);
        const double advance = k < run.dx.size() ? run.dx[k] * sx / f.hs
                                                 : fm.horizontalAdvance(text[i]) + st.char_extra * sx / f.hs;
        const double rise = k < run.dy.size() ? run.dy[k] * to_device.m22() / f.vs : 0.0;
        pen += QPointF(advance, rise);
    }
    places.width = pen.x();
    return places;
}

// The run's left end and base line from its reference point, by its
// alignment, in the font's pixels.
QPointF run_origin(const TextState& st, const QFontMetricsF& fm, double width) {
    double left = 0;
    switch (st.align & ta_horizontal) {
        case ta_right: left = -width; break;
        case ta_center: left = -width / 2; break;
        default: break;
    }
    double baseline = fm.ascent();
    switch (st.align & ta_vertical) {
        case ta_bottom: baseline = -fm.descent(); break;
        case ta_baseline: baseline = 0; break;
        default: break;
    }
    return {left, baseline};
}

// Draws the run with its opaque or clipping rectangle and background, in
// the place `local` gives it.
void paint_run(QPainter& painter, const QTransform& to_device, const QTransform& base, const QTransform& local,
               const TextState& st, const TextRun& run, const RunFont& f, const QString& text,
               const RunPlaces& places, QPointF origin) {
    const QFontMetricsF& fm = f.found.metrics;
    painter.save();
    painter.setTransform(base);
    if (run.rect) {
        const QRectF r = to_device.mapRect(run.rect->normalized());
        if (run.options & eto_opaque) painter.fillRect(r, st.background);
        if (run.options & eto_clipped) painter.setClipRect(r, Qt::IntersectClip);
    }
    painter.setTransform(local * base);
    if (st.opaque)
        painter.fillRect(QRectF(origin.x(), origin.y() - fm.ascent(), places.width, fm.ascent() + fm.descent()),
                         st.background);
    painter.setFont(f.found.font);
    painter.setPen(st.text_colour);
    if (places.per_char) {
        for (qsizetype i = 0; i < text.size(); ++i) painter.drawText(origin + places.at[size_t(i)], QString(text[i]));
    } else {
        painter.drawText(origin, text);
    }
    painter.restore();
}

// The current position after a run drawn with the update-current-position
// alignment: the far end of the text from where it stood, past it for
// left-aligned text, before it for right-aligned.
QPointF position_after(const TextState& st, const QTransform& to_device, const QTransform& local, double width,
                       QPointF current) {
    double along = 0;
    switch (st.align & ta_horizontal) {
        case ta_right: along = -width; break;
        case ta_center: return current;
        default: along = width; break;
    }
    bool invertible = false;
    const QTransform back = to_device.inverted(&invertible);
    if (!invertible) return current;
    return back.map(local.map(QPointF(along, 0)));
}

}  // namespace

QPointF draw_text_run(QPainter& painter, FontCache& fonts, const QTransform& to_device, const QTransform& base,
                      const QRectF& device, const TextState& st, const TextRun& run, QPointF current) {
    const double sx = std::fabs(to_device.m11()), sy = std::fabs(to_device.m22());
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return current;
    const LogFont& lf = st.font;
    const RunFont font = run_font(fonts, lf, sx, sy, max_text_height(device));
    const QString text = decode(lf, font.found.symbol_encoding, run.bytes);
    const RunPlaces places = run_places(text, font, st, run, to_device, sx);

    const bool update_cp = (st.align & ta_updatecp) != 0;
    const QPointF ref = to_device.map(update_cp ? current : run.at);
    const QPointF origin = run_origin(st, font.found.metrics, places.width);
    QTransform local;
    local.translate(ref.x(), ref.y());
    // The escapement turns the baseline and, as in the compatible graphics
    // mode metafiles are played in, the glyphs with it; the orientation is
    // not used.
    if (lf.escapement != 0) local.rotate(-lf.escapement / 10.0);
    local.scale(font.hs, font.vs);
    paint_run(painter, to_device, base, local, st, run, font, text, places, origin);
    if (!update_cp) return current;
    return position_after(st, to_device, local, places.width, current);
}

}  // namespace vp::wmf
