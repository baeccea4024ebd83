/*
 * Turns the bytes of a Windows metafile into a list of records and replays that list onto a
 * QPainter. Reading is one pass that checks record sizes, the counts inside records and the object
 * indices, so that playing can index parameters without checking again. Both passes hand out
 * object slots by the same rule, the lowest free one, because later records name objects only by
 * slot number. While playing, one state holds the current pen, brush, font, colours, position and
 * logical window, and each change of mapping, pen or brush goes to the painter at once. A case
 * added to the player therefore needs its minimum length in needed_words first.
 */
#include "platform/wmf.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <variant>

#include "platform/codec.h"
#include "platform/colours.h"
#include "platform/dib_files.h"

namespace vp {
namespace {

constexpr uint32_t placeable_key = 0x9AC6CDD7u;
// Besides limiting memory, this bound keeps the 32-bit sizes computed for an embedded bitmap in
// play from overflowing.
constexpr qsizetype max_wmf_size = 32 * 1024 * 1024;

// Record functions.
enum : uint16_t {
    wmf_eof = 0x0000,
    wmf_savedc = 0x001E,
    wmf_setbkmode = 0x0102,
    wmf_setmapmode = 0x0103,
    wmf_setrop2 = 0x0104,
    wmf_setpolyfillmode = 0x0106,
    wmf_restoredc = 0x0127,
    wmf_selectobject = 0x012D,
    wmf_settextalign = 0x012E,
    wmf_deleteobject = 0x01F0,
    wmf_setbkcolor = 0x0201,
    wmf_settextcolor = 0x0209,
    wmf_setwindoworg = 0x020B,
    wmf_setwindowext = 0x020C,
    wmf_setviewportorg = 0x020D,
    wmf_setviewportext = 0x020E,
    wmf_lineto = 0x0213,
    wmf_moveto = 0x0214,
    wmf_createpenindirect = 0x02FA,
    wmf_createfontindirect = 0x02FB,
    wmf_createbrushindirect = 0x02FC,
    wmf_polygon = 0x0324,
    wmf_polyline = 0x0325,
    wmf_ellipse = 0x0418,
    wmf_rectangle = 0x041B,
    wmf_textout = 0x0521,
    wmf_polypolygon = 0x0538,
    wmf_exttextout = 0x0A32,
    wmf_stretchdib = 0x0F43,
    // Records that take a slot of the object table without being played.
    wmf_createpalette = 0x00F7,
    wmf_createpatternbrush = 0x01F9,
    wmf_dibcreatepatternbrush = 0x0142,
    wmf_createregion = 0x06FF,
};

// Coordinates and sizes are signed in the file: the word 0xFFFF is -1, not 65535.
int16_t s16(uint16_t w) { return int16_t(w); }

// Little-endian and without a bounds check, so the caller makes sure that both bytes exist. The
// casts to uint8_t stop a byte of 0x80 or more from being sign-extended into the high half.
uint16_t rd16(const QByteArray& d, qsizetype at) { return uint16_t(uint8_t(d[at]) | (uint8_t(d[at + 1]) << 8)); }
uint32_t rd32(const QByteArray& d, qsizetype at) { return uint32_t(rd16(d, at)) | (uint32_t(rd16(d, at + 2)) << 16); }

// The functions here must be the same as those in the creating cases of play. One missing on
// either side would shift the slot numbers, and later select and delete records would reach the
// wrong objects.
bool creates_object(uint16_t f) {
    return f == wmf_createpenindirect || f == wmf_createfontindirect || f == wmf_createbrushindirect ||
           f == wmf_createpalette || f == wmf_createpatternbrush || f == wmf_dibcreatepatternbrush ||
           f == wmf_createregion;
}

// The parameter words a record needs at least, given its first words; -1
// when a count in the record is itself invalid.
int64_t needed_words(const WmfPicture::Record& r) {
    // Where the record is too short to hold its own count, the result is a minimum it fails to
    // reach, so the caller refuses it before the count is used. Functions that give 0 promise
    // nothing, and play must test their parameters itself.
    const auto& p = r.params;
    switch (r.function) {
        case wmf_setbkmode: case wmf_selectobject: case wmf_deleteobject: return 1;
        case wmf_setbkcolor: case wmf_settextcolor: return 2;
        case wmf_setwindoworg: case wmf_setwindowext: case wmf_setviewportorg: case wmf_setviewportext:
        case wmf_lineto: case wmf_moveto: return 2;
        case wmf_createpenindirect: return 5;
        case wmf_createbrushindirect: return 4;
        case wmf_createfontindirect: return 9;
        case wmf_ellipse: case wmf_rectangle: return 4;
        case wmf_polygon: case wmf_polyline:
            if (p.empty()) return 1;
            // A count word, then x and y for each point: 3 points need 7 words.
            return 1 + 2 * int64_t(p[0]);
        case wmf_polypolygon: {
            if (p.empty()) return 1;
            const int64_t n = p[0];
            // The point counts have to be present before they can be summed. With the words 2, 3,
            // 4 (two polygons of 3 and 4 points) the record needs 1 + 2 + 14 = 17 words. The sum
            // is 64 bits wide, so large counts cannot wrap round to a small need.
            if (int64_t(p.size()) < 1 + n) return 1 + n;
            int64_t points = 0;
            for (int64_t i = 0; i < n; ++i) points += p[size_t(1 + i)];
            return 1 + n + 2 * points;
        }
        case wmf_textout:
            if (p.empty()) return 1;
            // The count, the string padded to whole words, then y and x: 5 characters need 1 + 3 +
            // 2 = 6 words.
            return 1 + (int64_t(p[0]) + 1) / 2 + 2;
        case wmf_exttextout: {
            if (p.size() < 4) return 4;
            const int64_t count = p[2];
            // Either of these option bits means that a rectangle of four words stands between the
            // options and the string. With it, 5 characters need 4 + 4 + 3 = 11 words.
            const bool rect = (p[3] & 0x0006) != 0;
            return 4 + (rect ? 4 : 0) + (count + 1) / 2;
        }
        // Eleven words come before the bitmap and 20 words are 40 bytes of it, which covers the
        // highest header byte that play reads directly, byte 33.
        case wmf_stretchdib: return 11 + 20;  // the bitmap header at least
        default: return 0;
    }
}

// The low word carries red and green, the high word blue in its low byte; the top byte is masked
// off. The words 0x80FF and 0x0012 give the value 0x001280FF.
QColor colour_of(uint16_t lo, uint16_t hi) {
    return to_qcolor(ColourValue(lo) | (ColourValue(hi & 0xFF) << 16));
}

// Two characters to a word, low byte first: 0x4241 is "AB". With an odd count the high byte of the
// last word is padding and is not taken. The words must hold count characters from first on, which
// the caller has to ensure.
std::string text_of(const std::vector<uint16_t>& words, size_t first, size_t count) {
    std::string s;
    s.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint16_t w = words[first + i / 2];
        s.push_back(char(i % 2 == 0 ? (w & 0xFF) : (w >> 8)));
    }
    return s;
}

// The width is in logical units; apply_pen decides from it whether the line scales with the
// picture.
struct WmfPen {
    int style = 0;
    int width = 0;
    QColor colour;
};
struct WmfBrush {
    int style = 0;  // 0 solid, 1 hollow, 2 hatched
    QColor colour;
    int hatch = 0;
};
// A height of 0 asks for a default size, and draw_text ignores the sign of the others. The
// escapement is in tenths of a degree, counter-clockwise. An empty face is drawn with Arial.
struct WmfFont {
    int height = 0;
    int escapement = 0;
    int weight = 400;
    bool italic = false, underline = false, strike = false;
    std::string face;
};
// An object that takes a slot but plays no part (palettes, regions, pattern
// brushes).
struct WmfOther {};
using WmfObject = std::variant<std::monostate, WmfPen, WmfBrush, WmfFont, WmfOther>;

// Everything a save record keeps and a restore record brings back, with the starting values of a
// fresh device context: black pen, white brush, opaque white text background. The object table is
// not part of it, so a restore does not revive deleted objects. Until window_set is true the
// picture's frame serves as the logical window.
struct PlayState {
    QPointF window_org{0, 0};
    QSizeF window_ext{1, 1};
    bool window_set = false;
    QPointF position;
    WmfPen pen{0, 0, Qt::black};
    WmfBrush brush{0, Qt::white, 0};
    WmfFont font;
    QColor text_colour = Qt::black;
    QColor background = Qt::white;
    bool opaque = true;
    Qt::FillRule fill = Qt::OddEvenFill;
};

}  // namespace

