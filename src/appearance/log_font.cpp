/*
 * Builds font records from the document's parameters, caches one per kind and turns them into Qt
 * fonts. A kind's parameters go through font_build into font_make_logfont, and font_get keeps the
 * result in p.appearance.fonts. Callers reach that cache through font_get and convert the copy
 * with font_qfont or describe it with font_describe. Records that come from a font chooser enter
 * through font_from_choice instead.
 */
#include "appearance/log_font.h"

#include <QFontInfo>

#include <cmath>
#include <cstdlib>

#include "appearance/context.h"
#include "formats/codec.h"
#include "store/params.h"
#include "util/format.h"

namespace vp {

LogFont font_make_logfont(std::string_view face, int32_t points, int32_t weight, int32_t italic) {
    // The record starts zeroed and at most 31 of its 32 face bytes are filled, so the face stays
    // zero-terminated.
    LogFont f;
    // Halves away from zero, as std::round does.
    f.height = -int32_t(std::round(double(points) * 1.34));
    f.weight = weight;
    f.italic = uint8_t(italic & 0xFF);
    f.char_set = 1;
    f.clip_precision = 18;
    const size_t n = std::min(face.size(), font_face_max);
    for (size_t i = 0; i < n; ++i) f.face[i] = face[i];
    return f;
}

LogFont font_build(const Document& d, int32_t kind) {
    // The parameters hold size and weight as differences from fixed offsets; store_choices in the
    // Font dialog subtracts what is added here.
    const FontKindKeys& k = font_kind_keys.at(size_t(std::clamp(kind, 0, 4)));
    return font_make_logfont(doc_get_value(d, k.face_key), doc_get_param(d, k.base_key) + font_size_offset,
                             doc_get_param(d, k.base_key + 1) + font_weight_offset, doc_get_param(d, k.base_key + 2));
}

std::string font_face(const LogFont& f) {
    size_t n = 0;
    while (n < f.face.size() && f.face[n] != '\0') ++n;
    return std::string(f.face.data(), n);
}

QFont font_qfont(const LogFont& f) {
    QFont q(to_qstring(font_face(f)));
    q.setPixelSize(std::max(1, std::abs(f.height)));
    // A weight of 0 names none and becomes the normal 400.
    q.setWeight(QFont::Weight(std::clamp(f.weight == 0 ? 400 : f.weight, 1, 1000)));
    q.setItalic(f.italic != 0);
    return q;
}

LogFont font_from_choice(const QFont& chosen, int32_t points, int32_t dpi) {
    LogFont f = font_make_logfont(from_qstring(chosen.family()), points, int32_t(chosen.weight()),
                                  chosen.italic() ? 1 : 0);
    // The chooser's record is sized for the screen: the points at its
    // resolution, so that describing it reads the chosen size back.
    f.height = -int32_t(std::lround(double(points) * std::max(dpi, 1) / 72.0));
    return f;
}

int32_t font_points_at(const LogFont& f, int32_t dpi) {
    if (dpi <= 0) return 0;
    // At 96 dpi a height of -13 gives 72 x 13 / 96 = 9.75, shown as 10.
    return int32_t(std::lround(std::fabs(72.0 * f.height / dpi)));
}

std::string font_describe(const LogFont& f, int32_t dpi) {
    return util_format("%s %pt", {font_face(f), font_points_at(f, dpi)});
}

LogFont font_get(AppearanceContext& p, int32_t kind, int32_t mode) {
    const size_t k = size_t(std::clamp(kind, 0, 4));
    if (!p.appearance.fonts[k]) p.appearance.fonts[k] = font_build(p.doc, int32_t(k));
    LogFont f = *p.appearance.fonts[k];
    // Only the copy is scaled, -13 to -52; the cached record keeps its screen height.
    if (mode != fontmode_screen) f.height *= 4;
    return f;
}

void font_create_all(AppearanceContext& p) {
    for (int32_t k = 0; k < 5; ++k) p.appearance.fonts[size_t(k)] = font_build(p.doc, k);
}

}  // namespace vp
