// Playing a metafile that has been read and checked (wmf.cpp) into a device
// rectangle of a painter.
#include <QImage>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <variant>

#include "platform/colours.h"
#include "platform/dib_files.h"
#include "platform/wmf.h"
#include "formats/wmf_format.h"
#include "platform/wmf_text.h"

namespace vp {
namespace {

using namespace wmf;

QColor colour_of(uint16_t lo, uint16_t hi) { return to_qcolor(ColourValue(lo) | (ColourValue(hi & 0xFF) << 16)); }

struct Pen {
    int style = 0;
    int width = 0;
    QColor colour;
};
struct Brush {
    int style = 0;  // 0 solid, 1 hollow, 2 hatched
    QColor colour;
    int hatch = 0;
};
// A region as the metafile gives it: rectangles in logical units.
struct Region {
    std::vector<QRectF> rects;
};
// An object that takes a slot but plays no part (palettes).
struct Other {};
using Object = std::variant<std::monostate, Pen, Brush, LogFont, Region, Other>;

enum MapMode : int {
    mm_text = 1,
    mm_isotropic = 7,
    mm_anisotropic = 8,
};

// The state a device context keeps and that save and restore bring back.
struct DcState {
    int map_mode = mm_anisotropic;
    Mapping mapping;  // the window and viewport, in logical and metafile device units
    QPointF position;
    Pen pen{0, 0, Qt::black};
    Brush brush{0, Qt::white, 0};
    TextState text;
    Qt::FillRule fill = Qt::OddEvenFill;
    std::optional<QPainterPath> clip;  // in device coordinates; none for the whole picture
};

// Logical units to the metafile's own device units under the mapping mode:
// the window and viewport in the scalable modes (equal units on both axes
// in the isotropic one), one unit per unit in the others, Y upward in the
// metric ones.
QTransform logical_to_metafile_device(const DcState& st) {
    const Mapping& m = st.mapping;
    double sx = 1, sy = 1;
    if (st.map_mode == mm_anisotropic || st.map_mode == mm_isotropic) {
        sx = m.x_scale();
        sy = m.y_scale();
        if (st.map_mode == mm_isotropic) {
            const double s = std::min(std::fabs(sx), std::fabs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
    } else if (st.map_mode != mm_text) {
        sy = -1;
    }
    return QTransform(sx, 0, 0, sy, m.viewport_org.x - m.window_org.x * sx, m.viewport_org.y - m.window_org.y * sy);
}

int32_t clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

QRectF rect_of(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

// The rectangles of a region record; nothing when the record is malformed.
std::optional<Region> region_of(const std::vector<uint16_t>& p) {
    if (p.size() < 11) return std::nullopt;
    const size_t scans = p[5];
    Region r;
    size_t at = 11;
    for (size_t i = 0; i < scans; ++i) {
        if (at + 3 > p.size()) return std::nullopt;
        const size_t count = p[at];
        const int16_t top = signed16(p[at + 1]), bottom = signed16(p[at + 2]);
        if (count % 2 != 0 || at + 3 + count + 1 > p.size()) return std::nullopt;
        for (size_t k = 0; k < count; k += 2)
            r.rects.push_back(rect_of(signed16(p[at + 3 + k]), top, signed16(p[at + 4 + k]), bottom));
        at += 3 + count + 1;
    }
    // A region given by its bounds alone.
    if (scans == 0) r.rects.push_back(rect_of(signed16(p[7]), signed16(p[8]), signed16(p[9]), signed16(p[10])));
    return r;
}

bool draws(uint16_t f) {
    switch (f) {
        case fn_lineto: case fn_rectangle: case fn_ellipse: case fn_polygon: case fn_polyline:
        case fn_polypolygon: case fn_textout: case fn_exttextout: case fn_stretchdib:
        case fn_intersectcliprect: case fn_excludecliprect: case fn_offsetcliprgn: case fn_selectclipregion:
            return true;
        default: return false;
    }
}

// The most device contexts kept saved at once; saves beyond it are
// counted, not kept, so that a file of nothing but saves cannot exhaust
// memory.
constexpr size_t max_saved = 1024;

class Player {
public:
    Player(QPainter& painter, const QRect& device, const Rct& frame, uint16_t object_count)
        : painter_(painter), device_(device), base_(painter.transform()), objects_(object_count) {
        // The frame is the window at the start, seen through a viewport of
        // the same size: a metafile that sets only its window has that
        // window fill the rectangle.
        const int32_t w = frame.right - frame.left, h = frame.bottom - frame.top;
        st_.mapping.window_org = {frame.left, frame.top};
        st_.mapping.window_ext = {w == 0 ? 1 : w, h == 0 ? 1 : h};
        st_.mapping.viewport_org = {0, 0};
        st_.mapping.viewport_ext = st_.mapping.window_ext;
        frame_ = QRectF(QPointF(frame.left, frame.top), QPointF(frame.right, frame.bottom));
    }

    void play(const std::vector<WmfPicture::Record>& records) {
        painter_.save();
        painter_.setClipRect(device_, Qt::IntersectClip);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.save();
        for (const auto& r : records) {
            if (draws(r.function)) place();
            record(r);
        }
        painter_.restore();
        painter_.restore();
    }

private:
    // Metafile device units onto the rectangle, fixed at the first drawing:
    // the window as the mapping then shows it (the frame, in the modes of
    // fixed units) fills the rectangle. Later changes of the mapping move
    // and scale the drawing inside it, as offsets of the viewport do.
    void place() {
        if (placed_) return;
        placed_ = true;
        const QTransform t = logical_to_metafile_device(st_);
        const bool scalable = st_.map_mode == mm_anisotropic || st_.map_mode == mm_isotropic;
        const Mapping& m = st_.mapping;
        const QRectF shown = scalable ? QRectF(m.window_org.x, m.window_org.y, m.window_ext.x, m.window_ext.y) : frame_;
        QRectF ref = QRectF(t.map(shown.topLeft()), t.map(shown.bottomRight())).normalized();
        if (!(ref.width() > 0)) ref.setWidth(1);
        if (!(ref.height() > 0)) ref.setHeight(1);
        placement_ = QTransform();
        placement_.translate(device_.left(), device_.top());
        placement_.scale(device_.width() / ref.width(), device_.height() / ref.height());
        placement_.translate(-ref.left(), -ref.top());
        apply_all();
    }

    QTransform to_device() const { return logical_to_metafile_device(st_) * placement_; }

    void apply_mapping() {
        if (placed_) painter_.setTransform(to_device() * base_);
    }
    void apply_pen() {
        if (st_.pen.style == 5) {
            painter_.setPen(Qt::NoPen);
            return;
        }
        QPen pen(st_.pen.colour);
        pen.setWidthF(std::max(0, st_.pen.width));
        pen.setCosmetic(st_.pen.width <= 1);
        static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                              Qt::DashDotDotLine};
        pen.setStyle(st_.pen.style >= 0 && st_.pen.style <= 4 ? styles[st_.pen.style] : Qt::SolidLine);
        painter_.setPen(pen);
    }
    void apply_brush() {
        if (st_.brush.style == 1) painter_.setBrush(Qt::NoBrush);
        else if (st_.brush.style == 2) {
            static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
            painter_.setBrush(QBrush(st_.brush.colour, hatches[std::clamp(st_.brush.hatch, 0, 5)]));
        } else painter_.setBrush(st_.brush.colour);
    }
    // The clip of the state inside the picture's own rectangle, and with it
    // the rest of the painter's state (going back to the saved painter is
    // the only way to widen a clip).
    void apply_all() {
        if (!placed_) return;
        painter_.restore();
        painter_.save();
        if (st_.clip) {
            painter_.setTransform(base_);
            painter_.setClipPath(*st_.clip, Qt::IntersectClip);
        }
        apply_mapping();
        apply_pen();
        apply_brush();
    }

    QPainterPath whole() const {
        QPainterPath p;
        p.addRect(QRectF(device_));
        return p;
    }
    QPainterPath device_path(const std::vector<QRectF>& logical) const {
        QPainterPath p;
        const QTransform t = to_device();
        for (const QRectF& r : logical) p.addRect(t.mapRect(r));
        return p.simplified();
    }

    void save() {
        if (saved_.size() >= max_saved) ++dropped_;
        else saved_.push_back(st_);
    }
    void restore(int16_t n) {
        size_t target;
        if (n < 0) {
            size_t back = size_t(-int32_t(n));
            const size_t skipped = std::min(back, dropped_);
            dropped_ -= skipped;
            back -= skipped;
            if (back == 0 || back > saved_.size()) return;
            target = saved_.size() - back;
        } else {
            if (n == 0 || size_t(n) > saved_.size()) return;
            target = size_t(n) - 1;
            dropped_ = 0;
        }
        st_ = saved_[target];
        saved_.resize(target);
        apply_all();
    }

    void set_ext(Pnt& ext, int64_t x, int64_t y) {
        // An extent of zero has no mapping: the platform refuses it.
        if (x == 0 || y == 0) return;
        ext = {clamp32(x), clamp32(y)};
        apply_mapping();
    }
    void set_org(Pnt& org, int64_t x, int64_t y) {
        org = {clamp32(x), clamp32(y)};
        apply_mapping();
    }
    void scale_ext(Pnt& ext, const std::vector<uint16_t>& p) {
        const int16_t y_den = signed16(p[0]), y_num = signed16(p[1]), x_den = signed16(p[2]), x_num = signed16(p[3]);
        if (x_den == 0 || y_den == 0) return;
        set_ext(ext, mul_div_round(ext.x, x_num, x_den), mul_div_round(ext.y, y_num, y_den));
    }

    void create(const WmfPicture::Record& r) {
        const auto& p = r.params;
        auto slot = std::find_if(objects_.begin(), objects_.end(),
                                 [](const Object& o) { return std::holds_alternative<std::monostate>(o); });
        // The check when reading guarantees a free slot; a slot of an object
        // that plays no part stays marked as used.
        if (slot == objects_.end()) return;
        switch (r.function) {
            case fn_createpenindirect: *slot = Pen{p[0] & 0xF, signed16(p[1]), colour_of(p[3], p[4])}; break;
            case fn_createbrushindirect:
                *slot = Brush{p[0] == 1 ? 1 : (p[0] == 2 ? 2 : 0), colour_of(p[1], p[2]), p[3]};
                break;
            case fn_createfontindirect: {
                LogFont f;
                f.height = signed16(p[0]);
                f.width = signed16(p[1]);
                f.escapement = signed16(p[2]);
                f.orientation = signed16(p[3]);
                f.weight = signed16(p[4]);
                f.italic = (p[5] & 0xFF) != 0;
                f.underline = (p[5] >> 8) != 0;
                f.strike = (p[6] & 0xFF) != 0;
                f.charset = p[6] >> 8;
                f.pitch_family = p[8] >> 8;
                const size_t face_chars = (p.size() - 9) * 2;
                const std::string face = bytes_of(p, 9, std::min<size_t>(face_chars, 32));
                f.face = face.substr(0, face.find('\0'));
                *slot = f;
                break;
            }
            case fn_createpatternbrush:
            case fn_dibcreatepatternbrush: *slot = Brush{1, Qt::white, 0}; break;  // drawn hollow
            case fn_createregion:
                if (auto region = region_of(p)) *slot = *region;
                else *slot = Other{};
                break;
            default: *slot = Other{}; break;
        }
    }

    void select(uint16_t index) {
        const Object& o = objects_[index];
        if (auto* pen = std::get_if<Pen>(&o)) st_.pen = *pen, apply_pen();
        else if (auto* brush = std::get_if<Brush>(&o)) st_.brush = *brush, apply_brush();
        else if (auto* font = std::get_if<LogFont>(&o)) st_.text.font = *font;
    }

    // A region as the clip; anything else removes the clip.
    void select_clip(uint16_t index) {
        const Region* region = index < objects_.size() ? std::get_if<Region>(&objects_[index]) : nullptr;
        if (region) st_.clip = device_path(region->rects);
        else st_.clip.reset();
        apply_all();
    }
    void clip_rect(const std::vector<uint16_t>& p, bool exclude) {
        const QPainterPath r = device_path({rect_of(signed16(p[3]), signed16(p[2]), signed16(p[1]), signed16(p[0]))});
        const QPainterPath current = st_.clip ? *st_.clip : whole();
        st_.clip = exclude ? current.subtracted(r) : current.intersected(r);
        apply_all();
    }
    void offset_clip(const std::vector<uint16_t>& p) {
        if (!st_.clip) return;
        const QTransform t = to_device();
        st_.clip->translate(signed16(p[1]) * t.m11(), signed16(p[0]) * t.m22());
        apply_all();
    }

    void text(const WmfPicture::Record& r) {
        const auto& p = r.params;
        TextRun run;
        if (r.function == fn_textout) {
            const size_t count = p[0];
            const size_t after = 1 + (count + 1) / 2;
            run.at = QPointF(signed16(p[after + 1]), signed16(p[after]));
            run.bytes = bytes_of(p, 1, count);
        } else {
            const size_t count = p[2];
            run.options = p[3];
            run.at = QPointF(signed16(p[1]), signed16(p[0]));
            if (run.options & (eto_opaque | eto_clipped)) run.rect = rect_of(signed16(p[4]), signed16(p[5]), signed16(p[6]), signed16(p[7]));
            const size_t first = exttextout_string_word(p);
            run.bytes = bytes_of(p, first, count);
            // The spacing array: what the record holds of it, never more
            // than one entry (or pair) per character.
            const size_t dx_first = first + (count + 1) / 2;
            const size_t available = p.size() - dx_first;
            if (run.options & eto_pdy) {
                for (size_t i = 0; i < std::min(count, available / 2); ++i) {
                    run.dx.push_back(signed16(p[dx_first + 2 * i]));
                    run.dy.push_back(signed16(p[dx_first + 2 * i + 1]));
                }
            } else {
                for (size_t i = 0; i < std::min(count, available); ++i) run.dx.push_back(signed16(p[dx_first + i]));
            }
        }
        st_.position = draw_text_run(painter_, fonts_, to_device(), base_, QRectF(device_), st_.text, run, st_.position);
    }

    void stretch_dib(const std::vector<uint16_t>& p) {
        // rop (2 words), usage, source height, width, y, x, then the
        // destination height, width, y, x and the packed bitmap.
        const int dest_h = signed16(p[7]), dest_w = signed16(p[8]), dest_y = signed16(p[9]), dest_x = signed16(p[10]);
        QByteArray dib;
        dib.reserve(qsizetype(2 * (p.size() - 11)));
        for (size_t i = 11; i < p.size(); ++i) {
            dib.append(char(p[i] & 0xFF));
            dib.append(char(p[i] >> 8));
        }
        // A bitmap file of the packed bitmap, read with the checks of the
        // bitmap reader (the header's sizes against the data).
        const uint32_t header = uint32_t(uint8_t(dib[0])) | (uint32_t(uint8_t(dib[1])) << 8);
        const uint16_t bits = uint16_t(uint8_t(dib[14]) | (uint8_t(dib[15]) << 8));
        const uint32_t used = header >= 40 ? (uint32_t(uint8_t(dib[32])) | (uint32_t(uint8_t(dib[33])) << 8)) : 0;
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
        if (off < total) {
            if (const auto image = picture_read_bmp(file)) painter_.drawImage(QRectF(dest_x, dest_y, dest_w, dest_h), *image);
        }
    }

    static QPolygonF points(const std::vector<uint16_t>& p, size_t first, size_t n) {
        QPolygonF poly;
        poly.reserve(qsizetype(n));
        for (size_t i = 0; i < n; ++i) poly << QPointF(signed16(p[first + 2 * i]), signed16(p[first + 2 * i + 1]));
        return poly;
    }

    // The records of the mapping: origins, extents and the mapping mode.
    bool mapping_record(const WmfPicture::Record& r) {
        const auto& p = r.params;
        Mapping& m = st_.mapping;
        switch (r.function) {
            case fn_setmapmode:
                if (p[0] >= mm_text && p[0] <= mm_anisotropic) st_.map_mode = p[0];
                apply_mapping();
                break;
            case fn_setwindoworg: set_org(m.window_org, signed16(p[1]), signed16(p[0])); break;
            case fn_setwindowext: set_ext(m.window_ext, signed16(p[1]), signed16(p[0])); break;
            case fn_setviewportorg: set_org(m.viewport_org, signed16(p[1]), signed16(p[0])); break;
            case fn_setviewportext: set_ext(m.viewport_ext, signed16(p[1]), signed16(p[0])); break;
            case fn_offsetwindoworg:
                set_org(m.window_org, int64_t(m.window_org.x) + signed16(p[1]), int64_t(m.window_org.y) + signed16(p[0]));
                break;
            case fn_offsetviewportorg:
                set_org(m.viewport_org, int64_t(m.viewport_org.x) + signed16(p[1]), int64_t(m.viewport_org.y) + signed16(p[0]));
                break;
            case fn_scalewindowext: scale_ext(m.window_ext, p); break;
            case fn_scaleviewportext: scale_ext(m.viewport_ext, p); break;
            default: return false;
        }
        return true;
    }

    // The records of the device context's state: the clip, the text and
    // fill settings, saved states and the objects selected.
    bool state_record(const WmfPicture::Record& r) {
        const auto& p = r.params;
        switch (r.function) {
            case fn_intersectcliprect: clip_rect(p, false); break;
            case fn_excludecliprect: clip_rect(p, true); break;
            case fn_offsetcliprgn: offset_clip(p); break;
            case fn_selectclipregion: select_clip(p[0]); break;
            case fn_setbkmode: st_.text.opaque = p[0] == 2; break;
            case fn_setbkcolor: st_.text.background = colour_of(p[0], p[1]); break;
            case fn_settextcolor: st_.text.text_colour = colour_of(p[0], p[1]); break;
            case fn_settextalign: st_.text.align = p[0]; break;
            case fn_settextcharextra: st_.text.char_extra = signed16(p[0]); break;
            case fn_setpolyfillmode: st_.fill = p.empty() || p[0] == 1 ? Qt::OddEvenFill : Qt::WindingFill; break;
            case fn_savedc: save(); break;
            case fn_restoredc: restore(signed16(p[0])); break;
            case fn_createpenindirect: case fn_createbrushindirect: case fn_createfontindirect:
            case fn_createpalette: case fn_createpatternbrush: case fn_dibcreatepatternbrush:
            case fn_createregion:
                create(r);
                break;
            case fn_selectobject: select(p[0]); break;
            case fn_deleteobject: objects_[p[0]] = std::monostate{}; break;
            default: return false;
        }
        return true;
    }

    void poly_polygon(const std::vector<uint16_t>& p) {
        QPainterPath path;
        path.setFillRule(st_.fill);
        size_t first = 1 + p[0];
        for (size_t i = 0; i < p[0]; ++i) {
            const size_t n = p[1 + i];
            path.addPolygon(points(p, first, n));
            path.closeSubpath();
            first += 2 * n;
        }
        painter_.drawPath(path);
    }

    // The records that draw.
    void drawing_record(const WmfPicture::Record& r) {
        const auto& p = r.params;
        switch (r.function) {
            case fn_moveto: st_.position = QPointF(signed16(p[1]), signed16(p[0])); break;
            case fn_lineto: {
                const QPointF to(signed16(p[1]), signed16(p[0]));
                painter_.drawLine(st_.position, to);
                st_.position = to;
                break;
            }
            case fn_rectangle: painter_.drawRect(rect_of(signed16(p[3]), signed16(p[2]), signed16(p[1]), signed16(p[0]))); break;
            case fn_ellipse: painter_.drawEllipse(rect_of(signed16(p[3]), signed16(p[2]), signed16(p[1]), signed16(p[0]))); break;
            case fn_polygon: painter_.drawPolygon(points(p, 1, p[0]), st_.fill); break;
            case fn_polyline: painter_.drawPolyline(points(p, 1, p[0])); break;
            case fn_polypolygon: poly_polygon(p); break;
            case fn_textout: case fn_exttextout: text(r); break;
            case fn_stretchdib: stretch_dib(p); break;
            default: break;
        }
    }

    void record(const WmfPicture::Record& r) {
        if (mapping_record(r) || state_record(r)) return;
        drawing_record(r);
    }

    QPainter& painter_;
    const QRect device_;
    const QTransform base_;
    QRectF frame_;
    bool placed_ = false;
    QTransform placement_;
    DcState st_;
    std::vector<DcState> saved_;
    size_t dropped_ = 0;
    std::vector<Object> objects_;
    FontCache fonts_;
};

}  // namespace

std::optional<WmfPicture> WmfPicture::parse(const QByteArray& data, std::string* why) {
    std::optional<WmfRecords> read = wmf_read(data, why);
    if (!read) return std::nullopt;
    return WmfPicture(std::move(*read));
}

std::optional<WmfPicture> WmfPicture::load_file(const std::string& path, std::string* why) {
    std::optional<WmfRecords> read = wmf_read_file(path, why);
    if (!read) return std::nullopt;
    return WmfPicture(std::move(*read));
}

void WmfPicture::play(QPainter& painter, const QRect& device) const {
    if (device.isEmpty()) return;
    Player(painter, device, frame(), read_.object_count).play(read_.records);
}

}  // namespace vp
