// Text of the metafile player: the font a record's logical font becomes on
// this machine, and one text record laid out and drawn at the size and
// place the metafile's mapping gives. Internal to the player (wmf*.cpp).
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vp::wmf {

// A logical font as the metafile creates it. Heights and widths are in
// logical units: a negative height is the character height (the em), a
// positive one the cell height (ascent plus descent), 0 a default.
struct LogFont {
    int height = 0;
    int width = 0;        // the average character width, 0 for the face's own
    int escapement = 0;   // tenths of a degree, counter-clockwise
    int orientation = 0;
    int weight = 400;
    bool italic = false, underline = false, strike = false;
    int charset = 0;
    int pitch_family = 0;
    std::string face;
};

// What a text record draws with: the selected font and the text state of
// the device context.
struct TextState {
    LogFont font;
    QColor text_colour = Qt::black;
    QColor background = Qt::white;
    bool opaque = true;
    uint16_t align = 0;
    int char_extra = 0;  // logical units added to each advance
};

// One text record: its reference point, bytes and options in logical units.
struct TextRun {
    QPointF at;
    std::string bytes;
    uint16_t options = 0;
    std::optional<QRectF> rect;   // the opaque or clipping rectangle
    std::vector<int> dx;          // advances, possibly fewer than the bytes
    std::vector<int> dy;          // vertical advances, with the pdy option
};

// The fonts one playing has opened, kept for the records after the first
// that uses each: formulas select a handful of fonts over and over.
class FontCache {
public:
    struct Entry {
        QFont font;
        QFontMetricsF metrics;
        bool symbol_encoding;  // the face found has the Symbol face's own encoding
    };
    // The font of a logical font at a whole pixel size.
    const Entry& get(const LogFont& f, int pixels);

private:
    using Key = std::tuple<std::string, int, bool, bool, bool, int, int, int>;
    std::map<Key, Entry> entries_;
};

// The largest character height, in device pixels, a text record is drawn
// at: a height beyond it is clamped, whatever the record says.
double max_text_height(const QRectF& device);

// Draws one text record. `to_device` maps logical units to the device
// rectangle's coordinates and `base` those to the painter's. With the
// update-current-position alignment the text starts at `current` and the
// returned point is the new current position; otherwise the run's own point
// is used and `current` comes back unchanged.
QPointF draw_text_run(QPainter& painter, FontCache& fonts, const QTransform& to_device, const QTransform& base,
                      const QRectF& device, const TextState& st, const TextRun& run, QPointF current);

// The Unicode character of a byte of the Symbol font's own encoding (Greek
// letters, mathematical operators, arrows, bracket pieces), or 0 when the
// encoding leaves the byte unassigned.
char16_t symbol_char(uint8_t byte);

}  // namespace vp::wmf
