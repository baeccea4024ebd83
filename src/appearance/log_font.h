// The five font kinds of a document (0 Object, 1 Object (Alt), 2 Link label,
// 3 Hypertext, 4 Drop text) as font records built from its parameters, and
// the one place where a record becomes a QFont.
#pragma once

#include <QFont>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vp {

struct Document;
struct AppearanceContext;

// A font record in the layout the documents' parameters describe: heights
// are logical units (negative: the character height), the face is at most
// 31 characters (Windows-1252) and zero-terminated.
struct LogFont {
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strike_out = 0;
    uint8_t char_set = 0;
    uint8_t out_precision = 0;
    uint8_t clip_precision = 0;
    uint8_t quality = 0;
    uint8_t pitch_and_family = 0;
    std::array<char, 32> face{};
    friend bool operator==(const LogFont&, const LogFont&) = default;
};

inline constexpr int32_t fontmode_screen = 1;
inline constexpr int32_t fontmode_diagram = 4;
inline constexpr size_t font_face_max = 31;

// A record of a face at a point size: height -(1.34 x points, rounded half
// away from zero), the weight, the low byte of italic, character set 1,
// clip precision 18; a face longer than 31 characters is cut there.
LogFont font_make_logfont(std::string_view face, int32_t points, int32_t weight, int32_t italic);
// The record of a kind (0..4) from the document's parameters.
LogFont font_build(const Document& d, int32_t kind);
// The face of a record.
std::string font_face(const LogFont& f);
// The record as a QFont: the face (stored faces reach their metric-compatible
// fonts through fontconfig), a pixel size of the height's magnitude, the
// weight and italic; underline and strike-out are not taken.
QFont font_qfont(const LogFont& f);
// The record of a face chosen in the platform's font chooser at a whole
// point size, for a screen of dpi pixels per inch.
LogFont font_from_choice(const QFont& chosen, int32_t points, int32_t dpi);
// The point size a record shows at dpi pixels per inch (half away from zero).
int32_t font_points_at(const LogFont& f, int32_t dpi);
// "Arial 10pt": the face and the points at dpi.
std::string font_describe(const LogFont& f, int32_t dpi);

// The cached record of a kind, built first when the kind has none; mode 1
// gives it as cached, any other mode with four times its height for the
// diagram's logical units.
LogFont font_get(AppearanceContext& p, int32_t kind, int32_t mode);
// Rebuilds the five kinds from the current document.
void font_create_all(AppearanceContext& p);

}  // namespace vp