std::optional<WmfPicture> WmfPicture::parse(const QByteArray& d, std::string* why) {
    // The reason is written only on refusal and only when the caller passed a place for it; a
    // successful read leaves the string as it was.
    const auto refuse = [&](const char* reason) -> std::optional<WmfPicture> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (d.size() > max_wmf_size) return refuse("file too large");
    WmfPicture pic;
    qsizetype at = 0;
    // The placeable header is optional and takes 22 bytes before the ordinary one. Its frame
    // stands at bytes 6 to 13 as left, top, right and bottom, and all later offsets count from at.
    if (d.size() >= 22 && rd32(d, 0) == placeable_key) {
        pic.placeable_ = true;
        pic.frame_ = Rct{s16(rd16(d, 6)), s16(rd16(d, 8)), s16(rd16(d, 10)), s16(rd16(d, 12))};
        at = 22;
    }
    if (d.size() < at + 18) return refuse("no metafile header");
    const uint16_t type = rd16(d, at);
    // The header gives its own length in words, and 9 words are the 18 bytes skipped below.
    const uint16_t header_words = rd16(d, at + 2);
    if ((type != 1 && type != 2) || header_words != 9) return refuse("no metafile header");
    pic.object_count_ = rd16(d, at + 10);
    at += 18;
    bool ended = false;
    // A rehearsal of the object table that play will build: true marks a slot in use. Overflows
    // and bad indices are found here, before anything is drawn.
    std::vector<bool> in_use(pic.object_count_, false);
    while (at + 6 <= d.size()) {
        const uint32_t size_words = rd32(d, at);
        const uint16_t function = rd16(d, at + 4);
        // The size counts the record's own three words, two for the size and one for the function.
        // A smaller value would make the subtraction below wrap, and a size of 0 would never move
        // the loop on.
        if (size_words < 3) return refuse("record too short");
        // Compared in 64 bits, since doubling a large 32-bit size could wrap round and pass.
        if (int64_t(size_words) * 2 > int64_t(d.size() - at)) return refuse("record beyond the end of the file");
        Record r;
        r.function = function;
        r.params.resize(size_t(size_words - 3));
        for (size_t i = 0; i < r.params.size(); ++i) r.params[i] = rd16(d, at + 6 + qsizetype(2 * i));
        at += qsizetype(size_words) * 2;
        // The end record is not stored, and bytes after it are ignored.
        if (function == wmf_eof) {
            ended = true;
            break;
        }
        // This has to come before the object checks below, which read the first parameter.
        if (int64_t(r.params.size()) < needed_words(r)) return refuse("count beyond the record");
        if (creates_object(function)) {
            // The lowest free slot is taken, as in play: after two creations and the deletion of
            // slot 0, the next object gets slot 0 again, not 2.
            auto free_slot = std::find(in_use.begin(), in_use.end(), false);
            if (free_slot == in_use.end()) return refuse("object table overflow");
            *free_slot = true;
        } else if (function == wmf_deleteobject) {
            if (r.params[0] >= in_use.size()) return refuse("object index beyond the table");
            in_use[r.params[0]] = false;
        } else if (function == wmf_selectobject) {
            // Only the range is checked; selecting an empty slot is allowed and changes nothing
            // when played.
            if (r.params[0] >= in_use.size()) return refuse("object index beyond the table");
        }
        pic.records_.push_back(std::move(r));
    }
    // A file that breaks off between records passes the checks above and is caught only here.
    if (!ended) return refuse("no end record");
    return pic;
}

std::optional<WmfPicture> WmfPicture::load_file(const std::string& path, std::string* why) {
    QFile f(to_qstring(path));
    if (!f.open(QIODevice::ReadOnly)) {
        if (why) *why = "cannot open";
        return std::nullopt;
    }
    // Tested before reading, so that an oversized file is never loaded; parse tests the size again
    // for bytes that come from elsewhere.
    if (f.size() > max_wmf_size) {
        if (why) *why = "file too large";
        return std::nullopt;
    }
    return parse(f.readAll(), why);
}

// The painter is not saved first: its clip, transform, pen and brush stay changed after the call.
void WmfPicture::play(QPainter& painter, const QRect& device) const {
    if (device.isEmpty()) return;
    PlayState st;
    std::vector<PlayState> saved;
    // As many slots as the table in parse had, so indices checked there fit here.
    std::vector<WmfObject> objects(object_count_);
    const QRectF frame(frame_.left, frame_.top, double(frame_.right) - frame_.left,
                       double(frame_.bottom) - frame_.top);

    // The logical window (SetWindowOrg/Ext, else the frame) onto the device
    // rectangle. Viewport records are left to the player's own placement.
    const auto apply_mapping = [&] {
        QRectF win = st.window_set ? QRectF(st.window_org, st.window_ext) : frame;
        // A window without width or height would divide by zero below, so a unit square stands in
        // for it.
        if (win.width() == 0 || win.height() == 0) win = QRectF(0, 0, 1, 1);
        QTransform t;
        // Qt applies the step given last first: move the window's origin to 0, scale, then move to
        // the device rectangle. A window of 1000 by 500 at 0,0 on a device of 200 by 100 at 10,20
        // puts the point 500,250 at 110,70. A negative extent gives a negative scale and so flips
        // that axis.
        t.translate(device.left(), device.top());
        t.scale(device.width() / win.width(), device.height() / win.height());
        t.translate(-win.left(), -win.top());
        painter.setTransform(t);
    };
    const auto apply_pen = [&] {
        if (st.pen.style == 5) {
            painter.setPen(Qt::NoPen);
            return;
        }
        QPen pen(st.pen.colour);
        pen.setWidthF(std::max(0, st.pen.width));
        // Widths of 0 and 1 stay one device pixel however the picture is scaled; wider pens scale
        // with it.
        pen.setCosmetic(st.pen.width <= 1);
        static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                              Qt::DashDotDotLine};
        // A style outside the table draws as a solid line rather than indexing past its end.
        pen.setStyle(st.pen.style >= 0 && st.pen.style <= 4 ? styles[st.pen.style] : Qt::SolidLine);
        painter.setPen(pen);
    };
    const auto apply_brush = [&] {
        if (st.brush.style == 1) painter.setBrush(Qt::NoBrush);
        else if (st.brush.style == 2) {
            static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
            painter.setBrush(QBrush(st.brush.colour, hatches[std::clamp(st.brush.hatch, 0, 5)]));
        } else painter.setBrush(st.brush.colour);
    };
    // Text is drawn in device pixels: the anchor goes through the mapping, then the transform is
    // dropped. The letters are thus neither stretched by unequal scales nor mirrored by a negative
    // extent; only the vertical scale sets their size.
    const auto draw_text = [&](double x, double y, const std::string& text) {
        QFont f(to_qstring(st.font.face.empty() ? std::string("Arial") : st.font.face));
        const QTransform t = painter.transform();
        const double scale_y = std::fabs(t.m22()) > 0 ? std::fabs(t.m22()) : 1.0;
        // A height of -20 at a vertical scale of 0.5 gives int(10 + 0.5) = 10 pixels. The minimum
        // of 1 is needed because Qt does not accept a pixel size of 0.
        const int height = std::max(1, int(std::abs(st.font.height) * scale_y + 0.5));
        f.setPixelSize(st.font.height == 0 ? std::max(1, int(12 * scale_y)) : height);
        f.setWeight(QFont::Weight(std::clamp(st.font.weight == 0 ? 400 : st.font.weight, 100, 900)));
        f.setItalic(st.font.italic);
        f.setUnderline(st.font.underline);
        f.setStrikeOut(st.font.strike);
        const QPointF at = t.map(QPointF(x, y));
        painter.save();
        painter.resetTransform();
        painter.setFont(f);
        QFontMetrics fm(f);
        painter.translate(at);
        // Qt turns clockwise for positive angles, the metafile counter-clockwise, hence the minus
        // sign: 900 becomes -90 degrees and the text runs upwards.
        if (st.font.escapement != 0) painter.rotate(-st.font.escapement / 10.0);
        const QString s = to_qstring(text);
        if (st.opaque) painter.fillRect(QRectF(0, 0, fm.horizontalAdvance(s), fm.height()), st.background);
        painter.setPen(st.text_colour);
        // The anchor is the top left corner of the text, while Qt places text by its baseline, so
        // the ascent is added.
        painter.drawText(QPointF(0, fm.ascent()), s);
        painter.restore();
    };
    // Point lists hold x before y, the reverse of the single positions in the other records. The
    // caller ensures that 2 * n words follow first.
    const auto points = [](const std::vector<uint16_t>& p, size_t first, size_t n) {
        QPolygonF poly;
        poly.reserve(qsizetype(n));
        for (size_t i = 0; i < n; ++i) poly << QPointF(s16(p[first + 2 * i]), s16(p[first + 2 * i + 1]));
        return poly;
    };

    painter.setRenderHint(QPainter::Antialiasing, false);
    // Set while the painter still has its incoming transform; after apply_mapping the device
    // rectangle would be taken as logical units.
    painter.setClipRect(device);
    apply_mapping();
    apply_pen();
    apply_brush();

    for (const Record& r : records_) {
        const auto& p = r.params;
        switch (r.function) {
            case wmf_setwindoworg:
                // Parameters of such records are stored last first, so y comes before x here and
                // in the move, line and box cases.
                st.window_org = QPointF(s16(p[1]), s16(p[0]));
                st.window_set = true;
                apply_mapping();
                break;
            case wmf_setwindowext:
                st.window_ext = QSizeF(s16(p[1]), s16(p[0]));
                st.window_set = true;
                apply_mapping();
                break;
            case wmf_setbkmode: st.opaque = p[0] == 2; break;
            case wmf_setbkcolor: st.background = colour_of(p[0], p[1]); break;
            case wmf_settextcolor: st.text_colour = colour_of(p[0], p[1]); break;
            case wmf_setpolyfillmode: st.fill = p.empty() || p[0] == 1 ? Qt::OddEvenFill : Qt::WindingFill; break;
            case wmf_savedc: saved.push_back(st); break;
            case wmf_restoredc:
                // A restore without a matching save is ignored. Mapping, pen and brush live in the
                // painter too and must be set again, while draw_text reads font and text colours
                // from the state each time.
                if (!saved.empty()) {
                    st = saved.back();
                    saved.pop_back();
                    apply_mapping();
                    apply_pen();
                    apply_brush();
                }
                break;
            case wmf_createpenindirect:
            case wmf_createbrushindirect:
            case wmf_createfontindirect:
            case wmf_createpalette:
            case wmf_createpatternbrush:
            case wmf_dibcreatepatternbrush:
            case wmf_createregion: {
                // Free means monostate, so even an object that is not drawn has to store some
                // other alternative, or its slot would be given out twice.
                auto slot = std::find_if(objects.begin(), objects.end(),
                                         [](const WmfObject& o) { return std::holds_alternative<std::monostate>(o); });
                // The check when reading guarantees a free slot; a slot of
                // an object that plays no part stays marked as used.
                if (slot == objects.end()) break;
                // The mask keeps the line style and drops the flag bits above it. The pen's width
                // is a point of which only x counts, so p[2] is passed over.
                if (r.function == wmf_createpenindirect) *slot = WmfPen{p[0] & 0xF, s16(p[1]), colour_of(p[3], p[4])};
                else if (r.function == wmf_createbrushindirect)
                    *slot = WmfBrush{p[0] == 1 ? 1 : (p[0] == 2 ? 2 : 0), colour_of(p[1], p[2]), p[3]};
                else if (r.function == wmf_createfontindirect) {
                    WmfFont f;
                    f.height = s16(p[0]);
                    f.escapement = s16(p[2]);
                    f.weight = s16(p[4]);
                    f.italic = (p[5] & 0xFF) != 0;
                    f.underline = (p[5] >> 8) != 0;
                    f.strike = (p[6] & 0xFF) != 0;
                    // Cannot go below zero, since parse insists on 9 words for a font; with
                    // exactly 9 the face is empty.
                    const size_t face_chars = (p.size() - 9) * 2;
                    std::string face = text_of(p, 9, std::min<size_t>(face_chars, 32));
                    // A face that fills its field has no terminator; find then gives npos and the
                    // whole text is kept.
                    face = face.substr(0, face.find('\0'));
                    f.face = face;
                    *slot = f;
                } else if (r.function == wmf_createpatternbrush || r.function == wmf_dibcreatepatternbrush) {
                    *slot = WmfBrush{1, Qt::white, 0};  // pattern brushes draw as hollow
                } else {
                    *slot = WmfOther{};
                }
                break;
            }
            case wmf_selectobject: {
                const WmfObject& o = objects[p[0]];
                // The object is copied into the state, so deleting it afterwards does not affect
                // drawing with it. Fonts need no apply step, because draw_text builds its font for
                // each text.
                if (auto* pen = std::get_if<WmfPen>(&o)) st.pen = *pen, apply_pen();
                else if (auto* brush = std::get_if<WmfBrush>(&o)) st.brush = *brush, apply_brush();
                else if (auto* font = std::get_if<WmfFont>(&o)) st.font = *font;
                break;
            }
            // Going back to monostate frees the slot for the next creation, matching the false
            // that parse stores.
            case wmf_deleteobject: objects[p[0]] = std::monostate{}; break;
            case wmf_moveto: st.position = QPointF(s16(p[1]), s16(p[0])); break;
            case wmf_lineto: {
                const QPointF to(s16(p[1]), s16(p[0]));
                painter.drawLine(st.position, to);
                st.position = to;
                break;
            }
            case wmf_rectangle:
            case wmf_ellipse: {
                // The words run bottom, right, top, left. Normalizing handles boxes whose corners
                // are given the other way round.
                const QRectF box(QPointF(s16(p[3]), s16(p[2])), QPointF(s16(p[1]), s16(p[0])));
                if (r.function == wmf_rectangle) painter.drawRect(box.normalized());
                else painter.drawEllipse(box.normalized());
                break;
            }
            case wmf_polygon: painter.drawPolygon(points(p, 1, p[0]), st.fill); break;
            case wmf_polyline: painter.drawPolyline(points(p, 1, p[0])); break;
            case wmf_polypolygon: {
                // All polygons go into one path so that the fill rule works across them: under the
                // odd-even rule a polygon inside another leaves a hole.
                QPainterPath path;
                path.setFillRule(st.fill);
                // The points start after the polygon count and the list of counts. With counts 3
                // and 4 the first polygon starts at word 3 and the second at 3 + 6 = 9.
                size_t first = 1 + p[0];
                for (size_t i = 0; i < p[0]; ++i) {
                    const size_t n = p[1 + i];
                    path.addPolygon(points(p, first, n));
                    path.closeSubpath();
                    first += 2 * n;
                }
                painter.drawPath(path);
                break;
            }
            case wmf_textout: {
                const size_t count = p[0];
                // The index just past the padded string, where y and then x stand: for 5
                // characters, words 4 and 5.
                const size_t after = 1 + (count + 1) / 2;
                draw_text(s16(p[after + 1]), s16(p[after]), text_of(p, 1, count));
                break;
            }
            case wmf_exttextout: {
                const size_t count = p[2];
                // The string starts after the optional rectangle, at word 8 with it and at word 4
                // without.
                const size_t first = 4 + ((p[3] & 0x0006) != 0 ? 4 : 0);
                draw_text(s16(p[1]), s16(p[0]), text_of(p, first, count));
                break;
            }
            case wmf_stretchdib: {
                // rop (2 words), usage, source height, width, y, x, then the
                // destination height, width, y, x and the packed bitmap.
                const int dest_h = s16(p[7]), dest_w = s16(p[8]), dest_y = s16(p[9]), dest_x = s16(p[10]);
                QByteArray dib;
                dib.reserve(qsizetype(2 * (p.size() - 11)));
                // The reader took the file apart into words; this puts the bitmap's bytes back in
                // their order, low byte first.
                for (size_t i = 11; i < p.size(); ++i) {
                    dib.append(char(p[i] & 0xFF));
                    dib.append(char(p[i] >> 8));
                }
                // A bitmap file of the packed bitmap, read with the checks of
                // the bitmap reader (the header's sizes against the data).
                const uint32_t header = uint32_t(uint8_t(dib[0])) | (uint32_t(uint8_t(dib[1])) << 8);
                const uint16_t bits = uint16_t(uint8_t(dib[14]) | (uint8_t(dib[15]) << 8));
                const uint32_t used = header >= 40 ? (uint32_t(uint8_t(dib[32])) | (uint32_t(uint8_t(dib[33])) << 8)) : 0;
                // A colour count of 0 means the full table for up to 8 bits a pixel and none above
                // that. For 8 bits with a 40-byte header this gives 256 entries of 4 bytes and
                // pixels at 14 + 40 + 1024 = 1078.
                const uint32_t entries = used != 0 ? used : (bits <= 8 ? (1u << std::min<uint16_t>(bits, 8)) : 0);
                QByteArray file(14, '\0');
                file[0] = 'B';
                file[1] = 'M';
                const uint32_t total = uint32_t(14 + dib.size());
                const uint32_t off = 14 + header + 4 * entries;
                for (int i = 0; i < 4; ++i) {
                    file[2 + i] = char((total >> (8 * i)) & 0xFF);
                    file[10 + i] = char((off >> (8 * i)) & 0xFF);
                }
                file.append(dib);
                // Without pixel data after the colour table there is nothing to draw; a bitmap the
                // reader refuses is skipped too, and the rest of the picture goes on.
                if (off < total) {
                    if (const auto image = picture_read_bmp(file))
                        painter.drawImage(QRectF(dest_x, dest_y, dest_w, dest_h), *image);
                }
                break;
            }
            default: break;
        }
    }
}

}  // namespace vp
